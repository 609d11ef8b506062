#include "core/store/bank_connection.h"

#include "core/store/sqlite_api.h"

#include <QFile>
#include <QFileInfo>

namespace yz {

namespace {

// Pages of 4 KiB halve the time a full load spends decrypting, compared with the 1 KiB
// pages this SQLCipher version uses by default. Every bank of the program is made this way.
constexpr const char *CipherPageSize = "PRAGMA cipher_page_size = 4096";

// Why a keyed file would not read. An encrypted page 1 looks like noise whether the key
// is wrong or the file is not a bank at all, so only the cases the header gives away are
// told apart.
QString diagnose(const QString &file, int rc)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("无法读取题库文件：") + f.errorString();
    const QByteArray head = f.read(16);
    if (head.isEmpty())
        return QStringLiteral("题库文件是空文件，不是题库");
    if (head.startsWith(QByteArrayLiteral("SQLite format 3")))
        return QStringLiteral("文件是未加密的 SQLite 数据库，不是题库");
    if (rc == SQLITE_CORRUPT)
        return QStringLiteral("题库文件已损坏");
    if (f.size() < 1024 || f.size() % 1024 != 0)
        return QStringLiteral("文件不是题库，或已损坏");
    return QStringLiteral("题库密码错误，或文件不是题库、已损坏");
}

} // namespace

QString bankBusyCause()
{
    return QStringLiteral("题库文件被占用");
}

sqlite3 *openBankConnection(const QString &file, const QString &password, QString *cause)
{
    const QFileInfo info(file);
    if (!info.exists()) {
        *cause = QStringLiteral("题库文件不存在：") + file;
        return nullptr;
    }
    if (!info.isFile()) {
        *cause = QStringLiteral("题库路径不是文件：") + file;
        return nullptr;
    }
    if (info.size() == 0) {
        // SQLite would take an empty file for an empty database and start writing into it.
        *cause = QStringLiteral("题库文件是空文件，不是题库");
        return nullptr;
    }
    if (password.isEmpty()) {
        // An empty key would switch encryption off and open the file as plain SQLite.
        *cause = QStringLiteral("题库密码为空");
        return nullptr;
    }

    sqlite3 *opened = nullptr;
    // No SQLITE_OPEN_CREATE: a missing or vanished file must never come back as an empty one.
    // A connection is only ever used by one thread at a time, so it needs no lock of its own
    // around every call: reading a million rows makes tens of millions of them.
    int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &opened,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite::Connection db(opened);
    if (rc != SQLITE_OK) {
        *cause = QStringLiteral("无法打开题库文件：") + sqlite::message(db.get(), rc);
        return nullptr;
    }
    rc = keyBankConnection(db.get(), password);
    if (rc != SQLITE_OK) {
        *cause = QStringLiteral("无法设置题库密码：") + sqlite::message(db.get(), rc);
        return nullptr;
    }
    sqlite3_busy_timeout(db.get(), BankBusyTimeoutMs);

    // Keying is lazy; the first read of the schema is what proves the password.
    rc = sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        *cause = sqlite::isBusy(rc) ? bankBusyCause() : diagnose(file, rc);
        return nullptr;
    }
    return db.release();
}

int keyBankConnection(sqlite3 *db, const QString &password)
{
    const QByteArray key = password.toUtf8();
    const int rc = sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
    if (rc != SQLITE_OK)
        return rc;
    return sqlite3_exec(db, CipherPageSize, nullptr, nullptr, nullptr);
}

} // namespace yz
