/*
 * Runs a modal window for entering questions one after another, while the main window's boxes
 * mirror what is typed, loaded or emptied here. The texts travel through textChanged, the pictures
 * through explicit calls. storeEntry opens this window's own connection, uses the confirmation
 * shared with the main window, inserts the entry and reloads the main window's lists, then empties
 * the boxes on success or keeps the entry for another try. 按钮2 ends the window through accept,
 * because reject is disabled.
 */
#include "editing/entry_window.h"

#include "app/main_window.h"
#include "app/placeholder_picture.h"
#include "app/program.h"
#include "app/widgets/picture_box.h"
#include "app/widgets/text_box.h"
#include "editing/edit_actions.h"
#include "editing/picture_dialog.h"
#include "editing/question_edits.h"
#include "editing/stored_picture.h"
#include "platform/files.h"
#include "search/record_browser.h"
#include "store/bank_password.h"
#include "store/question_bank.h"

#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace yz {

namespace {

// Returns the widget with its own type, so a new control can be named, placed and assigned to its
// member in one expression.
template <typename W> W *place(W *widget, const QString &name, int x, int y, int width, int height)
{
    widget->setObjectName(name);
    widget->setGeometry(x, y, width, height);
    return widget;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption, int x, int y, int width,
                    int height)
{
    auto *b = place(new QPushButton(caption, parent), name, x, y, width, height);
    // Only the store button is ever the default; the others must not steal Enter.
    b->setAutoDefault(false);
    return b;
}

QString instructions()
{
    return QStringLiteral("题库录入说明：\n"
                          "题库录入时禁止换行或回车键。此功能只适合录入单条题目和答案的题库，"
                          "每次录入一道题目和它的答案。题目中如果有图片的请先加入图片然后录入题库。"
                          "修改或删除功能请到软件主界面进行。");
}

} // namespace

EntryWindow::EntryWindow(Program &program, QWidget *parent) : QDialog(parent), m_program(program)
{
    setObjectName(QStringLiteral("EntryWindow"));
    setWindowTitle(QStringLiteral("手动录入单条题目和答案"));
    // A title bar without a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(711, 354);
    // The controls have to exist before connectControls uses them as senders.
    createControls();
    connectControls();
    // Shown in this window only. pictureToStore recognises exactly these bytes and turns them into
    // an empty picture, so an entry left without a picture does not store the placeholder.
    图片框1->setPictureBytes(placeholderPictureBytes());
}

EntryWindow::~EntryWindow() = default;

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
    按钮5 = button(this, QStringLiteral("按钮5"), QStringLiteral("清除内容"), 424, 224, 64, 24);
    按钮4 = button(this, QStringLiteral("按钮4"), QStringLiteral("清除图片"), 496, 224, 64, 24);
    按钮1 = button(this, QStringLiteral("按钮1"), QStringLiteral("录  入  题  库 "), 576, 224, 120, 88);
    按钮6 = button(this, QStringLiteral("按钮6"), QStringLiteral("全部清除"), 424, 256, 64, 24);
    按钮3 = button(this, QStringLiteral("按钮3"), QStringLiteral("加入图片"), 496, 256, 64, 24);
    按钮7 = button(this, QStringLiteral("按钮7"), QStringLiteral("复制内容"), 424, 288, 64, 24);
    按钮2 = button(this, QStringLiteral("按钮2"), QStringLiteral("退    出"), 496, 288, 64, 24);

    // A QPlainTextEdit gets its mouse events on the viewport, so a filter on the box itself would
    // miss the double clicks that eventFilter looks for.
    编辑框1->viewport()->installEventFilter(this);
    编辑框2->viewport()->installEventFilter(this);
    编辑框1->setFocus();
}

void EntryWindow::connectControls()
{
    MainWindow &main = m_program.window;
    // Runs for changes made by code as well as by typing, so clearing a box here also empties its
    // partner in the main window. Nothing flows back the other way.
    connect(编辑框1, &QPlainTextEdit::textChanged, this,
            [this, &main] { main.编辑框_题目->setText(编辑框1->text()); });
    connect(编辑框2, &QPlainTextEdit::textChanged, this, [this, &main] {
        main.编辑框_答案->setText(编辑框2->text());
        // From the first change of the answer on, Enter presses the store button when the focused
        // control does not use the key itself.
        按钮1->setDefault(true);
    });
    connect(图片框1, &PictureBox::doubleClicked, this, [this] { emptyPictures(); });

    connect(按钮1, &QPushButton::clicked, this, [this] { storeEntry(); });
    connect(按钮3, &QPushButton::clicked, this, [this] { loadPicture(); });
    connect(按钮5, &QPushButton::clicked, this, [this] { clearTexts(); });
    connect(按钮4, &QPushButton::clicked, this, [this] { clearPicture(); });
    connect(按钮6, &QPushButton::clicked, this, [this] { clearAll(); });
    connect(按钮7, &QPushButton::clicked, this, [this] { copyBoth(); });
    // The default reject() would be the usual way to leave, but it does nothing in this window.
    connect(按钮2, &QPushButton::clicked, this, [this] { accept(); });
}

void EntryWindow::storeEntry()
{
    MainWindow &main = m_program.window;
    Dialogs &dialogs = *m_program.services.dialogs;
    // A fresh connection at every press, so an entry goes to the bank file as it is now.
    外部数据库1.open(QuestionBank::file(m_program.services.folder), bankPassword(m_program.settings));
    main.dropAlwaysOnTop();

    const QString question = 编辑框1->text();
    const QString answer = 编辑框2->text();
    // A No or a blank box leaves the entry, its picture and the main window's lists as they were.
    if (!confirmNewQuestion(dialogs, question, answer, 编辑框1, 编辑框2))
        return;

    const QByteArray picture = 图片框1->pictureBytes();
    const bool stored = QuestionEdits::insert(外部数据库1, question, answer, pictureToStore(picture));
    if (!stored)
        dialogs.inform(QStringLiteral("添加失败："), QStringLiteral("这条题目没有存入数据库，请稍后再试。"),
                       MessageIcon::Stop);

    // Mirroring is one way, so this leaves the entry in this window intact should it have to be
    // kept.
    main.编辑框_题目->clear();
    main.编辑框_答案->clear();
    // The lists must be up to date before rowCount() - 1 can name the last row: with 30 questions
    // listed after the reload it is row 29.
    m_program.results.reloadAll();
    // A refused entry is put back into the main window's boxes: no row may stand for it there,
    // or a modify would write it over an unrelated record.
    m_program.browser->selectRow(stored ? m_program.lists.questions.rowCount() - 1 : -1);
    m_program.results.updateCountLabel();

    // Clearing the two boxes also empties the main window's texts through textChanged, even though
    // a row is selected there by now.
    if (stored) {
        编辑框1->clear();
        编辑框2->clear();
        emptyPictures();
    } else {
        // The entry stays for another try, and the main window mirrors it again.
        main.编辑框_题目->setText(question);
        // Set by hand: the boxes of this window did not change, so no textChanged copies their
        // contents over.
        main.编辑框_答案->setText(answer);
        main.图片框1->setPictureBytes(picture);
    }
    编辑框1->setFocus();
}

void EntryWindow::loadPicture()
{
    m_program.window.dropAlwaysOnTop();
    const QString file = m_program.services.dialogs->openFileName(pictureFileRequest());
    if (!file.isEmpty()) {
        // Read once and given to both boxes, so the two windows show the same bytes even if the
        // file changes meanwhile.
        const QByteArray bytes = readWholeFile(file);
        图片框1->setPictureBytes(bytes);
        m_program.window.图片框1->setPictureBytes(bytes);
    }
    编辑框1->setFocus();
}

// The main window's texts are emptied along with these through textChanged; the picture stays in
// both windows.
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

void EntryWindow::copyBoth()
{
    const QString question = 编辑框1->text();
    const QString answer = 编辑框2->text();
    // One filled box is enough. The check has to be made here, because the labels added below keep
    // the joined text from ever being empty.
    if (question.isEmpty() && answer.isEmpty()) {
        m_program.services.dialogs->inform(QStringLiteral("警告："), QStringLiteral("没有内容不能复制。"),
                                           MessageIcon::Exclamation);
        return;
    }
    // Question "A" without an answer gives "题目为：A", a CR LF and a bare "答案为：". No warning text is
    // needed, as copyText cannot find this text empty.
    copyText(QStringLiteral("题目为：") + question + QStringLiteral("\r\n答案为：") + answer, {});
}

void EntryWindow::copyQuestion()
{
    const QString question = 编辑框1->text();
    // An empty question is passed on without its label, since an empty text is what makes copyText
    // warn instead of copying. copyAnswer works the same way.
    copyText(question.isEmpty() ? QString() : QStringLiteral("题目为：") + question,
             QStringLiteral("题目没有内容不能复制。"));
}

void EntryWindow::copyAnswer()
{
    const QString answer = 编辑框2->text();
    copyText(answer.isEmpty() ? QString() : QStringLiteral("答案为：") + answer,
             QStringLiteral("答案没有内容不能复制。"));
}

void EntryWindow::copyText(const QString &text, const QString &emptyWarning)
{
    Dialogs &dialogs = *m_program.services.dialogs;
    // Returns before the clipboard is touched, so its earlier contents survive a refused copy.
    if (text.isEmpty()) {
        dialogs.inform(QStringLiteral("警告："), emptyWarning, MessageIcon::Exclamation);
        return;
    }
    m_program.services.clipboard->setText(text);
    dialogs.inform(QStringLiteral("已复制："), text);
}

// Pictures have no change signal connected for mirroring, so both windows' boxes are emptied
// together here. The result is an empty picture, not the placeholder.
void EntryWindow::emptyPictures()
{
    图片框1->setPictureBytes({});
    m_program.window.图片框1->setPictureBytes({});
}

// QDialog calls this for Esc; the empty body keeps the window open, so a stray key does not drop a
// half-typed entry.
void EntryWindow::reject()
{
}

bool EntryWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == 编辑框1->viewport()) {
            copyQuestion();
            // Ends the event here, so the text box does not also select the word under the
            // pointer.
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
    // Centred on the screen, not over the main window.
    if (const QScreen *where = screen()) {
        // The frame includes the title bar and the available area leaves out taskbars, so the
        // whole window is centred in the usable space.
        QRect frame = frameGeometry();
        frame.moveCenter(where->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

} // namespace yz
