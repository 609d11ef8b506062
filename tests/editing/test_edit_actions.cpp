// The main window as the editor of the bank, driven as the user drives it: buttons, menu items,
// label clicks and the message boxes in between, checked against what the bank really holds.

#include "core/store/pinyin_initials.h"
#include "core/store/result_scan.h"
#include "editing_fixture.h"
#include "search/bank_hits.h"
#include "gui/editing/edit_actions.h"
#include "gui/search/record_browser.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/picture_box.h"
#include "gui/widgets/placeholder_picture.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace yz;
using yz::test::FileDialogKind;

namespace {

// On a fresh bank rows 0, 1 and 2 of the list are IDs 1, 2 and 3. The apostrophe in the third
// question takes SQL quoting along into the tests that use it.
const QList<QPair<QString, QString>> ThreeRows{
    {QStringLiteral("中国的首都"), QStringLiteral("北京")},
    {QStringLiteral("一加一"), QStringLiteral("二")},
    {QStringLiteral("It's a test"), QStringLiteral("yes")},
};

// Boxes are compared as whole strings, so the line breaks and the indent of the last line count.
const QString AddTip = QStringLiteral("\r\n\r\n添加到数据库吗？\r\n\r\n\r\n"
                                      "友情提示：在录入题库的时候，为了避免鼠标误点到其他题目，\r\n"
                                      "          您可以在菜单里面的【帮助】锁定列表或锁定搜索。");

// Takes the texts as typed, blank ones included, because this box comes before they are checked.
QString addConfirm(const QString &q, const QString &a)
{
    return describe(QStringLiteral("添加题目："),
                    QStringLiteral("你确定真的要将这条\r\n\r\n题目：") + q + QStringLiteral("\r\n答案：") +
                        a + AddTip,
                    MessageIcon::Information, MessageButtons::YesNo);
}

QString stop(const QString &title, const QString &text)
{
    return describe(title, text, MessageIcon::Stop, MessageButtons::Ok);
}

QString info(const QString &title, const QString &text)
{
    return describe(title, text, MessageIcon::Information, MessageButtons::Ok);
}

// Also the answer to a question of spaces only, as addWithOnlySpaces() shows.
const QString NoQuestion =
    stop(QStringLiteral("错误："), QStringLiteral("您好象还没有输入题目吧？难道忘记了？请输入题目先。"));
const QString NoAnswer =
    stop(QStringLiteral("错误："), QStringLiteral("您好象还没有输入答案吧？是不是忘记了？请输入答案。"));
// Does not name the record, so one constant serves every modify case.
const QString ModifyConfirm =
    describe(QStringLiteral("修改题目："), QStringLiteral("你确定真的要修改这条题目吗？"),
             MessageIcon::Question, MessageButtons::YesNo);
// Serves two situations: no row selected, and a row selected but the question box empty.
const QString ModifyNothing =
    stop(QStringLiteral("错误"), QStringLiteral("根本就没有选择题目你修改什么信息啊？郁闷~"));
// Unlike the errors of add and modify, this one replaces the confirmation instead of following it.
const QString DeleteNothing =
    stop(QStringLiteral("删除错误："),
         QStringLiteral("警告：当前没有题目，请先选择题库里面要删除的题目方有数据可以删除！"));
const QString Deleted = info(QStringLiteral("终于删除了"),
                             QStringLiteral("哇哈哈~刚才的数据已经删除成功，后悔不？你现在后悔也来不及了！"));

// The texts expected here are those of the listed record, not what the boxes hold at the time; see
// deleteShowsListedQuestion().
QString deleteConfirm(const QString &q, const QString &a)
{
    return describe(QStringLiteral("严重警告！"),
                    QStringLiteral("是否确定删除\r\n\r\n题目：") + q + QStringLiteral("\r\n答案：") + a +
                        QStringLiteral("\r\n\r\n注意了，如果删除将不可恢复数据！请谨慎操作。"),
                    MessageIcon::Exclamation, MessageButtons::YesNo);
}

// What a text box shows of a text.
QString shown(const QString &text)
{
    // A text box does not give back exactly what it was given: CR LF comes out as a single line
    // feed and a non-breaking space as a plain one. Running the expected text through a box of the
    // same kind applies the same changes to it.
    QPlainTextEdit box;
    box.setPlainText(text);
    return box.toPlainText();
}

// The leading space belongs to the label.
QString countLabel(int rows)
{
    return QStringLiteral(" 当前题目总共：") + QString::number(rows) + QStringLiteral(" 条");
}

// Answers for the Yes/No boxes, one letter each.
QList<MessageAnswer> answers(const QString &letters)
{
    // Any letter but Y counts as No, and an empty string prepares no answers.
    QList<MessageAnswer> list;
    for (const QChar c : letters)
        list.append(c == u'Y' ? MessageAnswer::Yes : MessageAnswer::No);
    return list;
}

} // namespace

// Each test owns its fixture, so no state passes between tests. The bank is filled before start(),
// which lists it, and answers are set before the click, since the boxes are answered while the
// click is still being handled.
class TestEditActions : public QObject {
    Q_OBJECT

private slots:
    void messageBoxes_data();
    void messageBoxes();
    void entryPoints_data();
    void entryPoints();
    void addWithOnlySpaces();
    void textsRoundTrip_data();
    void textsRoundTrip();
    void addSelectsNewRowAndCounts();
    void deleteAnsweredNo();
    void deleteShowsListedQuestion();
    void failedChangesAreReported_data();
    void failedChangesAreReported();
    void unchangedModifyKeepsTheBytes();
    void copyPutsExactTextAndShowsSuccess();
    void clearEmptiesBoxesAndPicture();
    void attachPicture();
    void placeholderNeverStored();
    void modifyKeepsOrDropsPicture();
    void newQuestionFoundByInitials();
    void editsListAsAFullReadWould();
};

// Every action's boxes, in order, for its main situations.
void TestEditActions::messageBoxes_data()
{
    // The button is given by object name, and the boxes column holds the complete sequence, so an
    // extra, missing or swapped box fails the row.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("row");          // row the user selects first; -1: none
    QTest::addColumn<QString>("question"); // "=": as the selection left it
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("replies");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("records"); // in the bank afterwards

    const QString keep = QStringLiteral("=");
    const QString q = QStringLiteral("新题");
    const QString a = QStringLiteral("新答");
    // A successful add says nothing more: the confirmation is its only box.
    QTest::newRow("add") << "按钮_添加信息" << -1 << q << a << "Y" << QStringList{addConfirm(q, a)} << 4;
    QTest::newRow("add declined") << "按钮_添加信息" << -1 << q << a << "N" << QStringList{addConfirm(q, a)}
                                  << 3;
    // The texts are checked only after the user has confirmed, hence two boxes and an empty
    // question in the first.
    QTest::newRow("add without question")
        << "按钮_添加信息" << -1 << QString() << a << "Y" << QStringList{addConfirm({}, a), NoQuestion} << 3;
    // Two spaces count as no answer, although the confirmation shows them as typed.
    QTest::newRow("add without answer") << "按钮_添加信息" << -1 << q << QStringLiteral("  ") << "Y"
                                        << QStringList{addConfirm(q, QStringLiteral("  ")), NoAnswer} << 3;
    // Writing back unchanged texts is still reported as a success.
    QTest::newRow("modify") << "按钮_修改信息" << 1 << keep << keep << "Y"
                            << QStringList{ModifyConfirm, info(QStringLiteral("提示"),
                                                               QStringLiteral("恭喜你：数据修改成功！"))}
                            << 3;
    QTest::newRow("modify declined") << "按钮_修改信息" << 1 << keep << keep << "N"
                                     << QStringList{ModifyConfirm} << 3;
    // A row is selected here; the empty question alone makes the modify fail.
    QTest::newRow("modify empty question")
        << "按钮_修改信息" << 1 << QString() << keep << "Y" << QStringList{ModifyConfirm, ModifyNothing} << 3;
    // Typed texts without a selection belong to no record, so nothing is written.
    QTest::newRow("modify without selected row")
        << "按钮_修改信息" << -1 << q << a << "Y" << QStringList{ModifyConfirm, ModifyNothing} << 3;
    // Row 1 is ID 2, whose texts the confirmation repeats.
    QTest::newRow("delete") << "按钮_删除" << 1 << keep << keep << "Y"
                            << QStringList{deleteConfirm(QStringLiteral("一加一"), QStringLiteral("二")),
                                           Deleted}
                            << 2;
    QTest::newRow("delete declined") << "按钮_删除" << 1 << keep << keep << "N"
                                     << QStringList{deleteConfirm(QStringLiteral("一加一"),
                                                                  QStringLiteral("二"))}
                                     << 3;
    // Delete checks before it asks, so the prepared Yes is not needed.
    QTest::newRow("delete empty question")
        << "按钮_删除" << 1 << QString() << keep << "Y" << QStringList{DeleteNothing} << 3;
    QTest::newRow("delete without selected row")
        << "按钮_删除" << -1 << q << a << "Y" << QStringList{DeleteNothing} << 3;
    // Copying asks nothing, hence no replies. It works on the texts in the boxes, without a
    // selected row.
    QTest::newRow("copy")
        << "按钮_复制" << -1 << q << a << ""
        << QStringList{info(
               QStringLiteral("复制成功："),
               QStringLiteral("已成功为您复制：\r\n\r\n题目： 新题\r\n答案： 新答\r\n\r\n到剪辑板中。"))}
        << 3;
    QTest::newRow("copy without question")
        << "按钮_复制" << -1 << QString() << a << ""
        << QStringList{stop(QStringLiteral("错误"), QStringLiteral("没有题目，无法复制。"))} << 3;
}

void TestEditActions::messageBoxes()
{
    QFETCH(QString, button);
    QFETCH(int, row);
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(QString, replies);
    QFETCH(QStringList, boxes);
    QFETCH(int, records);

    EditingFixture f;
    QVERIFY(f.makeBank(ThreeRows));
    Program &p = f.start();
    // The row is clicked before the boxes are filled, because a selection writes its own texts
    // into them.
    if (row >= 0)
        f.clickQuestionRow(row);
    // An empty column is not the marker: it empties the box, which the rows with an empty question
    // depend on.
    if (question != u"=")
        p.window.编辑框_题目->setText(question);
    if (answer != u"=")
        p.window.编辑框_答案->setText(answer);
    f.dialogs.answers = answers(replies);

    QTest::mouseClick(p.window.findChild<QPushButton *>(button), Qt::LeftButton);

    QCOMPARE(describeShown(f.dialogs), boxes);
    // Read over the test's own connection, so it shows what has reached the bank and not what the
    // window believes.
    QCOMPARE(f.stored().size(), records);
}

// Buttons, menu items and label clicks reach the same actions; all but clear first take the
// window off always-on-top.
void TestEditActions::entryPoints_data()
{
    // The part before the colon says how the action is reached, the part after it names the menu
    // caption or the widget.
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("firstTitle"); // empty: no box at all
    QTest::addColumn<bool>("staysOnTop");

    QTest::newRow("menu add") << "menu:添加题目"
                              << "添加题目：" << false;
    // Labels 1 and 8 each carry two actions: the left button adds or modifies, the right one
    // copies or clears.
    QTest::newRow("label 1 left") << "left:标签1"
                                  << "添加题目：" << false;
    QTest::newRow("menu modify") << "menu:修改题目"
                                 << "修改题目：" << false;
    QTest::newRow("label 8 left") << "left:标签8"
                                  << "修改题目：" << false;
    QTest::newRow("menu delete") << "menu:删除题目"
                                 << "严重警告！" << false;
    QTest::newRow("menu copy") << "menu:复制考题"
                               << "复制成功：" << false;
    QTest::newRow("label 1 right") << "right:标签1"
                                   << "复制成功：" << false;
    // Clear opens no box, and it is the one action here that leaves the window on top.
    QTest::newRow("label 8 right (clear)") << "right:标签8"
                                           << "" << true;
    QTest::newRow("button clear") << "button:按钮5"
                                  << "" << true;
    // Attaching opens a file dialog, which is not counted as a message box. No file name is
    // prepared, so the dialog ends as cancelled.
    QTest::newRow("menu attach picture") << "menu:增加图片"
                                         << "" << false;
    QTest::newRow("button attach picture") << "button:按钮_添加照片"
                                           << "" << false;
}

void TestEditActions::entryPoints()
{
    QFETCH(QString, way);
    QFETCH(QString, firstTitle);
    QFETCH(bool, staysOnTop);

    EditingFixture f;
    QVERIFY(f.makeBank(ThreeRows));
    Program &p = f.start();
    // Gives modify and delete a record and copy a question; without it they would end in their
    // error boxes.
    f.clickQuestionRow(0);
    p.window.setAlwaysOnTop(true);
    // Declines whatever asks, which is why all three records must still be there at the end.
    f.dialogs.answers = answers(QStringLiteral("N"));

    // For example "right:标签8" splits into the kind "right" and the name "标签8"; the kind then picks
    // the mouse button.
    const QString kind = way.section(u':', 0, 0);
    const QString name = way.section(u':', 1);
    if (kind == u"menu") {
        p.window.menuItemByCaption(name)->trigger();
    } else if (kind == u"button") {
        QTest::mouseClick(p.window.findChild<QPushButton *>(name), Qt::LeftButton);
    } else {
        auto *label = p.window.findChild<ClickableLabel *>(name);
        QTest::mouseClick(label, kind == u"left" ? Qt::LeftButton : Qt::RightButton);
    }

    // Exactly one action ran: one box at most.
    QVERIFY(f.dialogs.shown.size() <= 1);
    // Where no box came up, last() has to yield an empty title for this comparison to hold.
    QCOMPARE(f.dialogs.last().title, firstTitle);
    QCOMPARE(p.window.isAlwaysOnTop(), staysOnTop);
    QCOMPARE(f.stored().size(), 3);
    // Leaves just the two ways to clear: the other rows without a box are the menu item and the
    // button that attach a picture.
    if (firstTitle.isEmpty() && kind != u"menu" && name != u"按钮_添加照片") {
        QVERIFY(p.window.编辑框_题目->text().isEmpty());
        QVERIFY(p.window.编辑框_答案->text().isEmpty());
    }
}

void TestEditActions::addWithOnlySpaces()
{
    EditingFixture f;
    QVERIFY(f.makeBank(ThreeRows));
    Program &p = f.start();
    p.window.编辑框_题目->setText(QStringLiteral("    "));
    p.window.编辑框_答案->setText(QStringLiteral("答案"));
    f.dialogs.answers = answers(QStringLiteral("Y"));
    // The error comes only after the confirmation; while it shows nothing has been stored.
    int recordsDuringError = -1;
    f.dialogs.onMessage = [&](const test::ShownMessage &m) {
        if (m.icon == MessageIcon::Stop)
            recordsDuringError = int(f.stored().size());
    };

    p.window.按钮_添加信息->click();

    QCOMPARE(describeShown(f.dialogs),
             (QStringList{addConfirm(QStringLiteral("    "), QStringLiteral("答案")), NoQuestion}));
    QCOMPARE(recordsDuringError, 3);
    QCOMPARE(f.stored().size(), 3);
    // The user is put back into the question box, with the spaces still there to be corrected.
    QCOMPARE(p.window.focusWidget(), p.window.编辑框_题目);
    QCOMPARE(p.window.编辑框_题目->text(), QStringLiteral("    "));
}

// Whatever is typed is stored as typed and shown again as typed, by add and by modify.
void TestEditActions::textsRoundTrip_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");

    // Blank texts are refused, but spaces around a real text must not be trimmed.
    QTest::newRow("spaces at both ends") << "  中国 首都  "
                                         << " 北京 ";
    // This answer would end the SQL string if it were pasted into the statement, so it has to
    // arrive as plain data.
    QTest::newRow("apostrophe") << "It's Tom's"
                                << "'; drop table 考题信息; --";
    QTest::newRow("double quote") << "say \"hi\""
                                  << "\"\"";
    QTest::newRow("line break") << "第一行\n第二行"
                                << "a\nb\n";
    // The text box itself would turn CR LF into a line feed, so the stored text must not be taken
    // from what the box displays.
    QTest::newRow("CR LF") << "第一行\r\n第二行"
                           << "\r\n";
    // Far beyond the 199 characters kept of the initials, while question and answer must be stored
    // whole.
    QTest::newRow("long") << QString(20000, u'题') << QString(50000, u'x');
}

void TestEditActions::textsRoundTrip()
{
    QFETCH(QString, question);
    QFETCH(QString, answer);

    EditingFixture f;
    QVERIFY(f.makeBank(ThreeRows));
    Program &p = f.start();

    p.window.编辑框_题目->setText(question);
    p.window.编辑框_答案->setText(answer);
    f.dialogs.answers = answers(QStringLiteral("Y"));
    p.window.按钮_添加信息->click();

    QList<EditingFixture::Stored> records = f.stored();
    QCOMPARE(records.size(), 4);
    QCOMPARE(records.last().question, question);
    QCOMPARE(records.last().answer, answer);
    // The initials come from the question as typed and are then cut, so the long row compares with
    // a cut text and not with an empty or refused one.
    QCOMPARE(records.last().initials, pinyinInitials(QStringView(question)).left(199));
    QVERIFY(records.last().initials.size() <= 199);

    // Shown again exactly when the user selects it (the new row is already selected, so the
    // user comes from another row).
    f.clickQuestionRow(0);
    f.clickQuestionRow(3);
    // Compared with shown(), because the box displays line ends in its own form; the exact text
    // was already checked in the bank.
    QCOMPARE(p.window.编辑框_题目->toPlainText(), shown(question));
    QCOMPARE(p.window.编辑框_答案->toPlainText(), shown(answer));

    // And modify writes the same texts over another record.
    f.clickQuestionRow(0);
    // Replaces the texts of the selected record 1 without touching the selection, so the modify
    // goes to that record.
    p.window.编辑框_题目->setText(question);
    p.window.编辑框_答案->setText(answer);
    f.dialogs.answers = answers(QStringLiteral("Y"));
    p.window.按钮_修改信息->click();
    records = f.stored();
    QCOMPARE(records.size(), 4);
    QCOMPARE(records.first().question, question);
    QCOMPARE(records.first().answer, answer);
    QCOMPARE(records.first().initials, pinyinInitials(QStringView(question)).left(199));
    // The neighbour keeps its question: only the selected record was written.
    QCOMPARE(records[1].question, QStringLiteral("一加一"));
}

void TestEditActions::addSelectsNewRowAndCounts()
{
    EditingFixture f;
    QVERIFY(f.makeBank(ThreeRows));
    Program &p = f.start();
    QCOMPARE(p.window.标签2->text(), countLabel(3));

    p.window.编辑框_题目->setText(QStringLiteral("第四题"));
    p.window.编辑框_答案->setText(QStringLiteral("第四答"));
    f.dialogs.answers = answers(QStringLiteral("Y"));
    p.window.按钮_添加信息->click();

    QCOMPARE(p.window.标签2->text(), countLabel(4));
    // The new record has the highest ID and is therefore listed last, at row 3.
    QCOMPARE(p.lists.questions.text(3), QStringLiteral("第四题"));
    // The question and answer lists stand for the same records row by row, so both must move.
    QCOMPARE(p.window.列表框1->currentIndex().row(), 3);
    QCOMPARE(p.window.列表框2->currentIndex().row(), 3);
    // In Qt the current row and the selected row are separate things; the new row has to be both.
    QVERIFY(p.window.列表框1->selectionModel()->isRowSelected(3));
    // Selecting the new row does not show it.
    QVERIFY(p.window.编辑框_题目->text().isEmpty());
    QVERIFY(p.window.编辑框_答案->text().isEmpty());
    QVERIFY(p.window.图片框1->pictureBytes().isEmpty());

    // The user deletes it again.
    f.clickQuestionRow(0);
    f.clickQuestionRow(3);
    QCOMPARE(p.window.编辑框_题目->text(), QStringLiteral("第四题"));
    f.dialogs.answers = answers(QStringLiteral("Y"));
    p.window.按钮_删除->click();
    QCOMPARE(f.dialogs.last().title, QStringLiteral("终于删除了"));
    QCOMPARE(p.window.标签2->text(), countLabel(3));
    QCOMPARE(p.lists.questions.rowCount(), 3);
    QCOMPARE(f.stored().size(), 3);
    // After a delete the cursor waits in the search box, not in the boxes of the deleted question.
    QCOMPARE(p.window.focusWidget(), p.window.编辑框_查询);
}

void TestEditActions::deleteAnsweredNo()
{
    EditingFixture f;
    QVERIFY(f.makeBank(ThreeRows));
    Program &p = f.start();
    f.clickQuestionRow(2);
    // A false text makes it visible that the label is written again even though nothing was
    // deleted.
    p.window.标签2->setText(QStringLiteral("stale"));
    // Puts the focus elsewhere first, so the check below proves that the action moves it.
    p.window.编辑框_题目->setFocus();
    f.dialogs.answers = answers(QStringLiteral("N"));

    p.window.按钮_删除->click();

    QCOMPARE(f.stored().size(), 3);
    QCOMPARE(p.lists.questions.rowCount(), 3);
    QCOMPARE(p.window.标签2->text(), countLabel(3));
    QCOMPARE(p.window.focusWidget(), p.window.编辑框_查询);
    QCOMPARE(p.window.编辑框_题目->text(), QStringLiteral("It's a test"));
}

void TestEditActions::deleteShowsListedQuestion()
{
    EditingFixture f;
    QVERIFY(f.makeBank(ThreeRows));
    Program &p = f.start();
    f.clickQuestionRow(0);
    // Makes box and list differ, so the confirmation shows which of the two it quotes.
    p.window.编辑框_题目->setText(QStringLiteral("edited in the box"));
    f.dialogs.answers = answers(QStringLiteral("Y"));

    p.window.按钮_删除->click();

    QCOMPARE(f.dialogs.shown.first().text,
             QStringLiteral("是否确定删除\r\n\r\n题目：中国的首都\r\n答案：北京\r\n\r\n注意了，如果删除将不可"
                            "恢复数据！请谨慎操作。"));
    const QList<EditingFixture::Stored> records = f.stored();
    QCOMPARE(records.size(), 2);
    // ID 1 is gone: the selected record was deleted, whatever the box said.
    QCOMPARE(records.first().id, 2);
}

// A change the bank refuses is reported as not made; the lists show what the bank holds and
// the boxes keep what the user had typed.
void TestEditActions::failedChangesAreReported_data()
{
    // Besides those three names of SQL statements the column takes "gone", for a record deleted by
    // someone else.
    QTest::addColumn<QString>("refused"); // insert, update or delete
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("boxes");

    const QString q = QStringLiteral("改过的题");
    // The test types the question, while the answer is the one the click on row 0 put into its
    // box.
    QTest::newRow("add") << "insert"
                         << "按钮_添加信息"
                         << QStringList{addConfirm(q, QStringLiteral("北京")),
                                        stop(QStringLiteral("添加失败："),
                                             QStringLiteral("这条题目没有存入数据库，请稍后再试。"))};
    QTest::newRow("modify") << "update"
                            << "按钮_修改信息"
                            << QStringList{ModifyConfirm,
                                           stop(QStringLiteral("提示"), QStringLiteral("修改失败！"))};
    // In SQL an update that matches no row is no error, so a failure has to be recognised by no
    // record having changed.
    QTest::newRow("modify of a record gone")
        << "gone"
        << "按钮_修改信息"
        << QStringList{ModifyConfirm, stop(QStringLiteral("提示"), QStringLiteral("修改失败！"))};
    // The question typed into the box does not appear: the confirmation quotes the listed record.
    QTest::newRow("delete")
        << "delete"
        << "按钮_删除"
        << QStringList{deleteConfirm(QStringLiteral("中国的首都"), QStringLiteral("北京")),
                       stop(QStringLiteral("删除失败："), QStringLiteral("这条题目没有从数据库删除。"))};
}

void TestEditActions::failedChangesAreReported()
{
    QFETCH(QString, refused);
    QFETCH(QString, button);
    QFETCH(QStringList, boxes);

    EditingFixture f;
    QVERIFY(f.makeBank(ThreeRows));
    Program &p = f.start();
    f.clickQuestionRow(0);
    const QByteArray picture("GIF89a not really");
    // Typed after the click, because selecting a row fills the boxes and the picture from the
    // record.
    p.window.编辑框_题目->setText(QStringLiteral("改过的题"));
    p.window.图片框1->setPictureBytes(picture);
    if (refused == u"gone") {
        // Done after start(), so the program still lists and selects a record that no longer
        // exists.
        QVERIFY(f.bank.execute(QStringLiteral("delete from 考题信息 where ID = 1")));
    } else {
        // The word from the table becomes the trigger's event, as in "before insert on".
        // raise(abort) makes SQLite fail that statement and undo it, while reading and other
        // changes go on working.
        QVERIFY(f.bank.execute(QStringLiteral("create trigger refuse before ") + refused +
                               QStringLiteral(" on 考题信息 begin select raise(abort, 'refused'); end")));
    }
    // Counted after the set-up: 2 when the record is gone, otherwise 3.
    const int inBank = int(f.stored().size());
    f.dialogs.answers = answers(QStringLiteral("Y"));

    QTest::mouseClick(p.window.findChild<QPushButton *>(button), Qt::LeftButton);

    QCOMPARE(describeShown(f.dialogs), boxes);
    const QList<EditingFixture::Stored> records = f.stored();
    QCOMPARE(records.size(), inBank);
    QCOMPARE(p.lists.questions.rowCount(), inBank);
    // With record 1 gone the first listed question must now be that of record 2, which shows that
    // the list was read again.
    QCOMPARE(p.lists.questions.texts().first(), records.first().question);
    QCOMPARE(p.window.标签2->text().isEmpty(), false);
    if (refused != u"delete") {
        QCOMPARE(p.window.编辑框_题目->text(), QStringLiteral("改过的题"));
        QCOMPARE(p.window.编辑框_答案->text(), QStringLiteral("北京"));
        QCOMPARE(p.window.图片框1->pictureBytes(), picture);

        // The typed texts stand for the record being changed or for none: never another one.
        const int row = p.browser->selectedRow();
        // The value of a row is its record ID. A refused update keeps record 1 selected; after a
        // refused add or a vanished record no row may be selected.
        if (refused == u"update")
            QCOMPARE(p.lists.questions.value(row), 1);
        else
            QCOMPARE(row, -1);
        // So a second press of "修改" leaves every other record as it was.
        f.dialogs.answers = answers(QStringLiteral("Y"));
        // With the update refused the trigger stops this press as well; in the other cases there
        // is no selection to write to.
        p.window.按钮_修改信息->click();
        const QList<EditingFixture::Stored> after = f.stored();
        QCOMPARE(after.size(), records.size());
        for (qsizetype i = 0; i < after.size(); ++i) {
            // Record 1 is the one the texts may stand for. The others can be compared by position,
            // since both lists are sorted by ID and equally long.
            if (after.at(i).id == 1)
                continue;
            QCOMPARE(after.at(i).question, records.at(i).question);
            QCOMPARE(after.at(i).answer, records.at(i).answer);
        }
    }
}

// A record shown and modified without a change is written back byte for byte: bare line
// feeds stay bare and non-breaking spaces stay what they are.
void TestEditActions::unchangedModifyKeepsTheBytes()
{
    // Mixes bare line feeds, CR LF and non-breaking spaces. Reading the texts back from a plain
    // text box would change them: CR LF would lose its CR and the special spaces would become
    // ordinary ones.
    const QString question = QStringLiteral("第一行\n第二行\u00a0完");
    const QString answer = QStringLiteral("a\u00a0b\nc\r\nd");
    EditingFixture f;
    QVERIFY(f.makeBank({{question, answer}, {QStringLiteral("别的"), QStringLiteral("答")}}));
    Program &p = f.start();
    // Comes from another row, so the click on row 0 is a real change of selection and loads the
    // record.
    f.clickQuestionRow(1);
    f.clickQuestionRow(0);
    f.dialogs.answers = answers(QStringLiteral("Y"));

    p.window.按钮_修改信息->click();

    const QList<EditingFixture::Stored> records = f.stored();
    QCOMPARE(records.first().question, question);
    QCOMPARE(records.first().answer, answer);
}

void TestEditActions::copyPutsExactTextAndShowsSuccess()
{
    EditingFixture f;
    QVERIFY(f.makeBank(ThreeRows));
    Program &p = f.start();
    p.window.编辑框_题目->setText(QStringLiteral("问 题"));
    p.window.编辑框_答案->setText(QStringLiteral("答\n案 "));
    QString captionDuringBox;
    // Runs while the box is open and so shows that the caption changes before the box appears, not
    // after it is closed.
    f.dialogs.onMessage = [&](const test::ShownMessage &) { captionDuringBox = p.window.按钮_复制->text(); };

    p.window.按钮_复制->click();

    // The two lines are joined by CR LF, but the break inside the answer stays a bare line feed
    // and its trailing space is kept.
    QCOMPARE(f.clipboard.text, QStringLiteral("题目： 问 题\r\n答案： 答\n案 "));
    QCOMPARE(captionDuringBox, QStringLiteral("成功"));
    QCOMPARE(p.window.按钮_复制->text(), QStringLiteral("成功"));
    QCOMPARE(p.window.focusWidget(), p.window.编辑框_查询);
    // The caption returns by itself after a while, so the check keeps running events and waits up
    // to three seconds.
    QTRY_COMPARE_WITH_TIMEOUT(p.window.按钮_复制->text(), QStringLiteral("复制"), 3000);

    // Without a question nothing is copied and the caption stays.
    p.window.编辑框_题目->clear();
    p.window.按钮_复制->click();
    // Still the single copy from before: the refused one did not touch the clipboard.
    QCOMPARE(f.clipboard.setCount, 1);
    QCOMPARE(p.window.按钮_复制->text(), QStringLiteral("复制"));
}

void TestEditActions::clearEmptiesBoxesAndPicture()
{
    EditingFixture f;
    QVERIFY(f.makeBank(ThreeRows));
    Program &p = f.start();
    f.clickQuestionRow(0);
    // Starts from the placeholder, so clearing must leave no picture at all rather than put the
    // placeholder there.
    p.window.图片框1->setPictureBytes(placeholderPictureBytes());

    p.window.按钮5->click();

    QVERIFY(p.window.编辑框_题目->text().isEmpty());
    QVERIFY(p.window.编辑框_答案->text().isEmpty());
    QVERIFY(p.window.图片框1->pictureBytes().isEmpty());
    QCOMPARE(p.window.focusWidget(), p.window.编辑框_题目);
    QVERIFY(f.dialogs.shown.isEmpty());
    // Clear empties the window only; the selected record stays in the bank.
    QCOMPARE(f.stored().size(), 3);
}

void TestEditActions::attachPicture()
{
    EditingFixture f;
    QVERIFY(f.makeBank(ThreeRows));
    Program &p = f.start();
    const QByteArray before("before");
    p.window.图片框1->setPictureBytes(before);

    // Cancelled: nothing changes.
    p.window.按钮_添加照片->click();
    QCOMPARE(f.dialogs.fileRequests.size(), 1);
    const FileDialogRequest request = f.dialogs.fileRequests.first().request;
    QCOMPARE(f.dialogs.fileRequests.first().kind, FileDialogKind::Open);
    QVERIFY(request.filter.startsWith(QStringLiteral("图片文件（*.jpg,*.gif,*.bmp)")));
    // Qt takes the patterns from the parentheses, separated by spaces; the list with commas
    // checked before it is only text for the user.
    QVERIFY(request.filter.contains(QStringLiteral("(*.jpg *.gif *.bmp)")));
    QCOMPARE(request.defaultSuffix, QStringLiteral("jpg"));
    QCOMPARE(p.window.图片框1->pictureBytes(), before);
    QCOMPARE(p.window.focusWidget(), p.window.编辑框_查询);
    QCOMPARE(f.stored().size(), 3);

    // Chosen: the file's bytes, all of them, stored by the next add.
    QByteArray bytes = placeholderPictureBytes();
    // The placeholder is never stored, so the file must differ from it. XOR with a value other
    // than zero is certain to change the byte.
    bytes[100] = char(bytes[100] ^ 0x5a); // another picture than the placeholder
    // A zero byte with text behind it would be lost if the content were cut at the zero or the
    // picture encoded anew.
    bytes.append('\0').append("tail");
    const QString file = f.folder.file(QStringLiteral("图.jpg"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    f.dialogs.fileNames = {file};
    p.window.menuItemByCaption(QStringLiteral("增加图片"))->trigger();
    QCOMPARE(p.window.图片框1->pictureBytes(), bytes);
    // Choosing a file only fills the picture box; the bank gets it with the next add.
    QCOMPARE(f.stored().size(), 3);

    p.window.编辑框_题目->setText(QStringLiteral("有图的题"));
    p.window.编辑框_答案->setText(QStringLiteral("答"));
    f.dialogs.answers = answers(QStringLiteral("Y"));
    p.window.按钮_添加信息->click();
    QCOMPARE(f.stored().last().picture, bytes);
    // The box is emptied after the add, so the next question does not inherit the picture.
    QVERIFY(p.window.图片框1->pictureBytes().isEmpty());
}

void TestEditActions::placeholderNeverStored()
{
    EditingFixture f;
    QVERIFY(f.makeBank(ThreeRows));
    Program &p = f.start();
    p.results.reloadAll();
    // Proves the precondition: the placeholder really is in the box when the add takes place.
    QCOMPARE(p.window.图片框1->pictureBytes(), placeholderPictureBytes());

    p.window.编辑框_题目->setText(QStringLiteral("无图"));
    p.window.编辑框_答案->setText(QStringLiteral("答"));
    f.dialogs.answers = answers(QStringLiteral("Y"));
    p.window.按钮_添加信息->click();

    const QList<EditingFixture::Stored> records = f.stored();
    QCOMPARE(records.size(), 4);
    QVERIFY(records.last().picture.isEmpty());
}

void TestEditActions::modifyKeepsOrDropsPicture()
{
    EditingFixture f;
    QVERIFY(f.makeBank(ThreeRows));
    // The length is given because the data holds a zero byte, at which the constructor would
    // otherwise stop.
    const QByteArray picture("\x89PNG\r\n\x1a\n\0\x01", 10);
    // Written before start(), so the program meets the picture as an existing part of record 2.
    QVERIFY(f.bank.execute(QStringLiteral("update 考题信息 set 照片 = ? where ID = 2"), {picture}));
    Program &p = f.start();

    // Modified without a new picture: the record keeps its own.
    f.clickQuestionRow(1);
    QCOMPARE(p.window.图片框1->pictureBytes(), picture);
    p.window.编辑框_答案->setText(QStringLiteral("2"));
    f.dialogs.answers = answers(QStringLiteral("Y"));
    p.window.按钮_修改信息->click();
    QCOMPARE(f.stored()[1].picture, picture);
    QCOMPARE(f.stored()[1].answer, QStringLiteral("2"));
    // The emptied box does not mean a lost picture: the record was written before the box was
    // cleared.
    QVERIFY(p.window.图片框1->pictureBytes().isEmpty());
    // After a modify the selection moves on to the next record, here from row 1 to row 2.
    QCOMPARE(p.window.列表框1->currentIndex().row(), 2);

    // With its picture box emptied: the record loses it.
    f.clickQuestionRow(1);
    // Clears both texts and the picture but leaves the row selected, so the modify below still
    // knows its record.
    p.window.按钮5->click();
    p.window.编辑框_题目->setText(QStringLiteral("一加一等于"));
    p.window.编辑框_答案->setText(QStringLiteral("二"));
    f.dialogs.answers = answers(QStringLiteral("Y"));
    p.window.按钮_修改信息->click();
    // Accepts an empty value as well as a null one.
    QVERIFY(f.stored()[1].picture.isEmpty());
    QCOMPARE(f.stored()[1].question, QStringLiteral("一加一等于"));
}

void TestEditActions::newQuestionFoundByInitials()
{
    EditingFixture f;
    QVERIFY(f.makeBank(ThreeRows));
    Program &p = f.start();
    p.window.编辑框_题目->setText(QStringLiteral("黄河大桥"));
    p.window.编辑框_答案->setText(QStringLiteral("两条大河"));
    f.dialogs.answers = answers(QStringLiteral("Y"));
    p.window.按钮_添加信息->click();
    // One letter for each character: huang, he, da, qiao.
    QCOMPARE(f.stored().last().initials, QStringLiteral("hhdq"));

    // Switches the search to initials, so the letters typed next are not looked for in the
    // question text.
    p.window.menuItem(QStringLiteral("系统/拼音查询"))->trigger();
    EditingFixture::settle();
    p.window.编辑框_查询->setFocus();
    QTest::keyClicks(p.window.编辑框_查询, QStringLiteral("hhdq"));
    EditingFixture::settle();
    // The record added a moment ago is found without a restart, and none of the three first rows
    // matches.
    QCOMPARE(p.lists.questions.texts(), QStringList{QStringLiteral("黄河大桥")});
}

namespace {

// Every record as a full read of the bank lists it.
QList<bank_hits::Hit> wholeBank(Program &p)
{
    QList<bank_hits::Hit> hits;
    // The statement has no order of its own, so the lists are held to the order in which a plain
    // read returns the records.
    for (RecordSet r = p.外部数据库1.query(QStringLiteral("select * from 考题信息")); r.hasRecord(); r.moveNext())
        hits.append({r.integer(1), r.text(2), r.text(3)});
    return hits;
}

QList<bank_hits::Hit> mirrored(Program &p, SearchMode mode, const QString &text)
{
    QList<bank_hits::Hit> hits;
    const BankMirror &mirror = p.scan.mirror();
    // match() gives row numbers of the copy; turned into the same ID, question and answer as
    // above, both sides compare directly, order included.
    for (const int row : *mirror.match(mode, text))
        hits.append({mirror.id(row), mirror.question(row), mirror.answer(row)});
    return hits;
}

} // namespace

// After each edit the lists come from the in-memory copy, not from a read: they and every
// search must be exactly what a full read and the bank's own LIKE give.
void TestEditActions::editsListAsAFullReadWould()
{
    EditingFixture f;
    QVERIFY(f.makeBank(ThreeRows));
    Program &p = f.start();
    // The step name tells which edit broke the agreement. A failed check leaves only the lambda,
    // so the steps after it still run.
    const auto check = [&](const char *step, bool fromMemory) {
        // Comes first, because the comparisons say something about the copy only while it is up to
        // date with the bank.
        QVERIFY2(p.scan.mirror().isFreshAt(p.scan.changeStamp()) == fromMemory, step);
        QVERIFY2(bank_hits::listed(p) == wholeBank(p), step);
        QCOMPARE(p.window.标签2->text(), countLabel(static_cast<int>(wholeBank(p).size())));
        for (const SearchMode mode : {SearchMode::Question, SearchMode::Pinyin, SearchMode::AnswersOnly}) {
            // The empty text and "_" are the edge cases: "_" is a wildcard in LIKE, and "x" also
            // has to be compared with the capital X added below. Whatever the bank makes of them,
            // the copy must do the same.
            for (const QString &text : {QString(), QStringLiteral("新"), QStringLiteral("x"), QStringLiteral("_")})
                QVERIFY2(mirrored(p, mode, text) == bank_hits::inBank(p, mode, text), step);
        }
    };
    const auto add = [&](const QString &question, const QString &answer) {
        p.window.编辑框_题目->setText(question);
        p.window.编辑框_答案->setText(answer);
        f.dialogs.answers = answers(QStringLiteral("Y"));
        p.window.按钮_添加信息->click();
    };
    // Clicks another row first, since a new row is already selected but not shown after an add.
    // Needs at least two rows: row 0 is reached from row 1, any other from row 0.
    const auto pick = [&](int row) {
        f.clickQuestionRow(row == 0 ? 1 : 0);
        f.clickQuestionRow(row);
    };

    add(QStringLiteral("新题 X"), QStringLiteral("新答"));
    check("add", true);

    pick(1);
    // The emoji takes two UTF-16 units in a QString but is one character to SQLite, so copy and
    // bank could easily disagree about it.
    p.window.编辑框_题目->setText(QStringLiteral("改过的新题x😀"));
    // The emptied answer makes the copy deal with a text that has nothing in it.
    p.window.编辑框_答案->setText(QString());
    f.dialogs.answers = answers(QStringLiteral("Y"));
    p.window.按钮_修改信息->click();
    check("modify, answer emptied", true);

    // The last record goes, then a new one comes: its key is above every key there ever was.
    pick(p.lists.questions.rowCount() - 1);
    f.dialogs.answers = answers(QStringLiteral("Y"));
    p.window.按钮_删除->click();
    check("delete the last", true);
    add(QStringLiteral("又一新题"), QStringLiteral("x"));
    check("add after a delete", true);

    // Deleting the first record moves all later rows up by one, so IDs and texts in the copy must
    // still belong together.
    pick(0);
    f.dialogs.answers = answers(QStringLiteral("Y"));
    p.window.按钮_删除->click();
    check("delete the first", true);

    // Another connection writes: the copy cannot know what, so the next edit lists from a read.
    QVERIFY(f.bank.execute(QStringLiteral("insert into 考题信息 (题目, 答案) values ('别处的新题', 'x')")));
    add(QStringLiteral("第五题"), QStringLiteral("新"));
    // The copy is up to date again, so the read has also renewed it and not just the lists.
    check("add after another connection wrote", true);
    // The foreign record was stored before the fifth question and so stands second to last.
    QCOMPARE(p.lists.questions.text(p.lists.questions.rowCount() - 2), QStringLiteral("别处的新题"));
}

// Creates the application object that the widgets need and runs the private slots. The moc output
// is included afterwards because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestEditActions)
#include "test_edit_actions.moc"
