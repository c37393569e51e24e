#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QEvent;
class QMargins;
class QWidget;

// The top-left corner for a frame of size, as close to wanted as the available
// area of a screen allows: wanted itself where the frame fits there, else moved
// just enough to fit, and the area's top-left where the frame is larger than
// the area.
QPoint FitOnScreen(QPoint wanted, QSize size, const QRect& available);

// The frame a top-level window has, or will have once the window manager puts
// one around it: its own once it has been framed, before that the frame of
// another top-level window on show, as a window manager frames its windows
// alike.
QMargins ExpectedFrameMargins(const QWidget& window);

// Keeps a top-level window at the place a rule gives for its frame. The rule
// has the frame (in screen coordinates, at the corner where the window is
// meant to be: where it was when the placement began, or where the user last
// moved it) and
// the screen's available area, and answers the frame's top-left corner. The
// window is placed when it is shown, whenever its size changes, and again when
// the window manager puts a frame around it after it was shown, so that the
// frame, not the bare window, lands where the rule says. A move by the user is
// kept: the next placement starts from there.
class WindowPlacement : public QObject {
public:
    using Rule = std::function<QPoint(const QRect& frame, const QRect& available)>;

    WindowPlacement(QWidget& window, Rule rule);

    // Places the window now, by the frame it has or is expected to get.
    void Place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The frame in screen coordinates, as it is or is expected to be.
    QRect Frame() const;
    // How far the frame that Qt knows of lies inside the one expected.
    QPoint InnerOffset() const;

    QWidget& window;
    Rule rule;
    // Where the frame's corner is meant to be: where the window was when the
    // placement began, or where the user last moved it.
    QPoint wanted;
    // The frame's corner and size as last placed.
    QPoint placedAt;
    QSize placedFrame;
    bool shownBefore = false;
    // Whether the window had its frame when it was last placed.
    bool placedFramed = false;
    // Sent to placedAt and not there yet.
    bool moving = false;
};

// The rule of a window that keeps its position: it stays where it is meant to
// be while it fits on the screen, and moves just enough to fit where it does
// not.
inline QPoint KeepPosition(const QRect& frame, const QRect& available) {
    return FitOnScreen(frame.topLeft(), frame.size(), available);
}
