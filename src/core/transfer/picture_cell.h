#pragma once

#include <QByteArray>
#include <QString>

namespace yz {

// The picture an import cell names: the bytes of the JPEG, GIF or BMP file at that path,
// absolute or relative to `baseFolder` (the folder of the file being imported). Anything
// else — an empty cell, a missing file, a folder, another kind of file — gives no picture.
// The kind is told by the file's first bytes, not its name.
QByteArray pictureOfCell(const QString &cell, const QString &baseFolder);

} // namespace yz
