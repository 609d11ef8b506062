#pragma once

#include "core/settings/settings_keys.h"

#include <QList>


namespace yz {

class ResultListView;

class Commands;
class Dialogs;
class PictureBox;
class Settings;
class TextBox;

// The main window's controls that the colour scheme paints.
struct ColourControls {
    TextBox *编辑框_题目 = nullptr;
    TextBox *编辑框_答案 = nullptr;
    ResultListView *列表框1 = nullptr;
    ResultListView *列表框2 = nullptr;
    QList<PictureBox *> pictureBoxes; // 图片框1 to 图片框7: they follow the question list's background
};

// Background and text colours of the two record boxes and the two lists, from a palette of
// eight. Each colour item of the "风格" menu runs applyColour(); the tick in each target's
// sub-menu is the only record on screen of the colour chosen, and the stored word is the
// item's caption.
class ColourScheme {
public:
    ColourScheme(const ColourControls &controls, Commands &commands, Dialogs &dialogs,
                 const Settings &settings);

    // The colour items' operation, also run for the stored colours at start: paints the
    // target (the question list's background also goes to the seven picture boxes), ticks
    // the item and writes its word. No message.
    void applyColour(ColourTarget target, int colourIndex);

    // A colour picked in the settings window's combo box of a target: as applyColour(), except
    // that the picture boxes keep their colour until the next start.
    void chooseColour(ColourTarget target, int colourIndex);

    // "恢复默认颜色": asks first; true when the user said Yes and the designed colours are
    // back (picture boxes included, all of them black), false when nothing changed.
    bool restoreDesignedColours();
    // The settings window's quick buttons: all four backgrounds black, or the four text
    // colours green and yellow as designed; no question and no message.
    void restoreDesignedBackgrounds();
    void restoreDesignedTextColours();

private:
    void paint(ColourTarget target, int colourIndex, bool withPictureBoxes);
    void tickAndStore(ColourTarget target, int colourIndex);

    ColourControls m_controls;
    Commands &m_commands;
    Dialogs &m_dialogs;
    const Settings &m_settings;
};

} // namespace yz
