// Search as you type on a real bank: the lists hold exactly what the bank's own LIKE finds,
// the keyword-length rule decides which keystrokes search, and the six switches keep the
// three search states apart.

#include "core/platform/files.h"
#include "core/voice/speech_script.h"
#include "bank_hits.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "gui/app/area_controls.h"
#include "gui/search/query_box.h"
#include "gui/search/record_browser.h"
#include "gui/search/search_engine.h"
#include "gui/settings/stored_settings_target.h"
#include "gui/widgets/clickable_label.h"
#include "search_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include "gui/widgets/result_list_view.h"
#include <QPlainTextEdit>
#include <QPushButton>

using namespace yz;

// Drives the program's main window on a small bank and compares the filled lists with what
// bank_hits::inBank finds in the same bank. Most tests copy one bank that is made once at the
// beginning; the others build a few rows of their own. A test needs its bank in place before
// start(), then sets the keyword length, changes the query or a switch, and calls settle() before
// it reads the lists. Further tests follow the same window's mode switches, colours, notice file
// and stored keyword length. The declaration here lets the data tables carry a SearchMode column.
Q_DECLARE_METATYPE(yz::SearchMode)

namespace {

// Serves both as the text of a stored row and as a search pattern. Its quote has to be taken as
// plain text on both ways for the row to be found and the table to remain.
const QString Drop = QStringLiteral("x'; drop table 考题信息; --");

// Fourteen rows, one of them with a NULL question. The tests rely on these numbers: 14 rows after
// loading, 13 for a pattern that fits any question, and one question each for 中华, the emoji and
// the line break. A new row here means checking those counts again.
QList<SearchFixture::Row> differentialRows()
{
    // Row's third member is left at its default; the rows differ only in question, answer and
    // initials. A QVariant() without a value gives the NULL column, as in the row whose answer is
    // "no question".
    auto row = [](QVariant question, QVariant answer, QVariant initials) {
        return SearchFixture::Row{std::move(question), std::move(answer), {}, std::move(initials)};
    };
    const QString s = QStringLiteral("");
    return {
        row(QStringLiteral("abc 中国"), QStringLiteral("答 ABC"), QStringLiteral("abc zg")),
        row(QStringLiteral("ABC def"), QStringLiteral("it's"), QStringLiteral("ABC def")),
        row(QStringLiteral("It's a test"), QStringLiteral("50% off"), QVariant()),
        row(QStringLiteral("50% off"), QStringLiteral("a_c"), QStringLiteral("50% off")),
        row(QStringLiteral("a_c underscore"), QVariant(), s),
        row(QStringLiteral("back\\slash"), QStringLiteral("中华"), QStringLiteral("back\\slash")),
        row(QStringLiteral("quote \"double\""), QStringLiteral("x"), QStringLiteral("quote \"double\"")),
        row(QStringLiteral("中华人民共和国"), QStringLiteral("zhrmghg"), QStringLiteral("zhrmghg")),
        row(QVariant(), QStringLiteral("no question"), QVariant()),
        row(s, s, s),
        row(QStringLiteral("line\nbreak"), QStringLiteral("two\r\nlines"), QStringLiteral("line\nbreak")),
        row(QStringLiteral("😀 emoji"), QStringLiteral("😀"), QStringLiteral(" emoji")),
        row(Drop, Drop, Drop),
        row(QStringLiteral("abc 中国"), QStringLiteral("same question, other answer"),
            QStringLiteral("abc zg")),
    };
}

// Question has no branch because the program starts in that mode, so this cannot lead back from
// another one. The answers item is a switch: a second call with AnswersOnly would turn the mode
// off again. Call it once on a freshly started program.
void chooseMode(Program &p, SearchMode mode)
{
    if (mode == SearchMode::Pinyin)
        p.window.menuItem(QStringLiteral("系统/拼音查询"))->trigger();
    else if (mode == SearchMode::AnswersOnly)
        p.window.menuItem(QStringLiteral("系统/搜索答案"))->trigger();
}

// A snapshot of the switches, the box half first and the menu half in the same order. modeState()
// and expectedState() both fill it by position, so a member moved or added here must be moved or
// added in both, or the flags are silently compared with the wrong ones.
struct ModeState {
    bool box1, box1Enabled, box4, box4Enabled, box3;
    bool item1, item1Enabled, item4, item4Enabled, item3;
    QColor caption;
    bool operator==(const ModeState &) const = default;
};

ModeState modeState(const MainWindow &w)
{
    const QAction *i1 = w.menuItem(QStringLiteral("系统/模糊查询"));
    const QAction *i4 = w.menuItem(QStringLiteral("系统/拼音查询"));
    const QAction *i3 = w.menuItem(QStringLiteral("系统/搜索答案"));
    return {w.选择框1->isChecked(),
            w.选择框1->isEnabled(),
            w.选择框4->isChecked(),
            w.选择框4->isEnabled(),
            w.选择框3->isChecked(),
            i1->isChecked(),
            i1->isEnabled(),
            i4->isChecked(),
            i4->isEnabled(),
            i3->isChecked(),
            w.选择框3->palette().color(QPalette::WindowText)};
}

// The switch of the mode that is on is ticked but disabled: in Pinyin, box 4 is ticked and
// disabled while box 1 is free to lead back to Question. AnswersOnly unticks and disables both,
// and leaves only box 3 and its menu item to end the mode. The menu half repeats the box half in
// each state.
ModeState expectedState(SearchMode mode)
{
    const QColor black(Qt::black);
    switch (mode) {
    case SearchMode::Pinyin:
        return {false, true, true, false, false, false, true, true, false, false, black};
    case SearchMode::AnswersOnly:
        return {false, false, false, false, true, false, false, false, false, true, QColor(192, 96, 0)};
    case SearchMode::Question:
        // Leaves the switch for the return below it, so the function has a value to return on each
        // path without a default label that would hide a newly added mode.
        break;
    }
    return {true, false, false, true, false, true, false, false, true, false, black};
}

// Types as a user would: ASCII by key, Chinese through the input method, one character at a time.
void typeInto(QLineEdit *box, const QString &text)
{
    // Each character is its own change of the text, so the length rule is asked at each step: 中ab
    // passes through 中 and 中a before it is complete.
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(box, ch.toLatin1());
        } else {
            // toLatin1() has no value for a Chinese character, so a key click could not carry it.
            // A commit string is how an input method hands over finished text.
            QInputMethodEvent event;
            event.setCommitString(QString(ch));
            QApplication::sendEvent(box, &event);
        }
    }
}

// Clicks near the left edge, where the tick mark is. The middle of a wide check box can lie beyond
// its caption, and a click there would not toggle it.
void clickBox(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

} // namespace

class TestSearchEngine : public QObject {
    Q_OBJECT

    // The bank of differentialRows(), made once and copied into each test's program folder.
    SearchFixture m_template;
    // Path of the finished bank, which copyBank() takes in each test that uses the shared rows.
    // The fixture that made it is a member as well, so it lasts for the whole run.
    QString m_bank;

private slots:
    // Qt Test calls this once before the first test, and if a check fails here it runs none of the
    // tests.
    void initTestCase()
    {
        QVERIFY(m_template.makeBank(differentialRows()));
        m_bank = m_template.bankFile();
    }
    void listsHoldWhatTheBankFinds_data();
    void listsHoldWhatTheBankFinds();
    void longAndUnencodableQueries_data();
    void longAndUnencodableQueries();
    void keystrokesUnderTheRule_data();
    void keystrokesUnderTheRule();
    void emptyQueryUnderZeroListsEveryNonNullRow();
    void noMatchKeepsTheCountUntilFocusMoves();
    void searchButtonEnterAndCountLabel();
    void modeSwitches_data();
    void modeSwitches();
    void answersOnlySwitchRewritesTheNotice();
    void modeKeysFromTheQueryBox();
    void queryBoxColours();
    void clearingDoubleClicks();
    void keywordLengthItems();
    void storedKeywordLengthAtStart_data();
    void storedKeywordLengthAtStart();
};

// 21 patterns in three modes give 63 cases. The wildcards are meant to work: _ stands for any one
// character, so 中_人 finds 中华人民共和国, and a_c also finds "abc 中国". The number in a case's name tells
// apart patterns that are hard to read in a log.
void TestSearchEngine::listsHoldWhatTheBankFinds_data()
{
    QTest::addColumn<SearchMode>("mode");
    QTest::addColumn<QString>("pattern");
    const QStringList patterns{
        QString(),
        QStringLiteral("%"),
        QStringLiteral("_"),
        QStringLiteral("'"),
        QStringLiteral("''"),
        QStringLiteral("It's"),
        QStringLiteral("abc"),
        QStringLiteral("AbC"),
        QStringLiteral("中国"),
        QStringLiteral("%国"),
        QStringLiteral("中_人"),
        QStringLiteral("50%"),
        QStringLiteral("a_c"),
        QStringLiteral("\\"),
        QStringLiteral("\""),
        QStringLiteral("line\nb"),
        QStringLiteral("😀"),
        QStringLiteral("zg"),
        Drop,
        QStringLiteral("%'%"),
        QStringLiteral("nothing like this"),
    };
    const std::pair<SearchMode, const char *> modes[] = {{SearchMode::Question, "question"},
                                                         {SearchMode::Pinyin, "pinyin"},
                                                         {SearchMode::AnswersOnly, "answers"}};
    for (const auto &[mode, name] : modes) {
        for (int i = 0; i < patterns.size(); ++i)
            QTest::addRow("%s %d: %s", name, i, qPrintable(patterns.at(i))) << mode << patterns.at(i);
    }
}

void TestSearchEngine::listsHoldWhatTheBankFinds()
{
    QFETCH(SearchMode, mode);
    QFETCH(QString, pattern);
    SearchFixture f;
    QVERIFY(f.copyBank(m_bank));
    Program &p = f.start();
    // With a minimum of 0 no pattern is too short, so the one-character patterns and the empty one
    // are searched as well.
    p.search->setKeywordLength(0);
    // The bank's own LIKE is the designed search; the search by every reading finds more and
    // is compared with its own reference in the mirror's tests.
    p.window.menuItem(QStringLiteral("工具/多音字拼音"))->trigger();
    // Confirms which way the menu item went before anything is compared, because a different
    // setting at the start would make the same trigger turn the wider search on.
    QCOMPARE(p.search->pinyinMatch(), PinyinMatch::StoredInitials);
    chooseMode(p, mode);
    SearchFixture::settle();
    QCOMPARE(p.search->mode(), mode);

    // Through another text first, so that the empty pattern is a change of the text too.
    p.window.编辑框_查询->setText(QStringLiteral("seed"));
    // Lets the search for the first text finish, so that the lists read later belong to the
    // pattern alone.
    SearchFixture::settle();
    p.window.编辑框_查询->setText(pattern);
    SearchFixture::settle();

    const QList<bank_hits::Hit> expected = bank_hits::inBank(*f.program, mode, pattern);
    QCOMPARE(bank_hits::listed(p), expected);
    // Holds in all three modes, Pinyin included: the initials can be searched, but the hits do not
    // fill this list.
    QCOMPARE(p.lists.initials.rowCount(), 0);
    // constFirst() needs a list that is not empty, so patterns without a hit stop at the
    // comparison of the lists.
    if (!expected.isEmpty()) {
        // Row 0 is selected in both lists and shown, and the count is the number of hits.
        QCOMPARE(p.browser->selectedRow(), 0);
        QCOMPARE(p.window.列表框2->currentIndex().row(), 0);
        QCOMPARE(p.window.编辑框_题目->toPlainText(), expected.constFirst().question);
        // The text box keeps line breaks as plain line feeds.
        QCOMPARE(p.window.编辑框_答案->toPlainText(),
                 QString(expected.constFirst().answer).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QCOMPARE(p.window.标签2->text(), countLabelText(static_cast<int>(expected.size())));
    }
    // However the pattern looked, the table is still there.
    QCOMPARE(bank_hits::inBank(*f.program, SearchMode::Question, QStringLiteral("%")).size(), 13);
}

// The hit counts are written out by hand, so a case does not rest only on the program and the
// reference agreeing with each other. A lone surrogate is half of a UTF-16 pair and no character
// by itself; it has to end in an empty list like any other text that is not found.
void TestSearchEngine::longAndUnencodableQueries_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("hits");
    QTest::newRow("10,000 ASCII") << QString(10000, QLatin1Char('a')) << 0;
    QTest::newRow("10,000 CJK") << QString(10000, QChar(0x4E2D)) << 0;
    QTest::newRow("30,000 CJK, past the store's pattern limit") << QString(30000, QChar(0x4E2D)) << 0;
    QTest::newRow("outside GBK") << QStringLiteral("😀") << 1;
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << 0;
    QTest::newRow("pasted line break") << QStringLiteral("line\nbreak") << 1;
}

void TestSearchEngine::longAndUnencodableQueries()
{
    QFETCH(QString, query);
    QFETCH(int, hits);
    SearchFixture f;
    QVERIFY(f.copyBank(m_bank));
    Program &p = f.start();
    p.search->setKeywordLength(0);
    p.window.编辑框_查询->setText(query);
    SearchFixture::settle();
    QCOMPARE(p.lists.questions.rowCount(), hits);
    QCOMPARE(bank_hits::listed(p), bank_hits::inBank(*f.program, SearchMode::Question, query));
}

// A Chinese character counts as two and an ASCII character as one, and reaching the minimum is
// enough. 中ab makes 2 + 1 + 1 = 4 and searches under 4, while 中华人 makes 6 and stays below 8.
void TestSearchEngine::keystrokesUnderTheRule_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("searched");
    QTest::newRow("ab under 4") << 4 << QStringLiteral("ab") << false;
    QTest::newRow("abcd under 4") << 4 << QStringLiteral("abcd") << true;
    QTest::newRow("one CJK under 4") << 4 << QStringLiteral("中") << false;
    QTest::newRow("two CJK under 4") << 4 << QStringLiteral("中华") << true;
    QTest::newRow("CJK + 2 ASCII under 4") << 4 << QStringLiteral("中ab") << true;
    QTest::newRow("three CJK under 8") << 8 << QStringLiteral("中华人") << false;
    QTest::newRow("four CJK under 8") << 8 << QStringLiteral("中华人民") << true;
    QTest::newRow("a under 0") << 0 << QStringLiteral("a") << true;
}

void TestSearchEngine::keystrokesUnderTheRule()
{
    QFETCH(int, minimum);
    QFETCH(QString, typed);
    QFETCH(bool, searched);
    SearchFixture f;
    // Each typed text that should search finds some of these rows but not all: "a" finds "abcd
    // one" and 中ab, two of four. So a list shorter than the whole bank shows that a search did
    // run.
    QVERIFY(f.makeBank({{QStringLiteral("abcd one"), QStringLiteral("1")},
                        {QStringLiteral("中华人民"), QStringLiteral("2")},
                        {QStringLiteral("中ab"), QStringLiteral("3")},
                        {QStringLiteral("other"), QStringLiteral("4")}}));
    Program &p = f.start();
    p.search->setKeywordLength(minimum);
    const int all = p.lists.questions.rowCount();
    QCOMPARE(all, 4);

    typeInto(p.window.编辑框_查询, typed);
    SearchFixture::settle();
    QCOMPARE(p.window.编辑框_查询->text(), typed);
    if (searched) {
        QCOMPARE(bank_hits::listed(p), bank_hits::inBank(*f.program, SearchMode::Question, typed));
        QVERIFY(p.lists.questions.rowCount() < all);
    } else {
        // Without a search the list keeps the whole bank from the start, and no row has been
        // selected. A search with hits would have selected row 0.
        QCOMPARE(p.lists.questions.rowCount(), all);
        QCOMPARE(p.browser->selectedRow(), -1);
    }
}

// The query is first narrowed to one hit, so that emptying the box has a visible effect. LIKE is
// never true for NULL, not even with a pattern that fits any text, which leaves 13 of the 14 rows.
void TestSearchEngine::emptyQueryUnderZeroListsEveryNonNullRow()
{
    SearchFixture f;
    QVERIFY(f.copyBank(m_bank));
    Program &p = f.start();
    p.search->setKeywordLength(0);
    p.window.编辑框_查询->setText(QStringLiteral("中华"));
    SearchFixture::settle();
    QCOMPARE(p.lists.questions.rowCount(), 1);
    // The double click empties the box, which is a change of its text.
    QTest::mouseDClick(p.window.编辑框_查询, Qt::LeftButton);
    SearchFixture::settle();
    QCOMPARE(p.window.编辑框_查询->text(), QString());
    QCOMPARE(p.lists.questions.rowCount(), 13); // all but the NULL question
    QCOMPARE(bank_hits::listed(p), bank_hits::inBank(*f.program, SearchMode::Question, QString()));
}

void TestSearchEngine::noMatchKeepsTheCountUntilFocusMoves()
{
    SearchFixture f;
    QVERIFY(f.copyBank(m_bank));
    Program &p = f.start();
    // "abcd" counts 4 and just meets this minimum, so the search runs and empties the lists; the
    // label alone still shows the 14 from the start.
    p.search->setKeywordLength(4);
    p.window.编辑框_查询->setText(QStringLiteral("abcd"));
    SearchFixture::settle();
    const QString before = p.window.标签2->text();
    QCOMPARE(before, countLabelText(14));
    QCOMPARE(p.lists.questions.rowCount(), 0);
    QCOMPARE(p.lists.answers.rowCount(), 0);
    QCOMPARE(p.browser->selectedRow(), -1);
    QCOMPARE(p.window.标签2->text(), before);
    p.window.按钮_删除->setFocus();
    // The change of focus reaches the label through events, so the check is repeated until the new
    // count appears or the time runs out.
    QTRY_COMPARE(p.window.标签2->text(), countLabelText(0));
}

void TestSearchEngine::searchButtonEnterAndCountLabel()
{
    SearchFixture f;
    QVERIFY(f.copyBank(m_bank));
    Program &p = f.start();
    // With a rule no query meets, only the explicit ways search.
    p.window.透明标签1->setText(QStringLiteral("1000"));
    const auto ways = {0, 1, 2};
    // Each round tries one explicit way with its own query: 0 presses Return, 1 clicks the search
    // button, 2 clicks the count label.
    for (int way : ways) {
        p.window.编辑框_查询->setText(way == 0   ? QStringLiteral("abc")
                                      : way == 1 ? QStringLiteral("中")
                                                 : QStringLiteral("'"));
        SearchFixture::settle();
        // All 14 rows are still listed, so setting the text did not search, and the shorter list
        // further down must come from the explicit way.
        QCOMPARE(p.lists.questions.rowCount(), 14);
        if (way == 0)
            QTest::keyClick(p.window.编辑框_查询, Qt::Key_Return);
        else if (way == 1)
            p.window.按钮_查询->click();
        else
            QTest::mouseClick(p.window.标签2, Qt::LeftButton);
        SearchFixture::settle();
        QCOMPARE(bank_hits::listed(p),
                 bank_hits::inBank(*f.program, SearchMode::Question, p.window.编辑框_查询->text()));
        QVERIFY(p.lists.questions.rowCount() < 14);
        QCOMPARE(p.window.标签2->text(), countLabelText(p.lists.questions.rowCount()));
        // Brings back the full list for the next round, which again expects 14 rows before its own
        // search.
        p.results.reloadAll();
    }
}

// The box names stand for clicks and the item names for menu triggers; a box and the item of the
// same number work the same switch. The yellow column is true only where the last step turned
// answers-only on and thereby gave the query box the focus.
void TestSearchEngine::modeSwitches_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<SearchMode>("mode");
    QTest::addColumn<bool>("yellow");
    QTest::newRow("start") << QStringList{} << SearchMode::Question << false;
    QTest::newRow("box 4") << QStringList{QStringLiteral("box4")} << SearchMode::Pinyin << false;
    QTest::newRow("menu pinyin") << QStringList{QStringLiteral("item4")} << SearchMode::Pinyin << false;
    QTest::newRow("box 4, box 1") << QStringList{QStringLiteral("box4"), QStringLiteral("box1")}
                                  << SearchMode::Question << false;
    QTest::newRow("menu pinyin, menu fuzzy")
        << QStringList{QStringLiteral("item4"), QStringLiteral("item1")} << SearchMode::Question << false;
    // Box 1 is ticked and disabled in the Question state, so the click has no effect and the mode
    // remains.
    QTest::newRow("disabled box 1 at start")
        << QStringList{QStringLiteral("box1")} << SearchMode::Question << false;
    QTest::newRow("box 3") << QStringList{QStringLiteral("box3")} << SearchMode::AnswersOnly << true;
    QTest::newRow("menu answers") << QStringList{QStringLiteral("item3")} << SearchMode::AnswersOnly << true;
    // Leaving answers-only leads to Question, not back to the Pinyin mode that was on before it.
    QTest::newRow("pinyin, answers on, answers off")
        << QStringList{QStringLiteral("box4"), QStringLiteral("box3"), QStringLiteral("box3")}
        << SearchMode::Question << false;
    QTest::newRow("pinyin, menu answers twice")
        << QStringList{QStringLiteral("item4"), QStringLiteral("item3"), QStringLiteral("item3")}
        << SearchMode::Question << false;
    QTest::newRow("box on, menu off")
        << QStringList{QStringLiteral("box3"), QStringLiteral("item3")} << SearchMode::Question << false;
    // The focus left the box before the click, so it is cyan, not yellow.
    QTest::newRow("answers on, disabled pinyin box")
        << QStringList{QStringLiteral("box3"), QStringLiteral("box4")} << SearchMode::AnswersOnly << false;
}

void TestSearchEngine::modeSwitches()
{
    QFETCH(QStringList, steps);
    QFETCH(SearchMode, mode);
    QFETCH(bool, yellow);
    SearchFixture f;
    QVERIFY(f.copyBank(m_bank));
    Program &p = f.start();
    MainWindow &w = p.window;
    p.search->setKeywordLength(4);
    for (const QString &step : steps) {
        // Three letters stay below the minimum of 4, so this text starts no search. It is there to
        // be emptied: if it survives the step, the switch was disabled and the focus check is
        // skipped.
        w.编辑框_查询->setText(QStringLiteral("abc"));
        // Takes the focus away first, so that a focused query box after the step is the work of
        // the switch.
        w.按钮_删除->setFocus();
        if (step == QLatin1String("box1"))
            clickBox(w.选择框1);
        else if (step == QLatin1String("box4"))
            clickBox(w.选择框4);
        else if (step == QLatin1String("box3"))
            clickBox(w.选择框3);
        else if (step == QLatin1String("item1"))
            w.menuItem(QStringLiteral("系统/模糊查询"))->trigger();
        else if (step == QLatin1String("item4"))
            w.menuItem(QStringLiteral("系统/拼音查询"))->trigger();
        else
            w.menuItem(QStringLiteral("系统/搜索答案"))->trigger();
        SearchFixture::settle();
        // An enabled switch empties the query box and gives it the focus.
        if (w.编辑框_查询->text().isEmpty())
            QVERIFY(w.编辑框_查询->hasFocus());
    }
    QCOMPARE(modeState(w), expectedState(mode));
    QCOMPARE(p.search->mode(), mode);
    QCOMPARE(query_box::background(w.编辑框_查询) == query_box::Yellow, yellow);

    // Typing searches the column of the state.
    w.编辑框_查询->setText(QStringLiteral("zhrmghg"));
    SearchFixture::settle();
    // This text is the answer and the initials of one row but is in no question. A search in the
    // wrong column therefore shows: Question must list nothing, while the other two modes have a
    // row to find.
    QCOMPARE(bank_hits::listed(p), bank_hits::inBank(*f.program, mode, QStringLiteral("zhrmghg")));
}

void TestSearchEngine::answersOnlySwitchRewritesTheNotice()
{
    SearchFixture f;
    QVERIFY(f.copyBank(m_bank));
    Program &p = f.start();
    const QString notice = f.folder.file(QStringLiteral("n.vbs"));
    // Both rounds use one running program, and the same click turns the mode on in the first round
    // and off in the second.
    for (bool on : {true, false}) {
        // Puts an empty file in place, so that its absence after switching off proves a removal,
        // and the text found after switching on cannot be left over. It is closed before the click
        // because an open file may resist being replaced.
        QFile file(notice);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        clickBox(p.window.选择框3);
        QCOMPARE(p.search->mode() == SearchMode::AnswersOnly, on);
        // The old file goes every time; switching on writes the notice anew.
        if (on)
            QCOMPARE(speech_script::parse(readWholeFile(notice)), std::optional(QStringLiteral("请注意：仅搜索答案已启动")));
        else
            QVERIFY(!QFile::exists(notice));
    }
}

void TestSearchEngine::modeKeysFromTheQueryBox()
{
    SearchFixture f;
    QVERIFY(f.copyBank(m_bank));
    Program &p = f.start();
    // The query box has the focus while the user types, so the keys must reach the menu from there.
    p.window.编辑框_查询->setFocus();
    // Pinyin comes first because Question is already on at the start; only then does Shift+F1 have
    // a mode to change.
    QTest::keyClick(p.window.编辑框_查询, Qt::Key_F2, Qt::ShiftModifier);
    QCOMPARE(p.search->mode(), SearchMode::Pinyin);
    QTest::keyClick(p.window.编辑框_查询, Qt::Key_F1, Qt::ShiftModifier);
    QCOMPARE(p.search->mode(), SearchMode::Question);
}

void TestSearchEngine::queryBoxColours()
{
    SearchFixture f;
    QVERIFY(f.copyBank(m_bank));
    Program &p = f.start();
    MainWindow &w = p.window;
    w.编辑框_查询->setFocus();
    // Focus changes arrive through the event loop, so the colours that follow them are waited for.
    // Those that follow the menu item or a focus already gained are compared at once.
    QTRY_COMPARE(query_box::background(w.编辑框_查询), query_box::White);
    w.按钮_删除->setFocus();
    QTRY_COMPARE(query_box::background(w.编辑框_查询), query_box::Cyan);
    QCOMPARE(w.标签2->text(), countLabelText(14));

    // The mouse over the box brings the focus back; with answers-only it turns yellow.
    QTest::mouseMove(w.编辑框_查询, QPoint(20, 5));
    QTRY_VERIFY(w.编辑框_查询->hasFocus());
    QCOMPARE(query_box::background(w.编辑框_查询), query_box::White);
    w.menuItem(QStringLiteral("系统/搜索答案"))->trigger();
    QCOMPARE(query_box::background(w.编辑框_查询), query_box::Yellow);
    w.按钮_删除->setFocus();
    QTRY_COMPARE(query_box::background(w.编辑框_查询), query_box::Cyan);
    // Another point than the first time, so that the pointer really moves although it was left
    // over the box.
    QTest::mouseMove(w.编辑框_查询, QPoint(30, 6));
    QTRY_VERIFY(w.编辑框_查询->hasFocus());
    QCOMPARE(query_box::background(w.编辑框_查询), query_box::Yellow);
    // Keyboard focus alone gives white; attention to a record box turns it yellow again.
    w.按钮_删除->setFocus();
    w.编辑框_查询->setFocus();
    QTRY_COMPARE(query_box::background(w.编辑框_查询), query_box::White);
    w.编辑框_答案->setFocus();
    QTRY_COMPARE(query_box::background(w.编辑框_查询), query_box::Yellow);
}

void TestSearchEngine::clearingDoubleClicks()
{
    SearchFixture f;
    QVERIFY(f.copyBank(m_bank));
    Program &p = f.start();
    MainWindow &w = p.window;
    w.编辑框_题目->setPlainText(QStringLiteral("题"));
    w.编辑框_答案->setPlainText(QStringLiteral("答"));
    // A text edit receives its mouse events through the viewport, so the double click has to go
    // there and not to the box itself.
    QTest::mouseDClick(w.编辑框_题目->viewport(), Qt::LeftButton);
    QCOMPARE(w.编辑框_题目->toPlainText(), QString());
    // The double click may empty only its own box; the answer has to survive the clearing of the
    // question.
    QCOMPARE(w.编辑框_答案->toPlainText(), QStringLiteral("答"));
    QTest::mouseDClick(w.编辑框_答案->viewport(), Qt::LeftButton);
    QCOMPARE(w.编辑框_答案->toPlainText(), QString());
}

void TestSearchEngine::keywordLengthItems()
{
    SearchFixture f;
    QVERIFY(f.makeBank({}));
    Program &p = f.start();
    // One trigger has to reach four places: the stored setting, the label, the minimum used by the
    // search, and the ticks, where the chosen item must be the only one ticked. Going through the
    // choices in one program also shows that the previous tick is taken away.
    for (const KeywordLengthChoice &choice : KeywordLengths) {
        p.window.menuItemByCaption(toQString(choice.caption))->trigger();
        QCOMPARE(p.settings.readValue(QStringLiteral("关键字的长度"), QStringLiteral("长度")),
                 toQString(choice.word));
        QCOMPARE(p.window.透明标签1->text(), toQString(choice.word));
        QCOMPARE(p.search->keywordLength(), choice.minimum);
        // The choices are told apart by address, so both loops must run by reference; with copies
        // no item would ever count as the chosen one.
        for (const KeywordLengthChoice &other : KeywordLengths)
            QCOMPARE(p.window.menuItemByCaption(toQString(other.caption))->isChecked(), &other == &choice);
    }
}

void TestSearchEngine::storedKeywordLengthAtStart_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("ticked"); // caption of the ticked item, empty for none
    QTest::addColumn<int>("minimum");
    QTest::newRow("4") << QStringLiteral("4") << QStringLiteral("中文最少两字英文最少四字") << 4;
    QTest::newRow("10") << QStringLiteral("10") << QStringLiteral("中文最少五字英文最少十字") << 10;
    QTest::newRow("0") << QStringLiteral("0") << QStringLiteral("不限制长度") << 0;
    QTest::newRow("missing") << QString() << QString() << 0;
    // A number that no menu item offers still becomes the minimum, but ticks nothing. Text that is
    // no number, as in the next case, gives 0, the same as a missing value.
    QTest::newRow("other number") << QStringLiteral("5") << QString() << 5;
    QTest::newRow("words") << QStringLiteral("长") << QString() << 0;
}

void TestSearchEngine::storedKeywordLengthAtStart()
{
    QFETCH(QString, stored);
    QFETCH(QString, ticked);
    QFETCH(int, minimum);
    SearchFixture f;
    QVERIFY(f.makeBank({}));
    Program &p = f.start();
    const QString section = QStringLiteral("关键字的长度");
    const QString key = QStringLiteral("长度");
    if (!stored.isEmpty())
        p.settings.writeValue(section, key, stored);

    // Start-up hands the keyword-length step to the menu items' own operation.
    StoredSettingsOperations operations;
    // The same call the search tests use to set the rule, so the stored number has to arrive here
    // already converted. The lambda holds p by reference, which is valid as long as the fixture
    // lives.
    operations.setKeywordLength = [&p](int value) { p.search->setKeywordLength(value); };
    MainWindowSettingsTarget target(storedSettingsControls(p.window), p.window.commands(), operations);
    p.settings.applyStored(target);

    // The label takes the stored text as it stands, even where the minimum differs from it: 长 is
    // shown while the minimum is 0.
    QCOMPARE(p.window.透明标签1->text(), stored);
    QCOMPARE(p.search->keywordLength(), minimum);
    // Applying the settings must not write them back: 5 and 长 stay as they were, and a missing
    // value still reads as empty.
    QCOMPARE(p.settings.readValue(section, key), stored);
    // An empty ticked column equals no caption, so in those cases each item has to be unticked.
    for (const KeywordLengthChoice &choice : KeywordLengths) {
        const QString caption = toQString(choice.caption);
        QCOMPARE(p.window.menuItemByCaption(caption)->isChecked(), caption == ticked);
    }
}

QTEST_MAIN(TestSearchEngine)
#include "test_search_engine.moc"
