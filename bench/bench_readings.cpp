// The pinyin search over a small bank of common polyphones: for each query the rows the
// designed search finds (the stored first-reading initials), the rows the search by every
// reading finds, and the rows a user typing it would expect. Prints a Markdown table.
//
//   bench_readings [--rows N] [--reps R] [--typing TEXT | --query TEXT]
//
// With --rows it then times the in-memory search itself on N questions made the way the
// generated banks' are (no window, no lists): the reading index's build and size, each query
// with the switch off and on, and typing queries one key at a time with the switch on. With
// --typing only TEXT is typed, R times, so that a profile holds nothing else; with --query
// only TEXT is searched, R times, each from an empty query ("lian>liang": the texts before the
// last searched untimed first, in turn, and only the last timed).

#include "bank_generator.h"
#include "core/store/bank_mirror.h"
#include "core/store/pinyin_initials.h"
#include "core/store/reading_slices.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

using namespace yz;

namespace {

// The order is part of the data: the expected rows of the cases in main are 1-based positions in
// this list, so a new question belongs at the end.
const QStringList Questions{
    QStringLiteral("重庆火锅很辣"),   // 1
    QStringLiteral("中国银行的行长"), // 2
    QStringLiteral("长城有多长"),     // 3
    QStringLiteral("音乐让人快乐"),   // 4
    QStringLiteral("还书还是还钱"),   // 5
    QStringLiteral("首都都是大城市"), // 6
    QStringLiteral("了解一下就好了"), // 7
    QStringLiteral("和面放人参"),     // 8
    QStringLiteral("单位在单县"),     // 9
    QStringLiteral("西安的先生"),     // 10
    QStringLiteral("绿色CPU"),        // 11
    QStringLiteral("重新开始很重要"), // 12
};

struct Case {
    const char *query;
    std::set<int> expected; // rows, 1-based
};

// The set is sorted, so rows print in ascending order; an empty set prints a dash, which keeps the
// table cell visible.
QString rowsText(const std::set<int> &rows)
{
    QStringList parts;
    for (int row : rows)
        parts << QString::number(row);
    return parts.isEmpty() ? QStringLiteral("–") : parts.join(QLatin1Char(' '));
}

// Turns the mirror's 0-based rows into the 1-based numbers of the printed table, so row 0 becomes
// 1. The sorted set is also what std::includes in main requires.
std::set<int> rowsOf(const SharedRows &rows)
{
    std::set<int> out;
    for (int row : *rows)
        out.insert(row + 1);
    return out;
}

// Takes a copy because it sorts. With an even number of values it returns the upper of the middle
// two, so 1, 2, 3, 4 gives 3; with none it returns -1.
double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

double msOf(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Leaves a search the next one cannot narrow from, so each timed search reads the whole bank.
void forgetLastSearch(const BankMirror &mirror)
{
    // timeSearches loads "-" as the answer of each row, so this text matches none of them.
    mirror.match(SearchMode::AnswersOnly, QStringLiteral("\x01"));
}

void timeSearches(int rows, int reps, const QString &onlyTyped, const QString &onlyQuery)
{
    QRandomGenerator random(20240601);
    MirrorColumns columns;
    for (int i = 0; i < rows; ++i) {
        const QString question = bench::generatedQuestion(random, i);
        columns.questions->append(question, false, i + 1);
        columns.answers->append(QStringLiteral("-"), false);
        columns.initials->append(pinyinInitials(QStringView(question)), false);
    }
    BankMirror mirror;
    QElapsedTimer load;
    load.start();
    mirror.load(columns, ChangeStamp{1, 1, 1}, 50000);
    const double loadMs = msOf(load);
    std::vector<double> builds;
    for (int r = 0; r < 3; ++r) {
        QElapsedTimer build;
        build.start();
        const ReadingSlices index = readingSlicesOf(*mirror.questionColumn(), *mirror.initialsColumn(), nullptr, true);
        builds.push_back(msOf(build));
    }
    std::printf("\n%d questions: reading index %lld bytes (%.1f MiB), built in %.1f ms (median of 3; the whole "
                "load %.1f ms)\n\n",
                rows, static_cast<long long>(mirror.readingIndexBytes()),
                static_cast<double>(mirror.readingIndexBytes()) / (1024.0 * 1024.0), medianOf(builds), loadMs);
    const std::vector<std::pair<const char *, QString>> queries{
        {"initials, rare", QStringLiteral("lzjc")},       {"initials, common", QStringLiteral("zq")},
        {"full, rare", QStringLiteral("liangzijiuchan")}, {"partial, rare", QStringLiteral("liangzjc")},
        {"mixed, rare", QStringLiteral("量zijc")},        {"full, common", QStringLiteral("zhengque")},
        {"one letter", QStringLiteral("q")},              {"other reading", QStringLiteral("chongqing")},
    };
    if (!onlyQuery.isEmpty()) {
        // "lian>liang": the texts before the last are searched untimed, in turn.
        const QStringList steps = onlyQuery.split(QLatin1Char('>'));
        std::vector<double> times;
        std::size_t hits = 0;
        for (int r = 0; r < reps; ++r) {
            forgetLastSearch(mirror);
            for (qsizetype k = 0; k + 1 < steps.size(); ++k)
                mirror.match(SearchMode::Pinyin, steps.at(k), PinyinMatch::AllReadings);
            QElapsedTimer search;
            search.start();
            hits = mirror.match(SearchMode::Pinyin, steps.last(), PinyinMatch::AllReadings)->size();
            times.push_back(msOf(search));
        }
        std::printf("`%s`, switch on: %zu hits, %.2f ms (median of %d)\n", qPrintable(onlyQuery), hits, medianOf(times), reps);
        return;
    }
    const QStringList typing = onlyTyped.isEmpty()
                                   ? QStringList{QStringLiteral("liangz"), QStringLiteral("lzjczq"), QStringLiteral("zhengq")}
                                   : QStringList{onlyTyped};
    if (onlyTyped.isEmpty())
        std::printf("| query | text | hits off | ms off | hits on | ms on |\n|---|---|---|---|---|---|\n");
    for (const auto &[kind, text] : onlyTyped.isEmpty() ? queries : decltype(queries){}) {
        std::size_t hits[2] = {};
        double ms[2] = {};
        for (const bool on : {false, true}) {
            std::vector<double> times;
            for (int r = 0; r < reps; ++r) {
                forgetLastSearch(mirror);
                QElapsedTimer search;
                search.start();
                const SharedRows found =
                    mirror.match(SearchMode::Pinyin, text, on ? PinyinMatch::AllReadings : PinyinMatch::StoredInitials);
                times.push_back(msOf(search));
                hits[on] = found->size();
            }
            ms[on] = medianOf(times);
        }
        std::printf("| %s | `%s` | %zu | %.2f | %zu | %.2f |\n", kind, qPrintable(text), hits[0], ms[0], hits[1], ms[1]);
    }
    for (const QString &typed : typing) {
        std::printf("\ntyping `%s` one key at a time, switch on (median ms per key, hits)\n", qPrintable(typed));
        std::vector<std::vector<double>> times(static_cast<size_t>(typed.size()));
        std::vector<std::size_t> hits(static_cast<size_t>(typed.size()));
        for (int r = 0; r < reps; ++r) {
            forgetLastSearch(mirror);
            for (qsizetype k = 0; k < typed.size(); ++k) {
                QElapsedTimer key;
                key.start();
                const SharedRows found = mirror.match(SearchMode::Pinyin, typed.left(k + 1), PinyinMatch::AllReadings);
                times[static_cast<size_t>(k)].push_back(msOf(key));
                hits[static_cast<size_t>(k)] = found->size();
            }
        }
        for (qsizetype k = 0; k < typed.size(); ++k)
            std::printf("  %-8s %9zu hits %8.2f ms\n", qPrintable(typed.left(k + 1)), hits[static_cast<size_t>(k)],
                        medianOf(times[static_cast<size_t>(k)]));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    MirrorColumns columns;
    for (qsizetype i = 0; i < Questions.size(); ++i) {
        columns.questions->append(Questions.at(i), false, i + 1);
        columns.answers->append(QStringLiteral("-"), false);
        columns.initials->append(pinyinInitials(QStringView(Questions.at(i))), false);
    }
    BankMirror mirror;
    mirror.load(columns, ChangeStamp{1, 1, 1}, 50000);

    // What a user typing the query means: the reading the words are read with here.
    const std::vector<Case> cases{
        {"cq", {1}},          {"chongqing", {1}}, {"zhongqing", {}},   {"重qing", {1}},   {"chonqi", {1}},
        {"cqhg", {1}},        {"yh", {2}},        {"yinhang", {2}},    {"yinxing", {}},    {"hz", {2, 12}},
        {"changcheng", {3}},  {"zc", {}},         {"cc", {3}},         {"yinyue", {4}},    {"kuaile", {4}},
        {"yinle", {}},        {"huanshu", {5}},   {"haishi", {5}},     {"shoudu", {6}},    {"doushi", {6}},
        {"liaojie", {7}},     {"lejie", {}},      {"huomian", {8}},    {"rens", {8}},      {"shanxian", {9}},
        {"xian", {9, 10}},    {"xi an", {}},      {"lvse", {11}},      {"luse", {11}},     {"lscpu", {11}},
        {"chongxin", {12}},   {"zhongyao", {12}},
    };
    std::printf("Rows:\n");
    for (qsizetype i = 0; i < Questions.size(); ++i)
        std::printf("  %lld %s (stored initials %s)\n", static_cast<long long>(i + 1), qPrintable(Questions.at(i)),
                    qPrintable(mirror.initials(i).toString()));
    std::printf("\n| # | query | designed (stored initials) | all readings | user expects | agrees |\n");
    std::printf("|---|---|---|---|---|---|\n");
    int n = 0;
    for (const Case &c : cases) {
        const QString query = QString::fromUtf8(c.query);
        const std::set<int> designed = rowsOf(mirror.match(SearchMode::Pinyin, query, PinyinMatch::StoredInitials));
        const std::set<int> readings = rowsOf(mirror.match(SearchMode::Pinyin, query, PinyinMatch::AllReadings));
        const bool superset = std::includes(readings.begin(), readings.end(), designed.begin(), designed.end());
        const bool finds = std::includes(readings.begin(), readings.end(), c.expected.begin(), c.expected.end());
        const char *agrees = readings == c.expected ? "yes" : (finds ? "finds all, more too" : "misses");
        std::printf("| %d | `%s` | %s | %s | %s | %s%s |\n", ++n, c.query, qPrintable(rowsText(designed)),
                    qPrintable(rowsText(readings)), qPrintable(rowsText(c.expected)), agrees,
                    superset ? "" : " (NOT a superset!)");
    }
    const QStringList args = QCoreApplication::arguments();
    const qsizetype rowsAt = args.indexOf(QStringLiteral("--rows"));
    const qsizetype repsAt = args.indexOf(QStringLiteral("--reps"));
    const qsizetype typingAt = args.indexOf(QStringLiteral("--typing"));
    const int reps = repsAt > 0 && repsAt + 1 < args.size() ? std::max(1, args.at(repsAt + 1).toInt()) : 5;
    const qsizetype queryAt = args.indexOf(QStringLiteral("--query"));
    const QString typed = typingAt > 0 && typingAt + 1 < args.size() ? args.at(typingAt + 1) : QString();
    const QString query = queryAt > 0 && queryAt + 1 < args.size() ? args.at(queryAt + 1) : QString();
    if (rowsAt > 0 && rowsAt + 1 < args.size())
        timeSearches(std::max(1, args.at(rowsAt + 1).toInt()), reps, typed, query);
    return 0;
}
