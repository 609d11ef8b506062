// The colour scheme driven through the "风格" menu as the user drives it, the settings
// window's direct choice, the restore item and the stored colours applied at start.

#include "core/settings/settings_keys.h"
#include "gui/app/program.h"
#include "gui/settings/colour_scheme.h"
#include "gui/widgets/picture_box.h"
#include "support/program_fixture.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

using namespace yz;

namespace {

// One colour target as the user meets it: its sub-menu, the control and colour role it paints
// and the section its words are stored under, with the words of white, purple and orange.
struct Target {
    const char16_t *submenu;
    const char16_t *control;
    QPalette::ColorRole role;
    const char16_t *section;
    const char16_t *white, *purple, *orange;
    QColor designed;
};

const QColor BlackRgb(0, 0, 0), WhiteRgb(255, 255, 255), PurpleRgb(144, 0, 255), OrangeRgb(255, 128, 0);
const QColor GreenRgb(0, 255, 0), YellowRgb(255, 255, 0), GreyRgb(96, 96, 96);

const Target Targets[] = {
    {u"风格/背景颜色/题目编辑框", u"编辑框_题目", QPalette::Base, u"编辑框题目背景颜色", u"白色", u"紫色",
     u"橙色", BlackRgb},
    {u"风格/背景颜色/答案编辑框", u"编辑框_答案", QPalette::Base, u"编辑框答案背景颜色", u"白色色", u"紫色色",
     u"橙色色", BlackRgb},
    {u"风格/背景颜色/题目列表框", u"列表框1", QPalette::Base, u"题目列表框背景颜色", u"白的", u"紫的",
     u"橙的", BlackRgb},
    {u"风格/背景颜色/答案列表框", u"列表框2", QPalette::Base, u"答案列表框背景颜色", u"白白", u"紫紫",
     u"橙橙", BlackRgb},
    {u"风格/字体颜色/编辑框题目", u"编辑框_题目", QPalette::Text, u"编辑框题目字体颜色", u"色白", u"色紫",
     u"色橙", GreenRgb},
    {u"风格/字体颜色/编辑框答案", u"编辑框_答案", QPalette::Text, u"编辑框答案字体颜色", u"色色白", u"色色紫",
     u"色色橙", YellowRgb},
    {u"风格/字体颜色/列表框题目", u"列表框1", QPalette::Text, u"列表框题目字体颜色", u"是白", u"是紫",
     u"是橙", GreenRgb},
    {u"风格/字体颜色/列表框答案", u"列表框2", QPalette::Text, u"列表框答案字体颜色", u"白", u"紫", u"橙",
     YellowRgb},
};

QString str(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// The colour in every state of the control: an entry lock disables the boxes, and a locked
// box keeps the colours chosen for it.
QColor painted(const Program &p, const Target &t)
{
    const auto *control = p.window.findChild<QWidget *>(str(t.control));
    const QPalette &palette = control->palette();
    const QColor colour = palette.color(QPalette::Active, t.role);
    for (auto group : {QPalette::Inactive, QPalette::Disabled}) {
        if (palette.color(group, t.role) != colour)
            return QColor(); // differs by state: no single colour
    }
    return colour;
}

QString stored(const Program &p, const Target &t)
{
    return p.settings.readValue(str(t.section), toQString(settings_keys::ColourKey));
}

// The captions of the ticked items of a target's sub-menu.
QStringList ticked(const Program &p, const Target &t)
{
    QStringList captions;
    const QMenu *menu = p.window.menuItem(str(t.submenu))->menu();
    for (const QAction *item : menu->actions()) {
        if (item->isChecked())
            captions.append(item->text());
    }
    return captions;
}

QList<QColor> pictureBoxColours(const Program &p)
{
    QList<QColor> colours;
    for (const PictureBox *box : {p.window.图片框1, p.window.图片框2, p.window.图片框3, p.window.图片框4,
                                  p.window.图片框5, p.window.图片框6, p.window.图片框7})
        colours.append(box->backgroundColour());
    return colours;
}

void choose(Program &p, const QString &path)
{
    QAction *item = p.window.menuItem(path);
    QVERIFY2(item, qPrintable(path));
    item->trigger();
}

} // namespace

class TestColourScheme : public QObject {
    Q_OBJECT

private slots:
    void menuItemPaintsTicksAndStores_data();
    void menuItemPaintsTicksAndStores();
    void pictureBoxesFollowTheMenuOnly();
    void restoreDesignedColours_data();
    void restoreDesignedColours();
    void startUpAppliesOwnRowWordsOnly_data();
    void startUpAppliesOwnRowWordsOnly();
};

void TestColourScheme::menuItemPaintsTicksAndStores_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("purple"); // white first, then purple or orange
    for (int t = 0; t < int(std::size(Targets)); ++t) {
        const QString name = str(Targets[t].submenu).section(u'/', 2);
        QTest::addRow("%s purple", qPrintable(name)) << t << true;
        QTest::addRow("%s orange", qPrintable(name)) << t << false;
    }
}

void TestColourScheme::menuItemPaintsTicksAndStores()
{
    QFETCH(int, target);
    QFETCH(bool, purple);
    const Target &t = Targets[target];
    test::ProgramFixture f;
    Program &p = f.start();

    choose(p, str(t.submenu) + u'/' + str(t.white));
    QCOMPARE(painted(p, t), WhiteRgb);
    const QString word = str(purple ? t.purple : t.orange);
    choose(p, str(t.submenu) + u'/' + word);

    QCOMPARE(painted(p, t), purple ? PurpleRgb : OrangeRgb);
    QCOMPARE(ticked(p, t), QStringList{word}); // the tick moved off white
    QCOMPARE(stored(p, t), word);
    QVERIFY(f.dialogs.shown.isEmpty());
    // The other targets keep their designed colours and have no tick.
    for (const Target &other : Targets) {
        if (&other == &t)
            continue;
        QVERIFY(ticked(p, other).isEmpty());
        QCOMPARE(painted(p, other), other.designed);
    }
}

void TestColourScheme::pictureBoxesFollowTheMenuOnly()
{
    test::ProgramFixture f;
    Program &p = f.start();
    const Target &list = Targets[int(ColourTarget::QuestionListBackground)];
    QCOMPARE(pictureBoxColours(p),
             (QList<QColor>{BlackRgb, GreyRgb, GreyRgb, GreyRgb, GreyRgb, GreyRgb, GreyRgb}));

    choose(p, u"风格/背景颜色/题目列表框/紫的"_qs);
    QCOMPARE(pictureBoxColours(p), QList<QColor>(7, PurpleRgb));

    // The settings window's combo box paints the list alone; the boxes wait for the next start.
    p.colours->chooseColour(ColourTarget::QuestionListBackground, Orange);
    QCOMPARE(painted(p, list), OrangeRgb);
    QCOMPARE(ticked(p, list), QStringList{u"橙的"_qs});
    QCOMPARE(stored(p, list), u"橙的"_qs);
    QCOMPARE(pictureBoxColours(p), QList<QColor>(7, PurpleRgb));

    p.applyStoredSettings();
    QCOMPARE(pictureBoxColours(p), QList<QColor>(7, OrangeRgb));
}

void TestColourScheme::restoreDesignedColours_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TestColourScheme::restoreDesignedColours()
{
    QFETCH(bool, yes);
    test::ProgramFixture f;
    Program &p = f.start();
    for (const Target &t : Targets)
        choose(p, str(t.submenu) + u'/' + str(t.white));
    f.dialogs.answers = {yes ? MessageAnswer::Yes : MessageAnswer::No};

    choose(p, u"风格/恢复默认颜色"_qs);

    QVERIFY(!f.dialogs.shown.isEmpty());
    const test::ShownMessage question = f.dialogs.shown.first();
    QCOMPARE(question.title, u"恢复默认颜色："_qs);
    QCOMPARE(question.text, u"你确定要将背景颜色和字体全部默认到初始化吗？"_qs);
    QCOMPARE(question.icon, MessageIcon::Question);
    QCOMPARE(question.buttons, MessageButtons::YesNo);

    const QStringList designedWords{u"黑色"_qs, u"黑色色"_qs, u"黑的"_qs, u"黑黑"_qs,
                                    u"色绿"_qs, u"色色黄"_qs, u"是绿"_qs, u"黄"_qs};
    for (int i = 0; i < int(std::size(Targets)); ++i) {
        const Target &t = Targets[i];
        QCOMPARE(painted(p, t), yes ? t.designed : WhiteRgb);
        const QString word = yes ? designedWords[i] : str(t.white);
        QCOMPARE(ticked(p, t), QStringList{word});
        QCOMPARE(stored(p, t), word);
    }
    // Through the question list's item the panels turn black, not back to their grey.
    QCOMPARE(pictureBoxColours(p), QList<QColor>(7, yes ? BlackRgb : WhiteRgb));

    QCOMPARE(f.dialogs.shown.size(), yes ? 2 : 1);
    if (yes) {
        QCOMPARE(f.dialogs.last().title, u"提示信息："_qs);
        QCOMPARE(
            f.dialogs.last().text,
            u"以将背景和字体的所有颜色初始化：题目编辑框、答案编辑框、题目列表框和答案列表框背景改为黑色；"
            u"题目编辑框和题目列表框字体改为绿色；答案编辑框和答案列表框改为黄色。"_qs);
        QCOMPARE(f.dialogs.last().icon, MessageIcon::Information);
    }
}

void TestColourScheme::startUpAppliesOwnRowWordsOnly_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QColor>("expected"); // the designed colour when the word is not the row's
    for (int t = 0; t < int(std::size(Targets)); ++t)
        QTest::addRow("%s", qPrintable(str(Targets[t].section))) << t << str(Targets[t].purple) << PurpleRgb;
    const int answerBox = int(ColourTarget::AnswerBoxBackground);
    QTest::newRow("a word of another row") << answerBox << u"紫色"_qs << BlackRgb;
    QTest::newRow("not a word of the program") << answerBox << u"purple"_qs << BlackRgb;
}

void TestColourScheme::startUpAppliesOwnRowWordsOnly()
{
    QFETCH(int, target);
    QFETCH(QString, word);
    QFETCH(QColor, expected);
    const Target &t = Targets[target];
    test::ProgramFixture f;
    Program &p = f.start();
    p.settings.writeValue(str(t.section), toQString(settings_keys::ColourKey), word);

    p.applyStoredSettings();

    const bool applied = expected != t.designed;
    QCOMPARE(painted(p, t), expected);
    QCOMPARE(ticked(p, t), applied ? QStringList{word} : QStringList{});
    QCOMPARE(stored(p, t), word); // rewritten with the same word, or left as it was
    const bool pictures = applied && ColourTarget(target) == ColourTarget::QuestionListBackground;
    QCOMPARE(pictureBoxColours(p).last(), pictures ? PurpleRgb : GreyRgb);
    QVERIFY(f.dialogs.shown.isEmpty());
}

QTEST_MAIN(TestColourScheme)
#include "test_colour_scheme.moc"
