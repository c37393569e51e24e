#pragma once

#include <QWidget>

class QMouseEvent;
class QPaintEvent;
class QPoint;

// The main window's client area: the board is drawn on it and the reset button
// sits on it. It hands each paint to the window (Paint, which draws the whole
// area) and turns the mouse into the window's two mouse events: MouseDown for
// every press, and Click for a left press released over the area, with the
// logical pixel under the pointer, which is the one whose device pixels the
// board painted there at any device pixel ratio.
class BoardWidget : public QWidget {
    Q_OBJECT

public:
    explicit BoardWidget(QWidget* parent = nullptr);

signals:
    void Paint();
    void MouseDown(QMouseEvent* event);
    void Click(QPoint pixel);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // A left press on this area waits for its release. A release without one
    // here (the press closed a menu, say) is no click.
    bool leftPressed = false;
};
