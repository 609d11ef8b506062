#pragma once

#include <QStringView>
#include <string>
#include <vector>

namespace yz {

// The LIKE pattern '%' + text + '%' as the bank's own LIKE reads it: '%' any run of
// characters, '_' exactly one character (a surrogate pair is one), only A-Z and a-z compare
// without case, no escape character. SQLite reads a pattern only up to its first U+0000, so
// a text holding one stands for '%' + the text before it, without the closing '%'. Compiled
// once, then tried on many values.
class LikePattern {
public:
    explicit LikePattern(QStringView text);

    // `value` as the bank's LIKE reads it: up to its first U+0000 (TextColumn::likeView).
    bool matches(QStringView value) const;

    // True when the pattern is one run of characters without '_': then a match is simply
    // that run found anywhere, which findLiteral looks for in long texts directly.
    bool isSingleLiteral() const
    {
        return m_segments.size() == 1 && !m_segments.front().hasAny && !m_anchoredAtEnd;
    }
    // Every unit a matching value must hold (ASCII letters lowered), '_' left out.
    std::u16string requiredUnits() const;
    qsizetype literalSize() const { return static_cast<qsizetype>(m_segments.front().units.size()); }
    // The units of the single run as they are compared (ASCII letters lowered).
    const std::u16string &literalUnits() const { return m_segments.front().units; }
    // Calls `onMatch` with where each match of the single run at or after `from` ends, in
    // order; it answers where to look on from (past the match's start), or -1 to stop.
    using MatchHandler = qsizetype (*)(void *context, qsizetype end);
    void forEachLiteral(QStringView text, qsizetype from, MatchHandler onMatch, void *context) const;
    // Sets bit p of `bits` (64 to a word, lowest first) for every p where a match of the
    // single run begins, and clears the others. Where hits are dense this beats stopping at
    // each one. `bits` holds markWords(text.size()) words.
    void markLiteral(QStringView text, quint64 *bits) const;
    static qsizetype markWords(qsizetype units) { return units / 64 + 2; }

private:
    // The text between two '%': units to compare (ASCII letters lowered) and the places of '_'.
    struct Segment {
        std::u16string units;
        std::vector<bool> any;
        bool hasAny = false;
        bool folds = false; // holds an ASCII letter
    };

    // Where the earliest match of `segment` at or after `from` ends, or -1.
    static qsizetype find(const Segment &segment, QStringView value, qsizetype from);
    static qsizetype findLiteral(const Segment &segment, QStringView value, qsizetype from);
    static void scanLiteral(const Segment &segment, QStringView value, qsizetype from, MatchHandler onMatch,
                            void *context);
    static qsizetype matchAt(const Segment &segment, QStringView value, qsizetype at);

    std::vector<Segment> m_segments;
    // The last segment must end where the value ends (the pattern was cut by a U+0000).
    bool m_anchoredAtEnd = false;
};

} // namespace yz
