#include "WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

QPoint FitOnScreen(QPoint wanted, QSize size, const QRect& available) {
    // Right and bottom first, so that a frame larger than the area keeps its
    // top-left corner (the title bar and the menus) in view.
    const auto fit = [](int start, int length, int areaStart, int areaLength) {
        return std::max(areaStart, std::min(start, areaStart + areaLength - length));
    };
    return {fit(wanted.x(), size.width(), available.x(), available.width()),
            fit(wanted.y(), size.height(), available.y(), available.height())};
}

namespace {

// The frame a window manager has put around window so far; none before it is
// shown, and none for windows it does not frame.
QMargins FrameMargins(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    if (handle == nullptr || !window.isVisible()) return {};
    const QMargins margins = handle->frameMargins();
    // While the window manager reparents the window, Qt can read a frame
    // that is not there yet.
    const bool whole =
        margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 && margins.bottom() >= 0;
    return whole ? margins : QMargins();
}

}  // namespace

QMargins ExpectedFrameMargins(const QWidget& window) {
    const QMargins own = FrameMargins(window);
    if (!own.isNull()) return own;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = other->windowType();
        if (other == &window || (type != Qt::Window && type != Qt::Dialog)) continue;
        const QMargins margins = FrameMargins(*other);
        if (!margins.isNull()) return margins;
    }
    return {};
}

WindowPlacement::WindowPlacement(QWidget& window, Rule rule)
    : QObject(&window), window(window), rule(std::move(rule)), wanted(window.pos()) {
    window.installEventFilter(this);
}

void WindowPlacement::Place() {
    const QScreen* screen = window.screen();
    if (screen == nullptr) return;
    QRect frame = Frame();
    // Anywhere else than where it was put, framed then and now, the window was
    // moved by the user: that is where it is meant to be from now on. (Before
    // the window manager has framed it, and on its way to where it was sent,
    // Qt and the window manager are still placing it.)
    const bool framed = !FrameMargins(window).isNull();
    if (framed && placedFramed && !moving && frame.topLeft() != placedAt) {
        wanted = frame.topLeft();
    }
    placedFramed = framed;
    placedFrame = frame.size();
    frame.moveTopLeft(wanted);
    placedAt = rule(frame, screen->availableGeometry());
    const QPoint position = placedAt + InnerOffset();
    moving = position != window.pos();
    if (moving) window.move(position);
}

QPoint WindowPlacement::InnerOffset() const {
    // Qt places a window it has made by its inner corner moved out by the
    // frame it has taken in: none for a window it never saw framed, which the
    // window manager then frames around that corner, and at times not yet the
    // frame it knows of. A window it has not shown yet, and one it has not
    // made, it places by the frame's corner.
    if (!window.testAttribute(Qt::WA_WState_Created)) return {};
    const QMargins own = FrameMargins(window);
    if (!own.isNull() && !shownBefore) return {};
    const QMargins expected = own.isNull() ? ExpectedFrameMargins(window) : own;
    const QPoint known = window.geometry().topLeft() - window.pos();
    return QPoint(expected.left(), expected.top()) - known;
}

QRect WindowPlacement::Frame() const {
    return {window.pos() - InnerOffset(), window.size().grownBy(ExpectedFrameMargins(window))};
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window) return false;
    switch (event->type()) {
        case QEvent::Show:
            Place();
            shownBefore = true;
            break;
        case QEvent::Resize:
            if (window.isVisible()) Place();
            break;
        case QEvent::Move:
            if (!window.isVisible()) break;
            if (Frame().size() != placedFrame) {
                // The window manager's new frame.
                Place();
            } else if (moving && Frame().topLeft() == placedAt) {
                // Arrived where it was sent.
                moving = false;
            }
            break;
        case QEvent::Paint:
            // The frame can change with no Move or Resize: a window manager
            // may announce its frame only after it has reparented the window,
            // and what Qt read of the frame in between is wrong. The paint
            // that mapping the window brings sees the frame as announced. The
            // window is moved once the paint is over.
            if (window.isVisible() && Frame().size() != placedFrame) {
                QMetaObject::invokeMethod(this, &WindowPlacement::Place, Qt::QueuedConnection);
            }
            break;
        default:
            break;
    }
    return false;
}
