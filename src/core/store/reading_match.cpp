#include "core/store/reading_match.h"

#include "core/platform/gbk.h"
#include "core/platform/pinyin_readings.h"
#include "core/store/sqlite_api.h"

#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <memory>
#include <mutex>
#include <span>

namespace yz {

namespace {

bool isLetter(char32_t code)
{
    return code >= U'a' && code <= U'z';
}

// Whether `letters` begins some reading: then a character could have consumed them all, so
// the last of them need not begin a character's share.
bool beginsSomeSyllable(const PinyinReadings &readings, std::u32string_view letters)
{
    std::string text;
    for (const char32_t letter : letters)
        text.push_back(static_cast<char>(letter));
    // The syllables are stored in ascending order.
    int low = 0;
    int high = readings.syllableCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (readings.syllable(middle) < std::string_view(text))
            low = middle + 1;
        else
            high = middle;
    }
    return low < readings.syllableCount() && readings.syllable(low).starts_with(text);
}

// Steps through the code points of a UTF-16 text; a lone surrogate is a code point of its own.
char32_t nextCode(const char16_t *units, qsizetype size, qsizetype &at)
{
    const char16_t unit = units[at++];
    if (QChar::isHighSurrogate(unit) && at < size && QChar::isLowSurrogate(units[at]))
        return QChar::surrogateToUcs4(unit, units[at++]);
    return unit;
}

// A table by UTF-16 unit of a value per reading set: only the units with readings are looked
// up, every other one takes set 0's value. A query fills several such tables on every keystroke.
template<typename T>
void fillByUnit(std::vector<T> &out, const std::vector<T> &ofSet)
{
    const PinyinReadings &readings = PinyinReadings::instance();
    out.assign(0x10000, ofSet[0]);
    const std::span<const unsigned int> codes = readings.bmpCodes();
    const std::span<const quint16> sets = readings.bmpCodeSets();
    for (size_t i = 0; i < codes.size(); ++i)
        out[codes[i]] = ofSet[sets[i]];
}

// Each reading set's start bits (ReadingPairs::starts): its readings' first two letters and
// their first three, four and five. Made once: readingPairs() runs for every question of the
// bank.
struct StartTables {
    struct LongStart {
        std::string letters;
        int bit;
        bool exact;
    };
    // Sorted by letters.
    std::vector<LongStart> longStarts;
    std::vector<std::array<quint64, ReadingPairs::StartWords>> ofSet;

    const LongStart *find(std::string_view letters) const
    {
        const auto at = std::lower_bound(longStarts.begin(), longStarts.end(), letters,
                                         [](const LongStart &start, std::string_view l) { return start.letters < l; });
        return at != longStarts.end() && at->letters == letters ? &*at : nullptr;
    }
};

bool allLetters(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return isLetter(char32_t(c)); });
}

const StartTables &startTables()
{
    static const StartTables made = [] {
        const PinyinReadings &readings = PinyinReadings::instance();
        StartTables tables;
        // How many everyday characters have a reading with each start: they are most of what
        // people write, and what most texts hold.
        QByteArray levelOne;
        for (int lead = 0xB0; lead <= 0xD7; ++lead) {
            for (int trail = 0xA1; trail <= 0xFE && !(lead == 0xD7 && trail > 0xF9); ++trail) {
                levelOne += static_cast<char>(lead);
                levelOne += static_cast<char>(trail);
            }
        }
        std::map<std::string, int, std::less<>> everyday;
        for (int syllable = 0; syllable < readings.syllableCount(); ++syllable) {
            const std::string_view text = readings.syllable(syllable);
            for (size_t length = 3; length <= 5 && length <= text.size(); ++length) {
                if (allLetters(text.substr(0, length)))
                    everyday.try_emplace(std::string(text.substr(0, length)), 0);
            }
        }
        for (const QChar c : gbk::decode(levelOne)) {
            std::vector<std::string_view> seen;
            for (const quint16 syllable : readings.syllablesOf(readings.setOf(c.unicode()))) {
                const std::string_view text = readings.syllable(syllable);
                for (size_t length = 3; length <= 5 && length <= text.size(); ++length) {
                    const std::string_view start = text.substr(0, length);
                    if (std::find(seen.begin(), seen.end(), start) != seen.end())
                        continue;
                    seen.push_back(start);
                    if (const auto found = everyday.find(start); found != everyday.end())
                        ++found->second;
                }
            }
        }
        int firstBit = ReadingPairs::StartBits;
        for (size_t length = 3; length <= 5; ++length) {
            const int bits = ReadingPairs::LongStartBits[length - 3];
            const int exact = ReadingPairs::ExactLongStarts[length - 3];
            std::vector<std::pair<std::string, int>> starts;
            for (const auto &[letters, count] : everyday) {
                if (letters.size() == length)
                    starts.emplace_back(letters, count);
            }
            // The most everyday first, then alphabetically.
            std::stable_sort(starts.begin(), starts.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
            const auto exactCount = std::min<size_t>(static_cast<size_t>(exact), starts.size());
            std::sort(starts.begin() + static_cast<qsizetype>(exactCount), starts.end());
            for (size_t i = 0; i < starts.size(); ++i) {
                const bool own = i < exactCount;
                const int place = own ? static_cast<int>(i) : exact + static_cast<int>(i - exactCount) % (bits - exact);
                tables.longStarts.push_back({starts[i].first, firstBit + place, own});
            }
            firstBit += bits;
        }
        std::sort(tables.longStarts.begin(), tables.longStarts.end(),
                  [](const auto &a, const auto &b) { return a.letters < b.letters; });
        tables.ofSet.resize(static_cast<size_t>(readings.setCount()));
        for (int set = 1; set < readings.setCount(); ++set) {
            ReadingPairs starts;
            for (const quint16 syllable : readings.syllablesOf(static_cast<quint16>(set))) {
                const std::string_view text = readings.syllable(syllable);
                if (text.size() >= 2 && allLetters(text.substr(0, 2)))
                    starts.addStart(text[0] - 'a', text[1] - 'a');
                for (size_t length = 3; length <= 5 && length <= text.size(); ++length) {
                    if (const StartTables::LongStart *start = tables.find(text.substr(0, length)))
                        starts.addStartBit(start->bit);
                }
            }
            std::copy(std::begin(starts.starts), std::end(starts.starts), tables.ofSet[static_cast<size_t>(set)].begin());
        }
        return tables;
    }();
    return made;
}

} // namespace

int ReadingPairs::longStartBit(std::string_view letters)
{
    const StartTables::LongStart *start = startTables().find(letters);
    return start ? start->bit : -1;
}

bool ReadingPairs::longStartIsExact(std::string_view letters)
{
    const StartTables::LongStart *start = startTables().find(letters);
    return start && start->exact;
}

ReadingQuery::ReadingQuery(QStringView text)
{
    bool wildcard = false;
    // A tone mark typed after its vowel is composed with it first, so that it folds with it.
    const bool marks = std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'\u0300' && c <= u'\u036F'; });
    const QString composed = marks ? text.toString().normalized(QString::NormalizationForm_C) : text.toString();
    const char16_t *units = QStringView(composed).utf16();
    for (qsizetype at = 0; at < composed.size();) {
        const char32_t code = nextCode(units, composed.size(), at);
        wildcard = wildcard || code == U'%' || code == U'_' || code == 0;
        m_query.push_back(PinyinReadings::fold(code));
    }
    m_size = static_cast<int>(m_query.size());
    if (m_size == 0 || wildcard)
        return;
    m_usable = true;
    m_long = m_size >= 64;

    const PinyinReadings &readings = PinyinReadings::instance();
    const auto n = static_cast<size_t>(m_size);
    // How much of each syllable the query holds from each position on.
    m_prefix.assign(static_cast<size_t>(readings.syllableCount()) * n, 0);
    for (int s = 0; s < readings.syllableCount(); ++s) {
        const std::string_view syllable = readings.syllable(s);
        for (size_t i = 0; i < n; ++i) {
            size_t length = 0;
            while (length < syllable.size() && i + length < n &&
                   m_query[i + length] == static_cast<char32_t>(syllable[length]))
                ++length;
            m_prefix[static_cast<size_t>(s) * n + i] = static_cast<quint8>(std::min<size_t>(length, 255));
        }
    }
    // A letter that no run of letters before it can share a syllable with begins a character's
    // share in every match.
    size_t longest = 0;
    for (int syllable = 0; syllable < readings.syllableCount(); ++syllable)
        longest = std::max(longest, readings.syllable(syllable).size());
    std::vector<bool> beginsShare(n, false);
    for (size_t p = 0; p < n; ++p) {
        if (!isLetter(m_query[p]))
            continue;
        bool begins = true;
        for (size_t j = p; j-- > 0 && p - j < longest && isLetter(m_query[j]) && begins;)
            begins = !beginsSomeSyllable(readings, std::u32string_view(m_query).substr(j, p - j + 1));
        beginsShare[p] = begins;
        if (begins)
            m_required |= 1u << (m_query[p] - U'a');
    }
    m_oneLetterShares = std::all_of(beginsShare.begin(), beginsShare.end(), [](bool begins) { return begins; });
    // Two neighbouring letters that both begin a share: the first is a character's whole share,
    // the second begins the next character's.
    for (size_t p = 0; p + 1 < n; ++p) {
        if (beginsShare[p] && beginsShare[p + 1])
            m_requiredPairs.add(int(m_query[p] - U'a'), int(m_query[p + 1] - U'a'));
    }
    // Every match begins at the query's first unit, so its first character takes the first
    // letter alone or the first two of one of its readings.
    if (n >= 2 && isLetter(m_query[0]) && isLetter(m_query[1])) {
        m_lead[0] = int(m_query[0] - U'a');
        m_lead[1] = int(m_query[1] - U'a');
    }
    // One letter is matched by a character that can begin with it, two by such neighbours or by
    // one character whose reading begins with both: nothing else can consume them.
    if (n == 1 && isLetter(m_query[0])) {
        m_deciding.exact = {{RowBit::Letter, quint16(m_query[0] - U'a')}};
    } else if (n == 2 && m_lead[0] >= 0) {
        const RowBit pair{RowBit::Pair, quint16(ReadingPairs::pairBit(m_lead[0], m_lead[1]))};
        (ReadingPairs::pairIsExact(m_lead[0], m_lead[1]) ? m_deciding.exact : m_deciding.maybe).push_back(pair);
        if (beginsSomeSyllable(readings, std::u32string_view(m_query))) {
            const RowBit start{RowBit::Start, quint16(ReadingPairs::startBit(m_lead[0], m_lead[1]))};
            (ReadingPairs::startIsExact(m_lead[0], m_lead[1]) ? m_deciding.exact : m_deciding.maybe).push_back(start);
        }
    }

    // The ways to cut the query into characters' shares, as steps between positions: anything
    // but a letter is a character's whole share; a letter begins a share of one letter (a
    // character that can begin with it) or of several (a reading that begins with its first
    // two). A share followed by one beginning with a letter needs the two characters' letters
    // side by side.
    if (!m_long) {
        for (size_t p = 0; p < n; ++p) {
            if (!isLetter(m_query[p])) {
                m_steps.push_back({int(p), int(p + 1), {}, {}, {}, {}, false});
                continue;
            }
            const int letter = int(m_query[p] - U'a');
            Bits longEnds = 0;
            for (size_t end = p + 2; end <= n && end - p <= longest && isLetter(m_query[end - 1]); ++end) {
                if (!beginsSomeSyllable(readings, std::u32string_view(m_query).substr(p, end - p)))
                    break;
                longEnds |= Bits(1) << end;
            }
            for (Bits ends = longEnds | (Bits(1) << (p + 1)); ends != 0; ends &= ends - 1) {
                const auto end = static_cast<size_t>(std::countr_zero(ends));
                SpellStep step{int(p), int(end), {}, {}, {}, {}, false};
                step.rows = end == p + 1
                                ? RowBit{RowBit::Letter, quint8(letter)}
                                : RowBit{RowBit::Start, quint16(ReadingPairs::startBit(letter, int(m_query[p + 1] - U'a')))};
                if (end >= p + 3) {
                    // A reading begins with the share's first three letters, and its first four
                    // or five (the share is a prefix of one).
                    std::string letters;
                    for (size_t at = p; at < end && at < p + 5; ++at)
                        letters.push_back(static_cast<char>(m_query[at]));
                    const int start3 = ReadingPairs::longStartBit(std::string_view(letters).substr(0, 3));
                    if (start3 >= 0)
                        step.start3 = {RowBit::Start, quint16(start3)};
                    const int more = letters.size() > 3 ? ReadingPairs::longStartBit(letters) : -1;
                    if (more >= 0)
                        step.startMore = {RowBit::Start, quint16(more)};
                    if (p == 0 && end == n) {
                        step.whole = true;
                        if (n <= 5 && ReadingPairs::longStartIsExact(letters))
                            m_wholeStart = {RowBit::Start, quint16(ReadingPairs::longStartBit(letters))};
                    }
                }
                if (end < n && isLetter(m_query[end]))
                    step.allowed = {RowBit::Pair, quint16(ReadingPairs::pairBit(letter, int(m_query[end] - U'a')))};
                m_steps.push_back(step);
            }
        }
    }

    for (size_t i = 0; i < n; ++i) {
        const char32_t code = m_query[i];
        if (code < 128) {
            m_ascii[code] |= Bits(1) << std::min<size_t>(i, 63);
            continue;
        }
        auto found = std::find_if(m_others.begin(), m_others.end(), [&](const auto &o) { return o.first == code; });
        if (found == m_others.end())
            found = m_others.insert(m_others.end(), {code, 0});
        found->second |= Bits(1) << std::min<size_t>(i, 63);
    }

    if (!m_long) {
        // Most syllables share no letter with the query at any position: they reach nothing.
        std::vector<char> shares(static_cast<size_t>(readings.syllableCount()), 0);
        for (size_t at = 0; at < m_prefix.size(); ++at)
            shares[at / n] |= char(m_prefix[at] > 0);
        // Only the sets of those syllables reach anything.
        m_reach.assign(static_cast<size_t>(readings.setCount()) * n, 0);
        std::vector<Bits> reached(n);
        for (int syllable = 0; syllable < readings.syllableCount(); ++syllable) {
            if (!shares[static_cast<size_t>(syllable)])
                continue;
            const quint8 *prefix = m_prefix.data() + static_cast<size_t>(syllable) * n;
            for (size_t i = 0; i < n; ++i)
                reached[i] = prefix[i] > 0 ? ((Bits(1) << prefix[i]) - 1) << (i + 1) : 0;
            for (const quint16 set : readings.setsWith(syllable)) {
                Bits *reach = m_reach.data() + static_cast<size_t>(set) * n;
                for (size_t i = 0; i < n; ++i)
                    reach[i] |= reached[i];
            }
        }
    }

    // Which reading sets can begin a match, then which units.
    std::vector<quint8> setStarts(static_cast<size_t>(readings.setCount()), 0);
    for (int syllable = 0; syllable < readings.syllableCount(); ++syllable) {
        if (m_prefix[static_cast<size_t>(syllable) * n] > 0) {
            for (const quint16 set : readings.setsWith(syllable))
                setStarts[set] = 1;
        }
    }
    // Any other unit begins a match only by folding to the query's first unit. This runs on
    // every keystroke, so only the units that fold to something else are folded.
    const char32_t first = m_query[0];
    // Set 0 (no readings) begins nothing, so the first pass needs no test.
    fillByUnit(m_starts, setStarts);
    std::fill(m_starts.begin() + 0xD800, m_starts.begin() + 0xE000, quint8(1));
    for (char32_t unit = 0; unit < PinyinReadings::FoldsBelow; ++unit) {
        if (PinyinReadings::fold(unit) == first)
            m_starts[unit] = 1;
    }
    if (first < 0x10000)
        m_starts[first] = 1;
}

bool ReadingQuery::takes(QStringView text)
{
    return !text.isEmpty() && !text.contains(u'%') && !text.contains(u'_') && !text.contains(QChar(0));
}

ReadingQuery::Bits ReadingQuery::sameAs(char32_t folded) const
{
    if (folded < 128)
        return m_ascii[folded];
    for (const auto &[code, bits] : m_others) {
        if (code == folded)
            return bits;
    }
    return 0;
}

ReadingQuery::Bits ReadingQuery::step(const PinyinReadings &readings, char32_t code, Bits from) const
{
    const quint16 set = readings.setOf(code);
    if (set == 0)
        return (sameAs(PinyinReadings::fold(code)) & from) << 1;
    Bits next = 0;
    const Bits *reach = m_reach.data() + static_cast<size_t>(set) * static_cast<size_t>(m_size);
    for (Bits b = from; b != 0; b &= b - 1)
        next |= reach[std::countr_zero(b)];
    // A character with readings folds to itself; only the query's own CJK characters can be it.
    if (!m_others.empty())
        next |= (sameAs(code) & from) << 1;
    return next;
}

void ReadingQuery::stepLong(char32_t code, const std::vector<int> &from, std::vector<int> &to,
                            std::vector<char> &seen) const
{
    const auto n = static_cast<size_t>(m_size);
    const PinyinReadings &readings = PinyinReadings::instance();
    const quint16 set = readings.setOf(code);
    const char32_t folded = PinyinReadings::fold(code);
    to.clear();
    auto reach = [&](size_t position) {
        if (!seen[position]) {
            seen[position] = 1;
            to.push_back(static_cast<int>(position));
        }
    };
    for (const int start : from) {
        const auto i = static_cast<size_t>(start);
        if (m_query[i] == folded)
            reach(i + 1);
        for (const quint16 syllable : readings.syllablesOf(set)) {
            const size_t length = m_prefix[static_cast<size_t>(syllable) * n + i];
            for (size_t k = 1; k <= length; ++k)
                reach(i + k);
        }
    }
    // `seen` is left clear for the next step, apart from the end it reports through `to`.
    for (const int position : to)
        seen[static_cast<size_t>(position)] = 0;
}

bool ReadingQuery::maySpell(quint32 initials, const ReadingPairs &pairs) const
{
    if (m_steps.empty())
        return m_usable;
    auto has = [&](RowBit bit) {
        switch (bit.kind) {
        case RowBit::Letter:
            return ((initials >> bit.bit) & 1) != 0;
        case RowBit::Pair:
            return pairs.hasPairBit(bit.bit);
        case RowBit::Start:
            return pairs.hasStartBit(bit.bit);
        case RowBit::Any:
            break;
        }
        return true;
    };
    // Bit p: the query's first p units can be cut into shares this text allows.
    Bits reached = 1;
    for (const SpellStep &step : m_steps) {
        if (((reached >> step.from) & 1) && has(step.rows) && has(step.allowed) && has(step.start3) &&
            has(step.startMore))
            reached |= Bits(1) << step.to;
    }
    return (reached >> m_size) & 1;
}

void ReadingQuery::prepareForManyTexts()
{
    if (!m_usable || !m_letterTable.empty() || !m_unitClass.empty())
        return;
    if (!m_oneLetterShares || m_size >= 16) {
        prepareShares();
        return;
    }
    // Query positions by letter.
    quint16 positions[26] = {};
    for (int i = 0; i < m_size; ++i)
        positions[m_query[static_cast<size_t>(i)] - U'a'] |= quint16(1u << i);
    const PinyinReadings &readings = PinyinReadings::instance();
    auto taking = [&](quint32 letters) {
        quint16 taken = 0;
        for (letters &= m_required; letters != 0; letters &= letters - 1)
            taken |= positions[std::countr_zero(letters)];
        return taken;
    };
    std::vector<quint16> ofSet(static_cast<size_t>(readings.setCount()), 0);
    for (int set = 1; set < readings.setCount(); ++set)
        ofSet[static_cast<size_t>(set)] = taking(readings.initialsOf(static_cast<quint16>(set)));
    fillByUnit(m_letterTable, ofSet);
    // A unit without readings takes the letter it folds to; only units below FoldsBelow fold.
    for (char32_t unit = 0; unit < PinyinReadings::FoldsBelow; ++unit) {
        if (readings.setOf(unit) == 0 && isLetter(PinyinReadings::fold(unit)))
            m_letterTable[unit] = taking(1u << (PinyinReadings::fold(unit) - U'a'));
    }
    std::fill(m_letterTable.begin() + 0xD800, m_letterTable.begin() + 0xE000, SurrogateBit);
    m_letterSkip.assign(0x10000, 0);
    for (size_t unit = 0; unit < 0x10000; ++unit) {
        const quint16 taken = m_letterTable[unit];
        if (taken & SurrogateBit)
            m_letterSkip[unit] = SkipSurrogate;
        else
            m_letterSkip[unit] = quint8(((taken & 1) ? SkipFirst : 0) | ((m_size == 1 || (taken & 2)) ? SkipSecond : 0));
    }
}

void ReadingQuery::addInitialsToSkip(const quint32 *literal, quint32 literalDone, quint8 *skip)
{
    for (size_t unit = 0; unit < 0x10000; ++unit) {
        const quint32 places = literal[unit];
        if (places & 1)
            skip[unit] |= SkipFirst;
        if (literalDone == 1 || (places & 2) || (places >> 16))
            skip[unit] |= SkipSecond;
    }
}

namespace {

// From `from` on, where both passes of a text must go step by step again: the unit that takes
// the first letter when the next one takes the second, or a surrogate; the last unit when it
// takes the first letter (a query of one letter); `size` when there is none. Nothing is under
// way at `from`.
inline qsizetype nextPossibleStart(const quint8 *skip, const char16_t *units, qsizetype from, qsizetype size)
{
    // Bit 1: the unit before takes the first letter; bit 2 is always set, to stop at surrogates.
    quint32 carry = ReadingQuery::SkipSurrogate;
    for (qsizetype i = from; i < size; ++i) {
        const quint32 here = skip[units[i]];
        if (carry & here)
            return (carry & here & ReadingQuery::SkipSecond) ? i - 1 : i;
        carry = (here << 1) | ReadingQuery::SkipSurrogate;
    }
    return (carry & ReadingQuery::SkipSecond) ? size - 1 : size;
}

} // namespace

void ReadingQuery::prepareShares()
{
    if (m_long || m_size >= 32)
        return;
    const PinyinReadings &readings = PinyinReadings::instance();
    const auto n = static_cast<size_t>(m_size);
    const auto sets = static_cast<size_t>(readings.setCount());
    std::vector<Shares> classes(sets);
    for (size_t set = 1; set < sets; ++set) {
        const Bits *reach = m_reach.data() + set * n;
        for (size_t i = 0; i < n; ++i) {
            // The prefixes of the readings from position i on: i + 1 up to i + longest.
            const int longest = reach[i] == 0 ? 0 : std::bit_width(reach[i]) - static_cast<int>(i) - 1;
            if (longest > MaxShare)
                return;
            for (int k = 0; k < longest; ++k)
                classes[set].from[k] |= 1u << i;
        }
    }
    // Most sets consume the same as some other set (most consume nothing): sets of the same
    // shares become one class, so the classes a text visits stay in the nearest cache.
    std::vector<quint16> classOfSet(sets);
    {
        // An open hash of the distinct shares: this runs on every keystroke.
        std::vector<int> buckets(std::bit_ceil(2 * sets), -1);
        const size_t mask = buckets.size() - 1;
        std::vector<Shares> distinct;
        distinct.reserve(sets);
        for (size_t set = 0; set < sets; ++set) {
            const Shares &shares = classes[set];
            quint64 hash = 0;
            for (const quint32 word : shares.from)
                hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
            size_t at = static_cast<size_t>(hash >> 40) & mask;
            while (buckets[at] >= 0 && !std::equal(std::begin(shares.from), std::end(shares.from),
                                                  std::begin(distinct[static_cast<size_t>(buckets[at])].from)))
                at = (at + 1) & mask;
            if (buckets[at] < 0) {
                buckets[at] = static_cast<int>(distinct.size());
                distinct.push_back(shares);
            }
            classOfSet[set] = static_cast<quint16>(buckets[at]);
        }
        classes = std::move(distinct);
    }
    const size_t setClasses = classes.size();
    std::vector<quint16> unitClass;
    fillByUnit(unitClass, classOfSet);
    // A unit that also consumes itself where the query holds it (as step() folds it) gets a
    // class of its own, shared by the units whose shares come out the same.
    auto consumesItself = [&](char32_t unit, Bits positions) {
        if (positions == 0)
            return;
        const quint16 own = unitClass[unit];
        Shares shares = classes[own];
        shares.from[0] |= static_cast<quint32>(positions);
        const auto same = std::find_if(classes.begin() + static_cast<qsizetype>(setClasses), classes.end(), [&](const Shares &c) {
            return std::equal(std::begin(c.from), std::end(c.from), std::begin(shares.from));
        });
        if (same != classes.end()) {
            unitClass[unit] = static_cast<quint16>(same - classes.begin());
            return;
        }
        unitClass[unit] = static_cast<quint16>(classes.size());
        classes.push_back(shares);
    };
    for (char32_t unit = 0; unit < PinyinReadings::FoldsBelow; ++unit)
        consumesItself(unit, readings.setOf(unit) == 0 ? sameAs(PinyinReadings::fold(unit))
                                                       : (m_others.empty() ? 0 : sameAs(unit)));
    for (const auto &[code, positions] : m_others) {
        // Below FoldsBelow the loop above saw it; surrogates are the class below.
        if (code >= PinyinReadings::FoldsBelow && code < 0x10000 && (code < 0xD800 || code >= 0xE000))
            consumesItself(code, positions);
    }
    // Characters outside the BMP go step by step (sharesEnd()).
    m_surrogateClass = static_cast<quint16>(classes.size());
    classes.emplace_back();
    std::fill(unitClass.begin() + 0xD800, unitClass.begin() + 0xE000, m_surrogateClass);
    // For the passes over units that begin nothing: each unit's positions reached from the
    // query's start (bits 1-6, and bit 7 for the whole query), and in the high byte the same
    // positions it goes on from. No position past 6 is reached from the start, so 16 bits a
    // unit hold both, and the table of the CJK units fits the nearest cache.
    if (m_size <= 15) {
        const quint32 done = 1u << m_size;
        std::vector<quint16> ofClass(classes.size());
        for (size_t c = 0; c < classes.size(); ++c) {
            quint32 reached = 0;
            for (int k = 0; k < MaxShare; ++k)
                reached |= (classes[c].from[k] & 1u) << (k + 1);
            const quint32 own = (reached & ~done & 0x7Eu) | ((reached & done) ? PairWhole : 0u);
            // The high byte's PairWhole bit is always set, so that one AND of a unit's low byte
            // with the next one's high byte also says whether the unit consumes the whole query.
            ofClass[c] = static_cast<quint16>(own | (((classes[c].from[0] & 0x7Eu) | PairWhole) << 8));
        }
        // A surrogate is passed to the steps, which go on step by step from there.
        ofClass[m_surrogateClass] = static_cast<quint16>(((0x7Eu | PairWhole) << 8) | PairWhole);
        // The positions 1-6 from which a unit consumes the rest of the query: most matches of a
        // query of two syllables are two characters, known to end at the second without
        // stepping through them class by class.
        std::vector<quint8> finishOfClass(classes.size());
        for (size_t c = 0; c < classes.size(); ++c) {
            quint32 finish = 0;
            for (int p = 1; p <= 6 && p < m_size; ++p) {
                const int k = m_size - p;
                if (k <= MaxShare && (classes[c].from[k - 1] >> p) & 1u)
                    finish |= 1u << p;
            }
            finishOfClass[c] = static_cast<quint8>(finish);
        }
        finishOfClass[m_surrogateClass] = 0;
        // Both by reading set, then the units whose class is not their set's: those that fold
        // or are the query's own characters, and surrogates.
        std::vector<quint16> startsOfSet(sets);
        std::vector<quint8> finishOfSet(sets);
        for (size_t set = 0; set < sets; ++set) {
            startsOfSet[set] = ofClass[classOfSet[set]];
            finishOfSet[set] = finishOfClass[classOfSet[set]];
        }
        fillByUnit(m_pairStarts, startsOfSet);
        fillByUnit(m_pairFinish, finishOfSet);
        auto ownClass = [&](char32_t unit) {
            m_pairStarts[unit] = ofClass[unitClass[unit]];
            m_pairFinish[unit] = finishOfClass[unitClass[unit]];
        };
        for (char32_t unit = 0; unit < PinyinReadings::FoldsBelow; ++unit)
            ownClass(unit);
        for (const auto &[code, positions] : m_others) {
            if (code < 0x10000)
                ownClass(code);
        }
        for (char32_t unit = 0xD800; unit < 0xE000; ++unit)
            ownClass(unit);
    }
    m_shareClasses = std::move(classes);
    m_unitClass = std::move(unitClass);
}

qsizetype ReadingQuery::sharesEnd(QStringView text, qsizetype first) const
{
    // Bit i of `at`: the last characters consumed the query's first i units. Position 0 is
    // open at every character. A surrogate ends the pass as in lettersEnd().
    const quint16 *unitClass = m_unitClass.data();
    const Shares *classes = m_shareClasses.data();
    const quint16 surrogate = m_surrogateClass;
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    const quint32 done = 1u << m_size;
    const quint8 *starts = m_starts.data();
    const quint16 *pairs = m_pairStarts.empty() ? nullptr : m_pairStarts.data();
    quint32 at = 0;
    for (qsizetype i = first; i < size; ++i) {
        if (at == 0 && pairs) {
            // Nothing under way: a match can begin only where the unit consumes the whole
            // query, or the unit after it goes on from where this one leaves off; most units
            // are neither, and they are passed with few mispredicted branches.
            quint32 here = pairs[units[i]];
            bool found = false;
            // Two units a round: half the loop's own instructions.
            for (; i + 2 < size; i += 2) {
                const quint32 next = pairs[units[i + 1]];
                const quint32 after = pairs[units[i + 2]];
                if ((here & (next >> 8)) | (next & (after >> 8))) {
                    i += (here & (next >> 8)) ? 0 : 1;
                    found = true;
                    break;
                }
                here = after;
            }
            if (!found) {
                for (; i + 1 < size; ++i) {
                    const quint32 next = pairs[units[i + 1]];
                    if (here & (next >> 8))
                        break;
                    here = next;
                }
                if (i + 1 == size && !(here & PairWhole))
                    return -1;
            }
            // A match of the one unit, or of this unit and the next, ends first: nothing under
            // way began before this unit.
            here = pairs[units[i]];
            if (!QChar::isSurrogate(units[i])) {
                if (here & PairWhole)
                    return i;
                if (i + 1 < size && (here & m_pairFinish[units[i + 1]]))
                    return i + 1;
            }
        } else if (at == 0) {
            // Nothing under way: only a unit that can begin a match matters, and most cannot.
            while (i < size && !starts[units[i]])
                ++i;
            if (i == size)
                return -1;
        }
        const quint16 c = unitClass[units[i]];
        if (c == surrogate) {
            const qsizetype back = i - std::min<qsizetype>(i, m_size);
            return matchesStepwise(text.sliced(back)) ? back : -1;
        }
        const quint32 from = at | 1;
        const quint32 *shares = classes[c].from;
        static_assert(MaxShare == 6);
        at = ((from & shares[0]) << 1) | ((from & shares[1]) << 2) | ((from & shares[2]) << 3) |
             ((from & shares[3]) << 4) | ((from & shares[4]) << 5) | ((from & shares[5]) << 6);
        if (at & done)
            return i;
    }
    return -1;
}

qsizetype ReadingQuery::lettersEnd(QStringView text, qsizetype first) const
{
    // Bit i of `at`: the last characters took the query's first i + 1 letters. A surrogate
    // ends the pass: the rest goes step by step from far enough back to see a match through it.
    const quint16 *table = m_letterTable.data();
    const quint8 *skip = m_letterSkip.data();
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    const quint32 done = 1u << (m_size - 1);
    qsizetype i = first;
    while ((i = nextPossibleStart(skip, units, i, size)) < size) {
        // Step by step until nothing is under way again.
        quint32 at = 0;
        do {
            const quint32 taken = table[units[i]];
            at = ((at << 1) | 1) & taken;
            if (at & done)
                return i;
            if (taken & SurrogateBit) {
                const qsizetype back = i - std::min<qsizetype>(i, m_size);
                return matchesStepwise(text.sliced(back)) ? back : -1;
            }
            ++i;
        } while (at != 0 && i < size);
    }
    return -1;
}

int ReadingQuery::matchesOrInitials(QStringView text, const quint32 *literal, quint32 literalDone,
                                    const quint8 *skip) const
{
    // Two shift-and passes side by side: the query's letters by readings, and the literal in
    // the initials, where a unit without an initial leaves the places reached as they were.
    const quint16 *table = m_letterTable.data();
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    const quint32 done = 1u << (m_size - 1);
    qsizetype i = 0;
    while ((i = nextPossibleStart(skip, units, i, size)) < size) {
        quint32 at = 0;
        quint32 initials = 0;
        do {
            const quint32 taken = table[units[i]];
            const quint32 byInitial = literal[units[i]];
            at = ((at << 1) | 1) & taken;
            initials = (((initials << 1) | 1) & byInitial & 0xFFFFu) | (initials & (byInitial >> 16));
            if ((at & done) | (initials & literalDone) | (taken & SurrogateBit))
                return (taken & SurrogateBit) ? -1 : 1;
            ++i;
        } while ((at | initials) != 0 && i < size);
    }
    return 0;
}

bool ReadingQuery::matches(QStringView text) const
{
    return firstEnd(text, 0) >= 0;
}

qsizetype ReadingQuery::firstEnd(QStringView text, qsizetype first) const
{
    if (!m_usable)
        return -1;
    // Not on the second half of a surrogate pair: the pair is one character.
    if (first > 0 && first < text.size() && QChar::isLowSurrogate(text[first].unicode()) &&
        QChar::isHighSurrogate(text[first - 1].unicode()))
        --first;
    if (!m_letterTable.empty())
        return lettersEnd(text, first);
    if (!m_unitClass.empty())
        return sharesEnd(text, first);
    return matchesStepwise(text.sliced(first)) ? first : -1;
}

bool ReadingQuery::matchesStepwise(QStringView text) const
{
    if (m_long)
        return matchesLong(text);
    const Bits done = Bits(1) << m_size;
    const PinyinReadings &readings = PinyinReadings::instance();
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    Bits at = 0;
    qsizetype i = 0;
    while (i < size) {
        if (at == 0) {
            // Nothing under way: only a character that can begin a match matters.
            while (i < size && !m_starts[units[i]])
                ++i;
            if (i == size)
                return false;
        }
        // A match may begin at every character: position 0 is always open.
        at = step(readings, nextCode(units, size, i), at | 1);
        if (at & done)
            return true;
    }
    return false;
}

bool ReadingQuery::matchesLong(QStringView text) const
{
    // Positions as a list: a long query has few of them under way at a time.
    std::vector<int> at;
    std::vector<int> next;
    std::vector<char> seen(static_cast<size_t>(m_size) + 1, 0);
    const char16_t *units = text.utf16();
    for (qsizetype i = 0; i < text.size();) {
        if (at.empty()) {
            while (i < text.size() && !m_starts[units[i]])
                ++i;
            if (i == text.size())
                return false;
        }
        if (std::find(at.begin(), at.end(), 0) == at.end())
            at.push_back(0);
        stepLong(nextCode(units, text.size(), i), at, next, seen);
        if (std::find(next.begin(), next.end(), m_size) != next.end())
            return true;
        at.swap(next);
    }
    return false;
}

ReadingQuery::Span ReadingQuery::firstMatch(QStringView text) const
{
    if (!m_usable)
        return {};
    const auto n = static_cast<size_t>(m_size);
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype start = 0; start < size;) {
        const qsizetype begin = start;
        if (!m_starts[units[begin]]) {
            ++start;
            continue;
        }
        nextCode(units, size, start); // the next start is the next character
        qsizetype i = begin;
        if (!m_long) {
            Bits at = 1;
            while (i < size && at != 0) {
                at = step(PinyinReadings::instance(), nextCode(units, size, i), at);
                if (at & (Bits(1) << m_size))
                    return {begin, i - begin};
            }
        } else {
            std::vector<int> at{0};
            std::vector<int> next;
            std::vector<char> seen(n + 1, 0);
            while (i < size && !at.empty()) {
                stepLong(nextCode(units, size, i), at, next, seen);
                if (std::find(next.begin(), next.end(), m_size) != next.end())
                    return {begin, i - begin};
                at.swap(next);
            }
        }
    }
    return {};
}

std::shared_ptr<const ReadingQuery> preparedReadingQuery(QStringView text)
{
    struct Kept {
        QString text;
        std::shared_ptr<const ReadingQuery> query;
    };
    static std::mutex mutex;
    static Kept kept[2];
    static int next = 0;
    {
        const std::lock_guard lock(mutex);
        for (const Kept &k : kept) {
            if (k.query && k.text == text)
                return k.query;
        }
    }
    auto query = std::make_shared<ReadingQuery>(text);
    query->prepareForManyTexts();
    const std::lock_guard lock(mutex);
    kept[next] = {text.toString(), query};
    next = (next + 1) % 2;
    return query;
}

quint32 readingInitials(QStringView text)
{
    quint32 initials = 0;
    readingPairs(text, &initials);
    return initials;
}

ReadingPairs readingPairs(QStringView text, quint32 *initials)
{
    const PinyinReadings &readings = PinyinReadings::instance();
    const char16_t *units = text.utf16();
    const auto &setStarts = startTables().ofSet;
    ReadingPairs pairs;
    quint32 before = 0;
    quint32 all = 0;
    for (qsizetype i = 0; i < text.size();) {
        const char32_t code = nextCode(units, text.size(), i);
        // The letters the character can begin a match with: the first letters of its readings,
        // or a Latin letter as its fold.
        quint32 now = 0;
        if (const quint16 set = readings.setOf(code)) {
            now = readings.initialsOf(set);
            const auto &starts = setStarts[set];
            for (int word = 0; word < ReadingPairs::StartWords; ++word)
                pairs.starts[word] |= starts[static_cast<size_t>(word)];
        } else if (const char32_t folded = PinyinReadings::fold(code); isLetter(folded)) {
            now = 1u << (folded - U'a');
        }
        for (quint32 first = before; first != 0 && now != 0; first &= first - 1) {
            for (quint32 second = now; second != 0; second &= second - 1)
                pairs.add(std::countr_zero(first), std::countr_zero(second));
        }
        before = now;
        all |= now;
    }
    if (initials)
        *initials = all;
    return pairs;
}

namespace {

QStringView textOf(sqlite3_value *value)
{
    const auto *units = static_cast<const char16_t *>(sqlite3_value_text16(value));
    const int bytes = sqlite3_value_bytes16(value);
    return units ? QStringView(units, bytes / 2) : QStringView();
}

void readingFunction(sqlite3_context *context, int, sqlite3_value **values)
{
    // The query is the same for every row of a statement: compiled once, kept with it.
    auto *kept = static_cast<const ReadingQuery *>(sqlite3_get_auxdata(context, 1));
    std::unique_ptr<ReadingQuery> compiled;
    if (!kept) {
        compiled = std::make_unique<ReadingQuery>(textOf(values[1]));
        kept = compiled.get();
    }
    const bool found = sqlite3_value_type(values[0]) != SQLITE_NULL && kept->matches(textOf(values[0]));
    if (compiled) {
        sqlite3_set_auxdata(context, 1, compiled.release(),
                            [](void *query) { delete static_cast<ReadingQuery *>(query); });
    }
    sqlite3_result_int(context, found ? 1 : 0);
}

} // namespace

int addReadingFunction(sqlite3 *db)
{
    return sqlite3_create_function_v2(db, "yz_readings", 2, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr,
                                      readingFunction, nullptr, nullptr, nullptr);
}

} // namespace yz
