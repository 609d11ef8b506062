/*
 * Holds the SQL for the bank's one table and the work on the file as a whole: building a new
 * encrypted bank, opening it, emptying it and reading one record. openBank has createEmpty build a
 * missing file, then opens the channel on it and accepts it only if the table is there.
 * createEmpty uses a connection of its own on a temporary name and closes it before the file gets
 * its real name, so a half-built bank never appears under that name. upgradeSchema is a separate
 * step that needs a channel already open.
 */
#include "core/store/question_bank.h"

#include "core/platform/program_folder.h"
#include "core/store/bank_connection.h"
#include "core/store/sqlite_api.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

namespace yz {

namespace {

// AUTOINCREMENT keeps the IDs of deleted records from coming back, so a list row that
// still carries an old ID can never point at a newer record. The key rejects repeated IDs.
QByteArray createTable()
{
    // SQLite does not enforce the length in text(199), so the limit holds only because writers cut
    // the initials with storedInitials first.
    return "CREATE TABLE [考题信息] (ID INTEGER PRIMARY KEY AUTOINCREMENT, 题目 text, 答案 text, 照片 blob, "
           "首拼音 text(" +
           QByteArray::number(QuestionBank::InitialsLength) + "))";
}

bool buildEmptyBankAt(const QString &path, const QString &password, QString *cause)
{
    // Each step runs only while rc is still SQLITE_OK, so the first failure decides the result. A
    // partly written file is left for the caller to remove.
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The key is set before the first statement, so the table is written under it.
    if (rc == SQLITE_OK)
        rc = keyBankConnection(db, password);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, createTable().constData(), nullptr, nullptr, nullptr);
    // The message is read from the handle, so this has to come before the close.
    if (rc != SQLITE_OK)
        *cause = QStringLiteral("无法建立题库：") + sqlite::message(db, rc);
    // The close also runs after a failed open, since SQLite usually hands out a handle even then.
    // A close error counts only when all before it worked, which keeps the earlier cause.
    if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) {
        *cause = QStringLiteral("无法建立题库：关闭失败");
        rc = SQLITE_ERROR;
    }
    return rc == SQLITE_OK;
}

} // namespace

namespace QuestionBank {

QString table()
{
    return QStringLiteral("考题信息");
}

QString loadStatement()
{
    return QStringLiteral("select * from [考题信息] ");
}

QString listedColumnsStatement()
{
    return QStringLiteral("select ID, 题目, 答案, 首拼音 from [考题信息]");
}

QString upgradeStatement()
{
    return QStringLiteral("ALTER TABLE 考题信息 ADD COLUMN 首拼音 text(") + QString::number(InitialsLength) +
           u')';
}

QString busyNote(const StatementChannel &channel)
{
    if (!channel.lastFailedBusy())
        return {};
    return QStringLiteral("\r\n\r\n题库正被其他程序（另一个砚舟-题澜、ys 等）占用，等了几秒仍没有空出来。"
                          "您输入的内容都还在，稍后再试即可。");
}

bool clear(StatementChannel &channel)
{
    // Taking the write lock first: a deferred start could find another writer only after
    // reading, when waiting no longer helps.
    if (!channel.execute(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    if (channel.execute(QStringLiteral("DELETE FROM [考题信息]")) &&
        channel.execute(QStringLiteral("COMMIT")))
        return true;
    // Reached when the delete or the commit failed. A commit refused as busy leaves the
    // transaction open, and this ends it.
    channel.execute(QStringLiteral("ROLLBACK"));
    return false;
}

Record fetch(StatementChannel &channel, qint64 id)
{
    Record found;
    RecordSet record = channel.query(QStringLiteral("select * from [考题信息] where ID = ?"), {id});
    if (record.hasRecord()) {
        found.found = true;
        found.question = record.text(QStringLiteral("题目"));
        found.answer = record.text(QStringLiteral("答案"));
        found.picture = record.bytes(QStringLiteral("照片"));
    }
    record.close();
    return found;
}

QString file(const ProgramFolder &folder)
{
    return folder.bankFile();
}

bool createEmpty(const QString &file, const QString &password, QString *cause)
{
    if (password.isEmpty()) {
        *cause = QStringLiteral("题库密码为空");
        return false;
    }
    // exists() follows links and reports a dangling one as missing, hence the separate isSymLink()
    // test.
    const QFileInfo target(file);
    if (target.exists() || target.isSymLink()) {
        *cause = QStringLiteral("题库文件已存在：") + file;
        return false;
    }
    if (!QDir().mkpath(target.absolutePath())) {
        *cause = QStringLiteral("无法建立文件夹：") + target.absolutePath();
        return false;
    }
    // The temporary file sits in the target's own folder because a hard link cannot cross file
    // systems. For "a.kvt" the name is like ".a.kvt.new-1f3c".
    const QString aside = target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                          QStringLiteral(".new-") +
                          QString::number(QRandomGenerator::global()->generate(), 16);
    QFile::remove(aside);
    if (!buildEmptyBankAt(aside, password, cause)) {
        QFile::remove(aside);
        QFile::remove(aside + QStringLiteral("-journal"));
        return false;
    }
    // A hard link fails if the name is taken, even by a file that appeared a moment ago.
    std::error_code error;
    std::filesystem::create_hard_link(QFile::encodeName(aside).toStdString(),
                                      QFile::encodeName(file).toStdString(), error);
    // After a successful link this drops only the second name and the data stays under `file`;
    // after a failed one it deletes the build.
    QFile::remove(aside);
    if (error) {
        *cause = QStringLiteral("无法放置题库文件：") + QString::fromStdString(error.message());
        return false;
    }
    return true;
}

} // namespace QuestionBank

BankOpenResult openBank(StatementChannel &channel, const QString &file, const QString &password)
{
    // The status starts as Failed, so the early returns need to fill in only the cause.
    BankOpenResult result;
    bool created = false;
    if (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink()) {
        if (!QuestionBank::createEmpty(file, password, &result.cause))
            return result;
        created = true;
    }
    if (!channel.open(file, password)) {
        result.cause = channel.lastError();
        return result;
    }
    // count(*) gives one row even when nothing matches, so the number can be read without a
    // hasRecord() test.
    RecordSet tables = channel.query(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                                                    "AND name = ?1"),
                                     {QuestionBank::table()});
    if (tables.integer(1) != 1) {
        tables.close();
        channel.close();
        result.cause = QStringLiteral("文件中没有表“考题信息”，不是题库");
        return result;
    }
    result.status = created ? BankOpenResult::Created : BankOpenResult::Opened;
    return result;
}

void upgradeSchema(StatementChannel &channel)
{
    // Banks that already have the column refuse the statement; that refusal is expected.
    channel.execute(QuestionBank::upgradeStatement());
}

} // namespace yz
