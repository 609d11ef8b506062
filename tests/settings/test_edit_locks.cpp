// Read-only and writable record boxes and the entry, list and search locks, driven through
// their menu items as the user drives them.

#include "core/settings/settings_keys.h"
#include "gui/app/program.h"
#include "gui/platform/balloon_tip.h"
#include "gui/settings/edit_locks.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/text_box.h"
#include "support/program_fixture.h"

#include <QAction>
#include <QLineEdit>
#include "gui/widgets/result_list_view.h"
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using namespace yz;

namespace {

// Drives the read-only mode and the entry, list and search locks of a started program, mostly
// through menu items, and checks controls, ticks, messages and stored words together. Each test
// starts its own program from a fixture with scripted dialogs, so message boxes are collected in a
// list. The three lock items toggle: choosing one again unlocks. The edit mode is a pair of items
// instead, stored on each choice, while the entry lock is stored when set through the
// settings-window call but not from its menu item. Stored modes are applied without messages.
const QString ReadOnlyMessage = u"现在题目和答案编辑框为只读方式。"_qs;
const QString WritableMessage = u"题目和答案编辑框已正常可以写入录入或修改编辑。"_qs;
// Expected for the search box, its caption and the count label while the search is locked.
const QColor LockGrey(128, 128, 128);
const QColor DesignedPurple(144, 0, 255);

// A key that was never written reads as an empty string, which the tests use to show that nothing
// was stored.
QString stored(const Program &p, const SettingKey &key)
{
    return p.settings.readValue(toQString(key.section), toQString(key.key));
}

// Reduces the boxes shown to their texts. A box with another title, icon or set of buttons becomes
// "unexpected box: ..." instead, so comparing one list checks all four properties.
QStringList messages(const test::ScriptedDialogs &dialogs)
{
    QStringList texts;
    for (const auto &m : dialogs.shown) {
        if (m.title != u"提示：" || m.icon != MessageIcon::Information || m.buttons != MessageButtons::Ok)
            texts.append(u"unexpected box: "_qs + m.title);
        else
            texts.append(m.text);
    }
    return texts;
}

void choose(Program &p, const QString &path)
{
    QAction *item = p.window.menuItem(path);
    // Checked before the trigger, so a path that finds no item fails with its name instead of
    // calling through a null pointer.
    QVERIFY2(item, qPrintable(path));
    item->trigger();
}

} // namespace

class TestEditLocks : public QObject {
    Q_OBJECT

private slots:
    void editModes_data();
    void editModes();
    void entryLockFromMenuIsNotStored();
    void entryLockFromSettingsWindowIsStored();
    void listLock();
    void searchLock();
    void locksAreIndependent();
    void startUpAppliesStoredModesSilently();
};

// Each letter is one menu choice, so a row can repeat a mode or change it.
void TestEditLocks::editModes_data()
{
    QTest::addColumn<QString>("choices"); // R: 只读方式, W: 可以写入
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("read-only") << "R" << true;
    // Choosing the active mode again must leave it ticked rather than switch it off, and must
    // store and announce it again.
    QTest::newRow("read-only twice") << "RR" << true;
    QTest::newRow("writable") << "W" << false;
    QTest::newRow("read-only, then writable") << "RW" << false;
}

// Plays the choices in turn, checking the stored word after each, and checks messages and controls
// once at the end.
void TestEditLocks::editModes()
{
    QFETCH(QString, choices);
    QFETCH(bool, readOnly);
    test::ProgramFixture f;
    Program &p = f.start();

    QStringList expected;
    for (const QChar c : choices) {
        choose(p, c == u'R' ? u"帮助/锁定编辑/只读方式"_qs : u"帮助/锁定编辑/可以写入"_qs);
        expected.append(c == u'R' ? ReadOnlyMessage : WritableMessage);
        // Written every time, whatever the mode was.
        QCOMPARE(stored(p, settings_keys::EditMode), c == u'R' ? u"只读"_qs : u"写入"_qs);
    }

    QCOMPARE(messages(f.dialogs), expected);
    QCOMPARE(p.window.编辑框_题目->isReadOnly(), readOnly);
    QCOMPARE(p.window.编辑框_答案->isReadOnly(), readOnly);
    QCOMPARE(p.window.menuItem(u"帮助/锁定编辑/只读方式"_qs)->isChecked(), readOnly);
    QCOMPARE(p.window.menuItem(u"帮助/锁定编辑/可以写入"_qs)->isChecked(), !readOnly);
    // Read-only is not the same as locked: the box refuses changes but stays enabled.
    QVERIFY(p.window.编辑框_题目->isEnabled());
}

// Toggles the lock on and off from the menu. Both steps show a message, and neither leaves a trace
// in the settings.
void TestEditLocks::entryLockFromMenuIsNotStored()
{
    test::ProgramFixture f;
    Program &p = f.start();
    QAction *item = p.window.menuItem(u"帮助/锁定编辑/锁定录入"_qs);

    item->trigger();
    QVERIFY(item->isChecked());
    QVERIFY(!p.window.编辑框_题目->isEnabled());
    QVERIFY(!p.window.编辑框_答案->isEnabled());
    item->trigger();
    QVERIFY(!item->isChecked());
    QVERIFY(p.window.编辑框_题目->isEnabled());
    QVERIFY(p.window.编辑框_答案->isEnabled());

    QCOMPARE(
        messages(f.dialogs),
        (QStringList{u"题目和答案录入功能已暂时锁定，解锁请在菜单“系统”的“题目答案”去掉锁定录入的打钩。"_qs,
                     u"锁定录入题目和答案已成功解锁！"_qs}));
    QCOMPARE(stored(p, settings_keys::EntryLock), QString());
    // Not even an empty settings file may appear, which the empty value above could not show.
    QVERIFY(!QFile::exists(f.folder.file(u"tarvine.ini"_qs)));
}

// The same lock set the other way: stored both times, with the menu tick following, and no
// message.
void TestEditLocks::entryLockFromSettingsWindowIsStored()
{
    test::ProgramFixture f;
    Program &p = f.start();

    p.locks->setEntryLockFromSettingsWindow(true);
    QCOMPARE(stored(p, settings_keys::EntryLock), u"是"_qs);
    QVERIFY(p.window.menuItem(u"帮助/锁定编辑/锁定录入"_qs)->isChecked());
    QVERIFY(!p.window.编辑框_题目->isEnabled());

    p.locks->setEntryLockFromSettingsWindow(false);
    // The word for unlocked is 非, the one start-up accepts for this key, not 否.
    QCOMPARE(stored(p, settings_keys::EntryLock), u"非"_qs);
    QVERIFY(!p.window.menuItem(u"帮助/锁定编辑/锁定录入"_qs)->isChecked());
    QVERIFY(p.window.编辑框_题目->isEnabled());
    QVERIFY(f.dialogs.shown.isEmpty());
}

// Locks the two lists and hides the menu bar's top menus, then unlocks by the route left to the
// user.
void TestEditLocks::listLock()
{
    test::ProgramFixture f;
    Program &p = f.start();
    MainWindow &w = p.window;
    const QStringList tops{u"系统"_qs, u"工具"_qs, u"风格"_qs, u"帮助"_qs};

    choose(p, u"帮助/锁定列表"_qs);
    QVERIFY(w.menuItem(u"帮助/锁定列表"_qs)->isChecked());
    QVERIFY(!w.列表框1->isEnabled());
    QVERIFY(!w.列表框2->isEnabled());
    // A menu's entry in the bar is shown or hidden through its menuAction, so that is what is
    // checked here.
    for (const QString &top : tops)
        QVERIFY2(!w.topMenu(top)->menuAction()->isVisible(), qPrintable(top));
    QVERIFY(f.dialogs.shown.isEmpty());
    // Locking explains itself in a balloon instead of a message box; unlocking shows a box.
    QVERIFY(w.气球提示框2->isShowing());
    QCOMPARE(w.气球提示框2->shownMarkup(),
             u"菜单栏、题目和答案列表已暂时锁定，\r\n\r\n解锁请鼠标右键在这里把“锁定列表”的打钩去掉。"_qs);

    // The way back stays open: a right click on the count label offers the 帮助 menu.
    QTest::mouseClick(w.标签2, Qt::RightButton);
    QCOMPARE(w.lastPopup(), w.topMenu(u"帮助"_qs));
    // Closes the popup opened by the right click before the item is chosen by its path.
    w.lastPopup()->hide();
    choose(p, u"帮助/锁定列表"_qs);

    QVERIFY(!w.menuItem(u"帮助/锁定列表"_qs)->isChecked());
    QVERIFY(w.列表框1->isEnabled());
    QVERIFY(w.列表框2->isEnabled());
    for (const QString &top : tops)
        QVERIFY2(w.topMenu(top)->menuAction()->isVisible(), qPrintable(top));
    QCOMPARE(messages(f.dialogs), QStringList{u"锁定列表已成功解锁！"_qs});
}

// Locks and unlocks the search and checks the colours, caption and focus that go with it.
void TestEditLocks::searchLock()
{
    test::ProgramFixture f;
    Program &p = f.start();
    MainWindow &w = p.window;

    choose(p, u"帮助/锁定搜索"_qs);
    QVERIFY(w.menuItem(u"帮助/锁定搜索"_qs)->isChecked());
    QVERIFY(!w.编辑框_查询->isEnabled());
    // Lets pending events run, so the palette is read after any change still waiting in the queue.
    QApplication::processEvents();
    QCOMPARE(w.编辑框_查询->palette().color(QPalette::Base), LockGrey);
    QCOMPARE(w.标签9->text(), u"已锁："_qs);
    QCOMPARE(w.标签9->palette().color(QPalette::WindowText), LockGrey);
    // The count label changes its background, the Window role, while the caption 标签9 changes its
    // text colour, WindowText.
    QCOMPARE(w.标签2->palette().color(QPalette::Window), LockGrey);

    choose(p, u"帮助/锁定搜索"_qs);
    QVERIFY(!w.menuItem(u"帮助/锁定搜索"_qs)->isChecked());
    QVERIFY(w.编辑框_查询->isEnabled());
    QCOMPARE(w.标签9->text(), u"查询："_qs);
    QCOMPARE(w.标签9->palette().color(QPalette::WindowText), DesignedPurple);
    QCOMPARE(w.标签2->palette().color(QPalette::Window), DesignedPurple);
    // Focus and the white background may arrive through the event loop, so both are polled instead
    // of read once.
    QTRY_COMPARE(w.focusWidget(), w.编辑框_查询);
    QTRY_COMPARE(w.编辑框_查询->palette().color(QPalette::Base), QColor(Qt::white));

    QCOMPARE(messages(f.dialogs),
             (QStringList{u"搜索功能已暂时锁定，解锁请在菜单“帮助”的“锁定搜索”去掉打钩。"_qs,
                          u"搜索功能成功解锁！"_qs}));
}

// Sets the read-only mode and all three locks at once, then releases one to show that none carries
// another with it.
void TestEditLocks::locksAreIndependent()
{
    test::ProgramFixture f;
    Program &p = f.start();
    MainWindow &w = p.window;
    for (const QString &path : {u"帮助/锁定编辑/只读方式"_qs, u"帮助/锁定编辑/锁定录入"_qs,
                                u"帮助/锁定列表"_qs, u"帮助/锁定搜索"_qs})
        choose(p, path);

    // Both states hold on the same box: the entry lock disables it without clearing its read-only
    // mode.
    QVERIFY(w.编辑框_题目->isReadOnly() && !w.编辑框_题目->isEnabled());
    QVERIFY(!w.列表框1->isEnabled());
    QVERIFY(!w.编辑框_查询->isEnabled());
    // No lock disables an editing or navigation command.
    for (QPushButton *button :
         {w.按钮_添加信息, w.按钮_修改信息, w.按钮_删除, w.按钮_下一条, w.按钮_显示信息})
        QVERIFY(button->isEnabled());

    // Unlocking the search leaves the others as they are.
    choose(p, u"帮助/锁定搜索"_qs);
    QVERIFY(w.编辑框_查询->isEnabled());
    QVERIFY(!w.列表框1->isEnabled());
    QVERIFY(!w.编辑框_题目->isEnabled());
    QVERIFY(w.编辑框_题目->isReadOnly());
}

// Writes the words straight into the settings, as an earlier run would have left them, and applies
// them again to the started program.
void TestEditLocks::startUpAppliesStoredModesSilently()
{
    test::ProgramFixture f;
    Program &p = f.start();
    p.settings.writeValue(u"输入模式"_qs, u"模式"_qs, u"只读"_qs);
    p.settings.writeValue(u"禁止编辑"_qs, u"禁止"_qs, u"是"_qs);

    p.applyStoredSettings();

    // The same modes chosen from the menu each show a box; applied from the file they must not.
    QVERIFY(f.dialogs.shown.isEmpty());
    QVERIFY(p.window.编辑框_题目->isReadOnly());
    QVERIFY(!p.window.编辑框_答案->isEnabled());
    QVERIFY(p.window.menuItem(u"帮助/锁定编辑/只读方式"_qs)->isChecked());
    // The writable item has to lose its tick too, or both items of the pair would be ticked.
    QVERIFY(!p.window.menuItem(u"帮助/锁定编辑/可以写入"_qs)->isChecked());
    QVERIFY(p.window.menuItem(u"帮助/锁定编辑/锁定录入"_qs)->isChecked());
}

QTEST_MAIN(TestEditLocks)
#include "test_edit_locks.moc"
