// The stored initials brought up to date: only differing records are written, records are
// paired by ID, and initials are stored cut to the column's 199 characters.

#include "core/store/initials_refresh.h"
#include "core/store/question_bank.h"
#include "core/store/result_lists.h"
#include "core/store/result_scan.h"
#include "core/store/statement_channel.h"

#include <QTemporaryDir>
#include <QTest>

using namespace yz;

namespace {

const QString Password = QStringLiteral("mvrxe830461");

struct Bank {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("date/考题信息数据库.kvt"));
    StatementChannel channel;

    // IDs 1.. in order, with the given stored initials (a null QVariant stores NULL). A
    // trigger notes every write of 首拼音, so a test sees exactly which records were written.
    bool make(const QVariantList &stored, bool noteWrites = true)
    {
        if (openBank(channel, file, Password).status == BankOpenResult::Failed)
            return false;
        for (const QVariant &value : stored) {
            if (!channel.execute(QStringLiteral("insert into 考题信息 (题目, 首拼音) values ('q', ?)"),
                                 {value}))
                return false;
        }
        if (!noteWrites)
            return true;
        return channel.execute(QStringLiteral("create table written (id integer)")) &&
               channel.execute(QStringLiteral("create trigger note after update of 首拼音 on 考题信息 "
                                              "begin insert into written values (new.ID); end"));
    }

    QList<qint64> written()
    {
        QList<qint64> ids;
        for (RecordSet r = channel.query(QStringLiteral("select id from written order by id")); r.hasRecord();
             r.moveNext())
            ids.append(r.integer(1));
        return ids;
    }

    QVariantList stored()
    {
        QVariantList values;
        RecordSet r =
            channel.query(QStringLiteral("select 首拼音 is null, 首拼音 from 考题信息 order by ID"));
        for (; r.hasRecord(); r.moveNext())
            values.append(r.integer(1) ? QVariant() : QVariant(r.text(2)));
        return values;
    }
};

} // namespace

class TestInitialsRefresh : public QObject {
    Q_OBJECT

private slots:
    void writesOnlyDifferingRecords()
    {
        Bank bank;
        QVERIFY(bank.make(
            {QStringLiteral("zg"), QStringLiteral("旧"), QVariant(), QString(), QStringLiteral("ab")}));
        // Listed in another order than the table: pairing is by ID.
        const QList<qint64> ids{5, 3, 1, 2, 4};
        const QStringList initials{QStringLiteral("ab"), QString(), QStringLiteral("zg"),
                                   QStringLiteral("new"), QString()};

        const InitialsRefreshResult result = refreshStoredInitials(bank.file, Password, ids, initials);
        QVERIFY2(result.ok, qPrintable(result.error));
        // 2 held other initials (three UTF-8 bytes, like "new"), 3 held NULL (which the pinyin search never
        // finds); the rest agree.
        QCOMPARE(result.written, 2);
        QCOMPARE(bank.written(), (QList<qint64>{2, 3}));
        QCOMPARE(bank.stored(), (QVariantList{QStringLiteral("zg"), QStringLiteral("new"), QString(),
                                              QString(), QStringLiteral("ab")}));

        // A second run finds nothing to do.
        const InitialsRefreshResult again = refreshStoredInitials(bank.file, Password, ids, initials);
        QVERIFY(again.ok);
        QCOMPARE(again.written, 0);
        QCOMPARE(bank.written(), (QList<qint64>{2, 3}));
    }

    void unlistedRecordsKeepTheirInitials()
    {
        Bank bank;
        QVERIFY(bank.make({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        const InitialsRefreshResult result =
            refreshStoredInitials(bank.file, Password, {2, 99}, {QStringLiteral("x"), QStringLiteral("y")});
        QVERIFY(result.ok);
        QCOMPARE(result.written, 1);
        QCOMPARE(bank.stored(),
                 (QVariantList{QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("c")}));
    }

    void longInitialsAreStoredCut_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("199") << 199;
        QTest::newRow("200") << 200;
        QTest::newRow("5000") << 5000;
    }

    void longInitialsAreStoredCut()
    {
        QFETCH(int, length);
        Bank bank;
        QVERIFY(bank.make({QVariant()}));
        const QString initials(length, QLatin1Char('z'));
        QVERIFY(refreshStoredInitials(bank.file, Password, {1}, {initials}).ok);
        QCOMPARE(bank.stored().constFirst().toString(), initials.left(QuestionBank::InitialsLength));
        // The cut value is what the next start compares with: nothing is written again.
        QCOMPARE(refreshStoredInitials(bank.file, Password, {1}, {initials}).written, 0);
    }

    void unreachableBankWritesNothing()
    {
        Bank bank;
        QVERIFY(bank.make({QStringLiteral("a")}));
        const InitialsRefreshResult result =
            refreshStoredInitials(bank.file, QStringLiteral("wrong"), {1}, {QStringLiteral("b")});
        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());
        QCOMPARE(bank.stored(), (QVariantList{QStringLiteral("a")}));
    }

    // The differing initials go through the main connection and the in-memory copy learns
    // them; a commit from elsewhere after the copy was taken stops that, and is never taken
    // for one of the refresh's own.
    void mirrorLearnsOnlyItsOwnWrites_data()
    {
        QTest::addColumn<bool>("otherCommits");
        QTest::newRow("alone") << false;
        QTest::newRow("another connection commits meanwhile") << true;
    }

    void mirrorLearnsOnlyItsOwnWrites()
    {
        QFETCH(bool, otherCommits);
        Bank bank;
        QVERIFY(bank.make({QStringLiteral("zg"), QVariant(), QStringLiteral("q")}, false));
        ResultLists lists;
        ResultScan scan(bank.channel, lists);
        scan.run();
        QVERIFY(scan.mirror().isFreshAt(scan.changeStamp()));
        const InitialsSnapshot snapshot = snapshotForInitials(lists.questions, scan.mirror(), scan.changeStamp());
        QVERIFY(snapshot.stamp.isValid());
        const InitialsWork work = workOutInitials(snapshot);
        QCOMPARE(work.changedIds, (QList<qint64>{1, 2}));
        QCOMPARE(work.initials->text(0), QStringLiteral("q"));

        if (otherCommits) {
            StatementChannel other;
            QVERIFY(other.open(bank.file, Password));
            QVERIFY(other.execute(QStringLiteral("insert into 考题信息 (题目) values ('r')")));
        }
        bool movedOn = false;
        const InitialsRefreshResult result =
            storeWorkedOutInitials(bank.channel, scan.mirror(), snapshot, work, &movedOn);
        QCOMPARE(movedOn, otherCommits);
        if (otherCommits) {
            QVERIFY(!result.ok);
            QCOMPARE(bank.stored().mid(0, 3), (QVariantList{QStringLiteral("zg"), QVariant(), QStringLiteral("q")}));
            QVERIFY(!scan.mirror().isFreshAt(scan.changeStamp()));
        } else {
            QVERIFY2(result.ok, qPrintable(result.error));
            QCOMPARE(result.written, 2);
            QCOMPARE(bank.stored(), (QVariantList{QStringLiteral("q"), QStringLiteral("q"), QStringLiteral("q")}));
            QVERIFY(scan.mirror().isFreshAt(scan.changeStamp()));
            for (int row = 0; row < 3; ++row)
                QCOMPARE(scan.mirror().initials(row), u"q");
        }
    }
};

QTEST_GUILESS_MAIN(TestInitialsRefresh)
#include "test_initials_refresh.moc"
