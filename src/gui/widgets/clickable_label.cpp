/*
 * Passes mouse presses and double clicks to shared helpers that report them as signals, and gives
 * QLabel those the helpers return false for.
 */
#include "gui/widgets/clickable_label.h"

#include "gui/widgets/mouse_signals.h"

namespace yz {

ClickableLabel::ClickableLabel(QWidget *parent) : QLabel(parent)
{
}

ClickableLabel::ClickableLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
}

void ClickableLabel::mousePressEvent(QMouseEvent *event)
{
    // The signals are passed as member pointers, left button first, then right.
    if (!reportPress(this, event, &ClickableLabel::clicked, &ClickableLabel::rightClicked))
        QLabel::mousePressEvent(event);
}

void ClickableLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!reportDoubleClick(this, event, &ClickableLabel::doubleClicked))
        QLabel::mouseDoubleClickEvent(event);
}

} // namespace yz
