/*
 * Turns SQL text and QVariant parameters into SQLite calls on one connection. Single statements go
 * through prepareUnbound(), which compiles and checks the text, then prepare(), which binds
 * values; execute() steps the result to its end, while query() hands it to a RecordSet.
 * RepeatedStatement compiles once through the same prepareUnbound() and rebinds on each run(),
 * using the channel's connection for its error texts. Failures come back as return values, with
 * the reason in the last-error string of the object that was called.
 */
#include "core/store/statement_channel.h"

#include "core/store/bank_connection.h"
#include "core/store/reading_match.h"
#include "core/store/sqlite_api.h"

namespace yz {

namespace {

bool bind(sqlite3_stmt *statement, int index, const QVariant &value)
{
    // With Qt 6 a QVariant holding a null QString is not itself null, so it gets past this test
    // and is stored as empty text.
    if (value.isNull())
        return sqlite3_bind_null(statement, index) == SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // An empty picture stays an empty value, not NULL.
        if (bytes.isEmpty())
            return sqlite3_bind_zeroblob(statement, index, 0) == SQLITE_OK;
        // SQLITE_TRANSIENT makes SQLite take its own copy; `bytes` is gone when this function
        // returns, before the statement is stepped.
        return sqlite3_bind_blob64(statement, index, bytes.constData(),
                                   static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return sqlite3_bind_int64(statement, index, value.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble()) == SQLITE_OK;
    // Types without a case, dates for instance, are stored as whatever toString() makes of them.
    // The pointer must not be null even for empty text, since SQLite would bind NULL then.
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text64(statement, index, text.isEmpty() ? "" : text.constData(),
                                   static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8) == SQLITE_OK;
    }
    }
}

// Semicolons count as blank, so "DELETE FROM t;; " passes as one statement, but a comment after
// the first semicolon does not.
bool onlyWhitespace(const char *text)
{
    for (; *text; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n' && *text != ';')
            return false;
    }
    return true;
}

// Openings are numbered across the process, so two channels never share a number either.
quint64 nextOpening()
{
    // Counting starts at 1, which keeps 0 free to mean "no connection".
    static quint64 last = 0;
    return ++last;
}

} // namespace

StatementChannel::~StatementChannel()
{
    close();
}

bool StatementChannel::open(const QString &file, const QString &password)
{
    // The earlier connection goes first, so a failed open leaves the channel closed rather than on
    // the old file.
    close();
    m_lastError.clear();
    m_db = openBankConnection(file, password, &m_lastError);
    if (m_db) {
        m_file = file;
        m_opening = nextOpening();
        // The pinyin search by readings asks the bank with it while the mirror is behind.
        addReadingFunction(m_db);
    }
    return m_db != nullptr;
}

void StatementChannel::close()
{
    if (!m_db)
        return;
    // Plain sqlite3_close would refuse while a statement is unfinalized; the v2 call defers the
    // release until the last one is finalized.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_file.clear();
    m_opening = 0;
}

sqlite3_stmt *StatementChannel::prepareUnbound(const QString &sql)
{
    if (!m_db) {
        m_lastError = QStringLiteral("题库没有打开");
        return nullptr;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *prepared = nullptr;
    const char *tail = nullptr;
    // The length includes the terminating zero, which spares SQLite a copy of the text. `tail`
    // points into `text`, so it is only good while `text` lives.
    int rc = sqlite3_prepare_v2(m_db, text.constData(), static_cast<int>(text.size()) + 1, &prepared, &tail);
    sqlite::Statement statement(prepared);
    // SQLite reports OK with no statement for text that is empty or only a comment, hence the
    // second test.
    if (rc != SQLITE_OK || !statement) {
        m_lastError = rc != SQLITE_OK ? sqlite::message(m_db, rc) : QStringLiteral("空语句");
        return nullptr;
    }
    // One statement per call: nothing may ride along behind it.
    if (tail && !onlyWhitespace(tail)) {
        m_lastError = QStringLiteral("一次只能执行一条语句");
        return nullptr;
    }
    return statement.release();
}

sqlite3_stmt *StatementChannel::prepare(const QString &sql, const QVariantList &params)
{
    sqlite::Statement statement(prepareUnbound(sql));
    if (!statement)
        return nullptr;
    // SQLite would treat an unbound parameter as NULL without complaint, so a wrong count is
    // refused here.
    if (params.size() != sqlite3_bind_parameter_count(statement.get())) {
        m_lastError = QStringLiteral("参数个数与语句不符");
        return nullptr;
    }
    for (int i = 0; i < params.size(); ++i) {
        if (!bind(statement.get(), i + 1, params.at(i))) {
            m_lastError = sqlite::message(m_db, SQLITE_ERROR);
            return nullptr;
        }
    }
    return statement.release();
}

bool StatementChannel::execute(const QString &sql, const QVariantList &params)
{
    // Both results are reset first, so a failure while preparing leaves the busy flag false; only
    // the stepping below sets it.
    m_lastError.clear();
    m_lastBusy = false;
    const sqlite::Statement statement(prepare(sql, params));
    if (!statement)
        return false;
    int rc;
    do {
        rc = sqlite3_step(statement.get());
    } while (rc == SQLITE_ROW);
    if (rc != SQLITE_DONE) {
        m_lastError = sqlite::message(m_db, rc);
        m_lastBusy = sqlite::isBusy(rc);
    }
    return rc == SQLITE_DONE;
}

RecordSet StatementChannel::query(const QString &sql, const QVariantList &params)
{
    m_lastError.clear();
    sqlite3_stmt *statement = prepare(sql, params);
    if (!statement)
        return RecordSet();
    // The raw statement is passed on and not finalized here. The busy flag is left alone, so it
    // still speaks of the last execute().
    RecordSet records(statement);
    if (!records.error().isEmpty()) {
        m_lastError = records.error();
        return RecordSet();
    }
    return records;
}

qint64 StatementChannel::changes() const
{
    // SQLite keeps the count of the latest INSERT, UPDATE or DELETE, so a CREATE TABLE leaves the
    // earlier number standing.
    return m_db ? sqlite3_changes(m_db) : 0;
}

qint64 StatementChannel::lastInsertId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

qint64 StatementChannel::totalChanges() const
{
    // 0 is a real count on a fresh connection, so -1 marks the missing one.
    return m_db ? sqlite3_total_changes(m_db) : -1;
}

qint64 StatementChannel::dataVersion()
{
    if (!m_db)
        return -1;
    // The value does not move for this connection's own commits; totalChanges() covers those.
    const sqlite::Statement statement = sqlite::prepare(m_db, "PRAGMA data_version");
    if (!statement)
        return -1;
    return sqlite3_step(statement.get()) == SQLITE_ROW ? sqlite3_column_int64(statement.get(), 0) : -1;
}

RepeatedStatement::RepeatedStatement(StatementChannel &channel, const QString &sql) : m_channel(channel)
{
    m_statement = channel.prepareUnbound(sql);
    if (!m_statement)
        m_lastError = channel.lastError();
}

RepeatedStatement::~RepeatedStatement()
{
    sqlite3_finalize(m_statement);
}

RepeatedStatement::Outcome RepeatedStatement::run(const QVariantList &params)
{
    m_lastError.clear();
    if (!m_statement) {
        m_lastError = QStringLiteral("语句没有准备好");
        return Failed;
    }
    // A finished run returns without a reset, and SQLite refuses to bind to a statement that was
    // stepped and not reset.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    if (params.size() != sqlite3_bind_parameter_count(m_statement)) {
        m_lastError = QStringLiteral("参数个数与语句不符");
        return Failed;
    }
    for (int i = 0; i < params.size(); ++i) {
        if (!bind(m_statement, i + 1, params.at(i))) {
            m_lastError = sqlite::message(m_channel.m_db, SQLITE_ERROR);
            return Failed;
        }
    }
    int rc;
    do {
        rc = sqlite3_step(m_statement);
    } while (rc == SQLITE_ROW);
    if (rc == SQLITE_DONE)
        return Done;
    m_lastError = sqlite::message(m_channel.m_db, rc);
    // The step's code says only "constraint"; the extended code tells a refused row from a
    // store that cannot write.
    const int extended = sqlite3_extended_errcode(m_channel.m_db);
    // The message and extended code are read before this reset, which ends the failed run so that
    // it holds nothing open until the next one. The low byte is the primary code: a unique
    // violation, 2067, gives 2067 & 0xff = 19, SQLITE_CONSTRAINT.
    sqlite3_reset(m_statement);
    return (extended & 0xff) == SQLITE_CONSTRAINT ? Refused : Failed;
}

int StatementChannel::likePatternLimit() const
{
    // A limit of -1 asks for the current value without changing it.
    return m_db ? sqlite3_limit(m_db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1) : 0;
}

} // namespace yz
