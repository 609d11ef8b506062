#pragma once

#include "core/store/statement_channel.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace yz {

class Clipboard;
class Dialogs;
class PictureBox;
class TextBox;

// "手动录入单条题目和答案": one question after another, each with its answer and an optional
// picture, stored through a connection of the window's own. While the user types, the main
// window's boxes mirror the entry; after each entry the main window lists the whole bank.
// The window has no close box and ignores Esc: it is left through "退    出".
class EntryWindow : public QDialog {
    Q_OBJECT
public:
    struct Services {
        Dialogs &dialogs;
        Clipboard &clipboard;
        QString bankFile;
        std::function<QString()> bankPassword;
        std::function<void()> dropAlwaysOnTop;
        // The main window lists the whole bank again after an entry (stored or refused).
        std::function<void(bool stored)> listAfterEntry;
    };
    // The main window's record boxes, which mirror the entry while it is typed.
    struct MirroredBoxes {
        TextBox *question = nullptr;
        TextBox *answer = nullptr;
        PictureBox *picture = nullptr;
    };

    EntryWindow(Services services, const MirroredBoxes &main, QWidget *parent = nullptr);
    ~EntryWindow() override;

    void storeEntry();   // "录  入  题  库 "
    void loadPicture();  // "加入图片"
    void clearTexts();   // "清除内容"
    void clearPicture(); // "清除图片"
    void clearAll();     // "全部清除"
    void copyBoth();     // "复制内容"
    void copyQuestion(); // double click in the question box
    void copyAnswer();   // double click in the answer box

    QLabel *标签1 = nullptr;
    TextBox *编辑框1 = nullptr;
    QLabel *标签2 = nullptr;
    TextBox *编辑框2 = nullptr;
    PictureBox *图片框1 = nullptr;
    QLabel *标签3 = nullptr;
    QPushButton *按钮5 = nullptr;
    QPushButton *按钮4 = nullptr;
    QPushButton *按钮1 = nullptr;
    QPushButton *按钮6 = nullptr;
    QPushButton *按钮3 = nullptr;
    QPushButton *按钮7 = nullptr;
    QPushButton *按钮2 = nullptr;

    // The window's own connection to the bank, opened at every store.
    StatementChannel 外部数据库1;

public slots:
    // Esc and the window manager's close both end up here; neither leaves the window.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void connectControls();
    void emptyPictures();
    void copyText(const QString &text, const QString &emptyWarning);

    Services m_services;
    MirroredBoxes m_main;
};

} // namespace yz
