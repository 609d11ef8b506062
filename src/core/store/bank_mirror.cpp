#include "core/store/bank_mirror.h"

#include "core/store/like_pattern.h"
#include "core/store/pinyin_initials.h"
#include "core/store/question_bank.h"
#include "core/store/reading_match.h"
#include "core/store/statement_channel.h"

#include <QVariant>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#if defined(Q_OS_LINUX)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace yz {

namespace {

// A cut at the stored length can split a surrogate pair; what the bank keeps of half a pair
// is not known here.
bool hasLoneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (ch.isSurrogate())
            return true;
    }
    return false;
}

// The text as the bank hands it back after it was bound as UTF-8.
QString asStored(const QString &text)
{
    return QString::fromUtf8(text.toUtf8());
}

// Whether binding the text stores NULL, by the same rule the statements bind it.
bool bindsNull(const QString &text)
{
    return QVariant(text).isNull();
}

// Writes one record's three texts into its row (`row` == rowCount() appends one).
bool storeRow(MirrorColumns &columns, qsizetype row, qint64 id, const QString &question, const QString &answer,
              const QString &initials)
{
    const QString texts[3] = {asStored(question), asStored(answer), asStored(initials)};
    const QString *sources[3] = {&question, &answer, &initials};
    TextColumn *targets[3] = {columns.questions.get(), columns.answers.get(), columns.initials.get()};
    for (int i = 0; i < 3; ++i) {
        const bool isNull = bindsNull(*sources[i]);
        const bool stored = row == targets[i]->rowCount()
                                ? targets[i]->append(texts[i], isNull, i == 0 ? id : 0)
                                : targets[i]->replace(row, texts[i], isNull);
        if (!stored)
            return false;
    }
    return true;
}

// Texts whose pattern is more than a plain run: wildcards, or a U+0000 that ends the pattern
// early (LikePattern), so that a longer text need not find less.
bool hasWildcard(QStringView text)
{
    return text.contains(QLatin1Char('%')) || text.contains(QLatin1Char('_')) || text.contains(QChar(0));
}

QString foldedAscii(QStringView text)
{
    QString folded = text.toString();
    for (QChar &ch : folded) {
        if (ch >= u'A' && ch <= u'Z')
            ch = QChar(ch.unicode() + (u'a' - u'A'));
    }
    return folded;
}

// Below this many rows a second thread costs more than it saves.
constexpr qsizetype SplitRows = 20000;
// Rows searched before their share of hits decides how the rest is searched.
constexpr qsizetype MarkingProbeRows = 2048;
// Units of text searched as one run at most before the share of hits is known.
constexpr qsizetype RunUnits = qsizetype(1) << 16;

// Buffers of hits handed back by searches whose results nobody holds any more. A search over
// a million rows writes megabytes of hits; on freshly mapped memory the page faults alone
// cost more than the search itself.
class RowBufferPool {
public:
    static RowBufferPool &instance()
    {
        static RowBufferPool pool;
        return pool;
    }
    // The rows [first, last) in a buffer of their own.
    std::vector<int> copyOf(const int *first, const int *last)
    {
        std::vector<int> buffer;
        const auto rows = static_cast<size_t>(last - first);
        {
            const std::lock_guard lock(m_mutex);
            auto fits = std::find_if(m_free.begin(), m_free.end(),
                                     [&](const std::vector<int> &b) { return b.capacity() >= rows; });
            if (fits != m_free.end()) {
                buffer = std::move(*fits);
                m_free.erase(fits);
            }
        }
        buffer.assign(first, last);
        return buffer;
    }
    void give(std::vector<int> &&buffer)
    {
        if (buffer.capacity() < KeptRows)
            return;
        const std::lock_guard lock(m_mutex);
        if (m_free.size() < KeptBuffers)
            m_free.push_back(std::move(buffer));
    }

    // Room to write up to `rows` hits into before their count is known. It is not cleared:
    // clearing a million rows' room took longer than a selective search.
    struct Scratch {
        std::unique_ptr<int[]> data;
        size_t rows = 0;
    };
    Scratch takeScratch(qsizetype rows)
    {
        const size_t wanted = std::max<size_t>(static_cast<size_t>(rows), 1);
        {
            const std::lock_guard lock(m_mutex);
            if (m_scratch.data && m_scratch.rows >= wanted)
                return std::exchange(m_scratch, Scratch());
        }
        return Scratch{std::unique_ptr<int[]>(new int[wanted]), wanted};
    }
    void giveScratch(Scratch &&scratch)
    {
        if (scratch.rows < KeptRows)
            return;
        const std::lock_guard lock(m_mutex);
        // Searches run one at a time, on the window's thread: the largest room is kept for the
        // next search over the whole bank.
        if (scratch.rows > m_scratch.rows)
            m_scratch = std::move(scratch);
    }

private:
    static constexpr size_t KeptRows = 1 << 16;
    static constexpr size_t KeptBuffers = 3;
    std::mutex m_mutex;
    std::vector<std::vector<int>> m_free;
    Scratch m_scratch;
};

// The hits as shared rows; when the last holder lets go, the buffer goes back to the pool.
SharedRows shareRows(const int *first, const int *last)
{
    return SharedRows(new std::vector<int>(RowBufferPool::instance().copyOf(first, last)), [](std::vector<int> *rows) {
        RowBufferPool::instance().give(std::move(*rows));
        delete rows;
    });
}

} // namespace

ChangeStamp stampOf(StatementChannel &channel)
{
    return ChangeStamp{channel.totalChanges(), channel.dataVersion(), channel.opening()};
}

namespace {

// Rows of a run that hold a match, from the marks of the places where matches begin: a row
// holds one when a mark lies in it early enough that the match ends inside it. No branch
// depends on the text, so rows that mostly match cost as little as rows that do not.
void rowsFromMarks(const TextColumn &column, const quint64 *marks, const char16_t *start, qsizetype wanted,
                   qsizetype first, qsizetype last, int *&hits)
{
    // Plain pointers in locals: stores of hits must not make the loop reload them.
    const char16_t *const *begins = column.begins().data();
    const quint32 *sizes = column.sizes().data();
    const quint8 *flags = column.flags().data();
    int *out = hits;
    for (qsizetype row = first; row <= last; ++row) {
        const qsizetype from = begins[row] - start;
        // The places where a match inside the row can begin: none in a NULL, and in a text
        // holding a U+0000 only before it, where the bank's LIKE stops reading.
        qsizetype searched = sizes[row];
        if (flags[row] != 0) [[unlikely]]
            searched = (flags[row] & TextColumn::NullFlag) ? 0 : column.likeView(row).size();
        const qsizetype span = searched - wanted + 1;
        quint64 found = 0;
        if (span > 0 && span <= 64) {
            const qsizetype word = from / 64;
            const int shift = static_cast<int>(from % 64);
            // Shifting by 1 and then 63 - shift keeps the shift below 64 when shift is 0.
            const quint64 window = (marks[word] >> shift) | ((marks[word + 1] << 1) << (63 - shift));
            found = window & (~quint64(0) >> (64 - span));
        } else if (span > 64) {
            const qsizetype lastPlace = from + span - 1;
            found = marks[from / 64] >> (from % 64);
            for (qsizetype word = from / 64 + 1; word < lastPlace / 64; ++word)
                found |= marks[word];
            found |= marks[lastPlace / 64] & (~quint64(0) >> (63 - lastPlace % 64));
        }
        *out = static_cast<int>(row);
        out += found != 0 ? 1 : 0;
    }
    hits = out;
}

// Rows [from, to) of a column whose texts lie one after another in memory are searched as one
// long text: the vectorised search runs on without stopping at every row, and each hit is
// given to the row it lies in. A match that runs over the end of a row is none. While hits
// are few the search skips from each hit to the end of its row; once they prove many, every
// place of a run is marked first and the rows read their hits from the marks.
void matchLiteralRuns(const TextColumn &column, const LikePattern &like, qsizetype from, qsizetype to, int *&out)
{
    const auto &begins = column.begins();
    const auto &sizes = column.sizes();
    const qsizetype wanted = like.literalSize();
    int *const firstHit = out;
    bool marking = false;
    std::vector<quint64> marks;
    qsizetype row = from;
    while (row < to) {
        // The run: as long as each text starts where the one before ends; while the share of
        // hits is still being learnt, short enough that it is known early.
        qsizetype last = row;
        const char16_t *start = begins[static_cast<size_t>(row)];
        const char16_t *end = start + sizes[static_cast<size_t>(row)];
        while (last + 1 < to && begins[static_cast<size_t>(last + 1)] == end && (marking || end - start < RunUnits)) {
            ++last;
            end += sizes[static_cast<size_t>(last)];
        }
        if (marking) {
            marks.resize(static_cast<size_t>(LikePattern::markWords(end - start)));
            like.markLiteral(QStringView(start, end - start), marks.data());
            rowsFromMarks(column, marks.data(), start, wanted, row, last, out);
            row = last + 1;
            continue;
        }
        struct Walk {
            const TextColumn &column;
            const std::vector<const char16_t *> &begins;
            const std::vector<quint32> &sizes;
            int *&out;
            const char16_t *start;
            qsizetype wanted;
            qsizetype cursor;
        } walk{column, begins, sizes, out, start, wanted, row};
        like.forEachLiteral(QStringView(start, end - start), 0, [](void *context, qsizetype found) -> qsizetype {
            Walk &w = *static_cast<Walk *>(context);
            const qsizetype first = found - w.wanted;
            // The row the match starts in (rows of no length hold no start).
            while (w.begins[static_cast<size_t>(w.cursor)] + w.sizes[static_cast<size_t>(w.cursor)] <= w.start + first)
                ++w.cursor;
            const char16_t *rowEnd = w.begins[static_cast<size_t>(w.cursor)] + w.sizes[static_cast<size_t>(w.cursor)];
            if (w.start + found > rowEnd)
                return first + 1;
            // The bank's LIKE stops at a U+0000; a match after one is none, nor any later one.
            const qsizetype searched = w.column.likeView(w.cursor).size();
            const bool beforeZero = w.start + found <= w.begins[static_cast<size_t>(w.cursor)] + searched;
            if (beforeZero && !w.column.isNull(w.cursor))
                *w.out++ = static_cast<int>(w.cursor);
            // On from the end of the row: one hit per row is enough.
            const qsizetype next = rowEnd - w.start;
            ++w.cursor;
            return next;
        }, &walk);
        row = last + 1;
        // More than one row in six: marking every place is cheaper than stopping at each hit.
        const qsizetype searched = row - from;
        if (searched >= MarkingProbeRows && (out - firstHit) * 6 > searched)
            marking = true;
    }
}

// One thread kept for the second half of the searches. A thread started for each search was
// put on the searching thread's own core about every other time, and began only once the first
// half was done: the search ran one half after the other. A waiting thread is woken on the core
// that is free. Used by one search at a time; a search on another thread meanwhile starts a
// thread of its own.
class SecondHalf {
public:
    static SecondHalf &instance()
    {
        static SecondHalf helper;
        return helper;
    }

    // Starts `work` on the kept thread, unless another search has it.
    bool start(std::function<void()> work)
    {
        if (!m_user.try_lock())
            return false;
        {
            const std::lock_guard lock(m_mutex);
            if (!m_thread.joinable())
                m_thread = std::thread([this] { serve(); });
            m_work = std::move(work);
            m_done = false;
        }
        m_wake.notify_one();
        return true;
    }
    // Waits for the work start() gave.
    void finish()
    {
        {
            std::unique_lock lock(m_mutex);
            m_finished.wait(lock, [this] { return m_done; });
            m_work = nullptr;
        }
        m_user.unlock();
    }

    ~SecondHalf()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    SecondHalf() = default;

    void serve()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || (m_work && !m_done); });
            if (m_stop)
                return;
            lock.unlock();
            m_work();
            lock.lock();
            m_done = true;
            m_finished.notify_one();
        }
    }

    std::mutex m_user;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    std::function<void()> m_work;
    bool m_done = true;
    bool m_stop = false;
    std::thread m_thread;
};

// Runs `part(from, to, out)` over [0, count), on two threads for large counts, each half
// writing its hits in place; answers the hits in order. Each of the `count` items writes at
// most `hitsPerItem` hits.
template<typename Part>
SharedRows splitOverTwo(qsizetype count, Part part, qsizetype hitsPerItem = 1)
{
    RowBufferPool &pool = RowBufferPool::instance();
    RowBufferPool::Scratch scratch = pool.takeScratch(count * hitsPerItem);
    int *const all = scratch.data.get();
    int *end = nullptr;
    if (count * hitsPerItem < SplitRows || std::thread::hardware_concurrency() < 2) {
        end = part(0, count, all);
    } else {
        const qsizetype middle = count / 2;
        int *secondEnd = nullptr;
        auto second = [&] { secondEnd = part(middle, count, all + middle * hitsPerItem); };
        SecondHalf &kept = SecondHalf::instance();
        int *firstEnd = nullptr;
        if (kept.start(second)) {
            // The second half writes into this frame: it is waited for however the first ends.
            const struct Finish {
                SecondHalf &kept;
                ~Finish() { kept.finish(); }
            } waiting{kept};
            firstEnd = part(0, middle, all);
        } else {
            std::thread helper(second);
            firstEnd = part(0, middle, all);
            helper.join();
        }
        end = std::copy(all + middle * hitsPerItem, secondEnd, firstEnd);
    }
    SharedRows hits = shareRows(all, end);
    pool.giveScratch(std::move(scratch));
    return hits;
}

} // namespace

SharedRows matchColumn(const TextColumn &column, QStringView text, const std::vector<int> *within,
                       const UnitPresence *presence)
{
    const LikePattern like(text);
    const bool runs = !within && like.isSingleLiteral();
    // Without earlier hits, only the stretches of rows that may hold every unit of the text are
    // read; `count` numbers their rows one after another.
    std::vector<std::pair<qsizetype, qsizetype>> ranges;
    std::vector<qsizetype> rangeStarts;
    qsizetype count = within ? static_cast<qsizetype>(within->size()) : 0;
    if (!within) {
        const std::u16string units = like.requiredUnits();
        ranges = presence ? presence->candidates(QStringView(units), column.rowCount())
                          : std::vector<std::pair<qsizetype, qsizetype>>{{0, column.rowCount()}};
        for (const auto &[first, end] : ranges) {
            rangeStarts.push_back(count);
            count += end - first;
        }
    }
    auto matchRows = [&](qsizetype from, qsizetype to, int *out) {
        if (runs) {
            matchLiteralRuns(column, like, from, to, out);
            return out;
        }
        for (qsizetype row = from; row < to; ++row) {
            if (!column.isNull(row) && like.matches(column.likeView(row)))
                *out++ = static_cast<int>(row);
        }
        return out;
    };
    // Writes the hits among [from, to) from `out` on and answers where they end.
    auto part = [&](qsizetype from, qsizetype to, int *out) {
        if (within) {
            for (qsizetype i = from; i < to; ++i) {
                const int row = (*within)[static_cast<size_t>(i)];
                if (!column.isNull(row) && like.matches(column.likeView(row)))
                    *out++ = row;
            }
            return out;
        }
        if (from >= to)
            return out;
        // The stretches that [from, to) of the numbering falls in.
        auto range = std::upper_bound(rangeStarts.begin(), rangeStarts.end(), from);
        for (size_t i = static_cast<size_t>(range - rangeStarts.begin()) - 1; i < ranges.size(); ++i) {
            const qsizetype begin = std::max(from, rangeStarts[i]);
            const qsizetype end = std::min(to, rangeStarts[i] + (ranges[i].second - ranges[i].first));
            if (begin >= end)
                break;
            const qsizetype row = ranges[i].first + (begin - rangeStarts[i]);
            out = matchRows(row, row + (end - begin), out);
        }
        return out;
    };
    // The column is only read, so its halves can be searched side by side.
    return splitOverTwo(count, part);
}

namespace {

// The slices a row's stored initials need to hold the plain text `text`: its letters and
// every two neighbouring letters in it (as addStoredInitialsBits sets them).
std::vector<int> storedInitialsSlices(QStringView text)
{
    quint32 letters = 0;
    ReadingPairs pairs;
    addStoredInitialsBits(text, &letters, &pairs);
    std::vector<int> slices;
    for (; letters != 0; letters &= letters - 1)
        slices.push_back(std::countr_zero(letters));
    for (int word = 0; word < ReadingPairs::PairWords; ++word) {
        for (quint64 bits = pairs.bits[word]; bits != 0; bits &= bits - 1)
            slices.push_back(ReadingSlices::LetterSlices + word * 64 + std::countr_zero(bits));
    }
    return slices;
}

// Whether fewer than one row in `share` has every one of `needed`, judged on words spread
// over the slices.
bool fewRowsHold(const ReadingSlices &slices, const std::vector<int> &needed, qsizetype share)
{
    const qsizetype words = slices.wordCount();
    const qsizetype step = std::max<qsizetype>(1, words / 64);
    qsizetype rows = 0;
    qsizetype held = 0;
    for (qsizetype w = 0; w < words; w += step) {
        quint64 all = ~quint64(0);
        for (const int slice : needed)
            all &= slices.word(slice, w);
        held += std::popcount(all);
        rows += 64;
    }
    return held * share < rows;
}

// Where the matches by readings of each hit of a search ended, kept for the next search
// when that one's query goes on from this one's: no match of the longer query can begin
// earlier than a match of the shorter one ends, less the shorter query's length (a character
// consumes at least one of its units, and takes at most two UTF-16 units), so its rows are
// read from there on. `read` is the earlier search's (null: read every row whole) and
// `queryUnits` the length of its folded query; `write`, for the search under way, gets an
// entry for each of its hits (0 for one found otherwise than by its readings), which
// `written` says.
struct MatchEnds {
    const quint16 *read = nullptr;
    qsizetype queryUnits = 0;
    quint16 *write = nullptr;
    bool written = false;
};

// The rows whose stored initials hold the plain text of `like` or whose question matches
// `query` by its readings (when given), in the bank's order; only rows of `within` when it is
// given. The stored initials' hits may be found beforehand (`designed`, rows of `within`
// when it is given); without them every row the slices `initialsNeed` leave is matched
// against its stored initials here.
//
// The slices turn down 64 rows at a time (maySpell() over whole words); the rows left are
// gathered a batch at a time and their texts fetched together before any is matched, as they
// lie scattered over the columns.
SharedRows joinSliceHits(const MirrorColumns &columns, const ReadingSlices &slices, const ReadingQuery *query,
                         const LikePattern &like, bool likeIsQueryLetters, const std::vector<int> *designed,
                         const std::vector<int> &initialsNeed, const std::vector<int> *within,
                         MatchEnds *ends = nullptr)
{
    const TextColumn &questions = *columns.questions;
    const TextColumn &initials = *columns.initials;
    const qsizetype count = std::min(questions.rowCount(), slices.rowCount());
    const qsizetype words = (count + 63) / 64;
    // Slices every match needs, and the two of which the query's first letters need one.
    std::vector<int> required;
    int leadStart = -1;
    int leadPair = -1;
    struct Step {
        int from;
        int to;
        int rows;
        int allowed;
        int start3;
        int startMore;
        bool whole;
    };
    std::vector<Step> steps;
    if (query) {
        for (quint32 letters = query->requiredInitials(); letters != 0; letters &= letters - 1)
            required.push_back(std::countr_zero(letters));
        for (int word = 0; word < ReadingPairs::PairWords; ++word) {
            for (quint64 bits = query->requiredPairs().bits[word]; bits != 0; bits &= bits - 1)
                required.push_back(ReadingSlices::LetterSlices + word * 64 + std::countr_zero(bits));
        }
        if (query->lead(0) >= 0) {
            leadStart = ReadingSlices::sliceOf(
                {ReadingQuery::RowBit::Start, quint16(ReadingPairs::startBit(query->lead(0), query->lead(1)))});
            leadPair = ReadingSlices::sliceOf(
                {ReadingQuery::RowBit::Pair, quint16(ReadingPairs::pairBit(query->lead(0), query->lead(1)))});
        }
        for (const ReadingQuery::SpellStep &step : query->spellSteps())
            steps.push_back(
                {step.from, step.to, ReadingSlices::sliceOf(step.rows), ReadingSlices::sliceOf(step.allowed),
                 ReadingSlices::sliceOf(step.start3), ReadingSlices::sliceOf(step.startMore), step.whole});
    }
    const auto positions = query ? static_cast<size_t>(query->size()) + 1 : 1;
    // A query of one or two letters is decided by the slices of its letter or pair (and start),
    // which hold both the readings' bits and the stored initials' letters and pairs: for the
    // stored initials only when the text is those letters themselves, and only on rows that are
    // not loose. A row with an exact slice matches; only loose rows and rows with a slice that
    // other bits share are matched one by one.
    std::vector<int> exactSlices;
    std::vector<int> maybeSlices;
    if (query && likeIsQueryLetters) {
        for (const ReadingQuery::RowBit bit : query->deciding().exact)
            exactSlices.push_back(ReadingSlices::sliceOf(bit));
        for (const ReadingQuery::RowBit bit : query->deciding().maybe)
            maybeSlices.push_back(ReadingSlices::sliceOf(bit));
    }
    const bool decided = !exactSlices.empty() || !maybeSlices.empty();
    // A query that begins one reading, its start kept exactly: a row with that start matches
    // without being read (on a loose row too: the starts come from the question alone), and only
    // the rows that the steps of two characters or more let through are read.
    const int wholeSlice = query && !decided && !steps.empty() ? ReadingSlices::sliceOf(query->wholeStart()) : -1;
    // For rows matched by readings whose stored initials follow their question, and a plain
    // text of up to 16 units: per UTF-16 unit, the places of the text its initial takes (low
    // half), or all bits where it gives none (high half), so that ReadingQuery::matchesOrInitials
    // answers both in one pass instead of writing the initials out and matching them apart.
    std::vector<quint32> initialsLiteral;
    std::vector<quint8> initialsSkip;
    quint32 literalDone = 0;
    const auto isLetter = [](char16_t unit) { return unit >= u'a' && unit <= u'z'; };
    if (query && query->hasLetterTable() && !designed && !decided && like.isSingleLiteral() &&
        like.literalSize() >= 1 && like.literalSize() <= 16 && slices.tracksFollows() &&
        std::all_of(like.literalUnits().begin(), like.literalUnits().end(), isLetter)) {
        // The query is letters only (it has a table of letters), and so is the text: the places
        // of each letter an initial can be, as the bank's LIKE compares them, without case.
        const std::u16string &literal = like.literalUnits();
        quint32 letterPlaces[128] = {};
        for (size_t i = 0; i < literal.size(); ++i) {
            const char16_t letter = literal[i];
            letterPlaces[letter] |= 1u << i;
            letterPlaces[letter - (u'a' - u'A')] |= 1u << i;
        }
        const char16_t *byUnit = InitialsByUnit::table();
        initialsLiteral.resize(0x10000);
        for (size_t unit = 0; unit < 0x10000; ++unit) {
            const char16_t initial = byUnit[unit];
            initialsLiteral[unit] = initial == 0 ? 0xFFFF0000u : initial < 128 ? letterPlaces[initial] : 0;
        }
        literalDone = 1u << (literal.size() - 1);
        initialsSkip = query->letterSkip();
        ReadingQuery::addInitialsToSkip(initialsLiteral.data(), literalDone, initialsSkip.data());
    }
    // Every slice the filter may read, in the order it reads them: the lines of a batch are
    // asked for a few batches ahead. A search reads few slices of a chunk that holds hundreds,
    // so the processor's own prefetching does not see them coming, and between keystrokes
    // drawing the window has put them out of the caches.
    std::vector<int> filterSlices;
    {
        auto add = [&](int slice) {
            if (slice >= 0 && std::find(filterSlices.begin(), filterSlices.end(), slice) == filterSlices.end())
                filterSlices.push_back(slice);
        };
        if (!designed) {
            for (const int slice : initialsNeed)
                add(slice);
        }
        for (const int slice : required)
            add(slice);
        add(leadStart);
        add(leadPair);
        for (const Step &step : steps) {
            add(step.rows);
            add(step.allowed);
            add(step.start3);
            add(step.startMore);
        }
        add(wholeSlice);
        for (const int slice : exactSlices)
            add(slice);
        for (const int slice : maybeSlices)
            add(slice);
    }
    // Hits found by the slices alone or beforehand get no end: then none are kept.
    const quint16 *const readEnds = ends && within ? ends->read : nullptr;
    quint16 *const writeEnds = ends && !designed && !decided ? ends->write : nullptr;
    if (ends)
        ends->written = writeEnds != nullptr;
    const char16_t *const *questionBegins = questions.begins().data();
    const char16_t *const *initialsBegins = initials.begins().data();
    const quint32 *questionSizes = questions.sizes().data();
    const quint32 *initialsSizes = initials.sizes().data();

    // Rows of words [from, to), written from `out` on; answers where they end. Batches of
    // words go through three stages, a batch apart, so that the texts a batch must read are
    // on their way while the batches before it are matched: the words are filtered and the
    // rows' places asked for, then their texts asked for, then matched.
    auto part = [&](qsizetype from, qsizetype to, int *out) {
        std::vector<int>::const_iterator nextDesigned;
        if (designed)
            nextDesigned = std::lower_bound(designed->begin(), designed->end(), static_cast<int>(from * 64));
        std::vector<int>::const_iterator nextWithin;
        if (within)
            nextWithin = std::lower_bound(within->begin(), within->end(), static_cast<int>(from * 64));
        constexpr qsizetype BatchWords = 8;
        struct Batch {
            qsizetype first = 0;
            qsizetype last = 0;
            quint64 keep[BatchWords] = {};
            // Rows to match against their stored initials (of them, those whose initials are
            // read off the question), and by their question's readings.
            quint64 byInitials[BatchWords] = {};
            quint64 fromQuestion[BatchWords] = {};
            quint64 byReadings[BatchWords] = {};
            int tried[BatchWords * 64] = {};
            int triedCount = 0;
        };
        Batch batches[3];
        // Words of the slices for the batch's words, eight to a batch: a batch aligned to eight
        // words lies within one chunk, where each slice's eight words lie side by side, so the
        // steps below run over all eight at once. Other batches (the first and last of a half)
        // get theirs copied, 0 past their end.
        const quint64 *alignedWords = nullptr;
        qsizetype batchFirst = 0;
        qsizetype batchWords = 0;
        auto wordsOf = [&](int s, quint64 *copy) -> const quint64 * {
            if (alignedWords)
                return alignedWords + static_cast<size_t>(s) * ReadingSlices::ChunkWords;
            for (qsizetype j = 0; j < BatchWords; ++j)
                copy[j] = j < batchWords ? slices.word(s, batchFirst + j) : 0;
            return copy;
        };
        std::vector<quint64> reachedWords(positions * BatchWords);
        auto filter = [&](Batch &batch, qsizetype first, qsizetype last) {
            batch.first = first;
            batch.last = last;
            batch.triedCount = 0;
            const qsizetype n = last - first;
            batchFirst = first;
            batchWords = n;
            alignedWords = n == BatchWords && first % BatchWords == 0
                               ? slices.chunk(first) + first % ReadingSlices::ChunkWords
                               : nullptr;
            quint64 rows[BatchWords] = {};
            quint64 found[BatchWords] = {};
            for (qsizetype j = 0; j < n; ++j) {
                const int base = static_cast<int>((first + j) * 64);
                const qsizetype rowsHere = std::min<qsizetype>(64, count - (first + j) * 64);
                rows[j] = rowsHere == 64 ? ~quint64(0) : (quint64(1) << rowsHere) - 1;
                if (within) {
                    quint64 listed = 0;
                    for (; nextWithin != within->end() && *nextWithin < base + 64; ++nextWithin)
                        listed |= quint64(1) << (*nextWithin - base);
                    rows[j] &= listed;
                }
                if (designed) {
                    for (; nextDesigned != designed->end() && *nextDesigned < base + 64; ++nextDesigned)
                        found[j] |= quint64(1) << (*nextDesigned - base);
                }
            }
            quint64 copyA[BatchWords];
            quint64 copyB[BatchWords];
            // ANDs `slice` into `words`; whether any bit is left.
            auto narrow = [&](quint64 *narrowed, int slice) {
                const quint64 *other = wordsOf(slice, copyA);
                quint64 left = 0;
                for (qsizetype j = 0; j < BatchWords; ++j) {
                    narrowed[j] &= other[j];
                    left |= narrowed[j];
                }
                return left != 0;
            };
            quint64 byInitials[BatchWords] = {};
            if (!designed) {
                std::copy(std::begin(rows), std::end(rows), byInitials);
                for (const int slice : initialsNeed) {
                    if (!narrow(byInitials, slice))
                        break;
                }
            }
            quint64 candidates[BatchWords] = {};
            bool any = false;
            if (query) {
                for (qsizetype j = 0; j < BatchWords; ++j) {
                    candidates[j] = rows[j] & ~found[j];
                    any = any || candidates[j] != 0;
                }
            }
            for (size_t i = 0; i < required.size() && any; ++i)
                any = narrow(candidates, required[i]);
            if (any && leadStart >= 0) {
                const quint64 *start = wordsOf(leadStart, copyA);
                const quint64 *pair = wordsOf(leadPair, copyB);
                for (qsizetype j = 0; j < BatchWords; ++j)
                    candidates[j] &= start[j] | pair[j];
            }
            quint64 whole[BatchWords] = {};
            if (any && wholeSlice >= 0) {
                // Rows with the start hold a match; the steps below look for one of two
                // characters or more in the others.
                const quint64 *held = wordsOf(wholeSlice, copyA);
                for (qsizetype j = 0; j < BatchWords; ++j) {
                    whole[j] = candidates[j] & held[j];
                    candidates[j] &= ~held[j];
                }
            }
            if (any && !steps.empty()) {
                std::fill(reachedWords.begin(), reachedWords.end(), 0);
                std::copy(std::begin(candidates), std::end(candidates), reachedWords.begin());
                for (const Step &step : steps) {
                    if (step.whole && wholeSlice >= 0)
                        continue;
                    const quint64 *reachedFrom = reachedWords.data() + static_cast<size_t>(step.from) * BatchWords;
                    quint64 some = 0;
                    for (qsizetype j = 0; j < BatchWords; ++j)
                        some |= reachedFrom[j];
                    if (some == 0)
                        continue;
                    quint64 next[BatchWords];
                    std::copy(reachedFrom, reachedFrom + BatchWords, next);
                    for (const int slice : {step.rows, step.allowed, step.start3, step.startMore}) {
                        if (slice >= 0)
                            narrow(next, slice);
                    }
                    quint64 *reachedTo = reachedWords.data() + static_cast<size_t>(step.to) * BatchWords;
                    for (qsizetype j = 0; j < BatchWords; ++j)
                        reachedTo[j] |= next[j];
                }
                std::copy_n(reachedWords.data() + (positions - 1) * BatchWords, BatchWords, candidates);
            }
            for (qsizetype j = 0; j < n; ++j) {
                const qsizetype w = first + j;
                const int base = static_cast<int>(w * 64);
                if (decided) {
                    quint64 held = 0;
                    for (const int s : exactSlices)
                        held |= slices.word(s, w);
                    quint64 maybe = 0;
                    for (const int s : maybeSlices)
                        maybe |= slices.word(s, w);
                    const quint64 loose = slices.looseWord(w);
                    found[j] |= rows[j] & held & ~loose;
                    const quint64 unsure = loose | (maybe & ~held);
                    candidates[j] &= unsure;
                    byInitials[j] &= unsure;
                }
                if (wholeSlice >= 0) {
                    found[j] |= whole[j];
                    byInitials[j] &= ~whole[j];
                    // Where the match ends is not known: the next key reads these rows whole.
                    if (writeEnds) {
                        for (quint64 held = whole[j]; held != 0; held &= held - 1)
                            writeEnds[base + std::countr_zero(held)] = 0;
                    }
                }
                const quint64 fromQuestion = byInitials[j] & slices.followsWord(w);
                const quint64 questionRead = candidates[j] | fromQuestion;
                batch.keep[j] = found[j];
                batch.byInitials[j] = byInitials[j];
                batch.fromQuestion[j] = fromQuestion;
                batch.byReadings[j] = candidates[j];
                for (quint64 tried = byInitials[j] | candidates[j]; tried != 0; tried &= tried - 1) {
                    const int row = base + std::countr_zero(tried);
                    batch.tried[batch.triedCount++] = row;
                    const quint64 bit = quint64(1) << (row - base);
                    if (questionRead & bit) {
                        __builtin_prefetch(questionBegins + row);
                        __builtin_prefetch(questionSizes + row);
                    }
                    if (byInitials[j] & ~fromQuestion & bit) {
                        __builtin_prefetch(initialsBegins + row);
                        __builtin_prefetch(initialsSizes + row);
                    }
                }
            }
        };
        auto prefetchText = [](const char16_t *begin, quint32 size) {
            // Every cache line the text touches, the last one too when the text does not start
            // at the beginning of a line.
            const auto first = reinterpret_cast<quintptr>(begin) & ~quintptr(63);
            const auto end = reinterpret_cast<quintptr>(begin + size);
            for (quintptr line = first; line < end; line += 64)
                __builtin_prefetch(reinterpret_cast<const void *>(line));
        };
        auto fetch = [&](const Batch &batch) {
            for (int i = 0; i < batch.triedCount; ++i) {
                const int row = batch.tried[i];
                const qsizetype w = row / 64 - batch.first;
                const quint64 bit = quint64(1) << (row % 64);
                if (batch.byInitials[w] & ~batch.fromQuestion[w] & bit)
                    prefetchText(initialsBegins[row], initialsSizes[row]);
                if ((batch.byReadings[w] | batch.fromQuestion[w]) & bit)
                    prefetchText(questionBegins[row], questionSizes[row]);
            }
        };
        // Few rows scattered over the batch: their questions, asked for a batch ago, are read
        // once in a loop of their own, whose loads do not wait on one another, before the
        // matching, whose loads wait on its branches (lzj 3.9 -> 3.5 ms). So are those of a
        // search going on from the last one when fewer than half the rows are tried: each is
        // read from where its last match ended, so no two rows' reads lie together (typing
        // liang after lian 11.5 -> 10.6 ms a keystroke). Where most rows are tried they lie
        // together and the processor's own prefetching keeps up.
        auto touchQuestions = [&](const Batch &batch) {
            quint32 sum = 0;
            for (int i = 0; i < batch.triedCount; ++i) {
                const int row = batch.tried[i];
                const char16_t *text = questionBegins[row];
                const quint32 size = questionSizes[row];
                for (quint32 at = 0; at < size; at += 32)
                    sum += text[at];
                if (size != 0)
                    sum += text[size - 1];
            }
            // The sum is wanted only for its loads.
            asm volatile("" : : "r"(sum));
        };
        char16_t storedInitials[QuestionBank::InitialsLength];
        auto match = [&](Batch &batch) {
            if (batch.triedCount * 8 < BatchWords * 64 || (readEnds && batch.triedCount * 2 < BatchWords * 64))
                touchQuestions(batch);
            for (int i = 0; i < batch.triedCount; ++i) {
                const int row = batch.tried[i];
                const qsizetype w = row / 64 - batch.first;
                const quint64 bit = quint64(1) << (row % 64);
                // A row tried both ways whose initials follow its question: one pass answers both.
                if (!initialsLiteral.empty() && (batch.byReadings[w] & batch.fromQuestion[w] & bit) &&
                    !questions.isNull(row) && questions.sizes()[static_cast<size_t>(row)] <= QuestionBank::InitialsLength) {
                    const int either = query->matchesOrInitials(questions.view(row), initialsLiteral.data(), literalDone,
                                                                    initialsSkip.data());
                    if (either >= 0) {
                        if (either) {
                            batch.keep[w] |= bit;
                            // Either way: where the readings' match ends is not known.
                            if (writeEnds)
                                writeEnds[row] = 0;
                        }
                        continue;
                    }
                }
                qsizetype end = -1;
                if ((batch.byReadings[w] & bit) && !questions.isNull(row)) {
                    const qsizetype first =
                        readEnds ? std::max<qsizetype>(0, readEnds[row] - 2 * ends->queryUnits + 1) : 0;
                    end = query->firstEnd(questions.view(row), first);
                }
                bool hit = end >= 0;
                if (!hit && (batch.fromQuestion[w] & bit)) {
                    const qsizetype length = initialsOfUnits(questions.view(row), storedInitials);
                    hit = like.matches(QStringView(storedInitials, length));
                } else if (!hit && (batch.byInitials[w] & bit)) {
                    hit = !initials.isNull(row) && like.matches(initials.likeView(row));
                }
                if (hit) {
                    batch.keep[w] |= bit;
                    if (writeEnds)
                        writeEnds[row] = static_cast<quint16>(std::clamp<qsizetype>(end, 0, 0xFFFF));
                }
            }
            for (qsizetype w = batch.first; w < batch.last; ++w) {
                for (quint64 hits = batch.keep[w - batch.first]; hits != 0; hits &= hits - 1)
                    *out++ = static_cast<int>(w * 64) + std::countr_zero(hits);
            }
        };
        // Batches on a grid of BatchWords words, the first one cut to where the grid begins.
        const qsizetype grid = from / BatchWords * BatchWords;
        const qsizetype batchCount = to > from ? (to - 1) / BatchWords - from / BatchWords + 1 : 0;
        // How many batches ahead a batch's slices are asked for.
        constexpr qsizetype SlicesAhead = 3;
        auto prefetchSlices = [&](qsizetype k) {
            const qsizetype firstWord = grid + k * BatchWords;
            if (k >= batchCount || firstWord >= to)
                return;
            const quint64 *lines = slices.chunk(firstWord) + firstWord % ReadingSlices::ChunkWords;
            for (const int slice : filterSlices)
                __builtin_prefetch(lines + static_cast<size_t>(slice) * ReadingSlices::ChunkWords);
        };
        for (qsizetype k = 1; k < SlicesAhead; ++k)
            prefetchSlices(k);
        for (qsizetype k = 0; k < batchCount + 2; ++k) {
            prefetchSlices(k + SlicesAhead);
            if (k < batchCount)
                filter(batches[k % 3], k == 0 ? from : grid + k * BatchWords,
                       std::min(to, grid + (k + 1) * BatchWords));
            if (k >= 1 && k - 1 < batchCount)
                fetch(batches[(k - 1) % 3]);
            if (k >= 2)
                match(batches[(k - 2) % 3]);
        }
        return out;
    };

    // Each word of rows gives at most 64 hits.
    return splitOverTwo(words, part, 64);
}

} // namespace

// A pair index built on a thread of its own from the question column as it stood. The column
// is not changed while the build runs: every change stops it first.
struct BankMirror::SimilarBuild {
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    bool complete = false;
    SimilarIndex index;
    std::thread thread;
};

// The reading index and the unit presence of a load, built on a thread of their own from the
// columns as they stood. The columns are not changed while it runs: every change waits for it,
// or stops it and starts it again (a refresh of the stored initials).
struct BankMirror::IndexBuild {
    std::atomic<bool> stop{false};
    // The presence comes first (a tenth of the time): searches use it while the readings follow.
    std::atomic<bool> presenceDone{false};
    bool presenceTaken = false;
    std::atomic<bool> finished{false};
    ReadingSlices readings;
    UnitPresence questions;
    UnitPresence answers;
    std::thread thread;
};

namespace {

// Below this many rows the indexes are built in place: a thread would cost more than the wait.
constexpr qsizetype BackgroundIndexRows = 20000;

// Work nobody waits for yields to the window's thread and the first activation's work; the
// threads it starts itself inherit the lower priority.
void yieldToForeground()
{
#if defined(Q_OS_LINUX)
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

} // namespace

BankMirror::BankMirror() = default;

BankMirror::~BankMirror()
{
    stopSimilarBuild();
    stopIndexBuild();
}

void BankMirror::stopIndexBuild()
{
    if (!m_indexBuild)
        return;
    m_indexBuild->stop.store(true, std::memory_order_relaxed);
    if (m_indexBuild->thread.joinable())
        m_indexBuild->thread.join();
    m_indexBuild.reset();
}

bool BankMirror::adoptIndexBuild() const
{
    if (!m_indexBuild)
        return true;
    if (!m_indexBuild->presenceTaken && m_indexBuild->presenceDone.load(std::memory_order_acquire)) {
        m_questionUnits = std::move(m_indexBuild->questions);
        m_answerUnits = std::move(m_indexBuild->answers);
        m_indexBuild->presenceTaken = true;
    }
    if (m_indexBuild->finished.load(std::memory_order_acquire)) {
        if (m_indexBuild->thread.joinable())
            m_indexBuild->thread.join();
        m_readingSlices = std::move(m_indexBuild->readings);
        m_indexBuild.reset();
    }
    return !m_indexBuild;
}

void BankMirror::finishIndexBuild() const
{
    if (!m_indexBuild)
        return;
    if (m_indexBuild->thread.joinable())
        m_indexBuild->thread.join();
    adoptIndexBuild();
}

void BankMirror::startIndexBuild(bool withPresence)
{
    const qsizetype rows = m_columns.rowCount();
    auto build = std::make_unique<IndexBuild>();
    if (!withPresence) {
        build->presenceDone.store(true, std::memory_order_relaxed);
        build->presenceTaken = true;
    }
    auto work = [job = build.get(), questions = m_columns.questions, answers = m_columns.answers,
                 initials = m_columns.initials, withPresence, background = rows >= BackgroundIndexRows] {
        if (background)
            yieldToForeground();
        if (withPresence) {
            job->questions.build(*questions, &job->stop);
            job->answers.build(*answers, &job->stop);
            job->presenceDone.store(true, std::memory_order_release);
        }
        job->readings = readingSlicesOf(*questions, *initials, &job->stop, background);
        job->finished.store(true, std::memory_order_release);
    };
    if (rows < BackgroundIndexRows)
        work();
    else
        build->thread = std::thread(work);
    m_indexBuild = std::move(build);
    adoptIndexBuild();
}

void BankMirror::startSimilarBuild()
{
    if (!m_loaded || m_similarBuilt || m_similarBuild)
        return;
    auto build = std::make_unique<SimilarBuild>();
    SimilarBuild *job = build.get();
    job->thread = std::thread([job, questions = m_columns.questions] {
        job->complete = job->index.build(*questions, &job->stop);
        job->finished.store(true, std::memory_order_release);
    });
    m_similarBuild = std::move(build);
}

void BankMirror::setKeepSimilarIndex(bool on)
{
    m_keepSimilar = on;
    if (on)
        startSimilarBuild();
}

bool BankMirror::adoptSimilarBuild() const
{
    if (m_similarBuild && m_similarBuild->finished.load(std::memory_order_acquire)) {
        if (m_similarBuild->thread.joinable())
            m_similarBuild->thread.join();
        if (m_similarBuild->complete) {
            m_similar = std::move(m_similarBuild->index);
            m_similarBuilt = true;
        }
        m_similarBuild.reset();
    }
    return m_similarBuilt;
}

void BankMirror::stopSimilarBuild() const
{
    if (!m_similarBuild)
        return;
    m_similarBuild->stop.store(true, std::memory_order_relaxed);
    m_similarBuild->thread.join();
    m_similarBuild.reset();
}

void BankMirror::load(MirrorColumns columns, ChangeStamp stamp, int likePatternLimit)
{
    stopSimilarBuild();
    const qsizetype rows = columns.rowCount();
    if (!columns.answers || !columns.initials || columns.answers->rowCount() != rows ||
        columns.initials->rowCount() != rows || !stamp.isValid()) {
        invalidate();
        return;
    }
    stopIndexBuild();
    m_columns = std::move(columns);
    m_gone.assign(static_cast<size_t>(rows), 0);
    m_readingSlices.clear();
    m_questionUnits.clear();
    m_answerUnits.clear();
    startIndexBuild(true);
    // The pair index waits for the first lookup unless it is kept ready: most sessions never
    // make one, and on a large bank it costs seconds and a good deal of memory.
    m_similar.clear();
    m_similarBuilt = false;
    m_stamp = stamp;
    m_likePatternLimit = likePatternLimit;
    m_loaded = true;
    changed();
    if (m_keepSimilar)
        startSimilarBuild();
}

void BankMirror::invalidate()
{
    stopSimilarBuild();
    stopIndexBuild();
    m_columns = MirrorColumns();
    m_gone.clear();
    m_readingSlices.clear();
    m_questionUnits.clear();
    m_answerUnits.clear();
    m_similar.clear();
    m_similarBuilt = false;
    m_stamp = ChangeStamp();
    m_loaded = false;
    m_last = LastSearch();
    changed();
}

qsizetype BankMirror::rowOfId(qint64 id) const
{
    const TextColumn &ids = *m_columns.questions;
    // The table's order is the order of its keys, so the rows are searched by halves first.
    qsizetype low = 0;
    qsizetype high = ids.rowCount();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (ids.value(middle) < id)
            low = middle + 1;
        else
            high = middle;
    }
    if (low < ids.rowCount() && ids.value(low) == id && !isGone(low))
        return low;
    for (qsizetype row = 0; row < ids.rowCount(); ++row) {
        if (ids.value(row) == id && !isGone(row))
            return row;
    }
    return -1;
}

void BankMirror::noteFollows(qsizetype row)
{
    if (m_readingSlices.tracksFollows())
        m_readingSlices.setFollows(row, initialsFollowQuestion(*m_columns.questions, *m_columns.initials, row));
}

bool BankMirror::updateInitialsAt(const std::vector<int> &rows, const QStringList &initials)
{
    if (!m_loaded)
        return false;
    if (isHeld()) {
        invalidate();
        return false;
    }
    for (const QString &text : initials) {
        if (hasLoneSurrogate(text)) {
            invalidate();
            return false;
        }
    }
    // The index build reads the stored initials: one under way starts again from the new ones
    // rather than have the window wait for it.
    adoptIndexBuild();
    const bool rebuild = m_indexBuild != nullptr;
    const bool presenceTaken = rebuild && m_indexBuild->presenceTaken;
    stopIndexBuild();
    const qsizetype named = std::min(static_cast<qsizetype>(rows.size()), initials.size());
    for (qsizetype i = 0; i < named; ++i) {
        const qsizetype row = rows[static_cast<size_t>(i)];
        quint32 before = 0;
        ReadingPairs pairsBefore;
        if (!m_columns.initials->isNull(row))
            addStoredInitialsBits(m_columns.initials->likeView(row), &before, &pairsBefore);
        if (!m_columns.initials->replace(row, initials.at(i), false)) {
            invalidate();
            return false;
        }
        if (rebuild)
            continue;
        // The question's readings are not read again (this can be every row of the bank): the
        // new text's bits join the old ones, and a row that lost a letter or a pair is marked
        // loose.
        quint32 after = 0;
        ReadingPairs pairs;
        addStoredInitialsBits(m_columns.initials->likeView(row), &after, &pairs);
        m_readingSlices.addToRow(row, after, pairs);
        if ((before & ~after) != 0 || !pairs.contains(pairsBefore))
            m_readingSlices.markLoose(row);
        noteFollows(row);
    }
    if (rebuild) {
        if (!presenceTaken) {
            m_questionUnits.clear();
            m_answerUnits.clear();
        }
        m_readingSlices.clear();
        startIndexBuild(!presenceTaken);
    }
    changed();
    return true;
}

std::shared_ptr<const void> BankMirror::hold()
{
    std::shared_ptr<const void> token = m_hold.lock();
    if (!token) {
        token = std::make_shared<int>(0);
        m_hold = token;
    }
    return token;
}

bool BankMirror::takesChange(const ChangeStamp &before, const ChangeStamp &after) const
{
    // Our own statement moves the change count by one and leaves the data version alone;
    // anything else means another writer came in between.
    return m_loaded && !isHeld() && before == m_stamp && after.isValid() && after.opening == before.opening &&
           after.dataVersion == before.dataVersion && after.totalChanges == before.totalChanges + 1;
}

bool BankMirror::recordInserted(qint64 id, const QString &question, const QString &answer,
                                const QString &initials, const ChangeStamp &before, const ChangeStamp &after)
{
    if (!takesChange(before, after))
        return false;
    // The builds read the questions: the index build is finished first, the pair index
    // starts again from the changed ones.
    finishIndexBuild();
    stopSimilarBuild();
    // A new record goes to the end of the table only when its key is above every key there.
    if (rowCount() > 0 && id <= m_columns.questions->value(rowCount() - 1)) {
        invalidate();
        return false;
    }
    if (hasLoneSurrogate(question) || hasLoneSurrogate(answer) || hasLoneSurrogate(initials)) {
        invalidate();
        return false;
    }
    // Three columns are kept row for row: a text too long for any of them forgets the mirror.
    if (!storeRow(m_columns, rowCount(), id, question, answer, initials)) {
        invalidate();
        return false;
    }
    m_gone.push_back(0);
    m_questionUnits.addRow(rowCount() - 1, m_columns.questions->view(rowCount() - 1));
    m_answerUnits.addRow(rowCount() - 1, m_columns.answers->view(rowCount() - 1));
    quint32 letters = 0;
    ReadingPairs pairs;
    rowBitsOf(*m_columns.questions, *m_columns.initials, rowCount() - 1, &letters, &pairs);
    m_readingSlices.appendRow(letters, pairs);
    noteFollows(rowCount() - 1);
    if (m_similarBuilt)
        m_similar.setRow(rowCount() - 1, m_columns.questions->view(rowCount() - 1));
    m_stamp = after;
    changed();
    if (m_keepSimilar)
        startSimilarBuild();
    return true;
}

bool BankMirror::recordUpdated(qint64 id, const QString &question, const QString &answer,
                               const QString &initials, const ChangeStamp &before, const ChangeStamp &after)
{
    if (!takesChange(before, after))
        return false;
    // The builds read the questions: the index build is finished first, the pair index
    // starts again from the changed ones.
    finishIndexBuild();
    stopSimilarBuild();
    const qsizetype row = rowOfId(id);
    if (row < 0 || hasLoneSurrogate(question) || hasLoneSurrogate(answer) || hasLoneSurrogate(initials)) {
        invalidate();
        return false;
    }
    if (!storeRow(m_columns, row, id, question, answer, initials)) {
        invalidate();
        return false;
    }
    m_questionUnits.addRow(row, m_columns.questions->view(row));
    m_answerUnits.addRow(row, m_columns.answers->view(row));
    quint32 letters = 0;
    ReadingPairs pairs;
    rowBitsOf(*m_columns.questions, *m_columns.initials, row, &letters, &pairs);
    m_readingSlices.setRow(row, letters, pairs);
    noteFollows(row);
    if (m_similarBuilt)
        m_similar.setRow(row, m_columns.questions->view(row));
    m_stamp = after;
    changed();
    if (m_keepSimilar)
        startSimilarBuild();
    return true;
}

bool BankMirror::recordRemoved(qint64 id, const ChangeStamp &before, const ChangeStamp &after)
{
    if (!takesChange(before, after))
        return false;
    // The builds read the questions: the index build is finished first, the pair index
    // starts again from the changed ones.
    finishIndexBuild();
    stopSimilarBuild();
    const qsizetype row = rowOfId(id);
    if (row < 0) {
        invalidate();
        return false;
    }
    // The row stays for the lists that still name it; as NULL it matches nothing.
    m_gone[static_cast<size_t>(row)] = 1;
    m_readingSlices.setRow(row, 0, ReadingPairs());
    m_readingSlices.setFollows(row, false);
    if (m_similarBuilt)
        m_similar.removeRow(row);
    m_columns.questions->replace(row, {}, true);
    m_columns.answers->replace(row, {}, true);
    m_columns.initials->replace(row, {}, true);
    m_stamp = after;
    changed();
    if (m_keepSimilar)
        startSimilarBuild();
    return true;
}

SharedRows BankMirror::match(SearchMode mode, QStringView text, PinyinMatch pinyin) const
{
    if (!m_loaded)
        return std::make_shared<std::vector<int>>();
    // The text exactly as the store hands it to the bank: '%' on both sides, in UTF-8. A
    // pattern over the bank's limit is refused there, so it finds nothing here either.
    const QByteArray bound = searchPattern(text.toString()).toUtf8();
    if (bound.size() > m_likePatternLimit)
        return std::make_shared<std::vector<int>>();
    const QString pattern = QString::fromUtf8(bound);
    const QStringView inner = QStringView(pattern).sliced(1, pattern.size() - 2);

    const TextColumn *column = m_columns.questions.get();
    if (mode == SearchMode::Pinyin)
        column = m_columns.initials.get();
    else if (mode == SearchMode::AnswersOnly)
        column = m_columns.answers.get();

    std::shared_ptr<const ReadingQuery> readings;
    if (mode == SearchMode::Pinyin && pinyin == PinyinMatch::AllReadings && !hasWildcard(inner)) {
        readings = preparedReadingQuery(inner);
        if (!readings->isUsable())
            readings.reset();
    }
    // A search by readings needs the reading index; the others use the presence once it is there.
    if (readings)
        finishIndexBuild();
    else
        adoptIndexBuild();
    const UnitPresence *presence = nullptr;
    if (mode == SearchMode::Question && m_questionUnits.isBuilt())
        presence = &m_questionUnits;
    else if (mode == SearchMode::AnswersOnly && m_answerUnits.isBuilt())
        presence = &m_answerUnits;
    if (!readings)
        pinyin = PinyinMatch::StoredInitials;

    // Whatever contains the longer text contains the shorter one, so the earlier hits hold
    // every new hit. By readings only a text that goes on from the earlier one keeps that
    // promise (the earlier one must begin at a character's reading too). Trying them row by
    // row pays only while they are few: over a large share of the bank one pass over whole
    // runs of rows is faster.
    const QString folded = foldedAscii(inner);
    const QString lastFolded = foldedAscii(m_last.text);
    // By readings each row costs far more than the walk through the earlier hits, so they
    // are narrowed at any count.
    const bool narrows = m_last.valid && m_last.mode == mode && m_last.pinyin == pinyin &&
                         m_last.generation == m_generation &&
                         (readings || static_cast<qsizetype>(m_last.hits->size()) * 8 < column->rowCount()) &&
                         !hasWildcard(inner) && !hasWildcard(m_last.text) &&
                         (readings ? folded.startsWith(lastFolded) : folded.contains(lastFolded));
    const std::vector<int> *within = narrows ? m_last.hits.get() : nullptr;
    // The stored initials are matched row by row only among few earlier hits: over many, one
    // pass over the whole column is several times faster, and finds no row outside them.
    const bool fewEarlier = within && static_cast<qsizetype>(within->size()) * 8 < column->rowCount();
    // A plain text with letters in it needs them, and its neighbouring letters, in the stored
    // initials: where the reading index says few rows have them, only those rows are matched.
    std::vector<int> initialsNeed;
    if (mode == SearchMode::Pinyin && !hasWildcard(inner) && (readings || adoptIndexBuild()) &&
        m_readingSlices.rowCount() == column->rowCount())
        initialsNeed = storedInitialsSlices(inner);
    const LikePattern like(inner);
    // The stored initials' letters and pairs in the reading index hold a text of one or two
    // letters exactly.
    const bool likeIsQueryLetters =
        (folded.size() == 1 || folded.size() == 2) &&
        std::all_of(folded.begin(), folded.end(), [](QChar c) { return c >= u'a' && c <= u'z'; });
    // Each row left costs a wait for its scattered text, where one pass over the column reads
    // the texts in order: the pass wins unless very few rows are left. A search by readings
    // reads the questions of about the same rows anyway, and most rows' stored initials can be
    // read off their question.
    const qsizetype share = readings ? 10 : 100;
    // One letter or two by readings is decided by the slices, which hold the stored initials'
    // letters and pairs too: only loose rows and rows whose slice other bits share are matched,
    // however many rows hold the letters.
    const bool decidedBySlices = readings && !readings->deciding().isEmpty() && likeIsQueryLetters;
    MatchEnds ends;
    if (readings) {
        if (m_matchEnds.size() < static_cast<size_t>(m_readingSlices.rowCount()))
            m_matchEnds.resize(static_cast<size_t>(m_readingSlices.rowCount()));
        ends.write = m_matchEnds.data();
        if (within && m_last.endsKept) {
            ends.read = m_matchEnds.data();
            ends.queryUnits = lastFolded.size();
        }
    }
    SharedRows hits;
    if (!initialsNeed.empty() && (decidedBySlices || fewRowsHold(m_readingSlices, initialsNeed, share))) {
        hits = joinSliceHits(m_columns, m_readingSlices, readings.get(), like, likeIsQueryLetters,
                             nullptr, initialsNeed, within, readings ? &ends : nullptr);
    } else {
        hits = matchColumn(*column, inner, fewEarlier ? within : nullptr, presence);
        if (readings)
            hits = joinSliceHits(m_columns, m_readingSlices, readings.get(), like, likeIsQueryLetters, hits.get(), {},
                                 within, &ends);
    }
    m_last.endsKept = ends.written;
    m_last.valid = true;
    m_last.mode = mode;
    m_last.pinyin = pinyin;
    m_last.text = inner.toString();
    m_last.generation = m_generation;
    m_last.hits = hits;
    return hits;
}

std::vector<int> BankMirror::presentRows() const
{
    std::vector<int> rows;
    if (!m_loaded)
        return rows;
    rows.reserve(m_gone.size());
    for (size_t row = 0; row < m_gone.size(); ++row) {
        if (!m_gone[row])
            rows.push_back(static_cast<int>(row));
    }
    return rows;
}

std::vector<SimilarHit> BankMirror::similar(QStringView text, int limit) const
{
    if (!m_loaded)
        return {};
    if (m_similarBuild) {
        // Waits for the build under way rather than doing its work twice.
        m_similarBuild->thread.join();
        adoptSimilarBuild();
    }
    if (!m_similarBuilt) {
        m_similar.build(*m_columns.questions);
        m_similarBuilt = true;
    }
    return m_similar.rank(text, limit);
}

} // namespace yz
