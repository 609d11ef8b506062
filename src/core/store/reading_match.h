#pragma once

#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

struct sqlite3;

namespace yz {

class PinyinReadings;

// Pairs of letters (first, second) such that two neighbouring characters of a text can begin
// a match with them (readingInitials of each), hashed into 256 bits; and the first two
// letters of every reading of its characters, hashed into 64 more. With 256 pair bits a
// query needing three pairs leaves a quarter to a half fewer rows to read than with 128.
struct ReadingPairs {
    static constexpr int PairWords = 4;
    quint64 bits[PairWords] = {};
    quint64 starts = 0;

    static quint32 hash(int first, int second) { return quint32(first * 26 + second) * 2654435761u; }
    // The bit a pair takes in `bits` (0-255) and a reading's first two letters in `starts` (0-63).
    static int pairBit(int first, int second) { return int(hash(first, second) >> 24); }
    static int startBit(int first, int second) { return int(hash(first, second) >> 26); }
    void add(int first, int second)
    {
        const int bit = pairBit(first, second);
        bits[bit >> 6] |= quint64(1) << (bit & 63);
    }
    void addStart(int first, int second) { starts |= quint64(1) << startBit(first, second); }
    bool hasPairBit(int bit) const { return (bits[bit >> 6] >> (bit & 63)) & 1; }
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
    bool hasStart(int first, int second) const { return (starts >> startBit(first, second)) & 1; }
    bool hasNoPairs() const
    {
        for (const quint64 word : bits) {
            if (word != 0)
                return false;
        }
        return true;
    }
    bool isEmpty() const { return hasNoPairs() && starts == 0; }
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
        quint8 bit = 0;
    };
    // maySpell() as steps that a filter can take over many texts at once: a text reaches
    // position `to` when it reaches `from` and has both bits. Position 0 is reached by every
    // text, and a text may match when it reaches size(). Steps come in ascending `from`;
    // empty for long queries, which maySpell() lets through.
    struct SpellStep {
        int from = 0;
        int to = 0;
        RowBit rows;
        RowBit allowed;
    };
    const std::vector<SpellStep> &spellSteps() const { return m_steps; }
    int size() const { return m_size; }
    // The query's first two letters (letter - 'a'), or -1: see mayMatch().
    int lead(int i) const { return m_lead[i]; }

    bool matches(QStringView text) const;
    // Makes matches() faster on many texts, at a cost (a table of 128 KiB, filled in a fraction
    // of a millisecond) that a single text does not repay: for a query of up to 15 letters each
    // of which begins a character's share in every match ("lzjc"), every UTF-16 unit gets the
    // query positions it can take, and a text is read in one pass without branches.
    void prepareForManyTexts();
    // True when readingInitials() alone decides a match: a query of one letter matches
    // exactly the texts with a character that can begin with it.
    bool decidedByInitials() const { return m_usable && m_size == 1 && m_query[0] >= U'a' && m_query[0] <= U'z'; }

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
    bool matchesByLetters(QStringView text) const;
    bool matchesStepwise(QStringView text) const;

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
    // Whether each query letter begins a share in every match, so each character's share is
    // one letter.
    bool m_oneLetterShares = false;
    // After prepareForManyTexts(): per UTF-16 unit, the query positions it can take (bit i:
    // position i), and SurrogateBit for surrogates, which the unit table cannot answer.
    std::vector<quint16> m_letterTable;
    static constexpr quint16 SurrogateBit = 0x8000;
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
