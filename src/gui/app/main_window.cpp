/*
 * Builds the main window and answers the events that concern it as a whole. The constructor runs
 * in a fixed order: menus first, then the controls at their fixed coordinates, then colours and
 * fonts, pop-up menus and button commands, since the last three steps use the control pointers
 * that createControls() fills. Menu items and buttons both end in the shared m_commands, where
 * other classes register their handlers; the window registers only the always-on-top one itself.
 * At run time it passes closing, resizing and the first activation on through closeGuard,
 * sizeChanged and firstActivated.
 */
#include "gui/app/main_window.h"

#include "gui/platform/balloon_tip.h"
#include "gui/widgets/cjk_fonts.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/colours.h"
#include "gui/widgets/picture_box.h"
#include "gui/widgets/placement.h"
#include "gui/widgets/text_box.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include "gui/widgets/result_list_view.h"
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeView>
#include <QUrl>

namespace yz {

namespace {

// Designed colours (red, green, blue).
const QColor QuestionGreen(0, 255, 0);
const QColor AnswerYellow(255, 255, 0);
const QColor PanelGrey(96, 96, 96);

// TabFocus lets the keyboard reach the button but keeps a mouse click from taking the focus, so
// the box being typed in stays the focused one while a button is used.
QPushButton *button(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                    int width, int height)
{
    auto *b = placeButton(parent, name, caption, left, top, width, height);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                    int width, int height)
{
    return place(new QCheckBox(caption, parent), name, left, top, width, height);
}

ClickableLabel *label(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                      int width, int height)
{
    return place(new ClickableLabel(caption, parent), name, left, top, width, height);
}

// The vertical bar is shown even for short texts, so the width left for the text does not change
// when the text outgrows the box.
TextBox *textBox(QWidget *parent, const QString &name, int left, int top, int width, int height)
{
    auto *box = place(new TextBox(parent), name, left, top, width, height);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return box;
}

// CustomContextMenu makes the view emit customContextMenuRequested on a right click;
// connectPopups() relies on that signal for the two main lists, and without the policy their menus
// would not open.
ResultListView *listBox(QWidget *parent, const QString &name, int left, int top, int width, int height)
{
    auto *list = place(new ResultListView(parent), name, left, top, width, height);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    return list;
}

// The panels share the top edge 536 and a size of 190 by 190, so only the left edge differs. The
// row ends at 726. At the designed width of 793 the first four panels fit (586 + 190 = 776), while
// the fifth starts at 778 and is cut off.
PictureBox *pictureBox(QWidget *parent, const QString &name, int left)
{
    return place(new PictureBox(parent), name, left, 536, 190, 190);
}

// Sets both colours for all three palette groups. With the active group alone, the control could
// change its look when the window loses the focus or the control is disabled.
void setColours(QWidget *widget, QPalette::ColorRole backgroundRole, const QColor &background,
                QPalette::ColorRole textRole, const QColor &text)
{
    QPalette pal = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, backgroundRole, background);
        pal.setColor(group, textRole, text);
    }
    widget->setPalette(pal);
}

// A plain child widget such as a label does not paint its Window colour by itself;
// autoFillBackground is what makes the colour visible.
void setBackground(QWidget *widget, const QColor &colour)
{
    setControlColour(widget, QPalette::Window, colour);
    widget->setAutoFillBackground(true);
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("砚舟-题澜"));
    installCjkFontSubstitutes();

    m_menus.build(menuBar(), this, m_commands);
    createControls();
    applyDesignedLook();
    connectPopups();
    bindButtons();

    // The window is still hidden here, so Qt holds the resize event back until the window is
    // shown. An owner that sets sizeChanged before show() therefore gets its layout rules run for
    // this first size too.
    resize(793, 788);
    move(50, 50);
}

MainWindow::~MainWindow() = default;

// The central widget belongs to the window and the visible controls belong to the central widget,
// so Qt deletes them with the window and the raw member pointers stay valid for as long as it
// lives. Siblings created later lie above earlier ones, which makes the order matter where two
// controls overlap.
void MainWindow::createControls()
{
    auto *c = new QWidget(this);
    c->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(c);

    // Upper area: the record being viewed or edited.
    标签1 = label(c, QStringLiteral("标签1"), QStringLiteral("题目："), 8, 0, 40, 24);
    编辑框_题目 = textBox(c, QStringLiteral("编辑框_题目"), 48, 1, 736, 72);
    按钮_添加信息 = button(c, QStringLiteral("按钮_添加信息"), QStringLiteral("录入"), 8, 24, 34, 20);
    按钮_修改信息 = button(c, QStringLiteral("按钮_修改信息"), QStringLiteral("修改"), 8, 50, 34, 20);
    标签8 = label(c, QStringLiteral("标签8"), QStringLiteral("答案："), 8, 70, 40, 24);
    编辑框_答案 = textBox(c, QStringLiteral("编辑框_答案"), 48, 72, 736, 48);
    按钮_添加照片 = button(c, QStringLiteral("按钮_添加照片"), QStringLiteral("导图"), 8, 96, 34, 20);

    // Lists.
    列表框1 = listBox(c, QStringLiteral("列表框1"), 3, 120, 483, 384);
    列表框2 = listBox(c, QStringLiteral("列表框2"), 492, 120, 288, 384);
    // Spans 320 to 480 and so lies inside 列表框1, which spans 3 to 486. Being created later it
    // covers that part of the list once it is shown, hence it starts hidden.
    列表框3 = listBox(c, QStringLiteral("列表框3"), 320, 120, 160, 384);
    列表框3->hide();

    // Bottom row.
    选择框1 = checkBox(c, QStringLiteral("选择框1"), QStringLiteral("模糊查询"), 8, 512, 72, 16);
    // Ticked and then disabled: the user sees the state but cannot change it.
    选择框1->setChecked(true);
    选择框1->setEnabled(false);
    选择框4 = checkBox(c, QStringLiteral("选择框4"), QStringLiteral("拼音查询"), 88, 512, 72, 16);
    选择框3 = checkBox(c, QStringLiteral("选择框3"), QStringLiteral("仅搜索答案"), 168, 512, 80, 16);
    标签9 = label(c, QStringLiteral("标签9"), QStringLiteral("查询："), 252, 510, 40, 22);
    编辑框_查询 = place(new QLineEdit(c), QStringLiteral("编辑框_查询"), 288, 510, 296, 24);
    标签2 = label(c, QStringLiteral("标签2"), QString(), 594, 508, 154, 24);
    按钮_上一条 = button(c, QStringLiteral("按钮_上一条"), QStringLiteral("上条"), 760, 512, 34, 20);
    // From here on the row starts at 800 or further right, beyond the designed width of 793. These
    // controls come into view only when the window is wider or the layout rules move them.
    按钮_下一条 = button(c, QStringLiteral("按钮_下一条"), QStringLiteral("下条"), 800, 512, 34, 20);
    按钮3 = button(c, QStringLiteral("按钮3"), QStringLiteral("头条"), 840, 512, 34, 20);
    按钮7 = button(c, QStringLiteral("按钮7"), QStringLiteral("尾条"), 880, 512, 34, 20);
    按钮_显示信息 = button(c, QStringLiteral("按钮_显示信息"), QStringLiteral("显示"), 920, 512, 34, 20);
    按钮_删除 = button(c, QStringLiteral("按钮_删除"), QStringLiteral("删除"), 960, 512, 34, 20);
    按钮_复制 = button(c, QStringLiteral("按钮_复制"), QStringLiteral("复制"), 1000, 512, 34, 20);
    按钮5 = button(c, QStringLiteral("按钮5"), QStringLiteral("清除"), 1040, 512, 34, 20);
    选择框6 = checkBox(c, QStringLiteral("选择框6"), QStringLiteral("气泡提示"), 1082, 512, 70, 24);
    // The record tip is on at start; the box mirrors the ticked menu item "气泡提示".
    选择框6->setChecked(true);
    选择框5 = checkBox(c, QStringLiteral("选择框5"), QString(), 1152, 515, 16, 16);
    选择框5->setEnabled(false);
    按钮4 = button(c, QStringLiteral("按钮4"), QStringLiteral("清空数据库"), 1168, 512, 72, 20);
    // Starts disabled, like 选择框5 beside it, and nothing in this class enables either of them. The
    // program hands the pair to the class that handles clearing the bank.
    按钮4->setEnabled(false);

    // Picture row.
    图片框4 = pictureBox(c, QStringLiteral("图片框4"), 3);
    图片框2 = pictureBox(c, QStringLiteral("图片框2"), 198);
    图片框3 = pictureBox(c, QStringLiteral("图片框3"), 392);
    图片框1 = pictureBox(c, QStringLiteral("图片框1"), 586);
    图片框5 = pictureBox(c, QStringLiteral("图片框5"), 778);
    图片框6 = pictureBox(c, QStringLiteral("图片框6"), 970);
    图片框7 = pictureBox(c, QStringLiteral("图片框7"), 1162);

    // A page of our own: nothing is fetched from the network and links are not followed.
    超文本浏览框2 = place(new QTextBrowser(c), QStringLiteral("超文本浏览框2"), 592, 848, 96, 72);
    // Both link switches are set before the page is loaded. The browser's top edge at 848 lies
    // below the designed height of 788, so it is out of sight at the starting size.
    超文本浏览框2->setOpenLinks(false);
    超文本浏览框2->setOpenExternalLinks(false);
    超文本浏览框2->setSource(QUrl(QStringLiteral("qrc:/yz/web/maker_page.html")));

    // Hidden controls that hold values or serve as commands.
    版本 = label(c, QStringLiteral("版本"), QString(), 800, 112, 24, 32);
    标签3 = label(c, QStringLiteral("标签3"), QString(), 800, 72, 32, 32);
    编辑框1 = place(new TextBox(c), QStringLiteral("编辑框1"), 832, 8, 32, 32);
    编辑框2 = place(new TextBox(c), QStringLiteral("编辑框2"), 872, 16, 24, 24);
    // The coordinates count from 图片框2, its parent, not from the central widget: 198 + 629 = 827
    // and 536 - 53 = 483. That is outside the parent's 190 by 190 area, and Qt clips children to
    // their parent.
    透明标签1 = place(new QLabel(图片框2), QStringLiteral("透明标签1"), 629, -53, 56, 16);
    透明标签1->setAttribute(Qt::WA_TranslucentBackground);
    // Carries no behaviour of its own here; setAlwaysOnTop() keeps its tick equal to the window's
    // state.
    选择框2 = checkBox(c, QStringLiteral("选择框2"), QStringLiteral("窗口总在最前面"), 832, 440, 104, 16);
    按钮2 = button(c, QStringLiteral("按钮2"), QStringLiteral("导出题库"), 800, 352, 64, 20);
    按钮6 = button(c, QStringLiteral("按钮6"), QStringLiteral("导入题库"), 870, 352, 64, 20);
    按钮1 = button(c, QStringLiteral("按钮1"), QStringLiteral("(&B)关于"), 856, 400, 50, 20);
    按钮_查询 = button(c, QStringLiteral("按钮_查询"), QStringLiteral("查 找"), 912, 400, 48, 24);
    超级列表框1 = place(new QTreeView(c), QStringLiteral("超级列表框1"), 848, 176, 232, 100);
    超级列表框1->setRootIsDecorated(false);
    超级列表框1->setItemsExpandable(false);
    // With one height for all rows the view need not measure each of them, which keeps a long list
    // quick.
    超级列表框1->setUniformRowHeights(true);
    超级列表框1->setAllColumnsShowFocus(true);

    气球提示框1 = new BalloonTip(this);
    气球提示框1->setObjectName(QStringLiteral("气球提示框1"));
    汽球提示框1 = new BalloonTip(this);
    汽球提示框1->setObjectName(QStringLiteral("汽球提示框1"));
    气球提示框2 = new BalloonTip(this);
    气球提示框2->setObjectName(QStringLiteral("气球提示框2"));

    // Children appear together with their parent unless they are hidden explicitly, so a new
    // control that only holds a value has to be added to this list.
    for (QWidget *hidden : std::initializer_list<QWidget *>{版本, 标签3, 编辑框1, 编辑框2, 透明标签1, 选择框2,
                                                            按钮2, 按钮6, 按钮1, 按钮_查询, 超级列表框1})
        hidden->hide();

    // The search button is the window's default button: Enter in the query box presses it.
    // (QMainWindow has no default-button handling of its own, unlike a dialog.)
    按钮_查询->setAutoDefault(true);
    按钮_查询->setDefault(true);
    // click() also works on a hidden button as long as it is enabled. Enter thus takes the same
    // way as a real press: the button's clicked signal, then the Search command bound in
    // bindButtons().
    connect(编辑框_查询, &QLineEdit::returnPressed, 按钮_查询, &QPushButton::click);
}

// Each list repeats the font colour of the text box that belongs to it: green for questions,
// yellow for answers, both on black. 列表框3 is left with its default look.
void MainWindow::applyDesignedLook()
{
    const QFont boxFont = designedTextBoxFont();
    const QFont listFont = designedListFont();

    编辑框_题目->setFont(boxFont);
    编辑框_答案->setFont(boxFont);
    setColours(编辑框_题目, QPalette::Base, Qt::black, QPalette::Text, QuestionGreen);
    setColours(编辑框_答案, QPalette::Base, Qt::black, QPalette::Text, AnswerYellow);

    列表框1->setFont(listFont);
    列表框2->setFont(listFont);
    setColours(列表框1, QPalette::Base, Qt::black, QPalette::Text, QuestionGreen);
    setColours(列表框2, QPalette::Base, Qt::black, QPalette::Text, AnswerYellow);

    setControlColour(标签9, QPalette::WindowText, LabelPurple);
    setBackground(标签2, LabelPurple);
    setControlColour(标签2, QPalette::WindowText, Qt::white);

    图片框1->setBackgroundColour(Qt::black);
    // The six grey panels are the same six that get a right-click menu in connectPopups(); 图片框1 is
    // in neither list.
    for (PictureBox *panel : {图片框2, 图片框3, 图片框4, 图片框5, 图片框6, 图片框7})
        panel->setBackgroundColour(PanelGrey);
}

void MainWindow::connectPopups()
{
    const QString system = QStringLiteral("系统");
    const QString tools = QStringLiteral("工具");
    const QString style = QStringLiteral("风格");
    const QString help = QStringLiteral("帮助");

    // The inner handler copies the list pointer and the caption, since it runs long after this
    // function has returned. A scroll area reports the click in the coordinates of its viewport,
    // so the viewport does the conversion; using the list itself would shift the menu by the
    // frame.
    auto listPopup = [this](ResultListView *list, const QString &menu) {
        connect(list, &QWidget::customContextMenuRequested, this, [this, list, menu](const QPoint &pos) {
            popupTopMenu(menu, list->viewport()->mapToGlobal(pos));
        });
    };
    listPopup(列表框1, system);
    listPopup(列表框2, tools);

    connect(标签9, &ClickableLabel::rightClicked, this,
            [this, style](const QPoint &global) { popupTopMenu(style, global); });
    connect(标签2, &ClickableLabel::rightClicked, this,
            [this, help](const QPoint &global) { popupTopMenu(help, global); });
    for (PictureBox *panel : {图片框2, 图片框3, 图片框4, 图片框5, 图片框6, 图片框7}) {
        connect(panel, &PictureBox::rightPressed, this,
                [this, style](const QPoint &global) { popupTopMenu(style, global); });
    }

    m_commands.on(Command::AlwaysOnTop, [this] { toggleAlwaysOnTop(); });
}

void MainWindow::bindButtons()
{
    // One row per button that runs its command on a single click, the hidden ones included. The
    // pointers are copied into the table at this moment, so createControls() must have run before.
    const struct {
        QPushButton *button;
        Command command;
    } clicked[] = {
        {按钮_添加信息, Command::AddQuestion},
        {按钮_修改信息, Command::ModifyQuestion},
        {按钮_添加照片, Command::AttachPicture},
        {按钮_上一条, Command::Previous},
        {按钮_下一条, Command::Next},
        {按钮3, Command::First},
        {按钮7, Command::Last},
        {按钮_显示信息, Command::ReloadAll},
        {按钮_删除, Command::DeleteQuestion},
        {按钮_复制, Command::CopyQuestion},
        {按钮5, Command::ClearRecord},
        {按钮2, Command::Export},
        {按钮6, Command::TextImport},
        {按钮1, Command::About},
        {按钮_查询, Command::Search},
    };
    for (const auto &binding : clicked)
        m_commands.bindButton(binding.button, binding.command);
    // Emptying the bank takes a double click, so a stray click cannot start it.
    m_commands.bindDoubleClick(按钮4, Command::ClearBankButton);
}

QAction *MainWindow::menuItem(const QString &path) const
{
    return m_menus.item(path);
}

QAction *MainWindow::menuItemByCaption(const QString &caption) const
{
    return m_menus.itemByCaption(caption);
}

QMenu *MainWindow::topMenu(const QString &caption) const
{
    return m_menus.menu(caption);
}

// An unknown caption changes nothing, not even the remembered pop-up. The menu and its position
// are stored before opening, and popup() returns at once without waiting for a choice.
void MainWindow::popupTopMenu(const QString &caption, const QPoint &globalPos)
{
    QMenu *menu = topMenu(caption);
    if (!menu)
        return;
    m_lastPopup = menu;
    m_lastPopupPos = globalPos;
    menu->popup(globalPos);
}

// The new state is the opposite of the menu tick, not of the window flag; setAlwaysOnTop() then
// brings flag, tick and 选择框2 together again.
void MainWindow::toggleAlwaysOnTop()
{
    编辑框_查询->setFocus(Qt::OtherFocusReason);
    编辑框_查询->clear();
    setAlwaysOnTop(!m_commands.isTicked(Command::AlwaysOnTop));
}

void MainWindow::dropAlwaysOnTop()
{
    setAlwaysOnTop(false);
}

void MainWindow::setAlwaysOnTop(bool on)
{
    // The flag is touched only when it really changes, so repeated calls do not make the window
    // flicker. Asking for "off" while it is off already skips the hiding and showing, but still
    // sets the tick and 选择框2 to off.
    if (isAlwaysOnTop() != on) {
        // Changing a window flag hides a shown window; put it back only if it was showing.
        const bool wasVisible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (wasVisible)
            show();
    }
    m_commands.setTicked(Command::AlwaysOnTop, on);
    选择框2->setChecked(on);
}

bool MainWindow::isAlwaysOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// Ignoring the event is what keeps the window open. The guard is asked on each attempt to close
// and may itself show a question.
void MainWindow::closeEvent(QCloseEvent *event)
{
    if (closeGuard && !closeGuard()) {
        event->ignore();
        return;
    }
    event->accept();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    // The base class handles the new size before the hook moves any controls. The hook may be
    // unset, and calling an empty std::function would throw.
    QMainWindow::resizeEvent(event);
    if (sizeChanged)
        sizeChanged();
}

bool MainWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && !m_activatedOnce) {
        // Set before the event is passed on, so that a second activation arriving during the
        // handling cannot emit the signal again. The signal itself follows the base class, when
        // the activation has been processed.
        m_activatedOnce = true;
        const bool handled = QMainWindow::event(event);
        emit firstActivated();
        return handled;
    }
    return QMainWindow::event(event);
}

} // namespace yz
