#pragma once

#include <QByteArray>
#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

namespace yz {

// A box that shows the bytes of a picture file (JPEG, GIF, BMP, ...) over a solid
// background. The window moves and resizes the box freely; the picture is scaled to the
// largest size that fits the box with its proportions kept, centred over the background.
// Bytes that do not decode show the background only.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    void setPictureBytes(const QByteArray &bytes);
    const QByteArray &pictureBytes() const { return m_bytes; }
    bool hasPicture() const { return !m_pixmap.isNull(); }

    // Kept in the palette (Window role) so a colour operation changes just this one colour.
    void setBackgroundColour(const QColor &colour);
    QColor backgroundColour() const;

signals:
    void leftPressed(const QPoint &globalPos);
    void doubleClicked(const QPoint &globalPos);
    void rightPressed(const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QByteArray m_bytes;
    QPixmap m_pixmap;
};

} // namespace yz
