// Finding duplicate questions ("查找重复题目") on a generated bank.
//
//   bench_duplicates [--dir D] [--size N] [--reps R]
//
// The bank of N records (default 1,000,000) is generated into D/N (default
// /tmp/yz-bench-duplicates) on first use and kept: N - N/50 generated questions, then N/50
// copies of every 49th one written another way (full-width letters and digits, spaces,
// other punctuation), so the search has groups to find. Prints the full load into the
// in-memory copy, the search on that copy (median and slowest of R runs, as the window does
// when nothing changed the bank), the search that reads the bank itself first, and the window
// as the menu opens it: search, its tree filled, shown and painted once.

#include "bank_generator.h"

#include "core/store/bank_password.h"
#include "core/store/duplicate_questions.h"
#include "core/store/question_bank.h"
#include "core/store/result_lists.h"
#include "core/store/result_scan.h"
#include "core/store/statement_channel.h"
#include "gui/editing/duplicate_window.h"
#include "support/fakes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace yz;

namespace {

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The question written another way that folds to the same form.
QString rewritten(const QString &question)
{
    QString out;
    for (const QChar c : question) {
        if (c.unicode() >= u'!' && c.unicode() <= u'~' && c != u' ')
            out.append(QChar(char16_t(c.unicode() + 0xFEE0)));
        else if (c == u'，')
            out.append(u"  ,"_qs);
        else
            out.append(c);
    }
    return out + u"？"_qs;
}

bool makeBank(const QString &file, const QString &password, int size)
{
    QString error;
    const int copies = size / 50;
    if (!bench::generateBank(file, password, size - copies, &error)) {
        std::printf("cannot generate %s: %s\n", qPrintable(file), qPrintable(error));
        return false;
    }
    StatementChannel bank;
    if (openBank(bank, file, password).status == BankOpenResult::Failed)
        return false;
    RecordSet r = bank.query(u"select 题目, 答案 from 考题信息 where ID % 49 = 0 limit ?"_qs, {copies});
    QList<QPair<QString, QString>> picked;
    for (; r.hasRecord(); r.moveNext())
        picked.append({r.text(1), r.text(2)});
    r.close();
    bank.execute(u"begin"_qs);
    for (const auto &[question, answer] : picked)
        bank.execute(u"insert into 考题信息 (题目, 答案) values (?, ?)"_qs, {rewritten(question), answer});
    return bank.execute(u"commit"_qs);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString root = u"/tmp/yz-bench-duplicates"_qs;
    int size = 1000000;
    int reps = 5;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == u"--dir"_qs)
            root = args.at(i + 1);
        else if (args.at(i) == u"--size"_qs)
            size = args.at(i + 1).toInt();
        else if (args.at(i) == u"--reps"_qs)
            reps = std::max(1, args.at(i + 1).toInt());
    }
    const QString folder = root + u'/' + QString::number(size);
    QDir().mkpath(folder);
    const QString file = folder + u"/考题信息数据库.kvt"_qs;
    const QString password = QString::fromUtf16(DefaultBankPassword);
    if (!QFile::exists(file)) {
        QElapsedTimer made;
        made.start();
        if (!makeBank(file, password, size))
            return 1;
        std::printf("generated %d records in %.0f ms\n", size, msSince(made));
    }

    StatementChannel bank;
    if (openBank(bank, file, password).status == BankOpenResult::Failed) {
        std::printf("cannot open %s\n", qPrintable(file));
        return 1;
    }
    ResultLists lists;
    ResultScan scan(bank, lists);
    QElapsedTimer timer;
    timer.start();
    scan.run();
    const double loadMs = msSince(timer);
    if (!scan.mirror().isFreshAt(scan.changeStamp())) {
        std::printf("the in-memory copy was not loaded\n");
        return 1;
    }

    std::vector<double> times;
    qsizetype groups = 0, records = 0;
    for (int rep = 0; rep < reps; ++rep) {
        timer.restart();
        const QList<DuplicateGroup> found = findDuplicateQuestions(mirrorSource(scan.mirror()));
        times.push_back(msSince(timer));
        groups = found.size();
        records = 0;
        for (const DuplicateGroup &group : found)
            records += group.records.size();
    }
    std::sort(times.begin(), times.end());

    timer.restart();
    QuestionSource source;
    QString error;
    if (!readQuestionSource(bank, &source, &error)) {
        std::printf("cannot read the bank: %s\n", qPrintable(error));
        return 1;
    }
    const double readMs = msSince(timer);
    const qsizetype fromBank = findDuplicateQuestions(source).size();
    const double bankPathMs = msSince(timer);

    // The window on the fresh in-memory copy; it only reads here (nothing is ticked).
    test::ScriptedDialogs dialogs;
    std::vector<double> windowTimes;
    for (int rep = 0; rep < std::max(1, reps / 2); ++rep) {
        timer.restart();
        DuplicateWindow window(DuplicateWindow::Services{dialogs, bank, scan, [](const QString &) { return false; },
                                                         [] {}});
        if (!window.refresh()) {
            std::printf("the window could not read the bank\n");
            return 1;
        }
        window.show();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        window.repaint();
        windowTimes.push_back(msSince(timer));
    }
    std::sort(windowTimes.begin(), windowTimes.end());

    std::printf("records                          %lld\n", static_cast<long long>(scan.mirror().presentRows().size()));
    std::printf("groups found                     %lld (%lld records)\n", static_cast<long long>(groups),
                static_cast<long long>(records));
    std::printf("full load into memory            %.0f ms\n", loadMs);
    std::printf("find on the in-memory copy       median %.0f ms, slowest %.0f ms (%d runs)\n",
                times[times.size() / 2], times.back(), reps);
    std::printf("read the bank, then find         %.0f ms (read %.0f ms; %lld groups)\n", bankPathMs, readMs,
                static_cast<long long>(fromBank));
    std::printf("the window: search, fill, show   median %.0f ms, slowest %.0f ms (%zu runs)\n",
                windowTimes[windowTimes.size() / 2], windowTimes.back(), windowTimes.size());
    return 0;
}
