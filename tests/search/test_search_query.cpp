// The keyword-length rule in GBK bytes and the reading of the rule label.

#include "core/store/search_query.h"

#include <QTest>

using namespace yz;

// QTest keeps each data value in a QVariant, so the enum has to be a known metatype before
// addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(yz::SearchMode)

class TestSearchQuery : public QObject {
    Q_OBJECT

private slots:
    // Each CJK character takes two bytes in GBK and each ASCII letter one, so "中ab" gives 2 + 1 +
    // 1 = 4 and runs, while "中a" gives 3 and does not.
    void keywordRule_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<bool>("runs");
        QTest::newRow("ab under 4") << QStringLiteral("ab") << 4 << false;
        QTest::newRow("abc under 4") << QStringLiteral("abc") << 4 << false;
        QTest::newRow("abcd under 4") << QStringLiteral("abcd") << 4 << true;
        QTest::newRow("one CJK under 4") << QStringLiteral("中") << 4 << false;
        QTest::newRow("two CJK under 4") << QStringLiteral("中国") << 4 << true;
        QTest::newRow("CJK and 2 ASCII under 4") << QStringLiteral("中ab") << 4 << true;
        QTest::newRow("CJK and 1 ASCII under 4") << QStringLiteral("中a") << 4 << false;
        QTest::newRow("full-width comma counts 2") << QStringLiteral("，，") << 4 << true;
        // The emoji is a surrogate pair, two QChars. The pair as a whole adds 2: one emoji stays
        // under 4 and two just reach it. Counting 2 for each QChar would wrongly let the single
        // one run.
        QTest::newRow("outside GBK counts 2") << QStringLiteral("😀") << 4 << false;
        QTest::newRow("two outside GBK") << QStringLiteral("😀😀") << 4 << true;
        QTest::newRow("five CJK under 10") << QStringLiteral("中华人民共") << 10 << true;
        QTest::newRow("four CJK under 10") << QStringLiteral("中华人民") << 10 << false;
        // A minimum of 0 lets even an empty query through. ruleLabel expects that same 0 for a
        // label without a number, so such a label turns the length rule off.
        QTest::newRow("empty under 0") << QString() << 0 << true;
        QTest::newRow("empty under 4") << QString() << 4 << false;
        QTest::newRow("long text") << QString(10000, QLatin1Char('x')) << 10 << true;
    }

    void keywordRule()
    {
        QFETCH(QString, query);
        QFETCH(int, minimum);
        QFETCH(bool, runs);
        QCOMPARE(meetsKeywordLength(query, minimum), runs);
    }

    void ruleLabel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minimum");
        QTest::newRow("4") << QStringLiteral("4") << 4;
        QTest::newRow("10") << QStringLiteral("10") << 10;
        QTest::newRow("0") << QStringLiteral("0") << 0;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("words") << QStringLiteral("长度") << 0;
        // Leading blanks are skipped and reading stops at the first character that is no digit.
        QTest::newRow("leading number") << QStringLiteral(" 6x") << 6;
        QTest::newRow("negative") << QStringLiteral("-3") << -3;
        // Twenty digits overflow even 64 bits; the result has to stop at 1,000,000,000, which
        // still fits an int, instead of wrapping round.
        QTest::newRow("huge") << QStringLiteral("99999999999999999999") << 1'000'000'000;
    }

    void ruleLabel()
    {
        QFETCH(QString, text);
        QFETCH(int, minimum);
        QCOMPARE(keywordMinimum(text), minimum);
    }

    void statementPerMode_data()
    {
        QTest::addColumn<SearchMode>("mode");
        QTest::addColumn<QString>("column");
        QTest::newRow("question") << SearchMode::Question << QStringLiteral("题目");
        QTest::newRow("pinyin") << SearchMode::Pinyin << QStringLiteral("首拼音");
        QTest::newRow("answers") << SearchMode::AnswersOnly << QStringLiteral("答案");
    }

    void statementPerMode()
    {
        QFETCH(SearchMode, mode);
        QFETCH(QString, column);
        QCOMPARE(searchStatement(mode),
                 QStringLiteral("select * from 考题信息 where ") + column + QStringLiteral(" like ?"));
        // The typed text gets a % at either end and is otherwise unchanged: the quote is not
        // doubled, since the statement takes its value through the ? placeholder.
        QCOMPARE(searchPattern(QStringLiteral("a'%_")), QStringLiteral("%a'%_%"));
    }
};

QTEST_GUILESS_MAIN(TestSearchQuery)
#include "test_search_query.moc"
