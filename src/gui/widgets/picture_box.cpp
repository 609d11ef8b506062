#include "gui/widgets/picture_box.h"

#include "gui/widgets/mouse_signals.h"

#include <QPainter>

namespace yz {

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

void PictureBox::setPictureBytes(const QByteArray &bytes)
{
    // The same picture again (each keystroke that keeps the first hit shows it again): decoding
    // it anew would give the same pixmap.
    if (bytes == m_bytes && bytes.isNull() == m_bytes.isNull())
        return;
    m_bytes = bytes;
    m_pixmap = QPixmap();
    if (!bytes.isEmpty())
        m_pixmap.loadFromData(bytes);
    update();
}

void PictureBox::setBackgroundColour(const QColor &colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
}

QColor PictureBox::backgroundColour() const
{
    return palette().color(QPalette::Window);
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (m_pixmap.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Scaled to fit and centred: a photo of a page must stay readable, so it is never
    // stretched out of shape; the background fills the rest of the box.
    QSize fitted = m_pixmap.size();
    fitted.scale(size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), fitted);
    target.moveCenter(rect().center());
    painter.drawPixmap(target, m_pixmap);
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    if (!reportPress(this, event, &PictureBox::leftPressed, &PictureBox::rightPressed))
        QWidget::mousePressEvent(event);
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!reportDoubleClick(this, event, &PictureBox::doubleClicked))
        QWidget::mouseDoubleClickEvent(event);
}

} // namespace yz
