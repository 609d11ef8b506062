#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace yz {

// The designed purple of the query label's text and the count label's background; the search
// lock greys both and unlocking brings this back.
inline const QColor LabelPurple(144, 0, 255);

// One colour of a control, in every state of the control (active, inactive, disabled), so a
// colour operation changes exactly that colour and nothing else.
inline void setControlColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace yz
