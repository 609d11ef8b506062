#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

// A text drawn black on white the way a page or an exam program shows it, wrapped at `width`.
inline QImage renderedText(const QString &text, const QString &family = QStringLiteral("Noto Sans CJK SC"),
                           int pixelSize = 26, int width = 900)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter measure(&probe);
    measure.setFont(font);
    const QRect bounds = measure.boundingRect(QRect(0, 0, width - 40, 10000), Qt::TextWordWrap, text);
    measure.end();
    QImage image(width, bounds.height() + 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(20, 20, width - 40, bounds.height()), Qt::TextWordWrap, text);
    return image;
}
