#pragma once

#include "core/platform/program_folder.h"

#include <functional>

namespace yz {

class Commands;
class ResultView;
class Shell;

// The commands on the bank as a whole: "显示" / "初始数据" list everything again, and
// "优化数据库" starts the companion tool beside the program without waiting for it.
void connectBankCommands(Commands &commands, ResultView &results, Shell &shell, const ProgramFolder &folder,
                         std::function<void()> dropAlwaysOnTop);

} // namespace yz
