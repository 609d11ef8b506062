#pragma once

#include <QString>

struct sqlite3;

namespace yz {

// How long a connection waits for another connection's write before it gives up with "busy".
// Every connection to a bank gets it, so the program, its entry window, a second copy of the
// program and the companion tool can share one file.
inline constexpr int BankBusyTimeoutMs = 5000;

// The cause openBankConnection gives when another connection held the file past the wait:
// the file is sound, only busy.
QString bankBusyCause();

// Opening an existing encrypted bank file, shared by every kind of connection. On success
// the handle is keyed and proven to decrypt; on failure *cause says what went wrong and the
// file has not been written to.
sqlite3 *openBankConnection(const QString &file, const QString &password, QString *cause);

// Keys a freshly opened handle the way every bank is encrypted. Returns an SQLite code.
int keyBankConnection(sqlite3 *db, const QString &password);

} // namespace yz
