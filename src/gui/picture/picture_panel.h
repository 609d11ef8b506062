#pragma once

#include "gui/commands/command.h"

#include <QObject>
#include <functional>

class QWidget;

namespace yz {

class Commands;
class PictureBox;

// The main window's controls the picture panel moves. The client area gives the width the
// rules are computed from.
struct PictureControls {
    QWidget *clientArea = nullptr;
    QWidget *标签1 = nullptr; // the text boxes' left edge follows its width
    QWidget *编辑框_题目 = nullptr;
    QWidget *编辑框_答案 = nullptr;
    QWidget *列表框1 = nullptr;
    QWidget *列表框2 = nullptr;
    PictureBox *图片框1 = nullptr;
};

// The picture box 图片框1 and its places: the thumbnail in the bottom row, the column beside
// the lists, the enlarged corner, and the menu items that hide, show and zoom it. Each
// operation sets absolute places, so the last one that ran decides where the box is.
class PicturePanel : public QObject {
    Q_OBJECT
public:
    struct Services {
        std::function<bool()> isMaximised;
        // Fetches the selected record again into the text boxes and the picture box.
        std::function<void()> showSelectedRecord;
        // Sizes the window to the screen (which runs the resize rules when the size changes).
        std::function<void()> fitToScreen;
    };

    PicturePanel(const PictureControls &controls, Commands &commands, Services services);

    void pictureThumbnail();
    void pictureToTopRight();
    void pictureEnlarge();
    void hidePicture();
    void showPicture();
    void zoomPictureIn();
    void zoomPictureOut();

private:
    int clientWidth() const;
    void placeTextBoxes(int width);
    void showItems(bool hide, bool show, bool zoomIn, bool zoomOut);
    void setItemVisible(Command command, bool visible);

    PictureControls m_controls;
    Commands &m_commands;
    Services m_services;
};

} // namespace yz
