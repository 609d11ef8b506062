#pragma once

#include "core/store/text_column.h"

#include <QAbstractListModel>
#include <QList>
#include <QStringList>
#include <vector>

namespace yz {

// One result list: a text and an integer value per row, nothing else. The rows are row
// numbers into a column of texts (the in-memory copy of the bank, or a column of the list's
// own), so a million rows cost four bytes each. Rows are added in batches, one notification
// per batch.
class ResultListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ResultListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // DisplayRole: the text on one line (line breaks shown as spaces); Qt::UserRole: the value.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    QString text(int row) const;
    QStringView view(int row) const;
    qint64 value(int row) const;
    // Every row's text as a list of its own (a copy: for short lists).
    QStringList texts() const;
    // The first row holding `value`, or -1.
    int rowOfValue(qint64 value) const;

    void clear();
    void appendRow(const QString &text, qint64 value = 0);
    // Missing values count as 0.
    void appendRows(const QStringList &texts, const QList<qint64> &values = {});
    void setRows(const QStringList &texts, const QList<qint64> &values = {});
    // The rows `rows` of `column`, in that order, replace the list.
    void show(SharedColumn column, SharedRows rows);
    // Rows added at the end from `column`. Into an empty list they are shared, not copied.
    void appendShown(const SharedColumn &column, const SharedRows &rows);

    // Moves whenever the rows change, so work begun on one state of the list can tell.
    quint64 generation() const { return m_generation; }
    const SharedColumn &column() const { return m_column; }
    const SharedRows &columnRows() const { return m_rows; }

private:
    // A column of the list's own holding the rows shown now, ready to take more.
    TextColumn &ownColumn();
    // The rows, made the list's own before they change: others may share them.
    std::vector<int> &changingRows();
    size_t size() const { return m_rows ? m_rows->size() : 0; }
    int rowAt(size_t row) const { return (*m_rows)[row]; }

    SharedColumn m_column;
    SharedRows m_rows;
    // m_rows when the list made them itself and may change them in place.
    std::shared_ptr<std::vector<int>> m_changeable;
    bool m_owned = false;
    quint64 m_generation = 0;
};

// Rows 0, 1, ... count - 1: a whole column in its own order (not yet shared, so changeable).
std::shared_ptr<std::vector<int>> firstRows(qsizetype count);

// The three lists of the main window, kept row for row.
struct ResultLists {
    ResultListModel questions; // 列表框1: 题目, value ID
    ResultListModel answers;   // 列表框2: 答案
    ResultListModel initials;  // 列表框3: 首拼音 of the question rows (hidden)

    void clear();
};

} // namespace yz
