#pragma once

#include <QByteArray>

namespace yz {

// What a picture box's bytes become in the bank: the placeholder picture only stands for
// "no record shown" and is never stored as a record's picture.
QByteArray pictureToStore(const QByteArray &shownBytes);

} // namespace yz
