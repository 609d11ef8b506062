/*
 * Gives the two record boxes and the two lists one shared point size, and switches bold on the
 * lists. applySize() sets the fonts, ticks and stored name; setSize(), chooseSize() and
 * setDefaultSize() differ in the index check and the message they put around it. The bold switch
 * lives in its menu tick and the list fonts and is not written to the settings.
 */
#include "gui/settings/font_sizes.h"

#include "core/platform/dialogs.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "gui/commands/commands.h"
#include "gui/widgets/text_box.h"

#include "gui/widgets/result_list_view.h"
#include <initializer_list>

namespace yz {

namespace {

// Guards the subscripts into FontSizes: valid indices run from 0 to FontSizeCount - 1, so -1 and
// FontSizeCount are both refused.
bool isSize(int sizeIndex)
{
    return sizeIndex >= 0 && sizeIndex < FontSizeCount;
}

// Changes a copy of the widget's own font and sets it back, so face and weight survive. A freshly
// made font would lose the bold set by setBold().
void setPointSize(QWidget *widget, int points)
{
    QFont font = widget->font();
    font.setPointSize(points);
    widget->setFont(font);
}

void setBold(QWidget *widget, bool bold)
{
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}

// The boxes that answer the extreme sizes chosen from the menu.
struct SizeMessage {
    // Position in FontSizes; reordering that table means renumbering the rows below.
    int sizeIndex;
    MessageIcon icon;
    const char16_t *title;
    const char16_t *text;
};

// An index without a row here, such as 3, gets no message.
constexpr SizeMessage SizeMessages[] = {
    {0, MessageIcon::Information, u"没得大了！", u"很遗憾的告诉你：你眼睛可能已经瞎了！"},
    {1, MessageIcon::Question, u"小初字体：", u"这么大的字不用戴眼镜了吧？"},
    {2, MessageIcon::Question, u"一号字体：", u"干嘛不戴眼镜呢？"},
    {10, MessageIcon::Information, u"好眼力！", u"兄台好眼力！继续保持状态！"},
    {11, MessageIcon::Information, u"能坚持多久？", u"不得不佩服您的眼睛！看你能坚持多久，哼！"},
};

} // namespace

FontSizeActions::FontSizeActions(const FontControls &controls, Commands &commands, Dialogs &dialogs,
                                 const Settings &settings)
    : m_controls(controls), m_commands(commands), m_dialogs(dialogs), m_settings(settings)
{
    commands.onEach(Command::FontSize, [this](int sizeIndex) { setSize(sizeIndex); });
    commands.on(Command::DefaultFontSize, [this] { setDefaultSize(); });
    commands.on(Command::BoldLists, [this] { toggleBoldLists(); });
}

// Does not check the index, which is used directly as a subscript: callers must pass a valid one.
void FontSizeActions::applySize(int sizeIndex)
{
    const int points = FontSizes[static_cast<std::size_t>(sizeIndex)].points;
    for (QWidget *control : std::initializer_list<QWidget *>{m_controls.列表框1, m_controls.列表框2,
                                                             m_controls.编辑框_题目, m_controls.编辑框_答案})
        setPointSize(control, points);
    // Goes through every size item, so the earlier tick is cleared without having to remember
    // which it was. With sizeIndex 4, item 4 gets true and the others false.
    for (int i = 0; i < FontSizeCount; ++i)
        m_commands.setTicked(Command::FontSize, i == sizeIndex, i);
    // The name is stored, not the index; the settings window finds its row again by comparing this
    // word with the names in FontSizes.
    m_settings.writeValue(toQString(settings_keys::FontSize.section), toQString(settings_keys::FontSize.key),
                          toQString(FontSizes[static_cast<std::size_t>(sizeIndex)].name));
}

void FontSizeActions::tellSize(int sizeIndex)
{
    for (const SizeMessage &message : SizeMessages) {
        if (message.sizeIndex == sizeIndex)
            m_dialogs.inform(QString::fromUtf16(message.title), QString::fromUtf16(message.text),
                             message.icon);
    }
}

// An index out of range is dropped whole: no font, tick, stored name or message changes. Otherwise
// the size is already in place when the message comes.
void FontSizeActions::setSize(int sizeIndex)
{
    if (!isSize(sizeIndex))
        return;
    applySize(sizeIndex);
    tellSize(sizeIndex);
}

void FontSizeActions::chooseSize(int sizeIndex)
{
    if (isSize(sizeIndex))
        applySize(sizeIndex);
}

// Needs no index check, since the index is a constant. It bypasses setSize(), so its own notice is
// the one message shown.
void FontSizeActions::setDefaultSize()
{
    applySize(DesignedFontSizeIndex);
    m_dialogs.inform(QStringLiteral("提示："), QStringLiteral("已恢复默认到正常4号大小字体。"));
}

// The new state is the opposite of the tick. The record boxes are left out, and the lists keep
// their point size because setBold() alters the weight alone.
void FontSizeActions::toggleBoldLists()
{
    const bool bold = !m_commands.isTicked(Command::BoldLists);
    m_commands.setTicked(Command::BoldLists, bold);
    setBold(m_controls.列表框1, bold);
    setBold(m_controls.列表框2, bold);
}

} // namespace yz
