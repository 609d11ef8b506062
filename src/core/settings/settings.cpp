#include "core/settings/settings.h"

#include "core/platform/files.h"
#include "core/platform/ini_file.h"

#include <utility>

namespace yz {

Settings::Settings(ProgramFolder folder) : m_folder(std::move(folder))
{
}

QString Settings::readValue(const QString &section, const QString &key) const
{
    return IniFile(m_folder.settingsFile()).read(section, key);
}

bool Settings::writeValue(const QString &section, const QString &key, const QString &value) const
{
    const QString path = m_folder.settingsFile();
    const bool written = IniFile(path).write(section, key, value);
    // A failed write leaves the old file, which is marked hidden like any other.
    if (fileExists(path)) {
        setHiddenAttribute(path);
    }
    if (!written && m_writeFailure) {
        m_writeFailure(path);
    }
    return written;
}

} // namespace yz
