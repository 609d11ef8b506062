/*
 * Exercises openBank and the functions around it on real files in the folder that a BankFixture
 * supplies: a missing bank is created, an existing one opened, and one that cannot be opened is
 * reported without changing a byte. Where a bank has to be prepared first, a separate
 * StatementChannel does it in an inner block, so that it is gone before the file's bytes are read
 * or another channel opens the bank. Further cases cover adding the initials column, which IDs an
 * insert accepts, and that no readable text ends up in the file.
 */
#include "bank_fixture.h"
#include "core/store/question_bank.h"
#include "core/store/statement_channel.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <sqlite3.h>

using namespace yz;

namespace {

// Gives each column as its name and declared type. Fields of a record set count from 1, and
// table_info returns position, name and type first, so fields 2 and 3 make "ID INTEGER". SQLite
// keeps the declared type as written, which is why text(199) comes back with its length.
QStringList columnsOf(StatementChannel &channel)
{
    QStringList names;
    RecordSet info = channel.query(QStringLiteral("PRAGMA table_info([考题信息])"));
    for (; info.hasRecord(); info.moveNext())
        names << info.text(2) + QLatin1Char(' ') + info.text(3);
    return names;
}

} // namespace

class TestQuestionBank : public QObject {
    Q_OBJECT

private slots:
    void missingBankIsCreatedWithItsFolder()
    {
        BankFixture bank;
        // The folder has to be absent here, or the later checks would not show that openBank makes
        // it.
        QVERIFY(!QDir(bank.dir.filePath(QStringLiteral("date"))).exists());
        StatementChannel channel;
        const BankOpenResult result = openBank(channel, bank.file, bank.password);
        QCOMPARE(result.status, BankOpenResult::Created);
        QVERIFY(result.cause.isEmpty());
        QVERIFY(channel.isOpen());
        QCOMPARE(columnsOf(channel), (QStringList{QStringLiteral("ID INTEGER"), QStringLiteral("题目 text"),
                                                  QStringLiteral("答案 text"), QStringLiteral("照片 blob"),
                                                  QStringLiteral("首拼音 text(199)")}));
        // Nothing but the bank is left in the folder.
        QCOMPARE(QDir(bank.dir.filePath(QStringLiteral("date"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("考题信息数据库.kvt")});
    }

    void existingBankIsOpenedNotReplaced()
    {
        BankFixture bank;
        QVERIFY(bank.create());
        {
            StatementChannel channel;
            QVERIFY(channel.open(bank.file, bank.password));
            QVERIFY(BankFixture::insert(channel, 7, QStringLiteral("q"), QStringLiteral("a")));
        }
        const QByteArray before = bank.bytes();
        QString cause;
        // Creating over an existing bank must be refused with a cause. The bytes are compared
        // before the bank is opened again, so the comparison covers the refused call alone.
        QVERIFY(!QuestionBank::createEmpty(bank.file, bank.password, &cause));
        QVERIFY(!cause.isEmpty());
        QCOMPARE(bank.bytes(), before);

        StatementChannel channel;
        QCOMPARE(openBank(channel, bank.file, bank.password).status, BankOpenResult::Opened);
        // The one row inserted above shows that this is the old bank and not a new, empty one.
        QCOMPARE(channel.query(QStringLiteral("SELECT count(*) FROM [考题信息]")).integer(1), 1);
    }

    void unopenableFileIsLeftUntouched_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("causeHas");
        // The null byte array tells the test body to make a real bank. It is not the same as the
        // "empty file" row, whose array is empty but not null. The quotes in the password must
        // still lead to the password cause.
        QTest::newRow("wrong password")
            << QByteArray() << QStringLiteral("wrong'\"pw") << QStringLiteral("密码");
        QTest::newRow("garbage") << QByteArray(8192, 'x') << QStringLiteral("mvrxe830461")
                                 << QStringLiteral("不是题库");
        QTest::newRow("short garbage")
            << QByteArray("hello") << QStringLiteral("mvrxe830461") << QStringLiteral("不是题库");
        QTest::newRow("empty file") << QByteArray("") << QStringLiteral("mvrxe830461")
                                    << QStringLiteral("空文件");
        // The word "plain" is a marker and never reaches the file; the body builds an unencrypted
        // database for it.
        QTest::newRow("plain sqlite")
            << QByteArray("plain") << QStringLiteral("mvrxe830461") << QStringLiteral("未加密");
    }

    void unopenableFileIsLeftUntouched()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, password);
        QFETCH(QString, causeHas);
        BankFixture bank;
        // This has to ask for null and not for empty, because a null array and QByteArray("")
        // compare equal. The empty one must go on to the last branch, which makes a file of zero
        // bytes.
        if (content.isNull()) {
            QVERIFY(bank.create());
        } else if (content == "plain") {
            QVERIFY(QDir().mkpath(QFileInfo(bank.file).absolutePath()));
            // The database is made through the SQLite library directly and without a key. It has
            // the expected table, so the missing encryption is what openBank has to report. The
            // handle is closed before the bytes are recorded.
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(bank.file).constData(), &db), SQLITE_OK);
            QCOMPARE(sqlite3_exec(db,
                                  "CREATE TABLE [考题信息] (ID INTEGER PRIMARY KEY, 题目 text, 答案 text)",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(db);
        } else {
            QVERIFY(QDir().mkpath(QFileInfo(bank.file).absolutePath()));
            // The file object ends with this branch, which flushes and closes it before the bytes
            // are read below.
            QFile f(bank.file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const QByteArray before = bank.bytes();
        // The time of change is kept besides the bytes, since a rewrite with the same content
        // would pass the byte comparison.
        const QDateTime modified = QFileInfo(bank.file).lastModified();

        StatementChannel channel;
        const BankOpenResult result = openBank(channel, bank.file, password);
        QCOMPARE(result.status, BankOpenResult::Failed);
        QVERIFY2(result.cause.contains(causeHas), qPrintable(result.cause));
        QVERIFY(!channel.isOpen());
        QCOMPARE(bank.bytes(), before);
        QCOMPARE(QFileInfo(bank.file).lastModified(), modified);
        // A failed channel answers every query with an invalid record set.
        QVERIFY(!channel.query(QuestionBank::loadStatement()).isValid());
        QVERIFY(!channel.execute(QStringLiteral("DELETE FROM [考题信息]")));
    }

    void encryptedBankWithoutTheTableFails()
    {
        BankFixture bank;
        QVERIFY(bank.create());
        {
            StatementChannel channel;
            QVERIFY(channel.open(bank.file, bank.password));
            QVERIFY(channel.execute(QStringLiteral("DROP TABLE [考题信息]")));
        }
        StatementChannel channel;
        // The password is right and the file can be read, yet a bank without the question table
        // still counts as failed. The cause names the table, and the channel must be closed again
        // although the database itself could be opened.
        const BankOpenResult result = openBank(channel, bank.file, bank.password);
        QCOMPARE(result.status, BankOpenResult::Failed);
        QVERIFY(result.cause.contains(QStringLiteral("考题信息")));
        QVERIFY(!channel.isOpen());
    }

    void emptyPasswordNeverOpensPlainly()
    {
        BankFixture bank;
        StatementChannel channel;
        // The bank does not exist, so with a password this call would create it. Without one it
        // must fail and leave no file behind.
        QCOMPARE(openBank(channel, bank.file, QString()).status, BankOpenResult::Failed);
        QVERIFY(!QFileInfo::exists(bank.file));
    }

    void schemaUpgradeAddsTheColumnOnce()
    {
        BankFixture bank;
        QVERIFY(QDir().mkpath(QFileInfo(bank.file).absolutePath()));
        {
            // A bank from before the initials column.
            StatementChannel channel;
            // The table that create made is dropped and made again with the first four columns
            // only, which gives an older bank under the usual password.
            QVERIFY(bank.create());
            QVERIFY(channel.open(bank.file, bank.password));
            QVERIFY(channel.execute(QStringLiteral("DROP TABLE [考题信息]")));
            QVERIFY(channel.execute(QStringLiteral("CREATE TABLE [考题信息] (ID INTEGER PRIMARY KEY "
                                                   "AUTOINCREMENT, 题目 text, 答案 text, 照片 blob)")));
            QVERIFY(BankFixture::insert(channel, 1, QStringLiteral("中国"), QStringLiteral("China")));
        }
        StatementChannel channel;
        QCOMPARE(openBank(channel, bank.file, bank.password).status, BankOpenResult::Opened);
        // Opening does not upgrade by itself: the fifth column appears only after upgradeSchema.
        QCOMPARE(columnsOf(channel).size(), 4);

        upgradeSchema(channel);
        const QStringList once = columnsOf(channel);
        QCOMPARE(once.size(), 5);
        QCOMPARE(once.last(), QStringLiteral("首拼音 text(199)"));
        RecordSet row = channel.query(QuestionBank::loadStatement());
        QCOMPARE(row.text(2), QStringLiteral("中国"));
        // The upgrade only adds the column. Rows already there keep their texts and have empty
        // initials.
        QCOMPARE(row.text(5), QString());

        // A second call must change nothing, while the bare statement fails once the column
        // exists. Callers can therefore run upgradeSchema on a bank without knowing its age.
        upgradeSchema(channel);
        QCOMPARE(columnsOf(channel), once);
        QVERIFY(!channel.execute(QuestionBank::upgradeStatement()));
    }

    void repeatedOrNonNumericIdIsRejected_data()
    {
        QTest::addColumn<QVariant>("id");
        QTest::addColumn<bool>("accepted");
        // The bank already holds ID 3. SQLite turns numeric text into an integer for this key, so
        // "3" collides and "4" is accepted, whereas text that is no number is refused. A null ID
        // makes SQLite choose the next key, here 4.
        QTest::newRow("repeated") << QVariant(3) << false;
        QTest::newRow("repeated as text") << QVariant(QStringLiteral("3")) << false;
        QTest::newRow("new as text") << QVariant(QStringLiteral("4")) << true;
        // This string is empty but not null, which keeps the case apart from the null row at the
        // end.
        QTest::newRow("empty text") << QVariant(QString(QLatin1String(""))) << false;
        QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << false;
        QTest::newRow("null gets a key") << QVariant() << true;
    }

    void repeatedOrNonNumericIdIsRejected()
    {
        QFETCH(QVariant, id);
        QFETCH(bool, accepted);
        BankFixture bank;
        StatementChannel channel;
        QCOMPARE(openBank(channel, bank.file, bank.password).status, BankOpenResult::Created);
        QVERIFY(BankFixture::insert(channel, 3, QStringLiteral("q"), QStringLiteral("a")));
        QCOMPARE(BankFixture::insert(channel, id, QStringLiteral("q2"), QStringLiteral("a2")), accepted);
        // A refused insert must leave only the first record, so the count is checked as well as
        // the return value.
        QCOMPARE(channel.query(QStringLiteral("SELECT count(*) FROM [考题信息]")).integer(1),
                 accepted ? 2 : 1);
        if (accepted)
            QVERIFY(channel.lastInsertId() > 3);
    }

    void fileHoldsNoPlaintext()
    {
        BankFixture bank;
        const QString question = QStringLiteral("独一无二的题目：光合作用的产物是什么？");
        const QString answer = QStringLiteral("UniqueAnswerGlucoseAndOxygen");
        {
            StatementChannel channel;
            QCOMPARE(openBank(channel, bank.file, bank.password).status, BankOpenResult::Created);
            QVERIFY(BankFixture::insert(channel, 1, question, answer));
            // Reading the question back proves that it was stored; otherwise the searches below
            // would also succeed on a bank without it.
            QCOMPARE(channel.query(QStringLiteral("SELECT 题目 FROM [考题信息]")).text(1), question);
        }
        const QByteArray raw = bank.bytes();
        QVERIFY(raw.size() > 0);
        QVERIFY(!raw.contains(question.toUtf8()));
        // The first four characters are searched for on their own, so a question that is stored in
        // pieces would be noticed too.
        QVERIFY(!raw.contains(question.left(4).toUtf8()));
        QVERIFY(!raw.contains(answer.toUtf8()));
        QVERIFY(!raw.contains("考题信息"));
        // An ordinary SQLite file starts with this text, so its absence shows that the file header
        // is not left readable either.
        QVERIFY(!raw.startsWith("SQLite format 3"));
    }
};

QTEST_GUILESS_MAIN(TestQuestionBank)
#include "test_question_bank.moc"
