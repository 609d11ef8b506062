// Always-on-top: the window flag, the tick of "总在前面" and the hidden box 选择框2 agree.

#include "gui/app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace yz;

class TestAlwaysOnTop : public QObject {
    Q_OBJECT

private slots:
    void offAtStart();
    void toggledTwiceFromTheMenu_data();
    void toggledTwiceFromTheMenu();
    void dropSwitchesOffAndNothingElse();
    void hiddenWindowStaysHidden();

private:
    // Checks the four places that hold the state against one value. A failing QCOMPARE returns
    // from this helper only: the test is marked as failed, but the caller runs on.
    static void expectState(MainWindow &w, bool on)
    {
        QCOMPARE(w.isAlwaysOnTop(), on);
        QCOMPARE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint), on);
        QCOMPARE(w.menuItem(QStringLiteral("系统/总在前面"))->isChecked(), on);
        QCOMPARE(w.选择框2->isChecked(), on);
    }
};

void TestAlwaysOnTop::offAtStart()
{
    MainWindow w;
    expectState(w, false);
}

void TestAlwaysOnTop::toggledTwiceFromTheMenu_data()
{
    QTest::addColumn<bool>("byShortcut");
    QTest::newRow("menu item") << false;
    QTest::newRow("Ctrl+I") << true;
}

void TestAlwaysOnTop::toggledTwiceFromTheMenu()
{
    QFETCH(bool, byShortcut);
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
    QSignalSpy textChanges(w.编辑框_查询, &QLineEdit::textChanged);

    auto choose = [&] {
        if (byShortcut)
            QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
        else
            w.menuItem(QStringLiteral("系统/总在前面"))->trigger();
    };

    // Switches on and then off in the same window, so the second round starts from the state the
    // first one left.
    for (bool expected : {true, false}) {
        w.编辑框_查询->setText(QStringLiteral("关键字"));
        // The focus is moved away first; otherwise finding it in the query box afterwards would
        // prove nothing.
        w.按钮_删除->setFocus();
        // setText() above has itself emitted textChanged, so the spy is emptied to count only what
        // choose() causes.
        textChanges.clear();
        choose();
        expectState(w, expected);
        // The query box is emptied (a text change the search reacts to) and has the focus.
        QCOMPARE(w.编辑框_查询->text(), QString());
        QCOMPARE(textChanges.count(), 1);
        // focusWidget() is right even in an inactive window, while hasFocus() needs an active one,
        // hence the activation and the retry below.
        QCOMPARE(w.focusWidget(), static_cast<QWidget *>(w.编辑框_查询));
        QApplication::setActiveWindow(&w);
        QTRY_VERIFY(w.编辑框_查询->hasFocus());
        // Changing the flag must not lose the window.
        QVERIFY(w.isVisible());
    }
}

void TestAlwaysOnTop::dropSwitchesOffAndNothingElse()
{
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.toggleAlwaysOnTop();
    expectState(w, true);

    // toggleAlwaysOnTop() empties the query box, dropAlwaysOnTop() must not; the text is put in
    // between the two to show it.
    w.编辑框_查询->setText(QStringLiteral("留着"));
    w.dropAlwaysOnTop();
    expectState(w, false);
    QCOMPARE(w.编辑框_查询->text(), QStringLiteral("留着"));
    QVERIFY(w.isVisible());

    // Dropping when already off changes nothing.
    w.dropAlwaysOnTop();
    expectState(w, false);
    QVERIFY(w.isVisible());
}

void TestAlwaysOnTop::hiddenWindowStaysHidden()
{
    MainWindow w; // never shown
    // Changing window flags involves hiding and showing again, and a window that was never shown
    // must not appear because of it.
    w.toggleAlwaysOnTop();
    expectState(w, true);
    QVERIFY(!w.isVisible());
    w.dropAlwaysOnTop();
    expectState(w, false);
    QVERIFY(!w.isVisible());
}

QTEST_MAIN(TestAlwaysOnTop)
#include "test_always_on_top.moc"
