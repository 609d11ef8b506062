// "ys find": the records the program's search lists, from the command line, run for real on
// a small bank in a program folder of its own.

#include "core/platform/program_folder.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "core/store/bank_password.h"
#include "core/store/pinyin_initials.h"
#include "core/store/question_bank.h"
#include "core/store/statement_channel.h"
#include "support/tool_run.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace yz;

class TestYsFind : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    // The copy inside m_folder, not the built tool itself. Tool, settings and bank thus share one
    // folder.
    QString m_tool;
    QString m_bank;

    using Run = test::ToolRun;

    // Each call starts the tool as a new process, so nothing carries over between runs except what
    // is on disk.
    Run ys(const QStringList &arguments) const { return test::runTool(m_tool, arguments, 60000); }

    // The stored value stays for all later runs. QTest calls the slots in the order they are
    // declared, and the row "the switch as stored (none: on)" needs a folder without the switch,
    // so this must not be called before listsWhatTheProgramLists is through.
    void storeSwitch(std::u16string_view word) const
    {
        namespace k = settings_keys;
        Settings(ProgramFolder(m_folder.path()))
            .writeValue(toQString(k::AllReadings.section), toQString(k::AllReadings.key), toQString(word));
    }

private slots:
    // Runs once before the tests. If a check fails here, QTest skips the tests, so they can rely
    // on the tool and the bank being in place.
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // The tool keys banks with the password of its own folder, so it works on a copy there.
        m_tool = m_folder.filePath(QStringLiteral("ys"));
        // QFile::copy takes the permissions along, so the copy can be run.
        QVERIFY(QFile::copy(QStringLiteral(YZ_TEST_YS), m_tool));
        m_bank = m_folder.filePath(QStringLiteral("bank.kvt"));
        // Derived from the settings of the folder the tool copy lies in, so the tool arrives at
        // the same password when it opens the bank.
        const QString password = bankPassword(Settings(ProgramFolder(m_folder.path())));
        QString error;
        QVERIFY2(QuestionBank::createEmpty(m_bank, password, &error), qPrintable(error));
        StatementChannel channel;
        QVERIFY(channel.open(m_bank, password));
        const QStringList questions{
            QStringLiteral("重庆在哪里"),       // 3: zqznl stored, cq only by readings
            QStringLiteral("中国的首都"),       // 4
            QStringLiteral("今天\n重庆下雨"),   // 5: line break shown as a space
            QStringLiteral("春秋战国"),         // 6: cq stored
            QStringLiteral("天气"),             // 7
        };
        // Starting at 3 keeps the IDs apart from the row positions, so output that printed
        // positions would not match.
        int id = 3;
        for (const QString &q : questions) {
            // The initials are stored as pinyinInitials gives them, one reading per character.
            // That is why 重庆 is not found by cq through this column alone.
            QVERIFY(channel.execute(QStringLiteral("INSERT INTO [考题信息] (ID, 题目, 答案, 照片, 首拼音) "
                                                   "VALUES (?, ?, 'a', ?, ?)"),
                                    {id++, q, QByteArray(), pinyinInitials(QStringView(q))}));
        }
    }

    void listsWhatTheProgramLists_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        // One line per record: ID, tab, question. 春秋战国 is found through its stored initials, the
        // two 重庆 rows through the other reading of 重.
        const QString all = QStringLiteral("3\t重庆在哪里\n5\t今天 重庆下雨\n6\t春秋战国\n");
        QTest::newRow("pinyin, all readings")
            << QStringList{QStringLiteral("--mode"), QStringLiteral("pinyin"), QStringLiteral("--all-readings"),
                           QStringLiteral("on"), QStringLiteral("cq")}
            << all;
        QTest::newRow("pinyin, stored initials only")
            << QStringList{QStringLiteral("--mode"), QStringLiteral("pinyin"), QStringLiteral("--all-readings"),
                           QStringLiteral("off"), QStringLiteral("cq")}
            << QStringLiteral("6\t春秋战国\n");
        // Typing the syllables in full is narrower than cq: 春秋 shares the initials but not the
        // spelling, so row 6 drops out.
        QTest::newRow("full pinyin")
            << QStringList{QStringLiteral("--mode"), QStringLiteral("pinyin"), QStringLiteral("--all-readings"),
                           QStringLiteral("on"), QStringLiteral("chongqing")}
            << QStringLiteral("3\t重庆在哪里\n5\t今天 重庆下雨\n");
        // Without --mode the question text is searched.
        QTest::newRow("question") << QStringList{QStringLiteral("重庆")}
                                  << QStringLiteral("3\t重庆在哪里\n5\t今天 重庆下雨\n");
        // Every answer in the bank is "a". Finding nothing is no failure: the output is empty and
        // the exit code still 0.
        QTest::newRow("answer") << QStringList{QStringLiteral("--mode"), QStringLiteral("answer"), QStringLiteral("b")}
                                << QString();
        QTest::newRow("the switch as stored (none: on)")
            << QStringList{QStringLiteral("--mode"), QStringLiteral("pinyin"), QStringLiteral("cq")} << all;
    }

    void listsWhatTheProgramLists()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        // The bank path always goes last, after the keyword.
        const Run run = ys(QStringList{QStringLiteral("find")} + arguments + QStringList{m_bank});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.output, expected);
    }

    void followsTheStoredSwitch()
    {
        storeSwitch(settings_keys::AllReadingsOff);
        const QStringList pinyin{QStringLiteral("find"), QStringLiteral("--mode"), QStringLiteral("pinyin")};
        Run run = ys(pinyin + QStringList{QStringLiteral("cq"), m_bank});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.output, QStringLiteral("6\t春秋战国\n"));
        // The command line overrides it.
        run = ys(pinyin + QStringList{QStringLiteral("--all-readings"), QStringLiteral("on"), QStringLiteral("cq"),
                                      m_bank});
        // Three line ends stand for the three records that cq finds with all readings on.
        QCOMPARE(run.output.count(QLatin1Char('\n')), 3);
        // Stores the switch as on, where the earlier data row covered the case of no stored value.
        storeSwitch(settings_keys::AllReadingsOn);
        run = ys(pinyin + QStringList{QStringLiteral("cq"), m_bank});
        QCOMPARE(run.output.count(QLatin1Char('\n')), 3);
    }

    void reportsFailures()
    {
        // A bank that is not there gives code 1 and no output, and looking for it must not leave a
        // new file behind.
        const Run missing = ys({QStringLiteral("find"), QStringLiteral("cq"), m_folder.filePath(QStringLiteral("no.kvt"))});
        QCOMPARE(missing.code, 1);
        QVERIFY(missing.output.isEmpty());
        QVERIFY(!QFile::exists(m_folder.filePath(QStringLiteral("no.kvt"))));
        // Wrong arguments have a code of their own, 64, so a script can tell them from a bank that
        // failed to open. Covered are an unknown mode and a bare "find".
        QCOMPARE(ys({QStringLiteral("find"), QStringLiteral("--mode"), QStringLiteral("nope"), QStringLiteral("x")}).code,
                 64);
        QCOMPARE(ys({QStringLiteral("find")}).code, 64);
    }
};

QTEST_GUILESS_MAIN(TestYsFind)
#include "test_ys_find.moc"
