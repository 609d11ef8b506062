/*
 * Arranges the main window for the simple or the full interface and switches between them at run
 * time. The tick of the SimpleMode command is the mode's record in memory, and toggling also
 * writes it to the settings. The bottom row is placed from the height of 列表框1, so the list heights
 * must be set before placeBottomRow() is called. Size changes are handled apart from this:
 * layoutOnResize() sets horizontal positions and widths and the place of the picture, but leaves
 * the list heights alone.
 */
#include "gui/app/interface_layout.h"

#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "gui/app/main_window.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/picture_box.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include "gui/widgets/result_list_view.h"
#include <QMenu>
#include <QPushButton>

namespace yz {

namespace {

void setTop(QWidget *w, int top)
{
    w->move(w->x(), top);
}

void setWidth(QWidget *w, int width)
{
    w->resize(width, w->height());
}

} // namespace

InterfaceLayout::InterfaceLayout(MainWindow &window, Settings &settings)
    : m_window(window), m_settings(settings)
{
    // The handler captures this object, so the layout must live for as long as the command can be
    // triggered.
    window.commands().on(Command::SimpleMode, [this] { toggleSimpleMode(); });
}

int InterfaceLayout::clientWidth() const
{
    return m_window.centralWidget()->width();
}

int InterfaceLayout::clientHeight() const
{
    return m_window.centralWidget()->height();
}

bool InterfaceLayout::isSimple() const
{
    return m_window.commands().isTicked(Command::SimpleMode);
}

// A command without a menu item is passed over.
void InterfaceLayout::setItemVisible(Command command, bool visible)
{
    if (QAction *item = m_window.commands().item(command))
        item->setVisible(visible);
}

void InterfaceLayout::showPanels(bool visible)
{
    MainWindow &w = m_window;
    for (PictureBox *panel : {w.图片框2, w.图片框3, w.图片框4, w.图片框5, w.图片框6, w.图片框7})
        panel->setVisible(visible);
}

void InterfaceLayout::setListHeights(int height)
{
    for (QWidget *list : {static_cast<QWidget *>(m_window.列表框1), static_cast<QWidget *>(m_window.列表框2)})
        list->resize(list->width(), height);
}

// Reads the current height of 列表框1, so it must follow any change of that height. With lists 400
// high, the three check boxes go to 526 and the rest of the row to 522. The three edit buttons
// join the row only on request; otherwise they keep their place.
void InterfaceLayout::placeBottomRow(bool withEditButtons)
{
    MainWindow &w = m_window;
    const int listHeight = w.列表框1->height();
    for (QWidget *c : std::initializer_list<QWidget *>{w.选择框1, w.选择框3, w.选择框4})
        setTop(c, listHeight + 126);
    for (QWidget *c : std::initializer_list<QWidget *>{w.标签9, w.编辑框_查询, w.标签2, w.按钮_删除, w.按钮_显示信息,
                                                       w.按钮_上一条, w.按钮_下一条, w.按钮7, w.按钮3, w.按钮5,
                                                       w.按钮_复制, w.选择框6, w.选择框5, w.按钮4})
        setTop(c, listHeight + 122);
    if (withEditButtons) {
        for (QWidget *c : std::initializer_list<QWidget *>{w.按钮_添加信息, w.按钮_修改信息, w.按钮_添加照片})
            setTop(c, listHeight + 122);
    }
}

// In a client area 1000 wide, 列表框1 becomes 700 wide, 列表框2 starts at 706 and ends at 994, and the
// picture spans 496 to 686. 列表框2 must be moved before the picture is placed, because the picture's
// position is taken from it.
void InterfaceLayout::layoutOnResize()
{
    MainWindow &w = m_window;
    const int width = clientWidth();
    setWidth(w.列表框1, width - 300);
    w.列表框2->move(w.列表框1->width() + 6, w.列表框2->y());
    const int textLeft = w.标签1->width() + 10;
    for (QWidget *box : {static_cast<QWidget *>(w.编辑框_题目), static_cast<QWidget *>(w.编辑框_答案)})
        box->setGeometry(textLeft, box->y(), width - 55, box->height());
    setWidth(w.编辑框_查询, 300);
    // The picture begins 70 pixels above the lower edge of the list's height and can overlap other
    // controls, so it is brought to the front.
    w.图片框1->raise();
    w.图片框1->setGeometry(w.列表框2->x() - 210, w.列表框1->height() - 70, 190, 190);
    setWidth(w.列表框2, 288);
    w.按钮_添加信息->move(8, 24);
    w.按钮_修改信息->move(8, 50);
    w.按钮_添加照片->move(8, 96);
}

// Sets the tick and the layout without writing the settings. A client area 700 high gives lists of
// 550, and the row then stands at 672.
void InterfaceLayout::startInSimpleMode()
{
    MainWindow &w = m_window;
    w.commands().setTicked(Command::SimpleMode, true);
    w.图片框1->setEnabled(false);
    setItemVisible(Command::HidePicture, true);
    showPanels(false);
    setWidth(w.编辑框_查询, 424);
    setListHeights(clientHeight() - 150);
    // At start the upper area's three buttons join the bottom row too; the next size change
    // puts them back at the left edge.
    placeBottomRow(true);
}

// List heights and the bottom row are left as they are here; only the tick, the zoom items and the
// query box are set.
void InterfaceLayout::startInFullMode()
{
    m_window.commands().setTicked(Command::SimpleMode, false);
    setItemVisible(Command::ZoomPictureIn, false);
    setItemVisible(Command::ZoomPictureOut, false);
    setWidth(m_window.编辑框_查询, 424);
}

void InterfaceLayout::toggleSimpleMode()
{
    namespace k = settings_keys;
    MainWindow &w = m_window;
    // Taken from the tick before it changes; both branches below update the tick themselves.
    const bool toSimple = !isSimple();
    // The screen changes whether or not the file could be written.
    m_settings.writeValue(toQString(k::InterfaceMode.section), toQString(k::InterfaceMode.key),
                          toQString(toSimple ? k::SimpleInterface : k::FullInterface));
    if (!toSimple) {
        setWidth(w.编辑框_查询, 300);
        w.commands().setTicked(Command::SimpleMode, false);
        setItemVisible(Command::HidePicture, false);
        setItemVisible(Command::ShowPicture, false);
        // The full interface brings back a menu bar that the list lock hid.
        for (const QString &top :
             {QStringLiteral("系统"), QStringLiteral("工具"), QStringLiteral("风格"), QStringLiteral("帮助")}) {
            if (QMenu *menu = w.topMenu(top))
                menu->menuAction()->setVisible(true);
        }
        // The picture may have been hidden while the simple mode was on, so it is shown again. The
        // fixed place given next holds until layoutOnResize() runs.
        w.图片框1->show();
        w.图片框1->setGeometry(586, 536, 190, 190);
        showPanels(true);
        w.图片框1->setEnabled(true);
        setItemVisible(Command::ZoomPictureIn, false);
        setItemVisible(Command::ZoomPictureOut, false);
        // The full interface keeps 300 pixels free of the lists, the simple one 150: at a client
        // height of 700 the lists are 400 high here and 550 there.
        setListHeights(clientHeight() - 300);
        placeBottomRow(false);
        return;
    }
    w.图片框1->raise();
    setWidth(w.编辑框_查询, 300);
    // Below the lists as they are now, before they grow.
    w.图片框1->move(w.列表框2->x() - 210, w.列表框1->height() + 80);
    w.图片框1->setEnabled(false);
    setItemVisible(Command::HidePicture, true);
    showPanels(false);
    w.commands().setTicked(Command::SimpleMode, true);
    setItemVisible(Command::ZoomPictureIn, true);
    // Growing the lists comes after the picture's move: from lists 400 high the picture goes to
    // 480, while lists already grown to 550 would have sent it to 630. The row is placed last,
    // below the new height.
    setListHeights(clientHeight() - 150);
    placeBottomRow(false);
}

} // namespace yz
