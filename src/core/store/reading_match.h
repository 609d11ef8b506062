#pragma once

#include <QString>
#include <QStringView>
#include <memory>
#include <string_view>
#include <vector>

struct sqlite3;

namespace yz {

class PinyinReadings;

// Pairs of letters (first, second) such that two neighbouring characters of a text can begin
// a match with them (readingInitials of each), and the first two letters of every reading of
// its characters, each set as one bit of a fixed table; and the first three, four and five
// letters of every reading that long, a bit each for the common ones (longStartBit).
//
// A pair of two letters that begin most Chinese syllables in use (CommonLetters) and every
// reading's first two letters have a bit of their own, so for them the bit says exactly
// whether the text has them: a query of two such letters is decided by the bits alone. The
// rarer pairs share the other pair bits by a hash, where a bit only says a text may have them:
// pairs with a letter no reading begins with (i, u, v: only Latin letters give them) share a
// few bits of their own, which most texts lack, and the rest share the last bits.
struct ReadingPairs {
    // The letters whose pairs are kept exactly: 256 pairs in bits 0-255.
    static constexpr char CommonLetters[] = "sdyzjxlhgtbwmqcn";
    static constexpr int CommonCount = 16;
    static constexpr char LatinOnlyLetters[] = "iuv";
    static constexpr int LatinOnlyPairBits = 16;
    static constexpr int SharedPairBits = 48;
    static constexpr int PairWords = (CommonCount * CommonCount + LatinOnlyPairBits + SharedPairBits) / 64;
    // The first two letters of every Mandarin syllable, one start bit each; any other start
    // shares the one bit after the listed ones (none occurs while the readings are these).
    static constexpr char StartList[] =
        "aianaobabebibobucacechcicocudadedidodueienerfafefifofugagegoguhahehmhnhohujijuka"
        "kekokulalelilolulvmamemimomunanengninonunvoupapepipopuqiqurarerirorusaseshsisosu"
        "tatetitotuwawewowuxixuyayeyiyoyuzazezhzizozu";
    static constexpr int StartBits = int(sizeof(StartList) - 1) / 2 + 1;
    // The first three, four and five letters of a reading take the start bits after those of
    // two letters, each length bits of its own. The starts that the most everyday characters
    // (GB2312 level 1) have get a bit each (ExactLongStarts of each length, of the 222, 130
    // and 26 there are), which says exactly whether a text has them: a query that begins one
    // reading ("lia", "lian", "liang") is then decided for most rows by that bit alone, and a
    // longer share ("chong" of "chongqing") turns down the rows with only other syllables of
    // its first letters. The rarer starts share the length's last bits, in alphabetical order
    // in turn, where a bit only says a text may have them.
    static constexpr int LongStartBits[3] = {80, 32, 16};
    static constexpr int ExactLongStarts[3] = {72, 28, 14};
    static constexpr int LongStartCount = LongStartBits[0] + LongStartBits[1] + LongStartBits[2];
    static constexpr int StartWords = (StartBits + LongStartCount + 63) / 64;

    quint64 bits[PairWords] = {};
    quint64 starts[StartWords] = {};

    // The bit a pair takes in `bits`, and whether no other pair takes it.
    static int pairBit(int first, int second) { return slotTable().pair[first * 26 + second]; }
    static bool pairIsExact(int first, int second) { return pairBit(first, second) < CommonCount * CommonCount; }
    // The bit a reading's first two letters take in `starts`, and whether no other start takes it.
    static int startBit(int first, int second) { return slotTable().start[first * 26 + second]; }
    static bool startIsExact(int first, int second) { return startBit(first, second) < slotTable().listedStarts; }
    void add(int first, int second)
    {
        const int bit = pairBit(first, second);
        bits[bit >> 6] |= quint64(1) << (bit & 63);
    }
    void addStart(int first, int second) { addStartBit(startBit(first, second)); }
    void addStartBit(int bit) { starts[bit >> 6] |= quint64(1) << (bit & 63); }
    // The start bit (StartBits on) of a reading's first three, four or five letters (lower
    // case), or -1 when no reading begins with them; and whether no other start takes it.
    static int longStartBit(std::string_view letters);
    static bool longStartIsExact(std::string_view letters);
    bool hasPairBit(int bit) const { return (bits[bit >> 6] >> (bit & 63)) & 1; }
    bool hasStartBit(int bit) const { return (starts[bit >> 6] >> (bit & 63)) & 1; }
    // Every pair of `wanted` (its starts left aside) is here.
    bool contains(const ReadingPairs &wanted) const
    {
        for (int i = 0; i < PairWords; ++i) {
            if ((bits[i] & wanted.bits[i]) != wanted.bits[i])
                return false;
        }
        return true;
    }
    bool hasPair(int first, int second) const { return hasPairBit(pairBit(first, second)); }
    bool hasStart(int first, int second) const { return hasStartBit(startBit(first, second)); }
    bool hasNoPairs() const
    {
        for (const quint64 word : bits) {
            if (word != 0)
                return false;
        }
        return true;
    }
    bool isEmpty() const
    {
        for (const quint64 word : starts) {
            if (word != 0)
                return false;
        }
        return hasNoPairs();
    }

private:
    struct Slots {
        quint16 pair[26 * 26];
        quint8 start[26 * 26];
        int listedStarts;
    };
    static constexpr Slots makeSlots()
    {
        Slots made{};
        int common[26];
        for (int &place : common)
            place = -1;
        for (int i = 0; i < CommonCount; ++i)
            common[CommonLetters[i] - 'a'] = i;
        bool latinOnly[26] = {};
        for (const char letter : LatinOnlyLetters) {
            if (letter != 0)
                latinOnly[letter - 'a'] = true;
        }
        for (int first = 0; first < 26; ++first) {
            for (int second = 0; second < 26; ++second) {
                const quint32 hash = quint32(first * 26 + second) * 2654435761u;
                int bit = CommonCount * CommonCount;
                if (common[first] >= 0 && common[second] >= 0)
                    bit = common[first] * CommonCount + common[second];
                else if (latinOnly[first] || latinOnly[second])
                    bit += int(hash >> 16) % LatinOnlyPairBits;
                else
                    bit += LatinOnlyPairBits + int(hash >> 16) % SharedPairBits;
                made.pair[first * 26 + second] = quint16(bit);
            }
        }
        const int listed = StartBits - 1;
        made.listedStarts = listed;
        for (int at = 0; at < 26 * 26; ++at)
            made.start[at] = quint8(listed);
        for (int i = 0; i < listed; ++i)
            made.start[(StartList[2 * i] - 'a') * 26 + (StartList[2 * i + 1] - 'a')] = quint8(i);
        return made;
    }
    static const Slots &slotTable()
    {
        static constexpr Slots made = makeSlots();
        return made;
    }
};

// The pinyin search over every reading of a character (core/platform/pinyin_readings.h).
//
// The rule: the query, lower-cased with tone marks folded and 'ü' written 'v' ('u' is
// accepted for it too), is consumed left to right by consecutive characters of the text. A
// character with readings (a CJK character) consumes either itself or a non-empty prefix of
// one of its readings, so initials, whole syllables and partial syllables all work ("xian"
// finds both 先 and 西安); any other character consumes itself (ASCII letters without case,
// Latin letters with marks as their base letter). A match may start at any character.
//
// Compiled once per query, then tried on many texts.
class ReadingQuery {
public:
    explicit ReadingQuery(QStringView text);

    // Whether a query text is one this search takes (the test isUsable() makes, without
    // compiling the query).
    static bool takes(QStringView text);

    // False for a query this search leaves to the stored initials alone: empty, or holding
    // the LIKE wildcards '%' '_' or a U+0000, which keep their designed meaning.
    bool isUsable() const { return m_usable; }
    // The query as it is compared: one code point per element.
    const std::u32string &folded() const { return m_query; }

    // Letters (bit letter - 'a') that begin a character's share of every match: a text whose
    // readingInitials() lacks one of them cannot match.
    quint32 requiredInitials() const { return m_required; }
    // Pairs of neighbouring query letters that each begin a character's share in every match:
    // two neighbouring characters of the text begin with them, so a text whose readingPairs()
    // lacks one of them cannot match.
    const ReadingPairs &requiredPairs() const { return m_requiredPairs; }
    // Whether a text's readingPairs() can hold a match: besides requiredPairs(), a query that
    // begins with two letters is begun either by one character with a reading that begins
    // with both, or by two neighbouring characters that begin with one each.
    bool mayMatch(const ReadingPairs &text) const
    {
        return text.contains(m_requiredPairs) &&
               (m_lead[0] < 0 || text.hasStart(m_lead[0], m_lead[1]) || text.hasPair(m_lead[0], m_lead[1]));
    }

    // Whether a text with these readingInitials() and readingPairs() can hold a match, tried
    // along every way of cutting the query into characters' shares: each share needs a
    // character that can begin with its first letter (its first two, for a longer share), and
    // two shares in a row need neighbouring characters that begin with their first letters.
    // Cheap next to matches(), and it turns down most rows for a query of whole syllables.
    bool maySpell(quint32 initials, const ReadingPairs &pairs) const;

    // One bit of a text's readingInitials() or readingPairs(), or none (every text has it).
    struct RowBit {
        enum Kind : quint8 { Any, Letter, Pair, Start };
        Kind kind = Any;
        quint16 bit = 0;
    };
    // maySpell() as steps that a filter can take over many texts at once: a text reaches
    // position `to` when it reaches `from` and has all three bits. Position 0 is reached by
    // every text, and a text may match when it reaches size(). Steps come in ascending `from`;
    // empty for long queries, which maySpell() lets through.
    struct SpellStep {
        int from = 0;
        int to = 0;
        RowBit rows;
        RowBit allowed;
        // For a share of three letters or more, the start of its first three, and of its first
        // four or five when it is that long.
        RowBit start3;
        RowBit startMore;
        // The step that takes the whole query as one character's share (wholeStart()).
        bool whole = false;
    };
    const std::vector<SpellStep> &spellSteps() const { return m_steps; }
    int size() const { return m_size; }
    // The query's first two letters (letter - 'a'), or -1: see mayMatch().
    int lead(int i) const { return m_lead[i]; }

    bool matches(QStringView text) const;
    // Whether a match begins at unit `first` or later, as -1 for none, or else a unit no later
    // than the last unit of the match that ends first (where it ends, or where a match begins
    // when a surrogate makes the pass go step by step).
    qsizetype firstEnd(QStringView text, qsizetype first) const;
    // In one pass over `text`: 1 when it matches (as matches()) or when the initials its units
    // give one by one hold a literal, 0 when neither, -1 when the pass cannot say (a surrogate:
    // ask each way apart). `literal` has an entry per UTF-16 unit: in the low half the places of
    // the literal the unit's initial takes, in the high half all bits where the unit gives no
    // initial; `literalDone` is the bit of its last place. Only after prepareForManyTexts() for
    // a query with a table of letters (hasLetterTable()).
    // `skip` is letterSkip() with the literal's first two places added (addInitialsToSkip).
    int matchesOrInitials(QStringView text, const quint32 *literal, quint32 literalDone, const quint8 *skip) const;
    bool hasLetterTable() const { return !m_letterTable.empty(); }
    // Per UTF-16 unit, with a table of letters: whether it can take the query's first letter
    // (SkipFirst), its second (SkipSecond; every unit for a query of one letter), or is a
    // surrogate (SkipSurrogate). A match begins only at a unit that takes the first letter
    // followed by one that takes the second, so the units between such pairs are passed
    // with one lookup each.
    static constexpr quint8 SkipFirst = 1;
    static constexpr quint8 SkipSecond = 2;
    static constexpr quint8 SkipSurrogate = 4;
    const std::vector<quint8> &letterSkip() const { return m_letterSkip; }
    // Adds to `skip` (a copy of letterSkip()) the units whose initial takes the first or the
    // second place of the literal of matchesOrInitials(), and those that give no initial,
    // after which the literal goes on at the next unit.
    static void addInitialsToSkip(const quint32 *literal, quint32 literalDone, quint8 *skip);
    // Makes matches() faster on many texts, at a cost (a table of 128 KiB, filled in a fraction
    // of a millisecond) that a single text does not repay: for a query of up to 15 letters each
    // of which begins a character's share in every match ("lzjc"), every UTF-16 unit gets the
    // query positions it can take; for any other query of up to 31 units ("zhengque",
    // "重qing"), every unit gets the positions from which it can consume one, two ... letters.
    // Either way a text is read in one pass without branches.
    void prepareForManyTexts();
    // Bits of a text's readingInitials() and readingPairs() that decide a query of one or two
    // letters: the letter (a character that can begin with it), or the pair (two neighbouring
    // characters that begin with one each) and, when the two letters begin a syllable, the
    // start (one character with a reading that begins with both). A text that matches has one
    // of them; one of the `exact` bits, which nothing else shares (ReadingPairs), says it
    // matches, one of the others only that it may. Both empty for every other query.
    struct Deciding {
        std::vector<RowBit> exact;
        std::vector<RowBit> maybe;
        bool isEmpty() const { return exact.empty() && maybe.empty(); }
    };
    const Deciding &deciding() const { return m_deciding; }
    // For a query of three to five letters that begins a reading, the start bit of all its
    // letters when no other start shares it: a text with it has a character whose reading
    // begins with the query, and matches. Any other match takes two characters or more,
    // spelled out by the steps other than the `whole` one. Kind Any for every other query.
    RowBit wholeStart() const { return m_wholeStart; }

    // Where the first match lies in `text` (UTF-16 units): the leftmost start, and the
    // shortest run of characters from there. start is -1 when there is none.
    struct Span {
        qsizetype start = -1;
        qsizetype length = 0;
    };
    Span firstMatch(QStringView text) const;

private:
    using Bits = quint64;
    // Positions in the query reached after the character `code`, from the positions `from`
    // (bit i: i query units consumed). Bit size() means the whole query is consumed.
    Bits step(const PinyinReadings &readings, char32_t code, Bits from) const;
    // The same for queries too long for one word, positions listed (`seen`: all 0, size() + 1).
    void stepLong(char32_t code, const std::vector<int> &from, std::vector<int> &to, std::vector<char> &seen) const;
    Bits sameAs(char32_t folded) const;
    bool matchesLong(QStringView text) const;
    qsizetype lettersEnd(QStringView text, qsizetype first) const;
    qsizetype sharesEnd(QStringView text, qsizetype first) const;
    bool matchesStepwise(QStringView text) const;
    void prepareShares();

    std::u32string m_query;
    bool m_usable = false;
    bool m_long = false;
    quint32 m_required = 0;
    ReadingPairs m_requiredPairs;
    // The query's first two letters (as letter - 'a'), or -1.
    int m_lead[2] = {-1, -1};
    int m_size = 0;
    // reach[set * size + i]: positions reached from i by a character of that reading set.
    std::vector<Bits> m_reach;
    // prefix[syllable * size + i]: how many units of the syllable the query holds from i on.
    std::vector<quint8> m_prefix;
    // Query positions holding each ASCII code, and the other code points of the query.
    Bits m_ascii[128] = {};
    std::vector<std::pair<char32_t, Bits>> m_others;
    // For each UTF-16 unit: can a character beginning with it begin a match (surrogates: 1).
    std::vector<quint8> m_starts;
    // spellSteps(); empty for long queries.
    std::vector<SpellStep> m_steps;
    Deciding m_deciding;
    RowBit m_wholeStart;
    // Whether each query letter begins a share in every match, so each character's share is
    // one letter.
    bool m_oneLetterShares = false;
    // After prepareForManyTexts(): per UTF-16 unit, the query positions it can take (bit i:
    // position i), and SurrogateBit for surrogates, which the unit table cannot answer.
    std::vector<quint16> m_letterTable;
    static constexpr quint16 SurrogateBit = 0x8000;
    std::vector<quint8> m_letterSkip;
    // After prepareForManyTexts() for the other queries of up to 31 units: each UTF-16 unit's
    // class, and for each class the query positions from which a character of it consumes
    // k units (from[k - 1]; a reading's prefixes, so each from[k] lies within from[k - 1]).
    // The classes are the reading sets, then units that also consume themselves (Latin
    // letters, the query's own characters), then one for surrogates.
    static constexpr int MaxShare = 6;
    struct Shares {
        quint32 from[MaxShare] = {};
    };
    std::vector<quint16> m_unitClass;
    std::vector<Shares> m_shareClasses;
    quint16 m_surrogateClass = 0;
    // For queries of up to 15 units: per unit, the positions 1-6 reached from position 0 (bits
    // 1-6; PairWhole for the whole query) and the positions 1-6 it consumes from (bits 9-14,
    // and PairWhole in the high byte always), to pass units no match begins at.
    std::vector<quint16> m_pairStarts;
    // Beside it, per unit, the positions 1-6 from which it consumes the rest of the query.
    std::vector<quint8> m_pairFinish;
    static constexpr quint32 PairWhole = 0x80;
};

// The query for `text` compiled and prepared for many texts (prepareForManyTexts). The last
// few are kept: the search and the drawing of the rows it found ask for the same query, and
// compiling one is a good part of a millisecond.
std::shared_ptr<const ReadingQuery> preparedReadingQuery(QStringView text);

// Bit (letter - 'a') for every letter a character of the text can begin a match with: the
// first letters of the readings of its CJK characters and the folds of its Latin letters.
quint32 readingInitials(QStringView text);
// The pairs of the initials of every two neighbouring characters of the text, and the first
// two letters of every reading of its characters; with `initials`, its readingInitials() too,
// from the same pass.
ReadingPairs readingPairs(QStringView text, quint32 *initials = nullptr);

// Adds the SQL function yz_readings(text, query) to a connection: 1 when the text matches the
// query by the rule above, 0 otherwise (NULL text too). The pinyin search asks the bank with
// it while the in-memory copy is out of date.
int addReadingFunction(sqlite3 *db);

} // namespace yz
