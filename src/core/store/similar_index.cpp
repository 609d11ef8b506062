#include "core/store/similar_index.h"

#include "core/store/duplicate_questions.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace yz {

namespace {

bool isNumberDigit(char16_t c, bool chineseToo)
{
    if ((c >= u'0' && c <= u'9') || (c >= u'０' && c <= u'９'))
        return true;
    return chineseToo && std::u16string_view(u"一二三四五六七八九十百零〇").find(c) != std::u16string_view::npos;
}

bool isOpening(char16_t c)
{
    return c == u'(' || c == u'（' || c == u'[' || c == u'【';
}

bool isClosing(char16_t c)
{
    return c == u')' || c == u'）' || c == u']' || c == u'】';
}

bool isNumberEnd(char16_t c)
{
    return c == u'.' || c == u'．' || c == u'、' || c == u':' || c == u'：' || c == u'，' || c == u',';
}

// The text after a leading question number, or the text itself when it has none. A number
// counts only with what marks it as one (a bracket around it, a stop or comma after it, or
// 第…题), so "100 以内" or "2022年" keep theirs.
QStringView afterQuestionNumber(QStringView text)
{
    qsizetype i = 0;
    auto skipSpaces = [&] {
        while (i < text.size() && text[i].isSpace())
            ++i;
    };
    skipSpaces();
    const bool ordinal = i < text.size() && text[i] == u'第';
    if (ordinal)
        ++i;
    const bool bracketed = !ordinal && i < text.size() && isOpening(text[i].unicode());
    if (bracketed)
        ++i;
    skipSpaces();
    const qsizetype digits = i;
    while (i < text.size() && isNumberDigit(text[i].unicode(), true))
        ++i;
    if (i == digits)
        return text;
    skipSpaces();
    if (i >= text.size())
        return text;
    const char16_t c = text[i].unicode();
    if (ordinal ? c == u'题' : bracketed ? isClosing(c) : (isNumberEnd(c) || isClosing(c)))
        ++i;
    else
        return text;
    // "第3题." and "(3)." carry a stop as well.
    if (i < text.size() && (ordinal || bracketed) && isNumberEnd(text[i].unicode()))
        ++i;
    return text.sliced(i);
}

void pairsOf(QStringView form, std::vector<quint32> &out)
{
    out.clear();
    for (qsizetype i = 0; i + 1 < form.size(); ++i)
        out.push_back(quint32(form[i].unicode()) << 16 | form[i + 1].unicode());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

quint16 cappedCount(size_t pairs)
{
    return quint16(std::min<size_t>(pairs, 0xFFFF));
}

// Every UTF-16 unit a pair can begin with.
constexpr size_t Units = 0x10000;
// Below this many rows a second thread costs more than it saves.
constexpr qsizetype SplitRows = 20000;
// Rows of a lookup (at the least) that are looked up in the lists too long to add up.
constexpr size_t LookedUpRows = 1024;
// A lookup reads at most this much of its text: a copied page says no more about which
// question is meant than its beginning, and the pair counters stay within 16 bits.
constexpr qsizetype LookupUnits = 8000;

} // namespace

QString similarityForm(QStringView text)
{
    return normalizedQuestion(afterQuestionNumber(text));
}

std::vector<quint32> similarityBigrams(QStringView text)
{
    std::vector<quint32> pairs;
    pairsOf(similarityForm(text), pairs);
    return pairs;
}

void SimilarIndex::clear()
{
    m_pairs = {};
    m_starts = {};
    m_rows = {};
    m_changed = {};
    m_pairCounts = {};
    m_editedRows.clear();
    m_editedPairs.clear();
}

bool SimilarIndex::build(const TextColumn &questions, const std::atomic<bool> *stop)
{
    clear();
    auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    const qsizetype count = questions.rowCount();
    m_changed.assign(static_cast<size_t>(count), 0);
    m_pairCounts.assign(static_cast<size_t>(count), 0);
    // Each half lists its rows' pairs one row after another, with each row's count beside.
    struct Half {
        std::vector<quint32> pairs;
        std::vector<quint32> counts;
    } halves[2];
    auto collect = [&](Half &half, qsizetype from, qsizetype to) {
        half.counts.reserve(static_cast<size_t>(to - from));
        std::vector<quint32> row;
        for (qsizetype r = from; r < to; ++r) {
            if ((r & 0xFF) == 0 && stopped())
                return;
            if (questions.isNull(r))
                row.clear();
            else
                pairsOf(similarityForm(questions.view(r)), row);
            half.pairs.insert(half.pairs.end(), row.begin(), row.end());
            half.counts.push_back(quint32(row.size()));
            m_pairCounts[static_cast<size_t>(r)] = cappedCount(row.size());
        }
    };
    const bool split = count >= SplitRows && std::thread::hardware_concurrency() >= 2;
    const qsizetype middle = split ? count / 2 : count;
    if (split) {
        std::thread helper([&] { collect(halves[1], middle, count); });
        collect(halves[0], 0, middle);
        helper.join();
    } else {
        collect(halves[0], 0, count);
    }
    if (stopped()) {
        clear();
        return false;
    }

    // The entries grouped by the first unit of their pair, rows ascending within each group,
    // then each group ordered by the second unit with one counter per unit. Every step works in
    // a table the cache holds; one table of all pairs would miss the cache at every entry.
    std::vector<quint32> groupStarts(Units + 1, 0);
    for (const Half &half : halves) {
        for (const quint32 pair : half.pairs)
            ++groupStarts[(pair >> 16) + 1];
    }
    for (size_t unit = 0; unit < Units; ++unit)
        groupStarts[unit + 1] += groupStarts[unit];
    const size_t entries = groupStarts[Units];
    std::vector<quint16, UninitializedAllocator<quint16>> seconds(entries);
    m_rows.resize(entries);
    {
        std::vector<quint32> next(groupStarts.begin(), groupStarts.end() - 1);
        int row = 0;
        for (Half &half : halves) {
            size_t at = 0;
            for (const quint32 rowPairs : half.counts) {
                if ((row & 0xFF) == 0 && stopped())
                    break;
                for (quint32 k = 0; k < rowPairs; ++k) {
                    const quint32 pair = half.pairs[at++];
                    const quint32 place = next[pair >> 16]++;
                    seconds[place] = quint16(pair & 0xFFFF);
                    m_rows[place] = row;
                }
                ++row;
            }
            half = Half();
        }
    }
    std::vector<quint32> counts(Units, 0);
    std::vector<quint16> present;
    std::vector<int> groupRows;
    for (size_t first = 0; first < Units; ++first) {
        const quint32 from = groupStarts[first];
        const quint32 to = groupStarts[first + 1];
        if (from == to)
            continue;
        if (stopped()) {
            clear();
            return false;
        }
        present.clear();
        for (quint32 i = from; i < to; ++i) {
            if (counts[seconds[i]]++ == 0)
                present.push_back(seconds[i]);
        }
        std::sort(present.begin(), present.end());
        // Each counter becomes the place where its pair's rows begin.
        quint32 place = from;
        for (const quint16 second : present) {
            m_pairs.push_back(quint32(first) << 16 | second);
            m_starts.push_back(place);
            const quint32 rows = counts[second];
            counts[second] = place;
            place += rows;
        }
        groupRows.assign(m_rows.begin() + from, m_rows.begin() + to);
        for (quint32 i = from; i < to; ++i)
            m_rows[counts[seconds[i]]++] = groupRows[i - from];
        for (const quint16 second : present)
            counts[second] = 0;
    }
    m_starts.push_back(quint32(entries));
    m_pairs.shrink_to_fit();
    m_starts.shrink_to_fit();
    return true;
}

void SimilarIndex::setRow(qsizetype row, QStringView question)
{
    const size_t r = static_cast<size_t>(row);
    if (row == rowCount()) {
        m_changed.push_back(1);
        m_pairCounts.push_back(0);
    }
    m_changed[r] = 1;
    // The row's earlier pairs of the edit table go first.
    if (auto earlier = m_editedPairs.find(int(row)); earlier != m_editedPairs.end()) {
        for (const quint32 pair : earlier->second) {
            auto rows = m_editedRows.find(pair);
            auto at = std::lower_bound(rows->second.begin(), rows->second.end(), int(row));
            rows->second.erase(at);
            if (rows->second.empty())
                m_editedRows.erase(rows);
        }
        m_editedPairs.erase(earlier);
    }
    std::vector<quint32> pairs;
    pairsOf(similarityForm(question), pairs);
    m_pairCounts[r] = cappedCount(pairs.size());
    if (pairs.empty())
        return;
    for (const quint32 pair : pairs) {
        std::vector<int> &rows = m_editedRows[pair];
        rows.insert(std::lower_bound(rows.begin(), rows.end(), int(row)), int(row));
    }
    m_editedPairs.emplace(int(row), std::move(pairs));
}

SimilarIndex::Posting SimilarIndex::postingOf(quint32 pair) const
{
    Posting posting;
    const auto at = std::lower_bound(m_pairs.begin(), m_pairs.end(), pair);
    if (at != m_pairs.end() && *at == pair) {
        const size_t i = size_t(at - m_pairs.begin());
        posting.built = m_rows.data() + m_starts[i];
        posting.builtEnd = m_rows.data() + m_starts[i + 1];
    }
    if (auto edited = m_editedRows.find(pair); edited != m_editedRows.end())
        posting.edited = &edited->second;
    return posting;
}

std::vector<SimilarHit> SimilarIndex::rank(QStringView text, int limit, size_t summedEntries) const
{
    std::vector<SimilarHit> hits;
    const std::vector<quint32> pairs = similarityBigrams(text.first(std::min(text.size(), LookupUnits)));
    if (pairs.empty() || limit <= 0 || rowCount() == 0)
        return hits;
    std::vector<Posting> postings;
    postings.reserve(pairs.size());
    for (const quint32 pair : pairs)
        postings.push_back(postingOf(pair));
    // Shortest lists first: they say most about which rows are meant, and when the lists are
    // long in all, the longest are left to the check below.
    std::sort(postings.begin(), postings.end(),
              [](const Posting &a, const Posting &b) { return a.size() < b.size(); });
    // At least up to the first list that names a row, or nothing would be found.
    size_t summed = 0;
    size_t total = 0;
    for (size_t i = 0; i < postings.size(); ++i) {
        const bool firstRows = total == 0;
        total += postings[i].size();
        if (firstRows || total <= summedEntries)
            summed = i + 1;
        else
            break;
    }

    std::vector<quint16> shared(static_cast<size_t>(rowCount()), 0);
    std::vector<int> touched;
    auto count = [&](int row) {
        if (shared[static_cast<size_t>(row)]++ == 0)
            touched.push_back(row);
    };
    for (size_t i = 0; i < summed; ++i) {
        const Posting &p = postings[i];
        for (const int *row = p.built; row != p.builtEnd; ++row) {
            if (!m_changed[static_cast<size_t>(*row)])
                count(*row);
        }
        if (p.edited) {
            for (const int row : *p.edited)
                count(row);
        }
    }
    const double queryPairs = double(pairs.size());
    auto scoreOf = [&](int row) {
        const double rowPairs = std::max(1, pairCount(row));
        return double(shared[static_cast<size_t>(row)]) / std::sqrt(queryPairs * rowPairs);
    };
    if (summed < postings.size()) {
        // Only the rows most alike by the shorter lists are worth looking up in the longer ones.
        const size_t kept = std::max<size_t>(size_t(limit) * 8, LookedUpRows);
        if (touched.size() > kept) {
            std::vector<SimilarHit> partial;
            partial.reserve(touched.size());
            for (const int row : touched)
                partial.push_back({row, scoreOf(row)});
            std::nth_element(partial.begin(), partial.begin() + std::ptrdiff_t(kept), partial.end(),
                             [](const SimilarHit &a, const SimilarHit &b) { return a.score > b.score; });
            touched.clear();
            for (size_t i = 0; i < kept; ++i)
                touched.push_back(partial[i].row);
        }
        for (size_t i = summed; i < postings.size(); ++i) {
            const Posting &p = postings[i];
            for (const int row : touched) {
                const bool has = m_changed[static_cast<size_t>(row)]
                                     ? (p.edited && std::binary_search(p.edited->begin(), p.edited->end(), row))
                                     : std::binary_search(p.built, p.builtEnd, row);
                if (has)
                    ++shared[static_cast<size_t>(row)];
            }
        }
    }

    hits.reserve(touched.size());
    for (const int row : touched)
        hits.push_back({row, scoreOf(row)});
    const auto better = [](const SimilarHit &a, const SimilarHit &b) {
        return a.score != b.score ? a.score > b.score : a.row < b.row;
    };
    const size_t kept = std::min(hits.size(), size_t(limit));
    std::partial_sort(hits.begin(), hits.begin() + std::ptrdiff_t(kept), hits.end(), better);
    hits.resize(kept);
    return hits;
}

std::vector<std::pair<quint32, std::vector<int>>> SimilarIndex::postings() const
{
    std::vector<quint32> all = m_pairs;
    for (const auto &[pair, rows] : m_editedRows)
        all.push_back(pair);
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    std::vector<std::pair<quint32, std::vector<int>>> out;
    for (const quint32 pair : all) {
        const Posting p = postingOf(pair);
        std::vector<int> rows;
        for (const int *row = p.built; row != p.builtEnd; ++row) {
            if (!m_changed[static_cast<size_t>(*row)])
                rows.push_back(*row);
        }
        if (p.edited)
            rows.insert(rows.end(), p.edited->begin(), p.edited->end());
        std::sort(rows.begin(), rows.end());
        if (!rows.empty())
            out.emplace_back(pair, std::move(rows));
    }
    return out;
}

qsizetype SimilarIndex::bytes() const
{
    size_t total = m_pairs.capacity() * sizeof(quint32) + m_starts.capacity() * sizeof(quint32) +
                   m_rows.capacity() * sizeof(int) + m_changed.capacity() + m_pairCounts.capacity() * sizeof(quint16);
    // The edit table: its entries plus a node and a bucket per key, roughly.
    for (const auto &[pair, rows] : m_editedRows)
        total += rows.capacity() * sizeof(int) + 48;
    for (const auto &[row, pairs] : m_editedPairs)
        total += pairs.capacity() * sizeof(quint32) + 48;
    return qsizetype(total);
}

} // namespace yz
