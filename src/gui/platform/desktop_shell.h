#pragma once

#include "core/platform/shell.h"

namespace yz {

// Hands documents and web addresses to the desktop and starts programs without waiting.
// Programs are started directly, never through a command shell, so an argument is only
// ever an argument.
//
// Speech scripts (".vbs") are never given to the desktop, which might run them: they go to
// the program's speech host, which only reads the one line of text out of them.
class DesktopShell final : public Shell {
public:
    // The speech host is `langdu` beside the running executable.
    DesktopShell() = default;
    // Another speech host, for tests.
    explicit DesktopShell(QString speechHost);

    bool openDocument(const QString &path) override;
    bool startDetached(const QString &program, const QStringList &arguments = {}) override;
    bool openUrl(const QString &url) override;
    void runTool(const QString &program, const QStringList &arguments,
                 std::function<void(const ToolOutcome &)> finished) override;

private:
    QString speechHost() const;

    QString m_speechHost;
};

} // namespace yz
