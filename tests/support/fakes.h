#pragma once

#include "core/platform/clipboard.h"
#include "core/platform/clock.h"
#include "core/platform/dialogs.h"
#include "core/platform/shell.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

// Doubles for the outside world. None of them needs a window, so core tests can use them too.
namespace yz::test {

struct ShownMessage {
    QString title, text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

enum class FileDialogKind { Open, Save };

struct FileDialogCall {
    FileDialogKind kind = FileDialogKind::Open;
    FileDialogRequest request;
};

// Answers message boxes and file dialogs from scripts and records what was shown.
class ScriptedDialogs final : public Dialogs {
public:
    // Answers for Yes/No boxes, taken in order. An OK box always answers Ok and takes
    // nothing from here. With the queue empty a Yes/No box answers No, the safe choice.
    QList<MessageAnswer> answers;
    // File names for open and save dialogs, taken in order; empty queue or empty text = cancel.
    QList<QString> fileNames;

    QList<ShownMessage> shown;
    QList<FileDialogCall> fileRequests;

    // Runs while a box is "open", for checking the state of the program at that moment.
    std::function<void(const ShownMessage &)> onMessage;

    MessageAnswer message(const QString &title, const QString &text, MessageIcon icon,
                          MessageButtons buttons) override;
    QString openFileName(const FileDialogRequest &request) override;
    QString saveFileName(const FileDialogRequest &request) override;

    // Convenience for tests: the last box shown (a default one when none was).
    ShownMessage last() const { return shown.isEmpty() ? ShownMessage{} : shown.last(); }

private:
    QString nextFileName(FileDialogKind kind, const FileDialogRequest &request);
};

enum class ShellAction { OpenDocument, StartDetached, OpenUrl, RunTool };

struct ShellCall {
    ShellAction action = ShellAction::OpenDocument;
    QString target; // the document, program or address
    QStringList arguments;

    bool operator==(const ShellCall &other) const = default;
};

// Records every shell request instead of carrying it out.
class RecordingShell final : public Shell {
public:
    QList<ShellCall> calls;
    bool result = true; // what every request reports back

    bool openDocument(const QString &path) override;
    bool startDetached(const QString &program, const QStringList &arguments = {}) override;
    bool openUrl(const QString &url) override;
    // Recorded; the tool "ends" when the test calls finishTool.
    void runTool(const QString &program, const QStringList &arguments,
                 std::function<void(const ToolOutcome &)> finished) override;
    // Ends the tool started last with this outcome; false when none is running.
    bool finishTool(const ToolOutcome &outcome);

private:
    std::function<void(const ToolOutcome &)> m_running;
};

class FakeClipboard final : public Clipboard {
public:
    QString text;
    int setCount = 0;

    void setText(const QString &value) override
    {
        text = value;
        ++setCount;
    }
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime at = QDateTime(QDate(2017, 9, 18), QTime(9, 30))) : current(std::move(at))
    {
    }

    QDateTime current;

    QDateTime now() const override { return current; }
    void set(const QDateTime &at) { current = at; }
};

} // namespace yz::test
