#include "NoRepeatButton.h"

#include <QKeyEvent>
#include <QMouseEvent>

NoRepeatButton::NoRepeatButton(QWidget* parent) : QPushButton(parent) {}

namespace {

// No keyboard repeats a key sooner than this after it went down (the X
// server's default is 660 ms, desktops let users go down to about 200).
constexpr quint64 kShortestRepeatDelayMs = 150;

}  // namespace

bool NoRepeatButton::IsRepeat(const QKeyEvent& press) const {
    if (press.isAutoRepeat()) return true;
    // Qt marks a repeat by finding its press already queued behind the release;
    // on a busy machine the press can arrive a moment later and come unmarked:
    // a release and a press at one time. Events made without a time (time 0)
    // are never taken for repeats, nor is a quick second stroke: a key that
    // went down here a moment before is not repeating yet.
    if (press.key() != releasedKey || press.timestamp() != releaseTime || releaseTime == 0) {
        return false;
    }
    return press.key() != pressedKey || releaseTime - pressTime >= kShortestRepeatDelayMs;
}

void NoRepeatButton::keyPressEvent(QKeyEvent* event) {
    const bool repeat = IsRepeat(*event);
    releasedKey = 0;
    if (repeat) return;
    pressedKey = event->key();
    pressTime = event->timestamp();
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
