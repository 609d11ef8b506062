#include "gui/platform/desktop_shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <memory>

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

void DesktopShell::runTool(const QString &program, const QStringList &arguments,
                           std::function<void(const ToolOutcome &)> finished)
{
    // The process object lives until the program ends; the window goes on meanwhile.
    auto *process = new QProcess;
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    auto report = std::make_shared<std::function<void(const ToolOutcome &)>>(std::move(finished));
    QObject::connect(process, &QProcess::finished, process, [process, report](int exitCode, QProcess::ExitStatus status) {
        ToolOutcome outcome;
        outcome.started = true;
        outcome.exitCode = status == QProcess::NormalExit ? exitCode : -1;
        // A report is a few lines; a runaway tool is not allowed to fill a box with megabytes.
        outcome.output = QString::fromUtf8(process->readAll().left(64 * 1024));
        process->deleteLater();
        if (*report)
            (*report)(outcome);
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, report](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return; // a crash still ends in finished()
        ToolOutcome outcome;
        outcome.output = process->errorString();
        process->deleteLater();
        if (*report)
            (*report)(outcome);
    });
    process->start(program, arguments);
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
