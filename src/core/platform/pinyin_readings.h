#pragma once

#include <QtGlobal>
#include <span>
#include <string_view>
#include <vector>

namespace yz {

// Every Mandarin reading of every character Unihan gives one for (kHanyuPinyin, kXHC1983,
// kMandarin), toneless and in lower case, 'ü' written 'v' and, as a second reading, 'u'.
// Built into the program at build time; nothing is read from the system at run time.
//
// A character's readings are a set named by a 16-bit number (0: none), so the pinyin search
// looks a character up once and then works with the set.
class PinyinReadings {
public:
    static const PinyinReadings &instance();

    // The reading set of a code point; 0 when it has no reading.
    quint16 setOf(char32_t code) const
    {
        return code < 0x10000 ? m_bmp[code] : setOfSupplementary(code);
    }
    // The syllables of a set, as numbers for syllable().
    std::span<const quint16> syllablesOf(quint16 set) const;
    std::string_view syllable(int number) const { return m_syllables[static_cast<size_t>(number)]; }
    int syllableCount() const { return static_cast<int>(m_syllables.size()); }
    int setCount() const;
    int characterCount() const;

    // Bit (letter - 'a') for the first letter of each reading of the set.
    quint32 initialsOf(quint16 set) const { return m_setInitials[set]; }

    // The code points below U+10000 that have readings, ascending, and the set of each: every
    // other one of them is in set 0, so a table by UTF-16 unit is filled from these alone.
    std::span<const unsigned int> bmpCodes() const;
    std::span<const quint16> bmpCodeSets() const;
    // The sets that hold a syllable.
    std::span<const quint16> setsWith(int syllable) const;

    // How a character that has no reading compares with the letters of a query: ASCII letters
    // in lower case, Latin letters with accents or tone marks as their base letter ('ü' as 'v'),
    // everything else as itself.
    static char32_t fold(char32_t code)
    {
        if (code < 0x80)
            return code >= 'A' && code <= 'Z' ? code + ('a' - 'A') : code;
        return foldLatin(code);
    }
    // fold() leaves every code point from here on as it is.
    static constexpr char32_t FoldsBelow = 0x1F00;

private:
    PinyinReadings();
    quint16 setOfSupplementary(char32_t code) const;
    static char32_t foldLatin(char32_t code);

    std::vector<quint16> m_bmp;
    std::vector<std::string_view> m_syllables;
    std::vector<quint32> m_setInitials;
    int m_bmpCount = 0;
    // Sets by syllable: syllable i's are m_sets[m_setsFrom[i] .. m_setsFrom[i + 1]).
    std::vector<quint32> m_setsFrom;
    std::vector<quint16> m_sets;
};

} // namespace yz
