#include "core/store/result_scan.h"

#include "core/store/question_bank.h"
#include "core/store/result_lists.h"
#include "core/store/statement_channel.h"

#include <optional>
#include <thread>
#include <vector>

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

namespace {

// The bytes of a run of records as the store handed them over, to be decoded elsewhere.
class RawBatch {
public:
    using Text = std::optional<QByteArrayView>;

    void add(qint64 id, Text question, Text answer, Text initials)
    {
        Row row;
        row.id = id;
        put(row.texts[0], question);
        put(row.texts[1], answer);
        put(row.texts[2], initials);
        m_rows.push_back(row);
    }
    // Large enough to keep the decoder busy, small enough to stay in the cache.
    bool isFull() const { return m_rows.size() >= 8192; }
    qsizetype rowCount() const { return static_cast<qsizetype>(m_rows.size()); }
    void clear()
    {
        m_rows.clear();
        m_bytes.clear();
    }

    bool decodeInto(MirrorColumns &columns, bool withInitials) const
    {
        bool complete = true;
        TextColumn *targets[3] = {columns.questions.get(), columns.answers.get(), columns.initials.get()};
        for (const Row &row : m_rows) {
            for (int i = 0; i < (withInitials ? 3 : 2); ++i) {
                const Span &span = row.texts[i];
                const QByteArrayView bytes(m_bytes.data() + span.offset, span.size);
                complete = targets[i]->appendUtf8(bytes, span.isNull, i == 0 ? row.id : 0) && complete;
            }
        }
        return complete;
    }

private:
    struct Span {
        size_t offset = 0;
        qsizetype size = 0;
        bool isNull = true;
    };
    struct Row {
        qint64 id = 0;
        Span texts[3];
    };

    void put(Span &span, Text text)
    {
        span.offset = m_bytes.size();
        span.isNull = !text.has_value();
        span.size = text ? text->size() : 0;
        if (text && !text->isEmpty())
            m_bytes.insert(m_bytes.end(), text->data(), text->data() + text->size());
    }

    std::vector<char> m_bytes;
    std::vector<Row> m_rows;
};

} // namespace

ScanOutcome ResultScan::scan(bool fullLoad)
{
    // The scan stops at the real end of the records rather than at a repeated or zero ID,
    // so a record whose ID is 0 is listed like any other. Texts go straight from the store's
    // UTF-8 into the columns; the full load keeps them as the mirror as well.
    MirrorColumns read;
    const int initialsColumn = fullLoad ? m_records.columnIndex(QStringLiteral("首拼音")) : 0;
    qint64 lastId = 0;
    // This thread steps through the records and copies their bytes into a batch; a second one
    // decodes the batch before into the columns meanwhile. Two batches take turns, so the
    // columns only ever grow on one thread at a time.
    RawBatch batches[2];
    int filling = 0;
    std::thread decoder;
    bool complete = true;
    bool decoded = true;
    auto hand = [&](RawBatch &batch) {
        if (decoder.joinable())
            decoder.join();
        complete = complete && decoded;
        decoder = std::thread([&read, &batch, &decoded, fullLoad] { decoded = batch.decodeInto(read, fullLoad); });
    };
    while (m_records.hasRecord()) {
        RawBatch &batch = batches[filling];
        lastId = m_records.integer(1);
        // On a record, a NULL column reads as a null string and empty text as an empty one.
        // Before the initials column is added, a pinyin search finds nothing, as if it were NULL.
        const bool initialsNull = !fullLoad || initialsColumn == 0 || m_records.isNull(initialsColumn);
        batch.add(lastId, m_records.isNull(2) ? std::nullopt : std::optional(m_records.storedText(2)),
                  m_records.isNull(3) ? std::nullopt : std::optional(m_records.storedText(3)),
                  initialsNull ? std::nullopt : std::optional(m_records.storedText(initialsColumn)));
        m_records.moveNext();
        if (batch.isFull()) {
            hand(batch);
            // hand() waited for the other batch to be decoded: it can be filled again.
            filling ^= 1;
            batches[filling].clear();
        }
    }
    if (batches[filling].rowCount() > 0)
        hand(batches[filling]);
    if (decoder.joinable())
        decoder.join();
    complete = complete && decoded;
    const qsizetype rows = read.rowCount();
    if (rows > 0)
        m_lastId = QString::number(lastId);
    if (fullLoad) {
        if (complete && m_records.isValid() && m_records.error().isEmpty())
            m_mirror.load(read, m_loadStamp, m_channel.likePatternLimit());
        else
            m_mirror.invalidate();
    }

    const SharedRows listed = firstRows(rows);
    m_lists.questions.appendShown(read.questions, listed);
    m_lists.answers.appendShown(read.answers, listed);
    ScanOutcome outcome = outcomeOf(rows);
    if (fullLoad && m_channel.isOpen())
        outcome.readError = m_records.isValid() ? m_records.error() : m_channel.lastError();
    end();
    return outcome;
}

ScanOutcome ResultScan::listWhole()
{
    return listMirrored(std::make_shared<std::vector<int>>(m_mirror.presentRows()));
}

ScanOutcome ResultScan::listMirrored(const SharedRows &rows)
{
    m_lists.questions.appendShown(m_mirror.questionColumn(), rows);
    m_lists.answers.appendShown(m_mirror.answerColumn(), rows);
    return outcomeOf(static_cast<qsizetype>(rows->size()));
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
