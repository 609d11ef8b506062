#pragma once

#include "core/store/reading_match.h"

#include <QtGlobal>
#include <atomic>
#include <vector>

namespace yz {

class TextColumn;

// The reading initials and pairs (readingPairs) of every row of a question column, kept as
// one bit per row for each letter, pair bit and start bit. A query reads only the few
// slices its letters need, 64 rows to a word, instead of every row's whole record.
//
// A row's letter and pair slices also hold the letters and neighbouring letter pairs of its
// stored initials (addStoredInitialsBits), so the same slices turn down the rows whose stored
// initials cannot hold a plain text. A row whose stored initials were replaced by others
// without its question being read again keeps the old text's bits beside the new ones; when the
// old text had a letter or pair the new one lacks, the row is marked loose, as its bits then no
// longer say exactly what it holds.
//
// Words are grouped by chunks of 4,096 rows: each slice's 64 words of a chunk lie together,
// so a filter reads its slices in runs, and a new row needs at most one chunk more.
class ReadingSlices {
public:
    static constexpr int LetterSlices = 26;
    static constexpr int PairSlices = ReadingPairs::PairWords * 64;
    static constexpr int StartSlices = ReadingPairs::StartBits + ReadingPairs::LongStartCount;
    static constexpr int Count = LetterSlices + PairSlices + StartSlices;
    static constexpr int ChunkWords = 64;

    // The slice a bit of a row's readings lies in; -1 for RowBit::Any.
    static int sliceOf(ReadingQuery::RowBit bit)
    {
        switch (bit.kind) {
        case ReadingQuery::RowBit::Letter:
            return bit.bit;
        case ReadingQuery::RowBit::Pair:
            return LetterSlices + bit.bit;
        case ReadingQuery::RowBit::Start:
            return LetterSlices + PairSlices + bit.bit;
        case ReadingQuery::RowBit::Any:
            break;
        }
        return -1;
    }

    qsizetype rowCount() const { return m_rows; }
    qsizetype wordCount() const { return (m_rows + 63) / 64; }
    // Word `word` (rows 64 * word on) of a slice; bits past rowCount() are 0.
    quint64 word(int slice, qsizetype word) const { return m_words[indexOf(slice, word)]; }
    // The words of a chunk (`word` / ChunkWords), slice by slice.
    const quint64 *chunk(qsizetype word) const
    {
        return m_words.data() + (word / ChunkWords) * Count * ChunkWords;
    }

    // Rows 0 .. rows - 1, all without readings.
    void reset(qsizetype rows);
    void clear() { reset(0); }
    // Replaces a row's bits; the row is exact again.
    void setRow(qsizetype row, quint32 initials, const ReadingPairs &pairs);
    void appendRow(quint32 initials, const ReadingPairs &pairs);
    // Adds bits to a row's, keeping those it had.
    void addToRow(qsizetype row, quint32 initials, const ReadingPairs &pairs);
    void markLoose(qsizetype row) { m_loose[static_cast<size_t>(row / 64)] |= quint64(1) << (row % 64); }
    // The loose rows among [64 * word, 64 * word + 64).
    quint64 looseWord(qsizetype word) const { return m_loose[static_cast<size_t>(word)]; }
    // Whether a row's stored initials follow from its question (initialsFollowQuestion). Only
    // slices that track it keep it (large banks, built in the background): elsewhere no row
    // is said to follow, and each is read from the stored initials.
    bool tracksFollows() const { return m_tracksFollows; }
    void setFollows(qsizetype row, bool follows)
    {
        const quint64 bit = quint64(1) << (row % 64);
        quint64 &word = m_follows[static_cast<size_t>(row / 64)];
        word = follows && m_tracksFollows ? word | bit : word & ~bit;
    }
    // The rows among [64 * word, 64 * word + 64) whose stored initials follow from the question.
    quint64 followsWord(qsizetype word) const { return m_follows[static_cast<size_t>(word)]; }
    quint32 initialsAt(qsizetype row) const;
    ReadingPairs pairsAt(qsizetype row) const;
    qsizetype bytes() const { return static_cast<qsizetype>(m_words.capacity() * sizeof(quint64)); }

    // Rows [64 * word, 64 * word + 64) at once: `words` holds one word per slice.
    void setWord(qsizetype word, const quint64 *words);
    // The rows of the word whose stored initials follow from the question.
    void setFollowsWord(qsizetype word, quint64 follows) { m_follows[static_cast<size_t>(word)] = follows; }
    // Every row's word is set: from now on the slices track it.
    void setTracksFollows() { m_tracksFollows = true; }

private:
    static size_t indexOf(int slice, qsizetype word)
    {
        return static_cast<size_t>((word / ChunkWords) * Count * ChunkWords + slice * ChunkWords + word % ChunkWords);
    }
    quint64 &at(int slice, qsizetype word) { return m_words[indexOf(slice, word)]; }

    std::vector<quint64> m_words;
    // One bit per row, 64 rows to a word.
    std::vector<quint64> m_loose;
    std::vector<quint64> m_follows;
    bool m_tracksFollows = false;
    qsizetype m_rows = 0;
};

// Whether a row's stored initials are exactly the initials its question gives, unit by unit
// (InitialsByUnit, none of them mixed), cut to the stored length: then what the stored initials
// hold can be read off the question, which a search by readings reads anyway.
bool initialsFollowQuestion(const TextColumn &questions, const TextColumn &initials, qsizetype row);
// The initials `question` gives unit by unit, cut to the stored length, written to `out`
// (room for QuestionBank::InitialsLength units); how many. Only for questions whose units
// are none of them mixed.
qsizetype initialsOfUnits(QStringView question, char16_t *out);

// The bits row `row` takes: the readings of its question and the letters and pairs of its
// stored initials (none for NULL).
void rowBitsOf(const TextColumn &questions, const TextColumn &initials, qsizetype row, quint32 *letters,
               ReadingPairs *pairs);

// Adds to `letters` and `pairs` the letters of a stored initials text (A-Z as a-z, as the
// bank's LIKE compares them) and the pair bit of every two neighbouring letters in it.
// `text` is what the bank's LIKE reads of it (TextColumn::likeView).
void addStoredInitialsBits(QStringView text, quint32 *letters, ReadingPairs *pairs);

// The slices of every row of `questions` and `initials` (none for NULL), built on two threads
// for large columns; with `follows`, which rows' stored initials follow from the question as
// well (the first time in a process this waits for the initials table to be made, which takes
// a tenth of a second or more). Once `stop` is set the build ends early and what it answers is
// incomplete.
ReadingSlices readingSlicesOf(const TextColumn &questions, const TextColumn &initials,
                              const std::atomic<bool> *stop = nullptr, bool follows = false);

} // namespace yz
