#pragma once

#include "core/store/match_span.h"

#include <QColor>
#include <QStyledItemDelegate>

namespace yz {

// Draws a result list's rows with the part the search matched in a box of its own colour.
// The part is worked out while a row is drawn, so only the rows on screen cost anything and a
// keystroke's search pays nothing for it.
class MatchDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    MatchDelegate(const MatchSpans &spans, MatchSpans::List list, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The matched part of a row in the text as the list shows it; start -1 when none.
    TextSpan shownSpanOf(const QModelIndex &index) const;

    // The box behind the matched part and its text: dark on a light background, light on a
    // dark one, so the part stands out on every colour of the palette (and on the selection)
    // and its text stays readable on the box.
    static QColor boxColour(const QColor &background);
    static QColor boxTextColour(const QColor &background);

private:
    const MatchSpans &m_spans;
    MatchSpans::List m_list;
};

} // namespace yz
