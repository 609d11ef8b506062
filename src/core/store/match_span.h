#pragma once

#include "core/store/search_query.h"

#include <QStringView>
#include <memory>

namespace yz {

class ReadingQuery;

// A run of a row's text, in UTF-16 units; start -1 when there is none.
struct TextSpan {
    qsizetype start = -1;
    qsizetype length = 0;
    bool operator==(const TextSpan &) const = default;
};

// Where the LIKE pattern '%' + text + '%' first matches `value` ('%' any run, '_' one
// character, ASCII letters without case): from the leftmost place its first run can lie
// with the rest following, to the end of its last run placed as early as it can be. None
// for a text of wildcards only.
TextSpan likeSpan(QStringView text, QStringView value);

// Where the stored initials' match of `text` lies in `question`, each initial belonging to
// the character that gives it (pinyinInitials, worked out again from the question).
TextSpan initialsSpan(QStringView text, QStringView question);

// The part of a listed row a search matched, for drawing it: what each list's row matched
// for the query, mode and pinyin switch of the search that filled the lists. Compiles the
// query once and works a row out only when asked, so only rows that are drawn cost anything.
class MatchSpans {
public:
    enum class List { Questions, Answers };

    MatchSpans();
    ~MatchSpans();
    void setSearch(SearchMode mode, const QString &text, PinyinMatch pinyin);
    void clear();

    TextSpan spanOf(List list, QStringView rowText) const;

private:
    SearchMode m_mode = SearchMode::Question;
    PinyinMatch m_pinyin = PinyinMatch::StoredInitials;
    QString m_text;
    bool m_active = false;
    mutable std::shared_ptr<const ReadingQuery> m_readings;
};

// A span of a text mapped onto the text as a list shows it (each "\r\n" one space).
TextSpan shownSpan(QStringView text, TextSpan span);

} // namespace yz
