/*
 * Serves a list of import rows to Qt views as a read-only table. setRows() swaps the whole list
 * inside a model reset, and data() picks the field for a column through cell().
 */
#include "core/transfer/staging_list.h"

namespace yz {

namespace {

constexpr int Columns = 5;

// Any column other than 0 to 3 gives the initials, so callers must keep to the five columns.
const QString &cell(const ImportRow &row, int column)
{
    switch (column) {
    case 0:
        return row.id;
    case 1:
        return row.question;
    case 2:
        return row.answer;
    case 3:
        return row.picture;
    default:
        return row.initials;
    }
}

} // namespace

StagingList::StagingList(QObject *parent) : QAbstractTableModel(parent)
{
}

int StagingList::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int StagingList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant StagingList::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size())
        return {};
    return cell(m_rows.at(index.row()), index.column());
}

QVariant StagingList::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QString titles[Columns] = {QStringLiteral("ID"), QStringLiteral("题目"), QStringLiteral("答案"),
                                            QStringLiteral("照片"), QStringLiteral("首拼音")};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= Columns)
        return {};
    return titles[section];
}

void StagingList::setRows(QList<ImportRow> rows)
{
    // The swap must sit between these two calls, so that views drop their old indexes before the
    // rows change.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void StagingList::clear()
{
    setRows({});
}

} // namespace yz
