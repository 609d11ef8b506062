// The commands on the whole bank: listing everything again and starting the optimiser.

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

using namespace yz;
using namespace yz::test;

class BankCommandsTest : public QObject {
    Q_OBJECT

    TempProgramFolder folder;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    FixedClock clock;
    FakeClipboard clipboard;
    std::unique_ptr<Program> program;

private slots:
    void init()
    {
        dialogs = ScriptedDialogs();
        shell.calls.clear();
        program = std::make_unique<Program>(Services{folder.folder(), &dialogs, &shell, &clock, &clipboard, folder.file(QStringLiteral("desktop"))});
        program->endProcess = [] {};
        const BankOpenResult opened = openBank(program->外部数据库1, QuestionBank::file(folder.folder()),
                                               QString::fromUtf16(DefaultBankPassword));
        QVERIFY(opened.status != BankOpenResult::Failed);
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
        w.透明标签1->setText(minimum);
        program->lists.questions.appendRow(QStringLiteral("旧的一行"), 99);
        program->lists.answers.appendRow(QStringLiteral("旧的答案"));
        program->lists.initials.appendRow(QStringLiteral("jd"));
        w.编辑框_题目->setPlainText(QStringLiteral("题"));
        w.编辑框_答案->setPlainText(QStringLiteral("答"));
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

    void optimiseStartsTheToolAndDropsAlwaysOnTop()
    {
        MainWindow &w = program->window;
        w.setAlwaysOnTop(true);
        w.menuItemByCaption(QStringLiteral("优化数据库"))->trigger();
        QCOMPARE(shell.calls.size(), 1);
        QCOMPARE(shell.calls.first().action, ShellAction::StartDetached);
        QCOMPARE(shell.calls.first().target, folder.file(QStringLiteral("ys")));
        QVERIFY(!w.isAlwaysOnTop());
        QVERIFY(!w.选择框2->isChecked());
        // The lists are not reloaded and nothing is said, whatever the tool does.
        QCOMPARE(program->lists.questions.rowCount(), 0);
        QVERIFY(dialogs.shown.isEmpty());
    }
};

QTEST_MAIN(BankCommandsTest)
#include "test_bank_commands.moc"
