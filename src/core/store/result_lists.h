#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QStringList>

namespace yz {

// One result list: a text and an integer value per row, nothing else, so a million rows
// stay cheap. Rows are added in batches, one insert notification per batch.
class ResultListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ResultListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // DisplayRole: the text on one line (line breaks shown as spaces); Qt::UserRole: the value.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    QString text(int row) const;
    qint64 value(int row) const;
    // The first row holding `value`, or -1.
    int rowOfValue(qint64 value) const;
    const QStringList &texts() const { return m_texts; }

    void clear();
    void appendRow(const QString &text, qint64 value = 0);
    // Missing values count as 0.
    void appendRows(QStringList texts, QList<qint64> values = {});
    void setRows(QStringList texts, QList<qint64> values = {});

private:
    QStringList m_texts;
    QList<qint64> m_values;
};

// The three lists of the main window, kept row for row.
struct ResultLists {
    ResultListModel questions; // 列表框1: 题目, value ID
    ResultListModel answers;   // 列表框2: 答案
    ResultListModel initials;  // 列表框3: 首拼音 of the question rows (hidden)

    void clear();
};

} // namespace yz
