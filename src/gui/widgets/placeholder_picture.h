#pragma once

#include <QByteArray>

namespace yz {

// The picture shown in 图片框1 when no record is: a 407 × 215 JPEG drawn by the program
// once and kept. It is never a record's picture, so the editing actions compare against it.
const QByteArray &placeholderPictureBytes();

} // namespace yz
