#pragma once

#include "core/platform/program_folder.h"

#include <QString>
#include <QTemporaryDir>

namespace yz::test {

// A throw-away program folder with its "date" subfolder, removed when the object goes.
class TempProgramFolder {
public:
    TempProgramFolder();

    bool isValid() const { return m_valid; }
    QString path() const { return m_dir.path(); }
    ProgramFolder folder() const { return ProgramFolder(m_dir.path()); }
    // A file inside the folder, relative with '/' separators.
    QString file(const QString &relative) const { return folder().file(relative); }

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};

} // namespace yz::test
