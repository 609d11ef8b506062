/*
 * Writes single-record changes to the bank and passes them on to an optional mirror. The three
 * changes share one pattern: take a change stamp, run the statement, take a second stamp and hand
 * both to the mirror. If the mirror does not accept the change it is invalidated, while the result
 * still tells only what happened in the bank.
 */
#include "core/store/question_edits.h"

#include "core/store/bank_mirror.h"
#include "core/store/pinyin_initials.h"
#include "core/store/question_bank.h"
#include "core/store/record_set.h"
#include "core/store/statement_channel.h"

namespace yz::QuestionEdits {

QString initialsOf(const QString &question)
{
    return QuestionBank::storedInitials(pinyinInitials(QStringView(question)));
}

bool insert(StatementChannel &channel, const QString &question, const QString &answer,
            const QByteArray &picture, BankMirror *mirror)
{
    // This stamp must be taken before the statement runs, or it would already include the change.
    // Without a mirror no stamp is read.
    const ChangeStamp before = mirror ? stampOf(channel) : ChangeStamp();
    const QString initials = initialsOf(question);
    if (!channel.execute(
            QStringLiteral("insert into [考题信息] ([题目],[答案],[照片],[首拼音]) values (?,?,?,?)"),
            {question, answer, picture, initials}))
        return false;
    if (mirror) {
        // Read before any other insert on the channel could replace it.
        const qint64 key = channel.lastInsertId();
        const ChangeStamp after = stampOf(channel);
        // The new record's ID is its key only where ID is the table's key column.
        RecordSet stored = channel.query(QStringLiteral("select ID from 考题信息 where rowid = ?"), {key});
        // A null or differing ID means the key cannot stand for the record's ID, so recordInserted
        // is skipped and the mirror invalidated.
        const bool idIsKey = stored.hasRecord() && !stored.isNull(1) && stored.integer(1) == key;
        stored.close();
        if (!idIsKey || !mirror->recordInserted(key, question, answer, initials, before, after))
            mirror->invalidate();
    }
    return true;
}

bool update(StatementChannel &channel, qint64 id, const QString &question, const QString &answer,
            const QByteArray &picture, BankMirror *mirror)
{
    const ChangeStamp before = mirror ? stampOf(channel) : ChangeStamp();
    // The changed-row count is read only after the statement succeeded, since a failed one would
    // leave an earlier count. SQLite counts matched rows, so saving identical values still returns
    // true.
    const QString initials = initialsOf(question);
    // A record that is no longer there changes nothing; that is no success either.
    const bool changed =
        channel.execute(QStringLiteral("update 考题信息 set 题目=?,答案=?,[照片]=?,首拼音=? where [ID]=?"),
                        {question, answer, picture, initials, id}) &&
        channel.changes() > 0;
    if (changed && mirror && !mirror->recordUpdated(id, question, answer, initials, before, stampOf(channel)))
        mirror->invalidate();
    return changed;
}

bool remove(StatementChannel &channel, qint64 id, BankMirror *mirror)
{
    const ChangeStamp before = mirror ? stampOf(channel) : ChangeStamp();
    const bool removed =
        channel.execute(QStringLiteral("delete from 考题信息 where ID=?"), {id}) && channel.changes() > 0;
    if (removed && mirror && !mirror->recordRemoved(id, before, stampOf(channel)))
        mirror->invalidate();
    return removed;
}

} // namespace yz::QuestionEdits
