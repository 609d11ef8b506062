// The commands on the whole bank: listing everything again and starting the optimiser.

#include "core/store/bank_backup.h"
#include "core/store/bank_password.h"
#include "core/store/question_bank.h"
#include "gui/app/program.h"
#include "gui/search/bank_commands.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/picture_box.h"
#include "gui/widgets/placeholder_picture.h"
#include "support/fakes.h"
#include "support/temp_program_folder.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include "gui/widgets/result_list_view.h"
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

using namespace yz;
using namespace yz::test;

// The folder lives as long as the test object, so the bank file and its backup copies carry over
// from one test to the next. The fakes and the Program are renewed before each test and each data
// row.
class BankCommandsTest : public QObject {
    Q_OBJECT

    TempProgramFolder folder;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    FixedClock clock;
    FakeClipboard clipboard;
    // Declared last so that it is destroyed before the fakes, whose addresses it was given.
    std::unique_ptr<Program> program;

private slots:
    void init()
    {
        // The fakes are reset by assignment, which keeps their addresses the same and drops the
        // calls, boxes and answers of the test before.
        dialogs = ScriptedDialogs();
        shell = RecordingShell();
        program = std::make_unique<Program>(Services{folder.folder(), &dialogs, &shell, &clock, &clipboard, folder.file(QStringLiteral("desktop"))});
        // Replaced with a no-op, so that a path that ends the program cannot end the test run.
        program->endProcess = [] {};
        const BankOpenResult opened = openBank(program->外部数据库1, QuestionBank::file(folder.folder()),
                                               QString::fromUtf16(DefaultBankPassword));
        QVERIFY(opened.status != BankOpenResult::Failed);
        // The bank may still hold the rows of an earlier test. Emptying it first makes the content
        // exactly 题1 to 题5 with the answers 答1 to 答5.
        program->外部数据库1.execute(QStringLiteral("delete from [考题信息]"));
        for (int i = 1; i <= 5; ++i)
            QVERIFY(program->外部数据库1.execute(
                QStringLiteral("insert into [考题信息] ([题目],[答案]) values (?,?)"),
                QVariantList{QStringLiteral("题%1").arg(i), QStringLiteral("答%1").arg(i)}));
    }

    void reloadListsEverythingAndResetsTheWindow_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::addColumn<QString>("minimum");
        QTest::newRow("显示 button") << false << QStringLiteral("4");
        QTest::newRow("初始数据 menu item") << true << QStringLiteral("4");
        // With no minimum the emptied query box searches the empty pattern right after.
        QTest::newRow("显示 without a minimum") << false << QStringLiteral("0");
    }

    void reloadListsEverythingAndResetsTheWindow()
    {
        QFETCH(bool, fromMenu);
        QFETCH(QString, minimum);
        MainWindow &w = program->window;
        // The minimum length for a search is read from the text of this label, so setting the text
        // is enough to change it.
        w.透明标签1->setText(minimum);
        // Stale content goes into all three lists. If reloading appended instead of replacing, the
        // questions would count 6 rows and not 5.
        program->lists.questions.appendRow(QStringLiteral("旧的一行"), 99);
        program->lists.answers.appendRow(QStringLiteral("旧的答案"));
        program->lists.initials.appendRow(QStringLiteral("jd"));
        w.编辑框_题目->setPlainText(QStringLiteral("题"));
        w.编辑框_答案->setPlainText(QStringLiteral("答"));
        // Any bytes other than the placeholder will do: the check at the end shows that they were
        // replaced.
        w.图片框1->setPictureBytes(QByteArray("not a picture"));
        w.编辑框_查询->setText(QStringLiteral("zz"));

        if (fromMenu)
            w.menuItemByCaption(QStringLiteral("初始数据"))->trigger();
        else
            QTest::mouseClick(w.按钮_显示信息, Qt::LeftButton);
        QCoreApplication::processEvents();

        QCOMPARE(program->lists.questions.rowCount(), 5);
        QCOMPARE(program->lists.answers.rowCount(), 5);
        QCOMPARE(program->lists.initials.rowCount(), 0);
        QCOMPARE(program->lists.questions.text(0), QStringLiteral("题1"));
        QCOMPARE(w.编辑框_查询->text(), QString());
        QCOMPARE(w.标签2->text(), QStringLiteral(" 当前题目总共：5 条"));
        // With a minimum of 0 the empty pattern is searched and finds all five rows, and the first
        // hit is selected, which fills the question and answer boxes. With 4 the boxes stay empty
        // and no row is selected.
        if (minimum == u"0") {
            QCOMPARE(w.列表框1->currentIndex().row(), 0);
            QCOMPARE(w.编辑框_题目->toPlainText(), QStringLiteral("题1"));
            QCOMPARE(w.编辑框_答案->toPlainText(), QStringLiteral("答1"));
            return;
        }
        QCOMPARE(w.列表框1->currentIndex().row(), -1);
        QCOMPARE(w.编辑框_题目->toPlainText(), QString());
        QCOMPARE(w.编辑框_答案->toPlainText(), QString());
        QCOMPARE(w.图片框1->pictureBytes(), placeholderPictureBytes());
    }

    // The bank is copied first, then the tool runs without holding the window; its report
    // is shown when it ends, in a box that tells success from failure.
    void optimiseCopiesTheBankRunsTheToolAndShowsItsReport_data()
    {
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");
        // The tool's line feeds become CR LF in the box and the final one is dropped.
        QTest::newRow("optimised") << true << 0 << u"题目数量：5 条\n优化后大小：12288 字节\n"_qs
                                   << u"题库优化完成。\r\n\r\n题目数量：5 条\r\n优化后大小：12288 字节"_qs
                                   << int(MessageIcon::Information);
        // The exit code 2 appears in the heading, and the indent of the report's second line is
        // kept.
        QTest::newRow("damaged bank") << true << 2 << u"完整性检查未通过，未做优化：\n  page 3\n"_qs
                                      << u"题库没有优化（优化程序的结束码 2）。\r\n\r\n完整性检查未通过，未做优化：\r\n  page 3"_qs
                                      << int(MessageIcon::Stop);
        // The %1 is filled by the test with the path of the tool. The exit code of -1 does not
        // appear in the text, since nothing ran.
        QTest::newRow("not started") << false << -1 << u"No such file or directory"_qs
                                     << u"无法启动优化程序：%1\r\nNo such file or directory"_qs
                                     << int(MessageIcon::Stop);
    }
    void optimiseCopiesTheBankRunsTheToolAndShowsItsReport()
    {
        QFETCH(bool, started);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(QString, text);
        QFETCH(int, icon);
        MainWindow &w = program->window;
        const QString bank = QuestionBank::file(folder.folder());
        // Copies of earlier tests are still in the folder, so the new one is counted against this
        // list and not against zero.
        const QStringList copiesBefore = BankBackup::list(bank);
        w.setAlwaysOnTop(true);
        w.menuItemByCaption(QStringLiteral("优化数据库"))->trigger();
        QVERIFY(!w.isAlwaysOnTop());
        QVERIFY(!w.选择框2->isChecked());
        QCOMPARE(shell.calls.size(), 1);
        QCOMPARE(shell.calls.first().action, ShellAction::RunTool);
        QCOMPARE(shell.calls.first().target, folder.file(QStringLiteral("ys")));
        QCOMPARE(shell.calls.first().arguments, QStringList{u"--no-backup"_qs});
        const QStringList copies = BankBackup::list(bank);
        // One more copy than before, up to the limit of BankBackup::Kept: at the limit the number
        // stays the same. The cast gives std::min two arguments of one type.
        QCOMPARE(copies.size(), std::min(copiesBefore.size() + 1, qsizetype(BankBackup::Kept)));
        QCOMPARE(BankBackup::verify(copies.first(), QString::fromUtf16(DefaultBankPassword)), QString());
        // Nothing is said while the tool runs; a second start meanwhile is turned away.
        QVERIFY(dialogs.shown.isEmpty());
        w.menuItemByCaption(QStringLiteral("优化数据库"))->trigger();
        QCOMPARE(shell.calls.size(), 1);
        QCOMPARE(dialogs.last().text, u"优化程序正在运行，请等它结束。"_qs);
        // Drops the "already running" box, so that the count below sees the report alone.
        dialogs.shown.clear();

        // Until this call the tool counts as running. The result is true only if a run was waiting
        // for its outcome.
        QVERIFY(shell.finishTool(ToolOutcome{started, exitCode, output}));
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.last().title, u"优化数据库："_qs);
        // Only the "not started" text has a %1. For the others arg() returns the text unchanged
        // and logs a warning about the missing place marker.
        QCOMPARE(dialogs.last().text, text.arg(QDir::toNativeSeparators(folder.file(QStringLiteral("ys")))));
        QCOMPARE(int(dialogs.last().icon), icon);
        // The lists are not reloaded.
        QCOMPARE(program->lists.questions.rowCount(), 0);
    }

    void optimiseWithoutACopyOnlyOnYes_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    // A copy that cannot be written is named before the tool runs; the tool runs only on Yes.
    void optimiseWithoutACopyOnlyOnYes()
    {
        QFETCH(bool, yes);
        const QString bank = QuestionBank::file(folder.folder());
        const QStringList copiesBefore = BankBackup::list(bank);
        // Queued before the command starts, because the question is asked while trigger() is
        // running.
        dialogs.answers = {yes ? MessageAnswer::Yes : MessageAnswer::No};
        {
            // Files of this process cannot grow past 6000 bytes meanwhile, as on a full disk.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit before{};
            getrlimit(RLIMIT_FSIZE, &before);
            rlimit limit = before;
            // Only the soft limit is lowered. The hard limit stays, so the process may raise the
            // soft one again afterwards.
            limit.rlim_cur = 6000;
            setrlimit(RLIMIT_FSIZE, &limit);
            program->window.menuItemByCaption(QStringLiteral("优化数据库"))->trigger();
            // Restored before the first check: a failing QCOMPARE returns at once and would leave
            // the limit on for the rest of the run.
            setrlimit(RLIMIT_FSIZE, &before);
        }
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.last().title, u"无法备份题库："_qs);
        QVERIFY(dialogs.last().text.contains(u"优化数据库"));
        QVERIFY(dialogs.last().text.contains(u"磁盘已满"));
        QCOMPARE(dialogs.last().buttons, MessageButtons::YesNo);
        QCOMPARE(dialogs.last().icon, MessageIcon::Exclamation);
        // The failed copy must not turn up in the list as a half-written backup.
        QCOMPARE(BankBackup::list(bank), copiesBefore);
        QCOMPARE(shell.calls.size(), yes ? 1 : 0);
        // On Yes the faked tool is still running, so it is ended here before the next init()
        // replaces the Program.
        if (yes)
            QVERIFY(shell.finishTool(ToolOutcome{true, 0, u"ok"_qs}));
    }
};

QTEST_MAIN(BankCommandsTest)
#include "test_bank_commands.moc"
