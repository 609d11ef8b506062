/*
 * Carries out the main window's editing commands on the question box, the answer box and the
 * picture box. Commands and label clicks lead to the same methods. A change to the bank follows
 * one pattern: read the boxes and the record's ID, store or remove, list the bank again, then set
 * the selection and clear the picture. Relisting makes earlier row numbers meaningless, so
 * whatever is needed later is read before it. When storing fails, the user's texts and picture are
 * put back at the end.
 */
#include "gui/editing/edit_actions.h"

#include "core/platform/clipboard.h"
#include "core/platform/dialogs.h"
#include "core/platform/files.h"
#include "core/store/question_bank.h"
#include "core/store/question_edits.h"
#include "core/store/result_scan.h"
#include "core/store/result_lists.h"
#include "gui/commands/commands.h"
#include "gui/editing/duplicate_window.h"
#include "gui/editing/entry_window.h"
#include "gui/editing/new_question.h"
#include "gui/editing/picture_dialog.h"
#include "gui/editing/stored_picture.h"
#include "gui/search/record_browser.h"
#include "gui/search/result_view.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/picture_box.h"
#include "gui/widgets/text_box.h"

#include <QAction>
#include <QLineEdit>
#include "gui/widgets/result_list_view.h"
#include <QPlainTextEdit>
#include <QPushButton>

namespace yz {

namespace {

const QString CopyCaption = QStringLiteral("复制");

} // namespace

EditActions::EditActions(const EditControls &controls, Commands &commands, EditServices services)
    : m_controls(controls), m_services(std::move(services))
{
    // Single shot, so one copy puts the caption back once. Starting the timer again while it runs
    // restarts the full interval.
    m_copiedCaption.setSingleShot(true);
    m_copiedCaption.setInterval(CopiedCaptionMs);
    // No receiver object is named, but the connection ends with its sender, the timer, which is a
    // member and goes when this object does.
    QObject::connect(&m_copiedCaption, &QTimer::timeout,
                     [this] { m_controls.按钮_复制->setText(CopyCaption); });
    connectControls(commands);
}

EditActions::~EditActions() = default;

// Each handler captures this, so the object has to stay alive for as long as commands or label
// clicks can reach it. Copying is disabled in the class, which keeps the captured pointer tied to
// one object.
void EditActions::connectControls(Commands &commands)
{
    commands.on(Command::AddQuestion, [this] { add(); });
    commands.on(Command::ModifyQuestion, [this] { modify(); });
    commands.on(Command::DeleteQuestion, [this] { remove(); });
    commands.on(Command::CopyQuestion, [this] { copy(); });
    commands.on(Command::ClearRecord, [this] { clear(); });
    commands.on(Command::AttachPicture, [this] { attachPicture(); });
    commands.on(Command::EntryWindow, [this] { openEntryWindow(); });
    commands.on(Command::FindDuplicates, [this] { findDuplicates(); });

    // w refers to the member m_controls, so the lambda that captures it by reference stays valid
    // after this function returns.
    const EditControls &w = m_controls;
    // The left click on 标签1 presses the add button, so it acts exactly as the button does.
    QObject::connect(w.标签1, &ClickableLabel::clicked, [&w] { w.按钮_添加信息->click(); });
    QObject::connect(w.标签1, &ClickableLabel::rightClicked, [this] { copy(); });
    QObject::connect(w.标签8, &ClickableLabel::clicked, [this] { modify(); });
    QObject::connect(w.标签8, &ClickableLabel::rightClicked, [this] { clear(); });
}

// Stores the typed question as a new record. A refusal by confirmNewQuestion() returns before
// anything is cleared, so the user can go on editing the same texts.
void EditActions::add()
{
    const EditControls &w = m_controls;
    Dialogs &dialogs = m_services.dialogs;
    m_services.dropAlwaysOnTop();

    const QString question = w.编辑框_题目->text();
    const QString answer = w.编辑框_答案->text();
    if (!confirmNewQuestion(dialogs, question, answer, w.编辑框_题目, w.编辑框_答案))
        return;

    // Like the two texts, the picture is held in a local, because the boxes are emptied below and
    // a failure has to put all three back.
    const QByteArray picture = w.图片框1->pictureBytes();
    const bool stored = storeNewQuestion(m_services.bank, dialogs, question, answer, picture, &mirror());

    w.编辑框_题目->clear();
    w.编辑框_答案->clear();
    // Has to come before selectRow(), whose index is worked out from the fresh list: with 120 rows
    // after a successful entry, row 119 is selected.
    relist();
    // The new record stands on the last row; after a failure no row may stand for the
    // typed texts, or a modify would write them over an unrelated record.
    m_services.browser.selectRow(stored ? m_services.lists.questions.rowCount() - 1 : -1);
    m_services.results.updateCountLabel();
    // Follows the selection, and restoreBoxes() follows it in turn; in the other order the
    // restored picture would be wiped.
    w.图片框1->setPictureBytes({});
    if (!stored)
        restoreBoxes(question, answer, picture);
}

// Overwrites the selected record with what the boxes hold. The question to the user comes first,
// so the complaint about a missing selection appears only after a Yes.
void EditActions::modify()
{
    const EditControls &w = m_controls;
    Dialogs &dialogs = m_services.dialogs;
    m_services.dropAlwaysOnTop();

    if (!dialogs.askYesNo(QStringLiteral("修改题目："), QStringLiteral("你确定真的要修改这条题目吗？"),
                          MessageIcon::Question))
        return;
    const QString question = w.编辑框_题目->text();
    const QString answer = w.编辑框_答案->text();
    // Without a selected row there is no record to change, whatever the boxes hold.
    const int row = m_services.browser.selectedRow();
    if (question.isEmpty() || row < 0) {
        dialogs.inform(QStringLiteral("错误"), QStringLiteral("根本就没有选择题目你修改什么信息啊？郁闷~"),
                       MessageIcon::Stop);
        return;
    }

    // The ID is read while row is still valid. After relist() the same record may stand on another
    // row, so the failure path looks it up by ID.
    const qint64 id = m_services.lists.questions.value(row);
    const QByteArray picture = w.图片框1->pictureBytes();
    const bool stored =
        QuestionEdits::update(m_services.bank, id, question, answer, pictureToStore(picture), &mirror());
    if (stored)
        dialogs.inform(QStringLiteral("提示"), QStringLiteral("恭喜你：数据修改成功！"),
                       MessageIcon::Information);
    else
        dialogs.inform(QStringLiteral("提示"), QStringLiteral("修改失败！") + QuestionBank::busyNote(m_services.bank),
                       MessageIcon::Stop);

    // Runs after success and failure alike, so the lists show the bank's content and not the
    // attempted change.
    relist();
    // After a failure the selection stays with the record being changed (or goes, when the
    // record is no longer listed), so the typed texts never point at another record.
    m_services.browser.selectRow(stored ? m_services.lists.questions.rowCount() - 1
                                        : m_services.lists.questions.rowOfValue(id));
    w.图片框1->setPictureBytes({});
    if (!stored)
        restoreBoxes(question, answer, picture);
}

// Deletes the selected record after a Yes. A No leaves the lists, texts and picture as they were;
// the count is updated and the focus returns to the search box on every path.
void EditActions::remove()
{
    const EditControls &w = m_controls;
    Dialogs &dialogs = m_services.dialogs;
    m_services.dropAlwaysOnTop();

    const int row = m_services.browser.selectedRow();
    if (w.编辑框_题目->text().isEmpty() || row < 0) {
        dialogs.inform(QStringLiteral("删除错误："),
                       QStringLiteral("警告：当前没有题目，请先选择题库里面要删除的题目方有数据可以删除！"),
                       MessageIcon::Stop);
    } else {
        const qint64 id = m_services.lists.questions.value(row);
        // The question comes from the selected list row and the answer from the answer box. The
        // row is the one whose ID gets deleted.
        const QString text = QStringLiteral("是否确定删除\r\n\r\n题目：") +
                             m_services.lists.questions.text(row) + QStringLiteral("\r\n答案：") +
                             w.编辑框_答案->text() +
                             QStringLiteral("\r\n\r\n注意了，如果删除将不可恢复数据！请谨慎操作。");
        if (dialogs.askYesNo(QStringLiteral("严重警告！"), text, MessageIcon::Exclamation)) {
            if (QuestionEdits::remove(m_services.bank, id, &mirror()))
                dialogs.inform(
                    QStringLiteral("终于删除了"),
                    QStringLiteral("哇哈哈~刚才的数据已经删除成功，后悔不？你现在后悔也来不及了！"));
            else
                dialogs.inform(QStringLiteral("删除失败："),
                               QStringLiteral("这条题目没有从数据库删除。") + QuestionBank::busyNote(m_services.bank),
                               MessageIcon::Stop);
            // Relists after a failed removal too, so a record that is still in the bank stays in
            // view.
            relist();
            w.图片框1->setPictureBytes({});
        }
    }
    m_services.results.updateCountLabel();
    w.编辑框_查询->setFocus();
}

// Puts question and answer on the clipboard as labelled text, with \r\n between them. An empty
// answer is accepted; an empty question is refused.
void EditActions::copy()
{
    const EditControls &w = m_controls;
    Dialogs &dialogs = m_services.dialogs;
    m_services.dropAlwaysOnTop();

    const QString question = w.编辑框_题目->text();
    if (question.isEmpty()) {
        dialogs.inform(QStringLiteral("错误"), QStringLiteral("没有题目，无法复制。"), MessageIcon::Stop);
    } else {
        const QString copied =
            QStringLiteral("题目： ") + question + QStringLiteral("\r\n答案： ") + w.编辑框_答案->text();
        m_services.clipboard.setText(copied);
        // The caption changes before the message opens, while the timer starts after inform()
        // returns, so the time spent in that call does not count towards the second.
        w.按钮_复制->setText(QStringLiteral("成功"));
        dialogs.inform(QStringLiteral("复制成功："), QStringLiteral("已成功为您复制：\r\n\r\n") + copied +
                                                         QStringLiteral("\r\n\r\n到剪辑板中。"));
        // The caption goes back after a second; the window keeps answering meanwhile.
        m_copiedCaption.start();
    }
    w.编辑框_查询->setFocus();
}

// Touches neither the bank nor the lists. With the question box empty, copy(), modify() and
// remove() refuse to act.
void EditActions::clear()
{
    const EditControls &w = m_controls;
    w.编辑框_题目->clear();
    w.编辑框_答案->clear();
    w.图片框1->setPictureBytes({});
    w.编辑框_题目->setFocus();
}

void EditActions::attachPicture()
{
    const EditControls &w = m_controls;
    m_services.dropAlwaysOnTop();
    // An empty name means no file was chosen, and the present picture stays. A chosen one goes
    // into the box alone; it reaches the bank with the next add() or modify().
    const QString file = m_services.dialogs.openFileName(pictureFileRequest());
    if (!file.isEmpty()) {
        // Whatever could be read is shown; a file that is no picture simply shows nothing.
        w.图片框1->setPictureBytes(readWholeFile(file));
    }
    w.编辑框_查询->setFocus();
}

void EditActions::openEntryWindow()
{
    // The temporary pointer lives until the end of the statement, so the window exists for the
    // whole of exec() and is destroyed right after.
    makeEntryWindow()->exec();
}

// The services are filled by position, so their order here has to follow the field order of
// EntryWindow::Services. The callback captures this, so the window must not outlive this object.
std::unique_ptr<EntryWindow> EditActions::makeEntryWindow()
{
    EntryWindow::Services services{
        m_services.dialogs,      m_services.clipboard,       m_services.bankFile,
        m_services.bankPassword, m_services.dropAlwaysOnTop, [this](bool stored) { listAfterEntry(stored); }};
    const EntryWindow::MirroredBoxes main{m_controls.编辑框_题目, m_controls.编辑框_答案, m_controls.图片框1};
    return std::make_unique<EntryWindow>(std::move(services), main, m_services.window);
}

std::unique_ptr<DuplicateWindow> EditActions::makeDuplicateWindow()
{
    // The window shares this object's connection and scan, so its removals reach the same
    // in-memory copy that mirror() returns.
    DuplicateWindow::Services services{m_services.dialogs, m_services.bank, m_services.results.scan(),
                                       m_services.backUp, [this] {
                                           // As after a delete: the whole bank listed again.
                                           relist();
                                           m_controls.图片框1->setPictureBytes({});
                                           m_services.results.updateCountLabel();
                                       }};
    auto window = std::make_unique<DuplicateWindow>(std::move(services), m_services.window);
    // Fills the window before the caller gets it. If the bank cannot be read, refresh() has
    // already told the user and the window is still returned, without groups.
    window->refresh();
    return window;
}

void EditActions::findDuplicates()
{
    m_services.dropAlwaysOnTop();
    // exec() returns once the window is closed, and the window is gone before the focus moves to
    // the search box.
    makeDuplicateWindow()->exec();
    m_controls.编辑框_查询->setFocus();
}

// Called back by the entry window with the outcome of an entry. It uses reloadAll() where the
// edits here use relist(): the entry window writes through its own connection, while those edits
// are handed mirror() directly.
void EditActions::listAfterEntry(bool stored)
{
    m_controls.编辑框_题目->clear();
    m_controls.编辑框_答案->clear();
    m_services.results.reloadAll();
    // A refused entry is put back into the main window's boxes: no row may stand for it there,
    // or a modify would write it over an unrelated record.
    m_services.browser.selectRow(stored ? m_services.lists.questions.rowCount() - 1 : -1);
    m_services.results.updateCountLabel();
}

BankMirror &EditActions::mirror()
{
    return m_services.results.scan().mirror();
}

// Row numbers and selections from before this call no longer identify a record, so callers fetch
// the ID first and select again afterwards.
void EditActions::relist()
{
    m_services.lists.questions.clear();
    m_services.lists.answers.clear();
    m_services.results.resultScan();
}

// Has to be the last step after a failed add() or modify(), since the steps before it empty the
// boxes or change the selection. The focus goes to the question so the user can try again.
void EditActions::restoreBoxes(const QString &question, const QString &answer, const QByteArray &picture)
{
    const EditControls &w = m_controls;
    w.编辑框_题目->setText(question);
    w.编辑框_答案->setText(answer);
    w.图片框1->setPictureBytes(picture);
    w.编辑框_题目->setFocus();
}

} // namespace yz
