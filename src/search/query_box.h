#pragma once

#include <QColor>

namespace yz {

class MainWindow;

// The query box's background tells the user what is being searched: white while it has
// the focus, cyan without it, yellow while answers are searched.
namespace query_box {

inline const QColor White{255, 255, 255};
inline const QColor Cyan{0, 255, 255};
inline const QColor Yellow{255, 255, 0};

// Answers-only holds when either of its two switches shows a tick.
bool answersOnlyHolds(const MainWindow &window);
void setBackground(MainWindow &window, const QColor &colour);
QColor background(const MainWindow &window);
// After a record is shown (and whenever the user's attention returns to the records) the
// box turns yellow again while answers are searched.
void applyYellowRule(MainWindow &window);

} // namespace query_box

} // namespace yz
