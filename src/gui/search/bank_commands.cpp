#include "gui/search/bank_commands.h"

#include "core/platform/shell.h"
#include "gui/commands/commands.h"
#include "gui/search/result_view.h"

namespace yz {

void connectBankCommands(Commands &commands, ResultView &results, Shell &shell, const ProgramFolder &folder,
                         std::function<void()> dropAlwaysOnTop)
{
    commands.on(Command::ReloadAll, [&results] { results.reloadAll(); });
    commands.on(Command::OptimiseBank, [&shell, folder, drop = std::move(dropAlwaysOnTop)] {
        drop();
        // The tool works on the bank of its own folder; its outcome is its own to report.
        shell.startDetached(folder.file(QStringLiteral("ys")));
    });
}

} // namespace yz
