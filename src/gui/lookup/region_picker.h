#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace yz {

// A frameless window over the whole screen showing a still picture of it, dimmed, where the
// user drags a rectangle round the text to read; Esc (or a right click) gives up. The picture
// is taken before the window opens, so what is picked is what the screen showed.
class RegionPicker final : public QWidget {
    Q_OBJECT
public:
    // `screenshot` as grabbed (in device pixels); the window covers `geometry`.
    RegionPicker(const QImage &screenshot, const QRect &geometry, QWidget *parent = nullptr);

    // The part of the screenshot under `rect` (window coordinates), in device pixels.
    QImage regionOf(const QRect &rect) const;

signals:
    void picked(const QImage &region);
    void cancelled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRect pixelsOf(const QRect &rect) const;
    // The rectangle between the two corners, as wide as the drag was long.
    QRect selection() const
    {
        return QRect(std::min(m_from.x(), m_to.x()), std::min(m_from.y(), m_to.y()), std::abs(m_to.x() - m_from.x()),
                     std::abs(m_to.y() - m_from.y()));
    }
    void finish(bool picked);

    QImage m_screenshot;
    QPoint m_from;
    QPoint m_to;
    bool m_dragging = false;
    bool m_done = false;
};

} // namespace yz
