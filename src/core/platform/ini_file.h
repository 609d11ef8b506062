#pragma once

#include <QString>

namespace yz {

// An INI file in GBK that behaves like the Windows private-profile routines, so that files
// written by those routines and by this class read the same either way.
//
// Reading: section and key names match ignoring ASCII case; spaces and tabs around names
// and values do not count; one pair of matching quotes around a value is dropped; lines
// starting with ';' are comments; only the first section of a given name is searched.
// Anything missing reads as empty text.
//
// Writing changes the one line of that key and leaves every other byte of the file as it
// was. A missing key is added at the end of its section, a missing section at the end of
// the file, a missing file is created with CRLF line endings. The file is replaced whole
// through a temporary file, so a failed or interrupted write leaves the old file intact.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }

    QString read(const QString &section, const QString &key) const;

    // False when nothing was written: the file could not be read or replaced, or a name or
    // the value would break the file's line structure (a line break, a '=' in the key, a ']'
    // in the section, an empty name).
    bool write(const QString &section, const QString &key, const QString &value) const;

private:
    QString m_path;
};

} // namespace yz
