#include "core/store/result_scan.h"

#include "core/store/question_bank.h"
#include "core/store/result_lists.h"
#include "core/store/statement_channel.h"

namespace yz {

ResultScan::ResultScan(StatementChannel &channel, ResultLists &lists) : m_channel(channel), m_lists(lists)
{
}

ScanOutcome ResultScan::run()
{
    bool fullLoad = false;
    if (!m_open) {
        // Taken before the read: a change that slips in between makes the mirror look stale,
        // never fresh.
        m_loadStamp = changeStamp();
        m_records = m_channel.query(QuestionBank::loadStatement());
        m_open = true;
        fullLoad = true;
    }
    return scan(fullLoad);
}

ScanOutcome ResultScan::continueWith(RecordSet records)
{
    m_records = std::move(records);
    m_open = true;
    return scan(false);
}

ScanOutcome ResultScan::scan(bool fullLoad)
{
    // The scan stops at the real end of the records rather than at a repeated or zero ID,
    // so a record whose ID is 0 is listed like any other.
    QStringList questions;
    QStringList answers;
    QList<qint64> ids;
    // The full load fills the mirror in the same pass; the lists and the mirror share the
    // question and answer strings.
    MirrorColumns mirrored;
    const int initialsColumn = fullLoad ? m_records.columnIndex(QStringLiteral("首拼音")) : 0;
    while (m_records.hasRecord()) {
        const qint64 id = m_records.integer(1);
        questions.append(m_records.text(2));
        answers.append(m_records.text(3));
        ids.append(id);
        if (fullLoad) {
            // On a record, a NULL column reads as a null string and empty text as an empty one.
            mirrored.questionNull.push_back(questions.constLast().isNull());
            mirrored.answerNull.push_back(answers.constLast().isNull());
            // Before the column is added, a pinyin search finds nothing, as if it were NULL.
            const bool initialsNull = initialsColumn == 0 || m_records.isNull(initialsColumn);
            mirrored.appendInitials(initialsNull ? QByteArrayView() : m_records.storedText(initialsColumn),
                                    initialsNull);
        }
        m_records.moveNext();
    }
    if (!ids.isEmpty())
        m_lastId = QString::number(ids.constLast());
    if (fullLoad) {
        if (m_records.isValid() && m_records.error().isEmpty()) {
            mirrored.ids = ids;
            mirrored.questions = questions;
            mirrored.answers = answers;
            m_mirror.load(std::move(mirrored), m_loadStamp, m_channel.likePatternLimit());
        } else {
            m_mirror.invalidate();
        }
    }

    ScanOutcome outcome;
    outcome.appended = static_cast<int>(ids.size());
    outcome.exhausted = outcome.appended > 0;
    m_lists.questions.appendRows(std::move(questions), std::move(ids));
    m_lists.answers.appendRows(std::move(answers));
    end();
    return outcome;
}

ScanOutcome ResultScan::listMirrored(const QList<int> &rows)
{
    QStringList questions;
    QStringList answers;
    QList<qint64> ids;
    questions.reserve(rows.size());
    answers.reserve(rows.size());
    ids.reserve(rows.size());
    for (const int row : rows) {
        questions.append(m_mirror.question(row));
        answers.append(m_mirror.answer(row));
        ids.append(m_mirror.id(row));
    }
    ScanOutcome outcome;
    outcome.appended = static_cast<int>(ids.size());
    outcome.exhausted = outcome.appended > 0;
    m_lists.questions.appendRows(std::move(questions), std::move(ids));
    m_lists.answers.appendRows(std::move(answers));
    return outcome;
}

ChangeStamp ResultScan::changeStamp() const
{
    return ChangeStamp{m_channel.totalChanges(), m_channel.dataVersion(), m_channel.opening()};
}

void ResultScan::end()
{
    m_records.close();
    m_open = false;
    m_lastId.clear();
}

QString countLabelText(int rows)
{
    return QStringLiteral(" 当前题目总共：") + QString::number(rows) + QStringLiteral(" 条");
}

} // namespace yz
