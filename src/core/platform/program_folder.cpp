/*
 * Builds the paths of the program's files by joining relative names to one folder path, without
 * checking that they exist.
 */
#include "core/platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace yz {

// Cleaning turns "x/" into "x", so file() can add the separator itself.
ProgramFolder::ProgramFolder(QString directory) : m_path(QDir::cleanPath(std::move(directory)))
{
}

ProgramFolder ProgramFolder::ofExecutable()
{
    return ProgramFolder(QCoreApplication::applicationDirPath());
}

QString ProgramFolder::file(const QString &relative) const
{
    return m_path + QLatin1Char('/') + relative;
}

QString ProgramFolder::bankFile() const
{
    return file(QStringLiteral("date/考题信息数据库.kvt"));
}

QString ProgramFolder::settingsFile() const
{
    return file(QStringLiteral("tarvine.ini"));
}

} // namespace yz
