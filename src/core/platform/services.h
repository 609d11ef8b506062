#pragma once

#include "core/platform/clipboard.h"
#include "core/platform/clock.h"
#include "core/platform/dialogs.h"
#include "core/platform/program_folder.h"
#include "core/platform/shell.h"

namespace yz {

// The outside world as the windows see it. The program passes the real pieces,
// tests pass doubles for the dialogs, the shell, the clipboard and the clock.
struct Services {
    ProgramFolder folder;
    Dialogs *dialogs = nullptr;
    Shell *shell = nullptr;
    Clock *clock = nullptr;
    Clipboard *clipboard = nullptr;
    // The user's desktop folder (templates and launchers go there).
    QString desktopDir;
};

} // namespace yz
