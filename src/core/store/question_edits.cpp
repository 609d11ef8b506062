#include "core/store/question_edits.h"

#include "core/store/pinyin_initials.h"
#include "core/store/question_bank.h"
#include "core/store/statement_channel.h"

namespace yz::QuestionEdits {

QString initialsOf(const QString &question)
{
    return QuestionBank::storedInitials(pinyinInitials(QStringView(question)));
}

bool insert(StatementChannel &channel, const QString &question, const QString &answer,
            const QByteArray &picture)
{
    return channel.execute(
        QStringLiteral("insert into [考题信息] ([题目],[答案],[照片],[首拼音]) values (?,?,?,?)"),
        {question, answer, picture, initialsOf(question)});
}

bool update(StatementChannel &channel, qint64 id, const QString &question, const QString &answer,
            const QByteArray &picture)
{
    // A record that is no longer there changes nothing; that is no success either.
    return channel.execute(QStringLiteral("update 考题信息 set 题目=?,答案=?,[照片]=?,首拼音=? where [ID]=?"),
                           {question, answer, picture, initialsOf(question), id}) &&
           channel.changes() > 0;
}

bool remove(StatementChannel &channel, qint64 id)
{
    return channel.execute(QStringLiteral("delete from 考题信息 where ID=?"), {id}) && channel.changes() > 0;
}

} // namespace yz::QuestionEdits
