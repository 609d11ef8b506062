/*
 * Compares the bytes with the placeholder's: a match gives an empty array, others pass unchanged.
 */
#include "gui/editing/stored_picture.h"

#include "gui/widgets/placeholder_picture.h"

namespace yz {

QByteArray pictureToStore(const QByteArray &shownBytes)
{
    return shownBytes == placeholderPictureBytes() ? QByteArray() : shownBytes;
}

} // namespace yz
