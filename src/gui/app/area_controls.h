#pragma once

#include "gui/editing/edit_actions.h"
#include "gui/picture/picture_panel.h"
#include "gui/search/search_controls.h"
#include "gui/settings/colour_scheme.h"
#include "gui/settings/edit_locks.h"
#include "gui/settings/font_sizes.h"
#include "gui/settings/stored_settings_target.h"
#include "gui/search/record_tip.h"
#include "gui/transfer/transfer_actions.h"
#include "gui/voice/voice_actions.h"

namespace yz {

class MainWindow;

// The controls of the main window that each area acts on, picked out of the window's
// inventory. Only the assembly point (and tests that build an area alone) use these.
SearchControls searchControls(MainWindow &window);
EditControls editControls(MainWindow &window);
StoredSettingsControls storedSettingsControls(MainWindow &window);
LockControls lockControls(MainWindow &window);
TransferControls transferControls(MainWindow &window);
VoiceControls voiceControls(MainWindow &window);
RecordTipControls recordTipControls(MainWindow &window);
ColourControls colourControls(MainWindow &window);
FontControls fontControls(MainWindow &window);
PictureControls pictureControls(MainWindow &window);

} // namespace yz
