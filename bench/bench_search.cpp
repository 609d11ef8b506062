// Start-up and the keystroke path on generated banks of 10,000 / 100,000 / 1,000,000
// questions, beside the same queries run by the sqlcipher command-line tool on the same file.
//
//   bench_search [--dir D] [--sizes 10000,100000] [--reps N] [--cache-mib M]
//
// --cache-mib gives the statement channel a page cache of M MiB, so that repeated searches
// read decrypted pages from memory instead of decrypting the file again.
// Banks are generated into D (default /tmp/yz-bench) on first use and kept for later runs.
// The program runs as in use: the window shown (offscreen or on a display), every record
// listed, and each keystroke timed from the change of the query text until the queued search
// has filled the lists, row 0 is shown and the window has handled what that caused.

#include "bank_generator.h"
#include "core/store/bank_password.h"
#include "core/store/question_bank.h"
#include "gui/app/program.h"
#include "gui/search/initials_list.h"
#include "gui/search/record_browser.h"
#include "gui/search/search_engine.h"
#include "support/fakes.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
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

// Page cache of the statement channel in MiB for the run; 0 keeps the store's default.
int g_cacheMiB = 0;

void runSize(const QString &root, int size, int reps)
{
    const QString folderPath = root + QLatin1Char('/') + QString::number(size);
    QDir().mkpath(folderPath + QStringLiteral("/date"));
    const ProgramFolder folder(folderPath);
    const QString bank = QuestionBank::file(folder);
    const QString password = QString::fromUtf16(DefaultBankPassword);
    if (!QFile::exists(bank)) {
        QElapsedTimer made;
        made.start();
        QString error;
        if (!bench::generateBank(bank, password, size, &error)) {
            std::printf("cannot generate %s: %s\n", qPrintable(bank), qPrintable(error));
            return;
        }
        std::printf("generated %d questions in %.0f ms (%.1f MB)\n", size, msSince(made),
                    static_cast<double>(QFileInfo(bank).size()) / 1e6);
    }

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
    p.window.show();
    const double showCalled = msSince(startup);
    drainEvents();
    const double shown = msSince(startup);
    std::printf("\n== %d questions (%d listed) ==\n", size, p.lists.questions.rowCount());
    std::printf(
        "start-up to a listed bank: %.0f ms (open %.0f, load %.0f, picture and count %.0f, show %.0f, "
        "first events %.0f)\n",
        shown, opened, loaded - opened, counted - loaded, showCalled - counted, shown - showCalled);

    // The first activation ran the initials refresh inside the first events above; here its
    // two halves again on their own: the initials list, then the whole refresh (list and
    // comparison with what is stored; the generated bank already holds every record's initials).
    QElapsedTimer refresh;
    refresh.start();
    p.initialsList->buildInitialsList();
    const double listBuilt = msSince(refresh);
    refresh.restart();
    const InitialsRefreshResult refreshed = p.initialsList->refreshInitials();
    std::printf("initials refresh at first activation: %.0f ms (initials list alone %.0f ms; %d written%s)\n",
                msSince(refresh), listBuilt, refreshed.written, refreshed.ok ? "" : ", failed");

    const std::vector<Query> queries{
        {"question", "selective", SearchMode::Question, bench::BenchPatterns::rareQuestion()},
        {"question", "unselective", SearchMode::Question, bench::BenchPatterns::commonQuestion()},
        {"pinyin", "selective", SearchMode::Pinyin, bench::BenchPatterns::rareInitials()},
        {"pinyin", "unselective", SearchMode::Pinyin, bench::BenchPatterns::commonInitials()},
        {"answers", "selective", SearchMode::AnswersOnly, bench::BenchPatterns::rareAnswer()},
        {"answers", "unselective", SearchMode::AnswersOnly, bench::BenchPatterns::commonAnswer()},
    };
    std::printf("%-9s %-12s %-7s %9s %12s %12s\n", "mode", "pattern", "", "hits", "keystroke", "sqlcipher");
    for (const Query &query : queries) {
        chooseMode(p, query.searchMode);
        std::vector<double> keystrokes;
        for (int r = 0; r < reps; ++r) {
            // Back to an empty box without searching, then the timed change of the text.
            p.window.透明标签1->setText(QStringLiteral("1000000"));
            p.window.编辑框_查询->clear();
            p.window.透明标签1->setText(QStringLiteral("0"));
            drainEvents();
            QElapsedTimer keystroke;
            keystroke.start();
            p.window.编辑框_查询->setText(query.pattern);
            drainEvents();
            keystrokes.push_back(msSince(keystroke));
        }
        const int hits = p.lists.questions.rowCount();
        if (hits > 0 && p.browser->selectedRow() != 0)
            std::printf("  (row 0 not selected after the search)\n");

        std::vector<double> cli;
        const QString sql = QStringLiteral("select * from 考题信息 where ") +
                            QString::fromUtf8(columnOf(query.searchMode)) + QStringLiteral(" like ") +
                            sqlLiteral(QLatin1Char('%') + query.pattern + QLatin1Char('%'));
        for (int r = 0; r < std::max(1, reps / 2); ++r)
            cli.push_back(cliQueryMs(bank, password, sql));
        std::printf("%-9s %-12s %-7s %9d %9.1f ms %9.1f ms\n", query.mode, query.kind,
                    qPrintable(query.pattern), hits, medianOf(keystrokes), medianOf(cli));
        std::fflush(stdout);
    }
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
        } else if (args.at(i) == QLatin1String("--sizes")) {
            sizes.clear();
            for (const QString &size : args.at(i + 1).split(QLatin1Char(',')))
                sizes.append(size.toInt());
        }
    }
    std::printf(
        "keystroke and sqlcipher columns: median ms; keystroke = query text change -> lists filled -> "
        "row 0 shown, events handled\n");
    for (int size : sizes)
        runSize(root, size, reps);
    return 0;
}
