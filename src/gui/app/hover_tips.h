#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace yz {

class BalloonTip;

struct HoverTip {
    QString control; // objectName of the control in the main window
    QString text;
    int option; // presentation of the tip component; -1 is its default
};

// The hover help of the main window, in the order it is attached.
const QList<HoverTip> &mainWindowHoverTips();

// Registers every tip with its component: all go through `hover`, except the tip of 标签9,
// which shares the record tip's component. Returns the names of controls not found.
QStringList attachHoverTips(QWidget &window, BalloonTip &hover, BalloonTip &recordTip);

} // namespace yz
