#include "core/store/match_span.h"

#include "core/store/pinyin_initials.h"
#include "core/store/reading_match.h"

#include <QList>

namespace yz {

namespace {

// One code point (a surrogate pair is one) from `at`; answers its length in units.
qsizetype codeLength(QStringView text, qsizetype at)
{
    return text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
}

char16_t lowered(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}

// Where `segment` (with '_' for any one character) matches `value` at `at`: its end, or -1.
qsizetype segmentAt(QStringView segment, QStringView value, qsizetype at)
{
    qsizetype s = 0;
    while (s < segment.size()) {
        if (at >= value.size())
            return -1;
        if (segment[s] == u'_') {
            at += codeLength(value, at);
            ++s;
            continue;
        }
        if (lowered(segment[s].unicode()) != lowered(value[at].unicode()))
            return -1;
        ++s;
        ++at;
    }
    return at;
}

} // namespace

TextSpan likeSpan(QStringView text, QStringView value)
{
    QList<QStringView> segments;
    for (QStringView part : text.split(u'%')) {
        if (!part.isEmpty())
            segments.append(part);
    }
    if (segments.isEmpty())
        return {};
    // The first run at its leftmost place from which the others follow; placing each of them
    // as early as it goes never loses a match a later place would give.
    for (qsizetype start = 0; start < value.size(); start += codeLength(value, start)) {
        qsizetype end = segmentAt(segments.front(), value, start);
        if (end < 0)
            continue;
        for (qsizetype i = 1; i < segments.size() && end >= 0; ++i) {
            qsizetype found = -1;
            for (qsizetype at = end; at < value.size() && found < 0; at += codeLength(value, at))
                found = segmentAt(segments.at(i), value, at);
            end = found;
        }
        if (end < 0)
            return {};
        return {start, end - start};
    }
    return {};
}

TextSpan initialsSpan(QStringView text, QStringView question)
{
    // The initials again, each with the place of the character that gave it.
    QString initials;
    QList<qsizetype> owners;
    for (qsizetype at = 0; at < question.size();) {
        const qsizetype length = codeLength(question, at);
        const QString own = pinyinInitials(question.sliced(at, length));
        for (qsizetype k = 0; k < own.size(); ++k) {
            initials.append(own.at(k));
            owners.append(at);
        }
        at += length;
    }
    const TextSpan found = likeSpan(text, initials);
    if (found.start < 0 || found.length == 0)
        return {};
    const qsizetype first = owners.at(found.start);
    const qsizetype last = owners.at(found.start + found.length - 1);
    return {first, last + codeLength(question, last) - first};
}

MatchSpans::MatchSpans() = default;
MatchSpans::~MatchSpans() = default;

void MatchSpans::setSearch(SearchMode mode, const QString &text, PinyinMatch pinyin)
{
    m_mode = mode;
    m_text = text;
    m_pinyin = pinyin;
    m_active = !text.isEmpty();
    m_readings.reset();
}

void MatchSpans::clear()
{
    m_active = false;
    m_text.clear();
    m_readings.reset();
}

TextSpan MatchSpans::spanOf(List list, QStringView rowText) const
{
    if (!m_active)
        return {};
    switch (m_mode) {
    case SearchMode::Question:
        return list == List::Questions ? likeSpan(m_text, rowText) : TextSpan{};
    case SearchMode::AnswersOnly:
        return list == List::Answers ? likeSpan(m_text, rowText) : TextSpan{};
    case SearchMode::Pinyin:
        break;
    }
    if (list != List::Questions)
        return {};
    if (m_pinyin == PinyinMatch::AllReadings && ReadingQuery::takes(m_text)) {
        if (!m_readings)
            m_readings = preparedReadingQuery(m_text);
        const ReadingQuery::Span span = m_readings->firstMatch(rowText);
        if (span.start >= 0)
            return {span.start, span.length};
    }
    return initialsSpan(m_text, rowText);
}

TextSpan shownSpan(QStringView text, TextSpan span)
{
    if (span.start < 0)
        return span;
    // Every "\r\n" before a place moves it one unit to the left.
    auto shown = [&](qsizetype at) {
        qsizetype pairs = 0;
        for (qsizetype i = 0; i + 1 < at && i + 1 < text.size(); ++i) {
            if (text[i] == u'\r' && text[i + 1] == u'\n')
                ++pairs;
        }
        return at - pairs;
    };
    const qsizetype start = shown(span.start);
    return {start, shown(span.start + span.length) - start};
}

} // namespace yz
