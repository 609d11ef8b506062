#pragma once

#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QWidget;

namespace yz {

class BankMirror;

class ClickableLabel;
class DuplicateWindow;
class Clipboard;
class Commands;
class Dialogs;
class EntryWindow;
class PictureBox;
class RecordBrowser;
class ResultView;
class StatementChannel;
class TextBox;
struct ResultLists;

// The main window's controls that editing acts on.
struct EditControls {
    TextBox *编辑框_题目 = nullptr;
    TextBox *编辑框_答案 = nullptr;
    PictureBox *图片框1 = nullptr;
    QLineEdit *编辑框_查询 = nullptr;
    QPushButton *按钮_添加信息 = nullptr;
    QPushButton *按钮_复制 = nullptr; // reads "成功" for a second after a copy
    ClickableLabel *标签1 = nullptr;  // left: add, right: copy
    ClickableLabel *标签8 = nullptr;  // left: modify, right: clear
};

// What editing needs besides the controls.
struct EditServices {
    Dialogs &dialogs;
    Clipboard &clipboard;
    StatementChannel &bank; // the main window's connection
    ResultLists &lists;
    ResultView &results;
    RecordBrowser &browser;
    std::function<void()> dropAlwaysOnTop;
    // The entry window opens a connection of its own at every entry.
    QString bankFile;
    std::function<QString()> bankPassword;
    QWidget *window = nullptr; // parent of the entry window
    // A copy of the bank before records are deleted in bulk, or the user's Yes without one.
    std::function<bool(const QString &operation)> backUp;
};

// The main window as the editor of the bank: add, modify, delete, copy, clear and attach a
// picture, reached from their buttons, menu items and the clicks on the two field labels,
// and the menu item that opens the entry window. The record being edited lives only in the
// question box, the answer box and 图片框1; the record's identity is the row value of the
// selected row of 列表框1.
class EditActions {
public:
    EditActions(const EditControls &controls, Commands &commands, EditServices services);
    ~EditActions();
    EditActions(const EditActions &) = delete;
    EditActions &operator=(const EditActions &) = delete;

    void add();
    void modify();
    void remove();
    void copy();
    void clear();
    void attachPicture();
    void openEntryWindow();
    // The entry window as "录单题库" opens it, not yet shown.
    std::unique_ptr<EntryWindow> makeEntryWindow();
    // "查找重复题目": the window of duplicate questions, filled, not yet shown.
    std::unique_ptr<DuplicateWindow> makeDuplicateWindow();
    void findDuplicates();

    // How long "复制" reads "成功" after a copy.
    static constexpr int CopiedCaptionMs = 1000;

private:
    void connectControls(Commands &commands);
    // Empties the two lists and lists the whole bank again.
    // The in-memory copy each edit is told of, so the lists afterwards come from memory.
    BankMirror &mirror();
    void relist();
    // After an entry: the whole bank listed again, the new record selected (none after a
    // refusal) and counted.
    void listAfterEntry(bool stored);
    // Puts back what the user had in the boxes when a change did not reach the bank.
    void restoreBoxes(const QString &question, const QString &answer, const QByteArray &picture);

    EditControls m_controls;
    EditServices m_services;
    QTimer m_copiedCaption;
};

} // namespace yz
