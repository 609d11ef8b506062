// Menu items and buttons reach their handlers by command, and what nobody handles yet is known.

#include "gui/app/program.h"
#include "gui/commands/commands.h"
#include "support/program_fixture.h"

#include <QAction>
#include <QPushButton>
#include <QtTest>

using namespace yz;

namespace {

// Items and buttons whose behaviour is still to be built. This list may only shrink: a
// source that is handled must leave it, and a new source must come with its handler.
const QStringList StillToBuild{
};

// Families of items (colours, font sizes) would be listed here by the prefix of their paths.
const QStringList FamiliesStillToBuild{};

bool stillToBuild(const QString &source)
{
    if (StillToBuild.contains(source))
        return true;
    for (const QString &family : FamiliesStillToBuild) {
        if (source.startsWith(family))
            return true;
    }
    return false;
}

} // namespace

class TestCommands : public QObject {
    Q_OBJECT

private slots:
    void unhandledSourcesAreOnlyThoseStillToBuild();
    void runIgnoresTheEnabledStateTriggerDoesNot();
    void familiesGetTheirArgument();
    void doubleClickButtonsIgnoreSingleClicks();
};

void TestCommands::unhandledSourcesAreOnlyThoseStillToBuild()
{
    test::ProgramFixture f;
    Program &p = f.start();
    const QStringList unhandled = p.window.commands().unhandled(true);

    QStringList unexpected;
    for (const QString &source : unhandled) {
        if (!stillToBuild(source))
            unexpected.append(source);
    }
    QVERIFY2(unexpected.isEmpty(), qPrintable(u"no handler: "_qs + unexpected.join(u", ")));
    // A name that is handled by now must leave the list above.
    QStringList handled;
    for (const QString &source : StillToBuild) {
        if (!unhandled.contains(source))
            handled.append(source);
    }
    QVERIFY2(handled.isEmpty(), qPrintable(u"handled now: "_qs + handled.join(u", ")));
    // What is built answers: every command of the editing and search areas is among the handled.
    for (Command command : {Command::AddQuestion, Command::ModifyQuestion, Command::DeleteQuestion,
                            Command::Next, Command::Search, Command::KeywordLength, Command::Quit})
        QVERIFY(p.window.commands().isHandled(command));
}

void TestCommands::runIgnoresTheEnabledStateTriggerDoesNot()
{
    Commands commands;
    QAction item(u"项"_qs);
    commands.bindItem(&item, Command::ReadRecord, u"系统/阅读全题"_qs);
    int runs = 0;
    commands.on(Command::ReadRecord, [&runs] { ++runs; });

    item.setEnabled(false);
    commands.trigger(Command::ReadRecord);
    QCOMPARE(runs, 0);
    commands.run(Command::ReadRecord);
    QCOMPARE(runs, 1);
    item.setEnabled(true);
    item.trigger();
    QCOMPARE(runs, 2);
    QVERIFY(commands.unhandled(false).isEmpty());
}

void TestCommands::familiesGetTheirArgument()
{
    Commands commands;
    QAction four(u"四"_qs), six(u"六"_qs);
    for (QAction *item : {&four, &six})
        item->setCheckable(true);
    commands.bindItem(&four, Command::KeywordLength, u"四"_qs, 4);
    commands.bindItem(&six, Command::KeywordLength, u"六"_qs, 6);
    QList<int> chosen;
    commands.onEach(Command::KeywordLength, [&chosen](int minimum) { chosen.append(minimum); });

    six.trigger();
    four.trigger();
    QCOMPARE(chosen, (QList<int>{6, 4}));
    commands.setTicked(Command::KeywordLength, false, 4);
    commands.setTicked(Command::KeywordLength, true, 6);
    QVERIFY(commands.isTicked(Command::KeywordLength, 6));
    QVERIFY(!commands.isTicked(Command::KeywordLength, 4));
    QCOMPARE(commands.item(Command::KeywordLength, 8), nullptr);
}

void TestCommands::doubleClickButtonsIgnoreSingleClicks()
{
    Commands commands;
    QPushButton button(u"清空数据库"_qs);
    button.setObjectName(u"按钮4"_qs);
    commands.bindDoubleClick(&button, Command::ClearBankButton);
    QCOMPARE(commands.unhandled(false), QStringList{u"按钮4"_qs});
    int runs = 0;
    commands.on(Command::ClearBankButton, [&runs] { ++runs; });

    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(runs, 0);
    QTest::mouseDClick(&button, Qt::LeftButton);
    QCOMPARE(runs, 1);
    button.setEnabled(false);
    QTest::mouseDClick(&button, Qt::LeftButton);
    QCOMPARE(runs, 1);
    QVERIFY(commands.unhandled(false).isEmpty());
}

QTEST_MAIN(TestCommands)
#include "test_commands.moc"
