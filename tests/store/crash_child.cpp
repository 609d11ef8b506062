// The process test_crash_safety kills: it runs one kind of write on a program folder over
// and over, through the program's own code, and says on standard output what it is about to
// do and what it has done, so that the parent knows which write a kill cut short.
//
//   crash_child import   FOLDER FIRST   text imports of one batch each (batch FIRST, FIRST+1 ...)
//   crash_child edits    FOLDER FIRST   insert, update and remove through QuestionEdits
//   crash_child settings FOLDER FIRST   one-key writes to the settings file
//
// Every line is flushed before the next step starts.

#include "core/platform/files.h"
#include "core/platform/gbk.h"
#include "core/platform/program_folder.h"
#include "core/settings/settings.h"
#include "core/store/bank_password.h"
#include "core/store/question_edits.h"
#include "core/store/statement_channel.h"
#include "core/transfer/bank_import.h"
#include "crash_plan.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

using namespace yz;

namespace {

void say(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

int runImports(const ProgramFolder &folder, qint64 first)
{
    const QString file = folder.file(QStringLiteral("导入.txt"));
    const QString password = QString::fromUtf16(DefaultBankPassword);
    for (qint64 batch = first;; ++batch) {
        // The file is written before the batch is announced: a kill while writing it leaves
        // a batch that never began.
        if (!writeWholeFile(file, crash::importFile(batch)))
            return 2;
        say(QStringLiteral("begin %1").arg(batch));
        const TextImportOutcome outcome = importTextFile(file, folder.bankFile(), password);
        if (outcome.status != TextImportOutcome::Stored || outcome.counts.stored != crash::BatchRows) {
            say(QStringLiteral("fail %1 %2").arg(batch).arg(outcome.cause));
            return 1;
        }
        say(QStringLiteral("done %1").arg(batch));
    }
}

int runEdits(const ProgramFolder &folder, qint64 first)
{
    StatementChannel bank;
    if (!bank.open(folder.bankFile(), QString::fromUtf16(DefaultBankPassword)))
        return 2;
    for (qint64 n = first;; ++n) {
        say(QStringLiteral("ins %1").arg(n));
        if (!QuestionEdits::insert(bank, crash::editQuestion(n, false), crash::editAnswer(n, false), {}))
            return 1;
        const qint64 id = bank.lastInsertId();
        say(QStringLiteral("ok %1").arg(id));
        say(QStringLiteral("upd %1 %2").arg(id).arg(n));
        if (!QuestionEdits::update(bank, id, crash::editQuestion(n, true), crash::editAnswer(n, true), {}))
            return 1;
        say(QStringLiteral("ok"));
        if (n % 2 == 0) {
            say(QStringLiteral("del %1").arg(id));
            if (!QuestionEdits::remove(bank, id))
                return 1;
            say(QStringLiteral("ok"));
        }
    }
}

int runSettings(const ProgramFolder &folder, qint64 first)
{
    const Settings settings(folder);
    for (qint64 n = first;; ++n) {
        const int key = static_cast<int>(n % crash::SettingKeys);
        say(QStringLiteral("set %1 %2").arg(key).arg(n));
        settings.writeValue(crash::settingSection(key), crash::settingKey(key), crash::settingValue(n));
        say(QStringLiteral("ok"));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 3)
        return 64;
    const ProgramFolder folder(args.at(1));
    const qint64 first = args.at(2).toLongLong();
    if (args.at(0) == QStringLiteral("import"))
        return runImports(folder, first);
    if (args.at(0) == QStringLiteral("edits"))
        return runEdits(folder, first);
    if (args.at(0) == QStringLiteral("settings"))
        return runSettings(folder, first);
    return 64;
}
