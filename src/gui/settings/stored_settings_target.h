#pragma once

#include "core/settings/settings_apply.h"

#include <functional>

class QCheckBox;
class QLabel;

namespace yz {

class Commands;
class TextBox;

// The main window's controls that start-up sets from the stored settings directly.
struct StoredSettingsControls {
    TextBox *编辑框_题目 = nullptr;
    TextBox *编辑框_答案 = nullptr;
    QCheckBox *选择框6 = nullptr; // record tip
    QLabel *透明标签1 = nullptr;  // the keyword-length rule
};

// The operations behind menu items that start-up runs for the stored interface mode,
// colours, font size and keyword length. They belong to the areas that own those menu items
// and are handed in by whoever wires the window together; a step whose operation has not
// been handed in does nothing.
struct StoredSettingsOperations {
    std::function<void(bool simple)> startInInterfaceMode;          // StartInSimpleMode / StartInFullMode
    std::function<void(ColourTarget, int colourIndex)> applyColour; // the colour menu items' operation
    std::function<void(int sizeIndex)> setFontSize;                 // the size menu items' operation
    std::function<void(int minimum)> setKeywordLength;              // SetKeywordLength
};

// Start-up's stored settings applied to the main window. Translation, record tip, edit mode,
// entry lock and the keyword-length label are set on the controls directly, without writing
// anything and without raising the controls' own change handlers; the rest goes through the
// operations above, which write their keys back as their menu items do.
class MainWindowSettingsTarget final : public StoredSettingsTarget {
public:
    MainWindowSettingsTarget(const StoredSettingsControls &controls, Commands &commands,
                             StoredSettingsOperations operations);

    void applyInterfaceMode(bool simple) override;
    void applyTranslation(bool on) override;
    void applyRecordTip(bool on) override;
    void applyColour(ColourTarget target, int colourIndex) override;
    void applyFontSize(int sizeIndex) override;
    void applyKeywordLength(int minimum) override;
    void applyEditMode(bool readOnly) override;
    void applyEntryLock(bool locked) override;
    void setKeywordLengthLabel(const QString &text) override;

private:
    StoredSettingsControls m_window;
    Commands &m_commands;
    StoredSettingsOperations m_operations;
};

} // namespace yz
