#pragma once

#include <QtGlobal>
#include <array>

namespace yz {

// The first letter of the pinyin of every double-byte GBK character, looked up once.
//
// Readings come from ICU's "Han-Latin" transliterator: the letter is the first letter of the
// reading it gives a character on its own (for a polyphone, its first reading), lower case
// ("中国" gives 'z', 'g'). Only CJK ideographs have a reading; full-width punctuation, symbols,
// letters and unassigned codes give 0.
class PinyinTable {
public:
    // How the readings are obtained. Both give the same table; the transliteration of every
    // character is the plain way and serves as the reference for the faster one.
    enum class Source {
        // The readings are taken from the transliterator's own rule table; only characters the
        // table does not cover are transliterated.
        TransliteratorRules,
        // Every character is transliterated (about twice the time).
        Transliteration,
    };

    explicit PinyinTable(Source source = Source::TransliteratorRules);

    // The table built on first use and kept for the run.
    static const PinyinTable &instance();

    // The lower-case initial of the character lead+trail, or 0 when it has none or the two bytes
    // are no double-byte GBK code.
    char initialOf(uchar lead, uchar trail) const
    {
        if (lead < kFirstLead || lead > kLastLead || trail < kFirstTrail || trail > kLastTrail) {
            return 0;
        }
        return m_initials[static_cast<std::size_t>((lead - kFirstLead) * kTrailCount +
                                                   (trail - kFirstTrail))];
    }

    // Number of codes that have an initial.
    int size() const;

    static constexpr uchar kFirstLead = 0x81;
    static constexpr uchar kLastLead = 0xFE;
    static constexpr uchar kFirstTrail = 0x40;
    static constexpr uchar kLastTrail = 0xFE;

private:
    static constexpr int kTrailCount = kLastTrail - kFirstTrail + 1;
    static constexpr int kLeadCount = kLastLead - kFirstLead + 1;

    // Indexed by (lead - 0x81) * 191 + (trail - 0x40); trail 0x7F is never a GBK code and stays 0.
    std::array<char, kLeadCount * kTrailCount> m_initials{};
};

} // namespace yz
