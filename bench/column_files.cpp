/*
 * Copies three text columns of a bank into line-based text files. writeMissingColumnFiles walks
 * the Copies table, gets the target path from columnFile and hands a column without a file to
 * writeColumn, which streams the rows through appendLine into a buffer. The bank is opened at the
 * first missing file and the connection then reused, so a complete folder needs neither bank nor
 * password.
 */
#include "column_files.h"

#include "core/store/bank_connection.h"
#include "core/store/sqlite_api.h"

#include <QByteArray>
#include <QFile>
#include <array>

namespace yz::bench {

namespace {

struct ColumnCopy {
    const char *column;
    const char *fileName;
};

// Both public functions work from this table, so a new entry gets its path and its copy together.
constexpr std::array Copies{ColumnCopy{"题目", "questions.txt"}, ColumnCopy{"答案", "answers.txt"},
                            ColumnCopy{"首拼音", "initials.txt"}};

// One record's text as one line.
void appendLine(QByteArray &out, const char *text, int bytes)
{
    // SQL NULL arrives as a null pointer and gives an empty line, so line n stays the nth record.
    QByteArray line(text ? text : "", text ? bytes : 0);
    // The pair goes first so that it becomes one space: "a\r\nb\nc" ends as "a b c".
    line.replace("\r\n", " ");
    line.replace('\r', ' ');
    line.replace('\n', ' ');
    out += line;
    out += '\n';
}

bool writeColumn(sqlite3 *db, const ColumnCopy &copy, const QString &target, QString *error)
{
    const QByteArray sql = QByteArrayLiteral("SELECT ") + copy.column + " FROM 考题信息 ORDER BY ID";
    const sqlite::Statement rows = sqlite::prepare(db, sql.constData());
    if (!rows) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    // Written under another name first, so an interrupted run leaves no copy that looks whole.
    const QString part = target + QStringLiteral(".part");
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = file.errorString();
        return false;
    }
    QByteArray buffer;
    int rc = SQLITE_ROW;
    bool written = true;
    while (written && (rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        appendLine(buffer, reinterpret_cast<const char *>(sqlite3_column_text(rows.get(), 0)),
                   sqlite3_column_bytes(rows.get(), 0));
        // Written out at 1 MiB, so memory use does not grow with the bank.
        if (buffer.size() >= (1 << 20)) {
            written = file.write(buffer) == buffer.size();
            buffer.clear();
        }
    }
    written = written && file.write(buffer) == buffer.size();
    // Closing flushes what QFile still buffers, so the test below also sees a failure there.
    file.close();
    if (rc != SQLITE_DONE || !written || file.error() != QFileDevice::NoError) {
        *error = rc != SQLITE_DONE ? QString::fromUtf8(sqlite3_errmsg(db)) : file.errorString();
        QFile::remove(part);
        return false;
    }
    // QFile::rename does not overwrite, so `target` must not exist; the caller has checked that.
    if (!QFile::rename(part, target)) {
        *error = QStringLiteral("cannot rename ") + part;
        QFile::remove(part);
        return false;
    }
    return true;
}

} // namespace

QString columnFile(const QString &folder, const QString &column)
{
    for (const ColumnCopy &copy : Copies) {
        if (column == QString::fromUtf8(copy.column))
            return folder + QLatin1Char('/') + QLatin1String(copy.fileName);
    }
    return {};
}

bool writeMissingColumnFiles(const QString &bank, const QString &password, const QString &folder,
                             QString *error)
{
    sqlite::Connection db;
    for (const ColumnCopy &copy : Copies) {
        const QString target = columnFile(folder, QString::fromUtf8(copy.column));
        if (QFile::exists(target))
            continue;
        if (!db) {
            db.reset(openBankConnection(bank, password, error));
            if (!db)
                return false;
        }
        // Copies finished before a failure stay, and the next run goes on with the missing ones.
        if (!writeColumn(db.get(), copy, target, error))
            return false;
    }
    return true;
}

} // namespace yz::bench
