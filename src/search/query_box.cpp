/*
 * Works out whether only answers are searched, and paints the query box to match. Nothing is
 * stored here: the mode is read from the two switches and the colour from the box's palette, each
 * time.
 */
#include "search/query_box.h"

#include "app/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

namespace yz::query_box {

bool answersOnlyHolds(const MainWindow &window)
{
    if (window.选择框3->isChecked())
        return true;
    const QAction *item = window.menuItem(QStringLiteral("系统/搜索答案"));
    return item && item->isChecked();
}

void setBackground(MainWindow &window, const QColor &colour)
{
    QLineEdit *box = window.编辑框_查询;
    // The mouse moves over the box all the time; an unchanged colour costs nothing.
    if (box->palette().color(QPalette::Base) == colour)
        return;
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

QColor background(const MainWindow &window)
{
    return window.编辑框_查询->palette().color(QPalette::Base);
}

void applyYellowRule(MainWindow &window)
{
    // When neither switch is ticked the box keeps the colour it has.
    if (answersOnlyHolds(window))
        setBackground(window, Yellow);
}

} // namespace yz::query_box
