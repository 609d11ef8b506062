#pragma once

#include "core/platform/dialogs.h"
#include "core/platform/program_folder.h"

namespace yz {

enum class ShortcutOfferOutcome { AlreadyOffered, Created, CreateFailed, Declined };

// The first-run offer of a desktop launcher, marked done by "index.ini" in the program folder.
// Only the marker's existence counts: any content, even none, keeps the offer away.
ShortcutOfferOutcome offerDesktopShortcut(const ProgramFolder &folder, const QString &desktopDir,
                                          Dialogs &dialogs);

} // namespace yz
