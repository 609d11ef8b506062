#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace yz {

// Encrypted copies of the bank kept beside it, made before an operation that removes or
// replaces many rows, and putting one of them back.
//
// A copy is taken through SQLite's online backup from a connection of its own, so it is a
// consistent state of the bank even while other connections have it open; it is encrypted
// with the bank's own password. Copies are named after the bank and the time they were made
// ("考题信息数据库-20261215-173000.kvt.bak"); only files of exactly that form are ever counted
// as copies or removed, and of them only the newest `Kept` stay.
namespace BankBackup {

inline constexpr int Kept = 3;

struct Made {
    bool ok = false;
    QString file;  // the new copy
    QString error; // why there is none
};

// Copies the bank and then drops the copies beyond the newest `Kept` (never the new one).
Made make(const QString &bankFile, const QString &password, const QDateTime &at);

// The name a copy made at `at` gets, in the bank's folder.
QString nameFor(const QString &bankFile, const QDateTime &at);
// The copies of this bank, newest first; other files in the folder are not looked at.
QStringList list(const QString &bankFile);
// When a copy was made, as its name says; invalid for a name that is not a copy's.
QDateTime madeAt(const QString &backupFile);

// Opens `file` with the password and runs the integrity check (`quick`: PRAGMA quick_check,
// which skips the index contents). Empty when the file is sound; otherwise what is wrong.
QString verify(const QString &file, const QString &password, bool quick = false);

struct Restored {
    bool ok = false;
    QString keptAside; // the name the replaced bank now has; empty when there was none
    QString error;
};

// Puts the copy `backupFile` in the bank's place. The copy must open with the password and
// pass the full integrity check first. The bank it replaces is never deleted: it keeps its
// bytes under a new name beside it ("考题信息数据库-恢复前-20261215-173000.kvt"), and so does a
// journal it left behind, which would otherwise be played back into the restored file. The
// copy itself stays where it is.
Restored restore(const QString &bankFile, const QString &backupFile, const QString &password, const QDateTime &at);

} // namespace BankBackup

} // namespace yz
