#pragma once

#include <QWidget>

class QAbstractButton;
class QEvent;
class QMouseEvent;
class QPaintEvent;
class QResizeEvent;

// The buttons a window's frame offers, besides moving the window by its title.
enum class FrameButtons {
    Close,             // the About box and the message boxes
    MinimiseAndClose,  // the main window: it cannot be maximised
};

// Whether the program draws its windows' frames itself. Most window systems
// frame a program's windows; a Wayland compositor without server-side frames
// leaves that to the program. Set once at start-up, before any window exists.
void SetFramesDrawn(bool drawn);
bool FramesDrawn();
// Sets that from what the window system offers, once the application exists:
// the program draws the frames on Wayland where the compositor offers no
// server-side frames (Qt's own would show a maximise box and cut narrow
// windows' captions).
void DrawFramesWhereTheCompositorDrawsNone();

// Gives window, a top-level window not shown yet, its designed frame: its flags
// ask the window system for only the title, the buttons given and no maximise
// box (a window with only a close box is put back should a window manager
// minimise it all the same), and where the program draws the frames it gets a
// FrameTitleBar. The frame lies around the client area: the window grows by
// the frame's contentsMargins(), and every child keeps its position inside the
// client area.
// A window with a fixed size keeps that size for its client area; a window
// that sets a fixed size later grows it by contentsMargins() itself.
//
// A window whose width is the platform's (a message box) widens where its
// drawn title bar would cut its caption; a window of designed width keeps it.
enum class FrameWidth { AsDesigned, WholeCaption };
void FrameWindow(QWidget& window, FrameButtons buttons, FrameWidth width = FrameWidth::AsDesigned);

// The frame the program draws on a frameless window: a thin outline and, at
// the top, the title bar with the window's icon, its caption and the buttons.
// It follows the palette (light or dark) and the active state of its window,
// and is drawn in the desktop's title font. A press anywhere on it that is not
// on a button moves the window.
class FrameTitleBar : public QWidget {
    Q_OBJECT

public:
    FrameTitleBar(QWidget& window, FrameButtons buttons, FrameWidth width);

    // The width of the frame's sides and its bottom, and the title bar's height,
    // in logical pixels; both even, so that the client area starts on a whole
    // device pixel at scale 1.5 too.
    static constexpr int kBorder = 2;
    int TitleHeight() const { return titleHeight; }
    // The caption as the title bar shows it now: the window's title, elided
    // only when the title bar is too narrow for it.
    QString ShownCaption() const;
    // The title bar's buttons, left to right.
    QList<QAbstractButton*> Buttons() const;
    // The window width at which the caption shows whole.
    int WholeCaptionWidth() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void FollowWindowSize();
    // Where the caption goes: between the icon and the first button.
    QRect CaptionRect() const;

    QWidget& window;
    FrameWidth frameWidth;
    int titleHeight;
    QList<QAbstractButton*> buttons;
    // A move the window system does not take over (startSystemMove refused):
    // the press position and the window's position then, both on the screen.
    bool movingHere = false;
    QPoint pressedAt;
    QPoint windowAt;
};
