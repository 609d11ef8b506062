#include "gui/platform/desktop_shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace yz {

DesktopShell::DesktopShell(QString speechHost) : m_speechHost(std::move(speechHost))
{
}

QString DesktopShell::speechHost() const
{
    if (!m_speechHost.isEmpty()) {
        return m_speechHost;
    }
    return QCoreApplication::applicationDirPath() + QStringLiteral("/langdu");
}

bool DesktopShell::openDocument(const QString &path)
{
    if (path.isEmpty()) {
        return false;
    }
    if (QFileInfo(path).fileName().endsWith(u".vbs", Qt::CaseInsensitive)) {
        // No fallback to the desktop when the host cannot start: the script stays unspoken.
        return QProcess::startDetached(speechHost(), {path});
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
