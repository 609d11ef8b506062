#pragma once

#include "core/settings/settings_keys.h"

#include <QString>

namespace yz {

class Settings;

// What start-up re-applies from the settings file, one call per recognised stored value.
// The window implements it; a test records the calls.
class StoredSettingsTarget {
public:
    virtual ~StoredSettingsTarget() = default;

    virtual void applyInterfaceMode(bool simple) = 0;
    virtual void applyTranslation(bool on) = 0;
    virtual void applyRecordTip(bool on) = 0;
    // colourIndex in palette order (ColourIndex: White ... Orange).
    virtual void applyColour(ColourTarget target, int colourIndex) = 0;
    // sizeIndex into FontSizes ("初号" = 0 ... "小五" = 11).
    virtual void applyFontSize(int sizeIndex) = 0;
    // The minimum in bytes: 4, 6, 8, 10 or 0.
    virtual void applyKeywordLength(int minimum) = 0;
    virtual void applyEditMode(bool readOnly) = 0;
    virtual void applyEntryLock(bool locked) = 0;
    // Always called, last, with the stored keyword-length text exactly as read (empty too).
    virtual void setKeywordLengthLabel(const QString &text) = 0;
};

// Reads every stored setting once, in a fixed order, and applies each value that is one of
// its key's words (exact comparison, first match wins). A missing or unrecognised value
// skips its own step only and leaves the controls as they are.
void applyStored(const Settings &settings, StoredSettingsTarget &target);

// The "多音字拼音" switch as stored: off only when the file holds "关", so a file written
// before the switch existed keeps the search by every reading on.
bool storedAllReadings(const Settings &settings);
// "剪贴板查询" as stored: on only when the file says so.
bool storedClipboardLookup(const Settings &settings);

} // namespace yz
