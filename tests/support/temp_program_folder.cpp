/*
 * Creates the "date" subfolder; the folder is valid only if both exist.
 */
#include "support/temp_program_folder.h"

#include <QDir>

namespace yz::test {

TempProgramFolder::TempProgramFolder()
{
    m_valid = m_dir.isValid() && QDir(m_dir.path()).mkdir(QStringLiteral("date"));
}

} // namespace yz::test
