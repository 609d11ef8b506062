#include "gui/widgets/result_list_view.h"

#include <QEvent>
#include <QHeaderView>

namespace yz {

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
    fitRowHeight();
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
