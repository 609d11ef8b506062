/*
 * Tests RecordSetChannel, which writes a table record by record, beside a StatementChannel that is
 * open on the same bank. The order of calls is connect, openTable, then setText with moves or
 * update, and finally close. A move or an update keeps the changes of the current record, but they
 * reach the other connection only with close. The cases also fix what happens with refused values,
 * with values that are already stored and with steps that fail, and they read the results back
 * through the statement channel.
 */
#include "bank_fixture.h"
#include "core/store/question_bank.h"
#include "core/store/record_set_channel.h"
#include "core/store/statement_channel.h"

#include <QTest>

using namespace yz;

class TestRecordSetChannel : public QObject {
    Q_OBJECT

    QStringList initialsInOrder(StatementChannel &channel)
    {
        QStringList all;
        // Field 5 of the load statement is the initials column. Records come in key order, so the
        // list lines up with the moves of the writer.
        RecordSet rows = channel.query(QuestionBank::loadStatement());
        for (; rows.hasRecord(); rows.moveNext())
            all << rows.text(5);
        return all;
    }

private slots:
    void writesEveryRecordInNaturalOrder()
    {
        BankFixture bank;
        StatementChannel channel;
        QCOMPARE(openBank(channel, bank.file, bank.password).status, BankOpenResult::Created);
        // The IDs are inserted as 30, 10, 20 but visited as 10, 20, 30, so the first value belongs
        // to record 10.
        for (qint64 id : {30, 10, 20})
            QVERIFY(BankFixture::insert(channel, id, QString::number(id), QString()));

        // The statement channel stays open meanwhile, as it does in the program.
        RecordSetChannel writer;
        QVERIFY(writer.connect(bank.file, bank.password));
        QVERIFY(writer.openTable(QuestionBank::table()));
        QVERIFY(!writer.isAfterLast());
        // One value for each record; the second holds both kinds of quote, which must be stored as
        // plain text.
        const QStringList values{QStringLiteral("a"), QStringLiteral("b'\"c"), QStringLiteral("d")};
        for (const QString &v : values) {
            QVERIFY(writer.setText(QStringLiteral("首拼音"), v));
            // The move stores the value just set before it leaves the record. After the third
            // value it returns false because no record follows, yet "d" is still written.
            if (!writer.moveNext())
                break;
        }
        QVERIFY(writer.isAfterLast());
        // Moving on from behind the last record stays false and does no harm to the close that
        // follows.
        QVERIFY(!writer.moveNext());
        QVERIFY(writer.close());
        QCOMPARE(initialsInOrder(channel), values);
    }

    void changesWaitForTheMoveAndArriveOnClose()
    {
        BankFixture bank;
        StatementChannel channel;
        QCOMPARE(openBank(channel, bank.file, bank.password).status, BankOpenResult::Created);
        QVERIFY(BankFixture::insert(channel, 1, QStringLiteral("q"), QString()));
        QVERIFY(BankFixture::insert(channel, 2, QStringLiteral("r"), QString()));

        RecordSetChannel writer;
        QVERIFY(writer.connect(bank.file, bank.password));
        QVERIFY(writer.openTable(QStringLiteral("考题信息")));
        QVERIFY(writer.setText(QStringLiteral("首拼音"), QStringLiteral("first")));
        QVERIFY(writer.moveNext());
        QVERIFY(writer.setText(QStringLiteral("答案"), QStringLiteral("pending")));
        // update keeps the change without leaving record 2.
        QVERIFY(writer.update());
        // Nothing is visible to the other connection before the table is closed.
        QCOMPARE(initialsInOrder(channel), (QStringList{QString(), QString()}));
        QVERIFY(writer.moveFirst());
        // No move or update follows this change, so close has to take it along. It replaces
        // "first", which the earlier move had already kept for the same record.
        QVERIFY(writer.setText(QStringLiteral("首拼音"), QStringLiteral("again")));
        QVERIFY(writer.close());
        QCOMPARE(initialsInOrder(channel), (QStringList{QStringLiteral("again"), QString()}));
        // The answer set on record 2 before going back to the first record arrives with the same
        // close.
        RecordSet second = channel.query(QStringLiteral("select 答案 from [考题信息] where ID = 2"));
        QCOMPARE(second.text(1), QStringLiteral("pending"));
    }

    void tooLongOrUnknownIsRefusedAndTheRestWritten()
    {
        BankFixture bank;
        StatementChannel channel;
        QCOMPARE(openBank(channel, bank.file, bank.password).status, BankOpenResult::Created);
        for (int id = 1; id <= 3; ++id)
            QVERIFY(BankFixture::insert(channel, id, QString(), QString()));

        RecordSetChannel writer;
        QVERIFY(writer.connect(bank.file, bank.password));
        QVERIFY(writer.openTable(QuestionBank::table()));
        // 199 characters are the declared length of the column and just fit; the 200 below are one
        // too many. The refused text is not shortened to fit: record 2 stays empty.
        QVERIFY(writer.setText(QStringLiteral("首拼音"), QString(199, QLatin1Char('x'))));
        writer.moveNext();
        QVERIFY(!writer.setText(QStringLiteral("首拼音"), QString(200, QLatin1Char('y'))));
        QVERIFY(!writer.lastError().isEmpty());
        // A refusal concerns this one value only. The writer can still move, set the third record
        // and close successfully.
        QVERIFY(!writer.setText(QStringLiteral("no such column"), QStringLiteral("z")));
        writer.moveNext();
        QVERIFY(writer.setText(QStringLiteral("首拼音"), QStringLiteral("中文也算一个字")));
        QVERIFY(writer.close());
        QCOMPARE(initialsInOrder(channel),
                 (QStringList{QString(199, QLatin1Char('x')), QString(), QStringLiteral("中文也算一个字")}));
    }

    void unchangedValuesLeaveTheFileAlone()
    {
        BankFixture bank;
        StatementChannel channel;
        QCOMPARE(openBank(channel, bank.file, bank.password).status, BankOpenResult::Created);
        for (int id = 1; id <= 3; ++id)
            QVERIFY(BankFixture::insert(channel, id, QString(), QString()));
        // Each call is a complete round from connect to close, so the file can be compared between
        // calls. A failed QVERIFY in here leaves only the lambda; the test is marked as failed but
        // runs on.
        const auto writeAll = [&](const QStringList &values) {
            RecordSetChannel writer;
            QVERIFY(writer.connect(bank.file, bank.password));
            QVERIFY(writer.openTable(QuestionBank::table()));
            for (const QString &v : values) {
                QVERIFY(writer.setText(QStringLiteral("首拼音"), v));
                writer.moveNext();
            }
            QVERIFY(writer.close());
        };
        // The middle value is empty but not null, so an empty text must also be recognised as
        // already stored.
        const QStringList values{QStringLiteral("zg"), QString(QLatin1String("")), QStringLiteral("abc")};
        writeAll(values);
        const QByteArray written = bank.bytes();
        // The same values once more must leave the file identical byte for byte.
        writeAll(values);
        QCOMPARE(bank.bytes(), written);
        // One changed value among three is enough to alter the file, which shows that the
        // comparison above can notice a write.
        writeAll({QStringLiteral("zg"), QStringLiteral("new"), QStringLiteral("abc")});
        QVERIFY(bank.bytes() != written);
        QCOMPARE(initialsInOrder(channel),
                 (QStringList{QStringLiteral("zg"), QStringLiteral("new"), QStringLiteral("abc")}));
    }

    void failuresReportACause()
    {
        BankFixture bank;
        RecordSetChannel writer;
        // There is no file yet, and connect must report this. Without a connection openTable fails
        // too.
        QVERIFY(!writer.connect(bank.file, bank.password));
        QVERIFY(!writer.lastError().isEmpty());
        QVERIFY(!writer.openTable(QuestionBank::table()));

        QVERIFY(bank.create());
        // The same writer is used throughout, so a failed connect must leave it able to connect
        // again, and an unknown table must not prevent opening the right one.
        QVERIFY(!writer.connect(bank.file, QStringLiteral("wrong")));
        QVERIFY(writer.lastError().contains(QStringLiteral("密码")));
        QVERIFY(writer.connect(bank.file, bank.password));
        QVERIFY(!writer.openTable(QStringLiteral("没有的表")));
        // An empty table opens after its last record.
        QVERIFY(writer.openTable(QuestionBank::table()));
        QVERIFY(writer.isAfterLast());
        // Without a current record there is nothing to set, but the table can still be closed
        // normally.
        QVERIFY(!writer.setText(QStringLiteral("首拼音"), QStringLiteral("x")));
        QVERIFY(writer.close());
    }
};

QTEST_GUILESS_MAIN(TestRecordSetChannel)
#include "test_record_set_channel.moc"
