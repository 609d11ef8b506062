// Start-up, the first activation, the keystroke path, typing, editing and memory on generated
// banks of 10,000 / 100,000 / 1,000,000 questions, beside the sqlcipher command-line tool and
// ripgrep on the same data.
//
//   bench_search [--dir D] [--sizes 10000,100000] [--reps N] [--cache-mib M] [--baseline-kib K]
//                [--profile MODE:TEXT]
//
// --profile times only keystrokes of TEXT in MODE (question, pinyin, answers or pinyin+ for the
// pinyin search by every reading; the switch stays so in the bank's settings file), N of them,
// after start-up, and prints where each lay on
// CLOCK_MONOTONIC ("window BEGIN END", seconds), so a profile can be cut down to them. TEXT may
// be the texts of several keystrokes typed in turn, "lian>liang": only the last one is timed.
// --cache-mib gives the statement channel a page cache of M MiB, so that repeated searches
// read decrypted pages from memory instead of decrypting the file again.
// --baseline-kib is the peak memory of a run on the empty bank (--sizes 0) in KiB; with it the
// memory table says how many bytes of peak memory each byte of bank text costs.
// Banks are generated into D (default /tmp/yz-bench) on first use and kept for later runs,
// with plain text copies of their searched columns beside them for ripgrep.
// The program runs as in use: the window shown (offscreen or on a display), every record
// listed, and each keystroke timed from the change of the query text until the queued search
// has filled the lists, row 0 is shown and the window has handled what that caused.

#include "bank_generator.h"
#include "column_files.h"
#include "core/store/bank_mirror.h"
#include "core/store/bank_password.h"
#include "core/store/question_bank.h"
#include "core/store/reading_slices.h"
#include "gui/app/program.h"
#include "gui/commands/commands.h"
#include "gui/search/initials_list.h"
#include "gui/search/record_browser.h"
#include "gui/search/search_engine.h"
#include "gui/widgets/result_list_view.h"
#include "gui/widgets/text_box.h"
#include "support/fakes.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

using namespace yz;

namespace {

double medianOf(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double msSince(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void drainEvents()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

QString sqlLiteral(QString text)
{
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// ---- tables ----

// Terminal columns a text takes: CJK characters take two.
int displayWidth(const QString &text)
{
    int width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x1100 ? 2 : 1;
    return width;
}

// One line of a table; a negative width aligns that column left.
void printRow(const std::vector<int> &widths, const QStringList &cells)
{
    QString line;
    for (int i = 0; i < cells.size(); ++i) {
        const int width = i < static_cast<int>(widths.size()) ? widths[i] : 0;
        const QString fill(std::max(0, std::abs(width) - displayWidth(cells[i])), QLatin1Char(' '));
        line += (i ? QStringLiteral("  ") : QString()) + (width < 0 ? cells[i] + fill : fill + cells[i]);
    }
    while (line.endsWith(QLatin1Char(' ')))
        line.chop(1);
    std::printf("  %s\n", line.toUtf8().constData());
}

void printTitle(const char *title)
{
    std::printf("\n%s\n", title);
}

QString msText(double ms)
{
    return ms < 0 ? QStringLiteral("-") : QString::number(ms, 'f', 1);
}

QString ratioText(double numerator, double denominator)
{
    return numerator < 0 || denominator <= 0 ? QStringLiteral("-")
                                             : QString::number(numerator / denominator, 'f', 1) + u'x';
}

// ---- the tools beside the program ----

// The query's own run time as the sqlcipher shell measures it (".timer on"), so the key
// derivation at its start is not counted. Results go to /dev/null like a list nobody sees.
double cliQueryMs(const QString &bank, const QString &password, const QString &sql)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlcipher"), {bank});
    if (!shell.waitForStarted())
        return -1;
    const QString script = QStringLiteral("PRAGMA key = ") + sqlLiteral(password) +
                           QStringLiteral(";\nPRAGMA cipher_page_size = 4096;\n"
                                          "SELECT count(*) FROM sqlite_master;\n"
                                          ".output /dev/null\n.timer on\n") +
                           sql + QStringLiteral(";\n.quit\n");
    shell.write(script.toUtf8());
    shell.closeWriteChannel();
    shell.waitForFinished(-1);
    const QString out = QString::fromUtf8(shell.readAllStandardOutput() + shell.readAllStandardError());
    static const QRegularExpression timer(QStringLiteral(R"(Run Time: real ([0-9.]+))"));
    QRegularExpressionMatchIterator it = timer.globalMatch(out);
    double last = -1;
    if (out.contains(QLatin1String("Error")))
        return last;
    while (it.hasNext())
        last = it.next().captured(1).toDouble() * 1000;
    return last;
}

double cliMedianMs(const QString &bank, const QString &password, const QString &sql, int runs)
{
    std::vector<double> times;
    for (int r = 0; r < runs; ++r)
        times.push_back(cliQueryMs(bank, password, sql));
    return medianOf(times);
}

struct ToolRun {
    double ms = -1;
    qint64 lines = -1;
};

// `rg -c -F`: the wall time of the whole process and the number of matching lines.
ToolRun rgCount(const QString &rg, const QString &pattern, const QString &file)
{
    QProcess process;
    QElapsedTimer wall;
    wall.start();
    process.start(rg, {QStringLiteral("-c"), QStringLiteral("-F"), QStringLiteral("--"), pattern, file});
    if (!process.waitForStarted())
        return {};
    process.waitForFinished(-1);
    const double ms = msSince(wall);
    // Exit code 1 is rg's "no line matched"; anything else is an error.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() > 1)
        return {};
    return {ms, process.exitCode() == 1 ? 0 : process.readAllStandardOutput().trimmed().toLongLong()};
}

ToolRun rgMedian(const QString &rg, const QString &pattern, const QString &file, int reps)
{
    std::vector<double> times;
    ToolRun run;
    for (int r = 0; r < reps; ++r) {
        run = rgCount(rg, pattern, file);
        if (run.ms < 0)
            return {};
        times.push_back(run.ms);
    }
    return {medianOf(times), run.lines};
}

// ---- the program ----

struct Query {
    const char *mode;
    const char *kind;
    SearchMode searchMode;
    QString pattern;
};

const char *columnOf(SearchMode mode)
{
    switch (mode) {
    case SearchMode::Pinyin:
        return "首拼音";
    case SearchMode::AnswersOnly:
        return "答案";
    case SearchMode::Question:
        break;
    }
    return "题目";
}

void chooseMode(Program &p, SearchMode mode)
{
    if (p.search->mode() == mode)
        return;
    if (p.search->mode() == SearchMode::AnswersOnly)
        p.window.menuItem(QStringLiteral("系统/搜索答案"))->trigger();
    if (mode == SearchMode::Pinyin)
        p.window.menuItem(QStringLiteral("系统/拼音查询"))->trigger();
    else if (mode == SearchMode::Question)
        p.window.menuItem(QStringLiteral("系统/模糊查询"))->trigger();
    else
        p.window.menuItem(QStringLiteral("系统/搜索答案"))->trigger();
    drainEvents();
}

// Back to an empty box (untimed), with every query length searched from then on. The lists
// forget the rows they drew, so a query's rows are timed as on their first showing.
void emptyQueryBoxUntimed(Program &p)
{
    p.window.透明标签1->setText(QStringLiteral("1000000"));
    p.window.编辑框_查询->clear();
    p.window.透明标签1->setText(QStringLiteral("0"));
    // As after the user empties the box: every record listed and the empty text the last
    // search, so the next keystroke searches the whole bank instead of the hits of the query
    // timed before it.
    p.search->runSearch();
    drainEvents();
    p.window.列表框1->forgetRowImages();
    p.window.列表框2->forgetRowImages();
}

// Where the timed keystrokes lie on CLOCK_MONOTONIC, for --profile: a profiler recording on the
// same clock (`perf record -k CLOCK_MONOTONIC`) keeps only the samples inside them.
std::vector<std::pair<timespec, timespec>> *g_windows = nullptr;

double timedKeystroke(Program &p, const QString &text)
{
    timespec begin{};
    clock_gettime(CLOCK_MONOTONIC, &begin);
    QElapsedTimer keystroke;
    keystroke.start();
    p.window.编辑框_查询->setText(text);
    drainEvents();
    const double ms = msSince(keystroke);
    if (g_windows) {
        timespec end{};
        clock_gettime(CLOCK_MONOTONIC, &end);
        g_windows->emplace_back(begin, end);
    }
    return ms;
}

// Page cache of the statement channel in MiB for the run; 0 keeps the store's default.
int g_cacheMiB = 0;
// Peak memory of a run on the empty bank in KiB; negative when not given.
qint64 g_baselineKiB = -1;

// ---- start-up and the first activation ----

// Ticks every 2 ms and keeps the longest wait between two ticks: how long the event loop
// could not have answered the user.
class StallWatch {
public:
    StallWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { tick(); });
    }

    void start()
    {
        m_clock.start();
        m_timer.start();
        restart();
    }
    // From here on: what went before is not counted as a stall.
    void restart()
    {
        m_from = m_last = m_clock.nsecsElapsed();
        m_longest = 0;
        m_ticks = 0;
    }
    void stop() { m_timer.stop(); }

    double elapsedMs() const { return static_cast<double>(m_clock.nsecsElapsed() - m_from) / 1e6; }
    double longestMs() const { return static_cast<double>(m_longest) / 1e6; }
    int ticks() const { return m_ticks; }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
        ++m_ticks;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_from = 0;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    int m_ticks = 0;
};

// Times after show() returned.
struct FirstActivation {
    double reachedAtMs = -1;   // the activation event arrived at the window
    double activatedAtMs = -1; // the window's first-activation handlers had returned
    bool activated = false;
    bool requested = false; // the platform did not activate the window by itself
    bool filled = false;
    double filledAtMs = -1;
    double longestStallMs = -1;
    int ticks = 0;
    int initialsBefore = 0;
};

// Notes when the first activation reaches the window (before the window's own handling) and
// when the handlers of its first-activation signal are done.
class ActivationObserver final : public QObject {
public:
    ActivationObserver(Program &p, const StallWatch &watch, FirstActivation &activation)
        : m_program(p), m_watch(watch), m_activation(activation)
    {
        m_activation.initialsBefore = p.lists.initials.rowCount();
        p.window.installEventFilter(this);
        // Connected after the program's own handler, so this runs once that has returned.
        connect(&p.window, &MainWindow::firstActivated, this, [this] { handled(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate && m_activation.reachedAtMs < 0)
            m_activation.reachedAtMs = m_watch.elapsedMs();
        return QObject::eventFilter(watched, event);
    }

private:
    void handled()
    {
        m_activation.activated = true;
        m_activation.activatedAtMs = m_watch.elapsedMs();
        // Filled by the handlers themselves: then that is when.
        if (m_program.lists.initials.rowCount() == m_program.lists.questions.rowCount()) {
            m_activation.filled = true;
            m_activation.filledAtMs = m_activation.activatedAtMs;
        }
    }

    Program &m_program;
    const StallWatch &m_watch;
    FirstActivation &m_activation;
};

constexpr double ActivationWaitMs = 250;
constexpr double FreezeTimeoutMs = 30000;

// Turns the event loop until the initials list stands beside the question list after the
// first activation, and then until one more tick, so the stall that held the work is closed.
// Whether the work runs inside the activation or goes on after it, this waits for it.
void awaitInitials(Program &p, StallWatch &watch, FirstActivation &a)
{
    const auto done = [&] {
        return a.activated && p.lists.initials.rowCount() == p.lists.questions.rowCount();
    };
    while (!done() && watch.elapsedMs() < FreezeTimeoutMs) {
        if (!a.activated && !a.requested && watch.elapsedMs() > ActivationWaitMs) {
            a.requested = true;
            p.window.activateWindow();
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
            QApplication::setActiveWindow(&p.window);
#endif
        }
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (!a.filled) {
        a.filled = done();
        a.filledAtMs = watch.elapsedMs();
    }
    const int ticksWhenFilled = watch.ticks();
    while (watch.ticks() == ticksWhenFilled && watch.elapsedMs() < FreezeTimeoutMs + 1000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    a.longestStallMs = watch.longestMs();
    a.ticks = watch.ticks();
}

void printFirstActivation(const FirstActivation &a, int listed, double listAloneMs)
{
    printTitle("first activation: initials work (a 2 ms timer ticks from before show(); times and stalls "
               "count from its return)");
    const std::vector<int> widths{-42, 12};
    const QString how = !a.activated  ? QStringLiteral("never")
                        : a.requested ? QStringLiteral("on request")
                                      : QStringLiteral("by platform");
    printRow(widths, {QStringLiteral("window activated"), how});
    printRow(widths, {QStringLiteral("activation reached the window at (ms)"), msText(a.reachedAtMs)});
    printRow(widths, {QStringLiteral("first-activation handlers done at (ms)"), msText(a.activatedAtMs)});
    printRow(widths, {QStringLiteral("first-activation handlers ran for (ms)"),
                      a.reachedAtMs < 0 || a.activatedAtMs < 0 ? QStringLiteral("-")
                                                               : msText(a.activatedAtMs - a.reachedAtMs)});
    printRow(widths, {QStringLiteral("initials list filled at (ms)"),
                      a.filled ? msText(a.filledAtMs) : QStringLiteral("timeout")});
    printRow(widths, {QStringLiteral("longest event-loop stall (ms)"), msText(a.longestStallMs)});
    printRow(widths, {QStringLiteral("ticks seen"), QString::number(a.ticks)});
    printRow(widths, {QStringLiteral("reload and initials list, direct call (ms)"), msText(listAloneMs)});
    if (listed > 0 && a.initialsBefore != 0)
        std::printf("  warning: the initials list had %d rows before the first activation\n",
                    a.initialsBefore);
    if (!a.filled)
        std::printf("  warning: the initials list was not filled within %.0f s\n", FreezeTimeoutMs / 1000);
}

void printFullRead(double startupMs, double fullReadMs, int runs)
{
    printTitle("start-up beside the sqlcipher shell reading the whole table (select * to /dev/null)");
    const std::vector<int> widths{14, 22, 22};
    printRow(widths, {QStringLiteral("start-up ms"), QStringLiteral("sqlcipher read ms (%1)").arg(runs),
                      QStringLiteral("start-up / full read")});
    printRow(widths, {msText(startupMs), msText(fullReadMs), ratioText(startupMs, fullReadMs)});
}

// ---- the six queries ----

std::vector<Query> benchQueries()
{
    return {
        {"question", "selective", SearchMode::Question, bench::BenchPatterns::rareQuestion()},
        {"question", "unselective", SearchMode::Question, bench::BenchPatterns::commonQuestion()},
        {"pinyin", "selective", SearchMode::Pinyin, bench::BenchPatterns::rareInitials()},
        {"pinyin", "unselective", SearchMode::Pinyin, bench::BenchPatterns::commonInitials()},
        {"answers", "selective", SearchMode::AnswersOnly, bench::BenchPatterns::rareAnswer()},
        {"answers", "unselective", SearchMode::AnswersOnly, bench::BenchPatterns::commonAnswer()},
    };
}

void runQueries(Program &p, const QString &bank, const QString &password, const QString &folder, int reps)
{
    const QString rg = QStandardPaths::findExecutable(QStringLiteral("rg"));
    printTitle("one keystroke per query (median ms) beside the sqlcipher shell's LIKE and ripgrep on "
               "the column's text file");
    const std::vector<int> widths{-9, -12, -9, 8, 10, 10, 13, 9, 20};
    printRow(widths,
             {QStringLiteral("mode"), QStringLiteral("pattern"), QStringLiteral("query"),
              QStringLiteral("hits"), QStringLiteral("keystroke"), QStringLiteral("sqlcipher"),
              QStringLiteral("rg"), QStringLiteral("rg lines"), QStringLiteral("sqlcipher/keystroke")});
    // The program's default, whatever an earlier run left in the bank's settings file.
    p.search->setAllReadings(true);
    for (const Query &query : benchQueries()) {
        chooseMode(p, query.searchMode);
        std::vector<double> keystrokes;
        for (int r = 0; r < reps; ++r) {
            emptyQueryBoxUntimed(p);
            keystrokes.push_back(timedKeystroke(p, query.pattern));
        }
        const int hits = p.lists.questions.rowCount();
        if (hits > 0 && p.browser->selectedRow() != 0)
            std::printf("  (row 0 not selected after the search)\n");

        const QString column = QString::fromUtf8(columnOf(query.searchMode));
        const QString sql = QStringLiteral("select * from 考题信息 where ") + column +
                            QStringLiteral(" like ") +
                            sqlLiteral(QLatin1Char('%') + query.pattern + QLatin1Char('%'));
        const double cli = cliMedianMs(bank, password, sql, std::max(1, reps / 2));
        const double keystroke = medianOf(keystrokes);
        QString rgMs = QStringLiteral("rg: not found");
        QString rgLines = QStringLiteral("-");
        if (!rg.isEmpty()) {
            const ToolRun run = rgMedian(rg, query.pattern, bench::columnFile(folder, column), reps);
            rgMs = run.ms < 0 ? QStringLiteral("rg: failed") : msText(run.ms);
            rgLines = run.lines < 0 ? QStringLiteral("-") : QString::number(run.lines);
        }
        printRow(widths, {QString::fromUtf8(query.mode), QString::fromUtf8(query.kind), query.pattern,
                          QString::number(hits), msText(keystroke), msText(cli), rgMs, rgLines,
                          ratioText(cli, keystroke)});
        std::fflush(stdout);
    }
}

// ---- typing a query one key at a time ----

constexpr int TypedLength = 6;

// Six characters that begin with `phrase` in the first listed text that holds that many: the
// generator follows the rare phrase with 正确 or one of several endings, so what comes next
// differs between banks, and every prefix of the typed query must still find rows.
QString typedQuery(const QStringList &texts, const QString &phrase, const QString &otherwise)
{
    for (const QString &text : texts) {
        const qsizetype at = text.indexOf(phrase);
        if (at >= 0 && at + TypedLength <= text.size())
            return text.mid(at, TypedLength);
    }
    return otherwise;
}

struct TypingStep {
    QString prefix;
    int hits = 0;
    double medianMs = -1;
    double slowestMs = -1;
};

std::vector<TypingStep> typeOneKeyAtATime(Program &p, SearchMode mode, const QString &query, int reps)
{
    chooseMode(p, mode);
    std::vector<std::vector<double>> times(static_cast<std::size_t>(query.size()));
    std::vector<TypingStep> steps(static_cast<std::size_t>(query.size()));
    for (int r = 0; r < reps; ++r) {
        emptyQueryBoxUntimed(p);
        for (std::size_t k = 0; k < steps.size(); ++k) {
            steps[k].prefix = query.left(static_cast<qsizetype>(k + 1));
            times[k].push_back(timedKeystroke(p, steps[k].prefix));
            steps[k].hits = p.lists.questions.rowCount();
        }
    }
    for (std::size_t k = 0; k < steps.size(); ++k) {
        steps[k].medianMs = medianOf(times[k]);
        steps[k].slowestMs = times[k].empty() ? -1 : *std::max_element(times[k].begin(), times[k].end());
    }
    emptyQueryBoxUntimed(p);
    return steps;
}

void printTyping(const char *mode, const std::vector<TypingStep> &steps)
{
    std::printf("\ntyping %s one key at a time, keyword length 0 (ms per keystroke)\n",
                steps.empty() ? "" : steps.back().prefix.toUtf8().constData());
    const std::vector<int> widths{-9, 4, -12, 8, 10, 10};
    printRow(widths, {QStringLiteral("mode"), QStringLiteral("key"), QStringLiteral("text"),
                      QStringLiteral("hits"), QStringLiteral("median"), QStringLiteral("slowest")});
    double worstMedian = -1;
    double slowest = -1;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const TypingStep &step = steps[k];
        printRow(widths, {QString::fromUtf8(mode), QString::number(k + 1), step.prefix,
                          QString::number(step.hits), msText(step.medianMs), msText(step.slowestMs)});
        worstMedian = std::max(worstMedian, step.medianMs);
        slowest = std::max(slowest, step.slowestMs);
    }
    printRow(widths, {QString::fromUtf8(mode), QStringLiteral("max"), QString(), QString(),
                      msText(worstMedian), msText(slowest)});
}

void runTyping(Program &p, const QStringList &questions, const QStringList &initials, int reps)
{
    using bench::BenchPatterns;
    const QString question = typedQuery(questions, BenchPatterns::rareQuestion(),
                                        BenchPatterns::rareQuestion() + BenchPatterns::commonQuestion());
    const QString letters = typedQuery(initials, BenchPatterns::rareInitials(),
                                       BenchPatterns::rareInitials() + BenchPatterns::commonInitials());
    printTyping("question", typeOneKeyAtATime(p, SearchMode::Question, question, reps));
    printTyping("pinyin", typeOneKeyAtATime(p, SearchMode::Pinyin, letters, reps));
}

// ---- the pinyin search by every reading ----

struct ReadingsQuery {
    const char *kind;
    QString text;
};

// The pinyin search with the "多音字拼音" switch off (the stored initials alone) and on, for
// initials, full and partial pinyin and mixed input around the generated phrases.
void runAllReadings(Program &p, int reps)
{
    using bench::BenchPatterns;
    const BankMirror &mirror = p.scan.mirror();
    printTitle("pinyin search by every reading: the switch off and on (median ms per keystroke)");
    std::printf("reading index: %lld bytes (%.1f MiB) for %lld rows\n",
                static_cast<long long>(mirror.readingIndexBytes()),
                static_cast<double>(mirror.readingIndexBytes()) / (1024.0 * 1024.0),
                static_cast<long long>(mirror.rowCount()));
    std::printf("unit presence of the questions and answers: %lld bytes (%.1f MiB)\n",
                static_cast<long long>(mirror.presenceBytes()),
                static_cast<double>(mirror.presenceBytes()) / (1024.0 * 1024.0));
    const std::vector<ReadingsQuery> queries{
        {"initials, rare", BenchPatterns::rareInitials()},
        {"initials, common", BenchPatterns::commonInitials()},
        {"full, rare", QStringLiteral("liangzijiuchan")},
        {"partial, rare", QStringLiteral("liangzjc")},
        {"mixed, rare", QStringLiteral("量zijc")},
        {"full, common", QStringLiteral("zhengque")},
        {"one letter", QStringLiteral("q")},
        {"other reading", QStringLiteral("chongqing")},
    };
    const std::vector<int> widths{-18, -16, 9, 9, 9, 9};
    printRow(widths, {QStringLiteral("query"), QStringLiteral("text"), QStringLiteral("hits off"),
                      QStringLiteral("ms off"), QStringLiteral("hits on"), QStringLiteral("ms on")});
    chooseMode(p, SearchMode::Pinyin);
    for (const ReadingsQuery &query : queries) {
        QString cells[4];
        for (const bool on : {false, true}) {
            p.search->setAllReadings(on);
            std::vector<double> keystrokes;
            for (int r = 0; r < reps; ++r) {
                emptyQueryBoxUntimed(p);
                keystrokes.push_back(timedKeystroke(p, query.text));
            }
            cells[on ? 2 : 0] = QString::number(p.lists.questions.rowCount());
            cells[on ? 3 : 1] = msText(medianOf(keystrokes));
        }
        printRow(widths, {QString::fromUtf8(query.kind), query.text, cells[0], cells[1], cells[2], cells[3]});
        std::fflush(stdout);
    }
    p.search->setAllReadings(true);
    printTyping("pinyin+", typeOneKeyAtATime(p, SearchMode::Pinyin, QStringLiteral("liangz"), reps));
    emptyQueryBoxUntimed(p);
}

// How long the reading index of the loaded questions takes to build, as a load builds it. The
// copies built here are the benchmark's own: this runs after the program's peak is read.
void printReadingIndexBuild(Program &p, int reps)
{
    const BankMirror &mirror = p.scan.mirror();
    std::vector<double> builds;
    for (int r = 0; r < std::max(1, reps / 2); ++r) {
        QElapsedTimer build;
        build.start();
        const ReadingSlices index = readingSlicesOf(*mirror.questionColumn(), *mirror.initialsColumn(), nullptr, true);
        builds.push_back(msSince(build));
        if (index.rowCount() != mirror.rowCount())
            std::printf("  (reading letters of %lld rows for %lld)\n", static_cast<long long>(index.rowCount()),
                        static_cast<long long>(mirror.rowCount()));
    }
    std::printf("\nreading index built in %s ms (median of %d, as at load)\n", qPrintable(msText(medianOf(builds))),
                static_cast<int>(builds.size()));
}

// ---- one query, for a profiler ----

QString g_profileMode;
QString g_profileText;

void runProfile(Program &p, int reps)
{
    const bool allReadings = g_profileMode == QLatin1String("pinyin+");
    const SearchMode mode = g_profileMode == QLatin1String("question") ? SearchMode::Question
                            : g_profileMode == QLatin1String("answers") ? SearchMode::AnswersOnly
                                                                        : SearchMode::Pinyin;
    chooseMode(p, mode);
    p.search->setAllReadings(allReadings);
    // As for the keystroke tables: once the indexes built in the background are there.
    p.scan.mirror().finishIndexBuild();
    drainEvents();
    std::vector<std::pair<timespec, timespec>> windows;
    g_windows = &windows;
    std::vector<double> keystrokes;
    const QStringList typed = g_profileText.split(u'>');
    for (int r = 0; r < reps; ++r) {
        emptyQueryBoxUntimed(p);
        // The keystrokes before the last one are typed outside the windows.
        g_windows = nullptr;
        for (qsizetype k = 0; k + 1 < typed.size(); ++k)
            timedKeystroke(p, typed.at(k));
        g_windows = &windows;
        keystrokes.push_back(timedKeystroke(p, typed.last()));
    }
    g_windows = nullptr;
    for (const auto &[begin, end] : windows)
        std::printf("window %ld.%09ld %ld.%09ld\n", static_cast<long>(begin.tv_sec), begin.tv_nsec,
                    static_cast<long>(end.tv_sec), end.tv_nsec);
    std::printf("%s %s: %d hits, median %s ms, fastest %s ms over %d keystrokes\n", qPrintable(g_profileMode),
                qPrintable(g_profileText), p.lists.questions.rowCount(), qPrintable(msText(medianOf(keystrokes))),
                qPrintable(msText(*std::min_element(keystrokes.begin(), keystrokes.end()))), reps);
}

// ---- editing ----

struct EditTimes {
    std::vector<double> add, modify, remove;
    int warnings = 0;
};

double timedCommand(Program &p, test::ScriptedDialogs &dialogs, Command command)
{
    dialogs.answers = {MessageAnswer::Yes};
    dialogs.shown.clear();
    QElapsedTimer edit;
    edit.start();
    p.window.commands().trigger(command);
    drainEvents();
    return msSince(edit);
}

bool expectRows(Program &p, EditTimes &times, const char *after, int expected, const QString &lastText)
{
    const int rows = p.lists.questions.rowCount();
    const bool lastMatches = lastText.isEmpty() || (rows > 0 && p.lists.questions.text(rows - 1) == lastText);
    if (rows == expected && lastMatches)
        return true;
    std::printf("  warning: after %s the question list has %d rows (expected %d)%s\n", after, rows, expected,
                lastMatches ? "" : ", and the last row is not the edited question");
    ++times.warnings;
    return false;
}

// One round: a question added, changed and deleted again, so the bank ends as it began.
// Stops at the first surprise, so nothing is ever changed or deleted that it did not add.
bool editRound(Program &p, test::ScriptedDialogs &dialogs, int listed, int round, EditTimes &times)
{
    const QString added = QStringLiteral("测速用的临时题目%1").arg(round);
    const QString changed = QStringLiteral("测速用的临时题目%1（已改）").arg(round);
    const QString answer = QStringLiteral("临时答案");

    p.window.编辑框_题目->setText(added);
    p.window.编辑框_答案->setText(answer);
    times.add.push_back(timedCommand(p, dialogs, Command::AddQuestion));
    if (!expectRows(p, times, "add", listed + 1, added))
        return false;

    p.browser->selectRow(listed);
    p.window.编辑框_题目->setText(changed);
    p.window.编辑框_答案->setText(answer);
    times.modify.push_back(timedCommand(p, dialogs, Command::ModifyQuestion));
    if (!expectRows(p, times, "modify", listed + 1, changed))
        return false;

    p.browser->selectRow(listed);
    p.window.编辑框_题目->setText(changed);
    p.window.编辑框_答案->setText(answer);
    times.remove.push_back(timedCommand(p, dialogs, Command::DeleteQuestion));
    return expectRows(p, times, "delete", listed, QString());
}

void runEdits(Program &p, test::ScriptedDialogs &dialogs, int listed, int reps)
{
    emptyQueryBoxUntimed(p);
    EditTimes times;
    for (int r = 0; r < reps && editRound(p, dialogs, listed, r + 1, times); ++r) {
    }
    printTitle("edits through the commands, answered Yes (median ms, command to lists shown)");
    const std::vector<int> widths{-8, 10, 6};
    printRow(widths, {QStringLiteral("edit"), QStringLiteral("median"), QStringLiteral("reps")});
    printRow(widths, {QStringLiteral("add"), msText(medianOf(times.add)), QString::number(times.add.size())});
    printRow(widths, {QStringLiteral("modify"), msText(medianOf(times.modify)),
                      QString::number(times.modify.size())});
    printRow(widths, {QStringLiteral("delete"), msText(medianOf(times.remove)),
                      QString::number(times.remove.size())});
}

// ---- memory ----

struct ProcessMemory {
    qint64 peakKiB = -1;
    qint64 residentKiB = -1;
};

ProcessMemory readProcessMemory()
{
    ProcessMemory memory;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return memory;
    static const QRegularExpression number(QStringLiteral(R"(\d+)"));
    for (const QByteArray &line : status.readAll().split('\n')) {
        const QString text = QString::fromLatin1(line);
        if (text.startsWith(QLatin1String("VmHWM:")))
            memory.peakKiB = number.match(text).captured().toLongLong();
        else if (text.startsWith(QLatin1String("VmRSS:")))
            memory.residentKiB = number.match(text).captured().toLongLong();
    }
    return memory;
}

// UTF-8 bytes of the question, answer and initials texts of the whole bank.
qint64 bankTextBytes(Program &p)
{
    RecordSet sums =
        p.外部数据库1.query(QStringLiteral("select coalesce(sum(length(cast(题目 as blob))), 0) + "
                                           "coalesce(sum(length(cast(答案 as blob))), 0) + "
                                           "coalesce(sum(length(cast(首拼音 as blob))), 0) from 考题信息"));
    const qint64 bytes = sums.hasRecord() ? sums.integer(1) : -1;
    sums.close();
    return bytes;
}

void printMemory(const ProcessMemory &memory, qint64 textBytes)
{
    printTitle("memory of the program after start-up, first activation and the searches (read the peak per size in a run of its own)");
    const std::vector<int> widths{10, 10, 12, 26};
    printRow(widths, {QStringLiteral("VmHWM KiB"), QStringLiteral("VmRSS KiB"), QStringLiteral("text bytes"),
                      QStringLiteral("(peak - baseline) / text")});
    const auto number = [](qint64 value) { return value < 0 ? QStringLiteral("-") : QString::number(value); };
    QString perByte = QStringLiteral("no --baseline-kib");
    if (g_baselineKiB >= 0 && textBytes > 0 && memory.peakKiB >= 0)
        perByte = QString::number(static_cast<double>(memory.peakKiB - g_baselineKiB) * 1024 /
                                      static_cast<double>(textBytes),
                                  'f', 2);
    printRow(widths, {number(memory.peakKiB), number(memory.residentKiB), number(textBytes), perByte});
}

// ---- one bank size ----

// The bank of `size` questions in `folderPath`, generated on first use, with its column copies.
bool prepareBank(const QString &folderPath, const QString &bank, const QString &password, int size)
{
    QString error;
    if (!QFile::exists(bank)) {
        QElapsedTimer made;
        made.start();
        if (!bench::generateBank(bank, password, size, &error)) {
            std::printf("cannot generate %s: %s\n", qPrintable(bank), qPrintable(error));
            return false;
        }
        std::printf("generated %d questions in %.0f ms (%.1f MB)\n", size, msSince(made),
                    static_cast<double>(QFileInfo(bank).size()) / 1e6);
    }
    if (!bench::writeMissingColumnFiles(bank, password, folderPath, &error)) {
        std::printf("cannot write the column files for ripgrep: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

void runSize(const QString &root, int size, int reps)
{
    const QString folderPath = root + QLatin1Char('/') + QString::number(size);
    QDir().mkpath(folderPath + QStringLiteral("/date"));
    const ProgramFolder folder(folderPath);
    const QString bank = QuestionBank::file(folder);
    const QString password = QString::fromUtf16(DefaultBankPassword);
    if (!prepareBank(folderPath, bank, password, size))
        return;

    test::ScriptedDialogs dialogs;
    test::RecordingShell shell;
    test::FixedClock clock;
    test::FakeClipboard clipboard;

    // Start-up to a listed bank: open (key derivation included), the load, the count, the
    // window on screen with its lists laid out.
    QElapsedTimer startup;
    startup.start();
    Program p(Services{folder, &dialogs, &shell, &clock, &clipboard, folder.file(QStringLiteral("desktop"))});
    p.endProcess = [] {};
    openBank(p.外部数据库1, bank, password);
    if (g_cacheMiB > 0)
        p.外部数据库1.execute(QStringLiteral("PRAGMA cache_size = -%1").arg(g_cacheMiB * 1024));
    const double opened = msSince(startup);
    p.results.resultScan();
    const double loaded = msSince(startup);
    p.results.showPlaceholderPicture();
    p.results.updateCountLabel();
    const double counted = msSince(startup);

    // The stall watch ticks before the window is first shown; show() itself belongs to
    // start-up, the stalls count from its return.
    StallWatch watch;
    FirstActivation activation;
    const ActivationObserver observer(p, watch, activation);
    watch.start();
    p.window.show();
    const double showCalled = msSince(startup);
    watch.restart();
    drainEvents();
    const double shown = msSince(startup);
    const int listed = p.lists.questions.rowCount();
    std::printf("\n== %d questions (%d listed) ==\n", size, listed);
    std::printf(
        "start-up to a listed bank: %.0f ms (open %.0f, load %.0f, picture and count %.0f, show %.0f, "
        "first events %.0f)\n",
        shown, opened, loaded - opened, counted - loaded, showCalled - counted, shown - showCalled);

    awaitInitials(p, watch, activation);
    watch.stop();
    if (!g_profileText.isEmpty()) {
        std::printf("first activation: longest event-loop stall %s ms\n", qPrintable(msText(activation.longestStallMs)));
        runProfile(p, reps);
        return;
    }
    // The keystrokes are timed once the indexes built in the background after the load are
    // there (the first activation's refresh of the initials may start that build again): until
    // then the build shares the cores and the memory bus with the search. The start-up and
    // first-activation tables show the time before.
    QElapsedTimer indexWait;
    indexWait.start();
    p.scan.mirror().finishIndexBuild();
    drainEvents();
    std::printf("\nindexes built in the background done %s ms after the first activation's initials list\n",
                qPrintable(msText(msSince(indexWait))));
    // The program's own peak: start-up, first activation and the searches below, before the
    // benchmark makes copies of its own of the texts.
    runQueries(p, bank, password, folderPath, reps);
    runAllReadings(p, reps);
    const ProcessMemory programPeak = readProcessMemory();
    printReadingIndexBuild(p, reps);

    QElapsedTimer listAlone;
    listAlone.start();
    p.results.reloadAll();
    p.initialsList->buildInitialsList();
    printFirstActivation(activation, listed, msSince(listAlone));

    const int cliRuns = std::max(1, reps / 2);
    printFullRead(shown, cliMedianMs(bank, password, QStringLiteral("select * from 考题信息"), cliRuns),
                  cliRuns);
    std::fflush(stdout);

    // The whole bank is listed again: the typed queries are taken from it.
    const QStringList questions = p.lists.questions.texts();
    const QStringList initials = p.lists.initials.texts();
    runTyping(p, questions, initials, reps);
    runEdits(p, dialogs, listed, reps);
    printMemory(programPeak, bankTextBytes(p));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QString root = QStringLiteral("/tmp/yz-bench");
    QList<int> sizes{10000, 100000, 1000000};
    int reps = 7;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--dir")) {
            root = args.at(i + 1);
        } else if (args.at(i) == QLatin1String("--reps")) {
            reps = std::max(1, args.at(i + 1).toInt());
        } else if (args.at(i) == QLatin1String("--cache-mib")) {
            g_cacheMiB = args.at(i + 1).toInt();
        } else if (args.at(i) == QLatin1String("--baseline-kib")) {
            g_baselineKiB = args.at(i + 1).toLongLong();
        } else if (args.at(i) == QLatin1String("--profile")) {
            const qsizetype colon = args.at(i + 1).indexOf(QLatin1Char(':'));
            g_profileMode = args.at(i + 1).left(colon);
            g_profileText = args.at(i + 1).mid(colon + 1);
        } else if (args.at(i) == QLatin1String("--sizes")) {
            sizes.clear();
            for (const QString &size : args.at(i + 1).split(QLatin1Char(',')))
                sizes.append(std::max(0, size.toInt()));
        }
    }
    std::printf("times in ms; keystroke = query text change -> lists filled -> row 0 shown, events handled; "
                "sqlcipher = the shell's own query time; rg = wall time of the process\n");
    for (int size : sizes)
        runSize(root, size, reps);
    return 0;
}
