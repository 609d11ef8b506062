/*
 * Makes time-stamped encrypted copies of a bank file beside it, checks a file for damage and puts
 * a copy back in the bank's place. Making and restoring share one path: the online backup writes
 * the whole database to a randomly named part file in the bank's folder, and that file moves to
 * its final name once it is complete and closed. Names in a numbered series are claimed by hard
 * links, which fail on an existing name. No state is kept between calls; copies are found again by
 * parsing the file names in the folder.
 */
#include "core/store/bank_backup.h"

#include "core/store/bank_connection.h"
#include "core/store/sqlite_api.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <system_error>

namespace yz::BankBackup {

namespace {

// Fixed width, eight digits, a dash and six digits: backupPattern and madeAt match exactly this
// shape, so the three must change together.
constexpr const char *StampFormat = "yyyyMMdd-HHmmss";
// Copies made within the same second are told apart by "-2", "-3" ...
constexpr int MostInOneSecond = 99;

std::filesystem::path pathOf(const QString &file)
{
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

// A new name for the same bytes; false when the name is taken (nothing is ever replaced).
bool linkAs(const QString &existing, const QString &name, QString *error)
{
    std::error_code failed;
    // Unlike a rename, creating a link fails when the name exists, so check and claim are one
    // step. Both names must lie on the same file system.
    std::filesystem::create_hard_link(pathOf(existing), pathOf(name), failed);
    if (failed && error)
        *error = QString::fromStdString(failed.message());
    return !failed;
}

bool isTaken(const QString &name)
{
    // exists() follows links and is false for a dangling one, which still occupies the name;
    // isSymLink() catches that case.
    return QFileInfo::exists(name) || QFileInfo(name).isSymLink();
}

// What a failed write means to the user; the library's own text follows it.
QString writeFailure(sqlite3 *db, int rc)
{
    const QString detail = sqlite::message(db, rc);
    // The library reports a write that ran out of room as a plain I/O error unless the
    // system said ENOSPC; the system's own code tells the cases apart.
    switch (db ? sqlite3_system_errno(db) : 0) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("磁盘已满（") + detail + u'）';
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("无法在文件夹中写入文件（") + detail + u'）';
    default:
        break;
    }
    // The low byte of an extended result code is its primary code: 526 (SQLITE_CANTOPEN_ISDIR) &
    // 0xff gives 14, SQLITE_CANTOPEN.
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("磁盘已满（") + detail + u'）';
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return QStringLiteral("无法在文件夹中写入文件（") + detail + u'）';
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("题库正被其他程序占用（") + detail + u'）';
    default:
        return detail;
    }
}

// A keyed copy of the database behind `source` at `target` (a new file), page by page
// through the online backup: whatever other connections do meanwhile, the copy is one
// committed state of the bank.
bool copyInto(sqlite3 *source, const QString &target, const QString &password, QString *error)
{
    sqlite3 *opened = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(target).constData(), &opened,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Owned before rc is looked at, because sqlite3_open_v2 usually hands out a handle even when
    // it fails, and that one must be closed too.
    sqlite::Connection copy(opened);
    // The key and page size have to be set before the backup writes the first page.
    if (rc == SQLITE_OK)
        rc = keyBankConnection(copy.get(), password);
    if (rc != SQLITE_OK) {
        *error = writeFailure(copy.get(), rc);
        return false;
    }
    sqlite3_backup *backup = sqlite3_backup_init(copy.get(), "main", source, "main");
    // A failed init leaves its error in the destination connection, so the message is read from
    // the copy, not from the source.
    if (!backup) {
        *error = writeFailure(copy.get(), sqlite3_errcode(copy.get()));
        return false;
    }
    // A writer that is committing holds the bank for a moment; the copy waits as long as
    // any other connection would.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // -1 asks for all remaining pages in one step, so the loop normally repeats just for a
        // lock. With the limit of 5000 ms, a busy step at 4990 ms sleeps 20 ms and is tried again;
        // if it is still busy at 5010 ms, the loop ends with that code.
        rc = sqlite3_backup_step(backup, -1);
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && waited.elapsed() < BankBusyTimeoutMs) {
            sqlite3_sleep(20);
            continue;
        }
        if (rc != SQLITE_OK)
            break;
    }
    // Needed after failed steps as well, since it frees the backup and its hold on the source. It
    // does not report a step that ended busy or locked, so rc is checked as well as this result.
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        *error = writeFailure(copy.get(), rc);
        return false;
    }
    if (finished != SQLITE_OK) {
        *error = writeFailure(copy.get(), finished);
        return false;
    }
    // Closed by hand, because a destructor could not report a failing close.
    rc = sqlite3_close(copy.release());
    if (rc != SQLITE_OK) {
        *error = writeFailure(nullptr, rc);
        return false;
    }
    return true;
}

// The same folder means the same file system, which the later link or rename needs. The leading
// dot and the ".part-" ending keep the file out of backupPattern, so an unfinished one is neither
// listed nor pruned as a copy.
QString partName(const QString &bankFile)
{
    const QFileInfo bank(bankFile);
    return bank.absolutePath() + QStringLiteral("/.") + bank.fileName() + QStringLiteral(".part-") +
           QString::number(QRandomGenerator::global()->generate(), 16);
}

void removeWithJournal(const QString &file)
{
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-journal"));
}

// For "bank.kvt" with suffix ".bak", n = 1 gives "bank-20261215-173000.kvt.bak" and n = 2 gives
// "bank-20261215-173000-2.kvt.bak". The name is split at its last dot, and backupPattern must
// split it the same way.
QString stamped(const QString &bankFile, const QString &middle, const QString &suffix, const QDateTime &at, int n)
{
    const QFileInfo bank(bankFile);
    QString name = bank.absolutePath() + u'/' + bank.completeBaseName() + u'-' + middle +
                   at.toString(QString::fromLatin1(StampFormat));
    if (n > 1)
        name += u'-' + QString::number(n);
    return name + u'.' + bank.suffix() + suffix;
}

// Links `part` under the first free name of the series; empty when none is free.
QString placeUnderFreeName(const QString &part, const std::function<QString(int)> &nameOf, QString *error)
{
    for (int n = 1; n <= MostInOneSecond; ++n) {
        const QString name = nameOf(n);
        if (isTaken(name))
            continue;
        // The link decides, not the check above it. If it fails while the name is still free, the
        // cause is something else, such as a file system without hard links, and further numbers
        // would not help. After a lost race *error may be set although a later name succeeds, so
        // callers go by the returned name.
        if (linkAs(part, name, error))
            return name;
        if (isTaken(name))
            continue; // taken a moment ago by someone else
        return {};
    }
    *error = QStringLiteral("同一秒内的文件名都已用完");
    return {};
}

// Group 1 is the stamp, group 2 the optional number, whose two digits cover MostInOneSecond. The
// bank's name is escaped because it may hold characters with a meaning in a pattern. Banks set
// aside by restore have extra text before the stamp and no ".bak", so they do not match.
QRegularExpression backupPattern(const QString &bankFile)
{
    const QFileInfo bank(bankFile);
    return QRegularExpression(u'^' + QRegularExpression::escape(bank.completeBaseName()) +
                              QStringLiteral("-(\\d{8}-\\d{6})(?:-(\\d{1,2}))?\\.") +
                              QRegularExpression::escape(bank.suffix()) + QStringLiteral("\\.bak$"));
}

struct Found {
    QString file;
    QDateTime at;
    int n = 1;
};

QList<Found> found(const QString &bankFile)
{
    const QFileInfo bank(bankFile);
    const QRegularExpression pattern = backupPattern(bankFile);
    QList<Found> copies;
    const QStringList names = QDir(bank.absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            continue;
        Found copy;
        copy.file = bank.absolutePath() + u'/' + name;
        copy.at = QDateTime::fromString(match.captured(1), QString::fromLatin1(StampFormat));
        copy.n = match.captured(2).isEmpty() ? 1 : match.captured(2).toInt();
        // Digits of the right shape may still be no date, such as month 13; such a file is not
        // counted as a copy and so is not pruned.
        if (copy.at.isValid())
            copies.append(copy);
    }
    // Newest first. Within one second the higher number is the later copy, compared as a number so
    // that "-10" comes before "-2".
    std::sort(copies.begin(), copies.end(), [](const Found &a, const Found &b) {
        return a.at != b.at ? a.at > b.at : a.n > b.n;
    });
    return copies;
}

// The newest copies stay; the one just made stays even when the clock says it is older.
void prune(const QString &bankFile, const QString &made)
{
    const QList<Found> copies = found(bankFile);
    // Starts at 1 because the new copy has its place already. With Kept = 3, the first two others
    // in the list stay and the rest are removed.
    int kept = 1;
    for (const Found &copy : copies) {
        if (copy.file == made)
            continue;
        if (kept < Kept) {
            ++kept;
            continue;
        }
        QFile::remove(copy.file);
    }
}

} // namespace

QString nameFor(const QString &bankFile, const QDateTime &at)
{
    // Gives the first name of the series; make moves on to "-2" and so on when this one is taken.
    return stamped(bankFile, QString(), QStringLiteral(".bak"), at, 1);
}

QStringList list(const QString &bankFile)
{
    QStringList files;
    for (const Found &copy : found(bankFile))
        files.append(copy.file);
    return files;
}

QDateTime madeAt(const QString &backupFile)
{
    const QFileInfo info(backupFile);
    // The pattern needs a bank name; any base name before the stamp will do.
    const QRegularExpression stamp(QStringLiteral("-(\\d{8}-\\d{6})(?:-\\d{1,2})?\\.[^.]*\\.bak$"));
    const QRegularExpressionMatch match = stamp.match(info.fileName());
    return match.hasMatch() ? QDateTime::fromString(match.captured(1), QString::fromLatin1(StampFormat))
                            : QDateTime();
}

Made make(const QString &bankFile, const QString &password, const QDateTime &at)
{
    Made made;
    QString cause;
    const sqlite::Connection source(openBankConnection(bankFile, password, &cause));
    if (!source) {
        made.error = QStringLiteral("无法读取题库：") + cause;
        return made;
    }
    const QString part = partName(bankFile);
    if (!copyInto(source.get(), part, password, &cause)) {
        removeWithJournal(part);
        made.error = QStringLiteral("备份文件写入失败：") + cause;
        return made;
    }
    made.file = placeUnderFreeName(part, [&](int n) { return stamped(bankFile, {}, QStringLiteral(".bak"), at, n); },
                                   &cause);
    // After a successful link the bytes have two names and this drops the temporary one; after a
    // failure it deletes the unused copy.
    QFile::remove(part);
    if (made.file.isEmpty()) {
        made.error = QStringLiteral("无法放置备份文件：") + cause;
        return made;
    }
    made.ok = true;
    // Runs only after the new copy is in place, so a failed attempt costs no older copy.
    prune(bankFile, made.file);
    return made;
}

QString verify(const QString &file, const QString &password, bool quick)
{
    QString cause;
    const sqlite::Connection db(openBankConnection(file, password, &cause));
    if (!db)
        return cause;
    QStringList problems;
    {
        const sqlite::Statement check =
            sqlite::prepare(db.get(), quick ? "PRAGMA quick_check" : "PRAGMA integrity_check");
        if (!check)
            return sqlite::message(db.get(), SQLITE_ERROR);
        int rc;
        while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
            const QString line = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(check.get(), 0)));
            // A sound database yields the single row "ok"; otherwise the rows describe the
            // problems found.
            if (line != QStringLiteral("ok"))
                problems.append(line);
        }
        // A check that broke off counts as a problem, or an unreadable file could pass with no
        // rows.
        if (rc != SQLITE_DONE)
            problems.append(sqlite::message(db.get(), rc));
    }
    if (problems.isEmpty()) {
        const sqlite::Statement table = sqlite::prepare(
            db.get(), "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '考题信息'");
        if (!table || sqlite3_step(table.get()) != SQLITE_ROW || sqlite3_column_int(table.get(), 0) != 1)
            problems.append(QStringLiteral("文件中没有表“考题信息”，不是题库"));
    }
    return problems.join(u'\n');
}

Restored restore(const QString &bankFile, const QString &backupFile, const QString &password, const QDateTime &at)
{
    Restored restored;
    // Canonical paths resolve links and relative parts, so the bank is recognised under another
    // spelling too.
    if (QFileInfo(backupFile).canonicalFilePath() == QFileInfo(bankFile).canonicalFilePath()) {
        restored.error = QStringLiteral("备份文件就是题库本身");
        return restored;
    }
    if (const QString problems = verify(backupFile, password); !problems.isEmpty()) {
        restored.error = QStringLiteral("备份文件不能使用：") + problems;
        return restored;
    }

    QString cause;
    const QString part = partName(bankFile);
    {
        // The block closes the backup file's connection before the swap begins. What goes into
        // place is a fresh copy, so the backup keeps its own name and bytes.
        const sqlite::Connection source(openBankConnection(backupFile, password, &cause));
        if (!source || !copyInto(source.get(), part, password, &cause)) {
            removeWithJournal(part);
            restored.error = QStringLiteral("无法写出恢复的题库：") + cause;
            return restored;
        }
    }

    // While the swap is made nobody may be writing the bank. A bank that no longer opens
    // cannot be locked; it is not written to either.
    sqlite::Connection current;
    const QString journal = bankFile + QStringLiteral("-journal");
    bool journalMoved = false;
    if (isTaken(bankFile)) {
        current.reset(openBankConnection(bankFile, password, &cause));
        // Waits up to BankBusyTimeoutMs for other connections, then refuses. The transaction stays
        // open across the renames and writes nothing.
        if (current && sqlite3_exec(current.get(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            QFile::remove(part);
            restored.error = QStringLiteral("题库正在被使用，请先关闭砚舟-题澜：") +
                             sqlite::message(current.get(), sqlite3_errcode(current.get()));
            return restored;
        }
        // The old bank gets a second name and keeps its first, so until the rename below replaces
        // it, bankFile still leads to the old bytes.
        restored.keptAside = placeUnderFreeName(
            bankFile, [&](int n) { return stamped(bankFile, QStringLiteral("恢复前-"), {}, at, n); }, &cause);
        if (restored.keptAside.isEmpty()) {
            QFile::remove(part);
            restored.error = QStringLiteral("无法把原来的题库改名保留：") + cause;
            return restored;
        }
        // A journal belongs to the bytes it was written for: it goes with them.
        if (isTaken(journal)) {
            // Done before the swap, so the restored file never stands beside the old journal.
            std::error_code failed;
            std::filesystem::rename(pathOf(journal), pathOf(restored.keptAside + QStringLiteral("-journal")), failed);
            if (failed) {
                QFile::remove(restored.keptAside); // the bank still has its own name
                QFile::remove(part);
                restored.keptAside.clear();
                restored.error = QStringLiteral("无法把原来题库的日志文件改名保留：") +
                                 QString::fromStdString(failed.message());
                return restored;
            }
            journalMoved = true;
        }
    }
    std::error_code failed;
    // Replaces the old bank's name in one step; its bytes live on under keptAside.
    std::filesystem::rename(pathOf(part), pathOf(bankFile), failed);
    if (failed) {
        QFile::remove(part);
        if (journalMoved) {
            std::error_code ignored;
            std::filesystem::rename(pathOf(restored.keptAside + QStringLiteral("-journal")), pathOf(journal), ignored);
        }
        // Undoes the second name only while the bank still has its first; otherwise this would
        // delete the last name of the old bytes.
        if (!restored.keptAside.isEmpty() && isTaken(bankFile))
            QFile::remove(restored.keptAside);
        restored.keptAside.clear();
        restored.error = QStringLiteral("无法把恢复的题库放到位：") + QString::fromStdString(failed.message());
        return restored;
    }
    // Ends the exclusive lock only now that the new file is in place.
    current.reset();
    restored.ok = true;
    return restored;
}

} // namespace yz::BankBackup
