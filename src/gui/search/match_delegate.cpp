/*
 * Paints the rows of a result list with the matched part of the text on a coloured box. The row's
 * key and its painting both start from the same span lookup, so a row whose match moves gets
 * another key. A row without a match goes to the ordinary delegate painting; one with a match is
 * drawn in two passes, first the style without any text, then the box and the text from a single
 * layout. The spans are held by reference and asked again on each lookup, so they must outlive the
 * delegate.
 */
#include "gui/search/match_delegate.h"

#include "core/store/result_lists.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>

namespace yz {

namespace {

// The weights add up to 1, so black gives 0 and white 1. Pure green gives 0.7152 and counts as
// light; pure red at 0.2126 and pure blue at 0.0722 count as dark.
bool isLight(const QColor &colour)
{
    // Relative luminance of the sRGB values, close enough to tell light from dark.
    return 0.2126 * colour.redF() + 0.7152 * colour.greenF() + 0.0722 * colour.blueF() > 0.4;
}

} // namespace

MatchDelegate::MatchDelegate(const MatchSpans &spans, MatchSpans::List list, QObject *parent)
    : RowImageDelegate(parent), m_spans(spans), m_list(list)
{
}

QColor MatchDelegate::boxColour(const QColor &background)
{
    return isLight(background) ? QColor(0, 0, 128) : QColor(0, 255, 255);
}

QColor MatchDelegate::boxTextColour(const QColor &background)
{
    // Tests the row's background, not the box, so both colours switch together: a white row gets
    // white text on navy, a black row black text on cyan.
    return isLight(background) ? QColor(Qt::white) : QColor(Qt::black);
}

TextSpan MatchDelegate::shownSpanOf(const QModelIndex &index) const
{
    const auto *rows = qobject_cast<const ResultListModel *>(index.model());
    // An invalid index has no model, so the cast fails and it ends here too.
    if (!rows || index.row() >= rows->rowCount())
        return {};
    const QStringView text = rows->view(index.row());
    return shownSpan(text, m_spans.spanOf(m_list, text));
}

QString MatchDelegate::rowKey(const QModelIndex &index) const
{
    const TextSpan span = shownSpanOf(index);
    // The separator keeps the numbers apart: start 3 with length 12 gives "3+12", start 31 with
    // length 2 gives "31+2".
    return QString::number(span.start) + u'+' + QString::number(span.length);
}

void MatchDelegate::paintRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const TextSpan span = shownSpanOf(index);
    if (span.start < 0 || span.length <= 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QString text = item.text;
    // The style draws the row without its text (background, selection, focus); the text
    // follows, its matched part on a box.
    item.text.clear();
    const QWidget *widget = item.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    // The side margin Qt's common style leaves around item text, so a row's text does not shift
    // sideways when a match appears in it.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    area.adjust(margin, 0, -margin, 0);
    const bool selected = item.state & QStyle::State_Selected;
    // The box is chosen against the background of this state, so the group has to follow the row's
    // state as the style does; a selected row in an inactive window can have another highlight
    // colour.
    QPalette::ColorGroup group = QPalette::Disabled;
    if (item.state & QStyle::State_Enabled)
        group = item.state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive;
    const QColor textColour = item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    const QColor background = item.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);

    // One layout for the whole row: the text is shaped once, and the box's edges are read off
    // the same shaping the text is drawn with.
    const qsizetype from = std::min(span.start, text.size());
    // Keeps the range inside the text: with 10 characters, start 8 and length 5 become 8 and 2.
    const qsizetype length = std::min(span.length, text.size() - from);
    QTextLayout layout(text, item.font, painter->device());
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::NoWrap);
    wrap.setTextDirection(item.direction);
    layout.setTextOption(wrap);
    QTextLayout::FormatRange matched;
    matched.start = static_cast<int>(from);
    matched.length = static_cast<int>(length);
    // Applies to the matched range alone; the rest of the row takes the painter's pen.
    matched.format.setForeground(boxTextColour(background));
    layout.setFormats({matched});
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(area.width());
    layout.endLayout();
    const qreal top = area.top() + (area.height() - line.height()) / 2;
    const qreal boxLeft = area.left() + line.cursorToX(static_cast<int>(from));
    const qreal boxRight = area.left() + line.cursorToX(static_cast<int>(from + length));

    painter->save();
    // The line never wraps, so a long text would otherwise run past the text area.
    painter->setClipRect(area);
    // The box goes down before the text, which it would cover otherwise.
    painter->fillRect(QRectF(boxLeft, area.top() + 1, boxRight - boxLeft, area.height() - 2), boxColour(background));
    painter->setPen(textColour);
    layout.draw(painter, QPointF(area.left(), top));
    painter->restore();
}

} // namespace yz
