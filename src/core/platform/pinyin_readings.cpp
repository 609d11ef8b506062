/*
 * Serves pinyin lookups from the generated tables and folds accented Latin letters for characters
 * without a reading. The singleton's constructor expands the compact data once into a direct table
 * for code points below U+10000, a mask of first letters per set, and a reverse index from
 * syllable to sets. Later lookups only read these or the static arrays, and the spans handed out
 * point into them without copying. Folding has its own tables, built separately on first use.
 */
#include "core/platform/pinyin_readings.h"

#include "core/platform/pinyin_readings_data.h"

#include <QString>
#include <algorithm>
#include <array>

namespace yz {

namespace data = pinyin_readings_data;

namespace {

// Folds of U+0080..U+024F and U+1E00..U+1EFF: the Latin letters with marks a pinyin query can
// be typed with or a question can hold.
struct LatinFolds {
    std::array<char32_t, 0x250> low{};
    std::array<char32_t, 0x100> extended{};

    static char32_t foldOf(char32_t code)
    {
        // Canonical decomposition splits a letter from its marks: 'ǖ' (U+01D6) becomes u, U+0308,
        // U+0304 and ends as 'v', while 'é' gives 'e'. A letter with no decomposition, such as
        // 'ø', stays itself.
        const QString decomposed = QString::fromUcs4(&code, 1).normalized(QString::NormalizationForm_D);
        if (decomposed.size() < 2)
            return code;
        char16_t base = decomposed.at(0).unicode();
        if (base >= u'A' && base <= u'Z')
            base = static_cast<char16_t>(base + (u'a' - u'A'));
        if (base < u'a' || base > u'z')
            return code;
        // Only marks follow the letter; an umlaut on u is pinyin's ü.
        for (qsizetype i = 1; i < decomposed.size(); ++i) {
            const char16_t mark = decomposed.at(i).unicode();
            if (mark < 0x300 || mark > 0x36F)
                return code;
            if (mark == 0x308 && base == u'u')
                base = u'v';
        }
        return base;
    }

    LatinFolds()
    {
        for (char32_t c = 0; c < low.size(); ++c)
            low[c] = c < 0x80 ? c : foldOf(c);
        for (char32_t c = 0; c < extended.size(); ++c)
            extended[c] = foldOf(0x1E00 + c);
    }
};

const LatinFolds &latinFolds()
{
    static const LatinFolds folds;
    return folds;
}

} // namespace

const PinyinReadings &PinyinReadings::instance()
{
    static const PinyinReadings readings;
    return readings;
}

PinyinReadings::PinyinReadings() : m_bmp(0x10000, 0)
{
    // Codes ascend, so the loop can stop at the first one past the BMP; untouched entries keep set
    // 0.
    for (int i = 0; i < data::CodeCount && data::Codes[i] < 0x10000; ++i)
        m_bmp[data::Codes[i]] = data::CodeSets[i];
    m_syllables.reserve(static_cast<size_t>(data::SyllableCount));
    for (int i = 0; i < data::SyllableCount; ++i)
        m_syllables.emplace_back(data::Syllables[i]);
    m_setInitials.assign(static_cast<size_t>(data::SetCount), 0);
    for (int set = 0; set < data::SetCount; ++set) {
        for (const quint16 syllable : syllablesOf(static_cast<quint16>(set)))
            m_setInitials[static_cast<size_t>(set)] |= 1u << (m_syllables[syllable].front() - 'a');
    }
    m_bmpCount = static_cast<int>(std::lower_bound(data::Codes, data::Codes + data::CodeCount, 0x10000u) - data::Codes);
    // Counting sort. Counts go one slot late so that the running sum turns them into start
    // offsets: counts 2, 0, 3 become 0, 2, 2, 5. The extra last entry is the total and closes the
    // last syllable's range.
    m_setsFrom.assign(static_cast<size_t>(data::SyllableCount) + 1, 0);
    for (int set = 0; set < data::SetCount; ++set) {
        for (const quint16 syllable : syllablesOf(static_cast<quint16>(set)))
            ++m_setsFrom[syllable + 1u];
    }
    for (size_t i = 1; i < m_setsFrom.size(); ++i)
        m_setsFrom[i] += m_setsFrom[i - 1];
    m_sets.resize(m_setsFrom.back());
    // A copy of the starts serves as write cursors, leaving m_setsFrom intact. Sets are visited in
    // ascending order, so each syllable's list ascends too.
    std::vector<quint32> next(m_setsFrom.begin(), m_setsFrom.end() - 1);
    for (int set = 0; set < data::SetCount; ++set) {
        for (const quint16 syllable : syllablesOf(static_cast<quint16>(set)))
            m_sets[next[syllable]++] = static_cast<quint16>(set);
    }
}

std::span<const unsigned int> PinyinReadings::bmpCodes() const
{
    return {data::Codes, static_cast<size_t>(m_bmpCount)};
}

std::span<const quint16> PinyinReadings::bmpCodeSets() const
{
    return {data::CodeSets, static_cast<size_t>(m_bmpCount)};
}

std::span<const quint16> PinyinReadings::setsWith(int syllable) const
{
    // No range check: the syllable must be from 0 to syllableCount() - 1.
    const auto at = static_cast<size_t>(syllable);
    return {m_sets.data() + m_setsFrom[at], m_setsFrom[at + 1] - m_setsFrom[at]};
}

std::span<const quint16> PinyinReadings::syllablesOf(quint16 set) const
{
    if (set >= data::SetCount)
        return {};
    const auto *first = data::SetSyllables + data::SetStarts[set];
    return {first, data::SetStarts[set + 1] - data::SetStarts[set]};
}

int PinyinReadings::setCount() const
{
    return data::SetCount;
}

int PinyinReadings::characterCount() const
{
    return data::CodeCount;
}

quint16 PinyinReadings::setOfSupplementary(char32_t code) const
{
    const unsigned int *end = data::Codes + data::CodeCount;
    const unsigned int *found = std::lower_bound(data::Codes, end, static_cast<unsigned int>(code));
    // lower_bound yields the first code not below the wanted one, so equality must still be
    // tested; a miss is set 0.
    return found != end && *found == code ? data::CodeSets[found - data::Codes] : 0;
}

char32_t PinyinReadings::foldLatin(char32_t code)
{
    const LatinFolds &folds = latinFolds();
    if (code < folds.low.size())
        return folds.low[code];
    // Keeps the first table from reaching into the second, and the header's limit equal to 0x1E00
    // + 0x100.
    static_assert(FoldsBelow == 0x1F00 && std::tuple_size_v<decltype(LatinFolds::low)> <= 0x1E00);
    if (code >= 0x1E00 && code < FoldsBelow)
        return folds.extended[code - 0x1E00];
    return code;
}

} // namespace yz
