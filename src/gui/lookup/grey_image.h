#pragma once

#include "core/ocr/text_recognition.h"

#include <QImage>

namespace yz {

// A picture as the recognizer reads it: 8-bit grey, rows as QImage lays them out. Shared by
// the window's screen region and "ys ocr", so both read a picture the same way.
inline GreyImage greyImageOf(const QImage &picture)
{
    GreyImage grey;
    if (picture.isNull())
        return grey;
    // Transparent parts are read as if on white, as they look on screen.
    QImage opaque = picture;
    if (picture.hasAlphaChannel()) {
        opaque = QImage(picture.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                const int alpha = qAlpha(pixel);
                auto blend = [alpha](int c) { return (c * alpha + 255 * (255 - alpha)) / 255; };
                opaque.setPixel(x, y, qRgb(blend(qRed(pixel)), blend(qGreen(pixel)), blend(qBlue(pixel))));
            }
        }
    }
    const QImage converted = opaque.convertToFormat(QImage::Format_Grayscale8);
    grey.width = converted.width();
    grey.height = converted.height();
    grey.bytesPerLine = int(converted.bytesPerLine());
    grey.pixels = QByteArray(reinterpret_cast<const char *>(converted.constBits()), converted.sizeInBytes());
    return grey;
}

} // namespace yz
