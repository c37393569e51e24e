#include "BoardWidget.h"

#include "TCanvas.h"

#include <QMouseEvent>
#include <QPoint>

BoardWidget::BoardWidget(QWidget* parent) : QWidget(parent) {
    // Every pixel of the area is painted on each Paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BoardWidget::paintEvent(QPaintEvent* /*event*/) {
    emit Paint();
}

void BoardWidget::mousePressEvent(QMouseEvent* event) {
    emit MouseDown(event);
    if (event->button() == Qt::LeftButton) leftPressed = true;
}

void BoardWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // A quick second click is still a click of its own.
    mousePressEvent(event);
}

void BoardWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !leftPressed) return;
    leftPressed = false;
    // The area holds the mouse while the button is down, so the release can lie
    // outside it: that is no click.
    const QPoint pixel(TCanvas::LogicalPixel(event->position().x()),
                       TCanvas::LogicalPixel(event->position().y()));
    if (rect().contains(pixel)) emit Click(pixel);
}
