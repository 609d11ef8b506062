/*
 * Serves a list of texts and values to Qt views through row numbers that point into a column,
 * which may be shared with others. show() swaps in a column and its rows without copying; the
 * appending methods go through changingRows(), and through ownColumn() when new texts come in, so
 * that shared data is copied before it changes. m_owned tells whether the column is the list's
 * own, and m_changeable whether the row numbers are. Each change is wrapped in the model's begin
 * and end calls and raises m_generation before the end call, so slots already see the new number.
 */
#include "core/store/result_lists.h"

#include <numeric>

namespace yz {

std::shared_ptr<std::vector<int>> firstRows(qsizetype count)
{
    auto rows = std::make_shared<std::vector<int>>(static_cast<size_t>(count));
    std::iota(rows->begin(), rows->end(), 0);
    return rows;
}

ResultListModel::ResultListModel(QObject *parent) : QAbstractListModel(parent)
{
}

int ResultListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: an item has no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : static_cast<int>(size());
}

QVariant ResultListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole) {
        QString line = text(index.row());
        // A row is one line of the list, whatever the record holds.
        if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r'))) {
            // The pair goes first so that it becomes one space; replacing the single characters
            // first would turn "a\r\nb" into "a", two spaces and "b".
            line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            line.replace(QLatin1Char('\r'), QLatin1Char(' '));
            line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        }
        return line;
    }
    if (role == Qt::UserRole)
        return value(index.row());
    return {};
}

QString ResultListModel::text(int row) const
{
    // The range check also covers a cleared list: with no rows, m_column may be null and is not
    // touched.
    return row >= 0 && row < rowCount() ? m_column->text(rowAt(static_cast<size_t>(row))) : QString();
}

// The view owns no characters, so it must not be kept past a change of the list that may release
// the column.
QStringView ResultListModel::view(int row) const
{
    return row >= 0 && row < rowCount() ? m_column->view(rowAt(static_cast<size_t>(row))) : QStringView();
}

QStringList ResultListModel::texts() const
{
    QStringList all;
    all.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        all.append(text(row));
    return all;
}

qint64 ResultListModel::value(int row) const
{
    return row >= 0 && row < rowCount() ? m_column->value(rowAt(static_cast<size_t>(row))) : 0;
}

int ResultListModel::rowOfValue(qint64 value) const
{
    for (size_t row = 0; row < size(); ++row) {
        if (m_column->value(rowAt(row)) == value)
            return static_cast<int>(row);
    }
    return -1;
}

void ResultListModel::clear()
{
    // A list that is already empty sends no reset and keeps its generation.
    if (size() == 0 && !m_column)
        return;
    beginResetModel();
    m_column.reset();
    m_rows.reset();
    m_changeable.reset();
    m_owned = false;
    ++m_generation;
    endResetModel();
}

TextColumn &ResultListModel::ownColumn()
{
    if (!m_owned) {
        // The list showed rows of a column it shares: they are copied into one of its own first.
        auto own = std::make_shared<TextColumn>();
        const size_t count = size();
        own->reserveRows(static_cast<qsizetype>(count));
        for (size_t row = 0; row < count; ++row) {
            // Copying renumbers the rows: rows 5, 2 and 9 of the shared column become 0, 1 and 2
            // of the new one, in the order shown.
            const int from = rowAt(row);
            own->append(m_column->view(from), m_column->isNull(from), m_column->value(from));
        }
        m_column = std::move(own);
        m_changeable = firstRows(static_cast<qsizetype>(count));
        m_rows = m_changeable;
        m_owned = true;
    }
    return *m_column;
}

// m_rows and m_changeable are themselves two holders of the vector, so a use count above 2 means
// someone else holds it too. The reference is good only until m_rows is replaced, so ownColumn()
// has to be called before this, not after.
std::vector<int> &ResultListModel::changingRows()
{
    // Rows that someone else may hold (the search that found them, the initials work) are
    // copied before they change.
    if (!m_changeable || m_changeable != m_rows || m_rows.use_count() > 2) {
        m_changeable = m_rows ? std::make_shared<std::vector<int>>(*m_rows) : std::make_shared<std::vector<int>>();
        m_rows = m_changeable;
    }
    return *m_changeable;
}

void ResultListModel::appendRow(const QString &text, qint64 value)
{
    appendRows(QStringList{text}, QList<qint64>{value});
}

void ResultListModel::appendRows(const QStringList &texts, const QList<qint64> &values)
{
    if (texts.isEmpty())
        return;
    const int first = rowCount();
    // The last row is inclusive: three texts added to five rows announce rows 5 to 7.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(texts.size()) - 1);
    TextColumn &own = ownColumn();
    std::vector<int> &rows = changingRows();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // Taken before the append, the column's row count is the number the new text will get.
        rows.push_back(static_cast<int>(own.rowCount()));
        own.append(texts.at(i), texts.at(i).isNull(), i < values.size() ? values.at(i) : 0);
    }
    ++m_generation;
    endInsertRows();
}

void ResultListModel::setRows(const QStringList &texts, const QList<qint64> &values)
{
    auto own = std::make_shared<TextColumn>();
    own->reserveRows(texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i)
        own->append(texts.at(i), texts.at(i).isNull(), i < values.size() ? values.at(i) : 0);
    show(std::move(own), firstRows(texts.size()));
    // Has to follow show(), which sets it to false. The next append then copies only the row
    // numbers, not the texts.
    m_owned = true;
}

void ResultListModel::show(SharedColumn column, SharedRows rows)
{
    beginResetModel();
    m_column = std::move(column);
    m_rows = std::move(rows);
    m_changeable.reset();
    m_owned = false;
    ++m_generation;
    endResetModel();
}

void ResultListModel::appendShown(const SharedColumn &column, const SharedRows &rows)
{
    if (!rows || rows->empty())
        return;
    if (size() == 0) {
        // Into an empty list the rows come as a new content, not as inserted rows: a view takes
        // a reset of a million rows at once, where it would note an insert row by row.
        show(column, rows);
        return;
    }
    if (column != m_column) {
        // Rows of another column: their texts join the list's own column.
        const int first = rowCount();
        beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows->size()) - 1);
        // If the list still shows a shared column, its present rows are copied as well, since row
        // numbers can point into one column only.
        TextColumn &own = ownColumn();
        std::vector<int> &listed = changingRows();
        for (const int row : *rows) {
            listed.push_back(static_cast<int>(own.rowCount()));
            own.append(column->view(row), column->isNull(row), column->value(row));
        }
        ++m_generation;
        endInsertRows();
        return;
    }
    const int first = rowCount();
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows->size()) - 1);
    std::vector<int> &listed = changingRows();
    // The column is the same, so adding row numbers is enough and no text is copied, even when the
    // column is shared.
    listed.insert(listed.end(), rows->begin(), rows->end());
    ++m_generation;
    endInsertRows();
}

void ResultLists::clear()
{
    // Each list sends its own reset, so a slot called by the first one still sees the old answers
    // and initials.
    questions.clear();
    answers.clear();
    initials.clear();
}

} // namespace yz
