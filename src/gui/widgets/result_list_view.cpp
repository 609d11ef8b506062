#include "gui/widgets/result_list_view.h"

#include "gui/widgets/cjk_fonts.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace yz {

// The limit is in bytes because paint() inserts each image with its byte size as the cost: a 400 ×
// 20 row at ratio 1 takes 32,000 bytes, so about 131 of them fit.
RowImageDelegate::RowImageDelegate(QObject *parent) : QStyledItemDelegate(parent), m_rows(CacheBytes)
{
}

namespace {

// Widths no glyph of a character falls short of, by font: the printable ASCII characters and a
// full-width CJK character. Every other character counts as nothing.
struct LeastWidths {
    qreal ascii[128] = {};
    qreal cjk = 0;
    qreal lineHeight = 0;
};

LeastWidths leastWidthsOf(const QFont &font, const QString &key)
{
    // Rows are drawn on the thread of the widgets only.
    static QHash<QString, LeastWidths> known;
    auto found = known.constFind(key);
    if (found == known.constEnd()) {
        const QFontMetricsF metrics(font);
        LeastWidths widths;
        for (char16_t unit = 0x21; unit < 0x7F; ++unit)
            widths.ascii[unit] = metrics.horizontalAdvance(QChar(unit));
        // Kerning and a fallback font may draw a character a little narrower than alone.
        for (qreal &width : widths.ascii)
            width *= 0.8;
        widths.cjk = 0.8 * std::min(metrics.horizontalAdvance(QChar(u'一')), metrics.horizontalAdvance(QChar(u'中')));
        widths.lineHeight = metrics.height();
        found = known.insert(key, widths);
    }
    return *found;
}

// Characters outside these ranges, kana for example, are not taken as full-width and add nothing
// to the estimate, which again makes the cut later rather than too early.
bool isFullWidth(char16_t unit)
{
    return (unit >= 0x3000 && unit <= 0x303F) || (unit >= 0x3400 && unit <= 0x4DBF) ||
           (unit >= 0x4E00 && unit <= 0x9FFF) || (unit >= 0xFF01 && unit <= 0xFF60);
}

// Whether the unit may change how the text around it is laid out: right-to-left scripts and
// presentation forms, direction marks and embeddings, line breaks, surrogates.
bool layoutChanger(char16_t unit)
{
    return unit == u'\n' || unit == u'\r' || (unit >= 0x0590 && unit <= 0x08FF) ||
           (unit >= 0x200E && unit <= 0x200F) || (unit >= 0x2028 && unit <= 0x202E) ||
           (unit >= 0x2066 && unit <= 0x2069) || (unit >= 0xD800 && unit <= 0xDFFF) ||
           (unit >= 0xFB1D && unit <= 0xFDFF) || (unit >= 0xFE70 && unit <= 0xFEFF);
}

} // namespace

QString RowImageDelegate::visiblePart(const QString &text, const QFont &font, int width)
{
    return visiblePart(text, font, font.key(), width);
}

QString RowImageDelegate::visiblePart(const QString &text, const QFont &font, const QString &fontKey, int width)
{
    // Short texts are laid out whole: cutting saves nothing.
    if (width <= 0 || text.size() < 16)
        return text;
    const LeastWidths least = leastWidthsOf(font, fontKey);
    // A few lines' heights past the edge: the glyphs next to the cut, which shaping may join
    // with what follows, lie wholly outside the row.
    const qreal enough = width + 3 * least.lineHeight;
    qreal reached = 0;
    qsizetype cut = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (layoutChanger(unit))
            return text;
        if (cut >= 0)
            continue;
        reached += unit < 0x80 ? least.ascii[unit] : isFullWidth(unit) ? least.cjk : 0;
        if (reached > enough)
            cut = i + 1;
    }
    if (cut < 0)
        return text;
    // Marks and joiners stay with the character they follow.
    while (cut < text.size() && (text.at(cut).isMark() || text.at(cut) == QChar(0x200D)))
        ++cut;
    return text.left(cut);
}

void RowImageDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->font = withoutNeedlessShaping(option->font);
    if ((option->features & QStyleOptionViewItem::HasDisplay) && option->direction == Qt::LeftToRight)
        option->text = visiblePart(option->text, option->font, keyOf(option->font), option->rect.width());
}

const QString &RowImageDelegate::keyOf(const QFont &font) const
{
    if (m_fontKey.isEmpty() || !(font == m_keyedFont)) {
        m_keyedFont = font;
        m_fontKey = font.key();
    }
    return m_fontKey;
}

void RowImageDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem shaped = option;
    initStyleOption(&shaped, index);
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                                : QPalette::Inactive;
    const qreal ratio = painter->device()->devicePixelRatioF();
    // A transformed painter (a print, a drag picture) gets the row drawn directly.
    if (!painter->transform().isIdentity() || option.rect.isEmpty() || painter->device()->devType() != QInternal::Widget) {
        paintRow(painter, option, index);
        return;
    }
    const QString key = shaped.text + QChar(0) + QString::number(option.rect.width()) + u'x' +
                        QString::number(option.rect.height()) + u'/' + QString::number(int(option.state), 16) + u'/' +
                        QString::number(option.palette.cacheKey()) + u'/' + QString::number(group) + u'/' +
                        QString::number(ratio) + u'/' + keyOf(shaped.font) + u'/' +
                        QString::number(int(option.displayAlignment)) + u'/' + QString::number(option.textElideMode) +
                        u'/' + QString::number(int(option.features)) + u'/' + rowKey(index);
    if (const QImage *kept = m_rows.object(key)) {
        painter->drawImage(option.rect.topLeft(), *kept);
        return;
    }
    // Drawn on a clear picture laid over the view's background: text smoothed onto an opaque
    // picture goes through gamma-corrected blending pixel by pixel, five times slower, for a
    // difference the eye does not see.
    auto *row = new QImage((QSizeF(option.rect.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    row->setDevicePixelRatio(ratio);
    row->fill(Qt::transparent);
    {
        QPainter onRow(row);
        onRow.setRenderHints(painter->renderHints());
        QStyleOptionViewItem moved = option;
        moved.rect.moveTopLeft(QPoint(0, 0));
        paintRow(&onRow, moved, index);
    }
    painter->drawImage(option.rect.topLeft(), *row);
    m_rows.insert(key, row, static_cast<qsizetype>(row->sizeInBytes()));
}

void RowImageDelegate::paintRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
}

ResultListView::ResultListView(QWidget *parent) : QAbstractItemView(parent)
{
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new RowImageDelegate(this));
    // Needed before the first layout, as the height starts at 1 and the base class does not know
    // of it.
    fitRowHeight();
}

void ResultListView::forgetRowImages()
{
    if (auto *rows = qobject_cast<RowImageDelegate *>(itemDelegate()))
        rows->forget();
}

void ResultListView::setModel(QAbstractItemModel *rows)
{
    // Disconnecting by handle removes just the connections made here and leaves those of the base
    // class alone.
    for (const QMetaObject::Connection &connection : m_countWatch)
        disconnect(connection);
    m_countWatch.clear();
    QAbstractItemView::setModel(rows);
    if (rows) {
        // Insertions and resets arrive through the overrides rowsInserted() and reset(). Removal
        // needs the signal, because the virtual rowsAboutToBeRemoved() comes while the old rows
        // still count.
        m_countWatch.append(connect(rows, &QAbstractItemModel::rowsRemoved, this, &ResultListView::afterRowCountChanged));
        m_countWatch.append(connect(rows, &QAbstractItemModel::layoutChanged, this, &ResultListView::afterRowCountChanged));
    }
    updateGeometries();
}

void ResultListView::fitRowHeight()
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("题Ag");
    // The sample text mixes a CJK character with Latin letters that rise above and drop below the
    // line. The height is kept at 1 or more because the row arithmetic divides by it.
    m_rowHeight = std::max(1, style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height());
    updateGeometries();
    viewport()->update();
}

void ResultListView::selectRow(int row)
{
    if (!model() || !selectionModel() || row < 0 || row >= rowCount())
        return;
    selectionModel()->setCurrentIndex(model()->index(row, 0, rootIndex()),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int ResultListView::rowCount() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

int ResultListView::rowsPerPage() const
{
    // A row cut off at the bottom is not counted: a viewport 110 high with rows of 20 gives 5,
    // though part of a sixth is painted.
    return std::max(1, viewport()->height() / m_rowHeight);
}

int ResultListView::verticalOffset() const
{
    return verticalScrollBar()->value() * m_rowHeight;
}

QRect ResultListView::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || index.parent() != rootIndex() || index.column() != 0)
        return {};
    // Rows scrolled off the top get a negative y: row 3 with row 5 on top and a height of 20 lies
    // at -40.
    return QRect(0, index.row() * m_rowHeight - verticalOffset(), viewport()->width(), m_rowHeight);
}

QModelIndex ResultListView::indexAt(const QPoint &point) const
{
    if (!model() || point.x() < 0 || point.x() >= viewport()->width() || point.y() < 0)
        return {};
    // With row 5 on top and a height of 20, y = 47 gives 5 + 2 = row 7. A point below the last row
    // gives an invalid index.
    const qint64 row = verticalScrollBar()->value() + point.y() / m_rowHeight;
    return row < rowCount() ? model()->index(static_cast<int>(row), 0, rootIndex()) : QModelIndex();
}

void ResultListView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid() || index.parent() != rootIndex())
        return;
    // The range must know the rows a change of the model has just brought.
    updateGeometries();
    const int row = index.row();
    const int page = rowsPerPage();
    const int top = verticalScrollBar()->value();
    int wanted = top;
    switch (hint) {
    case EnsureVisible:
        // Scrolls as little as possible: with 10 rows a page and row 5 on top, row 17 makes row 8
        // the top, so 8 to 17 show.
        if (row < top)
            wanted = row;
        else if (row >= top + page)
            wanted = row - page + 1;
        break;
    case PositionAtTop:
        wanted = row;
        break;
    case PositionAtBottom:
        wanted = row - page + 1;
        break;
    case PositionAtCenter:
        wanted = row - page / 2;
        break;
    }
    // The scroll bar clamps the value to its range, so a negative or too large row needs no check
    // above.
    verticalScrollBar()->setValue(wanted);
}

void ResultListView::reset()
{
    QAbstractItemView::reset();
    updateGeometries();
    viewport()->update();
}

void ResultListView::doItemsLayout()
{
    updateGeometries();
}

void ResultListView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    afterRowCountChanged();
}

void ResultListView::afterRowCountChanged()
{
    updateGeometries();
    viewport()->update();
}

void ResultListView::updateGeometries()
{
    const int page = rowsPerPage();
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(page);
    bar->setSingleStep(1);
    bar->setRange(0, std::max(0, rowCount() - page));
    // The scroll area shows or hides its scroll bar in a later event, after the window has
    // drawn the rows at the old width: a list that became shorter or longer than a page was
    // drawn twice. When rows that need the bar or do without it are there, the area is laid
    // out at once. An empty list is left to the later event: a search empties a list before
    // filling it, and the bar would go and come back for nothing.
    const bool needed = bar->maximum() > bar->minimum();
    if (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && isVisible() && rowCount() > 0 &&
        needed != bar->isVisibleTo(this) && !m_layingOut) {
        m_layingOut = true;
        QEvent layout(QEvent::LayoutRequest);
        QAbstractScrollArea::event(&layout);
        m_layingOut = false;
    }
    QAbstractItemView::updateGeometries();
}

void ResultListView::scrollContentsBy(int dx, int dy)
{
    Q_UNUSED(dx);
    // The scroll bar counts rows.
    viewport()->scroll(0, dy * m_rowHeight);
}

void ResultListView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    if (!selectionModel() || !model())
        return;
    const int rows = rowCount();
    const QRect area = rect.normalized();
    const int first = std::max(0, verticalScrollBar()->value() + area.top() / m_rowHeight);
    const int last = std::min(rows - 1, verticalScrollBar()->value() + area.bottom() / m_rowHeight);
    QItemSelection selection;
    if (rows > 0 && first <= last && area.right() >= 0 && area.left() < viewport()->width()) {
        const int lastColumn = std::max(0, model()->columnCount(rootIndex()) - 1);
        selection.select(model()->index(first, 0, rootIndex()), model()->index(last, lastColumn, rootIndex()));
    }
    // An empty selection is passed on too, so that a command with the Clear flag still deselects
    // when the rectangle hits no row.
    selectionModel()->select(selection, command);
}

QRegion ResultListView::visualRegionForSelection(const QItemSelection &selection) const
{
    QRegion region;
    const int top = verticalScrollBar()->value();
    // One row more than a page, to include the partly visible row at the bottom.
    const int bottom = top + rowsPerPage();
    for (const QItemSelectionRange &range : selection) {
        if (range.parent() != rootIndex())
            continue;
        const int first = std::max(range.top(), top);
        const int last = std::min(range.bottom(), bottom);
        if (first <= last)
            region += QRect(0, (first - top) * m_rowHeight, viewport()->width(), (last - first + 1) * m_rowHeight);
    }
    return region;
}

void ResultListView::paintEvent(QPaintEvent *event)
{
    if (!model())
        return;
    QPainter painter(viewport());
    QStyleOptionViewItem base;
    initViewItemOption(&base);
    const int rows = rowCount();
    const int top = verticalScrollBar()->value();
    const QRect area = event->rect();
    // With row 100 on top and a height of 20, an exposed area from y = 40 to 99 covers rows 102 to
    // 104.
    const int first = top + std::max(0, area.top() / m_rowHeight);
    const int last = std::min(rows - 1, top + area.bottom() / m_rowHeight);
    const QModelIndex current = currentIndex();
    const bool focused = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QItemSelectionModel *selected = selectionModel();
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        // Starting each row from a fresh copy keeps the selected, disabled and focus flags of one
        // row from reaching the next.
        QStyleOptionViewItem option = base;
        option.rect = QRect(0, (row - top) * m_rowHeight, viewport()->width(), m_rowHeight);
        if (selected && selected->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (option.state & QStyle::State_Enabled) {
            const bool enabled = model()->flags(index) & Qt::ItemIsEnabled;
            if (!enabled)
                option.state &= ~QStyle::State_Enabled;
            option.palette.setCurrentColorGroup(enabled ? QPalette::Normal : QPalette::Disabled);
        }
        if (focused && index == current)
            option.state |= QStyle::State_HasFocus;
        // The row's panel goes first, because the delegate's image is transparent around the text
        // and would not cover what lies beneath it.
        style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

void ResultListView::changeEvent(QEvent *event)
{
    QAbstractItemView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitRowHeight();
}

QModelIndex ResultListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int rows = rowCount();
    if (rows == 0)
        return {};
    const QModelIndex current = currentIndex();
    // With no current row, -1 makes MoveDown land on row 0, and the clamp below brings MoveUp
    // there as well.
    const int row = current.isValid() ? current.row() : -1;
    int wanted = row;
    switch (cursorAction) {
    case MoveUp:
        wanted = row - 1;
        break;
    case MoveDown:
        wanted = row + 1;
        break;
    case MovePageUp:
        wanted = row - rowsPerPage();
        break;
    case MovePageDown:
        wanted = row + rowsPerPage();
        break;
    case MoveHome:
        wanted = 0;
        break;
    case MoveEnd:
        wanted = rows - 1;
        break;
    case MoveLeft:
    case MoveRight:
    case MoveNext:
    case MovePrevious:
        // One column: sideways there is nowhere to go.
        return current;
    }
    return model()->index(std::clamp(wanted, 0, rows - 1), 0, rootIndex());
}

} // namespace yz
