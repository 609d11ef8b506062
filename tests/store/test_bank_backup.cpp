/*
 * Makes, lists, checks and restores copies of an encrypted question bank on real files, and tries
 * the question asked when no copy can be made. Before each test, and each data row, init() removes
 * the bank's folder and builds a bank of 300 rows, so tests can compare the whole folder listing.
 * Copy names come from the fixed time At. Row counts are read over a separate connection, not
 * through the backup code. Failures are real ones: a limit on file size, an overwritten page,
 * another connection in the middle of a write.
 */
#include "bank_fixture.h"

#include "core/app/backup_offer.h"
#include "core/store/bank_backup.h"
#include "support/fakes.h"

#include <QDir>
#include <QTest>
#include <csignal>
#include <optional>
#include <sys/resource.h>

using namespace yz;

namespace {

// Passed in as the current time, so names can be foretold: this value gives the stamp
// 20261215-173000.
const QDateTime At(QDate(2026, 12, 15), QTime(17, 30, 0));

QString dateFolderOf(const QString &bankFile)
{
    return QFileInfo(bankFile).absolutePath();
}

QStringList filesIn(const QString &folder)
{
    // Hidden files are listed too, so a temporary file with a leading dot would also show up in
    // the comparisons.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // Sorting goes by character code: '-' (0x2D) comes before '.' (0x2E), so a copy's name
    // precedes the bank's own.
    names.sort();
    return names;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // WriteOnly cuts an existing file to nothing first, so empty `bytes` leave an empty file. A
    // failed QVERIFY returns from this helper only; the calling test is marked failed but runs on.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Writes beyond `bytes` fail for this process while the object lives, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit return an
        // error that the code under test can report.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_before);
        // Only the soft limit is lowered. An unprivileged process cannot raise its hard limit
        // again, so the destructor could not undo a change to that one.
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_before); }

private:
    rlimit m_before{};
};

} // namespace

class TestBankBackup : public QObject {
    Q_OBJECT

    BankFixture m_bank;

    // Returns -1 when the bank does not open, a value no row count can have, so tests also use it
    // to show that a password is refused.
    qint64 count(const QString &file, const QString &password)
    {
        StatementChannel channel;
        if (!channel.open(file, password))
            return -1;
        return channel.query(QStringLiteral("select count(*) from 考题信息")).integer(1);
    }

    void fill(int rows)
    {
        // One transaction spares SQLite a commit per row. The repeated text gives the bank its
        // size: "题目100 " is 10 bytes in UTF-8, times 20 makes 200 per question, so 300 rows fill
        // far more than the few 4096-byte pages that the size limits and the page damage count on.
        StatementChannel channel;
        QVERIFY(channel.open(m_bank.file, m_bank.password));
        QVERIFY(channel.execute(QStringLiteral("BEGIN")));
        for (int i = 1; i <= rows; ++i)
            QVERIFY(BankFixture::insert(channel, i, QStringLiteral("题目%1 ").arg(i).repeated(20),
                                        QStringLiteral("答案%1").arg(i)));
        QVERIFY(channel.execute(QStringLiteral("COMMIT")));
    }

private slots:
    void init()
    {
        // Copies and banks set aside by the previous test lie beside the bank, so the whole folder
        // goes, and it must go before create() puts the new bank there.
        QDir(dateFolderOf(m_bank.file)).removeRecursively();
        QVERIFY(m_bank.create());
        fill(300);
    }

    // The copy holds the bank's rows, is encrypted with the bank's password and leaves the
    // bank as it was.
    void copyIsTheBankEncrypted()
    {
        const QByteArray before = m_bank.bytes();
        const BankBackup::Made made = BankBackup::make(m_bank.file, m_bank.password, At);
        QVERIFY2(made.ok, qPrintable(made.error));
        QCOMPARE(QFileInfo(made.file).fileName(), u"考题信息数据库-20261215-173000.kvt.bak"_qs);
        QCOMPARE(count(made.file, m_bank.password), qint64(300));
        // An empty string means no problems were found; otherwise the text names them.
        QCOMPARE(BankBackup::verify(made.file, m_bank.password), QString());
        QCOMPARE(count(made.file, u"another password"_qs), qint64(-1));
        QFile copy(made.file);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        // A plain SQLite file starts with this text. Its absence shows that the content is
        // encrypted, which a refused password alone would not.
        QVERIFY(!copy.read(16).startsWith("SQLite format 3"));
        QCOMPARE(m_bank.bytes(), before);
        // Nothing but the bank and its copy is left in the folder.
        QCOMPARE(filesIn(dateFolderOf(m_bank.file)),
                 QStringList({u"考题信息数据库-20261215-173000.kvt.bak"_qs, u"考题信息数据库.kvt"_qs}));
    }

    // A write transaction open on another connection neither blocks the copy nor gets into
    // it half-done: the copy is the last committed state.
    void copyTakesTheCommittedStateBesideAWriter()
    {
        StatementChannel writer;
        QVERIFY(writer.open(m_bank.file, m_bank.password));
        // IMMEDIATE takes the write lock at once. The copy is made while 200 rows are deleted but
        // not committed, so it must hold 300, and the bank 100 after the commit. That commit must
        // succeed too, so make() may not leave a lock that blocks the writer.
        QVERIFY(writer.execute(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(writer.execute(QStringLiteral("DELETE FROM 考题信息 WHERE ID > 100")));
        const BankBackup::Made made = BankBackup::make(m_bank.file, m_bank.password, At);
        QVERIFY2(made.ok, qPrintable(made.error));
        QVERIFY(writer.execute(QStringLiteral("COMMIT")));
        QCOMPARE(count(made.file, m_bank.password), qint64(300));
        QCOMPARE(count(m_bank.file, m_bank.password), qint64(100));
    }

    // Only the three newest copies stay, copies made in the same second each get a name, and
    // no other file is ever removed, however much it looks like a copy.
    void keepsTheThreeNewestAndNothingElseGoes()
    {
        const QString folder = dateFolderOf(m_bank.file);
        // Near misses, one per rule of the name: a further suffix, no stamp, another bank's name,
        // a date of seven digits, and an unrelated file. The 2020 stamps are older than every real
        // copy, so a looser match would remove these first.
        const QStringList others = {u"考题信息数据库-20200101-000000.kvt.bak.txt"_qs,
                                    u"考题信息数据库-备份.kvt.bak"_qs,
                                    u"其他题库-20200101-000000.kvt.bak"_qs,
                                    u"考题信息数据库-2020010-000000.kvt.bak"_qs,
                                    u"说明.txt"_qs};
        for (const QString &name : others)
            writeFile(folder + u'/' + name, "keep me");
        // Written out of date order, so the order must come from the stamp in the name and not
        // from the file time. Four old copies and two new ones make six; 20250201, 20250101 and
        // 20240101 have to go.
        for (const char *stamp : {"20250101-080000", "20250301-080000", "20250201-080000", "20240101-080000"})
            writeFile(folder + QStringLiteral("/考题信息数据库-%1.kvt.bak").arg(QLatin1String(stamp)), "old copy");

        QVERIFY(BankBackup::make(m_bank.file, m_bank.password, At).ok);
        const BankBackup::Made second = BankBackup::make(m_bank.file, m_bank.password, At);
        QVERIFY(second.ok);
        QCOMPARE(QFileInfo(second.file).fileName(), u"考题信息数据库-20261215-173000-2.kvt.bak"_qs);

        QStringList names;
        for (const QString &file : BankBackup::list(m_bank.file))
            names.append(QFileInfo(file).fileName());
        // A plain descending sort of the names would put the "-2" copy second, because '-' sorts
        // before '.'. The list has to treat it as the newer one.
        QCOMPARE(names, QStringList({u"考题信息数据库-20261215-173000-2.kvt.bak"_qs,
                                     u"考题信息数据库-20261215-173000.kvt.bak"_qs,
                                     u"考题信息数据库-20250301-080000.kvt.bak"_qs}));
        for (const QString &name : others)
            QVERIFY2(QFileInfo::exists(folder + u'/' + name), qPrintable(name));
        // The first entry is the "-2" copy, so the number after the stamp must not disturb the
        // time read back.
        QCOMPARE(BankBackup::madeAt(BankBackup::list(m_bank.file).constFirst()), At);
    }

    // A copy made while the clock stands before the existing ones is still kept.
    void theNewCopyStaysWhenTheClockIsBehind()
    {
        const QString folder = dateFolderOf(m_bank.file);
        // Three later stamps already fill the quota, and the new copy ranks as the oldest. Pruning
        // by stamp alone would delete the copy just made.
        for (const char *stamp : {"20270101-080000", "20270201-080000", "20270301-080000"})
            writeFile(folder + QStringLiteral("/考题信息数据库-%1.kvt.bak").arg(QLatin1String(stamp)), "later");
        const BankBackup::Made made = BankBackup::make(m_bank.file, m_bank.password, At);
        QVERIFY(made.ok);
        const QStringList copies = BankBackup::list(m_bank.file);
        QCOMPARE(copies.size(), BankBackup::Kept);
        QVERIFY(copies.contains(made.file));
    }

    // A copy that cannot be written is an error with its reason; the bank is untouched and
    // nothing half-written stays behind.
    void aCopyThatCannotBeWrittenIsReported()
    {
        const QByteArray before = m_bank.bytes();
        BankBackup::Made made;
        {
            // 8192 bytes are two pages of 4096, so the copy fails partway. The limit holds for
            // every file this process writes, so the block ends it before the checks.
            const FileSizeLimit limit(8192);
            made = BankBackup::make(m_bank.file, m_bank.password, At);
        }
        QVERIFY(!made.ok);
        QVERIFY(!made.error.isEmpty());
        QCOMPARE(m_bank.bytes(), before);
        QCOMPARE(filesIn(dateFolderOf(m_bank.file)), QStringList({u"考题信息数据库.kvt"_qs}));
    }

    // Restoring puts the copy's rows back and keeps the replaced bank, bytes and journal, under
    // another name; the copy stays.
    void restorePutsTheCopyBackAndKeepsTheBankAside()
    {
        const BankBackup::Made made = BankBackup::make(m_bank.file, m_bank.password, At);
        QVERIFY(made.ok);
        {
            // The block closes this connection before the bank's bytes are read and the file is
            // swapped.
            StatementChannel channel;
            QVERIFY(channel.open(m_bank.file, m_bank.password));
            QVERIFY(QuestionBank::clear(channel));
        }
        const QByteArray cleared = m_bank.bytes();
        // SQLite finds a journal by the bank's file name plus "-journal". Left in place it would
        // sit beside the restored bank, to which it does not belong, so it has to move along with
        // the old one.
        writeFile(m_bank.file + u"-journal"_qs, QByteArray()); // a journal left behind by a crash

        // A minute after the copy, 17:31:00, so the name of the bank set aside shows the time of
        // the restore, 173100, and not that of the copy.
        const BankBackup::Restored restored =
            BankBackup::restore(m_bank.file, made.file, m_bank.password, At.addSecs(60));
        QVERIFY2(restored.ok, qPrintable(restored.error));
        QCOMPARE(QFileInfo(restored.keptAside).fileName(), u"考题信息数据库-恢复前-20261215-173100.kvt"_qs);
        QCOMPARE(count(m_bank.file, m_bank.password), qint64(300));
        QFile aside(restored.keptAside);
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), cleared);
        QVERIFY(QFileInfo::exists(restored.keptAside + u"-journal"_qs));
        QVERIFY(!QFileInfo::exists(m_bank.file + u"-journal"_qs));
        QVERIFY(QFileInfo::exists(made.file));
        // The kept bank is no copy: it is never counted or pruned as one.
        QCOMPARE(BankBackup::list(m_bank.file), QStringList({made.file}));
    }

    void restoreRefusesAnUnusableCopy_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("damaged page") << u"page"_qs;
        QTest::newRow("other password") << u"password"_qs;
        QTest::newRow("empty file") << u"empty"_qs;
    }
    // A copy that does not open with the password or fails the check changes nothing.
    void restoreRefusesAnUnusableCopy()
    {
        QFETCH(QString, damage);
        const BankBackup::Made made = BankBackup::make(m_bank.file, m_bank.password, At);
        QVERIFY(made.ok);
        if (damage == u"page") {
            QFile copy(made.file);
            // ReadWrite keeps the content, where WriteOnly would empty the file. Offset 3 * 4096 +
            // 100 = 12388 lies in the fourth page and the 64 bytes end inside it. The size check
            // makes sure that existing data is overwritten, and the untouched first page means the
            // check has to look beyond the start of the file.
            QVERIFY(copy.open(QIODevice::ReadWrite));
            QVERIFY(copy.size() > 5 * 4096);
            QVERIFY(copy.seek(3 * 4096 + 100));
            QVERIFY(copy.write(QByteArray(64, '\x5a')) == 64);
        } else if (damage == u"password") {
            // A sound bank under another password takes the copy's place. The password must be set
            // before create(), and the old file removed first, because QFile::copy does not
            // overwrite.
            BankFixture other;
            other.password = u"another password"_qs;
            QVERIFY(other.create());
            QFile::remove(made.file);
            QVERIFY(QFile::copy(other.file, made.file));
        } else {
            // SQLite takes a file of zero length for a new, empty database, so this case needs a
            // refusal of its own.
            writeFile(made.file, QByteArray());
        }
        QVERIFY(!BankBackup::verify(made.file, m_bank.password).isEmpty());
        const QByteArray before = m_bank.bytes();
        const BankBackup::Restored restored = BankBackup::restore(m_bank.file, made.file, m_bank.password, At);
        QVERIFY(!restored.ok);
        QVERIFY(!restored.error.isEmpty());
        QVERIFY(restored.keptAside.isEmpty());
        QCOMPARE(m_bank.bytes(), before);
        // The bank and the refused copy: no bank set aside and no temporary file.
        QCOMPARE(filesIn(dateFolderOf(m_bank.file)).size(), 2);
    }

    // While another connection is writing, the bank is not swapped under it.
    void restoreWaitsForNoWriterAndGivesUp()
    {
        const BankBackup::Made made = BankBackup::make(m_bank.file, m_bank.password, At);
        QVERIFY(made.ok);
        StatementChannel writer;
        QVERIFY(writer.open(m_bank.file, m_bank.password));
        QVERIFY(writer.execute(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(writer.execute(QStringLiteral("DELETE FROM 考题信息")));
        const BankBackup::Restored restored = BankBackup::restore(m_bank.file, made.file, m_bank.password, At);
        QVERIFY(!restored.ok);
        QVERIFY2(restored.error.contains(u"正在被使用"), qPrintable(restored.error));
        // The rollback and the 300 rows after it show that the writer's file is still the one
        // under the bank's name.
        QVERIFY(writer.execute(QStringLiteral("ROLLBACK")));
        QCOMPARE(count(m_bank.file, m_bank.password), qint64(300));
        QCOMPARE(filesIn(dateFolderOf(m_bank.file)).size(), 2);
    }

    // `goOn`, `copies` and `asked` are the expected results. Rows without a question carry the
    // answer No and still expect to go on, so that result cannot come from the dialog.
    void backUpOrAsk_data()
    {
        QTest::addColumn<QString>("bank");  // "rows", "empty", "missing"
        QTest::addColumn<bool>("full");     // the disk is full
        QTest::addColumn<bool>("answer");   // to the question, when one is asked
        QTest::addColumn<bool>("goOn");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("asked");
        QTest::newRow("copied") << u"rows"_qs << false << false << true << 1 << false;
        QTest::newRow("nothing to keep") << u"empty"_qs << false << false << true << 0 << false;
        QTest::newRow("no bank") << u"missing"_qs << false << false << true << 0 << false;
        QTest::newRow("full disk, stop") << u"rows"_qs << true << false << false << 0 << true;
        QTest::newRow("full disk, go on") << u"rows"_qs << true << true << true << 0 << true;
    }
    // Before an operation: a copy, or a question naming why there is none.
    void backUpOrAsk()
    {
        QFETCH(QString, bank);
        QFETCH(bool, full);
        QFETCH(bool, answer);
        QFETCH(bool, goOn);
        QFETCH(int, copies);
        QFETCH(bool, asked);
        if (bank == u"empty") {
            StatementChannel channel;
            QVERIFY(channel.open(m_bank.file, m_bank.password));
            QVERIFY(QuestionBank::clear(channel));
        } else if (bank == u"missing") {
            QVERIFY(QFile::remove(m_bank.file));
        }
        test::ScriptedDialogs dialogs;
        dialogs.answers = {answer ? MessageAnswer::Yes : MessageAnswer::No};
        bool result = false;
        {
            // The optional sets the limit only for a full disk and lifts it at the end of the
            // block. 6000 bytes end inside the second 4096-byte page, too little for the 300 rows.
            std::optional<FileSizeLimit> limit;
            if (full)
                limit.emplace(6000);
            result = yz::backUpOrAsk(dialogs, m_bank.file, m_bank.password, At, u"清空数据库"_qs);
        }
        QCOMPARE(result, goOn);
        QCOMPARE(BankBackup::list(m_bank.file).size(), copies);
        QCOMPARE(dialogs.shown.size(), asked ? 1 : 0);
        if (asked) {
            const test::ShownMessage &box = dialogs.last();
            QCOMPARE(box.title, u"无法备份题库："_qs);
            QCOMPARE(box.icon, MessageIcon::Exclamation);
            QCOMPARE(box.buttons, MessageButtons::YesNo);
            // The operation's name given to backUpOrAsk must appear both in the opening sentence
            // and in the closing question.
            QVERIFY2(box.text.startsWith(u"在清空数据库之前，要先把题库备份到：\r\n"_qs + dateFolderOf(m_bank.file)),
                     qPrintable(box.text));
            QVERIFY2(box.text.contains(u"磁盘已满"), qPrintable(box.text));
            QVERIFY(box.text.endsWith(u"是否仍然继续清空数据库？"_qs));
        }
    }
};

QTEST_GUILESS_MAIN(TestBankBackup)
#include "test_bank_backup.moc"
