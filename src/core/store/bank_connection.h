#pragma once

#include <QString>

struct sqlite3;

namespace yz {

// Opening an existing encrypted bank file, shared by every kind of connection. On success
// the handle is keyed and proven to decrypt; on failure *cause says what went wrong and the
// file has not been written to.
sqlite3 *openBankConnection(const QString &file, const QString &password, QString *cause);

// Keys a freshly opened handle the way every bank is encrypted. Returns an SQLite code.
int keyBankConnection(sqlite3 *db, const QString &password);

} // namespace yz
