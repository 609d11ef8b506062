/*
 * Builds the balloon that shows a whole record and turns clicks on its links into commands. show()
 * reads the texts from the window's boxes, lets recordTipMarkup() join them into one string and
 * hands that to the balloon with the mouse position. A clicked link comes back as its event word,
 * which linkClicked() maps to an action. The on/off state lives in the tick of the RecordTip
 * command; setOn() copies it to the check box and the settings.
 */
#include "gui/search/record_tip.h"

#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "gui/commands/commands.h"
#include "gui/platform/balloon_tip.h"
#include "gui/widgets/picture_box.h"
#include "gui/widgets/placeholder_picture.h"
#include "gui/widgets/text_box.h"

#include <QCheckBox>

namespace yz {

namespace {

// The headers differ in their links and, to the space, in the gaps before "关闭".
QString header(RecordTipForm form, bool translationOn, bool hasPicture)
{
    // The green font opened here stays open over the question and its translation; the first tag
    // of `middle` in recordTipMarkup() closes it.
    const QString close = QStringLiteral("<a event=关闭>关闭气泡提示</a><br><br><font color=green>题目：");
    if (form == RecordTipForm::QuestionList) {
        const QString start = QStringLiteral(
            "<b>【题目列表】</b>   <a event=阅题>阅读题目</a>  <a event=阅全>阅读全题</a>");
        if (translationOn)
            return start + QStringLiteral("  <a event=阅全翻>阅读全题翻译</a>  <a event=阅题翻>阅读题目翻译</a>    ") +
                   close;
        return start + (hasPicture ? QStringLiteral("   ") : QStringLiteral("  ")) + close;
    }
    const QString start = QStringLiteral("<b>【答案列表】</b>   <a event=阅答>阅读答案</a>");
    if (translationOn)
        return start +
               QStringLiteral("  <a event=阅全>阅读全题</a>  <a event=阅全翻>阅读全题翻译</a>  "
                              "<a event=阅答翻>阅读答案翻译</a>    ") +
               close;
    // Translation is tested first, so a picture changes the answer header only while translation
    // is off: then just the links for the answer and for closing remain.
    if (hasPicture)
        return start + QStringLiteral("     ") + close;
    return start + QStringLiteral("  <a event=阅全>阅读全题</a>    ") + close;
}

} // namespace

QString recordTipMarkup(RecordTipForm form, bool translationOn, bool hasPicture, const QString &question,
                        const QString &answer, const QString &questionTranslation,
                        const QString &answerTranslation)
{
    // Ends the green font of the question and opens the brown one of the answer, which both forms
    // of `end` close.
    const QString middle = QStringLiteral("</font><br><hr color=red><br><font color=saddlebrown>答案：");
    const QString translated = QStringLiteral("<br>翻译：");
    const QString end =
        hasPicture ? QStringLiteral("</font><br><br><a event=超链接图片被单击><image index=2 style=g hotstyle></a>  "
                                    "<font color=red>提示：本题可能有图片。</font><br><a event=隐藏>隐藏图片</a>  "
                                    "<a event=显示>显示图片</a>  <a event=放大>放大图片</a>  <a event=缩小>缩小图片</a>")
                   : QStringLiteral("</font>");
    QString markup = header(form, translationOn, hasPicture) + question;
    if (translationOn)
        markup += translated + questionTranslation;
    markup += middle + answer;
    if (translationOn)
        markup += translated + answerTranslation;
    return markup + end;
}

RecordTip::RecordTip(const RecordTipControls &controls, Commands &commands, Services services)
    : m_window(controls), m_commands(commands), m_services(std::move(services))
{
    // The box is read each time the balloon asks, so a change of the switch needs no further call
    // to the balloon.
    m_window.汽球提示框1->setShowQuery([this] { return m_window.选择框6->isChecked(); });
    connect(m_window.汽球提示框1, &BalloonTip::linkClicked, this, &RecordTip::linkClicked);
    commands.on(Command::RecordTip, [this] { toggle(); });
    // A click changes the box first; the menu item and the file follow it.
    connect(m_window.选择框6, &QCheckBox::clicked, this, [this](bool checked) { setOn(checked); });
}

void RecordTip::show(RecordTipForm form)
{
    // Nothing is fetched here: the picture box and the text boxes must already hold the record
    // when this runs.
    const bool hasPicture = isRecordPicture(m_window.图片框1->pictureBytes());
    const QString markup =
        recordTipMarkup(form, m_services.translationOn(), hasPicture, m_window.编辑框_题目->text(),
                        m_window.编辑框_答案->text(), m_window.编辑框1->text(), m_window.编辑框2->text());
    m_window.汽球提示框1->popUp(m_services.mousePosition(), markup);
}

bool RecordTip::isOn() const
{
    // The menu tick is the state that counts, not the check box. After a click on the box the two
    // differ until setOn() has run.
    return m_commands.isTicked(Command::RecordTip);
}

void RecordTip::setOn(bool on)
{
    m_commands.setTicked(Command::RecordTip, on);
    // setChecked() does not emit clicked(), so this does not lead back into setOn().
    m_window.选择框6->setChecked(on);
    namespace k = settings_keys;
    m_services.settings.writeValue(toQString(k::RecordTip.section), toQString(k::RecordTip.key),
                                   toQString(on ? k::RecordTipOn : k::RecordTipOff));
}

void RecordTip::toggle()
{
    setOn(!isOn());
}

void RecordTip::linkClicked(const QString &event)
{
    // The keys must equal the event words in the markup above. A word that has no entry here and
    // no branch below is ignored.
    static const QHash<QString, Command> commands{
        {QStringLiteral("阅题"), Command::ReadQuestion},
        {QStringLiteral("阅答"), Command::ReadAnswer},
        {QStringLiteral("阅全"), Command::ReadRecord},
        {QStringLiteral("阅题翻"), Command::SpeakQuestionTranslation},
        {QStringLiteral("阅答翻"), Command::SpeakAnswerTranslation},
        {QStringLiteral("隐藏"), Command::HidePicture},
        {QStringLiteral("显示"), Command::ShowPicture},
        {QStringLiteral("放大"), Command::ZoomPictureIn},
        {QStringLiteral("缩小"), Command::ZoomPictureOut},
    };
    if (event == QStringLiteral("关闭")) {
        // Closing switches the tip off and stores that, rather than just hiding this one balloon.
        setOn(false);
        m_window.汽球提示框1->hide();
    } else if (event == QStringLiteral("阅全翻")) {
        m_services.readBothTranslations();
    } else if (const auto found = commands.constFind(event); found != commands.cend()) {
        // The links act whatever the enabled state of the menu items behind them.
        m_commands.run(*found);
    }
}

} // namespace yz
