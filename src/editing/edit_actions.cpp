/*
 * Carries out the main window's edits of the question bank. The constructor ties buttons, menu
 * items and label clicks to the same methods, so each way in passes the same checks. Add and
 * modify take their values from the question box, the answer box and 图片框1, hand them to
 * QuestionEdits, rebuild the lists through relist and then choose a row, because the selected row
 * later tells modify and remove which record is meant. When storing fails, their last step puts
 * the typed values back with restoreBoxes.
 */
#include "editing/edit_actions.h"

#include "app/main_window.h"
#include "app/program.h"
#include "app/widgets/clickable_label.h"
#include "app/widgets/picture_box.h"
#include "editing/entry_window.h"
#include "editing/picture_dialog.h"
#include "editing/question_edits.h"
#include "editing/stored_picture.h"
#include "platform/files.h"
#include "search/record_browser.h"

#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>

namespace yz {

namespace {

// The timer writes this back after a copy, so it has to match the caption 按钮_复制 normally carries.
const QString CopyCaption = QStringLiteral("复制");

} // namespace

// The texts go in untrimmed and are joined with +, not through arg(), so a "%1" typed in a
// question is shown literally.
QString addConfirmationText(const QString &question, const QString &answer)
{
    return QStringLiteral("你确定真的要将这条\r\n\r\n题目：") + question + QStringLiteral("\r\n答案：") +
           answer +
           QStringLiteral("\r\n\r\n添加到数据库吗？\r\n\r\n\r\n"
                          "友情提示：在录入题库的时候，为了避免鼠标误点到其他题目，\r\n"
                          "          您可以在菜单里面的【帮助】锁定列表或锁定搜索。");
}

bool isBlankEntry(const QString &text)
{
    // Only the space character is cut off, as the check has always done: a line break or a
    // tab is content.
    for (const QChar c : text) {
        // The first other character settles it: two spaces and a line break return false at the
        // third character, while three spaces run through to true.
        if (c != u' ')
            return false;
    }
    // An empty text also ends here, as the loop has no character to reject.
    return true;
}

bool confirmNewQuestion(Dialogs &dialogs, const QString &question, const QString &answer,
                        QWidget *questionBox, QWidget *answerBox)
{
    // This comes before the blank checks, so a user who says No sees no error message about an
    // empty box.
    if (!dialogs.askYesNo(QStringLiteral("添加题目："), addConfirmationText(question, answer),
                          MessageIcon::Information))
        return false;
    if (isBlankEntry(question)) {
        dialogs.inform(QStringLiteral("错误："),
                       QStringLiteral("您好象还没有输入题目吧？难道忘记了？请输入题目先。"),
                       MessageIcon::Stop);
        // The caller passes its own boxes, so the focus lands in whichever window asked.
        questionBox->setFocus();
        return false;
    }
    // Reached only with a usable question: when both boxes are blank, just the question's error is
    // shown.
    if (isBlankEntry(answer)) {
        dialogs.inform(QStringLiteral("错误："),
                       QStringLiteral("您好象还没有输入答案吧？是不是忘记了？请输入答案。"),
                       MessageIcon::Stop);
        answerBox->setFocus();
        return false;
    }
    return true;
}

EditActions::EditActions(Program &program) : m_program(program)
{
    // Single shot, so each copy has to start it. Starting it while it runs begins the interval
    // anew: a second start after 600 ms keeps "成功" until 1600 ms after the first.
    m_copiedCaption.setSingleShot(true);
    m_copiedCaption.setInterval(CopiedCaptionMs);
    QObject::connect(&m_copiedCaption, &QTimer::timeout,
                     [this] { m_program.window.按钮_复制->setText(CopyCaption); });
    connectControls();
}

// The lambdas hold this and the connections name no context object that would cut them, so the
// EditActions object has to live as long as these controls can still send signals.
void EditActions::connectControls()
{
    MainWindow &w = m_program.window;
    QObject::connect(w.按钮_添加信息, &QPushButton::clicked, [this] { add(); });
    QObject::connect(w.按钮_修改信息, &QPushButton::clicked, [this] { modify(); });
    QObject::connect(w.按钮_删除, &QPushButton::clicked, [this] { remove(); });
    QObject::connect(w.按钮_复制, &QPushButton::clicked, [this] { copy(); });
    QObject::connect(w.按钮5, &QPushButton::clicked, [this] { clear(); });
    QObject::connect(w.按钮_添加照片, &QPushButton::clicked, [this] { attachPicture(); });

    // Items are found by caption, and a caption without an item is passed over silently; a caption
    // renamed in the menu must be renamed here too, or its item does nothing.
    const auto onMenu = [&w](const QString &caption, auto handler) {
        if (QAction *item = w.menuItemByCaption(caption))
            QObject::connect(item, &QAction::triggered, handler);
    };
    onMenu(QStringLiteral("添加题目"), [this] { add(); });
    onMenu(QStringLiteral("修改题目"), [this] { modify(); });
    onMenu(QStringLiteral("删除题目"), [this] { remove(); });
    onMenu(QStringLiteral("复制考题"), [this] { copy(); });
    onMenu(QStringLiteral("增加图片"), [this] { attachPicture(); });
    onMenu(QStringLiteral("录单题库"), [this] { openEntryWindow(); });

    // The left click on 标签1 reaches add through its button (the record browser connects it).
    QObject::connect(w.标签1, &ClickableLabel::rightClicked, [this] { copy(); });
    QObject::connect(w.标签8, &ClickableLabel::clicked, [this] { modify(); });
    QObject::connect(w.标签8, &ClickableLabel::rightClicked, [this] { clear(); });
}

void EditActions::add()
{
    MainWindow &w = m_program.window;
    Dialogs &dialogs = *m_program.services.dialogs;
    w.dropAlwaysOnTop();

    const QString question = w.编辑框_题目->text();
    const QString answer = w.编辑框_答案->text();
    if (!confirmNewQuestion(dialogs, question, answer, w.编辑框_题目, w.编辑框_答案))
        return;

    // Read before the box is emptied below. The raw bytes are kept because restoreBoxes puts back
    // what was shown, while only the insert gets the result of pictureToStore.
    const QByteArray picture = w.图片框1->pictureBytes();
    const bool stored =
        QuestionEdits::insert(m_program.外部数据库1, question, answer, pictureToStore(picture));
    if (!stored)
        dialogs.inform(QStringLiteral("添加失败："), QStringLiteral("这条题目没有存入数据库，请稍后再试。"),
                       MessageIcon::Stop);

    w.编辑框_题目->clear();
    w.编辑框_答案->clear();
    // Must precede the choice of row: if the bank now lists 12 questions, rowCount() - 1 gives 11,
    // the last row, whereas the count from before the insert would give 10.
    relist();
    // The new record stands on the last row; after a failure no row may stand for the
    // typed texts, or a modify would write them over an unrelated record.
    m_program.browser->selectRow(stored ? m_program.lists.questions.rowCount() - 1 : -1);
    m_program.results.updateCountLabel();
    // Emptied before restoreBoxes runs; in the other order a failed add would lose the picture
    // just put back.
    w.图片框1->setPictureBytes({});
    if (!stored)
        restoreBoxes(question, answer, picture);
}

// Writes the boxes over the record of the selected row, with the id as the link between the two:
// it is read before relist, since a row number may stand for another record afterwards.
void EditActions::modify()
{
    MainWindow &w = m_program.window;
    Dialogs &dialogs = *m_program.services.dialogs;
    w.dropAlwaysOnTop();

    if (!dialogs.askYesNo(QStringLiteral("修改题目："), QStringLiteral("你确定真的要修改这条题目吗？"),
                          MessageIcon::Question))
        return;
    const QString question = w.编辑框_题目->text();
    const QString answer = w.编辑框_答案->text();
    // Without a selected row there is no record to change, whatever the boxes hold.
    const int row = m_program.browser->selectedRow();
    // Only a completely empty question is turned away. Unlike add, this check lets spaces through
    // and does not look at the answer.
    if (question.isEmpty() || row < 0) {
        dialogs.inform(QStringLiteral("错误"), QStringLiteral("根本就没有选择题目你修改什么信息啊？郁闷~"),
                       MessageIcon::Stop);
        return;
    }

    const qint64 id = m_program.lists.questions.value(row);
    const QByteArray picture = w.图片框1->pictureBytes();
    const bool stored =
        QuestionEdits::update(m_program.外部数据库1, id, question, answer, pictureToStore(picture));
    if (stored)
        dialogs.inform(QStringLiteral("提示"), QStringLiteral("恭喜你：数据修改成功！"),
                       MessageIcon::Information);
    else
        dialogs.inform(QStringLiteral("提示"), QStringLiteral("修改失败！"), MessageIcon::Stop);

    relist();
    // After a failure the selection stays with the record being changed (or goes, when the
    // record is no longer listed), so the typed texts never point at another record.
    m_program.browser->selectRow(stored ? m_program.lists.questions.rowCount() - 1
                                        : m_program.lists.questions.rowOfValue(id));
    w.图片框1->setPictureBytes({});
    if (!stored)
        restoreBoxes(question, answer, picture);
}

// Needs a selected row and text in the question box, but the row alone decides which record is
// deleted.
void EditActions::remove()
{
    MainWindow &w = m_program.window;
    Dialogs &dialogs = *m_program.services.dialogs;
    w.dropAlwaysOnTop();

    const int row = m_program.browser->selectedRow();
    if (w.编辑框_题目->text().isEmpty() || row < 0) {
        dialogs.inform(QStringLiteral("删除错误："),
                       QStringLiteral("警告：当前没有题目，请先选择题库里面要删除的题目方有数据可以删除！"),
                       MessageIcon::Stop);
    } else {
        // The id and the question shown in the warning come from the same list row, so the warning
        // names the record to be deleted even when the question box has been edited since. The
        // answer is taken from its box.
        const qint64 id = m_program.lists.questions.value(row);
        const QString text = QStringLiteral("是否确定删除\r\n\r\n题目：") +
                             m_program.lists.questions.text(row) + QStringLiteral("\r\n答案：") +
                             w.编辑框_答案->text() +
                             QStringLiteral("\r\n\r\n注意了，如果删除将不可恢复数据！请谨慎操作。");
        if (dialogs.askYesNo(QStringLiteral("严重警告！"), text, MessageIcon::Exclamation)) {
            if (QuestionEdits::remove(m_program.外部数据库1, id))
                dialogs.inform(
                    QStringLiteral("终于删除了"),
                    QStringLiteral("哇哈哈~刚才的数据已经删除成功，后悔不？你现在后悔也来不及了！"));
            else
                dialogs.inform(QStringLiteral("删除失败："), QStringLiteral("这条题目没有从数据库删除。"),
                               MessageIcon::Stop);
            // Done after a failed delete as well, so the lists are rebuilt from the bank whatever
            // the result; a No skips it.
            relist();
            w.图片框1->setPictureBytes({});
        }
    }
    m_program.results.updateCountLabel();
    w.编辑框_查询->setFocus();
}

void EditActions::copy()
{
    MainWindow &w = m_program.window;
    Dialogs &dialogs = *m_program.services.dialogs;
    w.dropAlwaysOnTop();

    const QString question = w.编辑框_题目->text();
    if (question.isEmpty()) {
        dialogs.inform(QStringLiteral("错误"), QStringLiteral("没有题目，无法复制。"), MessageIcon::Stop);
    } else {
        // Question "1+1=?" with answer "2" becomes "题目： 1+1=?", a CR LF and "答案： 2". An empty
        // answer is allowed and leaves its label bare.
        const QString copied =
            QStringLiteral("题目： ") + question + QStringLiteral("\r\n答案： ") + w.编辑框_答案->text();
        m_program.services.clipboard->setText(copied);
        w.按钮_复制->setText(QStringLiteral("成功"));
        dialogs.inform(QStringLiteral("复制成功："), QStringLiteral("已成功为您复制：\r\n\r\n") + copied +
                                                         QStringLiteral("\r\n\r\n到剪辑板中。"));
        // The caption goes back after a second; the window keeps answering meanwhile.
        m_copiedCaption.start();
    }
    w.编辑框_查询->setFocus();
}

// Changes only the boxes, not the bank or the selection. With the question box empty, modify and
// remove refuse to act.
void EditActions::clear()
{
    MainWindow &w = m_program.window;
    w.编辑框_题目->clear();
    w.编辑框_答案->clear();
    w.图片框1->setPictureBytes({});
    w.编辑框_题目->setFocus();
}

void EditActions::attachPicture()
{
    MainWindow &w = m_program.window;
    w.dropAlwaysOnTop();
    // An empty name means no file was chosen, and the present picture stays. A chosen one reaches
    // the bank only with the next add or modify.
    const QString file = m_program.services.dialogs->openFileName(pictureFileRequest());
    if (!file.isEmpty()) {
        // Whatever could be read is shown; a file that is no picture simply shows nothing.
        w.图片框1->setPictureBytes(readWholeFile(file));
    }
    w.编辑框_查询->setFocus();
}

void EditActions::openEntryWindow()
{
    // exec() returns only when the window is closed, so the local object lives for the whole entry
    // session.
    EntryWindow entry(m_program, &m_program.window);
    entry.exec();
}

// Row numbers taken before this call are stale after it; a caller that needs the same record again
// keeps its id and looks the row up, as modify does.
void EditActions::relist()
{
    m_program.lists.questions.clear();
    m_program.lists.answers.clear();
    m_program.results.resultScan();
}

void EditActions::restoreBoxes(const QString &question, const QString &answer, const QByteArray &picture)
{
    MainWindow &w = m_program.window;
    w.编辑框_题目->setText(question);
    w.编辑框_答案->setText(answer);
    w.图片框1->setPictureBytes(picture);
    w.编辑框_题目->setFocus();
}

} // namespace yz
