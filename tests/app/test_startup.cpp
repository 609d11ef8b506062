// Start-up and shutdown of the main window, driven with scripted dialogs on a real bank.

#include "core/app/shortcut_offer.h"
#include "core/app/single_instance.h"
#include "core/platform/ini_file.h"
#include "core/store/bank_backup.h"
#include "core/store/bank_password.h"
#include "core/store/question_bank.h"
#include "gui/app/program.h"
#include "gui/app/startup.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/picture_box.h"
#include "gui/widgets/placeholder_picture.h"
#include "support/fakes.h"
#include "support/program_fixture.h"
#include "support/temp_program_folder.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace yz;
using namespace yz::test;

namespace {

// The bank file of a folder, made with the given questions.
void makeBank(const TempProgramFolder &folder, const QStringList &questions)
{
    // The bank is opened with the built-in default password. A test that writes no password of its
    // own to tarvine.ini relies on start-up opening the file with that same one.
    StatementChannel channel;
    const BankOpenResult opened =
        openBank(channel, QuestionBank::file(folder.folder()), QString::fromUtf16(DefaultBankPassword));
    QVERIFY(opened.status != BankOpenResult::Failed);
    // Each answer is its question followed by " 的答案", so 一 is stored with "一 的答案". Both values are
    // bound to placeholders, so a question may hold quotes without upsetting the statement.
    for (const QString &q : questions)
        QVERIFY(channel.execute(QStringLiteral("insert into [考题信息] ([题目],[答案]) values (?,?)"),
                                QVariantList{q, QString(q + QStringLiteral(" 的答案"))}));
}

// Adds to ProgramFixture what start-up and closing need: a temporary desktop, a count of requests
// to end the process and a log of the start-up steps. The lambdas made below capture this, so the
// fixture must outlive the program and each environment taken from it.
struct Fixture : ProgramFixture {
    QTemporaryDir desktop;
    int endRequests = 0;
    QStringList steps;

    // The clock stands at Monday 2017-09-18, 09:05. The expected welcome text is spelled out from
    // this moment, so another time here means new expected strings in
    // countLabelAndListsAfterStart.
    Fixture() { clock.set(QDateTime(QDate(2017, 9, 18), QTime(9, 5))); }

    // The program before its start-up sequence has run.
    Program &make()
    {
        // The program receives pointers to the fakes held by the fixture, so answers scripted
        // after make() still reach it. The desktop path passed here lies in the program folder and
        // differs from the temporary folder that environment() hands to start-up.
        program = std::make_unique<Program>(Services{folder.folder(), &dialogs, &shell, &clock, &clipboard, folder.file(QStringLiteral("desktop"))});
        // Ending the process becomes a counter; a real exit would take the test run down with it.
        program->endProcess = [this] { ++endRequests; };
        return *program;
    }

    // Builds an environment whose login succeeds and whose two hooks only log their names. A test
    // that needs a refused login or the real settings replaces the hook in its own copy before
    // calling runStartup.
    StartupEnvironment environment()
    {
        StartupEnvironment env;
        env.executable = folder.file(QStringLiteral("砚舟-题澜"));
        QFile exe(env.executable);
        // Opening for writing is what creates the file. It stays empty, and it is closed when exe
        // goes out of scope on return.
        exe.open(QIODevice::WriteOnly);
        env.desktopDir = desktop.path();
        env.login = [this] {
            steps << QStringLiteral("login");
            return true;
        };
        env.applyStoredSettings = [this] { steps << QStringLiteral("settings"); };
        return env;
    }
};

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. The class has no fields: every test builds its own folders and fakes, so
// the order of the tests does not matter.
class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void countLabelAndListsAfterStart()
    {
        Fixture f;
        makeBank(f.folder, {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")});
        // With index.ini in place the desktop shortcut is not offered, which the check for no
        // dialogs at the end depends on.
        IniFile(f.folder.file(QStringLiteral("index.ini")))
            .write(QStringLiteral("桌面快捷方式"), QStringLiteral("是否已创建"), QStringLiteral("是"));
        Program &p = f.make();
        QVERIFY(runStartup(p, f.environment()));

        QCOMPARE(p.window.标签2->text(), QStringLiteral(" 当前题目总共：3 条"));
        QCOMPARE(p.lists.questions.rowCount(), 3);
        QCOMPARE(p.window.版本->text(), QStringLiteral("V3.2"));
        QCOMPARE(p.window.标签3->text(), QStringLiteral("一")); // 2017-09-18 was a Monday
        QCOMPARE(p.window.图片框1->pictureBytes(), placeholderPictureBytes());
        QCOMPARE(p.window.编辑框_题目->toPlainText(), QStringLiteral("砚舟-题澜  版本：V3.2"));
        // Hour and minute appear without leading zeros: 09:05 gives 9点5分. The weekday at the end
        // matches the 一 checked in 标签3 above.
        QCOMPARE(p.window.编辑框_答案->toPlainText(),
                 QStringLiteral("当前时间：公元2017年9月18日9点5分【农历 丁酉（鸡）年七月二十八日】星期一"));
        // The log proves both that each hook ran once and that the login came before the settings.
        QCOMPARE(f.steps, (QStringList{QStringLiteral("login"), QStringLiteral("settings")}));
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    void storedSettingsAreAppliedLast()
    {
        Fixture f;
        // The section, key and value are arbitrary. It is the presence of index.ini that keeps the
        // shortcut offer away, as the "marker exists" row of shortcutOffer shows with an empty
        // file.
        IniFile(f.folder.file(QStringLiteral("index.ini")))
            .write(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
        IniFile ini(f.folder.file(QStringLiteral("tarvine.ini")));
        ini.write(QStringLiteral("关键字的长度"), QStringLiteral("长度"), QStringLiteral("6"));
        ini.write(QStringLiteral("输入模式"), QStringLiteral("模式"), QStringLiteral("只读"));
        Program &p = f.make();
        StartupEnvironment env = f.environment();
        // The fixture's hook would only log its name, so it is swapped for the program's own
        // method; otherwise none of the values written above would reach the window.
        env.applyStoredSettings = [&p] { p.applyStoredSettings(); };
        QVERIFY(runStartup(p, env));
        QCOMPARE(p.window.透明标签1->text(), QStringLiteral("6"));
        // A stored length of 6 has to tick the item for three Chinese or six English characters
        // and leave the smaller choice unticked, so the label and the menu tell the same story.
        QVERIFY(p.window.menuItemByCaption(QStringLiteral("中文最少三字英文最少六字"))->isChecked());
        QVERIFY(!p.window.menuItemByCaption(QStringLiteral("中文最少两字英文最少四字"))->isChecked());
        QVERIFY(p.window.编辑框_题目->isReadOnly());
        QVERIFY(p.window.menuItemByCaption(QStringLiteral("只读方式"))->isChecked());
    }

    void leavingAtTheLoginStopsTheSequence()
    {
        Fixture f;
        Program &p = f.make();
        StartupEnvironment env = f.environment();
        // A refused login must make runStartup return false before it has any effect. The checks
        // below cover three later effects: no box is shown, no bank file is created and the
        // version label is still empty.
        env.login = [] { return false; };
        QVERIFY(!runStartup(p, env));
        QVERIFY(f.dialogs.shown.isEmpty());
        QVERIFY(!QFile::exists(QuestionBank::file(f.folder.folder())));
        QCOMPARE(p.window.版本->text(), QString());
    }

    void missingBankIsCreatedEmpty()
    {
        Fixture f;
        IniFile(f.folder.file(QStringLiteral("index.ini")))
            .write(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
        // Start-up runs in a program folder without a date subfolder and must still end with a
        // bank file on disk, zero questions and no message.
        QDir(f.folder.file(QStringLiteral("date"))).removeRecursively();
        Program &p = f.make();
        QVERIFY(runStartup(p, f.environment()));
        QVERIFY(QFile::exists(QuestionBank::file(f.folder.folder())));
        QCOMPARE(p.window.标签2->text(), QStringLiteral(" 当前题目总共：0 条"));
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    void bankThatWillNotOpenIsNamedAndLeftAlone()
    {
        Fixture f;
        makeBank(f.folder, {QStringLiteral("秘密题目")});
        IniFile(f.folder.file(QStringLiteral("index.ini")))
            .write(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
        // Another password in the settings file than the one the bank was made with.
        IniFile(f.folder.file(QStringLiteral("tarvine.ini")))
            .write(QStringLiteral("数据库"), QStringLiteral("密码"), QStringLiteral("别的密码"));
        const QString bank = QuestionBank::file(f.folder.folder());
        QFile before(bank);
        QVERIFY(before.open(QIODevice::ReadOnly));
        // The bytes are kept for the comparison at the end. A failed open must not rewrite the
        // bank or put a new empty one in its place.
        const QByteArray bytes = before.readAll();
        before.close();

        Program &p = f.make();
        // A bank that will not open does not stop the program: runStartup still returns true,
        // after one stop box, with an empty list and a count of 0.
        QVERIFY(runStartup(p, f.environment()));
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.dialogs.last().icon, MessageIcon::Stop);
        QVERIFY(f.dialogs.last().text.contains(bank));
        QCOMPARE(p.lists.questions.rowCount(), 0);
        QCOMPARE(p.window.标签2->text(), QStringLiteral(" 当前题目总共：0 条"));

        QFile after(bank);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), bytes);
    }

    // Four rows: two places of damage, each answered once with Yes and once with No. The damage
    // text is compared in the test to choose the offset, so a new wording there falls through to
    // the middle page.
    void damagedBankOffersTheNewestCopy_data()
    {
        QTest::addColumn<QString>("damage"); // "first page": it does not open; "middle page": it does not read
        QTest::addColumn<bool>("yes");
        QTest::newRow("does not open, restored") << u"first page"_qs << true;
        QTest::newRow("does not open, kept") << u"first page"_qs << false;
        QTest::newRow("does not read, restored") << u"middle page"_qs << true;
        QTest::newRow("does not read, kept") << u"middle page"_qs << false;
    }
    // A damaged bank is named in a stop box that offers the newest copy; only a Yes puts the
    // copy in its place, and the damaged file is kept under another name.
    void damagedBankOffersTheNewestCopy()
    {
        QFETCH(QString, damage);
        QFETCH(bool, yes);
        Fixture f;
        QStringList questions;
        // Sixty extra characters in each of 300 questions make the file large enough for the size
        // check below, so that the write at the middle offset lands inside existing data.
        for (int i = 1; i <= 300; ++i)
            questions.append(QStringLiteral("第%1题：").arg(i) + QString(60, u'题'));
        makeBank(f.folder, questions);
        IniFile(f.folder.file(QStringLiteral("index.ini")))
            .write(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
        const QString bank = QuestionBank::file(f.folder.folder());
        const QString password = QString::fromUtf16(DefaultBankPassword);
        // Both copies are made while the bank is still sound. They are dated 1 and 17 September,
        // and the offer must name the later one.
        QVERIFY(BankBackup::make(bank, password, QDateTime(QDate(2017, 9, 1), QTime(8, 0))).ok);
        const BankBackup::Made newest = BankBackup::make(bank, password, QDateTime(QDate(2017, 9, 17), QTime(8, 0)));
        QVERIFY(newest.ok);
        QFile file(bank);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.size() > 10 * 4096);
        // Counting in blocks of 4096 bytes, offset 200 lies in the first. The other offset, 6 *
        // 4096 + 200 = 24776, lies in the seventh, which spans 24576 to 28671. The 100 bytes
        // written next stay inside the chosen block in both cases.
        QVERIFY(file.seek(damage == u"first page" ? 200 : 6 * 4096 + 200));
        QCOMPARE(file.write(QByteArray(100, '\x33')), 100);
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Read back after the damage, since this is the state that must survive: under the new
        // name after a Yes, in place after a No.
        const QByteArray damaged = file.readAll();
        file.close();

        f.dialogs.answers = {yes ? MessageAnswer::Yes : MessageAnswer::No};
        Program &p = f.make();
        QVERIFY(runStartup(p, f.environment()));

        // Checked before first(), which must not be called on an empty list.
        QVERIFY(f.dialogs.shown.size() >= 1);
        const ShownMessage offer = f.dialogs.shown.first();
        QCOMPARE(offer.title, u"题库打不开！"_qs);
        QCOMPARE(offer.icon, MessageIcon::Stop);
        QCOMPARE(offer.buttons, MessageButtons::YesNo);
        QVERIFY(offer.text.startsWith(u"无法读取题库文件：\r\n"_qs + bank));
        QVERIFY2(offer.text.contains(newest.file + u"\r\n\r\n是否用这个备份恢复题库？"_qs), qPrintable(offer.text));
        QVERIFY(offer.text.contains(u"2017-09-17 08:00:00"_qs));
        // Both answers lead to a second box: the news of the restore after a Yes, a further stop
        // box after a No.
        QCOMPARE(f.dialogs.shown.size(), 2);
        const QStringList aside = QDir(QFileInfo(bank).absolutePath()).entryList({u"考题信息数据库-恢复前-*.kvt"_qs});
        if (yes) {
            QCOMPARE(f.dialogs.last().title, u"题库已恢复："_qs);
            QCOMPARE(f.dialogs.last().icon, MessageIcon::Information);
            QCOMPARE(p.lists.questions.rowCount(), 300);
            QCOMPARE(p.window.标签2->text(), QStringLiteral(" 当前题目总共：300 条"));
            QCOMPARE(aside.size(), 1);
            QVERIFY(f.dialogs.last().text.contains(aside.first()));
            // The file set aside must be the damaged one, byte for byte, and the closing message
            // must name it so that the user can find it.
            QFile kept(QFileInfo(bank).absolutePath() + u'/' + aside.first());
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), damaged);
            QCOMPARE(BankBackup::verify(bank, password), QString());
        } else {
            QCOMPARE(f.dialogs.last().title, u"题库打不开！"_qs);
            QVERIFY(aside.isEmpty());
            // The limit is below 300 and not exactly 0, because a bank damaged in a middle page
            // may still yield some of its rows before reading fails.
            QVERIFY(p.lists.questions.rowCount() < 300);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), damaged);
        }
        // Restoring must not use up the copy it came from, and refusing must not delete any: the
        // two made above are still listed in either case.
        QCOMPARE(BankBackup::list(bank).size(), 2);
    }

    // A bank another program holds past the wait is named as busy; no copy is offered for a
    // file that is sound.
    void busyBankIsNotOfferedACopy()
    {
        Fixture f;
        makeBank(f.folder, {QStringLiteral("一")});
        IniFile(f.folder.file(QStringLiteral("index.ini")))
            .write(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
        const QString bank = QuestionBank::file(f.folder.folder());
        // A copy has to exist here. Without one, the lack of an offer would prove nothing about
        // how a busy bank is handled.
        QVERIFY(BankBackup::make(bank, QString::fromUtf16(DefaultBankPassword), f.clock.now()).ok);
        StatementChannel other;
        QVERIFY(other.open(bank, QString::fromUtf16(DefaultBankPassword)));
        // The exclusive transaction is not ended in this test, so the lock is held through the
        // whole of runStartup.
        QVERIFY(other.execute(QStringLiteral("BEGIN EXCLUSIVE")));
        // Should an offer appear after all, this Yes would accept it, and the checks on the
        // buttons and on files set aside would show it.
        f.dialogs.answers = {MessageAnswer::Yes};
        Program &p = f.make();
        QVERIFY(runStartup(p, f.environment()));
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.dialogs.last().buttons, MessageButtons::Ok);
        QCOMPARE(f.dialogs.last().icon, MessageIcon::Stop);
        QVERIFY(f.dialogs.last().text.contains(QStringLiteral("题库文件被占用")));
        QVERIFY(QDir(QFileInfo(bank).absolutePath()).entryList({QStringLiteral("*恢复前*")}).isEmpty());
    }

    void welcomeTextsKeepWhatTheBoxesHold()
    {
        Fixture f;
        Program &p = f.make();
        // fillWelcomeTexts is called without the start-up sequence, so the labels it takes the
        // version and the weekday from are filled by hand.
        p.window.版本->setText(QStringLiteral("V3.2"));
        p.window.标签3->setText(QStringLiteral("天"));
        p.window.编辑框_题目->setPlainText(QStringLiteral("已有的题目"));
        fillWelcomeTexts(p);
        QCOMPARE(p.window.编辑框_题目->toPlainText(), QStringLiteral("已有的题目"));
        // The clock says Monday but the label says 天, and the text must end in 星期天: the weekday is
        // copied from the label, not worked out from the date.
        QVERIFY(p.window.编辑框_答案->toPlainText().endsWith(QStringLiteral("】星期天")));

        p.window.编辑框_题目->clear();
        // A single space counts as content, so this box is left alone while the cleared one beside
        // it is filled. Each box is judged by itself.
        p.window.编辑框_答案->setPlainText(QStringLiteral(" "));
        fillWelcomeTexts(p);
        QCOMPARE(p.window.编辑框_题目->toPlainText(), QStringLiteral("砚舟-题澜  版本：V3.2"));
        QCOMPARE(p.window.编辑框_答案->toPlainText(), QStringLiteral(" "));
    }

    void shortcutOffer_data()
    {
        QTest::addColumn<bool>("markerExists");
        QTest::addColumn<QList<MessageAnswer>>("answers");
        QTest::addColumn<bool>("desktopWritable");
        QTest::addColumn<QStringList>("expectedTitles");
        QTest::addColumn<bool>("launcherWritten");
        QTest::addColumn<bool>("markerAfter");

        const QString ask = QStringLiteral("自动创建快捷方式：");
        // In these rows the marker appears only once a launcher has been written. After a No or a
        // failed write it is still absent, so nothing then keeps the offer away from the next
        // start.
        QTest::newRow("yes") << false << QList<MessageAnswer>{MessageAnswer::Yes} << true
                             << QStringList{ask, QStringLiteral("恭喜,创建成功！")} << true << true;
        QTest::newRow("no") << false << QList<MessageAnswer>{MessageAnswer::No} << true
                            << QStringList{ask, QStringLiteral("您还未创建快捷方式！")} << false << false;
        QTest::newRow("marker exists")
            << true << QList<MessageAnswer>{} << true << QStringList{} << false << true;
        QTest::newRow("launcher cannot be written")
            << false << QList<MessageAnswer>{MessageAnswer::Yes} << false
            << QStringList{ask, QStringLiteral("创建快捷方式失败！")} << false << false;
    }

    void shortcutOffer()
    {
        QFETCH(bool, markerExists);
        QFETCH(QList<MessageAnswer>, answers);
        QFETCH(bool, desktopWritable);
        QFETCH(QStringList, expectedTitles);
        QFETCH(bool, launcherWritten);
        QFETCH(bool, markerAfter);

        TempProgramFolder folder;
        QTemporaryDir desktopRoot;
        const QString marker = folder.file(QStringLiteral("index.ini"));
        if (markerExists) {
            QFile empty(marker);
            QVERIFY(empty.open(QIODevice::WriteOnly)); // an empty marker keeps the offer away too
        }
        // A plain file where the desktop folder should be: nothing can be written under it.
        QString desktop = desktopRoot.path() + QStringLiteral("/桌面");
        // In the writable rows the 桌面 folder does not exist yet, so the "yes" row also proves that
        // the offer creates the folder on its way to the launcher.
        if (!desktopWritable) {
            QFile blocker(desktop);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        ScriptedDialogs dialogs;
        dialogs.answers = answers;
        offerDesktopShortcut(folder.folder(), desktop, dialogs);

        QStringList titles;
        for (const ShownMessage &m : dialogs.shown)
            titles << m.title;
        QCOMPARE(titles, expectedTitles);
        // The "marker exists" row shows no box at all, so there is no first message to look at.
        if (!dialogs.shown.isEmpty()) {
            QCOMPARE(dialogs.shown.first().text,
                     QStringLiteral("砚舟-题澜\r\n是否要自动创建快捷方式到桌面？"));
            QCOMPARE(dialogs.shown.first().icon, MessageIcon::Question);
            QCOMPARE(dialogs.shown.first().buttons, MessageButtons::YesNo);
        }
        const QString launcher = desktop + QStringLiteral("/砚舟-题澜.desktop");
        QCOMPARE(QFile::exists(launcher), launcherWritten);
        QCOMPARE(QFile::exists(marker), markerAfter);
        if (launcherWritten) {
            QFile file(launcher);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            // The path after Exec= must be in double quotes and point to the program inside the
            // folder that was passed in, not to the running test executable.
            QVERIFY(
                text.contains(QStringLiteral("Exec=\"") + folder.file(QStringLiteral("砚舟-题澜")) + u'"'));
            QCOMPARE(IniFile(marker).read(QStringLiteral("桌面快捷方式"), QStringLiteral("是否已创建")),
                     QStringLiteral("是"));
            QCOMPARE(dialogs.shown.last().text, QStringLiteral("砚舟-题澜\r\n桌面快捷方式创建成功！"));
        }
    }

    void confirmClose_data()
    {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<int>("endRequests");
        QTest::newRow("yes ends the process") << MessageAnswer::Yes << 1;
        QTest::newRow("no keeps running") << MessageAnswer::No << 0;
    }

    void confirmClose()
    {
        QFETCH(MessageAnswer, answer);
        QFETCH(int, endRequests);
        Fixture f;
        Program &p = f.make();
        // Switched on first, so that the checks at the end see a real change and not merely the
        // initial state.
        p.window.setAlwaysOnTop(true);
        f.dialogs.answers = {answer};
        // The answer is scripted before this call because close() delivers the close event, and
        // with it the question, before it returns.
        p.window.close();

        // The left side is the fixture's counter and the right side the number from the data row:
        // 1 after a Yes, 0 after a No.
        QCOMPARE(f.endRequests, endRequests);
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("当真要关闭？"));
        QCOMPARE(f.dialogs.last().text, QStringLiteral("你果真要把[砚舟]-题澜程序关闭掉吗？"));
        QCOMPARE(f.dialogs.last().icon, MessageIcon::Question);
        QCOMPARE(f.dialogs.last().buttons, MessageButtons::YesNo);
        // Always-on-top is off whatever the answer, and the ticks agree.
        QVERIFY(!p.window.isAlwaysOnTop());
        QVERIFY(!p.window.选择框2->isChecked());
        QVERIFY(!p.window.menuItemByCaption(QStringLiteral("总在前面"))->isChecked());
    }

    void exitMenuItemAsksToo()
    {
        Fixture f;
        Program &p = f.make();
        f.dialogs.answers = {MessageAnswer::No};
        // The menu item must lead to the same question as closing the window. With No as the
        // answer, the request to end the process is never made.
        p.window.menuItemByCaption(QStringLiteral("退出系统"))->trigger();
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("当真要关闭？"));
        QCOMPARE(f.endRequests, 0);
    }

    void singleInstanceLock()
    {
        QTemporaryDir dir;
        const QString exe = dir.filePath(QStringLiteral("砚舟-题澜"));
        // The lock is taken on a path that must exist, as the last check of this test shows, so an
        // empty file plays the program.
        QFile file(exe);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QVERIFY(!SingleInstanceLock::isHeldElsewhere(exe));
        {
            // The inner block limits the life of the lock. Its end destroys first, and the check
            // after the block relies on that releasing the file.
            SingleInstanceLock first;
            QVERIFY(first.acquire(exe));
            // The lock counts as held elsewhere even though the holder is in this same process,
            // which is what lets one test play both copies of the program.
            QVERIFY(SingleInstanceLock::isHeldElsewhere(exe));
            // A second copy that passed its login at the same time goes on without the lock.
            SingleInstanceLock second;
            QVERIFY(!second.acquire(exe));
            QVERIFY(!second.isHeld());
        }
        QVERIFY(!SingleInstanceLock::isHeldElsewhere(exe));
        // For a path with no file behind it, acquire must report failure.
        QVERIFY(!SingleInstanceLock().acquire(dir.filePath(QStringLiteral("不存在"))));
    }
};

// The macro supplies main() with the application object that the widgets need. The moc file is
// included after it because a class with Q_OBJECT defined in a .cpp needs its generated code in
// the same translation unit.
QTEST_MAIN(StartupTest)
#include "test_startup.moc"
