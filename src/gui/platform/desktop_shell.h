#pragma once

#include "core/platform/shell.h"

namespace yz {

// Hands documents and web addresses to the desktop and starts programs without waiting.
// Programs are started directly, never through a command shell, so an argument is only
// ever an argument.
class DesktopShell final : public Shell {
public:
    bool openDocument(const QString &path) override;
    bool startDetached(const QString &program, const QStringList &arguments = {}) override;
    bool openUrl(const QString &url) override;
};

} // namespace yz
