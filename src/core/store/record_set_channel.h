#pragma once

#include <QHash>
#include <QList>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace yz {

// The record-set channel (`数据库连接1` with `记录集1`): walks a table in its natural
// (rowid) order and writes text into columns of the current record. A change is stored
// when the record set moves on, on update() and on close(); everything between opening
// and closing the table is one transaction, so rewriting a whole bank stays quick.
class RecordSetChannel {
public:
    RecordSetChannel() = default;
    ~RecordSetChannel();
    RecordSetChannel(const RecordSetChannel &) = delete;
    RecordSetChannel &operator=(const RecordSetChannel &) = delete;

    bool connect(const QString &file, const QString &password);
    bool isConnected() const { return m_db != nullptr; }

    // Opens the table for writing, on its first record.
    bool openTable(const QString &table);
    bool isOpen() const { return m_open; }
    bool moveFirst();
    // Stores the pending change of the record it leaves.
    bool moveNext();
    bool isAfterLast() const { return !m_onRecord; }
    // Sets a column of the current record. A value longer than a column declared with a
    // length (text(199)) is refused, and so is an unknown column.
    bool setText(const QString &column, const QString &value);
    // Stores the pending change of the current record.
    bool update();
    // Stores what is pending and commits.
    bool close();

    QString lastError() const { return m_lastError; }

private:
    struct Column {
        QString name;
        int maxLength = -1; // characters; -1 when the type gives none
        sqlite3_stmt *update = nullptr;
    };

    bool step(sqlite3_stmt *statement);
    void leaveRecord();
    bool storePending();
    void finalizeAll();

    sqlite3 *m_db = nullptr;
    bool m_open = false;
    bool m_onRecord = false;
    qint64 m_rowid = 0;
    QString m_table;
    QList<Column> m_columns;
    QHash<int, QString> m_pending; // column index → value
    sqlite3_stmt *m_first = nullptr;
    sqlite3_stmt *m_next = nullptr;
    sqlite3_stmt *m_current = nullptr; // the one standing on the current record
    QString m_lastError;
};

} // namespace yz
