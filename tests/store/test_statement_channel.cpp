/*
 * Checks the statement channel and its record sets on a real bank file, first alone and then
 * beside a second connection that holds a write transaction. The first class creates a bank and
 * opens a channel on it before each test function or data row; the second keeps one fixture and
 * replaces its file. Rows go in through bound parameters or the fixture's helper and come back
 * through a record set, read by column number or by name. Main runs both classes in one process
 * and joins their results.
 */
#include "bank_fixture.h"
#include "core/store/question_bank.h"
#include "core/store/bank_connection.h"
#include "core/store/question_edits.h"
#include "core/store/statement_channel.h"

#include <QElapsedTimer>
#include <QTest>
#include <chrono>
#include <thread>

using namespace yz;

class TestStatementChannel : public QObject {
    Q_OBJECT

    BankFixture *m_bank = nullptr;
    StatementChannel m_channel;

private slots:
    void init()
    {
        m_bank = new BankFixture;
        QCOMPARE(openBank(m_channel, m_bank->file, m_bank->password).status, BankOpenResult::Created);
    }

    void cleanup()
    {
        // The channel is a member and outlives the fixture, so it must let go of the bank file
        // before the fixture is deleted.
        m_channel.close();
        delete m_bank;
    }

    void textAndBytesRoundTripThroughParameters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("apostrophe") << QStringLiteral("What's the time? It's o'clock");
        QTest::newRow("double quotes") << QStringLiteral("他说：\"你好\" and \"bye\"");
        QTest::newRow("line breaks") << QStringLiteral("第一行\r\n第二行\nthird");
        QTest::newRow("sql-looking") << QStringLiteral("x'); DROP TABLE [考题信息]; --");
        QTest::newRow("wildcards") << QStringLiteral("100% _sure_");
        // Empty but not null. In SQL a NULL equals nothing, so a text stored or bound as NULL
        // would not be found by the WHERE in the test.
        QTest::newRow("empty") << QString(QLatin1String(""));
    }

    void textAndBytesRoundTripThroughParameters()
    {
        QFETCH(QString, text);
        // The length is given because of the two zero bytes: 8 bytes, 2 zeros and 6 letters make
        // 16. Without it the array would end at the first zero, after 8 bytes.
        QByteArray picture("\x89PNG\r\n\x1a\n\0\0binary", 16);
        QVERIFY(
            m_channel.execute(QStringLiteral("INSERT INTO [考题信息] (题目, 答案, 照片) VALUES (?, ?, ?)"),
                              {text, QString(text + QStringLiteral("!")), picture}));
        RecordSet row = m_channel.query(QStringLiteral("SELECT * FROM [考题信息] WHERE 题目 = ?"), {text});
        QVERIFY(row.hasRecord());
        // Columns are numbered from 1, so 2 is the question, after the ID.
        QCOMPARE(row.text(2), text);
        QCOMPARE(row.text(QStringLiteral("答案")), text + QStringLiteral("!"));
        QCOMPARE(row.bytes(QStringLiteral("照片")), picture);
        QVERIFY(!row.moveNext());
        QCOMPARE(m_channel.query(QStringLiteral("SELECT count(*) FROM [考题信息]")).integer(1), 1);
    }

    void nullAndEmptyPictureReadEmpty()
    {
        QVERIFY(m_channel.execute(
            QStringLiteral("INSERT INTO [考题信息] (ID, 题目, 照片) VALUES (1, 'a', ?)"), {QVariant()}));
        // A null QByteArray must still be stored as a blob of length zero, unlike the null
        // QVariant above.
        QVERIFY(m_channel.execute(
            QStringLiteral("INSERT INTO [考题信息] (ID, 题目, 照片) VALUES (2, 'b', ?)"), {QByteArray()}));
        // bytes() is empty for both rows, so typeof in the statement is what tells NULL from an
        // empty blob.
        RecordSet rows = m_channel.query(QStringLiteral("SELECT ID, typeof(照片), 照片 FROM [考题信息]"));
        QCOMPARE(rows.text(2), QStringLiteral("null"));
        QVERIFY(rows.bytes(3).isEmpty());
        rows.moveNext();
        QCOMPARE(rows.text(2), QStringLiteral("blob"));
        QVERIFY(rows.bytes(3).isEmpty());
    }

    void likeKeepsWildcardsAndIgnoresAsciiCase()
    {
        for (const QString &q :
             {QStringLiteral("Apple pie"), QStringLiteral("apple_tree"), QStringLiteral("苹果")})
            QVERIFY(BankFixture::insert(m_channel, QVariant(), q, QString()));
        // The underscore stands for any one character: the space in "Apple pie" and the underscore
        // in "apple_tree" both fit, which gives 2. Taken literally it would leave only
        // "apple_tree".
        RecordSet rows = m_channel.query(QStringLiteral("SELECT count(*) FROM [考题信息] WHERE 题目 LIKE ?"),
                                         {QStringLiteral("%APPLE_%")});
        QCOMPARE(rows.integer(1), 2);
    }

    void readsPastTheEndGiveTheLastRecord()
    {
        QVERIFY(BankFixture::insert(m_channel, 4, QStringLiteral("first"), QStringLiteral("one")));
        QVERIFY(BankFixture::insert(m_channel, 9, QStringLiteral("last"), QStringLiteral("two")));
        RecordSet rows = m_channel.query(QuestionBank::loadStatement());
        QVERIFY(rows.isValid());
        QVERIFY(!rows.isBeforeFirst());
        // A new set already stands on its first record, so it is read before any moveNext().
        QCOMPARE(rows.text(1), QStringLiteral("4"));
        QVERIFY(rows.moveNext());
        QCOMPARE(rows.text(2), QStringLiteral("last"));
        QVERIFY(!rows.moveNext());
        QVERIFY(rows.isAfterLast());
        QVERIFY(!rows.hasRecord());
        // The position is now past the end, yet reads still give record 9; only hasRecord() and
        // isAfterLast() show the difference.
        QCOMPARE(rows.text(1), QStringLiteral("9"));
        QCOMPARE(rows.integer(1), 9);
        QCOMPARE(rows.text(2), QStringLiteral("last"));
        QVERIFY(!rows.moveNext());
        QCOMPARE(rows.integer(QStringLiteral("id")), 9);

        QVERIFY(rows.moveFirst());
        QCOMPARE(rows.text(2), QStringLiteral("first"));
    }

    void setWithoutRecordsReadsZero()
    {
        // With no records the set is at both ends at once. Reads give a default by column: "0" for
        // the ID, an empty text for the question.
        RecordSet empty = m_channel.query(QuestionBank::loadStatement());
        QVERIFY(empty.isValid());
        QVERIFY(empty.isAfterLast());
        QVERIFY(empty.isBeforeFirst());
        QCOMPARE(empty.text(1), QStringLiteral("0"));
        QCOMPARE(empty.integer(1), 0);
        QCOMPARE(empty.text(2), QString());
        QVERIFY(!empty.moveNext());
        QCOMPARE(empty.text(1), QStringLiteral("0"));

        // A failed statement also returns a set that can be read without harm to the caller. Its
        // position and its zeros match those of an empty set, so isValid() has to tell them apart.
        RecordSet invalid = m_channel.query(QStringLiteral("select * from [no such table]"));
        QVERIFY(!invalid.isValid());
        QVERIFY(!m_channel.lastError().isEmpty());
        QVERIFY(invalid.isAfterLast());
        QVERIFY(invalid.isBeforeFirst());
        QCOMPARE(invalid.text(1), QStringLiteral("0"));
        QCOMPARE(invalid.integer(1), 0);
        QVERIFY(invalid.bytes(1).isEmpty());
    }

    void oneStatementPerCall()
    {
        QVERIFY(!m_channel.execute(QStringLiteral("DELETE FROM [考题信息]; DROP TABLE [考题信息]")));
        QVERIFY(!m_channel.lastError().isEmpty());
        // The table must have survived the refused call, as this line and the next use it. A
        // closing semicolon alone does not count as a second statement.
        QVERIFY(m_channel.execute(QStringLiteral("DELETE FROM [考题信息];")));
        QCOMPARE(m_channel.query(QStringLiteral("SELECT count(*) FROM [考题信息]")).integer(1), 0);
    }

    void recordSetOutlivesItsChannel()
    {
        QVERIFY(BankFixture::insert(m_channel, 1, QStringLiteral("a"), QStringLiteral("b")));
        RecordSet rows = m_channel.query(QuestionBank::loadStatement());
        m_channel.close();
        QVERIFY(!m_channel.isOpen());
        // This is the first read of the set, made after the channel closed, so the record cannot
        // depend on an open channel.
        QCOMPARE(rows.text(2), QStringLiteral("a"));
        rows.close();
        QVERIFY(!rows.isValid());
    }
};

// Two real connections to one bank, one holding a write transaction.
class TestBusyBank : public QObject {
    Q_OBJECT

    BankFixture m_bank;

private slots:
    void init()
    {
        // One fixture serves the whole class. The row counts below are exact, so each data row
        // needs a bank without earlier records.
        QFile::remove(m_bank.file);
        QVERIFY(m_bank.create());
    }

    // A writer that lets go within the wait does not fail the other: the edit waits for it,
    // as an entry, an import or the companion tool would in normal use.
    void aShortWriteIsWaitedFor_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("insert") << u"insert"_qs;
        QTest::newRow("clear") << u"clear"_qs;
        QTest::newRow("open") << u"open"_qs;
    }
    void aShortWriteIsWaitedFor()
    {
        QFETCH(QString, edit);
        StatementChannel holder;
        QVERIFY(holder.open(m_bank.file, m_bank.password));
        // Exclusive, so that opening the bank already has to wait; the "open" row does nothing
        // else and must still pass the elapsed check.
        QVERIFY(holder.execute(u"BEGIN EXCLUSIVE"_qs));
        QVERIFY(BankFixture::insert(holder, 7, u"别人的题"_qs, u"答"_qs));
        QElapsedTimer waited;
        waited.start();
        // From here until the join only this thread uses the holder. It commits after 800 ms, and
        // the check for 700 leaves some room for the timers.
        std::thread release([&holder] {
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            holder.execute(u"COMMIT"_qs);
        });
        StatementChannel mine;
        // The outcome is kept in a flag and checked after the join. A QVERIFY failing here would
        // return with the thread still joinable, and its destructor would end the process.
        bool done = mine.open(m_bank.file, m_bank.password);
        if (edit == u"insert")
            done = done && QuestionEdits::insert(mine, u"我的题"_qs, u"答"_qs, {});
        else if (edit == u"clear")
            done = done && QuestionBank::clear(mine);
        release.join();
        QVERIFY2(done, qPrintable(mine.lastError()));
        QVERIFY(waited.elapsed() >= 700);
        const qint64 rows = mine.query(u"select count(*) from 考题信息"_qs).integer(1);
        // The holder's row is committed first: an insert adds one to it for 2, a clear removes it
        // for 0, and opening alone leaves 1.
        QCOMPARE(rows, edit == u"insert" ? 2 : edit == u"clear" ? 0 : 1);
    }

    // A write held past the wait fails the edit with a message that names the cause, and
    // says nothing was stored; the holder's work is untouched.
    void aWriteHeldPastTheWaitIsNamed()
    {
        StatementChannel holder;
        QVERIFY(holder.open(m_bank.file, m_bank.password));
        // Immediate, not exclusive: the second channel must still be able to open, so that only
        // its insert meets the lock.
        QVERIFY(holder.execute(u"BEGIN IMMEDIATE"_qs));
        QVERIFY(BankFixture::insert(holder, 7, u"别人的题"_qs, u"答"_qs));
        StatementChannel mine;
        QVERIFY(mine.open(m_bank.file, m_bank.password));
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!QuestionEdits::insert(mine, u"我的题"_qs, u"答"_qs, {}));
        QVERIFY(waited.elapsed() >= BankBusyTimeoutMs - 100);
        QVERIFY(mine.lastFailedBusy());
        QVERIFY2(mine.lastError().startsWith(u"题库正被其他程序占用"_qs), qPrintable(mine.lastError()));
        QVERIFY(QuestionBank::busyNote(mine).contains(u"您输入的内容都还在"_qs));
        QVERIFY(holder.execute(u"COMMIT"_qs));
        QVERIFY(QuestionEdits::insert(mine, u"我的题"_qs, u"答"_qs, {}));
        // A successful edit clears the busy state, so the note about the earlier failure is not
        // shown again.
        QVERIFY(!mine.lastFailedBusy());
        QCOMPARE(QuestionBank::busyNote(mine), QString());
        // The holder's row and the repeated insert make 2; a 3 would mean that the failed attempt
        // had stored its row after all.
        QCOMPARE(mine.query(u"select count(*) from 考题信息"_qs).integer(1), 2);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TestStatementChannel channel;
    TestBusyBank busy;
    // The single | evaluates both sides, so the second class runs even when the first has
    // failures, and either one makes the exit code nonzero. Which runs first is not fixed.
    return QTest::qExec(&channel, argc, argv) | QTest::qExec(&busy, argc, argv);
}
#include "test_statement_channel.moc"
