// The resize rules and the simple and full interface, on a client area of 1200 × 700.

#include "core/settings/settings_keys.h"
#include "gui/app/interface_layout.h"
#include "gui/app/program.h"
#include "gui/app/startup.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/picture_box.h"
#include "support/program_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include "gui/widgets/result_list_view.h"
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

using namespace yz;

namespace {

using Places = QList<QPair<QString, QRect>>;

// The central widget lies below the menu bar, so the bar's height is added to get the wanted
// client height. The answer tells whether the client area really took that size, for the caller to
// check before it compares places.
bool setClientSize(MainWindow &w, int width, int height)
{
    w.resize(width, height + w.menuBar()->height());
    // Pending resize and layout events are delivered here, since the places are read right
    // afterwards.
    QApplication::processEvents();
    return w.centralWidget()->size() == QSize(width, height);
}

// Adds geometry and mode queries to the program fixture. They go through w, which is null until
// start() has run.
struct Fixture : test::ProgramFixture {
    MainWindow *w = nullptr;
    // Hides the base start(), which returns the Program, and also brings the client area to 1200 ×
    // 700. The base version is still needed to build the window.
    bool start()
    {
        w = &ProgramFixture::start().window;
        return setClientSize(*w, 1200, 700);
    }
    // The name must be the object name of a widget inside the client area, because the found
    // pointer is used directly. The rectangle is relative to the widget's own parent.
    QRect place(const QString &name) const { return w->centralWidget()->findChild<QWidget *>(name)->geometry(); }
    bool visible(Command command) const { return w->commands().item(command)->isVisible(); }
    // Reads the setting afresh, so a test sees what was written and not what the layout holds in
    // memory. With nothing stored the rows expect an empty string.
    QString storedMode() const
    {
        return program->settings.readValue(toQString(settings_keys::InterfaceMode.section),
                                           toQString(settings_keys::InterfaceMode.key));
    }
    // True as soon as one of the six panels shows. A false result therefore proves that all six
    // are hidden, while a true one proves only that at least one is visible.
    bool panelsVisible() const
    {
        for (PictureBox *p : {w->图片框2, w->图片框3, w->图片框4, w->图片框5, w->图片框6, w->图片框7}) {
            if (p->isVisible())
                return true;
        }
        return false;
    }
};

// Stops at the first control out of place and prints its actual rectangle. QFAIL leaves only this
// helper: the test is marked as failed, but the caller goes on to its next line.
void comparePlaces(const Fixture &f, const Places &expected)
{
    for (const auto &[name, rect] : expected) {
        const QRect r = f.place(name);
        if (r != rect)
            QFAIL(qPrintable(QString::asprintf("%s at %d,%d %dx%d", qPrintable(name), r.x(), r.y(), r.width(),
                                               r.height())));
    }
}

} // namespace

// QTest carries column values as meta-types, and the alias keeps the comma of the pair type out of
// the macro's argument. The macro has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Places)

class TestInterfaceLayout : public QObject {
    Q_OBJECT

private slots:
    void resizeRules_data();
    void resizeRules();
    void modes_data();
    void modes();
    void startUpAppliesTheStoredMode_data();
    void startUpAppliesTheStoredMode();
    void fullInterfaceBringsBackTheMenuBar();
};

// At width 1200 the first list gets 1200 − 300 = 900 and the second starts 6 further right, at
// 906. The text boxes get 1200 − 55 = 1145. 图片框1 ends at the lists' bottom edge: 120 + 384 − 190 =
// 314.
void TestInterfaceLayout::resizeRules_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<Places>("expected");

    // 标签1 is 40 wide: the text boxes start at 50.
    QTest::newRow("1200 × 700") << QSize(1200, 700)
                                << Places{{u"列表框1"_qs, {3, 120, 900, 384}},
                                          {u"列表框2"_qs, {906, 120, 288, 384}},
                                          {u"编辑框_题目"_qs, {50, 1, 1145, 72}},
                                          {u"编辑框_答案"_qs, {50, 72, 1145, 48}},
                                          {u"编辑框_查询"_qs, {288, 510, 300, 24}},
                                          {u"图片框1"_qs, {696, 314, 190, 190}},
                                          {u"按钮_添加信息"_qs, {8, 24, 34, 20}},
                                          {u"按钮_修改信息"_qs, {8, 50, 34, 20}},
                                          {u"按钮_添加照片"_qs, {8, 96, 34, 20}}};
    // The width rules give 700, 706 and 945 here, and 图片框1 moves to 700 − 204 = 496. The list
    // height stays 384 although the client area is 100 lower.
    QTest::newRow("1000 × 600") << QSize(1000, 600)
                                << Places{{u"列表框1"_qs, {3, 120, 700, 384}},
                                          {u"列表框2"_qs, {706, 120, 288, 384}},
                                          {u"编辑框_题目"_qs, {50, 1, 945, 72}},
                                          {u"编辑框_答案"_qs, {50, 72, 945, 48}},
                                          {u"图片框1"_qs, {496, 314, 190, 190}}};
}

void TestInterfaceLayout::resizeRules()
{
    QFETCH(QSize, client);
    QFETCH(Places, expected);
    Fixture f;
    QVERIFY(f.start());
    // start() has already set 1200 × 700, so only the second row causes another size change here.
    QVERIFY(setClientSize(*f.w, client.width(), client.height()));
    comparePlaces(f, expected);
}

void TestInterfaceLayout::modes_data()
{
    // Words separated by single spaces, which modes() carries out from left to right.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<Places>("expected");
    QTest::addColumn<bool>("simple");
    // Starting in a mode or resizing stores nothing, so those rows expect an empty value. The menu
    // command stores 是 for simple and 否 for full.
    QTest::addColumn<QString>("stored");

    // Lists: 700 − 150 = 550 high in the simple interface, 700 − 300 = 400 in the full one;
    // the bottom row at list height + 126 (search switches) and + 122 (the rest).
    QTest::newRow("start simple") << u"startSimple"_qs
                                  << Places{{u"列表框1"_qs, {3, 120, 900, 550}},
                                            {u"列表框2"_qs, {906, 120, 288, 550}},
                                            {u"图片框1"_qs, {696, 314, 190, 190}},
                                            {u"选择框1"_qs, {8, 676, 72, 16}},
                                            {u"选择框3"_qs, {168, 676, 80, 16}},
                                            {u"编辑框_查询"_qs, {288, 672, 424, 24}},
                                            {u"按钮4"_qs, {1168, 672, 72, 20}},
                                            {u"按钮_添加信息"_qs, {8, 672, 34, 20}},
                                            {u"按钮_修改信息"_qs, {8, 672, 34, 20}},
                                            {u"按钮_添加照片"_qs, {8, 672, 34, 20}}}
                                  << true << QString();
    // A full start keeps the list height of 384 from the resize rules and widens the query box to
    // 424. The height of 400 appears only after a switch by the menu.
    QTest::newRow("start full") << u"startFull"_qs
                                << Places{{u"列表框1"_qs, {3, 120, 900, 384}},
                                          {u"编辑框_查询"_qs, {288, 510, 424, 24}},
                                          {u"图片框1"_qs, {696, 314, 190, 190}},
                                          {u"按钮_添加信息"_qs, {8, 24, 34, 20}}}
                                << false << QString();
    // Unlike a simple start, the switch leaves the query box at 300 and the editing buttons at the
    // left edge. 图片框1 goes to 464, so it ends at 654, 16 above the lists' bottom at 670.
    QTest::newRow("menu: full to simple") << u"toggle"_qs
                                          << Places{{u"列表框1"_qs, {3, 120, 900, 550}},
                                                    {u"列表框2"_qs, {906, 120, 288, 550}},
                                                    {u"图片框1"_qs, {696, 464, 190, 190}},
                                                    {u"选择框4"_qs, {88, 676, 72, 16}},
                                                    {u"编辑框_查询"_qs, {288, 672, 300, 24}},
                                                    {u"选择框6"_qs, {1082, 672, 70, 24}},
                                                    {u"按钮_添加信息"_qs, {8, 24, 34, 20}},
                                                    {u"按钮_添加照片"_qs, {8, 96, 34, 20}}}
                                          << true << u"是"_qs;
    // The bottom row follows the new list height: 400 + 122 = 522, and 400 + 126 = 526 for the
    // switches. The editing button stays at 672, where the simple start put it.
    QTest::newRow("menu: simple to full") << u"startSimple toggle"_qs
                                          << Places{{u"列表框1"_qs, {3, 120, 900, 400}},
                                                    {u"列表框2"_qs, {906, 120, 288, 400}},
                                                    {u"图片框1"_qs, {586, 536, 190, 190}},
                                                    {u"选择框1"_qs, {8, 526, 72, 16}},
                                                    {u"编辑框_查询"_qs, {288, 522, 300, 24}},
                                                    {u"按钮4"_qs, {1168, 522, 72, 20}},
                                                    {u"按钮_添加信息"_qs, {8, 672, 34, 20}}}
                                          << false << u"否"_qs;
    // A round trip does not restore the opening layout: the lists end at 400 high, not 384, and
    // 图片框1 stands in the picture row.
    QTest::newRow("menu both ways") << u"toggle toggle"_qs
                                    << Places{{u"列表框1"_qs, {3, 120, 900, 400}},
                                              {u"图片框1"_qs, {586, 536, 190, 190}},
                                              {u"编辑框_查询"_qs, {288, 522, 300, 24}}}
                                    << false << u"否"_qs;
    // The size change takes back the query width and the button places but keeps the simple list
    // height of 550. 图片框1 is set against the lists' bottom again: 120 + 550 − 190 = 480.
    QTest::newRow("simple start, then a resize") << u"startSimple resize"_qs
                                                 << Places{{u"列表框1"_qs, {3, 120, 900, 550}},
                                                           {u"编辑框_查询"_qs, {288, 672, 300, 24}},
                                                           {u"图片框1"_qs, {696, 480, 190, 190}},
                                                           {u"按钮_添加信息"_qs, {8, 24, 34, 20}},
                                                           {u"按钮_修改信息"_qs, {8, 50, 34, 20}},
                                                           {u"按钮_添加照片"_qs, {8, 96, 34, 20}}}
                                                 << true << QString();
}

void TestInterfaceLayout::modes()
{
    QFETCH(QString, steps);
    QFETCH(Places, expected);
    QFETCH(bool, simple);
    QFETCH(QString, stored);

    Fixture f;
    QVERIFY(f.start());
    InterfaceLayout &layout = *f.program->layout;
    // A word without a branch is passed over, so new steps need one here. The resize step goes one
    // pixel wider and back, because setting the present size again would send no resize event.
    for (const QString &step : steps.split(u' ')) {
        if (step == u"startSimple")
            layout.startInSimpleMode();
        else if (step == u"startFull")
            layout.startInFullMode();
        else if (step == u"toggle")
            f.w->commands().trigger(Command::SimpleMode);
        else if (step == u"resize")
            QVERIFY(setClientSize(*f.w, 1201, 700) && setClientSize(*f.w, 1200, 700));
    }
    comparePlaces(f, expected);
    QCOMPARE(layout.isSimple(), simple);
    // The menu tick and the layout's own state must agree however the mode was reached, by a start
    // or by the command.
    QCOMPARE(f.w->commands().isTicked(Command::SimpleMode), simple);
    QCOMPARE(f.storedMode(), stored);
    QCOMPARE(f.panelsVisible(), !simple);
    // In the simple interface 图片框1 stays on screen but is disabled, while the six other panels
    // disappear.
    QCOMPARE(f.w->图片框1->isEnabled(), !simple);
    QVERIFY(f.w->图片框1->isVisible());
    if (simple) {
        QVERIFY(f.visible(Command::HidePicture));
    } else {
        QVERIFY(!f.visible(Command::HidePicture));
        QVERIFY(!f.visible(Command::ZoomPictureIn));
        QVERIFY(!f.visible(Command::ZoomPictureOut));
    }
    // Among the rows only "menu: full to simple" meets this condition; the rows with a simple
    // start leave the zoom item unchecked.
    if (steps.endsWith(u"toggle") && simple)
        QVERIFY(f.visible(Command::ZoomPictureIn));
}

void TestInterfaceLayout::startUpAppliesTheStoredMode_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("simple");
    QTest::newRow("simple") << u"是"_qs << true;
    QTest::newRow("full") << u"否"_qs << false;
}

void TestInterfaceLayout::startUpAppliesTheStoredMode()
{
    QFETCH(QString, stored);
    QFETCH(bool, simple);

    // The value the login window's radio buttons store, read at the next start.
    test::ProgramFixture f;
    // Built by hand instead of through start(), because the stored mode has to be in the settings
    // before the start-up code runs.
    f.program = std::make_unique<Program>(
        Services{f.folder.folder(), &f.dialogs, &f.shell, &f.clock, &f.clipboard, f.desktopDir()});
    Program &p = *f.program;
    // Replaced by an empty function so that a start-up step which ends the process cannot end the
    // test run.
    p.endProcess = [] {};
    p.settings.writeValue(toQString(settings_keys::InterfaceMode.section),
                          toQString(settings_keys::InterfaceMode.key), stored);
    // Opening for writing creates the file empty, and the temporary QFile closes it at the end of
    // the statement. The second file is the one env.executable names.
    QFile(f.folder.file(u"index.ini"_qs)).open(QIODevice::WriteOnly);
    QFile(f.folder.file(u"exe"_qs)).open(QIODevice::WriteOnly);
    StartupEnvironment env;
    env.executable = f.folder.file(u"exe"_qs);
    env.desktopDir = f.desktopDir();
    // Holds the program by reference, which is fine because f owns it and was declared before env.
    env.applyStoredSettings = [&p] { p.applyStoredSettings(); };
    QVERIFY(runStartup(p, env));
    p.window.show();
    QApplication::processEvents();

    MainWindow &w = p.window;
    const int listHeight = w.列表框1->height();
    // The screen-sized resize ran before the mode: the lists are screen width − 300 wide and
    // the query box is the 424 of the mode, not the 300 of the resize.
    QCOMPARE(w.列表框1->width(), w.centralWidget()->width() - 300);
    QCOMPARE(w.编辑框_查询->width(), 424);
    QCOMPARE(p.layout->isSimple(), simple);
    // The simple start derives the height from the client area, for example 700 − 150 = 550. The
    // full start leaves the fixed 384.
    QCOMPARE(listHeight, simple ? w.centralWidget()->height() - 150 : 384);
    // In the simple mode both buttons share the row at list height + 122, for example 672. In the
    // full mode they keep their separate places at the left edge.
    QCOMPARE(w.按钮_添加信息->y(), simple ? listHeight + 122 : 24);
    QCOMPARE(w.按钮_添加照片->y(), simple ? listHeight + 122 : 96);

    // The next size change: the query box back to 300, the buttons back at the left edge.
    w.resize(w.width() - 10, w.height());
    QApplication::processEvents();
    // The width set by the mode lasts only until the next resize, in both modes.
    QCOMPARE(w.编辑框_查询->width(), 300);
    QCOMPARE(w.按钮_添加信息->pos(), QPoint(8, 24));
}

void TestInterfaceLayout::fullInterfaceBringsBackTheMenuBar()
{
    Fixture f;
    QVERIFY(f.start());
    // Begins in the simple interface so that the command below switches to the full one.
    f.program->layout->startInSimpleMode();
    f.w->commands().trigger(Command::ListLock);
    QVERIFY(!f.w->topMenu(u"系统"_qs)->menuAction()->isVisible());
    // run() reaches the handler even if the item is disabled, so the check does not depend on what
    // the list lock did to it.
    f.w->commands().run(Command::SimpleMode);
    for (const QString &top : {u"系统"_qs, u"工具"_qs, u"风格"_qs, u"帮助"_qs})
        QVERIFY(f.w->topMenu(top)->menuAction()->isVisible());
}

// The tests need widgets, for which this macro creates a QApplication. The moc file is included
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestInterfaceLayout)
#include "test_interface_layout.moc"
