#include "gui/search/bank_commands.h"

#include "core/platform/dialogs.h"
#include "core/platform/shell.h"
#include "gui/commands/commands.h"
#include "gui/search/result_view.h"

#include <QDir>
#include <memory>

namespace yz {

namespace {

QString optimiseTitle()
{
    return QStringLiteral("优化数据库：");
}

// The tool prints plain lines; boxes break lines the way the rest of the program's texts do.
QString boxLines(QString text)
{
    text = text.trimmed();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

void reportOptimisation(Dialogs &dialogs, const QString &tool, const ToolOutcome &outcome)
{
    if (!outcome.started) {
        dialogs.inform(optimiseTitle(),
                       QStringLiteral("无法启动优化程序：") + QDir::toNativeSeparators(tool) +
                           QStringLiteral("\r\n") + outcome.output,
                       MessageIcon::Stop);
        return;
    }
    if (outcome.exitCode == 0) {
        dialogs.inform(optimiseTitle(), QStringLiteral("题库优化完成。\r\n\r\n") + boxLines(outcome.output));
        return;
    }
    const QString output = boxLines(outcome.output);
    dialogs.inform(optimiseTitle(),
                   QStringLiteral("题库没有优化（优化程序的结束码 %1）。").arg(outcome.exitCode) +
                       (output.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + output),
                   MessageIcon::Stop);
}

} // namespace

void connectBankCommands(Commands &commands, ResultView &results, BankCommandServices services)
{
    commands.on(Command::ReloadAll, [&results] { results.reloadAll(); });
    auto running = std::make_shared<bool>(false);
    commands.on(Command::OptimiseBank, [s = std::move(services), running] {
        s.dropAlwaysOnTop();
        if (*running) {
            s.dialogs.inform(optimiseTitle(), QStringLiteral("优化程序正在运行，请等它结束。"));
            return;
        }
        if (!s.backUp(QStringLiteral("优化数据库")))
            return;
        // The tool works on the bank of its own folder. The copy has just been made here (or
        // the user chose to go on without one), so the tool does not make another.
        const QString tool = s.folder.file(QStringLiteral("ys"));
        *running = true;
        Dialogs &dialogs = s.dialogs;
        s.shell.runTool(tool, {QStringLiteral("--no-backup")}, [&dialogs, tool, running](const ToolOutcome &outcome) {
            *running = false;
            reportOptimisation(dialogs, tool, outcome);
        });
    });
}

} // namespace yz
