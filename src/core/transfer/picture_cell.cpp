/*
 * Resolves the path in a cell against a base folder, reads the file and returns its bytes only if
 * they start like a known picture format.
 */
#include "core/transfer/picture_cell.h"

#include "core/platform/files.h"

#include <QDir>
#include <QFileInfo>

namespace yz {

namespace {

// "BM" alone could begin ordinary text, so a size above 26 bytes is required too.
bool isPicture(const QByteArray &bytes)
{
    return bytes.startsWith("\xFF\xD8\xFF") || bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a") ||
           (bytes.startsWith("BM") && bytes.size() > 26);
}

} // namespace

QByteArray pictureOfCell(const QString &cell, const QString &baseFolder)
{
    const QString path = cell.trimmed();
    if (path.isEmpty())
        return {};
    QString file = QDir(baseFolder).absoluteFilePath(path);
    // Workbooks filled in on Windows write their paths with backslashes.
    if (!fileExists(file) && path.contains(u'\\'))
        file = QDir(baseFolder).absoluteFilePath(QString(path).replace(u'\\', u'/'));
    // Both spellings of the path have been tried by now.
    if (!fileExists(file))
        return {};
    bool ok = false;
    QByteArray bytes = readWholeFile(file, &ok);
    return ok && isPicture(bytes) ? bytes : QByteArray();
}

} // namespace yz
