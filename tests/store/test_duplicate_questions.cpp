/*
 * Checks how questions are folded for comparison and how records whose folded questions are equal
 * are grouped. Data rows hold plain records, sourceOf wraps them in the callbacks that
 * findDuplicateQuestions reads from, and describe turns the found groups into one short string
 * that can be compared as a whole. Order is part of what is checked: groups come in the order of
 * their first record, and records within a group in source order. A last case takes the same path
 * with 132000 records.
 */
#include "core/store/duplicate_questions.h"

#include <QTest>

using namespace yz;

namespace {

struct Record {
    qint64 id;
    QString question;
    QString answer;
};

QuestionSource sourceOf(const QList<Record> &records)
{
    // The callbacks share ownership of one heap copy, so the source stays usable after this
    // function returns and the caller's list is gone. The question and answer callbacks return
    // views into that copy, which is never changed, so a view holds for as long as one of the
    // callbacks lives.
    auto copy = std::make_shared<QList<Record>>(records);
    QuestionSource source;
    source.count = copy->size();
    source.id = [copy](qsizetype i) { return copy->at(i).id; };
    source.question = [copy](qsizetype i) { return QStringView(copy->at(i).question); };
    source.answer = [copy](qsizetype i) { return QStringView(copy->at(i).answer); };
    return source;
}

// "1,2:same 3,4,5:differ" style: each group's IDs and whether its answers differ.
QString describe(const QList<DuplicateGroup> &groups)
{
    QStringList parts;
    for (const DuplicateGroup &group : groups) {
        QStringList ids;
        for (const DuplicateRecord &record : group.records)
            ids.append(QString::number(record.id));
        parts.append(ids.join(u',') + (group.answersDiffer ? u":differ"_qs : u":same"_qs));
    }
    // No groups give an empty string, which is what the rows without duplicates expect.
    return parts.join(u' ');
}

} // namespace

class TestDuplicateQuestions : public QObject {
    Q_OBJECT

private slots:
    void normalised_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("full-width letters, digits and marks") << u"ＡＢＣ１２３！？"_qs << u"abc123"_qs;
        QTest::newRow("ASCII case") << u"What IS H2O?"_qs << u"whatish2o"_qs;
        QTest::newRow("spaces of every kind") << u"牛顿\u3000第一 定律\t\r\n\u00A0"_qs << u"牛顿第一定律"_qs;
        QTest::newRow("Chinese punctuation") << u"“你好”，世界。《书》、【注】……"_qs << u"你好世界书注"_qs;
        // The full-width comma and the hyphen are dropped while +, = and < stay, and the
        // full-width dollar sign becomes the ASCII one, so the 2, 3 and 2 close up to 232.
        QTest::newRow("symbols stay") << u"1+1=2，3-2<5＄"_qs << u"1+1=232<5$"_qs;
        QTest::newRow("invisible marks go") << u"题\uFEFF目\u200B"_qs << u"题目"_qs;
        // Only ASCII letters are lowered; Ä and the Greek capital keep their case, and the space
        // still goes.
        QTest::newRow("other letters keep their case") << u"ÄÖ αΒ"_qs << u"ÄÖαΒ"_qs;
        QTest::newRow("only punctuation") << u"？？。"_qs << QString();
    }
    void normalised()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(normalizedQuestion(text), folded);
    }

    void groups_data()
    {
        QTest::addColumn<QList<Record>>("records");
        QTest::addColumn<QString>("groups");
        QTest::newRow("no duplicates") << QList<Record>{{1, u"甲"_qs, u"a"_qs}, {2, u"乙"_qs, u"a"_qs}} << QString();
        // Records 1, 3 and 5 all fold to whatish2o, and 2 and 4 to the same Chinese text. Answers
        // are folded too: 1 and 3 agree once the full stop is dropped, but "water" in 5 makes the
        // group differ. Record 6 has one other character and stays alone.
        QTest::newRow("width, case, spaces and punctuation folded")
            << QList<Record>{{1, u"What is H2O?"_qs, u"水"_qs},
                             {2, u"牛顿第一定律"_qs, u"惯性"_qs},
                             {3, u"ＷＨＡＴ　ＩＳ　Ｈ２Ｏ？"_qs, u"水。"_qs},
                             {4, u"牛顿 第一定律？"_qs, u"惯性定律"_qs},
                             {5, u"whatish2o"_qs, u"water"_qs},
                             {6, u"牛顿第二定律"_qs, u"F=ma"_qs}}
            << u"1,3,5:differ 2,4:differ"_qs;
        QTest::newRow("same answers after folding") << QList<Record>{{7, u"题"_qs, u"答 案。"_qs}, {9, u"题！"_qs, u"答案"_qs}}
                                                    << u"7,9:same"_qs;
        // All three fold to the empty string. Equal keys alone would put them in one group, so an
        // empty key must be left out.
        QTest::newRow("blank questions are no group")
            << QList<Record>{{1, QString(), u"a"_qs}, {2, u"？"_qs, u"a"_qs}, {3, u" "_qs, u"a"_qs}} << QString();
        QTest::newRow("groups in table order")
            << QList<Record>{{10, u"乙"_qs, u""_qs}, {11, u"甲"_qs, u""_qs}, {12, u"甲"_qs, u""_qs}, {13, u"乙"_qs, u""_qs}}
            << u"10,13:same 11,12:same"_qs;
    }
    void groups()
    {
        QFETCH(QList<Record>, records);
        QFETCH(QString, groups);
        const QList<DuplicateGroup> found = findDuplicateQuestions(sourceOf(records));
        QCOMPARE(describe(found), groups);
        // Groups must carry the original texts, not the folded ones. The source record is looked
        // up by ID, so the IDs within one data row have to be unique.
        for (const DuplicateGroup &group : found) {
            for (const DuplicateRecord &record : group.records) {
                const auto it = std::find_if(records.cbegin(), records.cend(),
                                             [&record](const Record &r) { return r.id == record.id; });
                QVERIFY(it != records.cend());
                QCOMPARE(record.question, it->question);
                QCOMPARE(record.answer, it->answer);
            }
        }
    }

    // Enough records for the hashing to be split over two threads; every tenth question
    // is repeated in another form further on.
    void largeSourceAcrossThreads()
    {
        QList<Record> records;
        for (int i = 0; i < 120000; ++i)
            records.append({i + 1, u"第%1题：是什么？"_qs.arg(i), u"答"_qs});
        // Each repeat folds to the same text as record i + 1, for example 第0题是什么 for i = 0. IDs
        // from 200000 up stay clear of 1 to 120000.
        for (int i = 0; i < 120000; i += 10)
            records.append({200000 + i, u"第 %1 题 是什么"_qs.arg(i), u"答"_qs});
        const QList<DuplicateGroup> found = findDuplicateQuestions(sourceOf(records));
        QCOMPARE(found.size(), 12000);
        QCOMPARE(found.first().records.first().id, 1);
        QCOMPARE(found.first().records.last().id, 200000);
        // The last repeated question has i = 119990, and its first record has ID 119991.
        QCOMPARE(found.last().records.first().id, 119991);
    }
};

QTEST_GUILESS_MAIN(TestDuplicateQuestions)
#include "test_duplicate_questions.moc"
