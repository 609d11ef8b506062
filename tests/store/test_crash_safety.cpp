// Crash trials: a child process runs a bulk text import, a run of edits or a run of settings
// writes through the program's own code and is killed with SIGKILL at a random moment. After
// every kill the bank must pass the integrity check and hold each transaction whole or not at
// all, and the settings file must be whole, every value the old or the new one.
//
// YZ_CRASH_TRIALS sets the number of trials (default 12); YZ_CRASH_SEED the random seed.

#include "core/store/bank_backup.h"
#include "core/store/bank_password.h"
#include "core/store/question_bank.h"
#include "core/store/question_edits.h"
#include "core/store/statement_channel.h"
#include "core/platform/files.h"
#include "core/platform/ini_file.h"
#include "crash_plan.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <chrono>
#include <thread>

using namespace yz;

namespace {

enum Mode { Import, Edits, SettingsWrites, ModeCount };

const char *modeName(int mode)
{
    static const char *const names[] = {"import", "edits", "settings"};
    return names[mode];
}

int envNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

struct Row {
    QString question, answer, initials;
};

} // namespace

class TestCrashSafety : public QObject {
    Q_OBJECT

    test::TempProgramFolder m_folder;
    QString m_bank;
    QString m_password = QString::fromUtf16(DefaultBankPassword);
    QRandomGenerator m_random;

    // The state the bank and the settings file must show, carried from trial to trial.
    qint64 m_nextBatch = 0;
    qint64 m_nextEdit = 1;
    QStringList m_settingValues;

    // What the trials saw, for the report.
    int m_trials[ModeCount] = {};
    int m_cutInsideTransaction[ModeCount] = {};
    int m_cutStep[ModeCount] = {};
    qint64 m_batchesStored = 0;

    static constexpr int StepsBeforeFirstKill = 2;

    static int finishedSteps(const QByteArray &said)
    {
        int steps = 0;
        for (const QByteArray &line : said.split('\n'))
            steps += line.startsWith("done ") || line == "ok" || line.startsWith("ok ") ? 1 : 0;
        return steps;
    }

    // Kills the child `delayMs` after its first word, or with a negative delay once it has
    // finished a few steps.
    QStringList runChild(Mode mode, qint64 first, int delayMs, bool *journalAfterKill)
    {
        // A journal the library found not hot may stay behind from an earlier kill; only one
        // written by this child counts.
        const QString journal = m_bank + QStringLiteral("-journal");
        const QDateTime journalBefore = QFileInfo(journal).lastModified();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(YZ_CRASH_CHILD),
                    {QString::fromLatin1(modeName(mode)), m_folder.path(), QString::number(first)});
        if (!child.waitForStarted(10000) || !child.waitForReadyRead(20000))
            return {QStringLiteral("not started")};
        QByteArray said;
        if (delayMs >= 0) {
            // From its first step on, the kill comes at a moment the child does not choose.
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        } else {
            // Killed once it has finished a few steps, however slow the machine is today.
            QElapsedTimer waited;
            waited.start();
            while (finishedSteps(said) < StepsBeforeFirstKill && waited.elapsed() < 60000 &&
                   child.state() == QProcess::Running) {
                child.waitForReadyRead(50);
                said += child.readAllStandardOutput();
            }
        }
        child.kill(); // SIGKILL
        child.waitForFinished(10000);
        // A journal that outlives the process is a transaction the kill cut short.
        const QFileInfo after(journal);
        *journalAfterKill = after.size() > 0 && after.lastModified() != journalBefore;
        said += child.readAllStandardOutput();
        return QString::fromUtf8(said).split(u'\n', Qt::SkipEmptyParts);
    }

    QMap<qint64, Row> editRows()
    {
        QMap<qint64, Row> rows;
        StatementChannel channel;
        if (!channel.open(m_bank, m_password))
            return rows;

        RecordSet r = channel.query(QStringLiteral("select ID, 题目, 答案, 首拼音 from 考题信息 where 题目 like 'E %'"));
        for (; r.hasRecord(); r.moveNext())
            rows.insert(r.integer(1), Row{r.text(2), r.text(3), r.text(4)});
        return rows;
    }

    qint64 rowsOfBatch(StatementChannel &channel, qint64 batch)
    {
        return channel
            .query(QStringLiteral("select count(*) from 考题信息 where ID between ? and ?"),
                   {crash::firstIdOf(batch), crash::firstIdOf(batch) + crash::BatchRows - 1})
            .integer(1);
    }

    void checkImport(const QStringList &lines)
    {
        StatementChannel channel;
        QVERIFY2(channel.open(m_bank, m_password), qPrintable(channel.lastError()));
        qint64 begun = -1;
        bool finished = false;
        for (const QString &line : lines) {
            const QStringList word = line.split(u' ');
            QVERIFY2(word.first() != u"fail", qPrintable(line));
            if (word.first() == u"begin") {
                begun = word.at(1).toLongLong();
                finished = false;
            } else if (word.first() == u"done") {
                QCOMPARE(word.at(1).toLongLong(), begun);
                finished = true;
                QCOMPARE(rowsOfBatch(channel, begun), crash::BatchRows);
                ++m_batchesStored;
                m_nextBatch = begun + 1;
            }
        }
        if (begun >= 0 && !finished) {
            // Cut short: the whole batch or none of it.
            const qint64 rows = rowsOfBatch(channel, begun);
            QVERIFY2(rows == 0 || rows == crash::BatchRows, qPrintable(QString::number(rows)));
            ++m_cutStep[Import];
            if (rows == crash::BatchRows)
                ++m_batchesStored;
            m_nextBatch = begun + 1;
        }
        // No row of a batch after the last one begun.
        QCOMPARE(channel
                     .query(QStringLiteral("select count(*) from 考题信息 where ID >= ? and ID < ?"),
                            {crash::firstIdOf(m_nextBatch), crash::FirstEditId})
                     .integer(1),
                 0);
        // The imported rows have been counted; the bank goes back to its small size so a
        // hundred trials take no longer than a few.
        QVERIFY(channel.execute(QStringLiteral("delete from 考题信息 where ID >= ? and ID < ?"),
                                {crash::FirstImportId, crash::FirstEditId}));
    }

    void checkEdits(const QMap<qint64, Row> &before, const QStringList &lines)
    {
        QMap<qint64, Row> expected = before;
        QMap<qint64, Row> now = editRows();
        // Records typed in take IDs past every batch, so the two kinds of trial never meet.
        QVERIFY(now.isEmpty() || now.firstKey() >= crash::FirstEditId);
        const auto row = [](qint64 n, bool updated) {
            const QString question = crash::editQuestion(n, updated);
            return Row{question, crash::editAnswer(n, updated), QuestionEdits::initialsOf(question)};
        };
        const auto same = [](const Row &a, const Row &b) {
            return a.question == b.question && a.answer == b.answer && a.initials == b.initials;
        };
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList word = lines.at(i).split(u' ');
            const bool ended = i + 1 < lines.size() && lines.at(i + 1).startsWith(u"ok");
            if (word.first() == u"ok")
                continue;
            if (word.first() == u"ins") {
                const qint64 n = word.at(1).toLongLong();
                m_nextEdit = n + 1;
                if (ended) {
                    expected.insert(lines.at(i + 1).section(u' ', 1).toLongLong(), row(n, false));
                    continue;
                }
                ++m_cutStep[Edits];
                // Cut short: the record is there, whole, or not at all.
                for (auto it = now.cbegin(); it != now.cend(); ++it) {
                    if (!expected.contains(it.key()) && it->question == crash::editQuestion(n, false)) {
                        QVERIFY(same(*it, row(n, false)));
                        expected.insert(it.key(), *it);
                    }
                }
            } else if (word.first() == u"upd") {
                const qint64 id = word.at(1).toLongLong();
                const Row updated = row(word.at(2).toLongLong(), true);
                if (ended) {
                    expected[id] = updated;
                    continue;
                }
                ++m_cutStep[Edits];
                QVERIFY(now.contains(id));
                QVERIFY(same(now.value(id), expected.value(id)) || same(now.value(id), updated));
                expected[id] = now.value(id);
            } else if (word.first() == u"del") {
                const qint64 id = word.at(1).toLongLong();
                if (ended) {
                    expected.remove(id);
                    continue;
                }
                ++m_cutStep[Edits];
                if (!now.contains(id))
                    expected.remove(id);
                else
                    QVERIFY(same(now.value(id), expected.value(id)));
            } else {
                QFAIL(qPrintable(lines.at(i)));
            }
        }
        QCOMPARE(now.keys(), expected.keys());
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            QVERIFY2(same(*it, expected.value(it.key())), qPrintable(it->question));
    }

    void checkSettings(const QStringList &lines)
    {
        bool ok = false;
        const QByteArray file = readWholeFile(m_folder.file(QStringLiteral("tarvine.ini")), &ok);
        QVERIFY2(ok, "the settings file is gone or unreadable");
        QStringList expected = m_settingValues;
        int cutKey = -1;
        QString cutValue;
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList word = lines.at(i).split(u' ');
            if (word.first() != u"set")
                continue;
            const int key = word.at(1).toInt();
            const QString value = crash::settingValue(word.at(2).toLongLong());
            if (i + 1 < lines.size() && lines.at(i + 1) == u"ok") {
                expected[key] = value;
            } else {
                cutKey = key;
                cutValue = value;
            }
        }
        if (cutKey >= 0) {
            ++m_cutStep[SettingsWrites];
            QStringList written = expected;
            written[cutKey] = cutValue;
            QVERIFY2(file == crash::settingsFile(expected) || file == crash::settingsFile(written),
                     qPrintable(QString::fromUtf8(file.left(400).toHex())));
            if (file == crash::settingsFile(written))
                expected = written;
        } else {
            QCOMPARE(file, crash::settingsFile(expected));
        }
        // Read back as the program reads it.
        const IniFile ini(m_folder.file(QStringLiteral("tarvine.ini")));
        for (int key = 0; key < crash::SettingKeys; ++key)
            QCOMPARE(ini.read(crash::settingSection(key), crash::settingKey(key)), expected.at(key));
        QCOMPARE(ini.read(QStringLiteral("一"), QStringLiteral("用户键")), QStringLiteral("不要动我"));
        m_settingValues = expected;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        m_bank = m_folder.folder().bankFile();
        QString cause;
        QVERIFY2(QuestionBank::createEmpty(m_bank, m_password, &cause), qPrintable(cause));
        {
            StatementChannel channel;
            QVERIFY(channel.open(m_bank, m_password));
            QVERIFY(channel.execute(QStringLiteral("insert into 考题信息 (ID, 题目) values (?, '')"), {crash::FirstEditId - 1}));
            QVERIFY(channel.execute(QStringLiteral("delete from 考题信息")));
        }
        m_settingValues = QStringList(crash::SettingKeys, crash::initialSettingValue());
        QVERIFY(writeWholeFile(m_folder.file(QStringLiteral("tarvine.ini")), crash::settingsFile(m_settingValues)));
        const quint32 seed = static_cast<quint32>(envNumber("YZ_CRASH_SEED", int(QRandomGenerator::global()->bounded(1 << 30))));
        qInfo("seed %u (YZ_CRASH_SEED repeats a run)", seed);
        m_random.seed(seed);
    }

    void killedAtRandomMoments()
    {
        const int trials = envNumber("YZ_CRASH_TRIALS", 12);
        QElapsedTimer took;
        took.start();
        for (int trial = 0; trial < trials; ++trial) {
            const Mode mode = Mode(trial % ModeCount);
            // The first round lets each child finish a few steps; after that the moments spread
            // over a few steps, so that many kills land inside one.
            const int delay = trial < ModeCount ? -1 : int(m_random.bounded(600));
            const QMap<qint64, Row> before = mode == Edits ? editRows() : QMap<qint64, Row>();
            const qint64 first = mode == Import ? m_nextBatch : mode == Edits ? m_nextEdit : trial * 100000;
            bool journal = false;
            const QStringList lines = runChild(mode, first, delay, &journal);
            ++m_trials[mode];
            if (journal)
                ++m_cutInsideTransaction[mode];

            // Opening the bank plays a left-over journal back first; then the whole file is checked.
            const QString problems = BankBackup::verify(m_bank, m_password);
            QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("trial %1 (%2, %3 ms): %4")
                                                        .arg(trial)
                                                        .arg(QLatin1String(modeName(mode)))
                                                        .arg(delay)
                                                        .arg(problems)));
            if (mode == Import)
                checkImport(lines);
            else if (mode == Edits)
                checkEdits(before, lines);
            else
                checkSettings(lines);
            if (QTest::currentTestFailed()) {
                qWarning("trial %d (%s, killed after %d ms) failed; the child said:\n%s", trial, modeName(mode),
                         delay, qPrintable(lines.join(u'\n')));
                return;
            }
        }
        for (int mode = 0; mode < ModeCount; ++mode)
            qInfo("%-8s trials %3d, killed inside a step %3d, left a journal %3d", modeName(mode), m_trials[mode],
                  m_cutStep[mode], m_cutInsideTransaction[mode]);
        const QStringList leftovers =
            QDir(m_folder.path()).entryList({QStringLiteral("tarvine.ini.*")}, QDir::Files | QDir::Hidden);
        qInfo("import batches stored whole: %lld; settings temporary files left by kills: %lld; %lld ms",
              m_batchesStored, qlonglong(leftovers.size()), qlonglong(took.elapsed()));
        // The first round's long runs stored whole batches, so the checks above saw real data.
        QVERIFY(trials < ModeCount || m_batchesStored > 0);
    }
};

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "test_crash_safety.moc"
