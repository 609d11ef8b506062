/*
 * Drives the settings window against a running program and checks each effect in up to three
 * places: the window's own controls, the main window's commands and widgets, and the stored
 * settings. A test calls start(), which builds a bank, starts the program and writes the wanted
 * entries; only then does it make the window, because the window takes its first state while being
 * made. Message and file dialogs go through the fixture's scripted ones, which record what was
 * shown and supply the answers. The fixture is shared through m_f and dropped after each test.
 */
#include "editing/editing_fixture.h"

#include "core/platform/files.h"
#include "core/settings/settings.h"
#include "gui/search/record_tip.h"
#include "gui/settings/settings_window.h"
#include "gui/widgets/picture_box.h"
#include "gui/widgets/text_box.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace yz;

namespace {

using Entries = QList<QStringList>; // section, key, value

// The radio button of a group that is chosen, by name; empty when none is.
QString chosen(std::initializer_list<QRadioButton *> buttons)
{
    for (QRadioButton *button : buttons) {
        if (button->isChecked())
            return button->objectName();
    }
    return QString();
}

} // namespace

// The fixture is a member because start() hands out a reference to the program inside it, which
// has to outlive that call.
class TestSettingsWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<EditingFixture> m_f;

    // The entries go in after the program has started, so they reach the main window only through
    // what the test does next. The returned reference is good until cleanup() or another start().
    Program &start(const Entries &entries = {})
    {
        m_f = std::make_unique<EditingFixture>();
        // A helper that returns a reference has no failed value to give back, so a missing bank
        // stops the whole run.
        if (!m_f->makeBank({{u"题"_qs, u"答"_qs}}))
            qFatal("bank not made");
        Program &p = m_f->start();
        for (const QStringList &e : entries)
            p.settings.writeValue(e.at(0), e.at(1), e.at(2));
        return p;
    }

    QString stored(const QString &section, const QString &key) const
    {
        return m_f->program->settings.readValue(section, key);
    }

private slots:
    // Qt Test calls this after every test function and every data row, even when a check returned
    // early, so no program is left over for the next one.
    void cleanup() { m_f.reset(); }

    // The window shows what the file holds; opening it writes nothing and says nothing.
    void preset_data()
    {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<QStringList>("colours"); // 组合框1 to 组合框8
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("locked");
        const QStringList designed{u"黑色"_qs, u"黑色"_qs, u"黑色"_qs, u"黑色"_qs,
                                   u"绿色"_qs, u"黄色"_qs, u"绿色"_qs, u"黄色"_qs};
        // With nothing stored, the length and mode groups have no button chosen, while the edit
        // group still falls to 单选框9 and the size to 四号.
        QTest::newRow("nothing stored") << Entries{} << designed << u"四号"_qs << QString() << QString()
                                        << u"单选框9"_qs << false;
        // Entries 3 and 6 equal the designed colours, so in this row only 1 and 7 visibly differ
        // from the design.
        QStringList changed = designed;
        changed[1] = u"紫色"_qs;
        changed[3] = u"黑色"_qs;
        changed[6] = u"绿色"_qs;
        changed[7] = u"橙色"_qs;
        QTest::newRow("colours of their own rows")
            << Entries{{u"编辑框答案背景颜色"_qs, u"颜色"_qs, u"紫色色"_qs},
                       {u"答案列表框背景颜色"_qs, u"颜色"_qs, u"黑黑"_qs},
                       {u"列表框题目字体颜色"_qs, u"颜色"_qs, u"是绿"_qs},
                       {u"列表框答案字体颜色"_qs, u"颜色"_qs, u"橙"_qs}}
            << changed << u"四号"_qs << QString() << QString() << u"单选框9"_qs << false;
        // 紫色 is the text the box displays, but the word this setting is stored under is 紫色色, as
        // the row above shows. The displayed text is not recognised, and the designed colour
        // stays.
        QTest::newRow("a word of another row")
            << Entries{{u"编辑框答案背景颜色"_qs, u"颜色"_qs, u"紫色"_qs}} << designed << u"四号"_qs << QString()
            << QString() << u"单选框9"_qs << false;
        QTest::newRow("size, length, simple mode, read-only, locked")
            << Entries{{u"字体大小设置"_qs, u"字体"_qs, u"初号"_qs},
                       {u"关键字的长度"_qs, u"长度"_qs, u"6"_qs},
                       {u"界面模式"_qs, u"简约模式"_qs, u"是"_qs},
                       {u"输入模式"_qs, u"模式"_qs, u"只读"_qs},
                       {u"禁止编辑"_qs, u"禁止"_qs, u"是"_qs}}
            << designed << u"初号"_qs << u"单选框4"_qs << u"单选框2"_qs << u"单选框8"_qs << true;
        QTest::newRow("no limit, full mode, writable, unlocked")
            << Entries{{u"关键字的长度"_qs, u"长度"_qs, u"0"_qs},
                       {u"界面模式"_qs, u"简约模式"_qs, u"否"_qs},
                       {u"输入模式"_qs, u"模式"_qs, u"写入"_qs},
                       {u"禁止编辑"_qs, u"禁止"_qs, u"非"_qs}}
            << designed << u"四号"_qs << u"单选框7"_qs << u"单选框1"_qs << u"单选框9"_qs << false;
        // 5 matches none of the length buttons, so the group stays without a choice, whereas the
        // unknown size falls back to 四号.
        QTest::newRow("words it does not know") << Entries{{u"字体大小设置"_qs, u"字体"_qs, u"特大"_qs},
                                                           {u"关键字的长度"_qs, u"长度"_qs, u"5"_qs}}
                                                << designed << u"四号"_qs << QString() << QString()
                                                << u"单选框9"_qs << false;
    }
    void preset()
    {
        QFETCH(Entries, entries);
        QFETCH(QStringList, colours);
        QFETCH(QString, size);
        QFETCH(QString, length);
        QFETCH(QString, mode);
        QFETCH(QString, edit);
        QFETCH(bool, locked);
        Program &p = start(entries);
        // Read after start() has written the entries and before the window exists, so the
        // comparison at the end covers the window's work alone.
        const QByteArray before = readWholeFile(m_f->folder.file(u"tarvine.ini"_qs));
        const auto window = p.makeSettingsWindow();
        QStringList shown;
        for (QComboBox *box : window->colourBoxes)
            shown.append(box->currentText());
        QCOMPARE(shown, colours);
        QCOMPARE(window->组合框9->currentText(), size);
        QCOMPARE(chosen({window->单选框3, window->单选框4, window->单选框5, window->单选框6, window->单选框7}), length);
        QCOMPARE(chosen({window->单选框1, window->单选框2}), mode);
        QCOMPARE(chosen({window->单选框8, window->单选框9}), edit);
        QCOMPARE(window->选择框1->isChecked(), locked);
        QVERIFY(window->选择框5->isChecked());
        // Its effects on the main window: the edit-mode ticks and the entry lock.
        Commands &c = p.window.commands();
        QCOMPARE(c.isTicked(Command::ReadOnlyMode), edit == u"单选框8"_qs);
        QCOMPARE(c.isTicked(Command::EntryLock), locked);
        QCOMPARE(p.window.编辑框_题目->isEnabled(), !locked);
        QCOMPARE(readWholeFile(m_f->folder.file(u"tarvine.ini"_qs)), before);
        QVERIFY(m_f->dialogs.shown.isEmpty());
    }

    // The tip box mirrors the menu, not the file; the stored unlocked word lifts a lock set
    // from the menu for this run.
    void mirrorsTheMenu()
    {
        Program &p = start({{u"气泡提示"_qs, u"提示"_qs, u"真"_qs}, {u"禁止编辑"_qs, u"禁止"_qs, u"非"_qs}});
        p.recordTip->setOn(false);
        // Writing 真 again after switching the tip off makes file and menu disagree, and the
        // unchecked box below shows which of them the window follows.
        p.settings.writeValue(u"气泡提示"_qs, u"提示"_qs, u"真"_qs);
        p.window.commands().trigger(Command::EntryLock);
        QVERIFY(!p.window.编辑框_题目->isEnabled());
        const auto window = p.makeSettingsWindow();
        QVERIFY(!window->选择框5->isChecked());
        QVERIFY(p.window.编辑框_题目->isEnabled());
        QVERIFY(!p.window.commands().isTicked(Command::EntryLock));
    }

    // Each control acts through its menu item's operation, once.
    void controlsAct()
    {
        Program &p = start();
        Commands &c = p.window.commands();
        QMap<QString, int> reached;
        for (const auto &[command, name] :
             {std::pair{Command::ChangePassword, u"password"_qs}, std::pair{Command::OptimiseBank, u"optimise"_qs},
              std::pair{Command::ClearBank, u"clear"_qs}}) {
            // Before C++20 a lambda cannot capture a structured binding, so the name is copied
            // into a plain variable first.
            const QString counted = name;
            c.on(command, [&reached, counted] { ++reached[counted]; });
        }
        const auto window = p.makeSettingsWindow();

        // Without a point the click lands in the widget's centre, which on a wide button can lie
        // outside the indicator and its label, where Qt ignores it.
        QTest::mouseClick(window->单选框4, Qt::LeftButton, {}, QPoint(5, 8));
        QCOMPARE(stored(u"关键字的长度"_qs, u"长度"_qs), u"6"_qs);
        QVERIFY(c.isTicked(Command::KeywordLength, 6));

        QTest::mouseClick(window->选择框5, Qt::LeftButton, {}, QPoint(5, 8));
        QVERIFY(!c.isTicked(Command::RecordTip));
        QVERIFY(!p.window.选择框6->isChecked());
        QCOMPARE(stored(u"气泡提示"_qs, u"提示"_qs), u"假"_qs);

        QTest::mouseClick(window->单选框8, Qt::LeftButton, {}, QPoint(5, 8));
        QCOMPARE(stored(u"输入模式"_qs, u"模式"_qs), u"只读"_qs);
        QVERIFY(c.isTicked(Command::ReadOnlyMode));

        QTest::mouseClick(window->选择框1, Qt::LeftButton, {}, QPoint(5, 8));
        QCOMPARE(stored(u"禁止编辑"_qs, u"禁止"_qs), u"是"_qs);

        // Counted here because the check below is about the one box the text import adds, whatever
        // was shown earlier.
        const qsizetype boxes = m_f->dialogs.shown.size();
        window->按钮1->click(); // export: the save dialog, cancelled
        QCOMPARE(m_f->dialogs.fileRequests.size(), 1);
        QCOMPARE(m_f->dialogs.fileRequests.last().request.filter, u"文本文件(*.xls)"_qs);
        window->按钮2->click(); // text import: its first question, answered No
        QCOMPARE(m_f->dialogs.shown.size(), boxes + 1);
        QCOMPARE(m_f->dialogs.last().title, u"文件导入到数据库："_qs);

        window->按钮3->click();
        window->按钮4->click();
        window->按钮5->click();
        // Comparing the whole map catches a button that reaches its command twice, or one wired to
        // another's command.
        QCOMPARE(reached, (QMap<QString, int>{{u"password"_qs, 1}, {u"optimise"_qs, 1}, {u"clear"_qs, 1}}));

        window->按钮11->click();
        QCOMPARE(window->result(), int(QDialog::Accepted));
    }

    // The colour and size controls: a pick acts at once without a message, the restore and
    // default buttons act as their menu items do and then show the designed texts.
    void coloursAndSize()
    {
        Program &p = start();
        const auto window = p.makeSettingsWindow();
        // Emitting activated() imitates the user's pick but does not itself move the box, so the
        // index is set separately below. setCurrentIndex() does not emit activated(), so that step
        // is no second pick.
        emit window->colourBoxes[2]->activated(Purple);
        QCOMPARE(stored(u"题目列表框背景颜色"_qs, u"颜色"_qs), u"紫的"_qs);
        window->colourBoxes[2]->setCurrentIndex(Purple);
        emit window->组合框9->activated(0);
        QCOMPARE(stored(u"字体大小设置"_qs, u"字体"_qs), u"初号"_qs);
        QVERIFY(m_f->dialogs.shown.isEmpty());

        // Answering No must leave both the displayed colour and the stored word alone; the same
        // button with Yes then resets both.
        m_f->dialogs.answers = {MessageAnswer::No};
        window->按钮9->click();
        QCOMPARE(window->colourBoxes[2]->currentText(), u"紫色"_qs);
        QCOMPARE(stored(u"题目列表框背景颜色"_qs, u"颜色"_qs), u"紫的"_qs);
        m_f->dialogs.answers = {MessageAnswer::Yes};
        window->按钮9->click();
        QCOMPARE(window->colourBoxes[2]->currentText(), u"黑色"_qs);
        QCOMPARE(stored(u"题目列表框背景颜色"_qs, u"颜色"_qs), u"黑的"_qs);

        // Puts the box on 初号 so that finding 四号 after the click proves the button refreshed it.
        window->组合框9->setCurrentIndex(0);
        const qsizetype boxes = m_f->dialogs.shown.size();
        window->按钮10->click();
        QCOMPARE(window->组合框9->currentText(), u"四号"_qs);
        QCOMPARE(stored(u"字体大小设置"_qs, u"字体"_qs), u"四号"_qs);
        QCOMPARE(m_f->dialogs.shown.size(), boxes + 1);
    }

    // The mode radios store their word and switch only when the other interface is in force.
    void interfaceMode()
    {
        Program &p = start();
        const auto window = p.makeSettingsWindow();
        QTest::mouseClick(window->单选框2, Qt::LeftButton, {}, QPoint(5, 8));
        QCOMPARE(stored(u"界面模式"_qs, u"简约模式"_qs), u"是"_qs);
        QVERIFY(p.window.commands().isTicked(Command::SimpleMode));
        QVERIFY(!p.window.图片框1->isEnabled());
        QTest::mouseClick(window->单选框1, Qt::LeftButton, {}, QPoint(5, 8));
        QCOMPARE(stored(u"界面模式"_qs, u"简约模式"_qs), u"否"_qs);
        QVERIFY(!p.window.commands().isTicked(Command::SimpleMode));
        QVERIFY(p.window.图片框1->isEnabled());
    }

    // Opening it switches always-on-top off, and it stays off after leaving.
    void alwaysOnTopStaysOff()
    {
        Program &p = start();
        p.window.commands().trigger(Command::AlwaysOnTop);
        QVERIFY(p.window.commands().isTicked(Command::AlwaysOnTop));
        QString title;
        // The command below does not return while the modal window is open. This zero timer fires
        // inside the window's event loop, notes the title and closes it; if no settings window
        // appeared, the title would stay empty and the comparison fail.
        QTimer::singleShot(0, [&title] {
            if (auto *open = qobject_cast<SettingsWindow *>(QApplication::activeModalWidget())) {
                title = open->windowTitle();
                open->按钮11->click();
            }
        });
        p.window.commands().trigger(Command::SettingsWindow);
        QCOMPARE(title, u"全局系统设置"_qs);
        QVERIFY(!p.window.commands().isTicked(Command::AlwaysOnTop));
        QVERIFY(!p.window.选择框2->isChecked());
    }
};

QTEST_MAIN(TestSettingsWindow)
#include "test_settings_window.moc"
