#pragma once

#include <QString>

namespace yz {

// Every file of the program is addressed from the folder that holds the executable,
// never from the current directory. Tests pass a temporary folder instead.
class ProgramFolder {
public:
    explicit ProgramFolder(QString directory);
    static ProgramFolder ofExecutable();

    const QString &path() const { return m_path; }
    // A file inside the folder; relative uses '/' separators ("date/考题信息数据库.kvt").
    QString file(const QString &relative) const;

    QString bankFile() const;
    QString settingsFile() const;

private:
    QString m_path;
};

} // namespace yz
