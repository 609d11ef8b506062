#pragma once

#include "core/platform/program_folder.h"

#include <QString>
#include <functional>

namespace yz {

class Commands;
class Dialogs;
class ResultView;
class Shell;

// What the commands on the whole bank use besides the lists.
struct BankCommandServices {
    Dialogs &dialogs;
    Shell &shell;
    ProgramFolder folder;
    std::function<void()> dropAlwaysOnTop;
    // A copy of the bank before it is changed wholesale, or the user's Yes without one;
    // true when the change may go on.
    std::function<bool(const QString &operation)> backUp;
};

// The commands on the bank as a whole: "显示" / "初始数据" list everything again, and
// "优化数据库" copies the bank, then runs the companion tool beside the program without
// waiting for it and shows its report when it ends.
void connectBankCommands(Commands &commands, ResultView &results, BankCommandServices services);

} // namespace yz
