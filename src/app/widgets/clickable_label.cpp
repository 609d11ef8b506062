/*
 * Turns mouse presses on a label into signals carrying the global position, and leaves other
 * buttons to QLabel.
 */
#include "app/widgets/clickable_label.h"

#include <QMouseEvent>

namespace yz {

ClickableLabel::ClickableLabel(QWidget *parent) : QLabel(parent)
{
}

ClickableLabel::ClickableLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
}

void ClickableLabel::mousePressEvent(QMouseEvent *event)
{
    const QPoint global = event->globalPosition().toPoint();
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit clicked(global);
        return;
    }
    if (event->button() == Qt::RightButton) {
        event->accept();
        emit rightClicked(global);
        return;
    }
    QLabel::mousePressEvent(event);
}

void ClickableLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt delivers the first press separately, so a left double click emits clicked once, then
    // doubleClicked; the second press arrives only here.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit doubleClicked(event->globalPosition().toPoint());
        return;
    }
    QLabel::mouseDoubleClickEvent(event);
}

} // namespace yz
