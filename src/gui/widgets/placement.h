#pragma once

#include <QPushButton>
#include <QScreen>
#include <QString>

namespace yz {

// The windows place their controls by hand at their designed client-area coordinates; the
// control's designed name is also its objectName, so tests and the layout find it.
template <class W> W *place(W *widget, const QString &name, int left, int top, int width, int height)
{
    widget->setObjectName(name);
    widget->setGeometry(left, top, width, height);
    return widget;
}

// A button that never becomes the default on its own: only the designed default button
// takes Enter.
inline QPushButton *placeButton(QWidget *parent, const QString &name, const QString &caption, int left,
                                int top, int width, int height)
{
    auto *button = place(new QPushButton(caption, parent), name, left, top, width, height);
    button->setAutoDefault(false);
    return button;
}

// Dialogs open centred on the screen, not over the main window.
inline void centreOnScreen(QWidget *window)
{
    if (const QScreen *where = window->screen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(where->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

} // namespace yz
