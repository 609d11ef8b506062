#pragma once

#include "core/store/text_column.h"

#include <QString>
#include <QStringView>
#include <atomic>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace yz {

// The form a question is compared in when similar questions are looked for: a leading
// question number ("12.", "（3）", "第5题", "四、") left out, then the duplicate finder's
// form (normalizedQuestion: full-width folded, A-Z to a-z, spaces and punctuation dropped).
QString similarityForm(QStringView text);

// The distinct pairs of neighbouring units of a text in similarityForm, each as
// (first << 16 | second), ascending.
std::vector<quint32> similarityBigrams(QStringView text);

struct SimilarHit {
    int row = -1;
    // Shared pairs divided by the geometric mean of both texts' pair counts (0..1]: an
    // appended option block or a few wrong characters lower every score of one lookup alike,
    // so the question the text was taken from stays ahead.
    double score = 0;
};

// An inverted index of the character pairs of every row's question, so a long text finds its
// closest questions without reading all of them. Built once from the whole column; a row that
// changes afterwards drops its built entries and keeps its new pairs in a small table beside
// them, so edits cost as much as the row's length.
// Leaves the elements a vector grows by uninitialised, for arrays that are written in full
// right after they are sized: zeroing hundreds of megabytes first costs a good part of a second.
template <typename T>
struct UninitializedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <typename U>
    UninitializedAllocator(const UninitializedAllocator<U> &) noexcept
    {
    }
    template <typename U>
    void construct(U *place) noexcept
    {
        ::new (static_cast<void *>(place)) U;
    }
    template <typename U, typename... Args>
    void construct(U *place, Args &&...args)
    {
        ::new (static_cast<void *>(place)) U(std::forward<Args>(args)...);
    }
};

class SimilarIndex {
public:
    // The pairs of every row of `questions` (NULL rows have none), on two threads for large
    // columns. When `stop` turns true meanwhile the build gives up within a few hundred rows,
    // leaves the index empty and returns false.
    bool build(const TextColumn &questions, const std::atomic<bool> *stop = nullptr);
    void clear();

    // Row `row` now holds `question` (empty or NULL: nothing); `row` == rowCount() adds a row.
    void setRow(qsizetype row, QStringView question);
    void removeRow(qsizetype row) { setRow(row, {}); }

    qsizetype rowCount() const { return static_cast<qsizetype>(m_pairCounts.size()); }
    // The number of distinct pairs a row has now.
    int pairCount(qsizetype row) const { return m_pairCounts[static_cast<size_t>(row)]; }

    // The rows sharing at least one pair with `text`, best first (ties in the rows' order), at
    // most `limit` of them. The rows of the text's pairs are added up shortest list first until
    // `summedEntries` rows were read; the longer lists are then only looked up for the rows
    // most alike so far (a thousand or more), so a row sharing little but very common pairs
    // may be left out.
    static constexpr size_t SummedEntries = 1'000'000;
    std::vector<SimilarHit> rank(QStringView text, int limit, size_t summedEntries = SummedEntries) const;

    // Every pair with the rows that have it now (ascending), pairs ascending: what a fresh
    // build of the same texts holds.
    std::vector<std::pair<quint32, std::vector<int>>> postings() const;

    // Bytes held by the index (capacity of its arrays, estimated for the edit table).
    qsizetype bytes() const;

private:
    // The rows of one pair: the built ones (rows changed since are skipped) and the edited ones.
    struct Posting {
        const int *built = nullptr;
        const int *builtEnd = nullptr;
        const std::vector<int> *edited = nullptr;
        size_t size() const { return size_t(builtEnd - built) + (edited ? edited->size() : 0); }
    };
    Posting postingOf(quint32 pair) const;

    // Built once: the pairs ascending, where each one's rows begin in m_rows, and the rows.
    std::vector<quint32> m_pairs;
    std::vector<quint32> m_starts;
    std::vector<int, UninitializedAllocator<int>> m_rows;
    // Per row: the built entries no longer hold (the row changed since the build).
    std::vector<quint8> m_changed;
    // Per row: its pairs now, capped at 65535.
    std::vector<quint16> m_pairCounts;
    // Changed and added rows: pair -> rows (ascending), and row -> its pairs.
    std::unordered_map<quint32, std::vector<int>> m_editedRows;
    std::unordered_map<int, std::vector<quint32>> m_editedPairs;
};

} // namespace yz
