/*
 * Turns each row's question readings and stored initials into a bit matrix, one bit per row and
 * slice, and keeps it up to date. rowBitsOf gathers a row's bits and forEachSlice maps them to
 * slice numbers; they are then stored either row by row or, in a bulk build, 64 rows at a time.
 * The bulk build sizes the vectors with reset first, so that two threads can fill separate words
 * without a lock. A second pass can record which rows' stored initials can be worked out from the
 * question.
 */
#include "core/store/reading_slices.h"

#include "core/store/pinyin_initials.h"
#include "core/store/question_bank.h"
#include "core/store/text_column.h"

#include <algorithm>
#include <bit>
#include <thread>

namespace yz {

namespace {

// Below this many rows one thread builds the slices: a second would cost more than it saves.
constexpr qsizetype SplitRows = 65536;

// Calls `bit(slice)` for every slice a row with these readings has a bit in.
template<typename Bit>
void forEachSlice(quint32 initials, const ReadingPairs &pairs, Bit bit)
{
    // `x & (x - 1)` clears the lowest set bit, so the loop runs once per set bit: 0b1010 gives
    // slices 1 and 3.
    for (quint32 letters = initials; letters != 0; letters &= letters - 1)
        bit(std::countr_zero(letters));
    // The slice order is letters, pairs, starts, as in ReadingSlices::sliceOf; change both
    // together, or queries read other slices than the rows were written to. Pair bit 70 is bit 6
    // of word 1 and gives slice 26 + 64 + 6 = 96.
    for (int word = 0; word < ReadingPairs::PairWords; ++word) {
        for (quint64 bits = pairs.bits[word]; bits != 0; bits &= bits - 1)
            bit(ReadingSlices::LetterSlices + word * 64 + std::countr_zero(bits));
    }
    for (int word = 0; word < ReadingPairs::StartWords; ++word) {
        for (quint64 bits = pairs.starts[word]; bits != 0; bits &= bits - 1)
            bit(ReadingSlices::LetterSlices + ReadingSlices::PairSlices + word * 64 + std::countr_zero(bits));
    }
}

} // namespace

void addStoredInitialsBits(QStringView text, quint32 *letters, ReadingPairs *pairs)
{
    // -1 means that the unit before was no letter, so a pair never bridges a gap: "ab1c" gives the
    // pair a-b but not b-c.
    int before = -1;
    for (const QChar ch : text) {
        char16_t unit = ch.unicode();
        if (unit >= u'A' && unit <= u'Z')
            unit = char16_t(unit + (u'a' - u'A'));
        const int letter = unit >= u'a' && unit <= u'z' ? unit - u'a' : -1;
        if (letter >= 0) {
            *letters |= 1u << letter;
            if (before >= 0)
                pairs->add(before, letter);
        }
        before = letter;
    }
}

bool initialsFollowQuestion(const TextColumn &questions, const TextColumn &initials, qsizetype row)
{
    // A NULL on either side counts as not following, even when both are NULL.
    if (questions.isNull(row) || initials.isNull(row))
        return false;
    const char16_t *table = InitialsByUnit::table();
    const QStringView stored = initials.view(row);
    qsizetype at = 0;
    for (const QChar ch : questions.view(row)) {
        const char16_t unit = table[ch.unicode()];
        if (unit == 0)
            continue;
        if (unit == InitialsByUnit::Mixed)
            return false;
        // Past the stored length nothing more is kept.
        if (at == QuestionBank::InitialsLength)
            break;
        // The size test comes first, as the stored text may be shorter than what the question
        // gives. Units must be equal as they stand; no case is folded here.
        if (at >= stored.size() || stored[at] != unit)
            return false;
        ++at;
    }
    // A longer stored text does not follow either: with "ab" derived and "abc" stored, `at` is 2
    // and the size 3. No initials and an empty stored text do match.
    return at == stored.size();
}

// Skips and cuts as initialsFollowQuestion does, so for a row that follows this gives back its
// stored initials. No terminator is written; the caller needs the returned length.
qsizetype initialsOfUnits(QStringView question, char16_t *out)
{
    const char16_t *table = InitialsByUnit::table();
    qsizetype at = 0;
    for (const QChar ch : question) {
        const char16_t unit = table[ch.unicode()];
        if (unit == 0)
            continue;
        if (at == QuestionBank::InitialsLength)
            break;
        out[at++] = unit;
    }
    return at;
}

void rowBitsOf(const TextColumn &questions, const TextColumn &initials, qsizetype row, quint32 *letters,
               ReadingPairs *pairs)
{
    *letters = 0;
    *pairs = ReadingPairs();
    // The question has to come first: this assignment replaces the pairs as a whole and would wipe
    // bits already added from the stored initials.
    if (!questions.isNull(row))
        *pairs = readingPairs(questions.view(row), letters);
    if (!initials.isNull(row))
        addStoredInitialsBits(initials.likeView(row), letters, pairs);
}

void ReadingSlices::reset(qsizetype rows)
{
    // Rounded up to whole chunks: 5,000 rows take (5000 + 4095) / 4096 = 2 chunks.
    const qsizetype chunks = (rows + ChunkWords * 64 - 1) / (ChunkWords * 64);
    // A new vector is moved in because assigning to the old one would keep its larger capacity;
    // this way clear() really gives the memory back.
    std::vector<quint64> words;
    words.assign(static_cast<size_t>(chunks * Count * ChunkWords), 0);
    m_words = std::move(words);
    m_loose.assign(static_cast<size_t>((rows + 63) / 64), 0);
    m_follows.assign(static_cast<size_t>((rows + 63) / 64), 0);
    m_tracksFollows = false;
    m_rows = rows;
}

// Clears the row in every slice before adding, so no bit of its former readings survives. The
// follows bit stays as it was; setFollows changes it separately.
void ReadingSlices::setRow(qsizetype row, quint32 initials, const ReadingPairs &pairs)
{
    const qsizetype w = row / 64;
    const quint64 mask = quint64(1) << (row % 64);
    for (int slice = 0; slice < Count; ++slice)
        at(slice, w) &= ~mask;
    m_loose[static_cast<size_t>(w)] &= ~mask;
    addToRow(row, initials, pairs);
}

// Only sets bits and does not mark the row loose; a caller that leaves outdated bits standing has
// to call markLoose itself.
void ReadingSlices::addToRow(qsizetype row, quint32 initials, const ReadingPairs &pairs)
{
    const qsizetype w = row / 64;
    const quint64 mask = quint64(1) << (row % 64);
    forEachSlice(initials, pairs, [&](int slice) { at(slice, w) |= mask; });
}

void ReadingSlices::appendRow(quint32 initials, const ReadingPairs &pairs)
{
    const qsizetype row = m_rows;
    // A row number divisible by 4,096 means that the chunks so far are full, or that there are
    // none yet.
    if (row % (ChunkWords * 64) == 0) {
        // One chunk more; room for a few at a time, never the doubling a vector would make
        // of a large index.
        const size_t needed = m_words.size() + static_cast<size_t>(Count * ChunkWords);
        // Grows by a sixteenth at least: a buffer full at 32 chunks asks for room for 34.
        if (needed > m_words.capacity())
            m_words.reserve(std::max(needed, m_words.capacity() + m_words.capacity() / 16));
        m_words.resize(needed, 0);
    }
    if (row % 64 == 0) {
        m_loose.push_back(0);
        m_follows.push_back(0);
    }
    ++m_rows;
    setRow(row, initials, pairs);
}

// Reads the row's bit back out of each letter slice. For a loose row the result may include
// letters of its former stored initials.
quint32 ReadingSlices::initialsAt(qsizetype row) const
{
    quint32 initials = 0;
    for (int letter = 0; letter < LetterSlices; ++letter)
        initials |= quint32((word(letter, row / 64) >> (row % 64)) & 1) << letter;
    return initials;
}

ReadingPairs ReadingSlices::pairsAt(qsizetype row) const
{
    ReadingPairs pairs;
    for (int bit = 0; bit < PairSlices; ++bit)
        pairs.bits[bit / 64] |= ((word(LetterSlices + bit, row / 64) >> (row % 64)) & 1) << (bit % 64);
    for (int bit = 0; bit < StartSlices; ++bit)
        pairs.starts[bit / 64] |= ((word(LetterSlices + PairSlices + bit, row / 64) >> (row % 64)) & 1) << (bit % 64);
    return pairs;
}

void ReadingSlices::setWord(qsizetype w, const quint64 *words)
{
    for (int slice = 0; slice < Count; ++slice)
        at(slice, w) = words[slice];
}

ReadingSlices readingSlicesOf(const TextColumn &questions, const TextColumn &initials, const std::atomic<bool> *stop,
                              bool follows)
{
    // Rows beyond the shorter column are left out, as both columns are read for each row.
    const qsizetype count = std::min(questions.rowCount(), initials.rowCount());
    ReadingSlices slices;
    slices.reset(count);
    const qsizetype words = slices.wordCount();
    auto part = [&](qsizetype from, qsizetype to) {
        // Collects 64 rows locally, so each slice's word in the large matrix is written once
        // instead of once per row.
        quint64 bits[ReadingSlices::Count];
        for (qsizetype w = from; w < to; ++w) {
            // A load that replaces the column waits for this: it must not wait long.
            if (stop && w % 64 == 0 && stop->load(std::memory_order_relaxed))
                return;
            std::fill(std::begin(bits), std::end(bits), 0);
            // The last word may be partly filled: with 100 rows, word 1 covers rows 64 to 99 and
            // its other bits stay 0.
            const qsizetype end = std::min(count, (w + 1) * 64);
            for (qsizetype row = w * 64; row < end; ++row) {
                quint32 letters = 0;
                ReadingPairs pairs;
                rowBitsOf(questions, initials, row, &letters, &pairs);
                const quint64 mask = quint64(1) << (row % 64);
                forEachSlice(letters, pairs, [&](int slice) { bits[slice] |= mask; });
            }
            slices.setWord(w, bits);
        }
    };
    // Which rows' stored initials follow from the question, once the slices are there: the
    // table this needs may take a while to be made the first time, and cannot be stopped.
    auto followPart = [&](qsizetype from, qsizetype to) {
        for (qsizetype w = from; w < to; ++w) {
            if (stop && w % 64 == 0 && stop->load(std::memory_order_relaxed))
                return;
            quint64 bits = 0;
            const qsizetype end = std::min(count, (w + 1) * 64);
            for (qsizetype row = w * 64; row < end; ++row) {
                if (initialsFollowQuestion(questions, initials, row))
                    bits |= quint64(1) << (row % 64);
            }
            slices.setFollowsWord(w, bits);
        }
    };
    // hardware_concurrency() may return 0 when the number is unknown; that also leads to the
    // single-threaded build.
    if (count < SplitRows || std::thread::hardware_concurrency() < 2) {
        part(0, words);
        if (follows && !(stop && stop->load(std::memory_order_relaxed))) {
            InitialsByUnit::table();
            followPart(0, words);
            slices.setTracksFollows();
        }
        return slices;
    }
    // The halves write different words of the same vectors.
    std::thread helper([&] { part(words / 2, words); });
    part(0, words / 2);
    // The helper writes to the local `slices` by reference, so it must have ended before the
    // function returns.
    helper.join();
    if (follows && !(stop && stop->load(std::memory_order_relaxed))) {
        // Called before the second thread starts, so that both halves find the table already made.
        InitialsByUnit::table();
        std::thread second([&] { followPart(words / 2, words); });
        followPart(0, words / 2);
        second.join();
        slices.setTracksFollows();
    }
    return slices;
}

} // namespace yz
