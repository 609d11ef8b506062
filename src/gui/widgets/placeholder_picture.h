#pragma once

#include <QByteArray>

namespace yz {

// The picture shown in 图片框1 when no record is: a 407 × 215 JPEG drawn by the program
// once and kept. It is never a record's picture, so the editing actions compare against it.
const QByteArray &placeholderPictureBytes();

// True when a picture box's bytes are a record's picture: not empty and not the placeholder.
// Reading the record aloud and the record tip both say "本题可能有图片" on this test.
bool isRecordPicture(const QByteArray &shownBytes);

} // namespace yz
