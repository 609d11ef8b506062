/*
 * A modal-style dialog that takes a question, its answer and a picture and stores them as one
 * record. Each edit in the two text boxes is copied into the main window's boxes through
 * textChanged, while picture changes have no such signal and are written to both windows by hand.
 * Storing opens the connection, confirms and checks the entry, inserts it and has the main window
 * list the bank again. After that the boxes are emptied on success, or the entry is put back into
 * the main window on failure.
 */
#include "gui/editing/entry_window.h"

#include "core/platform/clipboard.h"
#include "core/platform/dialogs.h"
#include "core/platform/files.h"
#include "gui/editing/new_question.h"
#include "gui/editing/picture_dialog.h"
#include "gui/widgets/picture_box.h"
#include "gui/widgets/placeholder_picture.h"
#include "gui/widgets/placement.h"
#include "gui/widgets/text_box.h"

#include <QEvent>
#include <QLabel>
#include "gui/widgets/result_list_view.h"
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace yz {

namespace {

QString instructions()
{
    return QStringLiteral("题库录入说明：\n"
                          "题库录入时禁止换行或回车键。此功能只适合录入单条题目和答案的题库，"
                          "每次录入一道题目和它的答案。题目中如果有图片的请先加入图片然后录入题库。"
                          "修改或删除功能请到软件主界面进行。");
}

} // namespace

// The services hold references and the mirrored boxes are plain pointers used without a null
// check, so all three boxes must be set and outlive their use here.
EntryWindow::EntryWindow(Services services, const MirroredBoxes &main, QWidget *parent)
    : QDialog(parent), m_services(std::move(services)), m_main(main)
{
    setObjectName(QStringLiteral("EntryWindow"));
    setWindowTitle(QStringLiteral("手动录入单条题目和答案"));
    // A title bar without a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(711, 354);
    // The controls must exist before connectControls(), which uses their pointers as senders.
    createControls();
    connectControls();
    // Only this window shows the placeholder at the start; the main window's picture is left
    // alone. If it is still shown at a store, the record gets no picture.
    图片框1->setPictureBytes(placeholderPictureBytes());
}

EntryWindow::~EntryWindow() = default;

// Positions are absolute and fit the fixed window size: the picture ends at 496 + 200 = 696 and
// the store button at 576 + 120 = 696, within the width of 711. A control that is moved or
// enlarged needs the same sum done again.
void EntryWindow::createControls()
{
    标签1 = place(new QLabel(QStringLiteral("题目："), this), QStringLiteral("标签1"), 16, 32, 112, 64);
    编辑框1 = place(new TextBox(this), QStringLiteral("编辑框1"), 136, 8, 352, 90);
    标签2 = place(new QLabel(QStringLiteral("答案："), this), QStringLiteral("标签2"), 16, 152, 112, 64);
    编辑框2 = place(new TextBox(this), QStringLiteral("编辑框2"), 136, 120, 352, 90);
    图片框1 = place(new PictureBox(this), QStringLiteral("图片框1"), 496, 8, 200, 200);
    标签3 = place(new QLabel(instructions(), this), QStringLiteral("标签3"), 8, 232, 408, 72);
    标签3->setWordWrap(true);
    标签3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    按钮5 = placeButton(this, QStringLiteral("按钮5"), QStringLiteral("清除内容"), 424, 224, 64, 24);
    按钮4 = placeButton(this, QStringLiteral("按钮4"), QStringLiteral("清除图片"), 496, 224, 64, 24);
    按钮1 = placeButton(this, QStringLiteral("按钮1"), QStringLiteral("录  入  题  库 "), 576, 224, 120, 88);
    按钮6 = placeButton(this, QStringLiteral("按钮6"), QStringLiteral("全部清除"), 424, 256, 64, 24);
    按钮3 = placeButton(this, QStringLiteral("按钮3"), QStringLiteral("加入图片"), 496, 256, 64, 24);
    按钮7 = placeButton(this, QStringLiteral("按钮7"), QStringLiteral("复制内容"), 424, 288, 64, 24);
    按钮2 = placeButton(this, QStringLiteral("按钮2"), QStringLiteral("退    出"), 496, 288, 64, 24);

    // Mouse events of a scrolling text box arrive at its viewport, so the filter sits there and
    // eventFilter() compares against the viewports, not the boxes.
    编辑框1->viewport()->installEventFilter(this);
    编辑框2->viewport()->installEventFilter(this);
    编辑框1->setFocus();
}

void EntryWindow::connectControls()
{
    // This also fires when the code clears the box, which is why the clearing methods never touch
    // the main window's texts themselves.
    connect(编辑框1, &QPlainTextEdit::textChanged, this,
            [this] { m_main.question->setText(编辑框1->text()); });
    connect(编辑框2, &QPlainTextEdit::textChanged, this, [this] {
        m_main.answer->setText(编辑框2->text());
        // Any change of the answer, clearing included, makes the store button the dialog's default
        // again.
        按钮1->setDefault(true);
    });
    connect(图片框1, &PictureBox::doubleClicked, this, [this] { emptyPictures(); });

    connect(按钮1, &QPushButton::clicked, this, [this] { storeEntry(); });
    connect(按钮3, &QPushButton::clicked, this, [this] { loadPicture(); });
    connect(按钮5, &QPushButton::clicked, this, [this] { clearTexts(); });
    connect(按钮4, &QPushButton::clicked, this, [this] { clearPicture(); });
    connect(按钮6, &QPushButton::clicked, this, [this] { clearAll(); });
    connect(按钮7, &QPushButton::clicked, this, [this] { copyBoth(); });
    connect(按钮2, &QPushButton::clicked, this, [this] { accept(); });
}

void EntryWindow::storeEntry()
{
    Dialogs &dialogs = m_services.dialogs;
    // A fresh connection at every press, so an entry goes to the bank file as it is now.
    外部数据库1.open(m_services.bankFile, m_services.bankPassword());
    m_services.dropAlwaysOnTop();

    // The texts are copied before the main window is refreshed, so the failure branch below can
    // write back exactly what was entered.
    const QString question = 编辑框1->text();
    const QString answer = 编辑框2->text();
    // On a No or a blank box nothing is stored, listed or cleared. The focus is then wherever
    // confirmNewQuestion() left it.
    if (!confirmNewQuestion(dialogs, question, answer, 编辑框1, 编辑框2))
        return;

    const QByteArray picture = 图片框1->pictureBytes();
    const bool stored = storeNewQuestion(外部数据库1, dialogs, question, answer, picture);
    // Called for both outcomes, and before the mirror is written again below, so the refresh
    // cannot overwrite the restored entry.
    m_services.listAfterEntry(stored);

    if (stored) {
        // Clearing the texts empties the main window's boxes through textChanged; the pictures
        // need their own call for both windows.
        编辑框1->clear();
        编辑框2->clear();
        emptyPictures();
    } else {
        // The entry stays for another try, and the main window mirrors it again.
        m_main.question->setText(question);
        m_main.answer->setText(answer);
        m_main.picture->setPictureBytes(picture);
    }
    编辑框1->setFocus();
}

void EntryWindow::loadPicture()
{
    m_services.dropAlwaysOnTop();
    const QString file = m_services.dialogs.openFileName(pictureFileRequest());
    // An empty file name leaves both pictures as they were. Otherwise the same bytes go to both
    // windows, so the file is read once.
    if (!file.isEmpty()) {
        const QByteArray bytes = readWholeFile(file);
        图片框1->setPictureBytes(bytes);
        m_main.picture->setPictureBytes(bytes);
    }
    编辑框1->setFocus();
}

void EntryWindow::clearTexts()
{
    编辑框1->clear();
    编辑框2->clear();
    编辑框1->setFocus();
}

void EntryWindow::clearPicture()
{
    emptyPictures();
    编辑框1->setFocus();
}

void EntryWindow::clearAll()
{
    编辑框1->clear();
    编辑框2->clear();
    emptyPictures();
    编辑框1->setFocus();
}

// Copies both parts with their labels even if one is empty: question "A" without an answer gives
// "题目为：A", a line break and "答案为：".
void EntryWindow::copyBoth()
{
    const QString question = 编辑框1->text();
    const QString answer = 编辑框2->text();
    // The check has to be made here, on the bare texts. The labelled text passed on below is never
    // empty, so copyText() cannot raise its own warning and gets none.
    if (question.isEmpty() && answer.isEmpty()) {
        m_services.dialogs.inform(QStringLiteral("警告："), QStringLiteral("没有内容不能复制。"),
                                  MessageIcon::Exclamation);
        return;
    }
    copyText(QStringLiteral("题目为：") + question + QStringLiteral("\r\n答案为：") + answer, {});
}

void EntryWindow::copyQuestion()
{
    const QString question = 编辑框1->text();
    // The label is added only to a question with content. An empty one stays empty, which is how
    // copyText() knows to show the warning instead.
    copyText(question.isEmpty() ? QString() : QStringLiteral("题目为：") + question,
             QStringLiteral("题目没有内容不能复制。"));
}

void EntryWindow::copyAnswer()
{
    const QString answer = 编辑框2->text();
    copyText(answer.isEmpty() ? QString() : QStringLiteral("答案为：") + answer,
             QStringLiteral("答案没有内容不能复制。"));
}

// Shared end of the copy actions: an empty text leaves the clipboard untouched and shows the given
// warning, any other is copied and then shown to the user.
void EntryWindow::copyText(const QString &text, const QString &emptyWarning)
{
    Dialogs &dialogs = m_services.dialogs;
    if (text.isEmpty()) {
        dialogs.inform(QStringLiteral("警告："), emptyWarning, MessageIcon::Exclamation);
        return;
    }
    m_services.clipboard.setText(text);
    dialogs.inform(QStringLiteral("已复制："), text);
}

// Sets both boxes to no bytes at all, not to the placeholder, and keeps the two windows in step.
void EntryWindow::emptyPictures()
{
    图片框1->setPictureBytes({});
    m_main.picture->setPictureBytes({});
}

// The empty body replaces QDialog::reject(), which would close the dialog. The exit button calls
// accept(), which does not pass through here.
void EntryWindow::reject()
{
}

bool EntryWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == 编辑框1->viewport()) {
            copyQuestion();
            // Returning true consumes the double click, so the text box does not also select the
            // word under the pointer.
            return true;
        }
        if (watched == 编辑框2->viewport()) {
            copyAnswer();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void EntryWindow::showEvent(QShowEvent *event)
{
    // Repeated at each show event, not just the first.
    centreOnScreen(this);
    QDialog::showEvent(event);
}

} // namespace yz
