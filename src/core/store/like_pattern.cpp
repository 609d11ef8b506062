#include "core/store/like_pattern.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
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
    auto equalFrom = [&](qsizetype at) {
        if (segment.folds) {
            for (qsizetype k = 1; k < size - 1; ++k) {
                if (fold(data[at + k]) != units[k])
                    return false;
            }
            return true;
        }
        return size <= 2 ||
               std::memcmp(data + at + 1, units + 1, static_cast<size_t>(size - 2) * sizeof(char16_t)) == 0;
    };
    qsizetype at = from;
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
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(both));
        qsizetype next = at + 8;
        while (mask != 0) {
            // Each unit owns two bits of the mask.
            const int bit = std::countr_zero(mask);
            const qsizetype candidate = at + (bit >> 1);
            if (equalFrom(candidate)) {
                // The handler says where to go on from (always past the candidate), or stop.
                next = onMatch(context, candidate + size);
                if (next < 0)
                    return;
                break;
            }
            mask &= ~(3u << bit);
        }
        at = next;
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
