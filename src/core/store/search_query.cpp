/*
 * Supplies the SQL of each search and decides whether a query is long enough to run by itself.
 * searchPattern() makes the value for the LIKE parameter. keywordMinimum() turns the label's text
 * into the limit that meetsKeywordLength() checks.
 */
#include "core/store/search_query.h"

#include "core/platform/gbk.h"

#include <algorithm>

namespace yz {

QString searchStatement(SearchMode mode)
{
    switch (mode) {
    case SearchMode::Pinyin:
        return QStringLiteral("select * from 考题信息 where 首拼音 like ?");
    case SearchMode::AnswersOnly:
        return QStringLiteral("select * from 考题信息 where 答案 like ?");
    case SearchMode::Question:
        break;
    }
    return QStringLiteral("select * from 考题信息 where 题目 like ?");
}

QString readingSearchStatement()
{
    return QStringLiteral("select * from 考题信息 where 首拼音 like ? or yz_readings(题目, ?)");
}

QString searchPattern(const QString &queryText)
{
    return QLatin1Char('%') + queryText + QLatin1Char('%');
}

int keywordMinimum(QStringView ruleText)
{
    const QStringView text = ruleText.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Longer than any query could be; larger numbers mean the same.
    constexpr qint64 Largest = 1'000'000'000;
    qint64 value = 0;
    // Capping at every digit keeps the product within qint64 and the result within int. "12x"
    // gives 12, "-3" gives -3.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min(value * 10 + (text[i].unicode() - u'0'), Largest);
    return static_cast<int>(negative ? -value : value);
}

bool meetsKeywordLength(QStringView queryText, int minimum)
{
    if (minimum <= 0)
        return true;
    // A text with at least `minimum` characters already has at least that many bytes.
    if (queryText.size() >= minimum)
        return true;
    // Only queries with fewer characters than the minimum get here: "中a" has two but takes three
    // bytes, so it meets a minimum of 3.
    return gbk::byteLength(queryText) >= minimum;
}

} // namespace yz
