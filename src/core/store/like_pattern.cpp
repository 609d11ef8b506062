#include "core/store/like_pattern.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define YZ_AVX2_DISPATCH 1
#endif

namespace yz {

namespace {

constexpr char16_t fold(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}

constexpr bool isLetter(char16_t folded)
{
    return folded >= u'a' && folded <= u'z';
}

// Units taken by the character at `at`: a surrogate pair is one character.
qsizetype characterSize(QStringView value, qsizetype at)
{
    return QChar::isHighSurrogate(value[at].unicode()) && at + 1 < value.size() &&
                   QChar::isLowSurrogate(value[at + 1].unicode())
               ? 2
               : 1;
}

// Whether the literal (folded, first and last unit checked already) is at `at`.
bool literalAt(const char16_t *data, const char16_t *units, qsizetype size, bool folds, qsizetype at)
{
    if (folds) {
        for (qsizetype k = 1; k < size - 1; ++k) {
            if (fold(data[at + k]) != units[k])
                return false;
        }
        return true;
    }
    return size <= 2 ||
           std::memcmp(data + at + 1, units + 1, static_cast<size_t>(size - 2) * sizeof(char16_t)) == 0;
}

// Hands the first candidate of `mask` (two bits a unit, for the places from `at` on) that holds
// the whole literal to the handler, which says where to go on from (always past the
// candidate) or -1 to stop; without one the scan goes on at `next`.
inline qsizetype afterCandidates(quint32 mask, qsizetype at, qsizetype next, const char16_t *data,
                                 const char16_t *units, qsizetype size, bool folds,
                                 LikePattern::MatchHandler onMatch, void *context)
{
    while (mask != 0) {
        const int bit = std::countr_zero(mask);
        const qsizetype candidate = at + (bit >> 1);
        if (literalAt(data, units, size, folds, candidate))
            return onMatch(context, candidate + size);
        mask &= ~(quint32(3) << bit);
    }
    return next;
}

#if defined(YZ_AVX2_DISPATCH)
bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// The literal scan of scanLiteral, sixteen places a step where the processor has AVX2.
// Answers the place where fewer than sixteen are left, or -1 when the handler said stop.
__attribute__((target("avx2"))) qsizetype scanAvx2(const char16_t *data, const char16_t *units, qsizetype size,
                                                   bool folds, char16_t firstCase, char16_t lastCase,
                                                   qsizetype at, qsizetype lastStart,
                                                   LikePattern::MatchHandler onMatch, void *context)
{
    const __m256i firstWanted = _mm256_set1_epi16(static_cast<short>(units[0]));
    const __m256i lastWanted = _mm256_set1_epi16(static_cast<short>(units[size - 1]));
    const __m256i firstFold = _mm256_set1_epi16(static_cast<short>(firstCase));
    const __m256i lastFold = _mm256_set1_epi16(static_cast<short>(lastCase));
    while (at + 16 <= lastStart + 1) {
        // As in markAvx2: the text asked for 2 KiB ahead.
        __builtin_prefetch(data + at + 1024);
        const __m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(data + at));
        const __m256i tail = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(data + at + size - 1));
        const __m256i both = _mm256_and_si256(_mm256_cmpeq_epi16(_mm256_or_si256(head, firstFold), firstWanted),
                                              _mm256_cmpeq_epi16(_mm256_or_si256(tail, lastFold), lastWanted));
        const auto mask = static_cast<quint32>(_mm256_movemask_epi8(both));
        at = mask == 0 ? at + 16
                       : afterCandidates(mask, at, at + 16, data, units, size, folds, onMatch, context);
        if (at < 0)
            return -1;
    }
    return at;
}
#endif

} // namespace

LikePattern::LikePattern(QStringView text)
{
    Segment current;
    auto close = [&] {
        // Runs of '%' leave empty segments behind; they ask for nothing.
        if (!current.units.empty())
            m_segments.push_back(std::move(current));
        current = Segment();
    };
    const qsizetype zero = text.indexOf(QChar(0));
    for (const QChar ch : zero < 0 ? text : text.first(zero)) {
        const char16_t unit = ch.unicode();
        if (unit == u'%') {
            close();
        } else if (unit == u'_') {
            current.units.push_back(u'_');
            current.any.push_back(true);
            current.hasAny = true;
        } else {
            const char16_t folded = fold(unit);
            current.units.push_back(folded);
            current.any.push_back(false);
            current.folds = current.folds || isLetter(folded);
        }
    }
    // Cut short by a U+0000, the pattern lacks its closing '%' unless the text before it
    // ended in one.
    m_anchoredAtEnd = zero >= 0 && !current.units.empty();
    close();
}

std::u16string LikePattern::requiredUnits() const
{
    std::u16string units;
    for (const Segment &segment : m_segments) {
        for (size_t i = 0; i < segment.units.size(); ++i) {
            if (!segment.any[i])
                units.push_back(segment.units[i]);
        }
    }
    return units;
}

bool LikePattern::matches(QStringView value) const
{
    // Between two '%' the earliest place of each segment leaves the most room for the next.
    qsizetype position = 0;
    const size_t free = m_anchoredAtEnd ? m_segments.size() - 1 : m_segments.size();
    for (size_t i = 0; i < free; ++i) {
        position = find(m_segments[i], value, position);
        if (position < 0)
            return false;
    }
    if (!m_anchoredAtEnd)
        return true;
    // The last segment has to take the value's end: any start from where the others left off.
    for (qsizetype at = position; at < value.size(); at += characterSize(value, at)) {
        if (matchAt(m_segments.back(), value, at) == value.size())
            return true;
    }
    return false;
}

qsizetype LikePattern::find(const Segment &segment, QStringView value, qsizetype from)
{
    if (!segment.hasAny)
        return findLiteral(segment, value, from);
    // Starts are characters, never the second half of a pair.
    for (qsizetype at = from; at < value.size(); at += characterSize(value, at)) {
        const qsizetype end = matchAt(segment, value, at);
        if (end >= 0)
            return end;
    }
    return -1;
}

qsizetype LikePattern::findLiteral(const Segment &segment, QStringView value, qsizetype from)
{
    qsizetype found = -1;
    scanLiteral(segment, value, from, [](void *context, qsizetype end) -> qsizetype {
        *static_cast<qsizetype *>(context) = end;
        return -1;
    }, &found);
    return found;
}

void LikePattern::forEachLiteral(QStringView text, qsizetype from, MatchHandler onMatch, void *context) const
{
    scanLiteral(m_segments.front(), text, from, onMatch, context);
}

void LikePattern::scanLiteral(const Segment &segment, QStringView value, qsizetype from, MatchHandler onMatch,
                              void *context)
{
    const qsizetype size = static_cast<qsizetype>(segment.units.size());
    const char16_t *units = segment.units.data();
    const char16_t *data = reinterpret_cast<const char16_t *>(value.utf16());
    const qsizetype lastStart = value.size() - size;
    // Units whose first and last characters fit are found eight at a time; only they are
    // compared in full. An ASCII letter fits in either case: OR-ing 0x20 maps exactly the
    // two cases of a letter onto its small form.
    const char16_t first = units[0];
    const char16_t last = units[size - 1];
    const char16_t firstCase = isLetter(first) ? 0x20 : 0;
    const char16_t lastCase = isLetter(last) ? 0x20 : 0;
    auto equalFrom = [&](qsizetype at) { return literalAt(data, units, size, segment.folds, at); };
    qsizetype at = from;
#if defined(YZ_AVX2_DISPATCH)
    if (hasAvx2()) {
        at = scanAvx2(data, units, size, segment.folds, firstCase, lastCase, at, lastStart, onMatch, context);
        if (at < 0)
            return;
    }
#endif
#if defined(__SSE2__)
    const __m128i firstWanted = _mm_set1_epi16(static_cast<short>(first));
    const __m128i lastWanted = _mm_set1_epi16(static_cast<short>(last));
    const __m128i firstFold = _mm_set1_epi16(static_cast<short>(firstCase));
    const __m128i lastFold = _mm_set1_epi16(static_cast<short>(lastCase));
    while (at + 8 <= lastStart + 1) {
        const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + at));
        const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + at + size - 1));
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi16(_mm_or_si128(head, firstFold), firstWanted),
                                           _mm_cmpeq_epi16(_mm_or_si128(tail, lastFold), lastWanted));
        const auto mask = static_cast<quint32>(_mm_movemask_epi8(both));
        at = mask == 0 ? at + 8 : afterCandidates(mask, at, at + 8, data, units, size, segment.folds, onMatch, context);
        if (at < 0)
            return;
    }
#endif
    while (at <= lastStart) {
        if ((data[at] | firstCase) == first && (data[at + size - 1] | lastCase) == last && equalFrom(at)) {
            at = onMatch(context, at + size);
            if (at < 0)
                return;
        } else {
            ++at;
        }
    }
}

namespace {

struct Marking {
    const char16_t *data;
    const char16_t *units;
    qsizetype size;
    bool folds;
    char16_t first;
    char16_t last;
    char16_t firstCase;
    char16_t lastCase;
    qsizetype lastStart; // the last place a match can begin
};

// Candidates of `mask` (bit i: place at + i) that hold the whole literal.
quint32 verified(const Marking &m, qsizetype at, quint32 mask)
{
    quint32 left = mask;
    while (left != 0) {
        const int bit = std::countr_zero(left);
        left &= left - 1;
        if (!literalAt(m.data, m.units, m.size, m.folds, at + bit))
            mask &= ~(quint32(1) << bit);
    }
    return mask;
}

// The places from `at` to the last one, one at a time (fewer than a vector step).
void markRest(const Marking &m, qsizetype at, quint64 *bits)
{
    for (qsizetype p = at; p <= m.lastStart; ++p) {
        const bool hit = (m.data[p] | m.firstCase) == m.first &&
                         (m.data[p + m.size - 1] | m.lastCase) == m.last &&
                         literalAt(m.data, m.units, m.size, m.folds, p);
        const quint64 bit = quint64(1) << (p % 64);
        bits[p / 64] = hit ? bits[p / 64] | bit : bits[p / 64] & ~bit;
    }
}

#if defined(__SSE2__)
// Sixteen places a step; `at` stays a multiple of 16, so each step writes one 16-bit word.
qsizetype markSse2(const Marking m, quint64 *bits)
{
    const __m128i firstWanted = _mm_set1_epi16(static_cast<short>(m.first));
    const __m128i lastWanted = _mm_set1_epi16(static_cast<short>(m.last));
    const __m128i firstFold = _mm_set1_epi16(static_cast<short>(m.firstCase));
    const __m128i lastFold = _mm_set1_epi16(static_cast<short>(m.lastCase));
    auto *out = reinterpret_cast<quint16 *>(bits);
    qsizetype at = 0;
    for (; at + 16 <= m.lastStart + 1; at += 16) {
        const auto *head = reinterpret_cast<const __m128i *>(m.data + at);
        const auto *tail = reinterpret_cast<const __m128i *>(m.data + at + m.size - 1);
        const __m128i low = _mm_and_si128(
            _mm_cmpeq_epi16(_mm_or_si128(_mm_loadu_si128(head), firstFold), firstWanted),
            _mm_cmpeq_epi16(_mm_or_si128(_mm_loadu_si128(tail), lastFold), lastWanted));
        const __m128i high = _mm_and_si128(
            _mm_cmpeq_epi16(_mm_or_si128(_mm_loadu_si128(head + 1), firstFold), firstWanted),
            _mm_cmpeq_epi16(_mm_or_si128(_mm_loadu_si128(tail + 1), lastFold), lastWanted));
        quint32 mask = static_cast<quint32>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
        // Up to two units the first and the last say everything.
        if (mask != 0 && m.size > 2)
            mask = verified(m, at, mask);
        out[at / 16] = static_cast<quint16>(mask);
    }
    return at;
}
#endif

#if defined(YZ_AVX2_DISPATCH)
// Thirty-two places a step where the processor has AVX2.
__attribute__((target("avx2"))) qsizetype markAvx2(const Marking m, quint64 *bits)
{
    const __m256i firstWanted = _mm256_set1_epi16(static_cast<short>(m.first));
    const __m256i lastWanted = _mm256_set1_epi16(static_cast<short>(m.last));
    const __m256i firstFold = _mm256_set1_epi16(static_cast<short>(m.firstCase));
    const __m256i lastFold = _mm256_set1_epi16(static_cast<short>(m.lastCase));
    auto *out = reinterpret_cast<quint32 *>(bits);
    qsizetype at = 0;
    for (; at + 32 <= m.lastStart + 1; at += 32) {
        // The processor's own prefetching falls behind these compares: the text is asked for
        // 2 KiB ahead (about a sixth faster over a large column).
        __builtin_prefetch(reinterpret_cast<const char *>(m.data + at) + 2048);
        const auto *head = reinterpret_cast<const __m256i *>(m.data + at);
        const auto *tail = reinterpret_cast<const __m256i *>(m.data + at + m.size - 1);
        const __m256i low = _mm256_and_si256(
            _mm256_cmpeq_epi16(_mm256_or_si256(_mm256_loadu_si256(head), firstFold), firstWanted),
            _mm256_cmpeq_epi16(_mm256_or_si256(_mm256_loadu_si256(tail), lastFold), lastWanted));
        const __m256i high = _mm256_and_si256(
            _mm256_cmpeq_epi16(_mm256_or_si256(_mm256_loadu_si256(head + 1), firstFold), firstWanted),
            _mm256_cmpeq_epi16(_mm256_or_si256(_mm256_loadu_si256(tail + 1), lastFold), lastWanted));
        // Packing works within each half: the middle quarters swap back into order.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi16(low, high), 0xD8);
        quint32 mask = static_cast<quint32>(_mm256_movemask_epi8(packed));
        // Up to two units the first and the last say everything.
        if (mask != 0 && m.size > 2)
            mask = verified(m, at, mask);
        out[at / 32] = mask;
    }
    return at;
}
#endif

} // namespace

void LikePattern::markLiteral(QStringView text, quint64 *bits) const
{
    const Segment &segment = m_segments.front();
    const qsizetype size = static_cast<qsizetype>(segment.units.size());
    const char16_t first = segment.units[0];
    const char16_t last = segment.units[static_cast<size_t>(size - 1)];
    const Marking m{reinterpret_cast<const char16_t *>(text.utf16()),
                    segment.units.data(),
                    size,
                    segment.folds,
                    first,
                    last,
                    static_cast<char16_t>(isLetter(first) ? 0x20 : 0),
                    static_cast<char16_t>(isLetter(last) ? 0x20 : 0),
                    text.size() - size};
    qsizetype at = 0;
#if defined(YZ_AVX2_DISPATCH)
    if (hasAvx2())
        at = markAvx2(m, bits);
    else
#endif
#if defined(__SSE2__)
        at = markSse2(m, bits);
#endif
    markRest(m, at, bits);
}

qsizetype LikePattern::matchAt(const Segment &segment, QStringView value, qsizetype at)
{
    const qsizetype size = static_cast<qsizetype>(segment.units.size());
    for (qsizetype k = 0; k < size; ++k) {
        if (at >= value.size())
            return -1;
        if (segment.any[static_cast<size_t>(k)]) {
            at += characterSize(value, at);
        } else {
            if (fold(value[at].unicode()) != segment.units[static_cast<size_t>(k)])
                return -1;
            ++at;
        }
    }
    return at;
}

} // namespace yz
