#pragma once

#include "core/store/match_span.h"

#include "gui/widgets/result_list_view.h"

#include <QColor>

namespace yz {

// Draws a result list's rows with the part the search matched in a box of its own colour.
// The part is worked out while a row is drawn, so only the rows on screen cost anything and a
// keystroke's search pays nothing for it; rows drawn before are kept as pictures, the matched
// part being one of the things that tell one picture from another.
class MatchDelegate : public RowImageDelegate {
    Q_OBJECT
public:
    MatchDelegate(const MatchSpans &spans, MatchSpans::List list, QObject *parent);

    // The matched part of a row in the text as the list shows it; start -1 when none.
    TextSpan shownSpanOf(const QModelIndex &index) const;

    // The box behind the matched part and its text: dark on a light background, light on a
    // dark one, so the part stands out on every colour of the palette (and on the selection)
    // and its text stays readable on the box.
    static QColor boxColour(const QColor &background);
    static QColor boxTextColour(const QColor &background);

protected:
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QString rowKey(const QModelIndex &index) const override;

private:
    const MatchSpans &m_spans;
    MatchSpans::List m_list;
};

} // namespace yz
