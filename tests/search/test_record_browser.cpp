// Showing the selected record and moving through the lists: records are fetched by their ID,
// the lists stay aligned, only the user's selections run the selection reactions, and the
// navigation stops at both ends.

#include "core/store/pinyin_initials.h"
#include "gui/search/initials_list.h"
#include "gui/search/query_box.h"
#include "gui/search/record_browser.h"
#include "gui/search/search_engine.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/picture_box.h"
#include "search_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include "gui/widgets/result_list_view.h"
#include <QPlainTextEdit>
#include <QPushButton>

using namespace yz;

namespace {

// Row i of the bank is built from 题目i and 答案i with i counted from 1, while list rows count from 0,
// so list row 2 shows 题目3. Only that row carries a picture.
QList<SearchFixture::Row> fiveRows()
{
    QList<SearchFixture::Row> rows;
    for (int i = 1; i <= 5; ++i)
        rows.append({QStringLiteral("题目%1").arg(i), QStringLiteral("答案%1").arg(i),
                     i == 3 ? QByteArray("picture three") : QByteArray()});
    return rows;
}

// visualRect answers in viewport coordinates, so the point is only right for clicks sent to
// view->viewport(), not to the view itself.
QPoint rowCentre(ResultListView *view, int row)
{
    return view->visualRect(view->model()->index(row, 0)).center();
}

// Reads the view's own selection model instead of asking the browser, so each list can be checked
// separately for alignment. The -1 for no selection is the same value that selectRow and the
// navigation table use.
int selectedIn(ResultListView *view)
{
    const QModelIndexList rows = view->selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

enum class Way { Button, Menu };

} // namespace

// Lets Way be a test data column, read back with QFETCH. The macro specialises a Qt template, so
// it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Way)

class TestRecordBrowser : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order declared and pairs a _data slot with the test of
    // the same name. Each test builds its own SearchFixture, so none depends on what an earlier
    // one left behind.
    void sameQuestionShowsItsOwnRecord();
    void userSelectionInEachList_data();
    void userSelectionInEachList();
    void programSelectionRunsNoReaction();
    void navigation_data();
    void navigation();
    void firstReloadsTheBank();
    void recordGoneShowsEmpty();
    void yellowAfterDisplayWhileAnswersOnly();
    void initialsAtFirstActivation();
    void buildInitialsListFollowsTheQuestions();
};

// Two records share the question text and differ only in answer and picture, so a lookup by text
// could not tell them apart.
void TestRecordBrowser::sameQuestionShowsItsOwnRecord()
{
    SearchFixture f;
    QVERIFY(
        f.makeBank({{QStringLiteral("同一题"), QStringLiteral("第一个答案"), QByteArray("first picture")},
                    {QStringLiteral("同一题"), QStringLiteral("第二个答案"), QByteArray("second picture")}}));
    Program &p = f.start();
    MainWindow &w = p.window;
    // Row 1 comes first because a lookup that took the first match for the text would show the
    // first answer there and fail at once. Going back to 0 and then 1 shows that nothing sticks
    // from the previous record.
    for (int row : {1, 0, 1}) {
        QTest::mouseClick(w.列表框1->viewport(), Qt::LeftButton, {}, rowCentre(w.列表框1, row));
        QCOMPARE(p.browser->selectedRow(), row);
        QCOMPARE(w.编辑框_题目->toPlainText(), QStringLiteral("同一题"));
        QCOMPARE(w.编辑框_答案->toPlainText(),
                 row == 0 ? QStringLiteral("第一个答案") : QStringLiteral("第二个答案"));
        QCOMPARE(w.图片框1->pictureBytes(),
                 row == 0 ? QByteArray("first picture") : QByteArray("second picture"));
    }
}

void TestRecordBrowser::userSelectionInEachList_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("question list, mouse") << 1 << false;
    QTest::newRow("answer list, mouse") << 2 << false;
    QTest::newRow("question list, keyboard") << 1 << true;
    QTest::newRow("answer list, keyboard") << 2 << true;
}

void TestRecordBrowser::userSelectionInEachList()
{
    QFETCH(int, list);
    QFETCH(bool, byKeyboard);
    SearchFixture f;
    QVERIFY(f.makeBank(fiveRows()));
    Program &p = f.start();
    MainWindow &w = p.window;
    ResultListView *view = list == 1 ? w.列表框1 : w.列表框2;
    // Both branches end on row 2, by a direct click or by row 1 plus one step down, so the checks
    // below serve all four data rows.
    if (byKeyboard) {
        // Row 1 first (by mouse), then one row down with the arrow key.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowCentre(view, 1));
        // The click has already run the reactions, which send the focus to the query box, so the
        // list needs the focus back before the arrow key.
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Down);
    } else {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowCentre(view, 2));
    }
    QCOMPARE(selectedIn(w.列表框1), 2);
    QCOMPARE(selectedIn(w.列表框2), 2);
    QCOMPARE(w.编辑框_题目->toPlainText(), QStringLiteral("题目3"));
    QCOMPARE(w.编辑框_答案->toPlainText(), QStringLiteral("答案3"));
    QCOMPARE(w.图片框1->pictureBytes(), QByteArray("picture three"));
    // The focus goes back to the query box, so the user can type on.
    QTRY_VERIFY(w.编辑框_查询->hasFocus());
}

void TestRecordBrowser::programSelectionRunsNoReaction()
{
    SearchFixture f;
    QVERIFY(f.makeBank(fiveRows()));
    Program &p = f.start();
    MainWindow &w = p.window;
    // The marker shows whether a reaction ran: displaying row 3 would replace it with 题目4.
    w.编辑框_题目->setPlainText(QStringLiteral("unchanged"));
    p.browser->selectRow(3);
    QCOMPARE(selectedIn(w.列表框1), 3);
    QCOMPARE(selectedIn(w.列表框2), 3);
    QCOMPARE(w.编辑框_题目->toPlainText(), QStringLiteral("unchanged"));
    // Clearing the selection must be just as silent, so the marker has to survive this too.
    p.browser->selectRow(-1);
    QCOMPARE(selectedIn(w.列表框1), -1);
    QCOMPARE(w.编辑框_题目->toPlainText(), QStringLiteral("unchanged"));
}

void TestRecordBrowser::navigation_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("to");
    // Each case runs once by button and once by menu, giving 22 data rows from 11 cases. In "from"
    // and "to", -1 means that no row is selected.
    for (const auto &[way, name] : {std::pair{Way::Button, "button"}, std::pair{Way::Menu, "menu"}}) {
        // With nothing selected, next steps from -1 to 0, the first row.
        QTest::addRow("%s: next from none", name) << way << 5 << -1 << QStringLiteral("next") << 0;
        QTest::addRow("%s: next from 2", name) << way << 5 << 2 << QStringLiteral("next") << 3;
        QTest::addRow("%s: next at the last", name) << way << 5 << 4 << QStringLiteral("next") << 4;
        QTest::addRow("%s: next on empty", name) << way << 0 << -1 << QStringLiteral("next") << -1;
        // Previous does not wrap round: from -1 it stays at -1, and from 0 it stays at 0.
        QTest::addRow("%s: previous from none", name) << way << 5 << -1 << QStringLiteral("previous") << -1;
        QTest::addRow("%s: previous from 2", name) << way << 5 << 2 << QStringLiteral("previous") << 1;
        QTest::addRow("%s: previous at 0", name) << way << 5 << 0 << QStringLiteral("previous") << 0;
        QTest::addRow("%s: last from none", name) << way << 5 << -1 << QStringLiteral("last") << 4;
        QTest::addRow("%s: last from 1", name) << way << 5 << 1 << QStringLiteral("last") << 4;
        QTest::addRow("%s: last at the last", name) << way << 5 << 4 << QStringLiteral("last") << 4;
        QTest::addRow("%s: last on empty", name) << way << 0 << -1 << QStringLiteral("last") << -1;
    }
}

// For "next from 2" the test selects row 2, runs the command, and expects row 3 in both lists and
// 题目4 in the question box.
void TestRecordBrowser::navigation()
{
    QFETCH(Way, way);
    QFETCH(int, rows);
    QFETCH(int, from);
    QFETCH(QString, command);
    QFETCH(int, to);
    SearchFixture f;
    // mid(0, 0) gives an empty list, which makes the bank for the "on empty" cases.
    QVERIFY(f.makeBank(fiveRows().mid(0, rows)));
    Program &p = f.start();
    MainWindow &w = p.window;
    p.browser->selectRow(from);
    const QString marker = QStringLiteral("untouched");
    w.编辑框_题目->setPlainText(marker);
    // The focus is parked on another widget first; otherwise the last check could pass without the
    // command having moved it.
    w.按钮_删除->setFocus();
    QTRY_VERIFY(w.按钮_删除->hasFocus());

    // The keys must match the command names in navigation_data, since value() returns a null
    // button and an empty menu path for an unknown name.
    const QHash<QString, std::pair<QPushButton *, QString>> commands{
        {QStringLiteral("next"), {w.按钮_下一条, QStringLiteral("工具/到下一条")}},
        {QStringLiteral("previous"), {w.按钮_上一条, QStringLiteral("工具/到上一条")}},
        {QStringLiteral("last"), {w.按钮7, QStringLiteral("工具/到尾一条")}},
    };
    const auto [button, item] = commands.value(command);
    if (way == Way::Button)
        QTest::mouseClick(button, Qt::LeftButton);
    else
        w.menuItem(item)->trigger();

    QCOMPARE(selectedIn(w.列表框1), to);
    QCOMPARE(selectedIn(w.列表框2), to);
    // A move shows the record; staying put leaves the boxes alone.
    QCOMPARE(w.编辑框_题目->toPlainText(), to != from ? QStringLiteral("题目%1").arg(to + 1) : marker);
    QTRY_VERIFY(w.编辑框_查询->hasFocus());
}

// Going to the first record does more than move the selection: it drops the current search and
// brings the whole bank back.
void TestRecordBrowser::firstReloadsTheBank()
{
    SearchFixture f;
    QVERIFY(f.makeBank(fiveRows()));
    Program &p = f.start();
    MainWindow &w = p.window;
    // Under 4 this three-character text still searches and narrows the list to one row, while the
    // emptied box later leaves no row selected.
    p.search->setKeywordLength(4);
    w.编辑框_查询->setText(QStringLiteral("题目3"));
    SearchFixture::settle();
    QCOMPARE(p.lists.questions.rowCount(), 1);

    QTest::mouseClick(w.按钮3, Qt::LeftButton);
    SearchFixture::settle();
    QCOMPARE(p.lists.questions.rowCount(), 5);
    // Nothing is selected here, in contrast to the second half of the test, where the minimum is
    // 0.
    QCOMPARE(p.browser->selectedRow(), -1);
    QCOMPARE(w.编辑框_查询->text(), QString());
    QCOMPARE(w.编辑框_题目->toPlainText(), QString());
    QCOMPARE(w.标签2->text(), countLabelText(5));
    QTRY_VERIFY(w.编辑框_查询->hasFocus());

    // Under the minimum 0 the emptied box searches at once and row 0 is selected.
    p.search->setKeywordLength(0);
    w.编辑框_查询->setText(QStringLiteral("题目3"));
    SearchFixture::settle();
    QCOMPARE(p.lists.questions.rowCount(), 1);
    w.menuItem(QStringLiteral("工具/到第一条"))->trigger();
    SearchFixture::settle();
    QCOMPARE(p.lists.questions.rowCount(), 5);
    QCOMPARE(p.browser->selectedRow(), 0);
    QCOMPARE(w.编辑框_题目->toPlainText(), QStringLiteral("题目1"));
}

void TestRecordBrowser::recordGoneShowsEmpty()
{
    SearchFixture f;
    QVERIFY(f.makeBank(fiveRows()));
    Program &p = f.start();
    MainWindow &w = p.window;
    // Deleting after the start leaves the row in the loaded lists while its record is gone. The
    // test counts on IDs running from 1, so ID 3 belongs to row 2.
    QVERIFY(p.外部数据库1.execute(QStringLiteral("delete from 考题信息 where ID = 3")));
    // The boxes are filled first so that finding them empty afterwards proves they were cleared.
    w.编辑框_题目->setPlainText(QStringLiteral("x"));
    w.图片框1->setPictureBytes("bytes");
    QTest::mouseClick(w.列表框1->viewport(), Qt::LeftButton, {}, rowCentre(w.列表框1, 2));
    // The row stays selected even though it has no record to show.
    QCOMPARE(p.browser->selectedRow(), 2);
    QCOMPARE(w.编辑框_题目->toPlainText(), QString());
    QCOMPARE(w.编辑框_答案->toPlainText(), QString());
    QVERIFY(w.图片框1->pictureBytes().isEmpty());
}

void TestRecordBrowser::yellowAfterDisplayWhileAnswersOnly()
{
    SearchFixture f;
    QVERIFY(f.makeBank(fiveRows()));
    Program &p = f.start();
    MainWindow &w = p.window;
    w.menuItem(QStringLiteral("系统/搜索答案"))->trigger();
    // Dropping and regaining the focus gives a known white background, so the yellow at the end
    // must come from the display.
    w.编辑框_查询->clearFocus();
    w.编辑框_查询->setFocus();
    QTRY_COMPARE(query_box::background(w.编辑框_查询), query_box::White);
    QTest::mouseClick(w.列表框2->viewport(), Qt::LeftButton, {}, rowCentre(w.列表框2, 1));
    QCOMPARE(w.编辑框_答案->toPlainText(), QStringLiteral("答案2"));
    // The focus is awaited before the colour is read, because gaining the focus by itself turns
    // the box white, as seen above.
    QTRY_VERIFY(w.编辑框_查询->hasFocus());
    QCOMPARE(query_box::background(w.编辑框_查询), query_box::Yellow);
}

void TestRecordBrowser::initialsAtFirstActivation()
{
    SearchFixture f;
    // Stored initials: right, wrong, missing.
    QVERIFY(f.makeBank({{QStringLiteral("中国"), QStringLiteral("a"), {}, QStringLiteral("zg")},
                        {QStringLiteral("a中b"), QStringLiteral("b"), {}, QStringLiteral("xx")},
                        {QStringLiteral("abc，（）"), QStringLiteral("c"), {}, QVariant()}}));
    Program &p = f.start(); // shows and activates the window: the refresh has run
    // The correct zg stays, the wrong xx becomes azb with the Latin letters kept around the z of
    // 中, and the missing value becomes abc with the full-width punctuation dropped.
    QCOMPARE(p.lists.initials.texts(),
             (QStringList{QStringLiteral("zg"), QStringLiteral("azb"), QStringLiteral("abc")}));

    // The pinyin search now finds every record by its initials.
    p.search->setKeywordLength(0);
    p.window.menuItem(QStringLiteral("系统/拼音查询"))->trigger();
    for (const auto &[typed, question] : {std::pair{QStringLiteral("zg"), QStringLiteral("中国")},
                                          std::pair{QStringLiteral("azb"), QStringLiteral("a中b")},
                                          std::pair{QStringLiteral("abc"), QStringLiteral("abc，（）")}}) {
        p.window.编辑框_查询->setText(typed);
        SearchFixture::settle();
        QCOMPARE(p.lists.questions.texts(), QStringList{question});
        // A search empties the initials list.
        QCOMPARE(p.lists.initials.rowCount(), 0);
    }
    // A second refresh finds nothing to write.
    p.results.reloadAll();
    const InitialsRefreshResult again = p.initialsList->refreshInitials();
    // Checked before the count, so that a failed refresh cannot pass as one with nothing to write.
    QVERIFY(again.ok);
    QCOMPARE(again.written, 0);
}

void TestRecordBrowser::buildInitialsListFollowsTheQuestions()
{
    SearchFixture f;
    QVERIFY(f.makeBank(fiveRows()));
    Program &p = f.start();
    // Two stale rows show that building replaces the list: appending five would give seven.
    p.lists.initials.setRows({QStringLiteral("stale"), QStringLiteral("rows")});
    // Selected before the build, so the rebuilt list has to take over the current row.
    p.browser->selectRow(2);
    p.initialsList->buildInitialsList();
    QCOMPARE(p.lists.initials.rowCount(), 5);
    // The expected value comes from pinyinInitials itself, so this checks that the last row
    // belongs to the last question, not how the initials are spelt.
    QCOMPARE(p.lists.initials.text(4), pinyinInitials(QStringView(u"题目5")));
    QCOMPARE(selectedIn(p.window.列表框3), 2);

    // A row chosen in the initials list aligns the other two and shows the record.
    p.window.列表框3->selectionModel()->setCurrentIndex(p.lists.initials.index(4),
                                                        QItemSelectionModel::ClearAndSelect);
    // The change went straight to the selection model and not through selectRow, so it runs the
    // reactions as a user's choice does.
    QCOMPARE(selectedIn(p.window.列表框1), 4);
    QCOMPARE(selectedIn(p.window.列表框2), 4);
    QCOMPARE(p.window.编辑框_题目->toPlainText(), QStringLiteral("题目5"));
}

// The test class is declared in a .cpp file, so its moc output has to be included here for the
// Q_OBJECT code to be built.
QTEST_MAIN(TestRecordBrowser)
#include "test_record_browser.moc"
