#pragma once

#include <QList>

class QAction;
class QLineEdit;

namespace yz {

class ResultListView;

class BalloonTip;
class ClickableLabel;
class Commands;
class Dialogs;
class Settings;
class TextBox;

// The main window's controls that the edit modes and locks act on.
struct LockControls {
    TextBox *编辑框_题目 = nullptr;
    TextBox *编辑框_答案 = nullptr;
    ResultListView *列表框1 = nullptr;
    ResultListView *列表框2 = nullptr;
    QLineEdit *编辑框_查询 = nullptr;
    ClickableLabel *标签9 = nullptr;   // query label: "查询：" or "已锁："
    ClickableLabel *标签2 = nullptr;   // count label
    BalloonTip *气球提示框2 = nullptr; // the list-lock notice
    QList<QAction *> topMenus;         // "系统", "工具", "风格", "帮助"
};

// The states shown for the two stored switches; start-up applies them through these, without
// a message.
void showEditMode(TextBox *question, TextBox *answer, Commands &commands, bool readOnly);
void showEntryLock(TextBox *question, TextBox *answer, Commands &commands, bool locked);

// Read-only and writable record boxes, and the entry, list and search locks. Each switch is
// the tick of its menu item; these operations are its only writers. None of them disables an
// editing or navigation command: those go on acting on whatever the boxes hold.
class EditLocks {
public:
    EditLocks(const LockControls &controls, Commands &commands, Dialogs &dialogs, const Settings &settings);

    // "只读方式" / "可以写入": the stored mode written, the boxes set, a message, every time.
    void setReadOnly();
    void setWritable();
    // The settings window's radio buttons: the key written, then the menu item's operation.
    void chooseReadOnly();
    void chooseWritable();

    // "锁定录入": for this run only.
    void toggleEntryLock();
    // The settings window's check box, by its state after the click: stored, no message.
    void setEntryLockFromSettingsWindow(bool locked);

    // "锁定列表": the lists disabled and the menu bar emptied; the menus stay reachable by
    // right clicks on the labels and panels.
    void toggleListLock();
    // "锁定搜索": the query box disabled and greyed.
    void toggleSearchLock();

    bool isListLocked() const;
    bool isSearchLocked() const;

private:
    void writeEditMode(bool readOnly);
    void tell(const QString &text);

    LockControls m_controls;
    Commands &m_commands;
    Dialogs &m_dialogs;
    const Settings &m_settings;
};

} // namespace yz
