#include "core/store/result_lists.h"

namespace yz {

ResultListModel::ResultListModel(QObject *parent) : QAbstractListModel(parent)
{
}

int ResultListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_texts.size());
}

QVariant ResultListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_texts.size())
        return {};
    if (role == Qt::DisplayRole) {
        QString line = m_texts.at(index.row());
        // A row is one line of the list, whatever the record holds.
        if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r'))) {
            line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            line.replace(QLatin1Char('\r'), QLatin1Char(' '));
            line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        }
        return line;
    }
    if (role == Qt::UserRole)
        return m_values.at(index.row());
    return {};
}

QString ResultListModel::text(int row) const
{
    return row >= 0 && row < m_texts.size() ? m_texts.at(row) : QString();
}

qint64 ResultListModel::value(int row) const
{
    return row >= 0 && row < m_values.size() ? m_values.at(row) : 0;
}

int ResultListModel::rowOfValue(qint64 value) const
{
    const qsizetype row = m_values.indexOf(value);
    return row < 0 ? -1 : int(row);
}

void ResultListModel::clear()
{
    if (m_texts.isEmpty())
        return;
    beginResetModel();
    m_texts.clear();
    m_values.clear();
    endResetModel();
}

void ResultListModel::appendRow(const QString &text, qint64 value)
{
    appendRows(QStringList{text}, QList<qint64>{value});
}

void ResultListModel::appendRows(QStringList texts, QList<qint64> values)
{
    if (texts.isEmpty())
        return;
    values.resize(texts.size());
    const int first = static_cast<int>(m_texts.size());
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(texts.size()) - 1);
    if (m_texts.isEmpty()) {
        // The usual case (a load or a search into emptied lists) takes the batch as it is.
        m_texts = std::move(texts);
        m_values = std::move(values);
    } else {
        m_texts.append(texts);
        m_values.append(values);
    }
    endInsertRows();
}

void ResultListModel::setRows(QStringList texts, QList<qint64> values)
{
    values.resize(texts.size());
    beginResetModel();
    m_texts = std::move(texts);
    m_values = std::move(values);
    endResetModel();
}

void ResultLists::clear()
{
    questions.clear();
    answers.clear();
    initials.clear();
}

} // namespace yz
