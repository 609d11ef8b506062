// Bulk import and export on generated data, beside the sqlcipher shell's own ".import" of the
// same rows as CSV into the same kind of bank.
//
//   bench_transfer [--dir D] [--xls-rows N] [--txt-rows N] [--export-rows N]
//
// Defaults: 65,535 workbook rows (an Excel 97-2003 sheet holds 65,536 rows with the header),
// 1,000,000 text-file rows, 1,000,000 exported rows. Inputs are generated into D (default
// /tmp/yz-bench-transfer) on first use and kept; banks are made fresh in a folder of each run
// and removed with it.

#include "core/platform/gbk.h"
#include "core/store/bank_password.h"
#include "core/store/pinyin_initials.h"
#include "core/store/question_bank.h"
#include "core/store/statement_channel.h"
#include "core/transfer/bank_import.h"
#include "core/transfer/export_file.h"
#include "core/transfer/workbook_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace yz;

namespace {

struct Generated {
    QString question, answer;
};

// Questions of 20 to 70 characters and answers of 4 to 40, with a comma, quotes or a line
// break now and then, so the text file needs its quoting.
Generated generate(int i)
{
    // Ten words, picked below by (i + w * 7) % 10. As 7 and 10 share no factor, ten words in a row
    // differ before any repeats: i = 1 takes five words, at 1, 8, 5, 2 and 9.
    static const QString words[] = {u"牛顿"_qs, u"定律"_qs, u"光合作用"_qs, u"化学式"_qs, u"北京"_qs,
                                    u"三角形"_qs, u"函数"_qs, u"细胞"_qs, u"唐朝"_qs, u"长江"_qs};
    QString question = u"第%1题："_qs.arg(i);
    // The word count runs from 4 to 15 with i % 12, so row lengths vary but are the same on every
    // run.
    for (int w = 0; w < 4 + i % 12; ++w)
        question += words[(i + w * 7) % 10];
    // The ASCII quotes in every 50th question have to be doubled by csvField.
    if (i % 50 == 0)
        question += u"，\"引号\"，"_qs;
    question += u"下列说法正确的是？"_qs;
    // The number and the word together repeat only after 977 * 10 = 9770 rows.
    QString answer = u"答案%1："_qs.arg(i % 977) + words[i % 10];
    // Every 70th answer holds a line break, so one record spans two lines and a reader cannot
    // count lines to count rows.
    if (i % 70 == 0)
        answer += u"\r\n第二行"_qs;
    return {question, answer};
}

// Quotes the field whether it needs it or not, and doubles inner quotes: a"b becomes "a""b". The
// replacement works on a copy, as QString::replace changes its object.
QString csvField(const QString &text)
{
    return u'"' + QString(text).replace(u'"', u"\"\""_qs) + u'"';
}

double secondsOf(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// A failed shell run arrives as -1 seconds; it is printed as it is, with a rate of 0, and the zero
// test also keeps the division valid.
void report(const char *what, qint64 rows, double seconds)
{
    std::printf("%-46s %9lld rows %8.2f s %12.0f rows/s\n", what, static_cast<long long>(rows), seconds,
                seconds > 0 ? static_cast<double>(rows) / seconds : 0.0);
    // Flushed at once, so finished results are not lost in the buffer when a later step ends the
    // program through qFatal.
    std::fflush(stdout);
}

// The text file the program imports (GBK) and the same rows as UTF-8 CSV for the shell.
bool writeTextInputs(const QString &gbkFile, const QString &csvFile, int rows)
{
    // Both files must be there to be reused; if one is missing, both are written again from the
    // same generated rows.
    if (QFile::exists(gbkFile) && QFile::exists(csvFile))
        return true;
    QFile gbkOut(gbkFile);
    QFile csvOut(csvFile);
    if (!gbkOut.open(QIODevice::WriteOnly) || !csvOut.open(QIODevice::WriteOnly))
        return false;
    // Only the GBK file gets the header. The shell imports into a table that already exists and
    // would store a header line as a record.
    gbkOut.write(gbk::encode(u"ID,题目,答案,照片,首拼音\r\n"));
    for (int i = 1; i <= rows; ++i) {
        const Generated g = generate(i);
        // The two empty fields at the end stand for 照片 and 首拼音, giving the five columns of the
        // table. One string feeds both files, so their rows cannot differ.
        const QString line =
            QString::number(i) + u',' + csvField(g.question) + u',' + csvField(g.answer) + u",,\r\n"_qs;
        gbkOut.write(gbk::encode(line));
        csvOut.write(line.toUtf8());
    }
    return gbkOut.error() == QFileDevice::NoError && csvOut.error() == QFileDevice::NoError;
}

// Collects the rows as JSON in memory, then has a Python script turn that description into the
// workbook. The CSV beside it holds the same rows without the header, for the shell.
bool writeWorkbook(const QString &file, const QString &csvFile, const QString &folder, int rows)
{
    if (QFile::exists(file) && QFile::exists(csvFile))
        return true;
    QJsonArray sheetRows;
    sheetRows.append(QJsonArray{u"ID"_qs, u"题目"_qs, u"答案"_qs, u"照片"_qs, u"首拼音"_qs});
    QFile csvOut(csvFile);
    if (!csvOut.open(QIODevice::WriteOnly))
        return false;
    for (int i = 1; i <= rows; ++i) {
        const Generated g = generate(i);
        // A default QJsonValue is null, so the last two columns are described as having no value
        // rather than an empty text.
        sheetRows.append(QJsonArray{i, g.question, g.answer, QJsonValue(), QJsonValue()});
        csvOut.write((QString::number(i) + u',' + csvField(g.question) + u',' + csvField(g.answer) +
                      u",,\r\n"_qs).toUtf8());
    }
    csvOut.close();
    const QJsonObject description{{u"sheets"_qs, QJsonArray{QJsonObject{{u"name"_qs, u"sheet1"_qs}, {u"rows"_qs, sheetRows}}}}};
    const QString descriptionFile = QDir(folder).filePath(u"workbook.json"_qs);
    QFile descriptionOut(descriptionFile);
    if (!descriptionOut.open(QIODevice::WriteOnly) || descriptionOut.write(QJsonDocument(description).toJson()) < 0)
        return false;
    // Closing writes out the buffered JSON before the Python process opens the file.
    descriptionOut.close();
    QProcess python;
    python.start(QStringLiteral(YZ_XLWT_PYTHON), {QStringLiteral(YZ_MAKE_WORKBOOK), descriptionFile, file});
    // -1 switches off the 30 second default limit, which a large sheet could exceed.
    python.waitForFinished(-1);
    if (python.exitCode() != 0)
        std::fprintf(stderr, "%s\n", python.readAllStandardError().constData());
    return python.exitCode() == 0;
}

// An SQL string literal with inner apostrophes doubled: it's becomes 'it''s'. The text is taken by
// value because replace edits it in place.
QString sqlLiteral(QString text)
{
    return u'\'' + text.replace(u'\'', u"''"_qs) + u'\'';
}

// Seconds the sqlcipher shell spends on ".import" of `csv` into a new bank: the same script
// without the import is run first and its time taken off, which leaves out starting the
// shell and deriving the key.
double shellImportSeconds(const QString &folder, const QString &csv, const QString &password)
{
    // Times one shell process from start to exit and returns -1 on failure. The old bank is
    // removed first, since CREATE TABLE would fail on one left there.
    const auto run = [&](const QString &bank, bool withImport) -> double {
        QFile::remove(bank);
        // The key has to come before anything that touches the database, and the page size before
        // the first access to its pages, so both stand ahead of CREATE TABLE.
        QString script = u"PRAGMA key = "_qs + sqlLiteral(password) +
                         u";\nPRAGMA cipher_page_size = 4096;\n"
                         u"CREATE TABLE 考题信息 (ID INTEGER PRIMARY KEY AUTOINCREMENT, 题目 TEXT, 答案 TEXT, "
                         u"照片 BLOB, 首拼音 TEXT);\n"_qs;
        if (withImport)
            script += u".mode csv\n.import "_qs + csv + u" 考题信息\n"_qs;
        script += u".quit\n"_qs;
        QProcess shell;
        QElapsedTimer timer;
        timer.start();
        shell.start(QStringLiteral("sqlcipher"), {bank});
        if (!shell.waitForStarted())
            return -1;
        shell.write(script.toUtf8());
        // Ends the shell's input, so it cannot wait for more after the script.
        shell.closeWriteChannel();
        shell.waitForFinished(-1);
        const double seconds = secondsOf(timer);
        const QByteArray errors = shell.readAllStandardError();
        // Any text on the error channel counts as failure, so a partly failed import gives no
        // time.
        if (!errors.isEmpty()) {
            std::fprintf(stderr, "sqlcipher: %s\n", errors.left(300).constData());
            return -1;
        }
        return seconds;
    };
    const double base = run(QDir(folder).filePath(u"shell-base.kvt"_qs), false);
    const double full = run(QDir(folder).filePath(u"shell.kvt"_qs), true);
    // With 0.3 s for the base run and 5.3 s for the full one the import counts as 5.0 s. If either
    // run failed, the result is -1.
    return base < 0 || full < 0 ? -1 : full - base;
}

// The number after `name`, or `fallback` when the option is absent or is the last argument and has
// no value.
int valueOf(const QStringList &args, const QString &name, int fallback)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

} // namespace

// Runs the workbook, text file and export parts in turn. Inputs are prepared outside the timed
// stretches, and a failed step or a wrong count of stored rows ends the program before that part's
// rates are printed.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype dirAt = args.indexOf(u"--dir"_qs);
    const QString dir = dirAt >= 0 && dirAt + 1 < args.size() ? args.at(dirAt + 1) : u"/tmp/yz-bench-transfer"_qs;
    const int xlsRows = valueOf(args, u"--xls-rows"_qs, 65535);
    const int txtRows = valueOf(args, u"--txt-rows"_qs, 1000000);
    const int exportRows = valueOf(args, u"--export-rows"_qs, 1000000);
    if (!QDir().mkpath(dir))
        return 1;
    QTemporaryDir run(QDir(dir).filePath(u"run-XXXXXX"_qs));
    if (!run.isValid())
        return 1;
    const QString password = QString::fromUtf16(DefaultBankPassword);
    const auto emptyBank = [&](const QString &name) {
        const QString file = run.filePath(name);
        QString cause;
        if (!QuestionBank::createEmpty(file, password, &cause))
            qFatal("bank not made: %s", qPrintable(cause));
        return file;
    };

    // Workbook.
    const QString workbook = QDir(dir).filePath(u"import-%1.xls"_qs.arg(xlsRows));
    const QString workbookCsv = QDir(dir).filePath(u"import-%1.csv"_qs.arg(xlsRows));
    if (!writeWorkbook(workbook, workbookCsv, dir, xlsRows))
        qFatal("workbook not written");
    {
        QElapsedTimer timer;
        timer.start();
        WorkbookRead read = readSpreadsheet(workbook);
        const double readSeconds = secondsOf(timer);
        if (read.status != WorkbookRead::Read)
            qFatal("workbook not read: %s", qPrintable(read.cause));
        StatementChannel bank;
        // The bank is created and opened before the timer restarts, so the store time leaves out
        // both.
        bank.open(emptyBank(u"xls.kvt"_qs), password);
        timer.restart();
        const ImportOutcome outcome = storeImportRows(bank, read.rows, dir);
        const double storeSeconds = secondsOf(timer);
        if (!outcome.ok || outcome.counts.stored != xlsRows)
            qFatal("workbook rows not stored: %s", qPrintable(outcome.error));
        report("workbook: read (.xls, FreeXL, reader process)", xlsRows, readSeconds);
        report("workbook: store in one transaction", xlsRows, storeSeconds);
        report("workbook: read + store", xlsRows, readSeconds + storeSeconds);
        report("sqlcipher shell .import of the same rows (CSV)", xlsRows,
               shellImportSeconds(run.path(), workbookCsv, password));
    }

    // Text file.
    const QString textFile = QDir(dir).filePath(u"导入-%1.txt"_qs.arg(txtRows));
    const QString textCsv = QDir(dir).filePath(u"导入-%1.csv"_qs.arg(txtRows));
    if (!writeTextInputs(textFile, textCsv, txtRows))
        qFatal("text file not written");
    {
        const QString bank = emptyBank(u"txt.kvt"_qs);
        QElapsedTimer timer;
        timer.start();
        // This call takes the bank's path and password rather than an open channel, so what it
        // does to open the bank is inside the measured time, unlike in the workbook part.
        const TextImportOutcome outcome = importTextFile(textFile, bank, password);
        const double seconds = secondsOf(timer);
        if (outcome.status != TextImportOutcome::Stored || outcome.counts.stored != txtRows)
            qFatal("text rows not stored: %s", qPrintable(outcome.cause));
        report("text file: read + store (导入.txt, GBK)", txtRows, seconds);
        report("sqlcipher shell .import of the same rows (CSV)", txtRows,
               shellImportSeconds(run.path(), textCsv, password));
    }

    // Export.
    {
        QStringList questions;
        QStringList answers;
        questions.reserve(exportRows);
        answers.reserve(exportRows);
        for (int i = 1; i <= exportRows; ++i) {
            // Not const, so the moves below hand the strings over instead of copying them.
            Generated g = generate(i);
            questions.append(std::move(g.question));
            answers.append(std::move(g.answer));
        }
        QElapsedTimer timer;
        timer.start();
        // Filled in the order of `questions`: the three lists passed to writeExport are parallel,
        // and one index means one record in all of them.
        QStringList initials;
        initials.reserve(exportRows);
        for (const QString &question : questions)
            initials.append(pinyinInitials(QStringView(question)));
        const double initialsSeconds = secondsOf(timer);
        timer.restart();
        QString error;
        if (!writeExport(run.filePath(u"export.xls"_qs), questions, answers, initials, &error))
            qFatal("export failed: %s", qPrintable(error));
        const double writeSeconds = secondsOf(timer);
        report("export: initials list", exportRows, initialsSeconds);
        report("export: write the file", exportRows, writeSeconds);
        report("export: initials + write", exportRows, initialsSeconds + writeSeconds);
    }
    return 0;
}
