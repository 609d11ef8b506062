/*
 * Turns bytes equal to the placeholder into an empty array; others pass unchanged.
 */
#include "editing/stored_picture.h"

#include "app/placeholder_picture.h"

namespace yz {

QByteArray pictureToStore(const QByteArray &shownBytes)
{
    return shownBytes == placeholderPictureBytes() ? QByteArray() : shownBytes;
}

} // namespace yz
