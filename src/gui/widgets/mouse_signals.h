#pragma once

#include <QMouseEvent>
#include <QPoint>

namespace yz {

// The clickable controls report a press of the left or right button, and a left double
// click, as their own signals with the global mouse position, so a pop-up menu can open
// right under the pointer. True when the event was turned into a signal.
template <class W>
bool reportPress(W *widget, QMouseEvent *event, void (W::*left)(const QPoint &),
                 void (W::*right)(const QPoint &))
{
    const QPoint global = event->globalPosition().toPoint();
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit(widget->*left)(global);
        return true;
    }
    if (event->button() == Qt::RightButton) {
        event->accept();
        emit(widget->*right)(global);
        return true;
    }
    return false;
}

template <class W> bool reportDoubleClick(W *widget, QMouseEvent *event, void (W::*signal)(const QPoint &))
{
    if (event->button() != Qt::LeftButton)
        return false;
    event->accept();
    emit(widget->*signal)(event->globalPosition().toPoint());
    return true;
}

} // namespace yz
