/*
 * Reads and sets the query box's background, with the box's palette as the only record of the
 * current colour. The yellow rule goes through the same setter as other callers.
 */
#include "gui/search/query_box.h"

#include "gui/commands/commands.h"
#include "gui/widgets/colours.h"

#include <QCheckBox>
#include <QLineEdit>

namespace yz {

QColor query_box::background(const QLineEdit *box)
{
    return box->palette().color(QPalette::Base);
}

QueryBox::QueryBox(QLineEdit *box, QCheckBox *answersOnlySwitch, const Commands &commands)
    : m_box(box), m_answersOnly(answersOnlySwitch), m_commands(commands)
{
}

bool QueryBox::answersOnlyHolds() const
{
    return m_answersOnly->isChecked() || m_commands.isTicked(Command::AnswersOnly);
}

void QueryBox::setBackground(const QColor &colour)
{
    // The mouse moves over the box all the time; an unchanged colour costs nothing.
    if (query_box::background(m_box) == colour)
        return;
    setControlColour(m_box, QPalette::Base, colour);
}

// With both switches off the colour stays as it is; this never turns yellow back to white or cyan.
void QueryBox::applyYellowRule()
{
    if (answersOnlyHolds())
        setBackground(query_box::Yellow);
}

} // namespace yz
