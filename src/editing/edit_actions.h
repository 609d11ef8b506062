#pragma once

#include <QString>
#include <QTimer>

class QWidget;

namespace yz {

class Dialogs;
class Program;

// The main window as the editor of the bank: add, modify, delete, copy, clear and attach a
// picture, reached from their buttons, menu items and the clicks on the two field labels,
// and the menu item that opens the entry window. The record being edited lives only in the
// question box, the answer box and 图片框1; the record's identity is the row value of the
// selected row of 列表框1.
class EditActions {
public:
    explicit EditActions(Program &program);
    EditActions(const EditActions &) = delete;
    EditActions &operator=(const EditActions &) = delete;

    void add();
    void modify();
    void remove();
    void copy();
    void clear();
    void attachPicture();
    void openEntryWindow();

    // How long "复制" reads "成功" after a copy.
    static constexpr int CopiedCaptionMs = 1000;

private:
    void connectControls();
    // Empties the two lists and lists the whole bank again.
    void relist();
    // Puts back what the user had in the boxes when a change did not reach the bank.
    void restoreBoxes(const QString &question, const QString &answer, const QByteArray &picture);

    Program &m_program;
    QTimer m_copiedCaption;
};

// The add and entry confirmation, shared by both windows.
QString addConfirmationText(const QString &question, const QString &answer);

// Spaces at both ends do not count as content for the add checks (they are stored all the same).
bool isBlankEntry(const QString &text);

// The confirmation of a new question, then the checks that follow it: false when the user
// said No or a box was blank (its error shown and the focus given to that box).
bool confirmNewQuestion(Dialogs &dialogs, const QString &question, const QString &answer,
                        QWidget *questionBox, QWidget *answerBox);

} // namespace yz
