#pragma once

#include "core/transfer/import_row.h"

#include <QAbstractTableModel>
#include <QList>

namespace yz {

// The rows of a workbook between reading and saving (超级列表框1): five text columns "ID",
// "题目", "答案", "照片", "首拼音". A model, so a sheet of tens of thousands of rows costs
// one notification, not a widget row each.
class StagingList : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit StagingList(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const QList<ImportRow> &rows() const { return m_rows; }
    void setRows(QList<ImportRow> rows);
    void clear();

private:
    QList<ImportRow> m_rows;
};

} // namespace yz
