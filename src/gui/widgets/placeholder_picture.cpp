/*
 * Paints a small scene into an in-memory image, encodes it as JPEG and hands out the bytes. The
 * drawing runs once, on the first call that needs it, and later calls return a reference to the
 * same array. The test for a record's picture compares content with that array, so asking it first
 * with non-empty bytes also triggers the drawing.
 */
#include "gui/widgets/placeholder_picture.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace yz {

namespace {

QByteArray drawPlaceholder()
{
    QImage image(407, 215, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 215);
    sky.setColorAt(0.0, QColor(18, 32, 58));
    sky.setColorAt(1.0, QColor(6, 10, 20));
    // A new QImage has undefined pixels, so the gradient has to cover all of it before the shapes
    // are drawn.
    painter.fillRect(image.rect(), sky);

    // An ink stone and a small boat on waves: the program's name drawn, not written,
    // so the picture needs no font.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 46, 60));
    painter.drawRoundedRect(QRectF(38, 140, 120, 46), 10, 10);
    painter.setBrush(QColor(12, 14, 20));
    painter.drawEllipse(QRectF(58, 150, 80, 24));

    QPainterPath hull;
    hull.moveTo(230, 128);
    hull.lineTo(350, 128);
    hull.quadTo(330, 150, 300, 152);
    hull.lineTo(262, 152);
    hull.quadTo(240, 148, 230, 128);
    painter.setBrush(QColor(196, 150, 72));
    painter.drawPath(hull);
    painter.setBrush(QColor(230, 226, 210));
    QPolygonF sail({QPointF(290, 50), QPointF(290, 124), QPointF(336, 124)});
    painter.drawPolygon(sail);

    painter.setBrush(Qt::NoBrush);
    for (int row = 0; row < 3; ++row) {
        // Opacity falls from 200 to 150 to 100 down the three waves.
        painter.setPen(QPen(QColor(60, 170, 110, 200 - row * 50), 3));
        QPainterPath wave;
        const qreal y = 162 + row * 16;
        wave.moveTo(180, y);
        // Each pass adds a 40-pixel crest and trough; the last starts at 380 and ends at 420, past
        // the right edge at 407.
        for (int x = 180; x < 400; x += 40) {
            wave.quadTo(x + 10, y - 8, x + 20, y);
            wave.quadTo(x + 30, y + 8, x + 40, y);
        }
        painter.drawPath(wave);
    }
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

} // namespace

const QByteArray &placeholderPictureBytes()
{
    static const QByteArray bytes = drawPlaceholder();
    return bytes;
}

bool isRecordPicture(const QByteArray &shownBytes)
{
    return !shownBytes.isEmpty() && shownBytes != placeholderPictureBytes();
}

} // namespace yz
