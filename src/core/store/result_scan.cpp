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
    if (!m_open) {
        // Nothing changed the bank since the copy was read or last told of a change: the copy
        // lists it exactly as a read would, without reading it.
        if (m_mirror.isFreshAt(changeStamp()))
            return listWhole();
        // Taken before the read: a change that slips in between makes the mirror look stale,
        // never fresh.
        m_loadStamp = changeStamp();
        // Only the listed and searched columns: pictures stay on disk. A table without
        // them by name is read whole, by the position of its columns.
        m_records = m_channel.query(QuestionBank::listedColumnsStatement());
        if (!m_records.isValid())
            m_records = m_channel.query(QuestionBank::loadStatement());
        m_open = true;
        return scan(true);
    }
    return scan(false);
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
    // so a record whose ID is 0 is listed like any other. Texts go straight from the store's
    // UTF-8 into the columns; the full load keeps them as the mirror as well.
    MirrorColumns read;
    const int initialsColumn = fullLoad ? m_records.columnIndex(QStringLiteral("首拼音")) : 0;
    qint64 lastId = 0;
    bool complete = true;
    while (m_records.hasRecord()) {
        lastId = m_records.integer(1);
        // On a record, a NULL column reads as a null string and empty text as an empty one.
        complete = read.questions->appendUtf8(m_records.storedText(2), m_records.isNull(2), lastId) &&
                   read.answers->appendUtf8(m_records.storedText(3), m_records.isNull(3)) && complete;
        if (fullLoad) {
            // Before the column is added, a pinyin search finds nothing, as if it were NULL.
            const bool initialsNull = initialsColumn == 0 || m_records.isNull(initialsColumn);
            complete = read.initials->appendUtf8(initialsNull ? QByteArrayView() : m_records.storedText(initialsColumn),
                                                 initialsNull) &&
                       complete;
        }
        m_records.moveNext();
    }
    const qsizetype rows = read.rowCount();
    if (rows > 0)
        m_lastId = QString::number(lastId);
    if (fullLoad) {
        if (complete && m_records.isValid() && m_records.error().isEmpty())
            m_mirror.load(read, m_loadStamp, m_channel.likePatternLimit());
        else
            m_mirror.invalidate();
    }

    std::vector<int> listed(static_cast<size_t>(rows));
    for (qsizetype row = 0; row < rows; ++row)
        listed[static_cast<size_t>(row)] = static_cast<int>(row);
    m_lists.questions.appendShown(read.questions, listed);
    m_lists.answers.appendShown(read.answers, listed);
    end();
    return outcomeOf(rows);
}

ScanOutcome ResultScan::listWhole()
{
    return listMirrored(m_mirror.presentRows());
}

ScanOutcome ResultScan::listMirrored(const std::vector<int> &rows)
{
    m_lists.questions.appendShown(m_mirror.questionColumn(), rows);
    m_lists.answers.appendShown(m_mirror.answerColumn(), rows);
    return outcomeOf(static_cast<qsizetype>(rows.size()));
}

ScanOutcome ResultScan::outcomeOf(qsizetype appended)
{
    ScanOutcome outcome;
    outcome.appended = static_cast<int>(appended);
    outcome.exhausted = outcome.appended > 0;
    return outcome;
}

ChangeStamp ResultScan::changeStamp() const
{
    return stampOf(m_channel);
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
