// The password window driven as the user drives it: typing, Enter, the buttons, its three forms.

#include "core/access/login_password.h"
#include "core/settings/settings.h"
#include "gui/access/access_control.h"
#include "gui/access/login_window.h"
#include "gui/app/program.h"
#include "gui/platform/balloon_tip.h"
#include "support/program_fixture.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace yz;
using Form = LoginWindow::Form;

namespace {

// The window is declared last, so it is destroyed first, while the dialogs, settings and folder it
// was built on still exist. The close callback captures this, so a Login must stay where it is
// once open() has run.
struct Login {
    test::TempProgramFolder folder;
    Settings settings{folder.folder()};
    test::ScriptedDialogs dialogs;
    int closeAsked = 0;
    // What the close callback returns: true keeps the login window open, false lets 按钮4 close it.
    // quitAsksFirst() goes through both.
    bool stayOnClose = true;
    std::unique_ptr<LoginWindow> window;

    // Builds the window on the settings as they stand, so a test has to store its password or mode
    // before calling this. A second call would destroy the first window.
    LoginWindow &open(Form form)
    {
        window = std::make_unique<LoginWindow>(form, LoginWindow::Services{dialogs, settings, [this] {
                                                                               ++closeAsked;
                                                                               return stayOnClose;
                                                                           }});
        window->show();
        // Focus and default-button handling depend on an active window, so it is activated here
        // instead of waiting for the window manager. A window that is not exposed in time only
        // gives a warning, and the test goes on.
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("login window not exposed");
        return *window;
    }

    // Replaces the content of the box with one key press and release per character, so the text
    // takes the same way as real typing. An empty text sends no keys and just leaves the box
    // cleared.
    void type(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, text);
    }
};

// isVisibleTo(&w) tells whether a child would show when w does, so the result follows the form's
// layout and not whether w is on the screen. Children without an object name are skipped, and
// sorting makes the list independent of the order of creation.
QStringList shownControls(const LoginWindow &w)
{
    QStringList names;
    for (QWidget *child : w.findChildren<QWidget *>()) {
        if (!child->objectName().isEmpty() && child->isVisibleTo(&w))
            names.append(child->objectName());
    }
    names.sort();
    return names;
}

} // namespace

// Every test that opens a window builds its own Login or ProgramFixture, so passwords and stored
// modes do not carry over from one test or data row to the next.
class TestLoginWindow : public QObject {
    Q_OBJECT

private slots:
    void forms_data();
    void forms();
    void enterWithTheKeyboard();
    void change_data();
    void change();
    void escapeAndCloseDoNothing();
    void quitAsksFirst();
    void interfaceModeChoice();
    void globalLockFromTheMenu();
    void enterMaximisesTheFirstPlacementOnly();
};

void TestLoginWindow::forms_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("modesEnabled");
    const QStringList full{u"分组框1"_qs, u"分组框2"_qs, u"单选框1"_qs, u"单选框2"_qs,  u"按钮1"_qs,
                           u"按钮2"_qs,   u"按钮3"_qs,   u"按钮4"_qs,   u"标签1"_qs,    u"标签2"_qs,
                           u"标签3"_qs,   u"标签4"_qs,   u"标签5"_qs,   u"标签6"_qs,    u"编辑框1"_qs,
                           u"编辑框2"_qs, u"编辑框3"_qs, u"编辑框4"_qs, u"透明标签3"_qs};
    QStringList change = full;
    // The change form lacks just the quit button: the 19 names of the full list less 按钮4 leave 18.
    change.removeAll(u"按钮4"_qs);
    QTest::newRow("start") << int(Form::Start) << full << true;
    QTest::newRow("change") << int(Form::Change) << change << false;
    // 透明标签1 shows on this form alone. The false in the last column is only a filler, because
    // forms() does not look at the mode boxes of the locked form.
    QTest::newRow("locked") << int(Form::Locked)
                            << QStringList{u"按钮3"_qs, u"标签1"_qs, u"编辑框1"_qs, u"透明标签1"_qs,
                                           u"透明标签3"_qs}
                            << false;
}

void TestLoginWindow::forms()
{
    QFETCH(int, form);
    QFETCH(QStringList, shown);
    QFETCH(bool, modesEnabled);
    Login l;
    LoginWindow &w = l.open(Form(form));

    QStringList expected = shown;
    // QCOMPARE on lists is sensitive to order, so the expected names are sorted the same way as in
    // shownControls().
    expected.sort();
    QCOMPARE(shownControls(w), expected);
    QCOMPARE(w.windowTitle(), u"砚舟-题澜"_qs);
    QCOMPARE(w.size(), QSize(407, 300));
    QVERIFY(!w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // The locked form does not show the mode boxes, so their enabled state is compared on the
    // other two forms only.
    if (form != int(Form::Locked))
        QCOMPARE(w.单选框1->isEnabled(), modesEnabled);
    QCOMPARE(w.编辑框1->echoMode(), QLineEdit::Password);
    // Checked for every form, so the hover text has to be registered even where 按钮4 itself is not
    // shown.
    QCOMPARE(w.气球提示框1->hoverText(w.按钮4), u"关闭退出整个软件系统。"_qs);
}

void TestLoginWindow::enterWithTheKeyboard()
{
    Login l;
    QVERIFY(LoginPassword::set(l.settings, u"Ab c"_qs));
    LoginWindow &w = l.open(Form::Start);

    // Three near misses of "Ab c": nothing at all, another case, and a trailing blank. Each must
    // fail, so the comparison neither folds case nor trims.
    for (const QString &wrong : {u""_qs, u"ab c"_qs, u"Ab c "_qs}) {
        l.type(w.编辑框1, wrong);
        QTest::keyClick(w.编辑框1, Qt::Key_Return);
        QVERIFY(w.isVisible());
        QCOMPARE(l.dialogs.last().title, u"警告："_qs);
        QCOMPARE(l.dialogs.last().icon, MessageIcon::Stop);
        QVERIFY(l.dialogs.last().text.endsWith(LoginWindow::contactLine()));
        // A refused password is wiped from the box, so the next try starts from empty.
        QCOMPARE(w.编辑框1->text(), QString());
    }
    l.type(w.编辑框1, u"Ab c"_qs);
    QTest::keyClick(w.编辑框1, Qt::Key_Return);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // One box for each of the three wrong entries; the right one adds none.
    QCOMPARE(l.dialogs.shown.size(), 3);
}

// The first three rows succeed and the last three are refused, each for a different reason. The
// plain literals reach the QString columns through QtTest's overload for const char *, which reads
// them as UTF-8.
void TestLoginWindow::change_data()
{
    QTest::addColumn<QString>("current"); // stored as clear text, as an older file has it
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("box");      // title of the box shown
    QTest::addColumn<QString>("password"); // what the password is afterwards

    QTest::newRow("empty to new") << ""
                                  << ""
                                  << "新密码"
                                  << "新密码"
                                  << "成功："
                                  << "新密码";
    QTest::newRow("clear text to new") << "旧"
                                       << "旧"
                                       << "new"
                                       << "new"
                                       << "成功："
                                       << "new";
    // Two empty new passwords count as equal and are accepted, which leaves the empty password in
    // force.
    QTest::newRow("two empty new ones") << "旧"
                                        << "旧"
                                        << ""
                                        << ""
                                        << "成功："
                                        << "";
    // The two new ones agree here, so the refusal can only come from the old password.
    QTest::newRow("wrong old") << "旧"
                               << ""
                               << "new"
                               << "new"
                               << "错误："
                               << "旧";
    // "new" and "New" differ in case only, which is enough to be refused.
    QTest::newRow("new ones differ") << "旧"
                                     << "旧"
                                     << "new"
                                     << "New"
                                     << "警告："
                                     << "旧";
    // The old password is right and the new ones agree, so it is the text itself that is refused.
    // The emoji lies outside the basic plane and takes two UTF-16 units.
    QTest::newRow("not keepable") << "旧"
                                  << "旧"
                                  << "表情😀"
                                  << "表情😀"
                                  << "错误："
                                  << "旧";
}

void TestLoginWindow::change()
{
    QFETCH(QString, current);
    QFETCH(QString, old);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, box);
    QFETCH(QString, password);
    Login l;
    // For the empty case nothing is written at all, so the row covers a settings file without a
    // password entry.
    if (!current.isEmpty())
        l.settings.writeValue(u"password"_qs, u"is"_qs, current);
    LoginWindow &w = l.open(Form::Change);
    w.编辑框2->setFocus();
    w.编辑框2->setText(old);
    w.编辑框3->setText(first);
    w.编辑框4->setText(second);
    // While a change box has the focus, Enter presses "修 改".
    QVERIFY(w.按钮2->isDefault());
    QCOMPARE(w.分组框1->title(), u"正在修改密码："_qs);

    QTest::keyClick(w.编辑框2, Qt::Key_Return);

    QCOMPARE(l.dialogs.shown.size(), 1);
    QCOMPARE(l.dialogs.last().title, box);
    for (QLineEdit *each : {w.编辑框2, w.编辑框3, w.编辑框4})
        QCOMPARE(each->text(), QString());
    // Holds for both outcomes: after a success the new password verifies, after a refusal the old
    // one still does.
    QVERIFY(LoginPassword::verify(l.settings, password));
    if (box == u"成功：") {
        // A hash record now, and the old clear text is gone from the file.
        const QString stored = l.settings.readValue(u"password"_qs, u"is"_qs);
        QVERIFY(stored.startsWith(QLatin1StringView(LoginPassword::RecordMarker)));
        // Every string contains the empty string, so without the first condition the "empty to
        // new" row would fail.
        QVERIFY(current.isEmpty() || !stored.contains(current));
        // The new password stands in the box and "进入系统" takes Enter again.
        QCOMPARE(w.编辑框1->text(), password);
        QVERIFY(w.按钮3->isDefault());
        QTest::keyClick(w.编辑框1, Qt::Key_Return);
        QCOMPARE(w.result(), int(QDialog::Accepted));
    } else {
        QVERIFY(w.isVisible());
        // A refused change must leave the entry exactly as it was: the clear text is not turned
        // into a hash record on the way.
        QCOMPARE(l.settings.readValue(u"password"_qs, u"is"_qs), current);
    }
}

void TestLoginWindow::escapeAndCloseDoNothing()
{
    Login l;
    LoginWindow &w = l.open(Form::Locked);
    // QDialog rejects on Escape by default, so this fails if the window stops handling that key
    // itself. The close() below covers the other way out.
    QTest::keyClick(w.编辑框1, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    // Only the right password opens it, and the empty one is right here.
    QTest::keyClick(w.编辑框1, Qt::Key_Return);
    QVERIFY(!w.isVisible());
}

void TestLoginWindow::quitAsksFirst()
{
    Login l;
    LoginWindow &w = l.open(Form::Start);
    // The callback returns true the first time, so the window stays. After the switch to false the
    // same click closes it with Rejected, the result that tells quitting from logging in.
    w.按钮4->click();
    QCOMPARE(l.closeAsked, 1);
    QVERIFY(w.isVisible());
    l.stayOnClose = false;
    w.按钮4->click();
    QCOMPARE(l.closeAsked, 2);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Rejected));
}

void TestLoginWindow::interfaceModeChoice()
{
    {
        // Nothing stored: the first showing stores the simple mode.
        Login l;
        LoginWindow &w = l.open(Form::Start);
        QVERIFY(w.单选框2->isChecked());
        QCOMPARE(l.settings.readValue(u"界面模式"_qs, u"简约模式"_qs), u"是"_qs);
        // The choice is stored by the click itself, with no need to enter the system first.
        QTest::mouseClick(w.单选框1, Qt::LeftButton);
        QCOMPARE(l.settings.readValue(u"界面模式"_qs, u"简约模式"_qs), u"否"_qs);
    }
    {
        // A fresh Login brings its own folder, so the "否" written here is the only stored mode.
        Login l;
        l.settings.writeValue(u"界面模式"_qs, u"简约模式"_qs, u"否"_qs);
        LoginWindow &w = l.open(Form::Start);
        QVERIFY(w.单选框1->isChecked());
        QVERIFY(!w.单选框2->isChecked());
    }
}

void TestLoginWindow::globalLockFromTheMenu()
{
    test::ProgramFixture f;
    Program &p = f.start();
    QVERIFY(LoginPassword::set(p.settings, u"锁"_qs));
    QAction *item = p.window.menuItem(u"帮助/锁定全局"_qs);
    p.window.setAlwaysOnTop(true);

    // No: nothing happens, always-on-top included.
    item->trigger();
    QCOMPARE(f.dialogs.last().title, u"锁定："_qs);
    QVERIFY(p.window.isAlwaysOnTop());

    // Yes: the locked form waits for the password; a wrong one leaves it waiting.
    f.dialogs.answers = {MessageAnswer::Yes};
    bool sawLockedForm = false;
    // trigger() does not return while the locked form is open, so the steps on the form are queued
    // first and run in its modal event loop. If no login window is modal by then, sawLockedForm
    // stays false and the check after trigger() fails.
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<LoginWindow *>(QApplication::activeModalWidget());
        if (!w)
            return;
        sawLockedForm = w->form() == Form::Locked && w->透明标签1->isVisibleTo(w);
        w->编辑框1->setText(u"错"_qs);
        w->按钮3->click();
        // Still being visible is the proof that the wrong password did not open the form; only
        // then is the right one tried.
        if (w->isVisible()) {
            w->编辑框1->setText(u"锁"_qs);
            w->按钮3->click();
        }
    });
    item->trigger();

    QVERIFY(sawLockedForm);
    QVERIFY(!p.window.isAlwaysOnTop());
    // The last box is the warning for the wrong password, so the right one closed the form without
    // a message.
    QCOMPARE(f.dialogs.last().title, u"警告："_qs);
    QVERIFY(!QApplication::activeModalWidget());
}

// The first press of "进入系统", right or wrong, switches the main window from its first
// placement to maximised; once the user has restored it, later presses leave it so.
void TestLoginWindow::enterMaximisesTheFirstPlacementOnly()
{
    test::ProgramFixture f;
    Program &p = f.start();
    QVERIFY(LoginPassword::set(p.settings, u"锁"_qs));
    // Locks the program through the menu and tries the passwords in turn, stopping as soon as the
    // form has closed. The timer holds a reference to the list, which works because it fires
    // inside trigger(), before this call returns.
    const auto lockAndEnter = [&](const QStringList &passwords) {
        f.dialogs.answers = {MessageAnswer::Yes};
        QTimer::singleShot(0, [&passwords] {
            auto *w = qobject_cast<LoginWindow *>(QApplication::activeModalWidget());
            for (const QString &password : passwords) {
                if (!w || !w->isVisible())
                    return;
                w->编辑框1->setText(password);
                w->按钮3->click();
            }
        });
        p.window.menuItem(u"帮助/锁定全局"_qs)->trigger();
    };
    QVERIFY(!(p.window.windowState() & Qt::WindowMaximized));
    lockAndEnter({u"错"_qs, u"锁"_qs});
    QVERIFY(p.window.windowState() & Qt::WindowMaximized);
    // Stands for the user restoring the window. The next lock then enters with a right password,
    // and the window must not be maximised again.
    p.window.showNormal();
    lockAndEnter({u"锁"_qs});
    QVERIFY(!(p.window.windowState() & Qt::WindowMaximized));
}

QTEST_MAIN(TestLoginWindow)
#include "test_login_window.moc"
