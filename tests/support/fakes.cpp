/*
 * Stands in for message boxes, file dialogs and the shell: requests are recorded, and replies come
 * from what the test queued or set. Queues are used from the front, and an empty one gives No or
 * an empty file name. A tool run is the one request that ends later, when the test hands in its
 * outcome.
 */
#include "support/fakes.h"

#include <utility>

#include <QtGlobal>

namespace yz::test {

MessageAnswer ScriptedDialogs::message(const QString &title, const QString &text, MessageIcon icon,
                                       MessageButtons buttons)
{
    const ShownMessage box{title, text, icon, buttons};
    // Recorded before onMessage runs, so the hook finds this box last in the list. The answers are
    // read after it, so the hook can still queue one.
    shown.append(box);
    if (onMessage) {
        onMessage(box);
    }
    if (buttons == MessageButtons::Ok) {
        return MessageAnswer::Ok;
    }
    if (answers.isEmpty()) {
        return MessageAnswer::No;
    }
    const MessageAnswer answer = answers.takeFirst();
    if (answer == MessageAnswer::Ok) {
        // A script that answers Ok to a Yes/No box is a mistake in the test itself.
        qWarning("ScriptedDialogs: Ok queued for the Yes/No box \"%s\"; answering No", qPrintable(title));
        return MessageAnswer::No;
    }
    return answer;
}

QString ScriptedDialogs::openFileName(const FileDialogRequest &request)
{
    return nextFileName(FileDialogKind::Open, request);
}

QString ScriptedDialogs::saveFileName(const FileDialogRequest &request)
{
    return nextFileName(FileDialogKind::Save, request);
}

QString ScriptedDialogs::nextFileName(FileDialogKind kind, const FileDialogRequest &request)
{
    fileRequests.append({kind, request});
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

bool RecordingShell::openDocument(const QString &path)
{
    calls.append({ShellAction::OpenDocument, path, {}});
    return result;
}

bool RecordingShell::startDetached(const QString &program, const QStringList &arguments)
{
    calls.append({ShellAction::StartDetached, program, arguments});
    return result;
}

bool RecordingShell::openUrl(const QString &url)
{
    calls.append({ShellAction::OpenUrl, url, {}});
    return result;
}

void RecordingShell::runTool(const QString &program, const QStringList &arguments,
                             std::function<void(const ToolOutcome &)> finished)
{
    calls.append({ShellAction::RunTool, program, arguments});
    // A run started before the previous one was finished replaces its callback.
    m_running = std::move(finished);
}

bool RecordingShell::finishTool(const ToolOutcome &outcome)
{
    if (!m_running)
        return false;
    // Emptied before the call, so a callback that starts another tool does not have its new
    // callback wiped out.
    const auto finished = std::exchange(m_running, {});
    finished(outcome);
    return true;
}

} // namespace yz::test
