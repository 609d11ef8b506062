#pragma once

// The bank library is SQLCipher; its key functions are only declared when the codec
// switch is on, and the library is built with it.
#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <QString>
#include <sqlite3.h>

namespace yz::sqlite {

// The connection's own message, or the library's text for a code when there is no connection.
inline QString message(sqlite3 *db, int rc)
{
    if (db)
        return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(rc));
}

} // namespace yz::sqlite
