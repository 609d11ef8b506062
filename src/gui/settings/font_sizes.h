#pragma once

class QWidget;

namespace yz {

class ResultListView;

class Commands;
class Dialogs;
class Settings;
class TextBox;

// The main window's controls whose font size is the global font size.
struct FontControls {
    TextBox *编辑框_题目 = nullptr;
    TextBox *编辑框_答案 = nullptr;
    ResultListView *列表框1 = nullptr;
    ResultListView *列表框2 = nullptr;
};

// One font size for the two record boxes and the two lists, by its Chinese type-size name
// (an index into FontSizes), and the bold-list switch. Only the size changes: each control
// keeps its face and weight, so the boxes stay bold "黑体" and the lists "宋体" (bold too,
// while the switch is on).
class FontSizeActions {
public:
    FontSizeActions(const FontControls &controls, Commands &commands, Dialogs &dialogs,
                    const Settings &settings);

    // The size items' operation, also run for the stored size at start: sets the size, ticks
    // the item, writes its name and shows the joking box the extreme sizes have.
    void setSize(int sizeIndex);
    // A size picked in the settings window's combo box: the same without any message.
    void chooseSize(int sizeIndex);
    // "默认四号字体": 14 points, "四号" ticked and written, and a notice every time.
    void setDefaultSize();
    // "列表框粗字体": bold lists on or off, for this run only.
    void toggleBoldLists();

private:
    void applySize(int sizeIndex);
    void tellSize(int sizeIndex);

    FontControls m_controls;
    Commands &m_commands;
    Dialogs &m_dialogs;
    const Settings &m_settings;
};

} // namespace yz
