/*
 * Shows a screenshot in a frameless window and lets the user drag a rectangle on it. The mouse
 * handlers record two corners in window coordinates, painting shows the area between them
 * undimmed, and the chosen area is converted to screenshot pixels when it is cut out. A valid
 * drag, a right click and Esc all end in finish(), which emits one signal and closes the window.
 */
#include "gui/lookup/region_picker.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace yz {

namespace {

// A drag smaller than this either way is a slip of the hand, not a region.
constexpr int SmallestSide = 4;

} // namespace

RegionPicker::RegionPicker(const QImage &screenshot, const QRect &geometry, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_screenshot(screenshot)
{
    setObjectName(QStringLiteral("截图选区"));
    // The picker deletes itself after closing, so its owner should hold it by a guarded pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::CrossCursor);
    setGeometry(geometry);
    setFocusPolicy(Qt::StrongFocus);
}

QRect RegionPicker::pixelsOf(const QRect &rect) const
{
    // Avoids a division by zero below.
    if (width() <= 0 || height() <= 0)
        return {};
    // The picture may have more pixels than the window has points (a scaled screen).
    const double sx = double(m_screenshot.width()) / width();
    const double sy = double(m_screenshot.height()) / height();
    // A picture 2000 pixels wide in a window 1000 wide gives a factor of 2, so x 10 and width 30
    // become 20 and 60. The intersection cuts off what was dragged past the edge.
    const QRect pixels(qRound(rect.x() * sx), qRound(rect.y() * sy), qRound(rect.width() * sx),
                       qRound(rect.height() * sy));
    return pixels.intersected(m_screenshot.rect());
}

QImage RegionPicker::regionOf(const QRect &rect) const
{
    const QRect pixels = pixelsOf(rect);
    return pixels.isEmpty() ? QImage() : m_screenshot.copy(pixels);
}

void RegionPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(rect(), m_screenshot);
    // The whole picture is dimmed first, then the chosen part is drawn again from the screenshot
    // at full brightness.
    painter.fillRect(rect(), QColor(0, 0, 0, 110));
    const QRect chosen = selection();
    if (m_dragging && !chosen.isEmpty()) {
        painter.drawImage(chosen, m_screenshot, pixelsOf(chosen));
        painter.setPen(QPen(QColor(0, 160, 255), 2));
        painter.drawRect(chosen.adjusted(0, 0, -1, -1));
    }
}

void RegionPicker::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        finish(false);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // Both corners start at the press, so a leftover from an earlier drag never shows.
    m_from = m_to = event->position().toPoint();
    m_dragging = true;
    update();
}

void RegionPicker::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    m_to = event->position().toPoint();
    update();
}

void RegionPicker::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_to = event->position().toPoint();
    m_dragging = false;
    const QRect chosen = selection();
    // From x 50 to x 53 is 3 wide, below the limit of 4: the picker stays open for another drag.
    if (chosen.width() < SmallestSide || chosen.height() < SmallestSide) {
        update();
        return;
    }
    finish(true);
}

void RegionPicker::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        finish(false);
    else
        QWidget::keyPressEvent(event);
}

void RegionPicker::finish(bool pickedRegion)
{
    if (m_done)
        return;
    // Set before anything is emitted, so a second call made meanwhile returns at once and one
    // outcome is reported.
    m_done = true;
    const QImage region = pickedRegion ? regionOf(selection()) : QImage();
    // The region is already cut out, and the window is hidden before the signal so that it does
    // not cover what the receiver shows. Closing comes last because it leads to deletion.
    hide();
    if (pickedRegion)
        emit picked(region);
    else
        emit cancelled();
    close();
}

} // namespace yz
