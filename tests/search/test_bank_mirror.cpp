// The in-memory matcher against the bank's own LIKE: every case of the table is also put to a
// real bank, so the expectations are the store's, not ours.

#include "core/store/bank_mirror.h"
#include "core/store/like_pattern.h"
#include "core/store/question_bank.h"
#include "core/store/statement_channel.h"
#include "core/store/unit_presence.h"

#include <QRandomGenerator>
#include <algorithm>
#include <string_view>
#include <QTemporaryDir>
#include <QTest>

using namespace yz;

Q_DECLARE_METATYPE(yz::SearchMode)

namespace {

MirrorColumns columnsOf(const QList<QVariant> &questions, const QList<QVariant> &initials)
{
    MirrorColumns columns;
    for (qsizetype i = 0; i < questions.size(); ++i) {
        columns.questions->append(questions.at(i).toString(), questions.at(i).isNull(), 100 + i);
        columns.answers->append(QStringLiteral("answer %1").arg(i), false);
        const QByteArray stored = initials.at(i).toString().toUtf8();
        columns.initials->appendUtf8(stored, initials.at(i).isNull());
    }
    return columns;
}

QList<int> listOf(const SharedRows &rows)
{
    return QList<int>(rows->begin(), rows->end());
}

const ChangeStamp Stamp{3, 1, 7};

} // namespace

class TestBankMirror : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    StatementChannel m_bank;

    bool bankLike(const QString &value, const QString &text)
    {
        RecordSet r = m_bank.query(QStringLiteral("select ? like ?"),
                                   QVariantList{value, QString(QLatin1Char('%') + text + QLatin1Char('%'))});
        return r.integer(1) != 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(openBank(m_bank, m_dir.filePath(QStringLiteral("b.kvt")), QStringLiteral("pw")).status !=
                BankOpenResult::Failed);
    }

    void pattern_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("matches");
        auto row = [](const char *name, std::u16string_view text, std::u16string_view value, bool matches) {
            QTest::newRow(name) << QStringView(text).toString() << QStringView(value).toString() << matches;
        };
        using namespace std::string_view_literals;
        row("empty matches empty", u"", u"", true);
        row("empty matches any", u"", u"中国", true);
        row("plain CJK", u"中国", u"我爱中国人", true);
        row("plain CJK missing", u"中国", u"中华", false);
        row("ASCII folds", u"AbC", u"xxabcxx", true);
        row("ASCII folds the other way", u"abc", u"ABC", true);
        row("full-width does not fold", u"Ａ", u"ａ", false);
        row("full-width to ASCII", u"Ａ", u"A", false);
        row("Greek does not fold", u"α", u"Α", false);
        row("Cyrillic does not fold", u"щ", u"Щука", false);
        row("Latin-1 does not fold", u"ä", u"Ä", false);
        row("underscore one CJK", u"中_国", u"中华国", true);
        row("underscore not zero", u"中_国", u"中国", false);
        row("underscore not two", u"中_国", u"中华人国", false);
        row("underscore takes a pair", u"a_b", u"a😀b", true);
        row("two underscores are not a pair", u"a__b", u"a😀b", false);
        row("emoji literal", u"😀", u"x😀y", true);
        row("leading underscore at the end", u"_", u"", false);
        row("only underscores", u"__", u"😀😀", true);
        row("underscore after emoji", u"😀_", u"😀", false);
        row("percent runs", u"%%", u"", true);
        row("segments in order", u"a%b", u"xaxbx", true);
        row("segments out of order", u"b%a", u"ab", false);
        row("segments do not overlap", u"aba%aba", u"ababa", false);
        row("greedy leaves room", u"ab%b_", u"abbb", true);
        row("backslash is plain", u"\\_", u"\\x", true);
        row("backslash escapes nothing", u"\\%", u"\\abc", true);
        row("quote", u"'", u"it's", true);
        row("letter first in folded search", u"zq", u"ZQ", true);
        row("letter after CJK", u"中a", u"中A", true);
        row("mixed case repeat", u"aA", u"Aa", true);
        row("near miss at the end", u"abc", u"xxab", false);
        // The bank's LIKE reads texts only up to a U+0000.
        row("nothing after a zero", u"lo", u"h\0ello"sv, false);
        row("before a zero", u"he", u"h\0he\0he"sv, false);
        row("up to a zero", u"h", u"h\0ello"sv, true);
        row("pattern cut at a zero ends there", u"lo\0x"sv, u"hello"sv, true);
        row("pattern cut at a zero is anchored", u"lo\0x"sv, u"lot"sv, false);
        row("pattern cut after a percent", u"lo%\0"sv, u"lot"sv, true);
        row("pattern of a zero alone", u"\0"sv, u"x"sv, true);
        row("anchored underscore", u"l_\0"sv, u"al😀"sv, true);
    }

    void pattern()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        QFETCH(bool, matches);
        QCOMPARE(bankLike(value, text), matches);
        // Row by row, and over whole runs of rows for a plain pattern.
        TextColumn column;
        column.append(u"before", false);
        column.append(value, false);
        column.append(u"after", false);
        QCOMPARE(LikePattern(text).matches(column.likeView(1)), matches);
        const std::vector<int> hits = *matchColumn(column, text);
        QCOMPARE(std::count(hits.begin(), hits.end(), 1) == 1, matches);
        const std::vector<int> within{1};
        QCOMPARE(matchColumn(column, text, &within)->size() == 1, matches);
    }

    void mirrorMatchesPerColumn_data()
    {
        QTest::addColumn<SearchMode>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("question") << SearchMode::Question << QStringLiteral("ab") << QList<int>{0, 2};
        QTest::newRow("empty skips NULL") << SearchMode::Question << QString() << QList<int>{0, 2, 3};
        QTest::newRow("initials") << SearchMode::Pinyin << QStringLiteral("zg") << QList<int>{1, 3};
        QTest::newRow("empty initials skip NULL") << SearchMode::Pinyin << QString() << QList<int>{1, 2, 3};
        QTest::newRow("answers") << SearchMode::AnswersOnly << QStringLiteral("r 3") << QList<int>{3};
        QTest::newRow("nothing") << SearchMode::Question << QStringLiteral("none") << QList<int>{};
    }

    void mirrorMatchesPerColumn()
    {
        QFETCH(SearchMode, mode);
        QFETCH(QString, text);
        QFETCH(QList<int>, rows);
        BankMirror mirror;
        mirror.load(columnsOf({QStringLiteral("ABc"), QVariant(), QStringLiteral("xab"), QString()},
                              {QVariant(), QStringLiteral("ZG中"), QString(), QStringLiteral("a zg")}),
                    Stamp, 50000);
        QVERIFY(mirror.isFreshAt(Stamp));
        QCOMPARE(listOf(mirror.match(mode, text)), rows);
    }

    // The whole pattern, '%' signs included, may be as long as the limit in UTF-8 bytes.
    void patternLengthLimit()
    {
        const int limit = m_bank.likePatternLimit();
        QVERIFY(limit > 3);
        const QString value(limit + 10, QLatin1Char('a'));
        BankMirror mirror;
        mirror.load(columnsOf({value}, {QVariant()}), Stamp, limit);
        const QString atLimit(limit - 2, QLatin1Char('a'));
        const QString over(limit - 1, QLatin1Char('a'));
        QVERIFY(bankLike(value, atLimit));
        QCOMPARE(listOf(mirror.match(SearchMode::Question, atLimit)), QList<int>{0});
        QVERIFY(!bankLike(value, over));
        QCOMPARE(listOf(mirror.match(SearchMode::Question, over)), QList<int>{});
    }

    void staleAndForgotten()
    {
        BankMirror mirror;
        QVERIFY(!mirror.isFreshAt(Stamp));
        mirror.load(columnsOf({QStringLiteral("a")}, {QVariant()}), Stamp, 50000);
        QVERIFY(mirror.isFreshAt(Stamp));
        QVERIFY(!mirror.isFreshAt(ChangeStamp{4, 1, 7}));
        QVERIFY(!mirror.isFreshAt(ChangeStamp{3, 2, 7}));
        QVERIFY(!mirror.isFreshAt(ChangeStamp{3, 1, 8}));
        // A load without a stamp is no load at all.
        mirror.load(columnsOf({QStringLiteral("a")}, {QVariant()}), ChangeStamp{}, 50000);
        QVERIFY(!mirror.isLoaded());
        QCOMPARE(listOf(mirror.match(SearchMode::Question, QString())), QList<int>{});
    }

    void initialsUpdate()
    {
        BankMirror mirror;
        mirror.load(columnsOf({QStringLiteral("q0"), QStringLiteral("q1"), QStringLiteral("q2")},
                              {QVariant(), QStringLiteral("old"), QStringLiteral("keep")}),
                    Stamp, 50000);
        // Out of order and partial: row 2 first, row 0 after it, row 1 not named.
        QVERIFY(mirror.updateInitialsAt({2, 0}, {QStringLiteral("new2"), QStringLiteral("n0")}));
        QCOMPARE(mirror.initials(0), u"n0");
        QVERIFY(!mirror.initialsIsNull(0));
        QCOMPARE(mirror.initials(1), u"old");
        QCOMPARE(mirror.initials(2), u"new2");
        QCOMPARE(listOf(mirror.match(SearchMode::Pinyin, QStringLiteral("n"))), (QList<int>{0, 2}));
        // A whole surrogate pair is kept as it is; half of one forgets the mirror, as its
        // stored form cannot be known here.
        QVERIFY(mirror.updateInitialsAt({1}, {QStringLiteral("a😀")}));
        QCOMPARE(listOf(mirror.match(SearchMode::Pinyin, QStringLiteral("a_"))), QList<int>{1});
        QVERIFY(!mirror.updateInitialsAt({1}, {QString(QChar(0xD83D))}));
        QVERIFY(!mirror.isLoaded());
    }

    // While work on another thread reads the columns, a change is not written into them: the
    // mirror is left behind instead, and what the reader sees stays as it was.
    void heldColumnsNeverChange()
    {
        BankMirror mirror;
        mirror.load(columnsOf({QStringLiteral("q0")}, {QStringLiteral("i0")}), Stamp, 50000);
        const SharedColumn questions = mirror.questionColumn();
        const ChangeStamp after{Stamp.totalChanges + 1, Stamp.dataVersion, Stamp.opening};
        {
            const auto token = mirror.hold();
            QVERIFY(!mirror.recordUpdated(100, QStringLiteral("new"), QStringLiteral("a"), QStringLiteral("n"),
                                          Stamp, after));
            QVERIFY(!mirror.isFreshAt(after));
            QCOMPARE(questions->text(0), QStringLiteral("q0"));
        }
        mirror.load(columnsOf({QStringLiteral("q0")}, {QStringLiteral("i0")}), Stamp, 50000);
        QVERIFY(mirror.recordUpdated(100, QStringLiteral("new"), QStringLiteral("a"), QStringLiteral("n"), Stamp,
                                     after));
        QCOMPARE(mirror.question(0), QStringLiteral("new"));
        QVERIFY(mirror.isFreshAt(after));
    }

    // Random texts and patterns against the bank's own LIKE: wildcards, ASCII letters of both
    // cases, CJK, a character outside the BMP, NULL rows and rows long enough that the search
    // runs over many of them at once. Each pattern is also typed one character at a time, so
    // later keys narrow the earlier hits. The seed is printed for a failure to be replayed.
    // Where most rows hold the text the search marks every place first; its rows must be
    // exactly those the row-by-row matcher finds, also for rows longer than a word of marks,
    // matches running over a row end, NULL rows and matches after a U+0000.
    void denseHitsMatchRowByRow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("one letter") << u"a"_qs;
        QTest::newRow("two letters") << u"aB"_qs;
        QTest::newRow("three letters") << u"abc"_qs;
        QTest::newRow("two characters") << u"中国"_qs;
        QTest::newRow("four characters") << u"国题中国"_qs;
        QTest::newRow("over a row end") << u"cA"_qs;
    }
    void denseHitsMatchRowByRow()
    {
        QFETCH(QString, text);
        QRandomGenerator random(7);
        // One piece holds a U+0000, after which the bank's LIKE reads nothing of the row.
        const QStringList pieces{u"ab"_qs, u"AbC"_qs, u"中国"_qs, u"题"_qs, u"x"_qs,
                                 u"国题中国"_qs, u"c"_qs, u"cab"_qs, QStringView(u"b\0ab", 4).toString()};
        auto column = std::make_shared<TextColumn>();
        for (int row = 0; row < 30000; ++row) {
            QString value;
            // Mostly short rows, some longer than 64 and 128 units.
            const int count = row % 97 == 0 ? 60 : row % 31 == 0 ? 25 : 1 + random.bounded(4);
            for (int k = 0; k < count; ++k)
                value += pieces.at(random.bounded(int(pieces.size())));
            column->append(value, row % 13 == 0);
        }
        QList<int> expected;
        const LikePattern like(text);
        for (int row = 0; row < column->rowCount(); ++row) {
            if (!column->isNull(row) && like.matches(column->likeView(row)))
                expected.append(row);
        }
        QVERIFY(expected.size() * 6 > column->rowCount());
        QCOMPARE(listOf(matchColumn(*column, text)), expected);
    }

    // The presence of units leaves out only rows that cannot hold the text: rows drawn from a
    // wide alphabet, texts with wildcards and both cases, searched with and without it. Rows
    // changed or added after the build are found by their new units.
    void presenceLeavesOutOnlyRowsThatCannotMatch()
    {
        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("seed %u", seed);
        QRandomGenerator random(seed);
        QStringList alphabet{u"a"_qs, u"B"_qs, u"c"_qs, u"D"_qs, u"😀"_qs};
        for (int k = 0; k < 3000; ++k)
            alphabet.append(QChar(0x4E00 + k * 5));
        auto column = std::make_shared<TextColumn>();
        for (int row = 0; row < 20000; ++row) {
            QString made;
            for (int n = 1 + random.bounded(20); n > 0; --n)
                made += alphabet.at(random.bounded(int(alphabet.size())));
            column->append(made, row % 17 == 0);
        }
        UnitPresence presence;
        QVERIFY(presence.build(*column));
        // Mostly pieces of the rows, so that many texts are found, in either case and with
        // wildcards put in.
        int narrowed = 0;
        for (int round = 0; round < 300; ++round) {
            const QString row = column->text(random.bounded(int(column->rowCount())));
            QString pattern = row.mid(random.bounded(int(std::max<qsizetype>(1, row.size()))), 1 + random.bounded(4));
            if (pattern.isEmpty() || round % 5 == 0)
                pattern += alphabet.at(random.bounded(int(alphabet.size())));
            if (round % 3 == 0)
                pattern.insert(random.bounded(int(pattern.size()) + 1), round % 2 ? u'%' : u'_');
            const QString cased = round % 2 ? pattern.toUpper() : pattern;
            QVERIFY2(listOf(matchColumn(*column, cased, nullptr, &presence)) == listOf(matchColumn(*column, cased)),
                     qPrintable(cased));
            qsizetype candidates = 0;
            const std::u16string units = LikePattern(cased).requiredUnits();
            for (const auto &[from, to] : presence.candidates(QStringView(units), column->rowCount()))
                candidates += to - from;
            narrowed += candidates < column->rowCount() / 2 ? 1 : 0;
        }
        QVERIFY(narrowed > 100);

        const QString fresh = u"新鲜"_qs;
        QVERIFY(listOf(matchColumn(*column, fresh, nullptr, &presence)).isEmpty());
        QVERIFY(column->replace(5, u"旧新鲜Zq"_qs, false));
        presence.addRow(5, column->view(5));
        for (int row = 0; row < 200; ++row) {
            QVERIFY(column->append(row == 199 ? u"新鲜"_qs : u"a"_qs, false));
            presence.addRow(column->rowCount() - 1, column->view(column->rowCount() - 1));
        }
        QCOMPARE(listOf(matchColumn(*column, fresh, nullptr, &presence)), (QList<int>{5, 20199}));
        QCOMPARE(listOf(matchColumn(*column, u"鲜zQ"_qs, nullptr, &presence)), QList<int>{5});
    }

    // A large bank's indexes are built after the load returns. A search by readings and a
    // change meanwhile wait for them; what either finds is what a finished build gives.
    void indexesBuiltAfterTheLoad()
    {
        const auto columns = [] {
            MirrorColumns made;
            QRandomGenerator random(11);
            for (int row = 0; row < 40000; ++row) {
                QString question = row % 1000 == 0 ? u"重庆第%1题"_qs.arg(row) : QString();
                for (int n = 0; n < 12; ++n)
                    question += QChar(0x4E00 + random.bounded(3000));
                made.questions->append(question, false, row + 1);
                made.answers->append(u"答%1"_qs.arg(row % 7), false);
                made.initials->append(u"x"_qs, false);
            }
            return made;
        };
        BankMirror built;
        built.load(columns(), Stamp, 50000);
        built.finishIndexBuild();
        BankMirror mirror;
        mirror.load(columns(), Stamp, 50000);
        const QList<int> byReadings = listOf(mirror.match(SearchMode::Pinyin, u"chongqing"_qs, PinyinMatch::AllReadings));
        QVERIFY(!mirror.isBuildingIndexes());
        QCOMPARE(byReadings, listOf(built.match(SearchMode::Pinyin, u"chongqing"_qs, PinyinMatch::AllReadings)));
        for (int row = 0; row < 40000; row += 1000)
            QVERIFY(byReadings.contains(row));

        mirror.load(columns(), Stamp, 50000);
        const ChangeStamp after{Stamp.totalChanges + 1, Stamp.dataVersion, Stamp.opening};
        QVERIFY(mirror.recordUpdated(501, u"量子纠缠的题"_qs, u"答新"_qs, u"lzjcdt"_qs, Stamp, after));
        QVERIFY(!mirror.isBuildingIndexes());
        QCOMPARE(listOf(mirror.match(SearchMode::Question, u"量子纠缠"_qs)), QList<int>{500});
        QCOMPARE(listOf(mirror.match(SearchMode::AnswersOnly, u"答新"_qs)), QList<int>{500});
        QVERIFY(listOf(mirror.match(SearchMode::Pinyin, u"liangzi"_qs, PinyinMatch::AllReadings)).contains(500));
    }

    void randomTextsMatchTheBank()
    {
        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("seed %u", seed);
        QRandomGenerator random(seed);
        const QStringList alphabet{u"%"_qs, u"_"_qs, u"a"_qs, u"A"_qs, u"b"_qs, u"B"_qs, u"z"_qs, u"Z"_qs,
                                   u"中"_qs, u"国"_qs, u"题"_qs, u"😀"_qs, u" "_qs, u"1"_qs, u"é"_qs};
        const auto text = [&](int longest) {
            QString made;
            for (int n = random.bounded(longest + 1); n > 0; --n)
                made += alphabet.at(random.bounded(int(alphabet.size())));
            return made;
        };

        QVERIFY(m_bank.execute(u"create temporary table t (v text)"_qs));
        QVERIFY(m_bank.execute(u"begin"_qs));
        MirrorColumns columns;
        // Enough rows that a search splits the column between two threads.
        for (int row = 0; row < 30000; ++row) {
            const bool null = random.bounded(20) == 0;
            const QString value = null ? QString() : text(row % 50 == 0 ? 40 : 8);
            QVERIFY(m_bank.execute(u"insert into t (v) values (?)"_qs, {null ? QVariant() : QVariant(value)}));
            columns.questions->append(value, null, row + 1);
            columns.answers->append({}, true);
            columns.initials->append({}, true);
        }
        QVERIFY(m_bank.execute(u"commit"_qs));
        BankMirror mirror;
        mirror.load(std::move(columns), Stamp, m_bank.likePatternLimit());

        const auto inBank = [&](const QString &typed) {
            QList<int> rows;
            for (RecordSet r = m_bank.query(u"select rowid from t where v like ? order by rowid"_qs,
                                            {QString(u'%' + typed + u'%')});
                 r.hasRecord(); r.moveNext())
                rows.append(static_cast<int>(r.integer(1)) - 1);
            return rows;
        };
        for (int round = 0; round < 60; ++round) {
            const QString pattern = text(5);
            for (qsizetype typed = 1; typed <= pattern.size(); ++typed) {
                const QString prefix = pattern.left(typed);
                QVERIFY2(listOf(mirror.match(SearchMode::Question, prefix)) == inBank(prefix),
                         qPrintable(u"pattern "_qs + prefix));
            }
        }
        QVERIFY(m_bank.execute(u"drop table t"_qs));
    }
};

QTEST_GUILESS_MAIN(TestBankMirror)
#include "test_bank_mirror.moc"
