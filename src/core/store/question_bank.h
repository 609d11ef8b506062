#pragma once

#include "core/store/statement_channel.h"

#include <QByteArray>
#include <QString>

namespace yz {

class ProgramFolder;

// The bank file, its one table and the statements every part of the program shares.
namespace QuestionBank {

// The longest pinyin initials the bank keeps (the column is text(199)).
inline constexpr qsizetype InitialsLength = 199;
// Computed initials as the bank keeps them: cut to InitialsLength characters.
inline QString storedInitials(const QString &computed)
{
    return computed.size() > InitialsLength ? computed.left(InitialsLength) : computed;
}

// "考题信息": ID, 题目, 答案, 照片, 首拼音 in this order; the load reads by position.
QString table();
// Every record in the table's natural (rowid) order; the trailing space is part of it.
QString loadStatement();
// The same records with only ID, question, answer and initials, in that order; it fails on
// a table that lacks one of them by name.
QString listedColumnsStatement();
// Adds 首拼音 to banks made before it existed; refused (harmlessly) where it exists.
QString upgradeStatement();
// "date/考题信息数据库.kvt" in the program folder.
QString file(const ProgramFolder &folder);

// Makes a new, empty encrypted bank with the full table at `file` (and its folder).
// Never replaces an existing file: the bank is built aside and linked into place only
// if nothing is there yet.
bool createEmpty(const QString &file, const QString &password, QString *cause);

// One record as the record display shows it.
struct Record {
    bool found = false;
    QString question;
    QString answer;
    QByteArray picture;
};

// Added to the message of an edit that failed because another connection held the bank
// (StatementChannel::lastFailedBusy); empty otherwise.
QString busyNote(const StatementChannel &channel);

// Deletes every record in one transaction; the table keeps its structure. True only when
// the rows are gone.
bool clear(StatementChannel &channel);

// The record with this ID, fetched by its key: records that share a question each keep
// their own answer and picture.
Record fetch(StatementChannel &channel, qint64 id);

} // namespace QuestionBank

struct BankOpenResult {
    enum Status { Opened, Created, Failed };
    Status status = Failed;
    QString cause; // why it failed; empty otherwise
};

// Opens the bank on the channel. A missing file is created empty first (with its folder);
// an existing file that will not open is left exactly as it is.
BankOpenResult openBank(StatementChannel &channel, const QString &file, const QString &password);

// Runs the upgrade statement; a bank that already has the column keeps it unchanged.
void upgradeSchema(StatementChannel &channel);

} // namespace yz
