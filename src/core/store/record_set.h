#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

struct sqlite3_stmt;

namespace yz {

// The rows of one query, read one record at a time. A fresh record set stands on its
// first record (or after the last one when the query found nothing).
//
// Reads follow the contract the row scan and the search were written against: where there
// is no current record, a column reads as it did in the last record read (this covers the
// columns read while there were records; one first read after the end reads empty); in a
// record set that never had a record (or an invalid one), a number column reads as 0
// ("0" as text).
// hasRecord()/isAfterLast() give the real end for code that prefers it.
// Columns are numbered from 1.
class RecordSet {
public:
    RecordSet();
    RecordSet(RecordSet &&other) noexcept;
    RecordSet &operator=(RecordSet &&other) noexcept;
    RecordSet(const RecordSet &) = delete;
    RecordSet &operator=(const RecordSet &) = delete;
    ~RecordSet();

    bool isValid() const;
    bool hasRecord() const;
    bool isAfterLast() const;
    bool isBeforeFirst() const;
    bool moveFirst();
    bool moveNext();
    void close();

    int columnCount() const;
    // 1-based position of a column (names compare case-insensitively), 0 when there is none.
    int columnIndex(const QString &name) const;

    QString text(int column) const;
    qint64 integer(int column) const;
    QByteArray bytes(int column) const;
    QString text(const QString &name) const { return text(columnIndex(name)); }
    qint64 integer(const QString &name) const { return integer(columnIndex(name)); }
    QByteArray bytes(const QString &name) const { return bytes(columnIndex(name)); }

    // On a record only: whether the column is NULL, and its text as stored (UTF-8), valid
    // until the next move.
    bool isNull(int column) const;
    QByteArrayView storedText(int column) const;

    // Why the last step failed, empty when it did not.
    QString error() const;

private:
    friend class StatementChannel;
    struct Private;
    // Takes the prepared statement over and steps to its first record.
    explicit RecordSet(sqlite3_stmt *statement);
    std::unique_ptr<Private> d;
};

} // namespace yz
