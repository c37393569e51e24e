#include "NoRepeatButton.h"

#include <QKeyEvent>
#include <QMouseEvent>

NoRepeatButton::NoRepeatButton(QWidget* parent) : QPushButton(parent) {}

void NoRepeatButton::keyPressEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) return;
    QPushButton::keyPressEvent(event);
}

void NoRepeatButton::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) return;
    QPushButton::keyReleaseEvent(event);
}

void NoRepeatButton::mousePressEvent(QMouseEvent* event) {
    emit MouseDown(event);
    QPushButton::mousePressEvent(event);
}
