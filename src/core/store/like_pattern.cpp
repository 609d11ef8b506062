#include "core/store/like_pattern.h"

#include <cstring>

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
    for (const QChar ch : text) {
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
    close();
}

bool LikePattern::matches(QStringView value) const
{
    // Between two '%' the earliest place of each segment leaves the most room for the next.
    qsizetype position = 0;
    for (const Segment &segment : m_segments) {
        position = find(segment, value, position);
        if (position < 0)
            return false;
    }
    return true;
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
    const qsizetype size = static_cast<qsizetype>(segment.units.size());
    const char16_t *units = segment.units.data();
    const char16_t *data = reinterpret_cast<const char16_t *>(value.utf16());
    const qsizetype lastStart = value.size() - size;
    const char16_t first = units[0];
    const bool firstFolds = isLetter(first);
    for (qsizetype at = from; at <= lastStart; ++at) {
        if (firstFolds) {
            while (at <= lastStart && fold(data[at]) != first)
                ++at;
        } else {
            // The first unit is looked for with the string's own (vectorised) search.
            const qsizetype found = QStringView(data + at, lastStart - at + 1).indexOf(QChar(first));
            if (found < 0)
                return -1;
            at += found;
        }
        if (at > lastStart)
            return -1;
        bool equal = true;
        if (segment.folds) {
            for (qsizetype k = 1; k < size && equal; ++k)
                equal = fold(data[at + k]) == units[k];
        } else {
            equal =
                std::memcmp(data + at + 1, units + 1, static_cast<size_t>(size - 1) * sizeof(char16_t)) == 0;
        }
        if (equal)
            return at + size;
    }
    return -1;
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
