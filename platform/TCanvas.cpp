#include "TCanvas.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// A flag value that no plain 0x00BBGGRR colour can take.
const TColor clBtnFace = 0x8000000F;

QColor ToQColor(TColor color) {
    if (color == clBtnFace) {
        // The image sits on the window's client area, whose background Qt paints
        // with the Window role: taking that role makes the board's surroundings
        // match the rest of the window.
        return QGuiApplication::palette().color(QPalette::Window);
    }
    if (color == clNone) return QColor(Qt::transparent);
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

TColor FromQColor(const QColor& color) {
    return static_cast<TColor>(color.red()) | (static_cast<TColor>(color.green()) << 8) |
           (static_cast<TColor>(color.blue()) << 16);
}

namespace {

// Products such as 10 * 1.1 come out a hair above the whole number they stand
// for; anything closer to a whole number than this counts as that number.
constexpr double kWholeTolerance = 1e-6;

// A pixel position worked out in floating point, as an int: a ratio too large
// for any screen stays far inside int rather than overflowing it.
int WholePixel(double position) {
    return static_cast<int>(std::clamp(position, -1e9, 1e9));
}

// The pixel value an RGB32 image stores for colour; false for clNone, which
// paints nothing.
bool PixelValue(TColor colour, QRgb& value) {
    if (colour == clNone) return false;
    if (colour == clBtnFace) {
        value = ToQColor(colour).rgb();
        return true;
    }
    value = qRgb(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                 static_cast<int>((colour >> 16) & 0xFF));
    return true;
}

// The image's pixel rows, taken once per drawing operation: QImage::scanLine
// checks for a shared copy on every call.
class Rows {
public:
    explicit Rows(QImage& image)
        : bits(image.bits()), stride(static_cast<std::size_t>(image.bytesPerLine())) {}
    QRgb* operator[](int y) const { return reinterpret_cast<QRgb*>(bits + y * stride); }

private:
    uchar* bits;
    std::size_t stride;
};

}  // namespace

TCanvas::TCanvas(QImage& image, double scale, QPoint origin)
    : image(image), scale(scale >= 1.0 ? scale : 1.0), origin(origin) {
    deviceOrigin = DeviceArea(QRect(origin, QSize(1, 1)), this->scale).topLeft();
}

int TCanvas::DeviceEdge(int v, double scale) {
    return WholePixel(std::ceil((v - 0.5) * scale - kWholeTolerance));
}

int TCanvas::LogicalPixel(double position) {
    return WholePixel(std::floor(position + 0.5 + kWholeTolerance));
}

QRect TCanvas::DeviceArea(const QRect& area, double scale) {
    // Qt lays a widget onto the device pixels its logical rectangle reaches,
    // rounding the edges its own way; these bounds hold every such rounding.
    const auto first = [scale](int v) {
        return WholePixel(std::floor(v * scale + kWholeTolerance));
    };
    const auto end = [scale](int v) { return WholePixel(std::ceil(v * scale - kWholeTolerance)); };
    return QRect(QPoint(first(area.left()), first(area.top())),
                 QPoint(end(area.left() + area.width()) - 1, end(area.top() + area.height()) - 1));
}

QRect TCanvas::DeviceRect(int left, int top, int right, int bottom) const {
    return QRect(QPoint(DeviceX(left), DeviceY(top)),
                 QPoint(DeviceX(right) - 1, DeviceY(bottom) - 1));
}

QPointF TCanvas::DeviceMiddle(int left, int top, int right, int bottom) const {
    return QPointF((DeviceX(left) + DeviceX(right)) / 2.0, (DeviceY(top) + DeviceY(bottom)) / 2.0);
}

QRect TCanvas::PixelsAround(const QPointF& middle, double reachX, double reachY) const {
    const QRect reach(QPoint(WholePixel(std::floor(middle.x() - reachX)),
                             WholePixel(std::floor(middle.y() - reachY))),
                      QPoint(WholePixel(std::ceil(middle.x() + reachX)) - 1,
                             WholePixel(std::ceil(middle.y() + reachY)) - 1));
    return reach.intersected(image.rect());
}

double TCanvas::DeviceWidth(int width) const {
    return std::max(1.0, std::round(std::max(width, 1) * scale));
}

void TCanvas::Fill(const QRect& area, QRgb colour) {
    const QRect clipped = area.intersected(image.rect());
    if (clipped.isEmpty()) return;
    // The first row by doubling, the others as copies of it: the C library's
    // copy moves many pixels a step.
    const Rows rows(image);
    QRgb* first = rows[clipped.top()] + clipped.left();
    const int width = clipped.width();
    first[0] = colour;
    for (int done = 1; done < width;) {
        const int more = std::min(done, width - done);
        std::memcpy(first + done, first, static_cast<std::size_t>(more) * sizeof(QRgb));
        done += more;
    }
    for (int y = clipped.top() + 1; y <= clipped.bottom(); ++y)
        std::memcpy(rows[y] + clipped.left(), first,
                    static_cast<std::size_t>(width) * sizeof(QRgb));
}

void TCanvas::MoveTo(int x, int y) {
    currentX = x;
    currentY = y;
}

void TCanvas::LineTo(int x, int y) {
    QRgb colour = 0;
    if (!PixelValue(Pen.Color, colour)) {
        MoveTo(x, y);
        return;
    }
    if (Pen.Width <= 1) {
        // One logical pixel for each step along the major axis, from the start up
        // to, not including, the end; the other coordinate is the nearest pixel to
        // the line, halves rounded up. Pixels in a row along the major axis are
        // one rectangle of device pixels, so a straight line is a single one.
        const int dx = x - currentX, dy = y - currentY;
        const bool alongX = std::abs(dx) >= std::abs(dy);
        const int steps = std::max(std::abs(dx), std::abs(dy));
        const int major = alongX ? dx : dy, minor = alongX ? dy : dx;
        const int majorStep = major > 0 ? 1 : -1, minorStep = minor > 0 ? 1 : -1;
        // Twice the distance of step i from the minor coordinate's pixel edge, in
        // units of 1 / steps; the minor coordinate moves on when it reaches 2 steps.
        long error = steps;
        int runStart = 0, offset = 0;
        const auto paintRun = [&](int runEnd) {
            const int a = runStart * majorStep, b = (runEnd - 1) * majorStep;
            const int low = std::min(a, b), high = std::max(a, b) + 1;
            const int m = offset * minorStep;
            if (alongX) {
                Fill(DeviceRect(currentX + low, currentY + m, currentX + high, currentY + m + 1),
                     colour);
            } else {
                Fill(DeviceRect(currentX + m, currentY + low, currentX + m + 1, currentY + high),
                     colour);
            }
        };
        for (int i = 0; i < steps; ++i) {
            if (error >= 2L * steps) {
                paintRun(i);
                runStart = i;
                ++offset;
                error -= 2L * steps;
            }
            error += 2L * std::abs(minor);
        }
        if (steps > 0) paintRun(steps);
    } else {
        // Laid through the centres of its end pixels (at scale 1, x + 0.5 and y +
        // 0.5) and centred on the device area of the pixels it spans.
        const QPointF middle = DeviceMiddle(std::min(currentX, x), std::min(currentY, y),
                                            std::max(currentX, x) + 1, std::max(currentY, y) + 1);
        const QPointF half((x - currentX) * scale / 2, (y - currentY) * scale / 2);
        StrokeSegment(middle, half, DeviceWidth(Pen.Width));
    }
    MoveTo(x, y);
}

void TCanvas::StrokeSegment(const QPointF& middle, const QPointF& half, double width) {
    // A pixel is the pen's when its centre lies nearer than half the width to the
    // segment, measured from the middle so that pixels mirrored about it or
    // across the segment get the same sums. Beside the segment the distance is
    // taken along its unit normal, which is exact for straight and diagonal
    // strokes, so pixels exactly half the width away stay out.
    QRgb colour = 0;
    if (!PixelValue(Pen.Color, colour)) return;
    const double hx = half.x(), hy = half.y();
    const double radius = width / 2, radius2 = radius * radius;
    const double length2 = hx * hx + hy * hy;
    const double length = std::sqrt(length2);
    const double normalX = length > 0 ? hy / length : 0, normalY = length > 0 ? -hx / length : 0;
    const QRect area = PixelsAround(middle, std::abs(hx) + radius, std::abs(hy) + radius);
    const Rows rows(image);
    for (int py = area.top(); py <= area.bottom(); ++py) {
        QRgb* line = rows[py];
        const double v = py + 0.5 - middle.y();
        // No pixel of the row lies nearer to the segment than to its line, so
        // only the stretch of the row across the band round the line is
        // decided, with a pixel to spare on either side against rounding.
        int first = area.left(), last = area.right();
        if (normalX != 0) {
            const double a = (-radius - v * normalY) / normalX;
            const double b = (radius - v * normalY) / normalX;
            first = std::max(first, WholePixel(std::floor(std::min(a, b) + middle.x())) - 1);
            last = std::min(last, WholePixel(std::ceil(std::max(a, b) + middle.x())) + 1);
        }
        for (int px = first; px <= last; ++px) {
            const double u = px + 0.5 - middle.x();
            const double along = u * hx + v * hy;
            double distance2;
            if (along > length2) {
                distance2 = (u - hx) * (u - hx) + (v - hy) * (v - hy);
            } else if (along < -length2) {
                distance2 = (u + hx) * (u + hx) + (v + hy) * (v + hy);
            } else if (length > 0) {
                const double across = u * normalX + v * normalY;
                distance2 = across * across;
            } else {
                distance2 = u * u + v * v;
            }
            if (distance2 < radius2) line[px] = colour;
        }
    }
}

void TCanvas::FillRect(const TRect& rect) {
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
    QRgb colour = 0;
    if (PixelValue(Brush.Color, colour))
        Fill(DeviceRect(rect.Left, rect.Top, rect.Right, rect.Bottom), colour);
}

void TCanvas::FrameRect(const TRect& rect) {
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
    QRgb colour = 0;
    if (!PixelValue(Brush.Color, colour)) return;
    Fill(DeviceRect(rect.Left, rect.Top, rect.Right, rect.Top + 1), colour);
    Fill(DeviceRect(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom), colour);
    Fill(DeviceRect(rect.Left, rect.Top, rect.Left + 1, rect.Bottom), colour);
    Fill(DeviceRect(rect.Right - 1, rect.Top, rect.Right, rect.Bottom), colour);
}

void TCanvas::Ellipse(const TRect& rect) {
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
    // Through the centres of the rectangle's outermost pixels, half a pixel
    // inside its device area on every side. A pixel is the brush's when its
    // centre lies inside the ellipse shrunk by half the pen's width, the pen's
    // when inside the one grown by it; the same sums for pixels mirrored about
    // the middle keep the ring symmetric.
    const QPointF middle = DeviceMiddle(rect.Left, rect.Top, rect.Right, rect.Bottom);
    const double hx = (rect.Right - rect.Left - 1) * scale / 2;
    const double hy = (rect.Bottom - rect.Top - 1) * scale / 2;
    const double width = DeviceWidth(Pen.Width);
    QRgb brush = 0, pen = 0;
    const bool paintsBrush = PixelValue(Brush.Color, brush);
    const bool paintsPen = PixelValue(Pen.Color, pen);
    // Inside the ellipse of half-axes a and b: u^2 / a^2 + v^2 / b^2 < 1,
    // multiplied out.
    struct Axes {
        double a2, b2, a2b2;
        bool Holds(double u2, double v2) const { return u2 * b2 + v2 * a2 < a2b2; }
    };
    const auto axes = [](double a, double b) {
        return a > 0 && b > 0 ? Axes{a * a, b * b, a * a * b * b} : Axes{0, 0, 0};
    };
    const double outerX = hx + width / 2, outerY = hy + width / 2;
    const Axes outer = axes(outerX, outerY);
    const Axes inner = axes(hx - width / 2, hy - width / 2);
    const QRect area = PixelsAround(middle, outerX, outerY);
    const Rows rows(image);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* line = rows[y];
        const double v = y + 0.5 - middle.y();
        const double v2 = v * v;
        // Only the stretch of the row inside the grown ellipse is decided, with
        // a pixel to spare on either side against rounding.
        const double reach = outerX * std::sqrt(std::max(0.0, 1.0 - v2 / (outerY * outerY)));
        const int first = std::max(area.left(), WholePixel(std::floor(middle.x() - reach)) - 1);
        const int last = std::min(area.right(), WholePixel(std::ceil(middle.x() + reach)) + 1);
        for (int x = first; x <= last; ++x) {
            const double u = x + 0.5 - middle.x();
            const double u2 = u * u;
            if (!outer.Holds(u2, v2)) continue;
            if (inner.Holds(u2, v2)) {
                if (paintsBrush) line[x] = brush;
            } else if (paintsPen) {
                line[x] = pen;
            }
        }
    }
}

TColor TCanvas::Pixels(int x, int y) const {
    // The last device pixel of the area: at the image's top and left edges the
    // first one can lie off it.
    const int dx = DeviceX(x + 1) - 1, dy = DeviceY(y + 1) - 1;
    if (!image.valid(dx, dy) || dx < DeviceX(x) || dy < DeviceY(y)) return clNone;
    return FromQColor(QColor::fromRgb(image.pixel(dx, dy)));
}
