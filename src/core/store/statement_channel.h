#pragma once

#include "core/store/record_set.h"

#include <QString>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace yz {

// A connection to one encrypted bank file that runs statements and queries (the main
// window's `外部数据库1` and its kin). Parameters are bound by position: QString → text,
// QByteArray → bytes, integers → 64-bit integer, a null QVariant → NULL.
class StatementChannel {
public:
    StatementChannel() = default;
    ~StatementChannel();
    StatementChannel(const StatementChannel &) = delete;
    StatementChannel &operator=(const StatementChannel &) = delete;

    // Opens an existing file and proves the password by reading the schema; never creates
    // a file. On failure lastError() says why (wrong password, not a bank, damaged, ...).
    bool open(const QString &file, const QString &password);
    bool isOpen() const { return m_db != nullptr; }
    // Record sets still being read stay usable; the connection goes when the last is closed.
    void close();

    // One statement that returns no rows.
    bool execute(const QString &sql, const QVariantList &params = {});
    // An invalid record set when the query cannot run (and lastError() says why).
    RecordSet query(const QString &sql, const QVariantList &params = {});

    QString lastError() const { return m_lastError; }
    // The last execute() failed because another connection held the bank longer than the
    // busy timeout: trying again later may well succeed.
    bool lastFailedBusy() const { return m_lastBusy; }
    // Rows changed by the last execute(), and the key of the last inserted row.
    qint64 changes() const;
    qint64 lastInsertId() const;
    const QString &file() const { return m_file; }

    // Rows changed through this connection so far and the data version that commits of other
    // connections move: what a copy of the bank compares to know it is still current. Both -1
    // when there is no connection.
    qint64 totalChanges() const;
    qint64 dataVersion();
    // Which opening of a connection this is: a number no other opening in this process has
    // had, 0 when there is no connection.
    quint64 opening() const { return m_opening; }
    // The longest LIKE pattern (UTF-8 bytes) this connection accepts.
    int likePatternLimit() const;

private:
    sqlite3_stmt *prepareUnbound(const QString &sql);
    sqlite3_stmt *prepare(const QString &sql, const QVariantList &params);

    sqlite3 *m_db = nullptr;
    QString m_file;
    QString m_lastError;
    bool m_lastBusy = false;
    quint64 m_opening = 0;

    friend class RepeatedStatement;
};

// One statement prepared once and run again and again with new parameters, for bulk inserts.
// It belongs to the channel's current connection and must go before the channel closes.
class RepeatedStatement {
public:
    enum Outcome { Done, Refused, Failed };

    RepeatedStatement(StatementChannel &channel, const QString &sql);
    ~RepeatedStatement();
    RepeatedStatement(const RepeatedStatement &) = delete;
    RepeatedStatement &operator=(const RepeatedStatement &) = delete;

    bool isValid() const { return m_statement != nullptr; }
    // Refused: the store rejected this row by a constraint (a key that exists, a NULL where
    // none may be) and nothing else is wrong. Failed: anything else (disk full, I/O, ...).
    Outcome run(const QVariantList &params);
    QString lastError() const { return m_lastError; }

private:
    StatementChannel &m_channel;
    sqlite3_stmt *m_statement = nullptr;
    QString m_lastError;
};

} // namespace yz
