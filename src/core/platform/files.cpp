#include "core/platform/files.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace yz {

bool setHiddenAttribute(const QString &path)
{
    Q_UNUSED(path);
    return true;
}

bool fileExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

QByteArray readWholeFile(const QString &path, bool *ok)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    QByteArray bytes;
    if (opened) {
        bytes = file.readAll();
    }
    const bool succeeded = opened && file.error() == QFileDevice::NoError;
    if (ok) {
        *ok = succeeded;
    }
    return succeeded ? bytes : QByteArray();
}

bool writeWholeFile(const QString &path, QByteArrayView bytes)
{
    // QSaveFile writes a temporary file beside the target, syncs it and renames it over the
    // target on commit, so a crash never leaves a cut-off file behind. It does not notice a
    // write that stops short (a full disk) and would commit the cut-off file all the same, so
    // the bytes go out unbuffered and the count is checked here before anything is committed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return false;
    }
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace yz
