#include "NoRepeatButton.h"

#include <QKeyEvent>
#include <QMouseEvent>

NoRepeatButton::NoRepeatButton(QWidget* parent) : QPushButton(parent) {}

bool NoRepeatButton::IsRepeat(const QKeyEvent& press) const {
    if (press.isAutoRepeat()) return true;
    // Qt marks a repeat by finding its press already queued behind the release;
    // on a busy machine the press can arrive a moment later and come unmarked.
    // Events made without a time (time 0) are never taken for repeats.
    return press.key() == releasedKey && press.timestamp() == releaseTime && releaseTime != 0;
}

void NoRepeatButton::keyPressEvent(QKeyEvent* event) {
    const bool repeat = IsRepeat(*event);
    releasedKey = 0;
    if (repeat) return;
    QPushButton::keyPressEvent(event);
}

void NoRepeatButton::keyReleaseEvent(QKeyEvent* event) {
    releasedKey = event->key();
    releaseTime = event->timestamp();
    if (event->isAutoRepeat()) return;
    QPushButton::keyReleaseEvent(event);
}

void NoRepeatButton::mousePressEvent(QMouseEvent* event) {
    emit MouseDown(event);
    QPushButton::mousePressEvent(event);
}
