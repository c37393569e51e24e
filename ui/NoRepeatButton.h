#pragma once

#include <QPushButton>

class QKeyEvent;
class QMouseEvent;

// A push button that Enter or Space press once per stroke of the key. While a
// key is held the X server repeats it (after about 0.66 s); those repeated
// presses are ignored, so a key held a little too long after it closed a box
// does not go on to press the button behind it. Every press of the mouse on
// it is reported as MouseDown before the button handles it.
class NoRepeatButton : public QPushButton {
    Q_OBJECT

public:
    explicit NoRepeatButton(QWidget* parent = nullptr);

signals:
    void MouseDown(QMouseEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool IsRepeat(const QKeyEvent& press) const;

    // The key and the time of the release just before, if the last key event
    // was one: the X server sends each repeat as a release and a press with
    // the same time.
    int releasedKey = 0;
    quint64 releaseTime = 0;
    // The key and the time of the last press the button took.
    int pressedKey = 0;
    quint64 pressTime = 0;
};
