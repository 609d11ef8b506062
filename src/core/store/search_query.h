#pragma once

#include <QString>
#include <QStringView>

namespace yz {

// Which column the query box searches. Exactly one holds at a time; the check boxes and
// menu items of the window show it.
enum class SearchMode { Question, Pinyin, AnswersOnly };

// What the pinyin search compares a query with: the stored initials alone (the designed
// search), or besides them every reading of the question's characters (reading_match.h),
// the two results joined in the bank's order.
enum class PinyinMatch { StoredInitials, AllReadings };

// The one statement of a search in `mode`. Its single parameter is the LIKE pattern, so
// nothing the user types can end the literal or add to the statement.
QString searchStatement(SearchMode mode);

// The statement of a pinyin search with AllReadings for a text ReadingQuery::takes: the
// stored initials LIKE the pattern (first parameter) or the question matching the text itself
// (second parameter) by its readings.
QString readingSearchStatement();

// The query text between two '%'. The user's own '%' and '_' stay wildcards; no escape
// character is declared, so a backslash is an ordinary character.
QString searchPattern(const QString &queryText);

// The minimum keyword length from the text of the rule label, read the way a number is read
// from the start of a text: leading digits count, and text without them counts as 0.
int keywordMinimum(QStringView ruleText);

// A search runs by itself only once the query is at least `minimum` GBK bytes long (an ASCII
// character 1, any other character 2).
bool meetsKeywordLength(QStringView queryText, int minimum);

} // namespace yz
