// The in-memory search against the bank's own LIKE: for two query texts and a handful of
// rows, the compiled pattern row by row, the column search (over runs of rows for a plain
// pattern, row by row otherwise, and over a given set of rows) and the mirror's search
// (including its narrowing to the previous hits) find exactly the rows that SQLite's
// `value LIKE '%' || text || '%'` finds.
//
// Input: the first query text, a line break, the second, a line break, then one row per
// line, all UTF-8. A row starting with byte 0xFF is NULL; one starting with 0xFE is written
// after all others (so its text lies apart from its neighbours'). The linked SQLite reads
// U+0080, U+FFFE and U+FFFF wrongly in a pattern; inputs holding them are not compared.
// SQLite's LIKE tries every way of spreading the text over the pattern's '%'s: with a dozen
// of them one input can take minutes there, so queries with more than eight are left out.

#include "core/store/bank_mirror.h"
#include "core/store/like_pattern.h"
#include "core/store/search_query.h"
#include "core/store/sqlite_api.h"
#include "core/store/text_column.h"
#include "fuzz_input.h"

#include <vector>

using namespace yz;

namespace {

sqlite3 *database()
{
    static sqlite3 *db = [] {
        sqlite3 *opened = nullptr;
        if (sqlite3_open(":memory:", &opened) != SQLITE_OK)
            fuzz::fail("cannot open an in-memory database");
        return opened;
    }();
    return db;
}

// SQLite's answer; -1 when it refuses the pattern.
int sqliteLike(const QByteArray &value, bool isNull, const QByteArray &pattern)
{
    static sqlite::Statement statement = sqlite::prepare(database(), "SELECT ?1 LIKE ?2");
    sqlite3_stmt *s = statement.get();
    sqlite3_reset(s);
    if (isNull)
        sqlite3_bind_null(s, 1);
    else
        sqlite3_bind_text64(s, 1, value.isEmpty() ? "" : value.constData(), static_cast<sqlite3_uint64>(value.size()),
                            SQLITE_TRANSIENT, SQLITE_UTF8);
    sqlite3_bind_text64(s, 2, pattern.constData(), static_cast<sqlite3_uint64>(pattern.size()), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW)
        return -1;
    return sqlite3_column_type(s, 0) == SQLITE_NULL ? 0 : sqlite3_column_int(s, 0);
}

bool misreadBySqlite(QStringView text)
{
    return text.contains(QChar(0x80)) || text.contains(QChar(0xFFFE)) || text.contains(QChar(0xFFFF));
}

constexpr qsizetype MostWildcards = 8;

struct Row {
    QString text;
    bool isNull = false;
    bool late = false;
};

QString describe(const QString &query, const std::vector<Row> &rows, const std::vector<int> &got,
                 const std::vector<int> &wanted)
{
    QString out = u"query: " + fuzz::shown(query) + u"\n";
    for (size_t i = 0; i < rows.size(); ++i)
        out += QString::number(i) + u": " + (rows[i].isNull ? QStringLiteral("NULL") : fuzz::shown(rows[i].text)) +
               u"\n";
    auto list = [](const std::vector<int> &hits) {
        QString text;
        for (const int hit : hits)
            text += QString::number(hit) + u' ';
        return text;
    };
    return out + u"got: " + list(got) + u"\nSQLite: " + list(wanted);
}

void compare(const char *what, const QString &query, const std::vector<Row> &rows, const std::vector<int> &got,
             const std::vector<int> &wanted)
{
    if (got != wanted)
        fuzz::fail(what, describe(query, rows, got, wanted));
}

void compare(const char *what, const QString &query, const std::vector<Row> &rows, const SharedRows &got,
             const std::vector<int> &wanted)
{
    compare(what, query, rows, *got, wanted);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = fuzz::splitInput(fuzz::bytesOf(data, size), 3);
    if (parts.size() < 3)
        return 0;
    const QString queries[2] = {QString::fromUtf8(parts[0]), QString::fromUtf8(parts[1])};
    std::vector<Row> rows;
    for (const QByteArray &line : parts[2].split('\n')) {
        Row row;
        row.isNull = line.startsWith('\xFF');
        row.late = line.startsWith('\xFE');
        row.text = row.isNull ? QString() : QString::fromUtf8(row.late ? line.sliced(1) : line);
        if (misreadBySqlite(row.text))
            return -1;
        rows.push_back(row);
    }
    for (const QString &query : queries) {
        if (misreadBySqlite(query) || query.count(u'%') > MostWildcards)
            return -1;
    }

    // The columns as a load leaves them, then the late rows written anew elsewhere.
    MirrorColumns columns;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row &row = rows[i];
        const qint64 id = static_cast<qint64>(i) + 1;
        for (TextColumn *column : {columns.questions.get(), columns.answers.get(), columns.initials.get()})
            column->append(row.late ? QString() : row.text, row.isNull, column == columns.questions.get() ? id : 0);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].late) {
            for (TextColumn *column : {columns.questions.get(), columns.answers.get(), columns.initials.get()})
                column->replace(static_cast<qsizetype>(i), rows[i].text, false);
        }
    }
    const int limit = sqlite3_limit(database(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
    BankMirror mirror;
    mirror.load(columns, ChangeStamp{0, 0, 1}, limit);

    std::vector<int> all(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        all[i] = static_cast<int>(i);

    for (const QString &query : queries) {
        const QByteArray pattern = searchPattern(query).toUtf8();
        std::vector<int> wanted;
        bool refused = false;
        for (size_t i = 0; i < rows.size(); ++i) {
            const int answer = sqliteLike(rows[i].text.toUtf8(), rows[i].isNull, pattern);
            refused = refused || answer < 0;
            if (answer > 0)
                wanted.push_back(static_cast<int>(i));
        }
        if (refused) {
            // Over the pattern limit: the bank refuses it and the mirror finds nothing.
            if (!mirror.match(SearchMode::Question, query)->empty())
                fuzz::fail("a pattern the bank refuses found rows in memory", fuzz::shown(query));
            continue;
        }

        const LikePattern like(query);
        std::vector<int> byRow;
        for (size_t i = 0; i < rows.size(); ++i) {
            // As documented, the value only up to its first U+0000.
            const QStringView value = rows[i].text;
            const qsizetype zero = value.indexOf(QChar(0));
            if (!rows[i].isNull && like.matches(zero < 0 ? value : value.first(zero)))
                byRow.push_back(static_cast<int>(i));
        }
        compare("LikePattern::matches differs from SQLite's LIKE", query, rows, byRow, wanted);
        compare("matchColumn differs from SQLite's LIKE", query, rows, matchColumn(*columns.questions, query), wanted);
        compare("matchColumn over given rows differs from SQLite's LIKE", query, rows,
                matchColumn(*columns.answers, query, &all), wanted);
        compare("BankMirror::match differs from SQLite's LIKE", query, rows, mirror.match(SearchMode::Question, query),
                wanted);
    }
    // A change of mode never narrows to the previous hits.
    const std::vector<int> answers = *mirror.match(SearchMode::AnswersOnly, queries[1]);
    const std::vector<int> initials = *mirror.match(SearchMode::Pinyin, queries[1]);
    if (answers != initials)
        fuzz::fail("the same column searched in two modes gives two answers", fuzz::shown(queries[1]));
    return 0;
}
