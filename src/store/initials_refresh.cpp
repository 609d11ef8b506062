/*
 * Brings the stored initials in line with the given ones, inside one transaction on a connection
 * of its own. One scan of the table compares each listed record and collects those that differ;
 * these are then updated and committed together. A failure on the way rolls everything back, and
 * ok becomes true only after the COMMIT.
 */
#include "store/initials_refresh.h"

#include "store/bank_connection.h"
#include "store/sqlite_api.h"

#include <QHash>
#include <utility>
#include <vector>

namespace yz {

namespace {

// Closes what it holds however the refresh leaves.
struct Connection {
    sqlite3 *db = nullptr;
    // Closing null does nothing, and neither does finalizing it, so a failed open or prepare needs
    // no extra check.
    ~Connection() { sqlite3_close_v2(db); }
};

struct Statement {
    sqlite3_stmt *statement = nullptr;
    ~Statement() { sqlite3_finalize(statement); }
};

bool prepare(sqlite3 *db, const char *sql, Statement &into)
{
    return sqlite3_prepare_v2(db, sql, -1, &into.statement, nullptr) == SQLITE_OK;
}

QString storedText(sqlite3_stmt *statement, int column)
{
    const auto *text = static_cast<const char16_t *>(sqlite3_column_text16(statement, column));
    // Asked after the text, so that the count fits the UTF-16 form: "ab" gives 4 bytes, 2 units.
    const int bytes = sqlite3_column_bytes16(statement, column);
    return QString::fromUtf16(text, bytes / 2);
}

} // namespace

InitialsRefreshResult refreshStoredInitials(const QString &file, const QString &password,
                                            const QList<qint64> &ids, const QStringList &initials)
{
    InitialsRefreshResult result;
    Connection connection;
    connection.db = openBankConnection(file, password, &result.error);
    if (!connection.db)
        return result;
    sqlite3 *db = connection.db;

    QHash<qint64, qsizetype> rowOfId;
    // Ids and initials pair up by position, up to the shorter list: 5 ids and 4 initials give 4
    // pairs. An ID that occurs twice keeps its last position.
    const qsizetype rows = std::min(ids.size(), initials.size());
    rowOfId.reserve(rows);
    for (qsizetype i = 0; i < rows; ++i)
        rowOfId.insert(ids.at(i), i);

    auto fail = [&](int rc) {
        // Taken before the ROLLBACK, which would replace the connection's last error.
        result.error = sqlite::message(db, rc);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        result.ok = false;
        result.written = 0;
        return result;
    };

    // Reading and writing in one write transaction: nothing can change between the comparison
    // and the update.
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // No transaction is open yet, so there is nothing to roll back.
        result.error = sqlite::message(db, rc);
        return result;
    }

    // The differing records are gathered first and written after the scan has ended, so the
    // scan never walks a table that changes under it.
    std::vector<std::pair<qint64, QString>> changes;
    {
        Statement scan;
        if (!prepare(db, "SELECT ID, 首拼音 FROM 考题信息", scan))
            return fail(sqlite3_errcode(db));
        while ((rc = sqlite3_step(scan.statement)) == SQLITE_ROW) {
            const auto found = rowOfId.constFind(sqlite3_column_int64(scan.statement, 0));
            if (found == rowOfId.constEnd())
                continue;
            // The cut comes before the comparison; otherwise initials longer than
            // StoredInitialsLength would differ from their stored form at every run.
            const QString wanted = initials.at(*found).left(StoredInitialsLength);
            // A NULL column differs from empty initials: the pinyin search finds "" but not NULL.
            const bool isNull = sqlite3_column_type(scan.statement, 1) == SQLITE_NULL;
            if (isNull || storedText(scan.statement, 1) != wanted)
                changes.emplace_back(found.key(), wanted);
        }
        if (rc != SQLITE_DONE)
            return fail(rc);
    }

    if (!changes.empty()) {
        Statement update;
        if (!prepare(db, "UPDATE 考题信息 SET 首拼音 = ? WHERE ID = ?", update))
            return fail(sqlite3_errcode(db));
        for (const auto &[id, text] : changes) {
            // The length is in bytes: 3 letters give 6.
            sqlite3_bind_text16(update.statement, 1, text.utf16(), static_cast<int>(text.size() * 2),
                                SQLITE_TRANSIENT);
            sqlite3_bind_int64(update.statement, 2, id);
            rc = sqlite3_step(update.statement);
            // The reset readies the statement for the next record; rc keeps the step's result.
            sqlite3_reset(update.statement);
            if (rc != SQLITE_DONE)
                return fail(rc);
        }
    }

    rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return fail(rc);
    result.ok = true;
    result.written = static_cast<int>(changes.size());
    return result;
}

} // namespace yz
