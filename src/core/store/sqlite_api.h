#pragma once

// The bank library is SQLCipher; its key functions are only declared when the codec
// switch is on, and the library is built with it.
#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <QString>
#include <memory>
#include <sqlite3.h>

namespace yz::sqlite {

// Statements and connections are released however the code that holds them leaves.
struct FinalizeStatement {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
struct CloseConnection {
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

// Prepares one statement; empty when it does not prepare.
inline Statement prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return {};
    }
    return Statement(statement);
}

// True for the codes of a bank that another connection holds longer than the busy timeout.
inline bool isBusy(int rc)
{
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// The connection's own message, or the library's text for a code when there is no connection.
// A bank held by another connection is said in words the user can act on.
inline QString message(sqlite3 *db, int rc)
{
    const QString text = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    if (isBusy(rc))
        return QStringLiteral("题库正被其他程序占用，等了几秒仍没有空出来（") + text + u'）';
    return text;
}

} // namespace yz::sqlite
