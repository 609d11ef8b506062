/*
 * Turns the texts in the window into speech and message boxes, and runs the translation switch.
 * The reading methods put a Chinese lead-in before a text and pass it to the speak service with a
 * file name of their own. The switch has no field here: its state is the tick on
 * QuestionTranslation, which setTranslation changes along with the other menu items and the stored
 * setting. translateDisplayedRecord fills the two boxes that the translation readers and message
 * boxes use, so they give the result of its last run.
 */
#include "gui/voice/voice_actions.h"

#include "core/platform/dialogs.h"
#include "core/platform/shell.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "gui/commands/commands.h"
#include "gui/widgets/picture_box.h"
#include "gui/widgets/placeholder_picture.h"
#include "gui/widgets/text_box.h"

namespace yz {

namespace {

// MainWindowSettingsTarget::applyTranslation names the same four commands for start-up; a command
// added here belongs there too, or it starts in the wrong state.
constexpr Command TranslationDependents[] = {Command::SpeakQuestionTranslation, Command::ShowQuestionTranslation,
                                             Command::SpeakAnswerTranslation, Command::ShowAnswerTranslation};

} // namespace

VoiceActions::VoiceActions(const VoiceControls &controls, Commands &commands, VoiceServices services)
    : m_window(controls), m_commands(commands), m_services(std::move(services))
{
    commands.on(Command::ReadQuestion, [this] { readQuestion(); });
    commands.on(Command::ReadAnswer, [this] { readAnswer(); });
    commands.on(Command::ReadRecord, [this] { readRecord(); });
    commands.on(Command::SpeakQuestionTranslation, [this] { readQuestionTranslation(); });
    commands.on(Command::ShowQuestionTranslation, [this] { showQuestionTranslation(); });
    commands.on(Command::SpeakAnswerTranslation, [this] { readAnswerTranslation(); });
    commands.on(Command::ShowAnswerTranslation, [this] { showAnswerTranslation(); });
    // Both items run the same toggle, which works out the new state from the current tick. The
    // tick must therefore still show the old state when the handler is called.
    commands.on(Command::QuestionTranslation, [this] { toggleTranslation(); });
    commands.on(Command::AnswerTranslation, [this] { toggleTranslation(); });
    commands.on(Command::InstallVoice, [this] { installVoice(); });
}

void VoiceActions::readQuestion()
{
    m_services.speak(QStringLiteral("题目为：") + m_window.编辑框_题目->text(), QStringLiteral("timu.vbs"));
}

void VoiceActions::readAnswer()
{
    m_services.speak(QStringLiteral("答案为：") + m_window.编辑框_答案->text(), QStringLiteral("daan.vbs"));
}

QString VoiceActions::wholeRecordText() const
{
    const QString question = m_window.编辑框_题目->text();
    const QString answer = m_window.编辑框_答案->text();
    // One empty part is enough for the warning to replace the whole text, and the picture is then
    // not looked at.
    if (question.isEmpty() || answer.isEmpty())
        return QStringLiteral("警告：本题没有题目或答案！我就不为您再阅读出来了。");
    QString text = QStringLiteral("题目为：") + question + QStringLiteral("。答案为：") + answer;
    // The hint depends on isRecordPicture and not on whether the box holds any bytes. Question A
    // and answer B give "题目为：A。答案为：B", with the hint added after that when the test passes.
    if (isRecordPicture(m_window.图片框1->pictureBytes()))
        text += QStringLiteral("。提醒您：本题可能有图片。");
    return text;
}

void VoiceActions::readRecord()
{
    m_services.speak(wholeRecordText(), QStringLiteral("yuedu.vbs"));
}

void VoiceActions::readQuestionTranslation()
{
    // Unlike wholeRecordText, this has no test for an empty box: without a translation only the
    // lead-in is passed on.
    m_services.speak(QStringLiteral("翻译题目：") + m_window.编辑框1->text(), QStringLiteral("yuetifan.vbs"));
}

void VoiceActions::readAnswerTranslation()
{
    m_services.speak(QStringLiteral("翻译答案：") + m_window.编辑框2->text(), QStringLiteral("yuedafan.vbs"));
}

void VoiceActions::readBothTranslations()
{
    m_services.speak(QStringLiteral("翻译题目：") + m_window.编辑框1->text() + QStringLiteral("。翻译答案：") +
                         m_window.编辑框2->text(),
                     QStringLiteral("yuequanfan.vbs"));
}

void VoiceActions::showQuestionTranslation()
{
    m_services.dialogs.inform(QStringLiteral("翻译题目：（注：中英文互译需连接互联网）"), m_window.编辑框1->text());
}

void VoiceActions::showAnswerTranslation()
{
    m_services.dialogs.inform(QStringLiteral("翻译答案：（注：中英文互译需连接互联网）"), m_window.编辑框2->text());
}

void VoiceActions::installVoice()
{
    m_services.dialogs.inform(
        QStringLiteral("安装提示："),
        QStringLiteral("注意：很重要！如果您的电脑已经可以阅读出中文的语音功能请退出安装，无需再次安装；"
                       "如没有中文语音需要安装的，安装本【砚舟】中文语音系统工具后方能正常阅读出中文语音功能。"
                       "安装完成后，在“控制面板”~“语音”中，将“语音选择”改为有【砚舟】中文语音系统 的一项即可阅读出中文语音。"));
    // Opened after the notice, which tells the user when the installation is not needed.
    m_services.shell.openDocument(m_services.folder.file(installerName()));
}

bool VoiceActions::translationOn() const
{
    // The two switch items are ticked together, so asking one of them is enough. Ticking only one
    // elsewhere would make this answer unreliable.
    return m_commands.isTicked(Command::QuestionTranslation);
}

void VoiceActions::toggleTranslation()
{
    setTranslation(!translationOn());
}

// Does the full change on each call, even when the switch already has that state: the setting is
// written and the notice shown again. Start-up therefore uses
// MainWindowSettingsTarget::applyTranslation, which does neither.
void VoiceActions::setTranslation(bool on)
{
    m_commands.setTicked(Command::QuestionTranslation, on);
    m_commands.setTicked(Command::AnswerTranslation, on);
    for (const Command command : TranslationDependents)
        m_commands.setEnabled(command, on);
    namespace k = settings_keys;
    // Written before the notice, so the setting is handed over before the user has to answer a
    // box.
    m_services.settings.writeValue(toQString(k::Translation.section), toQString(k::Translation.key),
                                   toQString(on ? k::TranslationOn : k::TranslationOff));
    if (on)
        m_services.dialogs.inform(QStringLiteral("警告："),
                                  QStringLiteral("注意：开启翻译功能需您的电脑接连互联网，由于是在线翻译，"
                                                 "所以会影响到您的搜索查找速度。"),
                                  MessageIcon::Exclamation);
    else
        m_services.dialogs.inform(QStringLiteral("提示："), QStringLiteral("在线翻译已关闭！"));
}

void VoiceActions::translateDisplayedRecord()
{
    if (!translationOn())
        return;
    // The boxes are filled by two separate exchanges, and each result is needed before the next
    // line runs, so the caller waits for both. A failed exchange gives an empty text, which clears
    // the box instead of leaving the translation of an earlier record.
    m_window.编辑框1->setText(m_services.translate(m_window.编辑框_题目->text()));
    m_window.编辑框2->setText(m_services.translate(m_window.编辑框_答案->text()));
}

} // namespace yz
