#pragma once

#include "core/platform/program_folder.h"

#include <QString>
#include <functional>

namespace yz {

class StoredSettingsTarget;

// The settings file "tarvine.ini" beside the program. There is no cache: the controls hold
// the current state and every reader goes to the file, so a value is always what the file
// says at that moment. A setting that cannot be stored only lasts for this run; the failed
// write goes to the reporter set with onWriteFailure(), so the user learns of it.
class Settings {
public:
    explicit Settings(ProgramFolder folder);

    using WriteFailure = std::function<void(const QString &file)>;
    void onWriteFailure(WriteFailure report) { m_writeFailure = std::move(report); }

    // Empty text when the file, the section or the key is missing.
    QString readValue(const QString &section, const QString &key) const;
    // Writes one key (creating file, section or key as needed) and leaves the file hidden.
    // False, and reported, when the file could not be written.
    bool writeValue(const QString &section, const QString &key, const QString &value) const;

    // Re-applies every stored setting at start (settings_apply.h).
    void applyStored(StoredSettingsTarget &target) const;

    const ProgramFolder &folder() const { return m_folder; }

private:
    ProgramFolder m_folder;
    WriteFailure m_writeFailure;
};

} // namespace yz
