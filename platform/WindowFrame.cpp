#include "WindowFrame.h"

#include "CompositorFrames.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QLayout>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <QTransform>
#include <QWindow>

#include <cmath>

namespace {

bool framesDrawn = false;

// Space between the frame's parts, in logical pixels; even, as every position
// in the frame is, so that nothing falls between device pixels at scale 1.5.
constexpr int kGap = 2;
constexpr int kIconSide = 16;
constexpr int kIconLeft = 4;
constexpr int kCaptionGap = 6;
// The glyphs on the buttons: the minimise bar and the close cross.
constexpr int kGlyphSide = 8;

QColor Mix(const QColor& from, const QColor& to, double share) {
    const auto mix = [share](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * share));
    };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

// The colours of the frame, from its window's palette, so that a dark palette
// gets a dark frame.
struct FrameColours {
    QColor band;
    QColor text;
    QColor outline;
    QColor hover;

    FrameColours(const QPalette& palette, bool active) {
        const QColor window = palette.color(QPalette::Window);
        const QColor windowText = palette.color(QPalette::WindowText);
        band = Mix(window, windowText, active ? 0.12 : 0.06);
        text = active ? windowText : Mix(window, windowText, 0.55);
        outline = Mix(window, windowText, active ? 0.5 : 0.35);
        hover = Mix(window, windowText, 0.25);
    }
};

// Rounds a length in logical pixels to whole device pixels.
int DevicePixels(double logical, double scale) {
    return static_cast<int>(std::lround(logical * scale));
}

// A button of the title bar: a square with its glyph drawn in whole device
// pixels, so that it is as sharp at scale 1.5 and 2 as at 1. It never takes
// the keyboard focus from the window's own controls.
class TitleButton : public QAbstractButton {
public:
    enum class Glyph { Minimise, Close };

    TitleButton(Glyph glyph, int side, QWidget& titleBar)
        : QAbstractButton(&titleBar), glyph(glyph) {
        setFixedSize(side, side);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
        const QString name =
            glyph == Glyph::Close ? QStringLiteral("Close") : QStringLiteral("Minimise");
        setObjectName(name);
        setAccessibleName(name);
        setToolTip(name);
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        const FrameColours colours(palette(), window()->isActiveWindow());
        QColor ink = colours.text;
        if (isDown() || underMouse()) {
            // Closing is marked in red, as on most desktops.
            const QColor back = glyph == Glyph::Close ? QColor(0xc4, 0x2b, 0x1c) : colours.hover;
            if (glyph == Glyph::Close) ink = Qt::white;
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(isDown() ? back.darker(120) : back);
            painter.drawRoundedRect(rect(), 3, 3);
        }
        const double scale = devicePixelRatioF();
        painter.setWorldTransform(QTransform::fromScale(1 / scale, 1 / scale));
        const int side = DevicePixels(width(), scale);
        const int glyphSide = DevicePixels(kGlyphSide, scale);
        const int line = std::max(1, DevicePixels(1, scale));
        const int at = (side - glyphSide) / 2;
        if (glyph == Glyph::Minimise) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.fillRect(at, at + glyphSide - line, glyphSide, line, ink);
            return;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ink, line * 1.2, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(at, at), QPointF(at + glyphSide, at + glyphSide));
        painter.drawLine(QPointF(at + glyphSide, at), QPointF(at, at + glyphSide));
    }

private:
    Glyph glyph;
};

// Keeps a box that can only be closed from being minimised: some window
// managers (openbox among them) offer to minimise every dialog, whatever the
// box asks for, and a minimised modal box would leave its main window blocked
// with nothing on the screen to answer. It comes back at once.
class RefuseMinimise : public QObject {
public:
    explicit RefuseMinimise(QWidget& window) : QObject(&window), window(window) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window && event->type() == QEvent::WindowStateChange &&
            window.isMinimized()) {
            // After the window system's own change has been handled.
            QMetaObject::invokeMethod(&window, &QWidget::showNormal, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& window;
};

}  // namespace

void SetFramesDrawn(bool drawn) {
    framesDrawn = drawn;
}

bool FramesDrawn() {
    return framesDrawn;
}

void DrawFramesWhereTheCompositorDrawsNone() {
    SetFramesDrawn(QGuiApplication::platformName().startsWith(QStringLiteral("wayland")) &&
                   !CompositorDrawsFrames());
}

void FrameWindow(QWidget& window, FrameButtons buttons, FrameWidth width) {
    Qt::WindowFlags flags = window.windowType() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (buttons == FrameButtons::MinimiseAndClose) {
        flags |= Qt::WindowMinimizeButtonHint;
    } else {
        new RefuseMinimise(window);
    }
    if (!framesDrawn) {
        window.setWindowFlags(flags);
        return;
    }
    // Frameless alone: Qt drops the frameless hint when buttons are asked for.
    window.setWindowFlags(window.windowType() | Qt::FramelessWindowHint);
    auto* titleBar = new FrameTitleBar(window, buttons, width);
    const int border = FrameTitleBar::kBorder;
    const QMargins frame(border, border + titleBar->TitleHeight(), border, border);
    // A layout places the children inside the contents margins by itself;
    // children placed by hand move with the client area.
    if (window.layout() == nullptr) {
        for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child != titleBar) child->move(child->pos() + QPoint(frame.left(), frame.top()));
        }
    }
    window.setContentsMargins(window.contentsMargins() + frame);
    if (window.minimumSize() == window.maximumSize()) {
        window.setFixedSize(window.minimumSize().grownBy(frame));
    }
}

FrameTitleBar::FrameTitleBar(QWidget& window, FrameButtons kind, FrameWidth width)
    : QWidget(&window), window(window), frameWidth(width) {
    setObjectName(QStringLiteral("FrameTitleBar"));
    setFocusPolicy(Qt::NoFocus);
    // The desktop's title font, not the window's own, which its children inherit.
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    // Every property its own: a font left unresolved takes the window's size.
    titleFont.setResolveMask(QFont::AllPropertiesResolved);
    setFont(titleFont);
    titleHeight = std::max(kIconSide + 4 * kGap, fontMetrics().height() + 4 * kGap);
    titleHeight += titleHeight % 2;
    const int side = titleHeight - 2 * kGap;
    if (kind == FrameButtons::MinimiseAndClose) {
        auto* minimise = new TitleButton(TitleButton::Glyph::Minimise, side, *this);
        connect(minimise, &QAbstractButton::clicked, &window, &QWidget::showMinimized);
        buttons.append(minimise);
    }
    auto* close = new TitleButton(TitleButton::Glyph::Close, side, *this);
    connect(close, &QAbstractButton::clicked, &window, &QWidget::close);
    buttons.append(close);
    window.installEventFilter(this);
    FollowWindowSize();
    // Beneath the client area's widgets; its mask leaves the client area to them.
    lower();
}

QList<QAbstractButton*> FrameTitleBar::Buttons() const {
    return buttons;
}

QRect FrameTitleBar::CaptionRect() const {
    const int left = kBorder + kIconLeft + kIconSide + kCaptionGap;
    const int right = buttons.constFirst()->x() - kCaptionGap;
    return QRect(left, kBorder, std::max(0, right - left), titleHeight);
}

int FrameTitleBar::WholeCaptionWidth() const {
    // Text is laid out in fractions of a pixel; eliding counts them all.
    const double caption = QFontMetricsF(font()).horizontalAdvance(window.windowTitle());
    return width() - CaptionRect().width() + static_cast<int>(std::ceil(caption)) + 1;
}

QString FrameTitleBar::ShownCaption() const {
    return fontMetrics().elidedText(window.windowTitle(), Qt::ElideRight, CaptionRect().width());
}

void FrameTitleBar::FollowWindowSize() {
    setGeometry(window.rect());
    int x = width() - kBorder - kGap;
    for (auto button = buttons.rbegin(); button != buttons.rend(); ++button) {
        x -= (*button)->width();
        (*button)->move(x, kBorder + kGap);
        x -= kGap;
    }
    const QRect client = rect().adjusted(kBorder, kBorder + titleHeight, -kBorder, -kBorder);
    setMask(QRegion(rect()).subtracted(QRegion(client)));
}

bool FrameTitleBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window) {
        switch (event->type()) {
            case QEvent::Resize:
                FollowWindowSize();
                if (frameWidth == FrameWidth::WholeCaption &&
                    window.width() < WholeCaptionWidth()) {
                    window.setFixedWidth(WholeCaptionWidth());
                }
                break;
            case QEvent::WindowTitleChange:
            case QEvent::WindowIconChange:
            case QEvent::ActivationChange:
                update();
                for (QAbstractButton* button : buttons)
                    button->update();
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrameTitleBar::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const FrameColours colours(palette(), window.isActiveWindow());
    painter.fillRect(rect(), colours.band);

    painter.setFont(font());
    painter.setPen(colours.text);
    painter.drawText(CaptionRect(), Qt::AlignLeft | Qt::AlignVCenter, ShownCaption());

    // Outline and icon in whole device pixels: sharp at every scale.
    const double scale = devicePixelRatioF();
    painter.setWorldTransform(QTransform::fromScale(1 / scale, 1 / scale));
    const QRect device(0, 0, DevicePixels(width(), scale), DevicePixels(height(), scale));
    const int line = std::max(1, DevicePixels(1, scale));
    painter.fillRect(device.left(), device.top(), device.width(), line, colours.outline);
    painter.fillRect(device.left(), device.bottom() + 1 - line, device.width(), line,
                     colours.outline);
    painter.fillRect(device.left(), device.top(), line, device.height(), colours.outline);
    painter.fillRect(device.right() + 1 - line, device.top(), line, device.height(),
                     colours.outline);

    const int iconSide = DevicePixels(kIconSide, scale);
    const int iconTop =
        DevicePixels(kBorder, scale) + (DevicePixels(titleHeight, scale) - iconSide) / 2;
    QPixmap icon = window.windowIcon().pixmap(QSize(kIconSide, kIconSide), scale);
    icon.setDevicePixelRatio(1);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(DevicePixels(kBorder + kIconLeft, scale), iconTop, iconSide, iconSide),
                       icon);
}

void FrameTitleBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The window system moves the window where it can (on Wayland only it can).
    QWindow* handle = window.windowHandle();
    if (handle != nullptr && handle->startSystemMove()) return;
    movingHere = true;
    pressedAt = event->globalPosition().toPoint();
    windowAt = window.pos();
}

void FrameTitleBar::mouseMoveEvent(QMouseEvent* event) {
    if (movingHere) window.move(windowAt + event->globalPosition().toPoint() - pressedAt);
}

void FrameTitleBar::mouseReleaseEvent(QMouseEvent* /*event*/) {
    movingHere = false;
}
