#include "gui/widgets/result_list_view.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>

namespace yz {

RowImageDelegate::RowImageDelegate(QObject *parent) : QStyledItemDelegate(parent), m_rows(CacheBytes)
{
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
                        QString::number(ratio) + u'/' + option.font.key() + u'/' +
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

ResultListView::ResultListView(QWidget *parent) : QTableView(parent)
{
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new RowImageDelegate(this));
    fitRowHeight();
}

void ResultListView::forgetRowImages()
{
    if (auto *rows = qobject_cast<RowImageDelegate *>(itemDelegate()))
        rows->forget();
}

void ResultListView::fitRowHeight()
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("题Ag");
    const int height = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(height);
}

void ResultListView::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitRowHeight();
}

QModelIndex ResultListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QAbstractItemModel *rows = model();
    if (!rows || rows->rowCount(rootIndex()) == 0)
        return QTableView::moveCursor(cursorAction, modifiers);
    switch (cursorAction) {
    case MoveHome:
        return rows->index(0, 0, rootIndex());
    case MoveEnd:
        return rows->index(rows->rowCount(rootIndex()) - 1, 0, rootIndex());
    case MoveLeft:
    case MoveRight:
    case MoveNext:
    case MovePrevious:
        // One column: sideways there is nowhere to go.
        return currentIndex();
    default:
        return QTableView::moveCursor(cursorAction, modifiers);
    }
}

} // namespace yz
