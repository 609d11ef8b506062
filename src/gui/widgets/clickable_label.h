#pragma once

#include <QLabel>
#include <QPoint>

namespace yz {

// A label that reports mouse buttons the way the window's handlers want them: the left
// button as soon as it is pressed, a double click, and the right button with the global
// mouse position so that a pop-up menu can open right under the pointer.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget *parent = nullptr);
    explicit ClickableLabel(const QString &text, QWidget *parent = nullptr);

signals:
    void clicked(const QPoint &globalPos);
    void doubleClicked(const QPoint &globalPos);
    void rightClicked(const QPoint &globalPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

} // namespace yz
