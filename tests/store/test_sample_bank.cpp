/*
 * Runs the ys program as a separate process and judges it by exit code, output and the files it
 * leaves. initTestCase builds one bank from the sample source, which the next two tests share. The
 * last test copies the program into a folder of its own and takes one bank through compacting,
 * damage and restoring, where each step relies on the state left by the one before. Banks written
 * by the program are opened again here through a StatementChannel.
 */
#include "core/platform/program_folder.h"
#include "core/settings/settings.h"
#include "core/store/bank_backup.h"
#include "core/store/bank_password.h"
#include "core/store/question_bank.h"
#include "core/store/statement_channel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace yz;

// The companion tool turns the shipped sample source into a bank; this runs it for real.
class TestSampleBank : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Members are initialised in the order of their declaration, so m_dir has to stand above this
    // line.
    QString m_bank = m_dir.filePath(QStringLiteral("date/考题信息数据库.kvt"));

    // ys keys banks with the password of its own program folder.
    static QString password()
    {
        return bankPassword(Settings(ProgramFolder(QFileInfo(QStringLiteral(YZ_TEST_YS)).absolutePath())));
    }

    // Waits up to a minute and returns the exit code, or -1 if the program did not start or finish
    // in that time. The output is set only after a finished run and holds standard output alone.
    static int ys(const QStringList &arguments, QByteArray *output = nullptr,
                  const QString &program = QStringLiteral(YZ_TEST_YS))
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(60000))
            return -1;
        if (output)
            *output = process.readAllStandardOutput();
        return process.exitCode();
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(ys({QStringLiteral("create"), QStringLiteral(YZ_TEST_SAMPLE_SOURCE), m_bank}), 0);
    }

    void holdsTheSampleQuestions()
    {
        StatementChannel channel;
        QCOMPARE(openBank(channel, m_bank, password()).status, BankOpenResult::Opened);
        int rows = 0;
        int pictures = 0;
        bool apostrophe = false, quotes = false, lineBreak = false, chinese = false, english = false;
        // Collects the different answers for each question, to find a question that occurs with
        // more than one.
        QHash<QString, QSet<QString>> answersOf;
        RecordSet records = channel.query(QuestionBank::loadStatement());
        for (; records.hasRecord(); records.moveNext()) {
            ++rows;
            // The IDs must run from 1 without gaps; rows has already been counted up here, so the
            // first record is compared with 1.
            QCOMPARE(records.integer(1), rows);
            const QString question = records.text(2);
            const QString answer = records.text(3);
            QVERIFY(!question.isEmpty() && !answer.isEmpty());
            answersOf[question].insert(answer);
            const QString both = question + answer;
            // The flags gather over all records: the sample as a whole needs each kind of text,
            // not every single question.
            apostrophe |= both.contains(QLatin1Char('\''));
            quotes |= both.contains(QLatin1Char('"'));
            lineBreak |= both.contains(QLatin1Char('\n'));
            chinese |= question.contains(QStringLiteral("是什么"));
            english |= question.startsWith(QStringLiteral("What"));
            const QByteArray picture = records.bytes(4);
            // No bytes means a record without a picture, which is allowed. A picture that is there
            // must decode as PNG.
            if (!picture.isEmpty()) {
                ++pictures;
                QVERIFY(!QImage::fromData(picture, "PNG").isNull());
            }
        }
        // These are lower limits, so the sample can grow without a change here.
        QVERIFY(rows >= 150);
        QVERIFY(pictures >= 5);
        QVERIFY(apostrophe && quotes && lineBreak && chinese && english);
        const bool sameQuestionTwoAnswers = std::any_of(answersOf.cbegin(), answersOf.cend(),
                                                        [](const QSet<QString> &a) { return a.size() > 1; });
        QVERIFY(sameQuestionTwoAnswers);
    }

    void countAndOptimise()
    {
        QByteArray output;
        QCOMPARE(ys({QStringLiteral("count"), m_bank}, &output), 0);
        // toInt gives 0 for text that is no number, so output with anything besides the count
        // would fail here.
        QVERIFY(output.trimmed().toInt() >= 150);
        // An existing bank is never replaced.
        QVERIFY(ys({QStringLiteral("create"), QStringLiteral(YZ_TEST_SAMPLE_SOURCE), m_bank}) != 0);
        QVERIFY(ys({QStringLiteral("count"), m_dir.filePath(QStringLiteral("missing.kvt"))}) != 0);
    }

    void optimisesTheBankOfItsOwnFolder()
    {
        // A program folder of its own: the tool, and a bank with a picture-heavy gap to compact.
        QTemporaryDir folder;
        // Run from this copy, the tool works on the bank in the temporary folder and leaves the
        // one beside the built program alone.
        const QString tool = folder.filePath(QStringLiteral("ys"));
        QVERIFY(QFile::copy(QStringLiteral(YZ_TEST_YS), tool));
        const QString bank = ProgramFolder(folder.path()).bankFile();
        {
            StatementChannel channel;
            // The new folder has no settings of its own, so the tool must come to the same default
            // password to open this bank.
            QCOMPARE(openBank(channel, bank, QString::fromUtf16(DefaultBankPassword)).status,
                     BankOpenResult::Created);
            // The pictures take 40 times 20000 bytes, and deleting all but two records frees about
            // 760000 of them. SQLite keeps freed pages in the file until it is compacted, so there
            // is something to gain. The block ends the channel before the tool runs.
            for (int i = 1; i <= 40; ++i)
                QVERIFY(channel.execute(
                    QStringLiteral("INSERT INTO [考题信息] (ID, 题目, 答案, 照片) VALUES (?, ?, ?, ?)"),
                    {i, QStringLiteral("q%1").arg(i), QStringLiteral("a"), QByteArray(20000, 'p')}));
            QVERIFY(channel.execute(QStringLiteral("DELETE FROM [考题信息] WHERE ID > 2")));
        }
        const qint64 before = QFileInfo(bank).size();
        QByteArray output;
        // Without arguments the tool compacts the bank in its own folder and prints the number of
        // questions.
        QCOMPARE(ys({}, &output, tool), 0);
        QVERIFY(QString::fromUtf8(output).contains(QStringLiteral("题目数量：2 条")));
        QVERIFY(QFileInfo(bank).size() < before);
        // The bank as it was before compacting is kept as a copy, and said so.
        const QStringList copies = BankBackup::list(bank);
        QCOMPARE(copies.size(), 1);
        QVERIFY(QString::fromUtf8(output).contains(QStringLiteral("已备份到：") + copies.first()));
        // verify returns the cause of a failure, so an empty string stands for a good copy.
        QCOMPARE(BankBackup::verify(copies.first(), QString::fromUtf16(DefaultBankPassword)), QString());
        StatementChannel channel;
        QVERIFY(channel.open(bank, QString::fromUtf16(DefaultBankPassword)));
        QCOMPARE(channel.query(QStringLiteral("SELECT count(*) FROM [考题信息]")).integer(1), 2);
        // The channel must be closed before the file is overwritten by hand.
        channel.close();

        // A damaged bank is reported and left alone.
        QFile file(bank);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The zeros land in the middle of the file, so its beginning and its size stay as they
        // were and the damage lies within the content.
        file.seek(file.size() / 2);
        file.write(QByteArray(64, '\0'));
        file.close();
        // The file is opened again to record the damaged bytes, which three later checks compare
        // against.
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray damaged = file.readAll();
        file.close();
        QVERIFY(ys({}, nullptr, tool) != 0);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), damaged);
        file.close();
        // The failed run must not add a copy of the damaged bank or remove the good one, as the
        // restore below depends on that copy.
        QCOMPARE(BankBackup::list(bank), copies);

        // "ys restore" only lists; a copy goes back in only when named, and the damaged bank
        // is kept beside it under another name.
        QCOMPARE(ys({QStringLiteral("restore")}, &output, tool), 0);
        QVERIFY(QString::fromUtf8(output).contains(copies.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), damaged);
        file.close();
        QCOMPARE(ys({QStringLiteral("restore"), QStringLiteral("--newest")}, &output, tool), 0);
        QVERIFY(channel.open(bank, QString::fromUtf16(DefaultBankPassword)));
        // Both questions are back, so the copy made before compacting has replaced the damaged
        // bank.
        QCOMPARE(channel.query(QStringLiteral("SELECT count(*) FROM [考题信息]")).integer(1), 2);
        channel.close();
        // The replaced bank lies in the same folder. Its name has a varying part, so it is looked
        // up by pattern, and exactly one such file may exist.
        const QStringList aside =
            QDir(QFileInfo(bank).absolutePath()).entryList({QStringLiteral("考题信息数据库-恢复前-*.kvt")});
        QCOMPARE(aside.size(), 1);
        QFile kept(QFileInfo(bank).absolutePath() + u'/' + aside.first());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The set-aside file must equal the damaged bank byte for byte, so nothing is lost by
        // restoring.
        QCOMPARE(kept.readAll(), damaged);
        // The tool has to name this file, since its varying name could not be foretold.
        QVERIFY(QString::fromUtf8(output).contains(aside.first()));
        // A copy that is not there restores nothing.
        QVERIFY(ys({QStringLiteral("restore"), folder.filePath(QStringLiteral("nothing.bak"))}, nullptr, tool) != 0);
    }
};

QTEST_GUILESS_MAIN(TestSampleBank)
#include "test_sample_bank.moc"
