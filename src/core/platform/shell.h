#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace yz {

// How a program run by Shell::runTool ended.
struct ToolOutcome {
    bool started = false;
    int exitCode = -1; // -1 as well when it crashed or was killed
    QString output;    // what it printed, standard output and standard error in order
};

// Effects on the desktop outside the program: opening documents, starting programs,
// opening web addresses. Replaced by a recording double in tests.
class Shell {
public:
    virtual ~Shell() = default;
    virtual bool openDocument(const QString &path) = 0;
    virtual bool startDetached(const QString &program, const QStringList &arguments = {}) = 0;
    virtual bool openUrl(const QString &url) = 0;
    // Starts a program and returns at once; `finished` is called on this thread when the
    // program has ended (or could not be started) with what it printed.
    virtual void runTool(const QString &program, const QStringList &arguments,
                         std::function<void(const ToolOutcome &)> finished) = 0;
};

} // namespace yz
