/*
 * Imports rows inside one transaction that lasts from the constructor to finish(), so either the
 * whole import is kept or none of it. Rows go in through add() or addWithNewId(), whose true means
 * the import can go on, not that the row was stored. The first real failure rolls everything back,
 * and from then on m_valid makes the remaining calls return false.
 */
#include "core/store/question_import.h"

#include "core/store/question_edits.h"

namespace yz {

qint64 QuestionImport::parseId(QStringView text)
{
    // Zero can mean "no ID" because valid ones start at 1. Ten digits stay far below the qint64
    // limit, and leading zeros count towards the ten: " 007 " gives 7, but eleven digits are
    // refused whatever their value.
    const QStringView digits = text.trimmed();
    if (digits.isEmpty() || digits.size() > 10)
        return 0;
    qint64 value = 0;
    for (const QChar ch : digits) {
        if (ch < u'0' || ch > u'9')
            return 0;
        value = value * 10 + (ch.unicode() - u'0');
    }
    return value >= 1 && value <= LargestId ? value : 0;
}

QuestionImport::QuestionImport(StatementChannel &channel) : m_channel(channel)
{
    if (!channel.execute(QStringLiteral("begin immediate"))) {
        m_error = channel.lastError();
        return;
    }
    m_insert = std::make_unique<RepeatedStatement>(
        channel,
        QStringLiteral("insert into [考题信息] ([ID],[题目],[答案],[照片],[首拼音]) values (?,?,?,?,?)"));
    if (!m_insert->isValid()) {
        // The error is copied first because undo() destroys the statement that holds it.
        m_error = m_insert->lastError();
        undo();
        return;
    }
    m_valid = true;
}

QuestionImport::~QuestionImport()
{
    // An import dropped without finish() loses its rows. After finish() or a failure m_valid is
    // false and there is nothing to roll back.
    if (m_valid)
        undo();
}

bool QuestionImport::add(QStringView idText, const QString &question, const QString &answer,
                         const QByteArray &picture)
{
    if (!m_valid)
        return false;
    const qint64 id = parseId(idText);
    if (id == 0) {
        ++m_counts.badId;
        return true;
    }
    // A repeat within the file is told apart here: the bank would refuse it the same way,
    // but only after the statement had been run.
    if (m_seen.contains(id)) {
        ++m_counts.taken;
        return true;
    }
    switch (m_insert->run({id, question, answer, picture, QuestionEdits::initialsOf(question)})) {
    case RepeatedStatement::Done:
        m_seen.insert(id);
        ++m_counts.stored;
        return true;
    case RepeatedStatement::Refused:
        // A refused ID is remembered too, so its next repeat is counted without running the
        // statement.
        m_seen.insert(id);
        ++m_counts.taken;
        return true;
    case RepeatedStatement::Failed:
        break;
    }
    m_error = m_insert->lastError();
    undo();
    return false;
}

bool QuestionImport::addWithNewId(const QString &question, const QString &answer, const QByteArray &picture)
{
    if (!m_valid)
        return false;
    if (question.trimmed().isEmpty()) {
        ++m_counts.noQuestion;
        return true;
    }
    // Prepared for the first row that needs it, then reused for later ones.
    if (!m_insertNew) {
        m_insertNew = std::make_unique<RepeatedStatement>(
            m_channel, QStringLiteral("insert into [考题信息] ([题目],[答案],[照片],[首拼音]) values (?,?,?,?)"));
        if (!m_insertNew->isValid()) {
            m_error = m_insertNew->lastError();
            undo();
            return false;
        }
    }
    if (m_insertNew->run({question, answer, picture, QuestionEdits::initialsOf(question)}) ==
        RepeatedStatement::Done) {
        ++m_counts.stored;
        return true;
    }
    // Without a key of the file's own there is nothing the bank could refuse a row for.
    m_error = m_insertNew->lastError();
    undo();
    return false;
}

bool QuestionImport::finish()
{
    if (!m_valid)
        return false;
    // Both statements are released first, since SQLite refuses to commit while a write is still
    // pending.
    m_insert.reset();
    m_insertNew.reset();
    if (!m_channel.execute(QStringLiteral("commit"))) {
        m_error = m_channel.lastError();
        undo();
        return false;
    }
    m_valid = false;
    return true;
}

void QuestionImport::undo()
{
    m_insert.reset();
    m_insertNew.reset();
    m_channel.execute(QStringLiteral("rollback"));
    m_valid = false;
    // The stored rows are gone after the rollback, so five stored before a failure become 0. The
    // other counts describe the input and stay.
    m_counts.stored = 0;
}

} // namespace yz
