#include "store/result_scan.h"

#include "store/question_bank.h"
#include "store/result_lists.h"
#include "store/statement_channel.h"

namespace yz {

ResultScan::ResultScan(StatementChannel &channel, ResultLists &lists) : m_channel(channel), m_lists(lists)
{
}

ScanOutcome ResultScan::run()
{
    if (!m_open) {
        m_records = m_channel.query(QuestionBank::loadStatement());
        m_open = true;
    }
    return scan();
}

ScanOutcome ResultScan::continueWith(RecordSet records)
{
    m_records = std::move(records);
    m_open = true;
    return scan();
}

ScanOutcome ResultScan::scan()
{
    // The scan stops at the real end of the records rather than at a repeated or zero ID,
    // so a record whose ID is 0 is listed like any other.
    QStringList questions;
    QStringList answers;
    QList<qint64> ids;
    while (m_records.hasRecord()) {
        const qint64 id = m_records.integer(1);
        questions.append(m_records.text(2));
        answers.append(m_records.text(3));
        ids.append(id);
        m_records.moveNext();
    }
    if (!ids.isEmpty())
        m_lastId = QString::number(ids.constLast());

    ScanOutcome outcome;
    outcome.appended = static_cast<int>(ids.size());
    outcome.exhausted = outcome.appended > 0;
    m_lists.questions.appendRows(std::move(questions), std::move(ids));
    m_lists.answers.appendRows(std::move(answers));
    end();
    return outcome;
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
