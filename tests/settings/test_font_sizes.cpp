// The global font size and the bold lists, driven through the "风格" menu as the user drives
// them, the settings window's direct choice, and the stored size applied at start.

#include "core/settings/settings_keys.h"
#include "gui/app/program.h"
#include "gui/settings/font_sizes.h"
#include "gui/widgets/text_box.h"
#include "support/program_fixture.h"

#include <QAction>
#include "gui/widgets/result_list_view.h"
#include <QMenu>
#include <QtTest>

using namespace yz;

namespace {

const QString SizeMenu = u"风格/全局字体大小"_qs;

// The two edit boxes come first, then the two lists. pointSize() measures all of them, so a size
// that reached only some of the four shows up as -1.
QList<QWidget *> sizedControls(const Program &p)
{
    return {p.window.编辑框_题目, p.window.编辑框_答案, p.window.列表框1, p.window.列表框2};
}

// The point size of all four controls, or -1 when they differ.
int pointSize(const Program &p)
{
    const int size = p.window.编辑框_题目->font().pointSize();
    for (const QWidget *control : sizedControls(p)) {
        if (control->font().pointSize() != size)
            return -1;
    }
    return size;
}

QStringList tickedSizes(const Program &p)
{
    QStringList names;
    // Gathers every ticked item instead of stopping at the first, so comparing with a one-name
    // list also proves that the previous size lost its tick.
    for (const QAction *item : p.window.menuItem(SizeMenu)->menu()->actions()) {
        if (item->isChecked())
            names.append(item->text());
    }
    return names;
}

QString storedSize(const Program &p)
{
    return p.settings.readValue(toQString(settings_keys::FontSize.section),
                                toQString(settings_keys::FontSize.key));
}

// "title|text" of every box shown, with the icon's name when it is not information.
QStringList shownBoxes(const test::ScriptedDialogs &dialogs)
{
    QStringList shown;
    for (const test::ShownMessage &m : dialogs.shown) {
        QString box = m.title + u'|' + m.text;
        // The icon and button suffixes are added only for departures from a plain information box
        // with OK. An expected "title|text" with no suffix therefore checks those two as well.
        if (m.icon == MessageIcon::Question)
            box += u"|question"_qs;
        else if (m.icon != MessageIcon::Information)
            box += u"|other icon"_qs;
        if (m.buttons != MessageButtons::Ok)
            box += u"|not an OK box"_qs;
        shown.append(box);
    }
    return shown;
}

void choose(Program &p, const QString &path)
{
    QAction *item = p.window.menuItem(path);
    // A path missing from the menu fails the test here and skips the trigger, but QVERIFY2 returns
    // only from this helper, so the caller's next lines still run.
    QVERIFY2(item, qPrintable(path));
    item->trigger();
}

} // namespace

class TestFontSizes : public QObject {
    Q_OBJECT

private slots:
    void sizes_data();
    void sizes();
    void settingsWindowSizeIsSilent();
    void defaultSize_data();
    void defaultSize();
    void faceAndWeightKept();
    void boldListsLastForTheRunOnly();
    void startUpAppliesStoredSize_data();
    void startUpAppliesStoredSize();
};

void TestFontSizes::sizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("box"); // as shownBoxes() shows it; empty for none
    // A row without a third argument gets an empty box text, which sizes() reads as "no message at
    // all". The name is both the row's label and the menu item's text.
    const auto row = [](const char16_t *name, int points, const char16_t *box = u"") {
        QTest::newRow(qPrintable(QString::fromUtf16(name)))
            << QString::fromUtf16(name) << points << QString::fromUtf16(box);
    };
    row(u"初号", 42, u"没得大了！|很遗憾的告诉你：你眼睛可能已经瞎了！");
    row(u"小初", 36, u"小初字体：|这么大的字不用戴眼镜了吧？|question");
    row(u"一号", 26, u"一号字体：|干嘛不戴眼镜呢？|question");
    row(u"小一", 24);
    row(u"二号", 22);
    row(u"小二", 18);
    row(u"三号", 16);
    row(u"小三", 15);
    row(u"四号", 14);
    row(u"小四", 12);
    row(u"五号", 11, u"好眼力！|兄台好眼力！继续保持状态！");
    row(u"小五", 9, u"能坚持多久？|不得不佩服您的眼睛！看你能坚持多久，哼！");
}

void TestFontSizes::sizes()
{
    QFETCH(QString, name);
    QFETCH(int, points);
    QFETCH(QString, box);
    test::ProgramFixture f;
    Program &p = f.start();
    // 四号 is ticked before anything is chosen, so the 四号 row picks the item already in force: it
    // must stay ticked, and its word must still be stored.
    QCOMPARE(tickedSizes(p), QStringList{u"四号"_qs});

    choose(p, SizeMenu + u'/' + name);

    QCOMPARE(pointSize(p), points);
    QCOMPARE(tickedSizes(p), QStringList{name});
    QCOMPARE(storedSize(p), name);
    QCOMPARE(shownBoxes(f.dialogs), box.isEmpty() ? QStringList{} : QStringList{box});
}

void TestFontSizes::settingsWindowSizeIsSilent()
{
    test::ProgramFixture f;
    Program &p = f.start();

    // Index 0 is 初号, 42 points. Chosen from the menu the same size brings up a message, as its row
    // in sizes_data() shows; chosen this way it must not.
    p.fontSizes->chooseSize(0);

    QCOMPARE(pointSize(p), 42);
    QCOMPARE(tickedSizes(p), QStringList{u"初号"_qs});
    QCOMPARE(storedSize(p), u"初号"_qs);
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestFontSizes::defaultSize_data()
{
    QTest::addColumn<QString>("before"); // a size chosen first; empty for none
    QTest::newRow("from 小五") << u"小五"_qs;
    QTest::newRow("四号 already") << QString();
}

void TestFontSizes::defaultSize()
{
    QFETCH(QString, before);
    test::ProgramFixture f;
    Program &p = f.start();
    if (!before.isEmpty())
        choose(p, SizeMenu + u'/' + before);
    // Choosing 小五 first shows a box of its own. Dropping it leaves only the message of the default
    // command for the last check.
    f.dialogs.shown.clear();

    choose(p, u"风格/默认四号字体"_qs);

    QCOMPARE(pointSize(p), 14);
    QCOMPARE(tickedSizes(p), QStringList{u"四号"_qs});
    QCOMPARE(storedSize(p), u"四号"_qs);
    QCOMPARE(shownBoxes(f.dialogs), QStringList{u"提示：|已恢复默认到正常4号大小字体。"_qs});
}

void TestFontSizes::faceAndWeightKept()
{
    test::ProgramFixture f;
    Program &p = f.start();
    const QString boxFace = p.window.编辑框_题目->font().family();
    const QString listFace = p.window.列表框1->font().family();
    QCOMPARE(boxFace, u"黑体"_qs);
    QCOMPARE(listFace, u"宋体"_qs);

    // Takes the faces read at the start as the reference. The edit boxes must be bold in every
    // call, while the weight of the lists follows the argument.
    const auto expectFonts = [&](int size, bool boldLists) {
        QCOMPARE(pointSize(p), size);
        for (const QWidget *box : {p.window.编辑框_题目, p.window.编辑框_答案}) {
            QCOMPARE(box->font().family(), boxFace);
            QVERIFY(box->font().bold());
        }
        for (const QWidget *list : {p.window.列表框1, p.window.列表框2}) {
            QCOMPARE(list->font().family(), listFace);
            QCOMPARE(list->font().bold(), boldLists);
        }
    };
    choose(p, SizeMenu + u"/小二"_qs);
    expectFonts(18, false);
    choose(p, u"风格/列表框粗字体"_qs);
    QVERIFY(p.window.menuItem(u"风格/列表框粗字体"_qs)->isChecked());
    expectFonts(18, true);
    // A size change after the lists went bold must keep them bold, just as the bold switch above
    // had to keep 18 points.
    choose(p, SizeMenu + u"/小四"_qs);
    expectFonts(12, true);
    choose(p, u"风格/列表框粗字体"_qs);
    QVERIFY(!p.window.menuItem(u"风格/列表框粗字体"_qs)->isChecked());
    expectFonts(12, false);
}

void TestFontSizes::boldListsLastForTheRunOnly()
{
    test::ProgramFixture f;
    Program &first = f.start();
    choose(first, u"风格/列表框粗字体"_qs);
    QVERIFY(first.window.列表框1->font().bold());
    first.applyStoredSettings(); // nothing stored can switch it off within the run
    QVERIFY(first.window.列表框2->font().bold());

    // Ends the first run, so `first` must not be used below this line. The second program starts
    // from the same fixture, and applying its stored settings must not bring the bold lists back.
    f.program.reset();
    Program &second = f.start();
    second.applyStoredSettings();

    QVERIFY(!second.window.menuItem(u"风格/列表框粗字体"_qs)->isChecked());
    QVERIFY(!second.window.列表框1->font().bold());
    QVERIFY(!second.window.列表框2->font().bold());
}

void TestFontSizes::startUpAppliesStoredSize_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("points");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("小五, with its box")
        << u"小五"_qs << 9 << QStringList{u"能坚持多久？|不得不佩服您的眼睛！看你能坚持多久，哼！"_qs};
    QTest::newRow("三号, silent") << u"三号"_qs << 16 << QStringList{};
    // 三 is only the beginning of 三号, and a partial name does not count: the controls stay at 14
    // points.
    QTest::newRow("not a size name") << u"三"_qs << 14 << QStringList{};
}

void TestFontSizes::startUpAppliesStoredSize()
{
    QFETCH(QString, word);
    QFETCH(int, points);
    QFETCH(QStringList, boxes);
    test::ProgramFixture f;
    Program &p = f.start();
    // The word is written after start(), so the explicit applyStoredSettings() call below is what
    // puts it into effect.
    p.settings.writeValue(toQString(settings_keys::FontSize.section), toQString(settings_keys::FontSize.key),
                          word);

    p.applyStoredSettings();

    QCOMPARE(pointSize(p), points);
    // Only the unknown word expects 14 points, and there the tick belongs on 四号; in the other rows
    // the stored word is itself the ticked name.
    QCOMPARE(tickedSizes(p), QStringList{points == 14 ? u"四号"_qs : word});
    // Applying does not correct the file: the unknown 三 is still stored afterwards, although 四号 is
    // in force.
    QCOMPARE(storedSize(p), word);
    QCOMPARE(shownBoxes(f.dialogs), boxes);
}

QTEST_MAIN(TestFontSizes)
#include "test_font_sizes.moc"
