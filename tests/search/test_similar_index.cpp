// Looking up the questions most like a copied or recognised text: the compared form, the
// ranking of edited texts on a small bank, and the pair index kept current by edits.

#include "core/store/bank_mirror.h"
#include "core/store/similar_index.h"

#include <QRandomGenerator>
#include <QTest>

using namespace yz;

namespace {

// The tests name rows by position in this list, counted from 0: row 2 is the circumference
// question, row 13 the short one on primes. Add new questions at the end, or the expected rows
// shift. Several neighbours differ in a word or two, such as rows 1 and 2 or 7 and 8, so a ranking
// that misses the telling pairs picks the wrong twin.
const QStringList Questions = {
    QStringLiteral("勾股定理的内容是什么？"),
    QStringLiteral("圆的面积公式是什么？"),
    QStringLiteral("圆的周长公式是什么？"),
    QStringLiteral("牛顿第一定律的内容是什么？"),
    QStringLiteral("牛顿第二定律的公式是什么？"),
    QStringLiteral("串联电路中电流有什么特点？"),
    QStringLiteral("并联电路中电压有什么特点？"),
    QStringLiteral("下列关于光合作用的说法，正确的是（  ）"),
    QStringLiteral("下列关于呼吸作用的说法，正确的是（  ）"),
    QStringLiteral("What is the SI unit of force?"),
    QStringLiteral("What is the SI unit of electrical resistance?"),
    QStringLiteral("一元二次方程 ax² + bx + c = 0 的求根公式是什么？"),
    QStringLiteral("100 以内最大的质数是多少？"),
    QStringLiteral("什么是质数？"),
};

// Appends to all three columns in step, so that one row number means the same record in each. The
// questions are numbered from 1, which leaves size + 1 as the first free number;
// editsMatchAFreshBuild starts its inserts there. A null question is passed on as null, not as
// empty text.
MirrorColumns columnsOf(const QStringList &questions)
{
    MirrorColumns columns;
    for (qsizetype i = 0; i < questions.size(); ++i) {
        columns.questions->append(questions.at(i), questions.at(i).isNull(), 1 + i);
        columns.answers->append(QStringLiteral("答案"), false);
        columns.initials->append(QString(), false);
    }
    return columns;
}

// Just the first number moves from stamp to stamp; the other two stay fixed, so two stamps differ
// exactly when their change counts do.
ChangeStamp stampAt(qint64 changes)
{
    return ChangeStamp{changes, 1, 7};
}

} // namespace

class TestSimilarIndex : public QObject {
    Q_OBJECT

private slots:
    void form_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("form");
        // fromUtf16 without a length reads up to the terminating zero of the literal, so a test
        // text cannot hold a zero character.
        auto row = [](const char *name, const char16_t *text, const char16_t *form) {
            QTest::newRow(name) << QString::fromUtf16(text) << QString::fromUtf16(form);
        };
        row("punctuation and spaces go", u" 圆的 面积，公式是什么？\n", u"圆的面积公式是什么");
        row("full-width letters and digits fold", u"ＳＩ　ｕｎｉｔ１２３", u"siunit123");
        row("capitals fold", u"What IS", u"whatis");
        row("number with a stop", u"12. 圆的面积", u"圆的面积");
        row("number with a full-width stop", u"１２．圆的面积", u"圆的面积");
        row("number with a comma mark", u"3、圆的面积", u"圆的面积");
        row("bracketed number", u"（3）圆的面积", u"圆的面积");
        row("ordinal number", u"第5题 圆的面积", u"圆的面积");
        row("Chinese numeral", u"四、圆的面积", u"圆的面积");
        // A number followed by a mere space is part of the question. The space itself still goes,
        // like every blank in these rows.
        row("a number that is part of the text", u"100 以内最大的质数", u"100以内最大的质数");
        row("a year stays", u"2022年的考试", u"2022年的考试");
        row("a word starting with a numeral stays", u"一个数的绝对值", u"一个数的绝对值");
        // "1." is taken off as the question number; what is left, " 2. 3", then loses its stop and
        // spaces and becomes "23".
        row("only the first number goes", u"1. 2. 3", u"23");
        // Plus and equals signs are kept, and ² is not folded to a plain 2, though full-width
        // digits do fold. Otherwise a² and a2 would compare as equal.
        row("symbols stay", u"a² + b² = c²", u"a²+b²=c²");
        row("nothing left", u"，。！？ ", u"");
    }

    void form()
    {
        QFETCH(QString, text);
        QFETCH(QString, form);
        QCOMPARE(similarityForm(text), form);
    }

    void pairs()
    {
        // The compared form is 圆圆圆的, so the pairs run 圆圆, 圆圆, 圆的. The repeated pair is listed
        // once, and the last pair reaches across the dropped comma. Each pair is packed into 32
        // bits with its first character in the high half, which keeps 圆的 apart from 的圆.
        const std::vector<quint32> pairs = similarityBigrams(QStringLiteral("1. 圆圆圆，的"));
        const std::vector<quint32> expected = {quint32(u'圆') << 16 | u'圆', quint32(u'圆') << 16 | u'的'};
        QCOMPARE(pairs, expected);
        // A single character has no neighbour, so there is no pair to look up.
        QVERIFY(similarityBigrams(QStringLiteral("圆")).empty());
    }

    void editedTextRanksItsQuestionFirst_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");
        auto row = [](const char *name, const char16_t *text, int expected) {
            QTest::newRow(name) << QString::fromUtf16(text) << expected;
        };
        row("as stored", u"圆的周长公式是什么？", 2);
        row("other punctuation and spaces", u"圆的 周长 公式是什么?", 2);
        // One wrong character spoils the two pairs it belongs to. Of the eight pairs in the stored
        // form, 公式 and 式是 are lost and six remain, against three shared with the area question in
        // row 1.
        row("one character wrong", u"圆的周长公武是什么", 2);
        row("leading number and line break", u"7. 牛顿第二定律的\n公式是什么？", 4);
        // The options are longer than the stem and add many pairs the stored question lacks. The
        // row must still win over row 8, from which it differs in the pairs around 光合.
        row("option block appended",
            u"下列关于光合作用的说法，正确的是（ ）\nA. 只在白天进行 B. 产生二氧化碳\nC. 需要叶绿体 D. 不需要光", 7);
        row("the other stem with options", u"下列关于呼吸作用的说法正确的是 A.释放能量 B.需要光 C.只在夜间 D.不产热", 8);
        row("full-width English", u"Ｗｈａｔ ｉｓ ｔｈｅ ＳＩ ｕｎｉｔ ｏｆ ｆｏｒｃｅ", 9);
        row("English with a typo", u"what is the SI unit of electrical resistanse", 10);
        row("formula question", u"一元二次方程ax²+bx+c=0的求根公式是什么", 11);
        row("short question inside a longer one", u"什么是质数?", 13);
        row("a character wrong and brackets", u"串联电路中电流有什么恃点（  ）", 5);
    }

    void editedTextRanksItsQuestionFirst()
    {
        QFETCH(QString, text);
        QFETCH(int, row);
        BankMirror mirror;
        mirror.load(columnsOf(Questions), stampAt(1), 1000);
        const std::vector<SimilarHit> hits = mirror.similar(text, 5);
        QVERIFY(!hits.empty());
        QCOMPARE(hits.front().row, row);
        QVERIFY(hits.front().score > 0 && hits.front().score <= 1.0);
        // Equal scores may stand next to each other; a score may just not rise further down the
        // list.
        for (size_t i = 1; i < hits.size(); ++i)
            QVERIFY(hits[i - 1].score >= hits[i].score);
    }

    void exactTextScoresOne()
    {
        BankMirror mirror;
        mirror.load(columnsOf(Questions), stampAt(1), 1000);
        const std::vector<SimilarHit> hits = mirror.similar(Questions.at(3), 1);
        QCOMPARE(hits.size(), size_t(1));
        QCOMPARE(hits.front().row, 3);
        // QCOMPARE allows doubles a tiny relative difference, so rounding in the score does not
        // fail this.
        QCOMPARE(hits.front().score, 1.0);
        // Nothing in common, nothing listed.
        QVERIFY(mirror.similar(QStringLiteral("量子纠缠"), 10).empty());
    }

    // Edits through the mirror leave the index as a fresh build of the edited columns has it:
    // kept by each edit once built, or built again on a thread of its own when an edit stopped
    // the build under way.
    void editsMatchAFreshBuild_data()
    {
        QTest::addColumn<bool>("keptReady");
        QTest::addColumn<int>("fillerRows");
        QTest::newRow("built by the first lookup") << false << 0;
        // The many rows keep the build started by load busy, so that it is still under way at the
        // check below and when the first edits arrive. With the 14 questions alone it could be
        // over before either.
        QTest::newRow("built in the background while edits come in") << true << 40000;
    }

    void editsMatchAFreshBuild()
    {
        QFETCH(bool, keptReady);
        QFETCH(int, fillerRows);
        QStringList bank = Questions;
        // The appended number makes each filler text different, while the repeated stems give many
        // rows the same pairs and so long lists.
        for (int i = 0; i < fillerRows; ++i)
            bank << Questions.at(i % Questions.size()) + QString::number(i);
        BankMirror mirror;
        mirror.setKeepSimilarIndex(keptReady);
        mirror.load(columnsOf(bank), stampAt(1), 1000);
        QVERIFY(!mirror.hasSimilarIndex());
        if (keptReady) {
            // This relies on the bank being large enough for the build to outlast the return from
            // load.
            QVERIFY(mirror.isBuildingSimilar());
        } else {
            // The index is made by the first lookup; the edits after it keep it.
            QVERIFY(!mirror.isBuildingSimilar());
            QVERIFY(!mirror.similar(Questions.at(0), 1).empty());
            QVERIFY(mirror.hasSimilarIndex());
        }
        // The fixed seed lets a failing run be repeated with the same edits.
        QRandomGenerator random(20240611);
        // Starts at the count given to load. Each edit names the stamp before it and the one after
        // it, so this has to go up by one per edit to keep the chain unbroken.
        qint64 changes = 1;
        qint64 nextId = bank.size() + 1;
        for (int step = 0; step < 200; ++step) {
            const ChangeStamp before = stampAt(changes);
            const ChangeStamp after = stampAt(changes + 1);
            // Joins the first 4 to 19 characters of one question to the last 0 to 7 of another,
            // since the upper bound is left out. Texts made this way share pairs with many rows,
            // so edits touch lists that other rows use too.
            const QString text = Questions.at(random.bounded(int(Questions.size()))).left(random.bounded(4, 20)) +
                                 Questions.at(random.bounded(int(Questions.size()))).right(random.bounded(0, 8));
            const std::vector<int> present = mirror.presentRows();
            const int kind = random.bounded(3);
            bool taken = false;
            // With every row removed there is nothing to update or remove, so the step becomes an
            // insert.
            if (kind == 0 || present.empty()) {
                taken = mirror.recordInserted(nextId++, text, QStringLiteral("答"), QString(), before, after);
            } else {
                const int row = present[size_t(random.bounded(int(present.size())))];
                // About one update in eight sets the question to null, which has to take all pairs
                // of the old text out of the index.
                const QString question = random.bounded(8) == 0 ? QString() : text;
                taken = kind == 1 ? mirror.recordUpdated(mirror.id(row), question, QStringLiteral("答"), QString(),
                                                         before, after)
                                  : mirror.recordRemoved(mirror.id(row), before, after);
            }
            QVERIFY(taken);
            ++changes;
        }
        // A lookup waits for a build still under way.
        QVERIFY(!mirror.similar(Questions.at(0), 1).empty());
        QVERIFY(mirror.hasSimilarIndex());
        QVERIFY(!mirror.isBuildingSimilar());
        // The reference is built in one go from the column as the edits left it. Whatever an edit
        // forgot to add or remove in the kept index shows up as a difference from this one.
        SimilarIndex fresh;
        QVERIFY(fresh.build(*mirror.questionColumn()));
        const SimilarIndex &kept = mirror.similarIndex();
        QCOMPARE(kept.rowCount(), fresh.rowCount());
        // Comparing the lists themselves finds a stale entry even where the rankings below happen
        // to agree.
        QVERIFY(kept.postings() == fresh.postings());
        for (qsizetype row = 0; row < fresh.rowCount(); ++row)
            QCOMPARE(kept.pairCount(row), fresh.pairCount(row));
        for (const QString &question : Questions) {
            const std::vector<SimilarHit> a = kept.rank(question, 10);
            const std::vector<SimilarHit> b = fresh.rank(question, 10);
            QCOMPARE(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i) {
                // Rows are compared place by place, so rows with equal scores must also come out
                // in the same order from both.
                QCOMPARE(a[i].row, b[i].row);
                QCOMPARE(a[i].score, b[i].score);
            }
        }
        // Removed rows are never listed.
        for (const SimilarHit &hit : kept.rank(QStringLiteral("圆的面积公式是什么"), 1000))
            QVERIFY(!mirror.isGone(hit.row));
    }

    // A build told to stop leaves the index empty.
    void stoppedBuildLeavesNothing()
    {
        MirrorColumns columns = columnsOf(Questions);
        SimilarIndex index;
        // Set before the build starts, so the outcome does not depend on how fast the build runs.
        const std::atomic<bool> stop{true};
        QVERIFY(!index.build(*columns.questions, &stop));
        QCOMPARE(index.rowCount(), 0);
        QVERIFY(index.postings().empty());
        QVERIFY(index.rank(Questions.at(0), 5).empty());
    }

    // When the lists are long in all, the longest are only consulted for rows the others found:
    // the rows listed get the same scores as when every list is added up.
    void longListsLookedUpGiveTheSameScores()
    {
        // 400 rows drawn from 14 stems make the lists of common pairs long, and the number at the
        // end keeps the texts different.
        QStringList many;
        QRandomGenerator random(7);
        for (int i = 0; i < 400; ++i)
            many << Questions.at(random.bounded(int(Questions.size()))) + QString::number(i);
        SimilarIndex index;
        MirrorColumns columns = columnsOf(many);
        index.build(*columns.questions);
        const QString text = QStringLiteral("下列关于光合作用的说法，正确的是 A.只在白天 B.需要光");
        const std::vector<SimilarHit> summed = index.rank(text, 20);
        // The limit of 10 is low enough for this small bank to go the lookup way; the call above
        // leaves it at its default and adds up every list.
        const std::vector<SimilarHit> looked = index.rank(text, 20, 10);
        // Without this, two empty results would count as equal and prove nothing.
        QVERIFY(!summed.empty());
        QCOMPARE(looked.size(), summed.size());
        for (size_t i = 0; i < summed.size(); ++i) {
            QCOMPARE(looked[i].row, summed[i].row);
            QCOMPARE(looked[i].score, summed[i].score);
        }
    }
};

QTEST_GUILESS_MAIN(TestSimilarIndex)
#include "test_similar_index.moc"
