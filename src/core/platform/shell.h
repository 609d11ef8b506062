#pragma once

#include <QString>
#include <QStringList>

namespace yz {

// Effects on the desktop outside the program: opening documents, starting programs,
// opening web addresses. Replaced by a recording double in tests.
class Shell {
public:
    virtual ~Shell() = default;
    virtual bool openDocument(const QString &path) = 0;
    virtual bool startDetached(const QString &program, const QStringList &arguments = {}) = 0;
    virtual bool openUrl(const QString &url) = 0;
};

} // namespace yz
