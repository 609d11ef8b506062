// The pinyin search by every reading: the rule on single questions, the letters that turn
// rows down before their question is read, the bank's own function, and the in-memory
// search that joins it with the stored initials.

#include "core/platform/pinyin_readings.h"
#include "core/store/bank_mirror.h"
#include "core/store/like_pattern.h"
#include "core/store/pinyin_initials.h"
#include "core/store/question_bank.h"
#include "core/store/reading_match.h"
#include "core/store/statement_channel.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace yz;

namespace {

// Packs the letters into a mask with bit 0 for a up to bit 25 for z, so order and repeats are
// lost: "cq" gives bits 2 and 16, 0x10004. Only lower-case a to z may be passed, since another
// character would shift by a negative or too large amount.
quint32 letters(const char *text)
{
    quint32 bits = 0;
    for (; *text; ++text)
        bits |= 1u << (*text - 'a');
    return bits;
}

// Copies the shared rows into a plain list that QCOMPARE can set against a hand-written one. The
// pointer is followed without a check, so it must not be null. The order is kept, which means
// these comparisons also fail on rows that are right but out of order.
QList<int> listOf(const SharedRows &rows)
{
    return QList<int>(rows->begin(), rows->end());
}

} // namespace

class TestReadingMatch : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir and therefore destroyed before it, so the temporary folder is removed
    // only once the channel is gone.
    StatementChannel m_bank;

private slots:
    // Qt Test runs this once before the other slots and skips them if it fails, so matches() can
    // count on an open bank.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The folder is new, so the bank does not exist yet. Every status other than Failed is
        // accepted here.
        QVERIFY(openBank(m_bank, m_dir.filePath(QStringLiteral("b.kvt")), QStringLiteral("pw")).status !=
                BankOpenResult::Failed);
    }

    void readingTable()
    {
        const PinyinReadings &r = PinyinReadings::instance();
        QVERIFY(r.characterCount() > 20000);
        auto readingsOf = [&](char32_t code) {
            QStringList out;
            for (const quint16 s : r.syllablesOf(r.setOf(code)))
                out << QString::fromLatin1(r.syllable(s).data(), static_cast<qsizetype>(r.syllable(s).size()));
            out.sort();
            return out;
        };
        QVERIFY(readingsOf(U'重').contains(QStringLiteral("zhong")));
        QVERIFY(readingsOf(U'重').contains(QStringLiteral("chong")));
        QVERIFY(readingsOf(U'行').contains(QStringLiteral("hang")));
        QVERIFY(readingsOf(U'行').contains(QStringLiteral("xing")));
        QCOMPARE(readingsOf(U'绿'), (QStringList{QStringLiteral("lu"), QStringLiteral("lv")}));
        QCOMPARE(r.setOf(U'A'), quint16(0));
        QCOMPARE(r.setOf(U'，'), quint16(0));
        QCOMPARE(uint(PinyinReadings::fold(U'Ǘ')), uint(U'v'));
        QCOMPARE(uint(PinyinReadings::fold(U'à')), uint(U'a'));
        QCOMPARE(uint(PinyinReadings::fold(U'Q')), uint(U'q'));
        QCOMPARE(uint(PinyinReadings::fold(U'中')), uint(U'中'));
        // The list of the BMP's characters with readings names every one of them, with its set.
        const std::span<const unsigned int> codes = r.bmpCodes();
        const std::span<const quint16> sets = r.bmpCodeSets();
        QCOMPARE(codes.size(), sets.size());
        qsizetype listed = 0;
        for (char32_t unit = 0; unit < 0x10000; ++unit) {
            if (r.setOf(unit) == 0)
                continue;
            QVERIFY(listed < qsizetype(codes.size()));
            QCOMPARE(codes[size_t(listed)], uint(unit));
            QCOMPARE(sets[size_t(listed)], r.setOf(unit));
            ++listed;
        }
        QCOMPARE(listed, qsizetype(codes.size()));
        // A syllable's sets are the sets that hold it.
        qsizetype held = 0;
        for (int set = 1; set < r.setCount(); ++set) {
            for (const quint16 syllable : r.syllablesOf(quint16(set))) {
                const std::span<const quint16> with = r.setsWith(syllable);
                QVERIFY(std::find(with.begin(), with.end(), quint16(set)) != with.end());
                ++held;
            }
        }
        qsizetype named = 0;
        for (int syllable = 0; syllable < r.syllableCount(); ++syllable)
            named += qsizetype(r.setsWith(syllable).size());
        QCOMPARE(named, held);
    }

    void matches_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("expected");
        auto row = [](const char *name, const char *question, const char *query, bool expected) {
            QTest::newRow(name) << QString::fromUtf8(question) << QString::fromUtf8(query) << expected;
        };
        // 重: zhòng first, chóng as well.
        row("initials, other reading", "重庆是山城", "cq", true);
        row("initials, first reading", "重庆是山城", "zq", true);
        row("full pinyin", "重庆是山城", "chongqing", true);
        row("full then initial", "重庆是山城", "chongq", true);
        row("initial then full", "重庆是山城", "cqing", true);
        row("first reading in full", "重庆是山城", "zhongqing", true);
        row("partial syllables", "重庆是山城", "chonqi", true);
        row("character and pinyin", "重庆是山城", "重qing", true);
        row("pinyin and character", "重庆是山城", "chong庆", true);
        row("tone marks", "重庆是山城", "chóngqìng", true);
        row("tone mark typed after its vowel", "重庆是山城", "cho\xcc\x81ngqing", true);
        row("upper case", "重庆是山城", "CQ", true);
        row("in the middle", "今天重庆下雨", "cqxy", true);
        row("not consecutive", "重的庆", "cq", false);
        row("wrong order", "重庆是山城", "qc", false);
        row("one letter too many", "重庆", "cqq", false);
        row("no such reading", "天气很好", "cq", false);
        // Syllable boundaries.
        row("xian one syllable", "先生", "xian", true);
        row("xian two syllables", "西安", "xian", true);
        row("xi an with a space needs a space", "西安", "xi an", false);
        row("xi an over a space", "西 安", "xi an", true);
        row("zhon + guo", "中国", "zhonguo", true);
        row("two syllables, two characters", "下列说法正确的是", "zhengque", true);
        row("two syllables after a start that fails", "真个正确", "zhengque", true);
        row("two syllables over three characters", "真个确", "zhengque", true);
        row("two syllables apart", "正😀确", "zhengque", false);
        row("syllable past the text", "中国", "zhongguoren", false);
        // Common polyphones.
        row("行 hang", "银行卡", "yinhang", true);
        row("行 xing", "银行卡", "yinxing", true);
        row("长 chang", "长城", "changcheng", true);
        row("长 zhang initials", "长城", "zc", true);
        row("乐 yue", "音乐课", "yinyue", true);
        row("乐 le", "快乐", "kl", true);
        row("还 huan", "还书", "huanshu", true);
        row("还 hai", "还书", "haishu", true);
        row("都 dou", "都是", "ds", true);
        row("都 du", "首都", "shoudu", true);
        row("了 liao", "了解", "liaojie", true);
        row("和 huo", "和面", "huomian", true);
        row("参 shen", "人参", "rens", true);
        row("单 shan", "单县", "shanxian", true);
        // ü.
        row("lv", "绿色", "lvse", true);
        row("lu for lü", "绿色", "luse", true);
        row("lü typed", "绿色", "lǜsè", true);
        // Letters and other characters of the question match themselves.
        row("ASCII in the question", "CPU温度过高", "cpuwd", true);
        row("ASCII without case", "cpu温度", "CPUwendu", true);
        row("digits", "第3题", "d3t", true);
        row("accented letter", "café馆", "cafeg", true);
        row("match begins on an accented letter", "读Écrit书", "ecrits", true);
        row("match begins on the query's own character", "说重庆", "重qing", true);
        row("match begins on a surrogate pair", "看😀重庆", "😀cq", true);
        row("full-width comma between", "重，庆", "c，q", true);
        row("comma is no reading", "重，庆", "cq", false);
        // Left to the stored initials.
        row("percent", "重庆", "c%q", false);
        row("underscore", "重庆", "c_", false);
        row("empty", "重庆", "", false);
    }

    void matches()
    {
        QFETCH(QString, question);
        QFETCH(QString, query);
        QFETCH(bool, expected);
        const ReadingQuery compiled(query);
        QCOMPARE(compiled.matches(question), expected);
        // Prepared for many texts (a table per unit), it reads the text another way to the
        // same answer, and within a longer text too.
        ReadingQuery prepared(query);
        prepared.prepareForManyTexts();
        QCOMPARE(prepared.matches(question), expected);
        const QString padded = u"一，Ab"_qs + question + u"；天"_qs;
        QCOMPARE(prepared.matches(padded), compiled.matches(padded));
        // Where the prepared pass says the first match ends is never past the end of the match
        // that ends first, the shortest start of the text that matches: the next key reads the
        // text from there.
        qsizetype earliest = -1;
        for (qsizetype units = 1; units <= padded.size() && earliest < 0; ++units) {
            if (compiled.matches(QStringView(padded).first(units)))
                earliest = units - 1;
        }
        const qsizetype end = prepared.firstEnd(padded, 0);
        QCOMPARE(end >= 0, earliest >= 0);
        QVERIFY2(end <= earliest, qPrintable(QString::number(end) + u" > "_qs + QString::number(earliest)));
        // A match is never turned down by the letters kept for each row.
        if (expected) {
            QCOMPARE(readingInitials(question) & compiled.requiredInitials(), compiled.requiredInitials());
            QVERIFY(compiled.mayMatch(readingPairs(question)));
        }
        // The bank's function says the same.
        RecordSet r = m_bank.query(QStringLiteral("select yz_readings(?, ?)"), QVariantList{question, query});
        QVERIFY2(r.isValid(), qPrintable(m_bank.lastError()));
        QCOMPARE(r.integer(1) != 0, expected);
        // So does the first match, and it lies where the match is.
        const ReadingQuery::Span span = compiled.firstMatch(question);
        QCOMPARE(span.start >= 0, expected);
        if (expected)
            QVERIFY(compiled.matches(QStringView(question).sliced(span.start, span.length)));
    }

    void longQuery()
    {
        // Past one word of positions: the slower path keeps the same rule.
        QString question;
        QString initials;
        QString full;
        // Forty rounds give a question of 80 characters, a query of 80 initials and one of 360
        // letters, so both queries have more than 64 positions.
        for (int i = 0; i < 40; ++i) {
            question += QStringLiteral("重庆");
            initials += QStringLiteral("cq");
            full += QStringLiteral("chongqing");
        }
        QVERIFY(ReadingQuery(initials).matches(question));
        QVERIFY(ReadingQuery(full).matches(question));
        // The 80 initials already use every character of the question, so one more letter must
        // fail.
        QVERIFY(!ReadingQuery(QString(initials + QStringLiteral("x"))).matches(question));
        // Each "chongqing" takes two characters, so forty of them take all 80 and the span has to
        // be as long as the question.
        QCOMPARE(ReadingQuery(full).firstMatch(question).length, question.size());
    }

    // Start and length count UTF-16 units, as QString does, and not characters.
    void firstMatch_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::newRow("cq") << QStringLiteral("今天重庆下雨") << QStringLiteral("cq") << 2 << 2;
        // 先 alone spells xian at 0 and 西安 would spell it at 1. The earlier start wins.
        QTest::newRow("leftmost") << QStringLiteral("先西安") << QStringLiteral("xian") << 0 << 1;
        QTest::newRow("shortest from there") << QStringLiteral("西安先") << QStringLiteral("xi") << 0 << 1;
        QTest::newRow("letters") << QStringLiteral("CPU温度") << QStringLiteral("uw") << 2 << 2;
        // The units are a at 0, the emoji at 1 and 2, b at 3 and 重 at 4. The match starts at 1 and
        // is 4 units long, though it has only three characters.
        QTest::newRow("surrogate pair") << QStringLiteral("a😀b重") << QStringLiteral("😀bz") << 1 << 4;
        // A start of -1 with length 0 is the whole answer for no match; both values are checked.
        QTest::newRow("none") << QStringLiteral("天气") << QStringLiteral("cq") << -1 << 0;
    }

    void firstMatch()
    {
        QFETCH(QString, question);
        QFETCH(QString, query);
        QFETCH(int, start);
        QFETCH(int, length);
        const ReadingQuery::Span span = ReadingQuery(query).firstMatch(question);
        // The columns hold int, while the span holds qsizetype. QCOMPARE wants both sides of one
        // type, hence the cast.
        QCOMPARE(span.start, qsizetype(start));
        QCOMPARE(span.length, qsizetype(length));
    }

    void requiredInitials_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<quint32>("required");
        QTest::newRow("initials") << QStringLiteral("lzjc") << letters("lzjc");
        // Only letters that begin a character however the query is split may be required. The h,
        // o, n and g of chong can all lie inside one syllable, so c and q are what remains.
        QTest::newRow("full pinyin") << QStringLiteral("chongqing") << letters("cq");
        // 先 takes the whole query as one syllable and 西安 splits it before the a, so the a cannot
        // be required. Asking for it would lose 先.
        QTest::newRow("xian") << QStringLiteral("xian") << letters("x");
        // The typed 重 is not a letter and adds no bit. It also makes sure that the q after it
        // begins a character.
        QTest::newRow("character first") << QStringLiteral("重qing") << letters("q");
        QTest::newRow("upper case") << QStringLiteral("ZQ") << letters("zq");
    }

    void requiredInitials()
    {
        QFETCH(QString, query);
        QFETCH(quint32, required);
        // Equality is asked for in both directions: a bit too many would turn down real matches,
        // and a bit too few would let more rows through than needed.
        QCOMPARE(ReadingQuery(query).requiredInitials(), required);
    }

    // The pairs a query asks for: only neighbouring letters that both begin a character.
    void requiredPairs_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("pairs");
        // Neighbouring pairs overlap, so four initials give three pairs.
        QTest::newRow("initials") << u"lzjc"_qs << u"lz zj jc"_qs;
        // c and q both begin a character but do not stand side by side in the query, so there is
        // no pair to ask for.
        QTest::newRow("whole syllables") << u"chongqing"_qs << u""_qs;
        // The g before the q may be the end of chong, so "gq" is not required. The q and the j
        // after it must each begin a character, since no syllable begins with qj.
        QTest::newRow("syllable then initials") << u"chongqj"_qs << u"qj"_qs;
        QTest::newRow("initials then syllable") << u"cqing"_qs << u"cq"_qs;
        QTest::newRow("after a character") << u"重qj"_qs << u"qj"_qs;
        QTest::newRow("one letter") << u"q"_qs << u""_qs;
    }

    void requiredPairs()
    {
        QFETCH(QString, query);
        QFETCH(QString, pairs);
        ReadingPairs expected;
        // Empty parts are skipped so that a row without pairs adds nothing. Otherwise the empty
        // text would give one empty part, and at(0) would read past its end.
        for (const QString &pair : pairs.split(u' ', Qt::SkipEmptyParts))
            expected.add(pair.at(0).unicode() - u'a', pair.at(1).unicode() - u'a');
        // The expected value is built with the same add() that fills a row's pairs, so pairs that
        // share a bit compare equal too. Only the first PairWords words are compared; exactBits()
        // checks that pair bits stay within them.
        const ReadingPairs got = ReadingQuery(query).requiredPairs();
        for (int word = 0; word < ReadingPairs::PairWords; ++word)
            QCOMPARE(got.bits[word], expected.bits[word]);
    }

    // Every reading's first two letters and every pair of two common letters have a bit that
    // nothing else shares; the other pairs share the bits after those.
    void exactBits()
    {
        const PinyinReadings &readings = PinyinReadings::instance();
        for (int syllable = 0; syllable < readings.syllableCount(); ++syllable) {
            const std::string_view letters = readings.syllable(syllable);
            if (letters.size() >= 2)
                QVERIFY2(ReadingPairs::startIsExact(letters[0] - 'a', letters[1] - 'a'), letters.data());
            // Three, four and five letters take bits of their length after the two-letter starts.
            int first = ReadingPairs::StartBits;
            for (size_t length = 3; length <= 5; ++length) {
                const int bits = ReadingPairs::LongStartBits[length - 3];
                if (letters.size() >= length) {
                    const int bit = ReadingPairs::longStartBit(letters.substr(0, length));
                    QVERIFY2(bit >= first && bit < first + bits, letters.data());
                }
                first += bits;
            }
        }
        QCOMPARE(ReadingPairs::longStartBit("xqz"), -1);
        QCOMPARE(ReadingPairs::longStartBit("liangz"), -1);
        QVERIFY(!ReadingPairs::longStartIsExact("xqz"));
        // The starts of many everyday characters are kept exactly, a rare one is not.
        for (const char *start : {"lia", "lian", "liang", "zhe", "zhen", "zheng", "cho", "chen", "chong"})
            QVERIFY2(ReadingPairs::longStartIsExact(start), start);
        QVERIFY(!ReadingPairs::longStartIsExact("biang"));
        // An exact start's bit is taken by no other start.
        QHash<int, int> longStartsOn;
        QSet<int> exactLongStarts;
        QSet<QByteArray> distinct;
        for (int syllable = 0; syllable < readings.syllableCount(); ++syllable) {
            const std::string_view letters = readings.syllable(syllable);
            for (size_t length = 3; length <= 5 && length <= letters.size(); ++length)
                distinct.insert(QByteArray(letters.data(), static_cast<qsizetype>(length)));
        }
        for (const QByteArray &start : distinct) {
            const int bit = ReadingPairs::longStartBit(std::string_view(start.constData(), size_t(start.size())));
            ++longStartsOn[bit];
            if (ReadingPairs::longStartIsExact(std::string_view(start.constData(), size_t(start.size()))))
                exactLongStarts.insert(bit);
        }
        QCOMPARE(exactLongStarts.size(), ReadingPairs::ExactLongStarts[0] + ReadingPairs::ExactLongStarts[1] +
                                             ReadingPairs::ExactLongStarts[2]);
        for (const int bit : exactLongStarts)
            QCOMPARE(longStartsOn.value(bit), 1);
        // Bit -> how many pairs (starts) take it, and whether one of them is kept exactly.
        QHash<int, int> pairsOn;
        QHash<int, int> startsOn;
        QSet<int> exactPairs;
        QSet<int> exactStarts;
        for (int first = 0; first < 26; ++first) {
            for (int second = 0; second < 26; ++second) {
                const int pair = ReadingPairs::pairBit(first, second);
                const int start = ReadingPairs::startBit(first, second);
                QVERIFY(pair >= 0 && pair < ReadingPairs::PairWords * 64);
                QVERIFY(start >= 0 && start < ReadingPairs::StartBits);
                ++pairsOn[pair];
                ++startsOn[start];
                if (ReadingPairs::pairIsExact(first, second))
                    exactPairs.insert(pair);
                if (ReadingPairs::startIsExact(first, second))
                    exactStarts.insert(start);
            }
        }
        QCOMPARE(exactPairs.size(), ReadingPairs::CommonCount * ReadingPairs::CommonCount);
        for (const int bit : exactPairs)
            QCOMPARE(pairsOn.value(bit), 1);
        for (const int bit : exactStarts)
            QCOMPARE(startsOn.value(bit), 1);
        QVERIFY(ReadingPairs::pairIsExact('z' - 'a', 'q' - 'a') && !ReadingPairs::pairIsExact('l' - 'a', 'i' - 'a'));
    }

    // A query of three to five letters that begins a reading is decided by its start's bit
    // when no other start shares it.
    void wholeStart_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("decided");
        // A text with a character whose reading begins with the query, and one that matches it
        // over several characters without such a character.
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("spread");
        QTest::newRow("three letters") << u"lia"_qs << true << u"两"_qs << u"力啊"_qs;
        QTest::newRow("four") << u"lian"_qs << true << u"两"_qs << u"力安"_qs;
        QTest::newRow("five") << u"LIANG"_qs << true << u"两"_qs << u"连个"_qs;
        QTest::newRow("tone marks") << u"liàng"_qs << true << u"两"_qs << u"力昂"_qs;
        QTest::newRow("two syllables") << u"liangz"_qs << false << QString() << QString();
        QTest::newRow("six letters, one reading") << u"zhuang"_qs << false << QString() << QString();
        QTest::newRow("a rare start") << u"biang"_qs << false << QString() << QString();
        QTest::newRow("no reading begins so") << u"lzj"_qs << false << QString() << QString();
        QTest::newRow("two letters") << u"li"_qs << false << QString() << QString();
        QTest::newRow("not all letters") << u"li1"_qs << false << QString() << QString();
    }

    void wholeStart()
    {
        QFETCH(QString, query);
        QFETCH(bool, decided);
        QFETCH(QString, whole);
        QFETCH(QString, spread);
        const ReadingQuery compiled(query);
        const ReadingQuery::RowBit bit = compiled.wholeStart();
        QCOMPARE(bit.kind == ReadingQuery::RowBit::Start, decided);
        if (!decided)
            return;
        std::string letters;
        for (const char32_t letter : compiled.folded())
            letters.push_back(static_cast<char>(letter));
        QCOMPARE(int(bit.bit), ReadingPairs::longStartBit(letters));
        QVERIFY(readingPairs(whole).hasStartBit(bit.bit));
        QVERIFY(compiled.matches(whole));
        QVERIFY(!readingPairs(spread).hasStartBit(bit.bit));
        QVERIFY(compiled.matches(spread));
    }

    // Which bits decide a query, and which of them say it matches.
    void decidingBits_data()
    {
        // The text before the slash names the bits that prove a match, and the text after it those
        // that only suggest one, so that the row still has to be checked. A bare slash means that
        // no single bit settles the query.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("bits");
        QTest::newRow("one letter") << u"q"_qs << u"letter/"_qs;
        QTest::newRow("two initials") << u"zq"_qs << u"pair/"_qs;
        QTest::newRow("upper case") << u"ZQ"_qs << u"pair/"_qs;
        // "zh" is met either by one character read zh... or by two neighbours that begin with z
        // and h. Both bits are exact, so either one is enough.
        QTest::newRow("a syllable's beginning") << u"zh"_qs << u"pair start/"_qs;
        // The beginning "li" has a bit of its own, as in 力. The pair shares its bit with other
        // pairs, so a hit there may come from another pair.
        QTest::newRow("a pair only Latin letters give") << u"li"_qs << u"start/pair"_qs;
        // No reading begins with xa, which leaves only the pair of neighbours, and its bit is
        // shared.
        QTest::newRow("a rare pair") << u"xa"_qs << u"/pair"_qs;
        // A row can hold "lz" in one place and "zj" in another, so even both pair bits would not
        // prove the three letters in a row.
        QTest::newRow("three letters") << u"lzj"_qs << u"/"_qs;
        QTest::newRow("not letters") << u"z1"_qs << u"/"_qs;
        QTest::newRow("a wildcard") << u"z%"_qs << u"/"_qs;
    }

    void decidingBits()
    {
        QFETCH(QString, query);
        QFETCH(QString, bits);
        // Names the kinds in the order the list holds them. The order is part of the comparison:
        // "start pair" would not equal "pair start".
        auto kinds = [](const std::vector<ReadingQuery::RowBit> &list) {
            QStringList names;
            for (const ReadingQuery::RowBit bit : list) {
                names << (bit.kind == ReadingQuery::RowBit::Letter ? u"letter"_qs
                          : bit.kind == ReadingQuery::RowBit::Pair ? u"pair"_qs
                          : bit.kind == ReadingQuery::RowBit::Start ? u"start"_qs
                                                                     : u"any"_qs);
            }
            return names.join(u' ');
        };
        const ReadingQuery compiled(query);
        QCOMPARE(kinds(compiled.deciding().exact) + u'/' + kinds(compiled.deciding().maybe), bits);
    }

    void readingPairsOfText()
    {
        // 重 zhòng chóng tóng beside 庆 qìng; the comma parts neighbours.
        ReadingPairs expected;
        for (const char *pair : {"zq", "cq", "tq"})
            expected.add(pair[0] - 'a', pair[1] - 'a');
        const ReadingPairs got = readingPairs(u"重庆"_qs);
        for (int word = 0; word < ReadingPairs::PairWords; ++word)
            QCOMPARE(got.bits[word], expected.bits[word]);
        const ReadingPairs apart = readingPairs(u"重，庆"_qs);
        QVERIFY(apart.hasNoPairs());
        // zhong, chong, qing: the first two letters of each reading.
        QVERIFY(apart.hasStart('z' - 'a', 'h' - 'a') && apart.hasStart('c' - 'a', 'h' - 'a') &&
                apart.hasStart('q' - 'a', 'i' - 'a'));
        // And their first three, four and five.
        for (const char *start : {"zho", "cho", "ton", "qin", "zhon", "chon", "tong", "qing", "zhong", "chong"})
            QVERIFY2(apart.hasStartBit(ReadingPairs::longStartBit(start)), start);
        QVERIFY(!apart.hasStartBit(ReadingPairs::longStartBit("zhang")));
        // A query beginning "li" needs a reading beginning so (力 lì) or an l and an i side by side.
        QVERIFY(ReadingQuery(u"li"_qs).mayMatch(readingPairs(u"力气"_qs)));
        QVERIFY(!ReadingQuery(u"li"_qs).mayMatch(readingPairs(u"天气"_qs)));
        QVERIFY(ReadingQuery(u"li"_qs).mayMatch(readingPairs(u"Li天"_qs)));
        // The same pass gives the row's letters.
        quint32 letters = 0;
        readingPairs(u"重庆A"_qs, &letters);
        QCOMPARE(letters, readingInitials(u"重庆A"_qs));
    }

    // Queries spelled from the readings of a question's own characters (whole, partial or
    // initials, a Latin letter as itself) always match it, and the letters kept for its row
    // never turn it down.
    void spelledQueriesPassTheFilters()
    {
        const QStringList questions = {u"重庆长江大桥的长度是多少？"_qs, u"银行还款和还书都要参加单位会议"_qs,
                                       u"CPU温度过高了怎么办"_qs, u"乐曲中的和声与和弦"_qs};
        const PinyinReadings &readings = PinyinReadings::instance();
        // The seed is fixed, so each run draws the same queries and a failure can be repeated.
        QRandomGenerator random(20261216);
        for (int round = 0; round < 3000; ++round) {
            const QString &question = questions.at(random.bounded(int(questions.size())));
            const int from = random.bounded(int(question.size()));
            // bounded() leaves out its upper end. As "from" lies below the size, at least one
            // character remains, so the bound is at least 1 and the count runs from 1 to 5 without
            // passing the end.
            const int count = 1 + random.bounded(std::min<int>(5, int(question.size()) - from));
            QString query;
            for (int i = from; i < from + count; ++i) {
                // One unit is one character here because the questions above hold nothing outside
                // the BMP. Adding an emoji to them would split it.
                const char16_t unit = question.at(i).unicode();
                const quint16 set = readings.setOf(unit);
                // A character with readings may also be typed as itself.
                if (set == 0 || random.bounded(6) == 0) {
                    query += QChar(unit);
                    continue;
                }
                const auto syllables = readings.syllablesOf(set);
                // Any of the character's readings may be drawn, and the next character draws its
                // own, so first and other readings are mixed within one query.
                const std::string_view reading =
                    readings.syllable(syllables[size_t(random.bounded(int(syllables.size())))]);
                // From one letter up to the whole reading, so chong can be typed as c, ch, cho,
                // chon or chong.
                const int length = 1 + random.bounded(int(reading.size()));
                query += QString::fromLatin1(reading.data(), length);
            }
            const ReadingQuery compiled(query);
            // A draw that does not compile to a usable query promises no match and is passed over.
            if (!compiled.isUsable())
                continue;
            QVERIFY2(compiled.matches(question), qPrintable(query));
            QVERIFY2((readingInitials(question) & compiled.requiredInitials()) == compiled.requiredInitials(),
                     qPrintable(query));
            quint32 initials = 0;
            const ReadingPairs pairs = readingPairs(question, &initials);
            QVERIFY2(compiled.mayMatch(pairs), qPrintable(query));
            // Both filters get the results of one pass over the question. The query was built from
            // that question, so a refusal by either is a lost match.
            QVERIFY2(compiled.maySpell(initials, pairs), qPrintable(query));
        }
    }

    // The spelling test turns down texts whose characters hold every letter of the query but
    // in no order that spells it.
    void spellingTurnsDownTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("spelled");
        auto row = [](const char *name, const char16_t *text, const char16_t *query, bool spelled) {
            QTest::newRow(name) << QString::fromUtf16(text) << QString::fromUtf16(query) << spelled;
        };
        row("in order", u"重庆", u"chongqing", true);
        row("the other way round", u"庆重", u"chongqing", false);
        row("apart", u"重的庆", u"chongqing", false);
        row("initials in order", u"重庆", u"cq", true);
        row("initials the other way round", u"庆重", u"cq", false);
        row("no character begins with the first two letters", u"苍青", u"chongq", false);
        row("another syllable of the first two letters", u"出轻", u"chongqing", false);
        row("a syllable of the first three letters", u"冲青", u"chongqing", true);
        row("a letter as itself", u"CPU温度", u"cpuwd", true);
        row("the query's own character between", u"说重庆", u"说cq", true);
        row("a digit between", u"第3题", u"d3t", true);
    }

    void spellingTurnsDownTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(bool, spelled);
        quint32 initials = 0;
        const ReadingPairs pairs = readingPairs(text, &initials);
        const ReadingQuery compiled(query);
        // In general this test may let a text through that does not match. The texts in the table
        // are ones it is expected to decide correctly, so the answer is compared in both
        // directions.
        QCOMPARE(compiled.maySpell(initials, pairs), spelled);
        // Never stricter than the match itself.
        if (compiled.matches(text))
            QVERIFY(spelled);
    }

    void readingInitialsOfText()
    {
        // 重 zhòng chóng tóng, 庆 qìng, and the letter itself.
        QCOMPARE(readingInitials(QStringLiteral("重庆A")), letters("zctqa"));
        // Punctuation and digits have no bit, so a text made of them alone has an empty mask.
        QCOMPARE(readingInitials(QStringLiteral("，。123")), 0u);
    }

    void mirrorJoinsBothInBankOrder_data()
    {
        QTest::addColumn<QString>("text");
        // The list mixes initials, whole and partial syllables, a typed character, LIKE wildcards
        // and a text that is found nowhere. "%" and "c_" act as patterns on the stored initials,
        // while the readings find nothing for them.
        for (const char *text : {"cq", "zq", "chongqing", "zhongq", "xian", "xi", "重qing", "c", "q", "hang",
                                 "yh", "%", "c_", "zg", "no such", "CQ"})
            QTest::newRow(text) << QString::fromUtf8(text);
    }

    void mirrorJoinsBothInBankOrder()
    {
        QFETCH(QString, text);
        // The third row is null in both columns. It must not be found by either half, not even by
        // "%".
        const QList<QVariant> questions{QStringLiteral("重庆火锅"), QStringLiteral("中国银行"), QVariant(),
                                        QStringLiteral("西安古城"),  QStringLiteral("先生"),     QStringLiteral("abc"),
                                        QStringLiteral("重庆"),      QStringLiteral("行长")};
        // The stored initials as the designed search made them, first readings only, and one
        // that no longer fits its question.
        const QList<QVariant> initials{QStringLiteral("zqhg"), QStringLiteral("zgyx"), QVariant(),
                                       QStringLiteral("xagc"), QStringLiteral("xs"),   QStringLiteral("abc"),
                                       QStringLiteral("cq"),   QStringLiteral("xz")};
        MirrorColumns columns;
        for (qsizetype i = 0; i < questions.size(); ++i) {
            // The ids start at 100 while rows start at 0. The search answers with rows, so an id
            // returned by mistake would show at once.
            columns.questions->append(questions.at(i).toString(), questions.at(i).isNull(), 100 + i);
            columns.answers->append(QStringLiteral("answer"), false);
            columns.initials->append(initials.at(i).toString(), initials.at(i).isNull());
        }
        BankMirror mirror;
        mirror.load(columns, ChangeStamp{3, 1, 7}, 50000);

        const LikePattern designed(text);
        const ReadingQuery byReadings(text);
        QList<int> expectedOff;
        QList<int> expectedOn;
        // Rows are tried in order and added once even if both halves find them. For "cq" the
        // stored initials give row 6 alone, and the readings add row 0, so the lists are {6} and
        // {0, 6}.
        for (int row = 0; row < questions.size(); ++row) {
            const bool like = !initials.at(row).isNull() && designed.matches(initials.at(row).toString());
            const bool reading = !questions.at(row).isNull() && byReadings.matches(questions.at(row).toString());
            if (like)
                expectedOff << row;
            if (like || reading)
                expectedOn << row;
        }
        QCOMPARE(listOf(mirror.match(SearchMode::Pinyin, text, PinyinMatch::StoredInitials)), expectedOff);
        QCOMPARE(listOf(mirror.match(SearchMode::Pinyin, text, PinyinMatch::AllReadings)), expectedOn);
        // The question search is never widened.
        const LikePattern question(text);
        QList<int> questionHits;
        for (int row = 0; row < questions.size(); ++row) {
            if (!questions.at(row).isNull() && question.matches(questions.at(row).toString()))
                questionHits << row;
        }
        // Even with every reading switched on, the question search must answer with the plain LIKE
        // on the question text.
        QCOMPARE(listOf(mirror.match(SearchMode::Question, text, PinyinMatch::AllReadings)), questionHits);
    }

    void typingNarrowsToTheSameRows_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("few earlier hits") << QStringLiteral("chongqingxia");
        // Every row matches the first keys: the earlier hits are narrowed all the same.
        QTest::newRow("every row at first") << QStringLiteral("meiyoushenme1");
    }
    void typingNarrowsToTheSameRows()
    {
        QFETCH(QString, query);
        // Long enough that both halves of a split search hold rows.
        MirrorColumns columns;
        const QStringList texts{QStringLiteral("今天重庆下雨"), QStringLiteral("中国银行"), QStringLiteral("长城很长"),
                                QStringLiteral("西安"), QStringLiteral("没有什么")};
        for (int i = 0; i < 60000; ++i) {
            const QString &t = texts.at(i % texts.size());
            // Every 97th row holds one of the five texts as it is. As 97 and 5 have no common
            // factor, all five turn up among them. The other rows are 没有什么 followed by their own
            // number.
            const QString q = i % 97 == 0 ? t : QStringLiteral("没有什么") + QString::number(i);
            columns.questions->append(q, false, i + 1);
            columns.answers->append(QStringLiteral("a"), false);
            // No beginning of either query is "x", so the stored initials find nothing and each
            // hit comes from the readings.
            columns.initials->append(QStringLiteral("x"), false);
        }
        // This mirror is loaded once and sees each longer query after the shorter one, so it can
        // start from its earlier hits.
        BankMirror typed;
        typed.load(columns, ChangeStamp{3, 1, 7}, 50000);
        BankMirror fresh;
        for (qsizetype n = 1; n <= query.size(); ++n) {
            // Loaded anew before each key, so this mirror has no earlier hits to start from and
            // searches in full. Without the reload both sides would take the same path and the
            // comparison would prove little.
            fresh.load(columns, ChangeStamp{3, 1, 7}, 50000);
            const QString text = query.left(n);
            QCOMPARE(listOf(typed.match(SearchMode::Pinyin, text, PinyinMatch::AllReadings)),
                     listOf(fresh.match(SearchMode::Pinyin, text, PinyinMatch::AllReadings)));
        }
        // Two empty lists would also be equal, so the finished query must find something.
        QVERIFY(!typed.match(SearchMode::Pinyin, query, PinyinMatch::AllReadings)->empty());
    }

    // A row found by a character whose reading begins with the whole query is not read, so
    // where its match ends is not known: the next key reads it from its start, not from where
    // an earlier, unrelated search left off ("chongqing" ends far along these rows).
    void rowsDecidedByTheirStartAreReadWholeNext()
    {
        MirrorColumns columns;
        const QString far = u"先生"_qs + u"天"_qs.repeated(30) + u"重庆"_qs;
        for (int i = 0; i < 20000; ++i) {
            columns.questions->append(i % 3 == 0 ? far : u"没有什么"_qs, false, i + 1);
            columns.answers->append(u"a"_qs, false);
            columns.initials->append(u"x"_qs, false);
        }
        BankMirror mirror;
        mirror.load(columns, ChangeStamp{3, 1, 7}, 50000);
        const int expected = (20000 + 2) / 3;
        QCOMPARE(static_cast<int>(mirror.match(SearchMode::Pinyin, u"chongqing"_qs, PinyinMatch::AllReadings)->size()), expected);
        QVERIFY(ReadingQuery(u"xian"_qs).wholeStart().kind == ReadingQuery::RowBit::Start);
        QCOMPARE(static_cast<int>(mirror.match(SearchMode::Pinyin, u"xian"_qs, PinyinMatch::AllReadings)->size()), expected);
        QCOMPARE(static_cast<int>(mirror.match(SearchMode::Pinyin, u"xians"_qs, PinyinMatch::AllReadings)->size()), expected);
    }

    // The mirror's search over many rows (both threads, many words of rows, rows added across
    // a chunk of the index) finds exactly the rows that trying the query on each question
    // finds, the stored initials' hits joined, while each key narrows the earlier hits; texts
    // hold characters outside the BMP, with readings and without.
    void manyRowsMatchTheQueryRowByRow_data()
    {
        QTest::addColumn<QString>("query");
        for (const char *query : {"cq", "zq", "zhongq", "xian", "hzx", "yhcz", "jc", "a1", "lexa", "qj", "axa", "jcqh",
                                  "yinhang", "changh"})
            QTest::newRow(query) << QString::fromUtf8(query);
    }

    void manyRowsMatchTheQueryRowByRow()
    {
        QFETCH(QString, query);
        const PinyinReadings &readings = PinyinReadings::instance();
        // A character outside the BMP with a reading that begins with j.
        char32_t outside = 0x20000;
        while (readings.setOf(outside) == 0 || !(readings.initialsOf(readings.setOf(outside)) & (1u << ('j' - 'a'))))
            ++outside;
        QString alphabet = u"重庆长行银乐和单西安先A b1，"_qs;
        // A character that adds nothing to the stored initials, so that letters on both sides
        // of it sit side by side there, where the search by readings sees them apart.
        char16_t silent = 0x100;
        while (InitialsByUnit::table()[silent] != 0 || readings.setOf(silent) != 0 ||
               PinyinReadings::fold(silent) != silent)
            ++silent;
        alphabet += QChar(silent);
        const QString withReadings = QString::fromUcs4(&outside, 1);
        const QString without = QString::fromUcs4(U"\U0001F600", 1);
        QRandomGenerator random(20261216);
        auto text = [&] {
            QString out;
            // Mostly short texts, where every edge is near; now and then a long one, over
            // which the passes skip many units.
            for (int length = random.bounded(8) == 0 ? random.bounded(90) : random.bounded(14); length > 0; --length) {
                const int pick = random.bounded(int(alphabet.size()) + 2);
                out += pick == alphabet.size() ? withReadings : pick > alphabet.size() ? without : QString(alphabet.at(pick));
            }
            return out;
        };
        // Stored initials: usually first readings by the designed rule, sometimes anything.
        auto initialsOf = [&](const QString &question) {
            return random.bounded(20) == 0 ? text().toLower() : pinyinInitials(question);
        };
        QList<QVariant> questions;
        QList<QVariant> initials;
        MirrorColumns columns;
        const int rows = 4096 * 17 - 2;
        for (int i = 0; i < rows; ++i) {
            const QVariant question = random.bounded(50) == 0 ? QVariant() : QVariant(text());
            const QVariant stored = question.isNull() ? QVariant() : QVariant(initialsOf(question.toString()));
            questions << question;
            initials << stored;
            columns.questions->append(question.toString(), question.isNull(), i + 1);
            columns.answers->append(QStringLiteral("a"), false);
            columns.initials->append(stored.toString(), stored.isNull());
        }
        BankMirror mirror;
        ChangeStamp stamp{3, 1, 7};
        // The second load stops the first one's index build; only its own is used.
        mirror.load(columns, stamp, 50000);
        mirror.load(columns, stamp, 50000);
        auto expected = [&](const QString &typed) {
            const LikePattern designed(typed);
            const ReadingQuery rowByRow(typed);
            QList<int> found;
            for (int row = 0; row < questions.size(); ++row) {
                if ((!initials.at(row).isNull() && designed.matches(initials.at(row).toString())) ||
                    (!questions.at(row).isNull() && rowByRow.matches(questions.at(row).toString())))
                    found << row;
            }
            return found;
        };
        auto typeQuery = [&] {
            for (qsizetype n = 1; n <= query.size(); ++n) {
                const QString typed = query.left(n);
                QCOMPARE(listOf(mirror.match(SearchMode::Pinyin, typed, PinyinMatch::AllReadings)), expected(typed));
            }
        };
        typeQuery();
        QVERIFY(!expected(query).isEmpty());
        // New rows, the last ones in a chunk of their own.
        for (int i = 0; i < 4; ++i) {
            const QString question = text() + u"重庆"_qs;
            const QString stored = initialsOf(question);
            const ChangeStamp next{stamp.totalChanges + 1, stamp.dataVersion, stamp.opening};
            QVERIFY(mirror.recordInserted(rows + i + 1, question, u"a"_qs, stored, stamp, next));
            stamp = next;
            questions << question;
            initials << stored;
        }
        typeQuery();
    }

    // The stored initials are searched through the letters and pairs the index keeps of them,
    // switch on and off: upper-case letters, punctuation, a U+0000 (the bank's LIKE reads no
    // further), and initials replaced later, one of them while the index is being built on a
    // large bank, some losing a letter or a pair that a search of one or two letters, decided by
    // the index alone, must no longer find.
    void storedInitialsThroughTheIndex_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("built in place") << 300;
        QTest::newRow("built in the background") << 30000;
    }

    void storedInitialsThroughTheIndex()
    {
        QFETCH(int, rows);
        QRandomGenerator random(20261217);
        auto pick = [&](const QStringList &alphabet, int longest) {
            QString out;
            for (int length = random.bounded(longest + 1); length > 0; --length)
                out += alphabet.at(random.bounded(int(alphabet.size())));
            return out;
        };
        const QStringList storedAlphabet{u"a"_qs, u"A"_qs, u"b"_qs, u"B"_qs, u"x"_qs, u"X"_qs, u"z"_qs, u"q"_qs,
                                         u"1"_qs, u" "_qs, u"，"_qs, u"中"_qs, QString(QChar(0)), u"é"_qs, u"i"_qs};
        const QStringList questionAlphabet{u"重"_qs, u"庆"_qs, u"西"_qs, u"安"_qs, u"先"_qs, u"行"_qs,
                                           u"A"_qs,  u" "_qs,  u"b"_qs,  u"1"_qs, u"I"_qs};
        // Half the stored initials are the question's own, as the bank keeps them (cut to the
        // stored length): those are read off the question.
        auto initialsFor = [&](const QVariant &question) {
            if (!question.isNull() && random.bounded(2) == 0)
                return QVariant(QuestionBank::storedInitials(pinyinInitials(question.toString())));
            return random.bounded(30) == 0 ? QVariant() : QVariant(pick(storedAlphabet, 3));
        };
        QList<QVariant> questions;
        QList<QVariant> initials;
        MirrorColumns columns;
        for (int i = 0; i < rows; ++i) {
            QVariant question = random.bounded(30) == 0 ? QVariant() : QVariant(pick(questionAlphabet, 6));
            // Past the stored length the question's initials are not kept: "zq" is found in
            // the short one only (by readings the comma stands between 重 and 庆 in both).
            if (i == rows / 3)
                question = QString(u"安"_qs.repeated(QuestionBank::InitialsLength) + u"重，庆"_qs);
            if (i == rows / 3 + 1)
                question = QString(u"安"_qs.repeated(10) + u"重，庆"_qs);
            QVariant stored = initialsFor(question);
            if (i == rows / 3)
                stored = u"zq"_qs;
            if (i == rows / 3 + 1)
                stored = QuestionBank::storedInitials(pinyinInitials(question.toString()));
            questions << question;
            initials << stored;
            columns.questions->append(question.toString(), question.isNull(), i + 1);
            columns.answers->append(u"a"_qs, false);
            columns.initials->append(stored.toString(), stored.isNull());
        }
        BankMirror mirror;
        const ChangeStamp stamp{3, 1, 7};
        mirror.load(columns, stamp, 50000);
        auto check = [&](const char *when) {
            for (const char *query : {"a", "A", "x", "z", "ab", "AB", "xa", "bxa", "zq", "cq", "a1", "中a", "x b",
                                      " ", "xian", "qa", "bx", "XB", "zh", "ch", "qz", "xx", "zx", "xi", "ai", "bi",
                                      "xia", "chong"}) {
                const QString text = QString::fromUtf8(query);
                const LikePattern designed(text);
                const ReadingQuery byReadings(text);
                QList<int> off;
                QList<int> on;
                for (int row = 0; row < questions.size(); ++row) {
                    const QString stored = initials.at(row).toString();
                    const bool like = !initials.at(row).isNull() && designed.matches(stored.left(stored.indexOf(QChar(0))));
                    if (like)
                        off << row;
                    if (like || (!questions.at(row).isNull() && byReadings.matches(questions.at(row).toString())))
                        on << row;
                }
                const QByteArray where = QByteArray(when) + " " + query;
                QVERIFY2(listOf(mirror.match(SearchMode::Pinyin, text, PinyinMatch::StoredInitials)) == off,
                         where.constData());
                QVERIFY2(listOf(mirror.match(SearchMode::Pinyin, text, PinyinMatch::AllReadings)) == on,
                         where.constData());
            }
        };
        auto replaceSome = [&] {
            std::vector<int> changed;
            QStringList texts;
            for (int row = random.bounded(5); row < rows; row += 1 + random.bounded(7)) {
                if (initials.at(row).isNull())
                    continue;
                const QVariant text = initialsFor(questions.at(row));
                if (text.isNull())
                    continue;
                changed.push_back(row);
                texts << text.toString();
                initials[row] = text;
            }
            QVERIFY(mirror.updateInitialsAt(changed, texts));
        };
        QVERIFY(listOf(mirror.match(SearchMode::Pinyin, u"zq"_qs, PinyinMatch::AllReadings)).contains(rows / 3));
        // The long question's own initials in place of "zq": its row keeps the bits of "zq".
        const QString cut = QuestionBank::storedInitials(pinyinInitials(questions.at(rows / 3).toString()));
        QVERIFY(mirror.updateInitialsAt({rows / 3}, {cut}));
        initials[rows / 3] = cut;
        const QList<int> zq = listOf(mirror.match(SearchMode::Pinyin, u"zq"_qs, PinyinMatch::AllReadings));
        QVERIFY(!zq.contains(rows / 3));
        QVERIFY(zq.contains(rows / 3 + 1));
        // Right after the load, while a large bank's index is still being built.
        replaceSome();
        check("after the load");
        replaceSome();
        check("replaced again");
    }

    // Takes a bank of one row through an update, an insert and a removal, and searches after each.
    // The edits go by id, counted from 1 here, while the searches answer with rows, counted from
    // 0.
    void editsKeepTheLetters()
    {
        MirrorColumns columns;
        columns.questions->append(QStringLiteral("天气"), false, 1);
        columns.answers->append(QStringLiteral("a"), false);
        columns.initials->append(QStringLiteral("tq"), false);
        BankMirror mirror;
        const ChangeStamp first{3, 1, 7};
        mirror.load(columns, first, 50000);
        // 天气 begins with t and q only, so the row has no c. A later hit for "cq" can come only
        // from masks made anew by the update.
        QVERIFY(mirror.match(SearchMode::Pinyin, QStringLiteral("cq"), PinyinMatch::AllReadings)->empty());
        const ChangeStamp second{4, 1, 7};
        QVERIFY(mirror.recordUpdated(1, QStringLiteral("重庆"), QStringLiteral("a"), QStringLiteral("zq"), first,
                                     second));
        // The stored initials are now "zq", so "cq" is found through the reading chong alone.
        QCOMPARE(listOf(mirror.match(SearchMode::Pinyin, QStringLiteral("cq"), PinyinMatch::AllReadings)),
                 QList<int>{0});
        const ChangeStamp third{5, 1, 7};
        QVERIFY(mirror.recordInserted(2, QStringLiteral("长城"), QStringLiteral("a"), QStringLiteral("zc"), second,
                                      third));
        // 长城 is stored as "zc". "cc" needs the reading chang, so the new row must have got its
        // reading letters when it was inserted.
        QCOMPARE(listOf(mirror.match(SearchMode::Pinyin, QStringLiteral("cc"), PinyinMatch::AllReadings)),
                 QList<int>{1});
        const ChangeStamp fourth{6, 1, 7};
        QVERIFY(mirror.recordRemoved(1, third, fourth));
        QVERIFY(mirror.match(SearchMode::Pinyin, QStringLiteral("cq"), PinyinMatch::AllReadings)->empty());
        // The removed row keeps its place with empty masks: 长城 has not moved into row 0, or its
        // letters would show here. With no bits set, the filters pass the row over.
        QCOMPARE(mirror.readingInitialsAt(0), 0u);
        QVERIFY(mirror.readingPairsAt(0).isEmpty());
    }
};

// Runs with a QCoreApplication and without a display, as nothing here draws. The moc output is
// included below because the class with Q_OBJECT is defined in this source file itself.
QTEST_GUILESS_MAIN(TestReadingMatch)
#include "test_reading_match.moc"
