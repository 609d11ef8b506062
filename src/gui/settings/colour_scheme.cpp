/*
 * Applies colour choices to the record boxes, the lists and the picture boxes, and keeps the menu
 * ticks and the settings in step. A menu argument is split into a target and a colour;
 * applyColour() or chooseColour() checks the colour, paint() sets it and tickAndStore() records
 * it. The restore methods send the designed colours through applyColour(), so these are stored
 * like a choice from the menu.
 */
#include "gui/settings/colour_scheme.h"

#include "core/platform/dialogs.h"
#include "core/settings/settings.h"
#include "gui/commands/commands.h"
#include "gui/commands/menu_table.h"
#include "gui/widgets/colours.h"
#include "gui/widgets/picture_box.h"
#include "gui/widgets/text_box.h"

#include "gui/widgets/result_list_view.h"

namespace yz {

namespace {

// Does no range check of its own: the callers of paint() test the index with isColour() first.
QColor paletteColour(int colourIndex)
{
    const PaletteColour &c = Palette[static_cast<std::size_t>(colourIndex)];
    return QColor(c.red, c.green, c.blue);
}

bool isColour(int colourIndex)
{
    // Refuses negative values too, which the cast to std::size_t in paletteColour() would turn
    // into huge indexes.
    return colourIndex >= 0 && colourIndex < ColourCount;
}

} // namespace

ColourScheme::ColourScheme(const ColourControls &controls, Commands &commands, Dialogs &dialogs,
                           const Settings &settings)
    : m_controls(controls), m_commands(commands), m_dialogs(dialogs), m_settings(settings)
{
    commands.onEach(Command::Colour, [this](int argument) {
        // Arguments count row by row, as target * ColourCount + colour: argument ColourCount is
        // colour 0 of target 1. The range test keeps the cast below within the targets.
        if (argument >= 0 && argument < ColourTargetCount * ColourCount)
            applyColour(ColourTarget(argument / ColourCount), argument % ColourCount);
    });
    commands.on(Command::RestoreColours, [this] { restoreDesignedColours(); });
}

void ColourScheme::paint(ColourTarget target, int colourIndex, bool withPictureBoxes)
{
    const QColor colour = paletteColour(colourIndex);
    // Record boxes and lists draw their area in the Base role and their text in the Text role.
    switch (target) {
    case ColourTarget::QuestionBoxBackground:
        setControlColour(m_controls.编辑框_题目, QPalette::Base, colour);
        break;
    case ColourTarget::AnswerBoxBackground:
        setControlColour(m_controls.编辑框_答案, QPalette::Base, colour);
        break;
    case ColourTarget::QuestionListBackground:
        setControlColour(m_controls.列表框1, QPalette::Base, colour);
        // applyColour() asks for this; chooseColour() leaves the picture boxes as they are.
        if (withPictureBoxes) {
            for (PictureBox *box : m_controls.pictureBoxes)
                box->setBackgroundColour(colour);
        }
        break;
    case ColourTarget::AnswerListBackground:
        setControlColour(m_controls.列表框2, QPalette::Base, colour);
        break;
    case ColourTarget::QuestionBoxText:
        setControlColour(m_controls.编辑框_题目, QPalette::Text, colour);
        break;
    case ColourTarget::AnswerBoxText:
        setControlColour(m_controls.编辑框_答案, QPalette::Text, colour);
        break;
    case ColourTarget::QuestionListText:
        setControlColour(m_controls.列表框1, QPalette::Text, colour);
        break;
    case ColourTarget::AnswerListText:
        setControlColour(m_controls.列表框2, QPalette::Text, colour);
        break;
    }
}

void ColourScheme::tickAndStore(ColourTarget target, int colourIndex)
{
    const int row = int(target);
    // Goes over the target's whole row, so the former tick is removed and choosing the same colour
    // again keeps its tick.
    for (int colour = 0; colour < ColourCount; ++colour)
        m_commands.setTicked(Command::Colour, colour == colourIndex, colourArgument(row, colour));
    const ColourTargetRow &words = colourRow(target);
    // The file gets the target's own word for the colour, not the index.
    m_settings.writeValue(toQString(words.section), toQString(settings_keys::ColourKey),
                          toQString(words.words[static_cast<std::size_t>(colourIndex)]));
}

// Differs from chooseColour() in one point: a new question list background is carried over to the
// picture boxes.
void ColourScheme::applyColour(ColourTarget target, int colourIndex)
{
    if (!isColour(colourIndex))
        return;
    paint(target, colourIndex, true);
    tickAndStore(target, colourIndex);
}

void ColourScheme::chooseColour(ColourTarget target, int colourIndex)
{
    if (!isColour(colourIndex))
        return;
    paint(target, colourIndex, false);
    tickAndStore(target, colourIndex);
}

bool ColourScheme::restoreDesignedColours()
{
    // Without a yes nothing is painted or stored, and the result false tells the caller so.
    if (!m_dialogs.askYesNo(QStringLiteral("恢复默认颜色："),
                            QStringLiteral("你确定要将背景颜色和字体全部默认到初始化吗？")))
        return false;
    // The designed panels are grey, but a restore goes through the question list's colour
    // item like any other choice, so all seven picture boxes end up black.
    for (const ColourTargetRow &row : ColourRows)
        applyColour(row.target, row.designedColour);
    m_dialogs.inform(
        QStringLiteral("提示信息："),
        QStringLiteral("以将背景和字体的所有颜色初始化：题目编辑框、答案编辑框、题目列表框和答案列表框"
                       "背景改为黑色；题目编辑框和题目列表框字体改为绿色；答案编辑框和答案列表框改为黄色。"));
    return true;
}

// Asks and reports nothing, unlike restoreDesignedColours(). The question list is among the
// targets, so the picture boxes change as well.
void ColourScheme::restoreDesignedBackgrounds()
{
    for (ColourTarget target : {ColourTarget::QuestionBoxBackground, ColourTarget::AnswerBoxBackground,
                                ColourTarget::QuestionListBackground, ColourTarget::AnswerListBackground})
        applyColour(target, colourRow(target).designedColour);
}

// Changes the Text role alone; the picture boxes follow the question list's background and are not
// touched.
void ColourScheme::restoreDesignedTextColours()
{
    for (ColourTarget target : {ColourTarget::QuestionBoxText, ColourTarget::AnswerBoxText,
                                ColourTarget::QuestionListText, ColourTarget::AnswerListText})
        applyColour(target, colourRow(target).designedColour);
}

} // namespace yz
