#pragma once

#include "core/platform/program_folder.h"

#include <QString>

namespace yz {

class StoredSettingsTarget;

// The settings file "tarvine.ini" beside the program. There is no cache: the controls hold
// the current state and every reader goes to the file, so a value is always what the file
// says at that moment. Failures are silent; a setting that cannot be stored only lasts
// for this run.
class Settings {
public:
    explicit Settings(ProgramFolder folder);

    // Empty text when the file, the section or the key is missing.
    QString readValue(const QString &section, const QString &key) const;
    // Writes one key (creating file, section or key as needed) and leaves the file hidden.
    void writeValue(const QString &section, const QString &key, const QString &value) const;

    // Re-applies every stored setting at start (settings_apply.h).
    void applyStored(StoredSettingsTarget &target) const;

    const ProgramFolder &folder() const { return m_folder; }

private:
    ProgramFolder m_folder;
};

} // namespace yz
