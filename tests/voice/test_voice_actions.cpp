/*
 * Drives the main window's speech, translation, record tip and help features the way a user would,
 * through menu commands, clicks and tip links. start() builds a fixture with a two-record bank and
 * replaces the program's translate and findProgram hooks, so the answers are fixed and no network
 * is used. Results are read back from the script files in the program folder, the recorded shell
 * calls and dialogs, the widgets and the stored settings. cleanup() drops the fixture after every
 * test, so each one begins with a new program.
 */
#include "editing/editing_fixture.h"

#include "core/platform/files.h"
#include "core/settings/settings.h"
#include "core/voice/speech_script.h"
#include "gui/platform/balloon_tip.h"
#include "gui/search/record_tip.h"
#include "gui/tools/help_actions.h"
#include "gui/voice/voice_actions.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/picture_box.h"
#include "gui/widgets/text_box.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include "gui/widgets/result_list_view.h"
#include <QPushButton>
#include <QTest>

using namespace yz;
using test::ShellAction;
using test::ShellCall;

namespace {

// The length is given because the data contains NUL bytes, at which the constructor would
// otherwise stop.
const QByteArray Gif("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14);

} // namespace

class TestVoiceActions : public QObject {
    Q_OBJECT

    std::unique_ptr<EditingFixture> m_f;
    QStringList m_translated; // every text handed to the translation service

    // A bank of two records, the first with a question holding quotes and a line break, the
    // second with a picture; the first row is selected the way the user does it.
    Program &start()
    {
        m_f = std::make_unique<EditingFixture>();
        // start() returns a reference and so cannot report a failure; qFatal() ends the run.
        if (!m_f->makeBank({{u"他说\"你好\"\r\n第二行"_qs, u"答案一"_qs}, {u"有图的题"_qs, u"答案二"_qs}}))
            qFatal("bank not made");
        // Done before the program starts, so the picture is in the bank from the beginning. Only
        // the second record gets one.
        m_f->bank.execute(u"update 考题信息 set 照片=? where ID=2"_qs, {Gif});
        Program &p = m_f->start();
        // The test object lives through all the tests, so texts left from an earlier one have to
        // go.
        m_translated.clear();
        // The fixed prefix makes each translation predictable, and the list shows which texts were
        // asked for and in what order.
        p.translate = [this](const QString &text) -> QString {
            m_translated.append(text);
            return u"译:"_qs + text;
        };
        // No helper program is found unless a test, such as calculator(), installs its own lookup.
        p.findProgram = [](const QString &) { return QString(); };
        return p;
    }

    // The text a script file in the program folder speaks; empty when it is not a script.
    QString spoken(const QString &script) const
    {
        // A file that does not parse gives "<not a script>", which cannot be mistaken for a valid
        // script with an empty text.
        return speech_script::parse(readWholeFile(m_f->folder.file(script))).value_or(u"<not a script>"_qs);
    }

    QString stored(const QString &section, const QString &key) const
    {
        return m_f->program->settings.readValue(section, key);
    }

private slots:
    // QtTest calls this after each test function and each data row, also after a failed one.
    void cleanup() { m_f.reset(); }

    // ---- speech

    void readAloud_data()
    {
        QTest::addColumn<int>("row"); // the record shown
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("text");
        // The commands travel through the table as int and are cast back in readAloud().
        const int question = int(Command::ReadQuestion), answer = int(Command::ReadAnswer),
                  record = int(Command::ReadRecord), tq = int(Command::SpeakQuestionTranslation),
                  ta = int(Command::SpeakAnswerTranslation);
        // The CR LF in the question turns into two spaces, as the script format replaces each of
        // the two characters.
        QTest::newRow("question") << 0 << question << u"timu.vbs"_qs << u"题目为：他说\"你好\"  第二行"_qs;
        QTest::newRow("answer") << 0 << answer << u"daan.vbs"_qs << u"答案为：答案一"_qs;
        QTest::newRow("whole record") << 0 << record << u"yuedu.vbs"_qs
                                      << u"题目为：他说\"你好\"  第二行。答案为：答案一"_qs;
        // The record with a picture gets one more sentence, a warning that there may be an image.
        QTest::newRow("whole record with picture")
            << 1 << record << u"yuedu.vbs"_qs << u"题目为：有图的题。答案为：答案二。提醒您：本题可能有图片。"_qs;
        QTest::newRow("question translation") << 1 << tq << u"yuetifan.vbs"_qs << u"翻译题目：译:有图的题"_qs;
        QTest::newRow("answer translation") << 1 << ta << u"yuedafan.vbs"_qs << u"翻译答案：译:答案二"_qs;
    }
    void readAloud()
    {
        QFETCH(int, row);
        QFETCH(int, command);
        QFETCH(QString, script);
        QFETCH(QString, text);
        Program &p = start();
        // Has to come before the click: a selection fetches translations only while the switch is
        // on.
        p.voice->setTranslation(true);
        m_f->clickQuestionRow(row);
        p.window.commands().run(Command(command));
        QCOMPARE(spoken(script), text);
        // Writing the script is not enough; the last shell call must open that same file.
        QCOMPARE(m_f->shell.calls.last(), (ShellCall{ShellAction::OpenDocument, m_f->folder.file(script), {}}));
    }

    // "阅读全题" speaks a warning, and nothing of the record, when a text is missing.
    void wholeRecordWithoutAnswer()
    {
        Program &p = start();
        m_f->clickQuestionRow(0);
        // The box is emptied after the record was shown, so the text comes from the window and not
        // from the bank.
        p.window.编辑框_答案->setText(QString());
        QTest::mouseClick(p.window.标签9, Qt::LeftButton);
        QCOMPARE(spoken(u"yuedu.vbs"_qs), u"警告：本题没有题目或答案！我就不为您再阅读出来了。"_qs);
    }

    // The double click on a list reads and shows the last translation, switch or no switch.
    void listDoubleClickReadsTranslation()
    {
        Program &p = start();
        // With the switch off, the selection below asks for no translation and leaves the text in
        // the box alone.
        p.voice->setTranslation(false);
        p.window.编辑框1->setText(u"old translation"_qs);
        // A double click: the press and release of the first click, then the second press.
        ResultListView *list = p.window.列表框1;
        m_f->clickQuestionRow(0);
        // clickQuestionRow() has supplied the first click. The event goes to the viewport, which
        // is where item views receive the mouse.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                           list->visualRect(list->model()->index(0, 0)).center());
        // The menu item is disabled at this moment, yet the double click still speaks and shows
        // the translation.
        QVERIFY(!p.window.commands().item(Command::SpeakQuestionTranslation)->isEnabled());
        QCOMPARE(spoken(u"yuetifan.vbs"_qs), u"翻译题目：old translation"_qs);
        // describeShown() gives one string per dialog: title, text, icon and buttons, separated by
        // bars.
        QCOMPARE(describeShown(m_f->dialogs).last(),
                 u"翻译题目：（注：中英文互译需连接互联网）|old translation|information|ok"_qs);
    }

    // A folder where the script should go: nothing spoken, nothing said, the rest runs.
    void scriptThatCannotBeWritten()
    {
        Program &p = start();
        // A directory with the script's name makes the write fail.
        QVERIFY(QDir().mkpath(m_f->folder.file(u"banquan.vbs"_qs)));
        p.window.commands().run(Command::About);
        QVERIFY(m_f->shell.calls.isEmpty());
        QCOMPARE(m_f->dialogs.shown.size(), 1);
        QCOMPARE(m_f->dialogs.last().title, u"关于版权："_qs);
    }

    void installVoice()
    {
        Program &p = start();
        p.window.commands().trigger(Command::InstallVoice);
        QCOMPARE(m_f->dialogs.shown.size(), 1);
        QCOMPARE(m_f->dialogs.last().title, u"安装提示："_qs);
        // The installer is opened from the program folder, and the whole list is compared, so
        // nothing else may be opened or spoken.
        QCOMPARE(m_f->shell.calls,
                 QList<ShellCall>{(ShellCall{ShellAction::OpenDocument,
                                             m_f->folder.file(VoiceActions::installerName()), {}})});
    }

    // ---- translation

    // The two items are one switch: ticks, the four dependent items, the stored word and the
    // notice follow every change.
    void translationSwitch()
    {
        Program &p = start();
        Commands &c = p.window.commands();
        // Reads the items afresh at every call, in a fixed order, so it can be used before and
        // after each change.
        const auto dependentsEnabled = [&c] {
            QList<bool> states;
            for (Command command : {Command::SpeakQuestionTranslation, Command::ShowQuestionTranslation,
                                    Command::SpeakAnswerTranslation, Command::ShowAnswerTranslation})
                states.append(c.item(command)->isEnabled());
            return states;
        };
        // Switched on through the question item and off through the answer item, which shows that
        // both act on one state.
        c.trigger(Command::QuestionTranslation);
        QVERIFY(c.isTicked(Command::QuestionTranslation) && c.isTicked(Command::AnswerTranslation));
        QCOMPARE(dependentsEnabled(), QList<bool>(4, true));
        // The setting is stored as the word 开 or 关.
        QCOMPARE(stored(u"开启翻译"_qs, u"开翻译"_qs), u"开"_qs);
        QCOMPARE(describeShown(m_f->dialogs).last(),
                 u"警告：|注意：开启翻译功能需您的电脑接连互联网，由于是在线翻译，所以会影响到您的搜索查找速度。|exclamation|ok"_qs);
        c.trigger(Command::AnswerTranslation);
        QVERIFY(!c.isTicked(Command::QuestionTranslation) && !c.isTicked(Command::AnswerTranslation));
        QCOMPARE(dependentsEnabled(), QList<bool>(4, false));
        QCOMPARE(stored(u"开启翻译"_qs, u"开翻译"_qs), u"关"_qs);
        QCOMPARE(describeShown(m_f->dialogs).last(), u"提示：|在线翻译已关闭！|information|ok"_qs);
    }

    // A selection translates question then answer only while the switch is on; off, the
    // boxes keep their last translations.
    void selectionTranslates()
    {
        Program &p = start();
        p.voice->setTranslation(true);
        m_f->clickQuestionRow(1);
        // One question and one answer, in this order, with nothing requested twice.
        QCOMPARE(m_translated, (QStringList{u"有图的题"_qs, u"答案二"_qs}));
        QCOMPARE(p.window.编辑框1->text(), u"译:有图的题"_qs);
        QCOMPARE(p.window.编辑框2->text(), u"译:答案二"_qs);
        p.voice->setTranslation(false);
        m_f->clickQuestionRow(0);
        // Still the two texts of the first selection: the second click asked for none.
        QCOMPARE(m_translated.size(), 2);
        // The box now shows a translation of record two although record one is selected.
        QCOMPARE(p.window.编辑框1->text(), u"译:有图的题"_qs);
    }

    // ---- the record tip

    void tipMarkup_data()
    {
        QTest::addColumn<bool>("answerList");
        QTest::addColumn<bool>("translation");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QString>("markup");
        const QString close = u"<a event=关闭>关闭气泡提示</a><br><br><font color=green>题目：Q"_qs;
        const QString middle = u"</font><br><hr color=red><br><font color=saddlebrown>答案：A"_qs;
        // Begins with its own closing font tag, so a row ends either with this piece or with a
        // bare closing tag, not both.
        const QString pictureEnd =
            u"</font><br><br><a event=超链接图片被单击><image index=2 style=g hotstyle></a>  <font color=red>提示：本题可能有图片。</font>"
            u"<br><a event=隐藏>隐藏图片</a>  <a event=显示>显示图片</a>  <a event=放大>放大图片</a>  <a event=缩小>缩小图片</a>"_qs;
        const QString q = u"<b>【题目列表】</b>   <a event=阅题>阅读题目</a>  <a event=阅全>阅读全题</a>"_qs;
        const QString a = u"<b>【答案列表】</b>   <a event=阅答>阅读答案</a>"_qs;
        // The comparison is exact, including the run of spaces before the close link, which
        // varies: two here, three with a picture, four with translations.
        QTest::newRow("questions") << false << false << false << q + u"  "_qs + close + middle + u"</font>"_qs;
        QTest::newRow("questions, picture") << false << false << true << q + u"   "_qs + close + middle + pictureEnd;
        QTest::newRow("questions, translation")
            << false << true << false
            << q + u"  <a event=阅全翻>阅读全题翻译</a>  <a event=阅题翻>阅读题目翻译</a>    "_qs + close +
                   u"<br>翻译：TQ"_qs + middle + u"<br>翻译：TA</font>"_qs;
        QTest::newRow("answers") << true << false << false
                                 << a + u"  <a event=阅全>阅读全题</a>    "_qs + close + middle + u"</font>"_qs;
        // With a picture but no translation the answer form has no 阅全 link, unlike the row above.
        QTest::newRow("answers, picture") << true << false << true << a + u"     "_qs + close + middle + pictureEnd;
        QTest::newRow("answers, translation, picture")
            << true << true << true
            << a + u"  <a event=阅全>阅读全题</a>  <a event=阅全翻>阅读全题翻译</a>  <a event=阅答翻>阅读答案翻译</a>    "_qs +
                   close + u"<br>翻译：TQ"_qs + middle + u"<br>翻译：TA"_qs + pictureEnd;
    }
    void tipMarkup()
    {
        QFETCH(bool, answerList);
        QFETCH(bool, translation);
        QFETCH(bool, picture);
        QFETCH(QString, markup);
        // The translations are passed in every row, so rows with the switch off also show that TQ
        // and TA are left out.
        QCOMPARE(recordTipMarkup(answerList ? RecordTipForm::AnswerList : RecordTipForm::QuestionList, translation,
                                 picture, u"Q"_qs, u"A"_qs, u"TQ"_qs, u"TA"_qs),
                 markup);
    }

    // A selection pops the tip up with the record; with the switch off nothing is shown,
    // though the translations are still fetched.
    void tipFollowsSelection()
    {
        Program &p = start();
        m_f->clickQuestionRow(1);
        BalloonTip *tip = p.window.汽球提示框1;
        QVERIFY(tip->isShowing());
        // Row 1 is the record with the picture; translation is off, so both translated texts are
        // empty.
        QCOMPARE(tip->shownMarkup(), recordTipMarkup(RecordTipForm::QuestionList, false, true, u"有图的题"_qs,
                                                     u"答案二"_qs, QString(), QString()));
        p.voice->setTranslation(true);
        // Turns the tip off while translation stays on, to show that the two switches are
        // independent.
        p.recordTip->setOn(false);
        m_f->clickQuestionRow(0);
        QVERIFY(!tip->isShowing());
        // One question and one answer were fetched for a tip that did not appear.
        QCOMPARE(m_translated.size(), 2);
    }

    // The three ways of turning the switch keep the menu item, the check box and the file
    // in step.
    void tipSwitch_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("menu item") << u"menu"_qs;
        QTest::newRow("check box") << u"box"_qs;
        QTest::newRow("close link") << u"link"_qs;
    }
    void tipSwitch()
    {
        QFETCH(QString, way);
        Program &p = start();
        Commands &c = p.window.commands();
        // The tip starts switched on; otherwise turnOff() would turn it on through the menu item
        // or the check box.
        QVERIFY(c.isTicked(Command::RecordTip) && p.window.选择框6->isChecked());
        // The click is aimed near the left edge, at the check box's indicator. By default QTest
        // clicks the widget's centre, which can miss the indicator and label of a wide one. The
        // close link is played by emitting the tip's signal.
        const auto turnOff = [&] {
            if (way == u"menu"_qs)
                c.trigger(Command::RecordTip);
            else if (way == u"box"_qs)
                QTest::mouseClick(p.window.选择框6, Qt::LeftButton, {}, QPoint(5, 8));
            else
                emit p.window.汽球提示框1->linkClicked(u"关闭"_qs);
        };
        turnOff();
        QVERIFY(!c.isTicked(Command::RecordTip));
        QVERIFY(!p.window.选择框6->isChecked());
        QCOMPARE(stored(u"气泡提示"_qs, u"提示"_qs), u"假"_qs);
        // All rows switch back on through the check box, so the menu item and the stored word have
        // to follow it in this direction too.
        QTest::mouseClick(p.window.选择框6, Qt::LeftButton, {}, QPoint(5, 8));
        QVERIFY(c.isTicked(Command::RecordTip));
        QCOMPARE(stored(u"气泡提示"_qs, u"提示"_qs), u"真"_qs);
    }

    void tipLinks_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("script"); // empty: nothing spoken
        QTest::newRow("阅题") << u"阅题"_qs << u"timu.vbs"_qs;
        QTest::newRow("阅答") << u"阅答"_qs << u"daan.vbs"_qs;
        QTest::newRow("阅全") << u"阅全"_qs << u"yuedu.vbs"_qs;
        QTest::newRow("阅全翻") << u"阅全翻"_qs << u"yuequanfan.vbs"_qs;
        QTest::newRow("阅题翻") << u"阅题翻"_qs << u"yuetifan.vbs"_qs;
        QTest::newRow("阅答翻") << u"阅答翻"_qs << u"yuedafan.vbs"_qs;
        // A click on the picture link, like an unknown event, must open no script.
        QTest::newRow("image") << u"超链接图片被单击"_qs << QString();
        QTest::newRow("unknown") << u"whatever"_qs << QString();
    }
    void tipLinks()
    {
        QFETCH(QString, event);
        QFETCH(QString, script);
        Program &p = start();
        m_f->clickQuestionRow(0);
        // Emitting the signal stands in for a click inside the tip and carries the event name used
        // in the markup.
        emit p.window.汽球提示框1->linkClicked(event);
        if (script.isEmpty()) {
            QVERIFY(m_f->shell.calls.isEmpty());
        } else {
            QCOMPARE(m_f->shell.calls.size(), 1);
            QCOMPARE(m_f->shell.calls.first().target, m_f->folder.file(script));
        }
        // Translation is off in this test, so both translated texts are empty and only the fixed
        // words remain.
        if (event == u"阅全翻"_qs)
            QCOMPARE(spoken(script), u"翻译题目：。翻译答案："_qs);
        // None of these links may turn the tip off; that is left to 关闭.
        QVERIFY(p.recordTip->isOn());
    }

    // A click on the row that is already selected shows its record (and tip) again.
    void clickOnSelectedRowShowsAgain()
    {
        Program &p = start();
        m_f->clickQuestionRow(0);
        // The text is changed and the tip hidden, so the second click has something visible to
        // restore. The selection itself does not change, so code that reacts only to a changed
        // selection would fail here.
        p.window.编辑框_题目->setText(u"typed over"_qs);
        p.window.汽球提示框1->hide();
        m_f->clickQuestionRow(0);
        QCOMPARE(p.window.编辑框_题目->text(), u"他说\"你好\"\r\n第二行"_qs);
        QVERIFY(p.window.汽球提示框1->isShowing());
    }

    // ---- the count label's double click

    void refreshWelcome()
    {
        Program &p = start();
        // Selects the record with the picture, so the empty picture box at the end shows that it
        // was cleared.
        m_f->clickQuestionRow(1);
        QTest::mouseDClick(p.window.标签2, Qt::LeftButton);
        QCOMPARE(spoken(u"a.vbs"_qs), p.window.标签2->text());
        QCOMPARE(p.window.编辑框_题目->text(), u"砚舟-题澜  版本："_qs + p.window.版本->text());
        // Only the beginning is compared, since the rest depends on the clock.
        QVERIFY(p.window.编辑框_答案->text().startsWith(u"当前时间：公元"_qs));
        QVERIFY(p.window.图片框1->pictureBytes().isEmpty());
    }

    // ---- help

    void about()
    {
        Program &p = start();
        // The version is read from the label when the box opens.
        p.window.版本->setText(u"V9.9"_qs);
        // Triggered first so that the check after the click can show that opening the box leaves
        // the window without its always-on-top tick.
        p.window.commands().trigger(Command::AlwaysOnTop);
        QTest::mouseClick(p.window.按钮1, Qt::LeftButton);
        QVERIFY(!p.window.commands().isTicked(Command::AlwaysOnTop));
        // The expected text is built by the same function from the label, which alone would not
        // notice if the version were dropped; the two V9.9 checks at the end do.
        QCOMPARE(spoken(u"banquan.vbs"_qs), HelpActions::greeting(p.window.版本->text()));
        QCOMPARE(describeShown(m_f->dialogs).last(),
                 u"关于版权：|"_qs + HelpActions::aboutText(p.window.版本->text()) + u"|information|ok"_qs);
        QVERIFY(spoken(u"banquan.vbs"_qs).contains(u"V9.9"_qs));
        QVERIFY(m_f->dialogs.last().text.contains(u"V9.9"_qs));
    }

    void readme()
    {
        Program &p = start();
        p.window.commands().trigger(Command::Readme);
        // Comparing the whole list also shows that no speech script is opened along the way.
        QCOMPARE(m_f->shell.calls, QList<ShellCall>{(ShellCall{ShellAction::OpenDocument,
                                                               m_f->folder.file(u"gengxin.txt"_qs), {}})});
    }

    void updatePage_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        // Nothing is written in this row, so the setting is missing, not empty.
        QTest::newRow("not set") << QString() << false;
        QTest::newRow("web page") << u"https://example.org/tilan/update"_qs << true;
        QTest::newRow("local file") << u"file:///etc/passwd"_qs << false;
        QTest::newRow("program") << u"calc.exe"_qs << false;
    }
    void updatePage()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        Program &p = start();
        // Written after the program has started, so the address must be read when the command
        // runs.
        if (!address.isEmpty())
            p.settings.writeValue(u"检查更新"_qs, u"地址"_qs, address);
        p.window.commands().trigger(Command::CheckUpdate);
        if (opened) {
            QCOMPARE(m_f->shell.calls, QList<ShellCall>{(ShellCall{ShellAction::OpenUrl, address, {}})});
            // A successful opening is silent; the refusals below give a dialog and no shell call.
            QVERIFY(m_f->dialogs.shown.isEmpty());
        } else {
            QVERIFY(m_f->shell.calls.isEmpty());
            QCOMPARE(m_f->dialogs.last().title, u"检查更新："_qs);
        }
    }

    void calculator_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("started");
        QTest::newRow("none") << QStringList() << QString();
        QTest::newRow("kcalc") << QStringList{u"kcalc"_qs} << u"/usr/bin/kcalc"_qs;
        // xcalc comes first in the installed list, yet gnome-calculator is started: the program's
        // own order of preference decides.
        QTest::newRow("first of two") << QStringList{u"xcalc"_qs, u"gnome-calculator"_qs}
                                      << u"/usr/bin/gnome-calculator"_qs;
    }
    void calculator()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, started);
        Program &p = start();
        // The list is captured by value because the program keeps this function until cleanup(),
        // which runs after the local variables of this test are gone.
        p.findProgram = [installed](const QString &name) -> QString {
            return installed.contains(name) ? u"/usr/bin/"_qs + name : QString();
        };
        p.window.commands().trigger(Command::Calculator);
        if (started.isEmpty()) {
            QVERIFY(m_f->shell.calls.isEmpty());
            QCOMPARE(m_f->dialogs.last().title, u"计算器："_qs);
        } else {
            QCOMPARE(m_f->shell.calls, QList<ShellCall>{(ShellCall{ShellAction::StartDetached, started, {}})});
        }
    }
};

// These tests use real widgets, so they need the application object that QTEST_MAIN creates, not
// the guiless one.
QTEST_MAIN(TestVoiceActions)
#include "test_voice_actions.moc"
