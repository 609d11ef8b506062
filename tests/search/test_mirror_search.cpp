// Keystroke searches answered from memory: for every pattern both the in-memory path and the
// bank's statement list exactly what the bank's own LIKE finds, the copy follows every change
// the program makes, and a change it was not told of sends the search back to the bank.

#include "bank_hits.h"
#include "core/store/reading_match.h"
#include "gui/app/startup.h"
#include "gui/editing/edit_actions.h"
#include "gui/editing/entry_window.h"
#include "gui/search/initials_list.h"
#include "gui/search/record_browser.h"
#include "gui/search/search_engine.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/text_box.h"
#include "search_fixture.h"

#include <QAction>
#include <QLineEdit>
#include "gui/widgets/result_list_view.h"
#include <QPushButton>
#include <QTemporaryDir>
#include <tuple>

using namespace yz;

// Drives the whole program through its windows and compares the rows it lists with what SQL run on
// the same bank returns. One template bank is built first and copied by the tests that need its
// varied rows; the others make small banks of their own. A test types into the query box by way of
// search(), then reads the list back through bank_hits. Since a stale copy falls back to the bank
// and would still list the right rows, mirrorFresh() has to be checked before a search for the
// result to say anything about the in-memory path.
Q_DECLARE_METATYPE(yz::SearchMode)
Q_DECLARE_METATYPE(yz::PinyinMatch)

namespace {

// 16,700 CJK characters: a query of 16,666 of them is a pattern of exactly 50,000 UTF-8 bytes
// with its two '%', one more character is past the store's limit, and both would match.
const QString LongQuestion(16700, QChar(0x4E2D));

// The first and last rows share question and initials and differ only in the answer, so a path
// that merges equal questions is caught. NULL stands in each of the three columns at least once,
// because LIKE never matches it, not even for an empty query.
QList<SearchFixture::Row> richRows()
{
    auto row = [](QVariant question, QVariant answer, QVariant initials) {
        return SearchFixture::Row{std::move(question), std::move(answer), {}, std::move(initials)};
    };
    const QString s = QStringLiteral("");
    return {
        row(QStringLiteral("abc 中国"), QStringLiteral("答 ABC"), QStringLiteral("abc zg")),
        row(QStringLiteral("MiXeD Case"), QStringLiteral("it's"), QStringLiteral("MXDC")),
        row(QStringLiteral("全角ＡＢＣ"), QStringLiteral("ａｂｃ"), QStringLiteral("qjABC")),
        row(QStringLiteral("Ελληνικά ΑΒΓ"), QStringLiteral("αβγ"), QVariant()),
        row(QStringLiteral("Щука Кириллица"), QStringLiteral("щука"), s),
        row(QStringLiteral("a😀b emoji"), QStringLiteral("😀😀"), QStringLiteral("a😀b")),
        row(QStringLiteral("中华人民共和国"), QStringLiteral("50% off"), QStringLiteral("zhrmghg")),
        row(QStringLiteral("中国人"), QStringLiteral("a_c"), QStringLiteral("zgr")),
        row(QVariant(), QStringLiteral("no question"), QVariant()),
        row(s, QVariant(), s),
        row(QStringLiteral("back\\slash"), QStringLiteral("line\r\nbreak"), QStringLiteral("b\\s")),
        row(LongQuestion, QStringLiteral("long"), QStringLiteral("zzz")),
        row(QStringLiteral("abc 中国"), QStringLiteral("same question, other answer"),
            QStringLiteral("abc zg")),
    };
}

// The query box is changed twice and the fixture settled after each change, so what is listed on
// return belongs to the given text and not to the seed.
void search(Program &p, const QString &text)
{
    // Through another text first, so that every text is a change.
    p.window.编辑框_查询->setText(QStringLiteral("seed"));
    SearchFixture::settle();
    p.window.编辑框_查询->setText(text);
    SearchFixture::settle();
}

// The stamp is read anew at each call, so any write the copy was not told of since its load makes
// this false. It only asks and does not reload.
bool mirrorFresh(Program &p)
{
    return p.scan.mirror().isFreshAt(p.scan.changeStamp());
}

} // namespace

// Each test works on its own fixture and its own bank file, so edits made by one are not seen by
// another.
class TestMirrorSearch : public QObject {
    Q_OBJECT

    SearchFixture m_template;
    QString m_bank;

private slots:
    // Qt Test runs this before the other slots and skips them if it fails, so the copying tests
    // can rely on m_bank being set.
    void initTestCase()
    {
        QVERIFY(m_template.makeBank(richRows()));
        m_bank = m_template.bankFile();
    }
    void bothPathsListWhatTheBankFinds_data();
    void bothPathsListWhatTheBankFinds();
    void followsEveryEdit();
    void followsTheInitialsRefresh();
    void freshAfterStartUp();
    void untoldChangesGoToTheBank_data();
    void untoldChangesGoToTheBank();
};

// Every text runs in each of the four modes. The wildcard texts come in near pairs: "a_b" finds
// "a😀b emoji" because an underscore takes the emoji as one character, while "a__b" must not,
// although the emoji is two UTF-16 units.
void TestMirrorSearch::bothPathsListWhatTheBankFinds_data()
{
    QTest::addColumn<SearchMode>("mode");
    QTest::addColumn<PinyinMatch>("pinyin");
    QTest::addColumn<QString>("text");
    const QStringList texts{
        QString(),
        QStringLiteral("%"),
        QStringLiteral("%%"),
        QStringLiteral("_"),
        QStringLiteral("'"),
        QStringLiteral("abc"),
        QStringLiteral("ABC"),
        QStringLiteral("mixed case"),
        QStringLiteral("mIxEd%cAsE"),
        QStringLiteral("Ａ"),
        QStringLiteral("ａ"),
        QStringLiteral("ａｂｃ"),
        QStringLiteral("ΑΒΓ"),
        QStringLiteral("αβγ"),
        QStringLiteral("щука"),
        QStringLiteral("Щ"),
        QStringLiteral("中_"),
        QStringLiteral("_国"),
        QStringLiteral("中_人"),
        QStringLiteral("中__"),
        QStringLiteral("a_b"),
        QStringLiteral("a__b"),
        QStringLiteral("😀_"),
        QStringLiteral("😀"),
        QStringLiteral("a_c"),
        QStringLiteral("50%"),
        QStringLiteral("\\"),
        QStringLiteral("\r\n"),
        QStringLiteral("zg"),
        QStringLiteral("ZG"),
        QStringLiteral("z"),
        QStringLiteral("Q"),
        QStringLiteral("ｌ"),
        QStringLiteral("nothing like this"),
        QString(16666, QChar(0x4E2D)),
        QString(16667, QChar(0x4E2D)),
    };
    // The pinyin search with "多音字拼音" off is the designed search; on, it adds the rows its
    // readings find.
    const std::tuple<SearchMode, PinyinMatch, const char *> modes[] = {
        {SearchMode::Question, PinyinMatch::AllReadings, "question"},
        {SearchMode::Pinyin, PinyinMatch::StoredInitials, "pinyin"},
        {SearchMode::Pinyin, PinyinMatch::AllReadings, "readings"},
        {SearchMode::AnswersOnly, PinyinMatch::AllReadings, "answers"}};
    for (const auto &[mode, pinyin, name] : modes) {
        // The index keeps the row names distinct: the two longest texts agree in the 12 characters
        // that go into the name.
        for (int i = 0; i < texts.size(); ++i)
            QTest::addRow("%s %d: %s", name, i, qPrintable(texts.at(i).left(12))) << mode << pinyin << texts.at(i);
    }
}

// The expected list is worked out from the bank before anything is typed, then one and the same
// list is required twice: with the copy fresh, and after it was invalidated.
void TestMirrorSearch::bothPathsListWhatTheBankFinds()
{
    QFETCH(SearchMode, mode);
    QFETCH(PinyinMatch, pinyin);
    QFETCH(QString, text);
    SearchFixture f;
    QVERIFY(f.copyBank(m_bank));
    Program &p = f.start();
    p.search->setKeywordLength(0);
    if (mode == SearchMode::Pinyin)
        p.window.menuItem(QStringLiteral("系统/拼音查询"))->trigger();
    else if (mode == SearchMode::AnswersOnly)
        p.window.menuItem(QStringLiteral("系统/搜索答案"))->trigger();
    // The menu item is a switch that is on after the start, so it is triggered only to turn the
    // readings off. The comparisons below fail if either setting is not the one asked for.
    if (pinyin == PinyinMatch::StoredInitials)
        p.window.menuItem(QStringLiteral("工具/多音字拼音"))->trigger();
    SearchFixture::settle();
    QCOMPARE(p.search->mode(), mode);
    QCOMPARE(p.search->pinyinMatch(), pinyin);
    QList<bank_hits::Hit> expected = bank_hits::inBank(p, mode, text);
    if (mode == SearchMode::Pinyin && pinyin == PinyinMatch::AllReadings && ReadingQuery::takes(text)) {
        // Every row of the designed search, in the bank's order, and those its readings add.
        const QList<bank_hits::Hit> designed = expected;
        expected = bank_hits::byReadingsInBank(p, text);
        qsizetype next = 0;
        // Checks that the designed hits are a subsequence of the wider list. With designed A, C
        // and expected A, B, C, A is met at 0, B is passed over and C is met at 2; designed C, A
        // would run off the end and fail.
        for (const bank_hits::Hit &hit : designed) {
            while (next < expected.size() && !(expected.at(next) == hit))
                ++next;
            QVERIFY2(next < expected.size(), "a row of the designed search is missing");
            // Stepping past the match makes two equal hits need two entries.
            ++next;
        }
    }

    QVERIFY(mirrorFresh(p));
    search(p, text);
    QCOMPARE(bank_hits::listed(p), expected);
    // The count label is compared only when there are hits.
    if (!expected.isEmpty())
        QCOMPARE(p.window.标签2->text(), countLabelText(static_cast<int>(expected.size())));

    // The same search on the bank itself.
    p.scan.mirror().invalidate();
    // The box still holds this text, so the detour through the seed is what makes the search run a
    // second time.
    search(p, text);
    QCOMPARE(bank_hits::listed(p), expected);
}

void TestMirrorSearch::followsEveryEdit()
{
    SearchFixture f;
    QVERIFY(f.copyBank(m_bank));
    Program &p = f.start();
    p.search->setKeywordLength(0);
    MainWindow &w = p.window;
    auto yes = [&f] { f.dialogs.answers = {MessageAnswer::Yes, MessageAnswer::Yes, MessageAnswer::Yes}; };
    // Freshness comes first, so an edit that left the copy behind fails here instead of being
    // hidden by the bank answering. The fixed number of hits guards against list and bank agreeing
    // on a wrong result, such as an edit that was never stored.
    auto check = [&p](const QString &text, int hits) {
        QVERIFY(mirrorFresh(p));
        search(p, text);
        QCOMPARE(bank_hits::listed(p), bank_hits::inBank(p, SearchMode::Question, text));
        QCOMPARE(p.lists.questions.rowCount(), hits);
    };

    // Add.
    w.编辑框_题目->setText(QStringLiteral("新加的题目 xyz"));
    w.编辑框_答案->setText(QStringLiteral("新答案"));
    yes();
    w.按钮_添加信息->click();
    // Upper case finds the lower-case "xyz", as ASCII letters fold. This search also leaves the
    // new record in row 0, which the modification below works on.
    check(QStringLiteral("XYZ"), 1);

    // Modify the record just found (row 0 is selected and shown).
    w.编辑框_题目->setText(QStringLiteral("改过的题目 uvw"));
    yes();
    w.按钮_修改信息->click();
    check(QStringLiteral("xyz"), 0);
    // Has to come after the search for "xyz": that one leaves the list empty, and the deletion
    // needs the record back in row 0.
    check(QStringLiteral("uvw"), 1);

    // Delete it again.
    p.browser->selectRow(0);
    p.browser->questionRowSelected();
    yes();
    w.按钮_删除->click();
    check(QStringLiteral("uvw"), 0);

    // One entry through the entry window.
    {
        // The window belongs to this block and is destroyed at its end, before the search that
        // looks for its entry.
        const std::unique_ptr<EntryWindow> entryWindow = p.editing->makeEntryWindow();
        EntryWindow &entry = *entryWindow;
        entry.编辑框1->setText(QStringLiteral("录入的题目 rst"));
        entry.编辑框2->setText(QStringLiteral("录入的答案"));
        yes();
        entry.按钮1->click();
    }
    check(QStringLiteral("rst"), 1);
}

// One record starts with the wrong initials "stale", the other two are given none. After the
// refresh "zg" should find 中国, "zh" 中华 and "stale" nothing.
void TestMirrorSearch::followsTheInitialsRefresh()
{
    SearchFixture f;
    QVERIFY(f.makeBank({{QStringLiteral("中国"), QStringLiteral("1")},
                        {QStringLiteral("中华"), QStringLiteral("2"), {}, QStringLiteral("stale")},
                        {QStringLiteral("国家"), QStringLiteral("3")}}));
    Program &p = f.start();
    p.search->setKeywordLength(0);
    const InitialsRefreshResult refreshed = p.initialsList->refreshInitials();
    QVERIFY(refreshed.ok);
    p.window.menuItem(QStringLiteral("系统/拼音查询"))->trigger();
    // The stored initials alone: what the refresh wrote is what is searched.
    p.window.menuItem(QStringLiteral("工具/多音字拼音"))->trigger();
    SearchFixture::settle();

    QVERIFY(mirrorFresh(p));
    for (const QString &text :
         {QStringLiteral("zg"), QStringLiteral("zh"), QStringLiteral("stale"), QString()}) {
        search(p, text);
        QCOMPARE(bank_hits::listed(p), bank_hits::inBank(p, SearchMode::Pinyin, text));
    }
    // NULL initials match no pattern, so three hits for the empty text show that every record now
    // holds initials.
    QCOMPARE(bank_hits::inBank(p, SearchMode::Pinyin, QString()).size(), 3);
}

// The real start: the load, the schema upgrade, the settings and the refresh of the stored
// initials at the first activation leave the copy current.
void TestMirrorSearch::freshAfterStartUp()
{
    SearchFixture f;
    QVERIFY(f.makeBank(
        {{QStringLiteral("中国"), QStringLiteral("1")}, {QStringLiteral("国家"), QStringLiteral("2")}}));
    QTemporaryDir desktop;
    StartupEnvironment env;
    env.executable = f.folder.file(QStringLiteral("砚舟-题澜"));
    QFile exe(env.executable);
    // Opening for writing creates the file, so the path given as the executable exists.
    QVERIFY(exe.open(QIODevice::WriteOnly));
    env.desktopDir = desktop.path();
    env.login = [] { return true; };
    // Built by hand instead of by f.start(), so that runStartup() does the starting. The services
    // point into the fixture, which therefore has to outlive the program it holds.
    f.program =
        std::make_unique<Program>(Services{f.folder.folder(), &f.dialogs, &f.shell, &f.clock, &f.clipboard, f.desktopDir()});
    Program &p = *f.program;
    // Replaced by an empty function, so a call to it cannot end the test run.
    p.endProcess = [] {};
    env.applyStoredSettings = [&p] { p.applyStoredSettings(); };
    QVERIFY(runStartup(p, env));
    p.window.show();
    QApplication::setActiveWindow(&p.window);
    // The first activation writes the initials of both records.
    QTRY_COMPARE(bank_hits::inBank(p, SearchMode::Pinyin, QStringLiteral("g")).size(), 2);

    QVERIFY(mirrorFresh(p));
    p.search->setKeywordLength(0);
    p.window.menuItem(QStringLiteral("系统/拼音查询"))->trigger();
    search(p, QStringLiteral("zg"));
    // 国家 has the initials "gj", which match the "g" waited for above but not "zg", so only 中国 is
    // left.
    QCOMPARE(p.lists.questions.rowCount(), 1);
    QCOMPARE(bank_hits::listed(p), bank_hits::inBank(p, SearchMode::Pinyin, QStringLiteral("zg")));
}

void TestMirrorSearch::untoldChangesGoToTheBank_data()
{
    QTest::addColumn<bool>("otherConnection");
    QTest::newRow("through the main connection") << false;
    QTest::newRow("through another connection") << true;
}

// The inserted row is missing from the copy, so finding it proves that the search went to the
// bank. A stamp that noticed only its own connection's writes would pass the first data row and
// fail the second.
void TestMirrorSearch::untoldChangesGoToTheBank()
{
    QFETCH(bool, otherConnection);
    SearchFixture f;
    QVERIFY(f.copyBank(m_bank));
    Program &p = f.start();
    p.search->setKeywordLength(0);
    QVERIFY(mirrorFresh(p));

    const QString insert = QStringLiteral("insert into 考题信息 (题目, 答案) values ('未告知 qqq', 'x')");
    if (otherConnection) {
        StatementChannel other;
        QVERIFY(other.open(f.bankFile(), SearchFixture::password()));
        QVERIFY(other.execute(insert));
    } else {
        QVERIFY(p.外部数据库1.execute(insert));
    }
    QVERIFY(!mirrorFresh(p));
    search(p, QStringLiteral("QQQ"));
    QCOMPARE(p.lists.questions.rowCount(), 1);
    // The bank is asked in lower case and the program in upper case; both find the same rows
    // because ASCII letters fold.
    QCOMPARE(bank_hits::listed(p), bank_hits::inBank(p, SearchMode::Question, QStringLiteral("qqq")));

    // The next full load takes the change in.
    p.results.reloadAll();
    QVERIFY(mirrorFresh(p));
    // The copy is fresh again here, so this time the row is found in memory.
    search(p, QStringLiteral("qqq"));
    QCOMPARE(p.lists.questions.rowCount(), 1);
}

// The tests show real widgets and so need a QApplication, which the guiless main does not create.
QTEST_MAIN(TestMirrorSearch)
#include "test_mirror_search.moc"
