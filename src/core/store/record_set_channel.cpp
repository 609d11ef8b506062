/*
 * Edits one table of an SQLite file record by record inside a single write transaction.
 * openTable() reads the columns, prepares the two walking queries, begins the transaction and
 * lands on the first record. setText() only notes changes in m_pending; storePending() turns them
 * into UPDATEs before the walk leaves the record, and close() commits. The statement on the
 * current record stays unreset in m_current, so leaveRecord() has to run before a walking query is
 * stepped anew or finalized.
 */
#include "core/store/record_set_channel.h"

#include "core/store/bank_connection.h"
#include "core/store/sqlite_api.h"

#include <QRegularExpression>
#include <cstring>

namespace yz {

namespace {

// Names cannot be bound as parameters, so they go into the SQL as quoted identifiers with inner
// quotes doubled: a"b becomes "a""b".
QByteArray quoted(const QString &identifier)
{
    QString text = identifier;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QByteArray(1, '"') + text.toUtf8() + QByteArray(1, '"');
}

// "text(199)" and "varchar(50)" carry a length the column promises to keep.
int declaredLength(const QString &type)
{
    static const QRegularExpression sized(
        QStringLiteral(R"(^\s*(?:n?var)?(?:char|text)\s*\(\s*(\d+)\s*\)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    // The pattern must fit the whole type: "varchar(50)" gives 50, while "text" and "decimal(8)"
    // give -1, no limit.
    const QRegularExpressionMatch match = sized.match(type);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

RecordSetChannel::~RecordSetChannel()
{
    close();
    sqlite3_close_v2(m_db);
}

bool RecordSetChannel::connect(const QString &file, const QString &password)
{
    // Pending changes belong to the old connection and are committed there before it is replaced.
    close();
    sqlite3_close_v2(m_db);
    m_lastError.clear();
    m_db = openBankConnection(file, password, &m_lastError);
    return m_db != nullptr;
}

bool RecordSetChannel::step(sqlite3_stmt *statement)
{
    // The statement stays on its row while the record is current, so setText can see
    // what the record holds.
    const int rc = sqlite3_step(statement);
    // A failed step ends the walk just as the last record does; m_lastError is what tells them
    // apart.
    m_onRecord = rc == SQLITE_ROW;
    if (m_onRecord) {
        m_rowid = sqlite3_column_int64(statement, 0);
        m_current = statement;
    } else {
        sqlite3_reset(statement);
        if (rc != SQLITE_DONE)
            m_lastError = sqlite::message(m_db, rc);
    }
    return m_onRecord;
}

void RecordSetChannel::leaveRecord()
{
    if (m_current)
        sqlite3_reset(m_current);
    m_current = nullptr;
}

bool RecordSetChannel::openTable(const QString &table)
{
    close();
    m_lastError.clear();
    if (!m_db) {
        m_lastError = QStringLiteral("题库没有连接");
        return false;
    }
    m_table = table;
    const QByteArray name = quoted(table);

    const QByteArray pragma = "PRAGMA table_info(" + name + ")";
    const sqlite::Statement statement = sqlite::prepare(m_db, pragma.constData());
    sqlite3_stmt *info = statement.get();
    // Result column 1 is the name and column 2 the declared type. An unknown table gives no rows
    // rather than an error, hence the check for an empty list below.
    while (info && sqlite3_step(info) == SQLITE_ROW) {
        Column column;
        column.name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info, 1)));
        column.maxLength =
            declaredLength(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info, 2))));
        m_columns.append(column);
    }
    if (m_columns.isEmpty()) {
        m_lastError = QStringLiteral("没有这个表：") + table;
        return false;
    }

    // Stepping by key, one record at a time, keeps the walk exact while rows are rewritten.
    const QByteArray first = "SELECT rowid, * FROM " + name + " ORDER BY rowid LIMIT 1";
    const QByteArray next = "SELECT rowid, * FROM " + name + " WHERE rowid > ?1 ORDER BY rowid LIMIT 1";
    int rc = sqlite3_prepare_v2(m_db, first.constData(), -1, &m_first, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(m_db, next.constData(), -1, &m_next, nullptr);
    // Taking the write lock now means other connections can still read, and a second
    // writer is turned away before any record has been changed.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        m_lastError = sqlite::message(m_db, rc);
        finalizeAll();
        return false;
    }
    m_open = true;
    // An empty table still opens: this step finds no row, m_onRecord is false and the result is
    // true.
    step(m_first);
    return true;
}

bool RecordSetChannel::moveFirst()
{
    if (!m_open)
        return false;
    const bool stored = !m_onRecord || storePending();
    leaveRecord();
    // step() stands first so that the walk restarts even when storing failed.
    return step(m_first) && stored;
}

bool RecordSetChannel::moveNext()
{
    if (!m_open || !m_onRecord)
        return false;
    storePending();
    leaveRecord();
    // SQLite refuses to bind a statement still on a row, so leaveRecord() comes first. With rowids
    // 3, 7 and 12, binding 7 finds 12.
    sqlite3_bind_int64(m_next, 1, m_rowid);
    return step(m_next);
}

bool RecordSetChannel::setText(const QString &column, const QString &value)
{
    if (!m_open || !m_onRecord) {
        m_lastError = QStringLiteral("没有当前记录");
        return false;
    }
    for (int i = 0; i < m_columns.size(); ++i) {
        const Column &c = m_columns.at(i);
        if (c.name.compare(column, Qt::CaseInsensitive) != 0)
            continue;
        // toUcs4() counts code points, so a character that takes two QChars counts once against
        // the limit.
        if (c.maxLength >= 0 && value.toUcs4().size() > c.maxLength) {
            m_lastError = QStringLiteral("内容超出字段长度：") + c.name;
            return false;
        }
        // Most starts write back what is already there; an unchanged value costs no write.
        const QByteArray text = value.toUtf8();
        const int at = i + 1; // after the rowid
        // The type is asked first, because reading a value as text may convert it. A stored NULL
        // or number counts as different and gets written.
        const bool same = sqlite3_column_type(m_current, at) == SQLITE_TEXT &&
                          sqlite3_column_bytes(m_current, at) == text.size() &&
                          std::memcmp(sqlite3_column_text(m_current, at), text.constData(),
                                      static_cast<size_t>(text.size())) == 0;
        if (same)
            m_pending.remove(i);
        else
            m_pending.insert(i, value);
        return true;
    }
    m_lastError = QStringLiteral("没有这个字段：") + column;
    return false;
}

bool RecordSetChannel::storePending()
{
    bool stored = true;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        Column &column = m_columns[it.key()];
        // Each column's UPDATE is prepared on first use and kept for later records until
        // finalizeAll().
        if (!column.update) {
            const QByteArray sql =
                "UPDATE " + quoted(m_table) + " SET " + quoted(column.name) + " = ?1 WHERE rowid = ?2";
            if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &column.update, nullptr) != SQLITE_OK) {
                m_lastError = sqlite::message(m_db, SQLITE_ERROR);
                stored = false;
                continue;
            }
        }
        const QByteArray text = it.value().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes: the binding outlives text, which is gone
        // after this pass of the loop.
        sqlite3_bind_text(column.update, 1, text.isEmpty() ? "" : text.constData(),
                          static_cast<int>(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(column.update, 2, m_rowid);
        const int rc = sqlite3_step(column.update);
        sqlite3_reset(column.update);
        if (rc != SQLITE_DONE) {
            m_lastError = sqlite::message(m_db, rc);
            stored = false;
        }
    }
    // Cleared after a failure too, or the values would be stored under the rowid of the next
    // record.
    m_pending.clear();
    return stored;
}

bool RecordSetChannel::update()
{
    return m_open && storePending();
}

bool RecordSetChannel::close()
{
    if (!m_open)
        return true;
    bool ok = m_onRecord ? storePending() : true;
    m_pending.clear();
    leaveRecord();
    finalizeAll();
    const int rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        m_lastError = sqlite::message(m_db, rc);
        // A failed COMMIT can leave the transaction open, and the BEGIN of the next openTable()
        // would then fail.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        ok = false;
    }
    m_open = false;
    m_onRecord = false;
    return ok;
}

void RecordSetChannel::finalizeAll()
{
    // Finalizing a null statement does nothing, so this also cleans up when openTable() fails
    // halfway.
    sqlite3_finalize(m_first);
    sqlite3_finalize(m_next);
    m_first = m_next = nullptr;
    for (Column &column : m_columns)
        sqlite3_finalize(column.update);
    m_columns.clear();
}

} // namespace yz
