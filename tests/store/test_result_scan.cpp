/*
 * Checks how records are copied into the question and answer lists, along with the list model and
 * the count label. run reads the whole table, while continueWith takes over a record set that was
 * queried elsewhere; both append to the lists and report how many rows were added and whether the
 * end was reached. A question row carries its record's ID as value, and the answer to it stands at
 * the same index in the other list. Each test gets its own bank, opened on the shared channel by
 * init and closed by cleanup.
 */
#include "bank_fixture.h"
#include "core/store/question_bank.h"
#include "core/store/result_lists.h"
#include "core/store/result_scan.h"
#include "core/store/statement_channel.h"

#include <QSignalSpy>
#include <QTest>

using namespace yz;

class TestResultScan : public QObject {
    Q_OBJECT

    BankFixture *m_bank = nullptr;
    StatementChannel m_channel;

    // Each answer is 答 followed by its question, so a row in the answer list can be matched to its
    // question. A failed insert ends this helper, not the calling test, which is marked as failed
    // all the same.
    void insertAll(const QList<std::pair<qint64, QString>> &rows)
    {
        for (const auto &[id, question] : rows)
            QVERIFY(BankFixture::insert(m_channel, id, question, QStringLiteral("答") + question));
    }

private slots:
    void init()
    {
        m_bank = new BankFixture;
        QCOMPARE(openBank(m_channel, m_bank->file, m_bank->password).status, BankOpenResult::Created);
    }

    void cleanup()
    {
        // The channel is closed before the fixture is deleted, so that no connection is left on a
        // file whose owner is gone.
        m_channel.close();
        delete m_bank;
    }

    void loadListsRecordsInNaturalOrder()
    {
        // Inserted out of order; the table's natural order is its key order.
        insertAll({{5, QStringLiteral("五")}, {2, QStringLiteral("二")}, {9, QStringLiteral("九")}});
        // With a null ID SQLite picks the key after the largest, 10 after 9, so this record comes
        // last in the list.
        QVERIFY(BankFixture::insert(m_channel, QVariant(), QStringLiteral("auto"), QStringLiteral("x")));
        ResultLists lists;
        ResultScan scan(m_channel, lists);
        // Both signals are watched because the model may announce a batch as an insertion or as a
        // reset. Their sum has to be one, whichever it uses.
        QSignalSpy inserted(&lists.questions, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&lists.questions, &QAbstractItemModel::modelReset);

        const ScanOutcome outcome = scan.run();
        QCOMPARE(outcome.appended, 4);
        QVERIFY(outcome.exhausted);
        // The whole batch in one notification.
        QCOMPARE(inserted.size() + reset.size(), 1);
        QCOMPARE(lists.questions.texts(), (QStringList{QStringLiteral("二"), QStringLiteral("五"),
                                                       QStringLiteral("九"), QStringLiteral("auto")}));
        QCOMPARE(lists.questions.value(0), 2);
        QCOMPARE(lists.questions.value(1), 5);
        QCOMPARE(lists.questions.value(2), 9);
        QCOMPARE(lists.questions.value(3), 10);
        QCOMPARE(lists.answers.rowCount(), 4);
        QCOMPARE(lists.answers.text(1), QStringLiteral("答五"));
        // After reading to the end the scan has let go of its record set and holds no last ID.
        QVERIFY(!scan.isOpen());
        QCOMPARE(scan.lastId(), QString());

        // A second load appends behind the first; emptying is the caller's step.
        QCOMPARE(scan.run().appended, 4);
        QCOMPARE(lists.questions.rowCount(), 8);
        // Row 4 is the first row of the second load, so it has the smallest ID again.
        QCOMPARE(lists.questions.value(4), 2);
    }

    void recordWithIdZeroIsListed()
    {
        // Zero and negative IDs are valid keys and sort before the others: -1, 0, 3, 7. An ID of 0
        // must not be taken for the end of the records, or the list would stop after "minus".
        insertAll({{3, QStringLiteral("before")},
                   {0, QStringLiteral("zero")},
                   {-1, QStringLiteral("minus")},
                   {7, QStringLiteral("after")}});
        ResultLists lists;
        ResultScan scan(m_channel, lists);
        QCOMPARE(scan.run().appended, 4);
        QCOMPARE(lists.questions.texts(), (QStringList{QStringLiteral("minus"), QStringLiteral("zero"),
                                                       QStringLiteral("before"), QStringLiteral("after")}));
        QCOMPARE(lists.questions.value(1), 0);
    }

    void nothingToListIsNotExhausted_data()
    {
        QTest::addColumn<bool>("closeChannel");
        // An empty table and a closed channel must look the same to the caller: nothing appended,
        // not exhausted and both lists empty.
        QTest::newRow("empty table") << false;
        QTest::newRow("bank not open") << true;
    }

    void nothingToListIsNotExhausted()
    {
        QFETCH(bool, closeChannel);
        if (closeChannel)
            m_channel.close();
        ResultLists lists;
        ResultScan scan(m_channel, lists);
        const ScanOutcome outcome = scan.run();
        QCOMPARE(outcome.appended, 0);
        // exhausted is true only when records were listed and their end was reached. Here no
        // record was read, so it stays false although nothing is left to fetch.
        QVERIFY(!outcome.exhausted);
        QCOMPARE(lists.questions.rowCount(), 0);
        QCOMPARE(lists.answers.rowCount(), 0);
        QVERIFY(!scan.isOpen());
        QCOMPARE(yz::countLabelText(lists.questions.rowCount()), QStringLiteral(" 当前题目总共：0 条"));
    }

    void searchHandsOverItsRecordSet()
    {
        insertAll(
            {{1, QStringLiteral("apple")}, {2, QStringLiteral("pear")}, {3, QStringLiteral("pineapple")}});
        ResultLists lists;
        // Old rows are put into both lists and cleared again, so the hits must start at row 0 and
        // not behind them.
        lists.questions.appendRow(QStringLiteral("old"), 99);
        lists.answers.appendRow(QStringLiteral("old"));
        lists.clear();
        ResultScan scan(m_channel, lists);
        // The pattern is bound as a parameter. It matches apple and pineapple but not pear.
        RecordSet hits = m_channel.query(QStringLiteral("select * from [考题信息] where 题目 like ?"),
                                         {QStringLiteral("%apple%")});
        // The record set is moved into the scan, so hits must not be used after this call.
        const ScanOutcome outcome = scan.continueWith(std::move(hits));
        QCOMPARE(outcome.appended, 2);
        QVERIFY(outcome.exhausted);
        QCOMPARE(lists.questions.texts(),
                 (QStringList{QStringLiteral("apple"), QStringLiteral("pineapple")}));
        // The second hit has value 3, the ID of its record, and not 2, its position among the
        // hits.
        QCOMPARE(lists.questions.value(1), 3);
        QCOMPARE(lists.answers.text(1), QStringLiteral("答pineapple"));

        const ScanOutcome none = scan.continueWith(m_channel.query(
            QStringLiteral("select * from [考题信息] where 题目 like ?"), {QStringLiteral("%kiwi%")}));
        QCOMPARE(none.appended, 0);
        QVERIFY(!none.exhausted);
    }

    void countLabel_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << 0 << QStringLiteral(" 当前题目总共：0 条");
        QTest::newRow("one") << 1 << QStringLiteral(" 当前题目总共：1 条");
        // Large numbers appear without separators between the digits.
        QTest::newRow("many") << 1000000 << QStringLiteral(" 当前题目总共：1000000 条");
    }

    void countLabel()
    {
        QFETCH(int, rows);
        QFETCH(QString, label);
        QCOMPARE(yz::countLabelText(rows), label);
    }

    void listRowsShowOnOneLine()
    {
        ResultListModel model;
        // There are three texts but only two values; the row without one gets 0.
        model.appendRows({QStringLiteral("a\r\nb"), QStringLiteral("c\nd"), QStringLiteral("plain")}, {4, 5});
        QCOMPARE(model.rowCount(), 3);
        // For display a line break becomes one space, and \r\n counts as one break. text() still
        // returns the stored form, so code that needs the real question must not use the displayed
        // one.
        QCOMPARE(model.data(model.index(0)).toString(), QStringLiteral("a b"));
        QCOMPARE(model.data(model.index(1)).toString(), QStringLiteral("c d"));
        QCOMPARE(model.text(0), QStringLiteral("a\r\nb"));
        QCOMPARE(model.data(model.index(1), Qt::UserRole).toLongLong(), 5);
        QCOMPARE(model.value(2), 0);
        // Rows outside the list give 0 or an empty text and need no check by the caller. A value
        // of 0 can therefore mean a missing row, a missing value or a record with ID 0.
        QCOMPARE(model.value(3), 0);
        QCOMPARE(model.text(-1), QString());

        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // setRows replaces the old rows where appendRows adds to them, and views hear of it
        // through a single reset.
        model.setRows({QStringLiteral("x")}, {8});
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.value(0), 8);
        model.clear();
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestResultScan)
#include "test_result_scan.moc"
