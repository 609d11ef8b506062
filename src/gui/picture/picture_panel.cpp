/*
 * Arranges the picture box, the two lists and the two text boxes by direct geometry. Mouse signals
 * of the picture box choose between a thumbnail, a place at the top right and an enlarged view,
 * while four commands hide, show and resize it and switch which of their menu items are visible.
 * Positions come from the client width and from sizes just set, so the question list must be
 * resized before the controls beside it are placed.
 */
#include "gui/picture/picture_panel.h"

#include "gui/commands/commands.h"
#include "gui/widgets/picture_box.h"

#include <QAction>
#include <QWidget>

namespace yz {

namespace {

void setWidth(QWidget *w, int width)
{
    w->resize(width, w->height());
}

void setLeft(QWidget *w, int left)
{
    w->move(left, w->y());
}

} // namespace

PicturePanel::PicturePanel(const PictureControls &controls, Commands &commands, Services services)
    : m_controls(controls), m_commands(commands), m_services(std::move(services))
{
    commands.on(Command::HidePicture, [this] { hidePicture(); });
    commands.on(Command::ShowPicture, [this] { showPicture(); });
    commands.on(Command::ZoomPictureIn, [this] { zoomPictureIn(); });
    commands.on(Command::ZoomPictureOut, [this] { zoomPictureOut(); });

    // A disabled box gets no mouse events, so the simple interface's box ignores the mouse.
    PictureBox *box = m_controls.图片框1;
    connect(box, &PictureBox::leftPressed, this, [this] { pictureToTopRight(); });
    connect(box, &PictureBox::doubleClicked, this, [this] { pictureEnlarge(); });
    connect(box, &PictureBox::rightPressed, this, [this] { pictureThumbnail(); });
}

int PicturePanel::clientWidth() const
{
    return m_controls.clientArea->width();
}

// Only the left edge and width change. With a label 40 wide the boxes start at 50, and a width of
// w - 55 ends them 5 short of the right edge.
void PicturePanel::placeTextBoxes(int width)
{
    const int left = m_controls.标签1->width() + 10;
    for (QWidget *box : {m_controls.编辑框_题目, m_controls.编辑框_答案})
        box->setGeometry(left, box->y(), width, box->height());
}

void PicturePanel::showItems(bool hide, bool show, bool zoomIn, bool zoomOut)
{
    const struct {
        Command command;
        bool visible;
    } items[] = {{Command::HidePicture, hide},
                 {Command::ShowPicture, show},
                 {Command::ZoomPictureIn, zoomIn},
                 {Command::ZoomPictureOut, zoomOut}};
    for (const auto &item : items)
        setItemVisible(item.command, item.visible);
}

void PicturePanel::setItemVisible(Command command, bool visible)
{
    // A command without a menu item is skipped.
    if (QAction *action = m_commands.item(command))
        action->setVisible(visible);
}

void PicturePanel::pictureThumbnail()
{
    const int w = clientWidth();
    // With a client width of 1000 the question list gets 700 and the answers run from 706 to 994.
    // The picture's place below is fixed and does not follow the width.
    setWidth(m_controls.列表框1, w - 300);
    m_controls.列表框2->setGeometry(m_controls.列表框1->width() + 6, m_controls.列表框2->y(), 288,
                                  m_controls.列表框2->height());
    m_controls.图片框1->setGeometry(586, 536, 190, 190);
    placeTextBoxes(w - 55);
}

void PicturePanel::pictureToTopRight()
{
    const int w = clientWidth();
    QWidget *questions = m_controls.列表框1;
    QWidget *answers = m_controls.列表框2;
    PictureBox *box = m_controls.图片框1;
    if (m_services.isMaximised()) {
        // At a width of 1600 the questions get 1010, the answers start at 1016 and the picture
        // covers 1306 to 1594. The answer list keeps its own width here, with 290 left before the
        // picture.
        setWidth(questions, w - 590);
        setLeft(answers, questions->width() + 6);
        box->setGeometry(questions->width() + 296, 120, 288, 384);
        box->show();
        placeTextBoxes(w - 55);
        return;
    }
    // At a width of 1000 the questions get 500, the answers run from 506 to 704 and the picture
    // from 706 to 994. The answer list is narrowed to 198 to make that room.
    setWidth(questions, w - 500);
    box->show();
    setLeft(answers, questions->width() + 6);
    box->setGeometry(questions->width() + 206, 120, 288, 384);
    answers->resize(198, 384);
    placeTextBoxes(w - 55);
    // Asked for only in this branch, once all controls have their new places.
    m_services.showSelectedRecord();
}

void PicturePanel::pictureEnlarge()
{
    // Must come before the width is read, since fitting the window can change it.
    m_services.fitToScreen();
    const int w = clientWidth();
    QWidget *questions = m_controls.列表框1;
    // At a width of 1600 the questions get 810, the answers run from 816 to 1104 and the picture
    // from 1106 to 1594.
    setWidth(questions, w - 790);
    m_controls.列表框2->setGeometry(questions->width() + 6, m_controls.列表框2->y(), 288,
                                  m_controls.列表框2->height());
    m_controls.图片框1->setGeometry(questions->width() + 296, 0, 488, 504);
    // Only the widths: the boxes then end just left of the picture.
    setWidth(m_controls.编辑框_题目, w - 545);
    setWidth(m_controls.编辑框_答案, w - 545);
}

void PicturePanel::hidePicture()
{
    m_controls.图片框1->hide();
    showItems(false, true, false, false);
}

void PicturePanel::showPicture()
{
    m_controls.图片框1->show();
    m_controls.图片框1->setEnabled(false);
    // Both zoom items are offered because the box may have any size at this point; after the first
    // zoom just the opposite one stays visible.
    showItems(true, false, true, true);
}

void PicturePanel::zoomPictureIn()
{
    // With the answers at x 506 and a list height of 384 the picture spans 86 to 486 across and
    // 101 to 501 down. Its right edge stays 20 short of the answers.
    m_controls.图片框1->setGeometry(m_controls.列表框2->x() - 420, m_controls.列表框1->height() - 283, 400, 400);
    setItemVisible(Command::ZoomPictureIn, false);
    setItemVisible(Command::ZoomPictureOut, true);
}

void PicturePanel::zoomPictureOut()
{
    // With the same numbers it spans 296 to 486 and 314 to 504, so the right edge stays put and
    // the picture shrinks towards it.
    m_controls.图片框1->setGeometry(m_controls.列表框2->x() - 210, m_controls.列表框1->height() - 70, 190, 190);
    setItemVisible(Command::ZoomPictureIn, true);
    setItemVisible(Command::ZoomPictureOut, false);
}

} // namespace yz
