#pragma once

#include "gui/commands/command.h"

#include <QObject>

namespace yz {

class MainWindow;
class Settings;

// The resize rules of the main window and its two interfaces: the full one with the row of
// picture panels and the simple one with taller lists. The tick of "简约模式" is the mode;
// the file keeps a copy that only the menu item's switch (and the windows with the mode's
// radio buttons) write.
class InterfaceLayout : public QObject {
    Q_OBJECT
public:
    InterfaceLayout(MainWindow &window, Settings &settings);

    // Every size change of the window.
    void layoutOnResize();
    // The stored mode applied at start: nothing is written.
    void startInSimpleMode();
    void startInFullMode();
    // The menu item "简约模式": the other interface, stored at once.
    void toggleSimpleMode();
    bool isSimple() const;

private:
    int clientWidth() const;
    int clientHeight() const;
    void setListHeights(int height);
    // The bottom row follows the list height: the three search switches at +126, the rest at
    // +122; `withEditButtons` takes the three buttons of the upper area along.
    void placeBottomRow(bool withEditButtons);
    void setItemVisible(Command command, bool visible);
    void showPanels(bool visible);

    MainWindow &m_window;
    Settings &m_settings;
};

} // namespace yz
