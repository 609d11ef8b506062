#pragma once

#include <QColor>

class QCheckBox;
class QLineEdit;

namespace yz {

class Commands;

// The query box's background tells the user what is being searched: white while it has
// the focus, cyan without it, yellow while answers are searched.
namespace query_box {

inline const QColor White{255, 255, 255};
inline const QColor Cyan{0, 255, 255};
inline const QColor Yellow{255, 255, 0};

QColor background(const QLineEdit *box);

} // namespace query_box

class QueryBox {
public:
    QueryBox(QLineEdit *box, QCheckBox *answersOnlySwitch, const Commands &commands);

    // Answers-only holds when either of its two switches (the box or the menu item) shows a tick.
    bool answersOnlyHolds() const;
    void setBackground(const QColor &colour);
    // After a record is shown (and whenever the user's attention returns to the records) the
    // box turns yellow again while answers are searched.
    void applyYellowRule();

private:
    QLineEdit *m_box;
    QCheckBox *m_answersOnly;
    const Commands &m_commands;
};

} // namespace yz
