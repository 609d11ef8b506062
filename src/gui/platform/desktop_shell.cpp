#include "gui/platform/desktop_shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace yz {

bool DesktopShell::openDocument(const QString &path)
{
    if (path.isEmpty()) {
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool DesktopShell::startDetached(const QString &program, const QStringList &arguments)
{
    if (program.isEmpty()) {
        return false;
    }
    return QProcess::startDetached(program, arguments);
}

bool DesktopShell::openUrl(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.isRelative()) {
        return false;
    }
    return QDesktopServices::openUrl(parsed);
}

} // namespace yz
