#include "TCanvas.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPalette>
#include <QPen>
#include <QRegion>

#include <algorithm>
#include <cmath>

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

// A painter on the image with nothing smoothed: every pixel is either painted or
// not, as the board's drawing expects.
class ExactPainter : public QPainter {
public:
    explicit ExactPainter(QImage& image) : QPainter(&image) {
        setRenderHint(QPainter::Antialiasing, false);
    }
};

// Products such as 10 * 1.1 come out a hair above the whole number they stand
// for; anything closer to a whole number than this counts as that number.
constexpr double kWholeTolerance = 1e-6;

}  // namespace

TCanvas::TCanvas(QImage& image, double scale) : image(image), scale(scale > 0.0 ? scale : 1.0) {}

int TCanvas::DeviceEdge(int v, double scale) {
    return static_cast<int>(std::ceil((v - 0.5) * scale - kWholeTolerance));
}

int TCanvas::LogicalPixel(double position) {
    return static_cast<int>(std::floor(position + 0.5 + kWholeTolerance));
}

QRect TCanvas::DeviceArea(int left, int top, int right, int bottom) const {
    return QRect(QPoint(Device(left), Device(top)), QPoint(Device(right) - 1, Device(bottom) - 1));
}

QPointF TCanvas::DeviceMiddle(int left, int top, int right, int bottom) const {
    return QPointF((Device(left) + Device(right)) / 2.0, (Device(top) + Device(bottom)) / 2.0);
}

QRect TCanvas::PixelsAround(const QPointF& middle, double reachX, double reachY) const {
    const QRect reach(QPoint(static_cast<int>(std::floor(middle.x() - reachX)),
                             static_cast<int>(std::floor(middle.y() - reachY))),
                      QPoint(static_cast<int>(std::ceil(middle.x() + reachX)) - 1,
                             static_cast<int>(std::ceil(middle.y() + reachY)) - 1));
    return reach.intersected(image.rect());
}

double TCanvas::DeviceWidth(int width) const {
    return std::max(1.0, std::round(std::max(width, 1) * scale));
}

void TCanvas::MoveTo(int x, int y) {
    currentX = x;
    currentY = y;
}

void TCanvas::LineTo(int x, int y) {
    if (Pen.Width <= 1) {
        // The line is laid down in logical pixels on a mask first and each of its
        // pixels then painted as its device area, so a grid drawn with it meets the
        // rectangles beside it exactly at every scale. Qt's 1-pixel line lights
        // both end pixels, and its flat cap drops the end with the larger
        // coordinate rather than the end point; clipping the end pixel away leaves
        // the start drawn and the end undrawn in every direction.
        // A margin round the line keeps the mask's edges, where Qt clips, clear of it.
        const QRect box =
            QRect(QPoint(currentX, currentY), QPoint(x, y)).normalized().adjusted(-1, -1, 1, 1);
        QImage mask(box.size(), QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        {
            QPainter painter(&mask);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.translate(-box.topLeft());
            painter.setClipRegion(QRegion(box).subtracted(QRegion(x, y, 1, 1)));
            QPen pen(Qt::black, 1);
            pen.setCosmetic(true);
            painter.setPen(pen);
            painter.drawLine(QPoint(currentX, currentY), QPoint(x, y));
        }
        ExactPainter painter(image);
        const QColor colour = ToQColor(Pen.Color);
        for (int row = 0; row < mask.height(); ++row) {
            // Runs of lit pixels along the row, each painted as one rectangle.
            for (int col = 0; col < mask.width();) {
                if (qAlpha(mask.pixel(col, row)) == 0) {
                    ++col;
                    continue;
                }
                const int runStart = col;
                while (col < mask.width() && qAlpha(mask.pixel(col, row)) != 0)
                    ++col;
                const int px = box.left() + runStart, py = box.top() + row;
                painter.fillRect(DeviceArea(px, py, box.left() + col, py + 1), colour);
            }
        }
    } else {
        // Laid through the centres of its end pixels (at scale 1, x + 0.5 and y +
        // 0.5) and centred on the device area of the pixels it spans.
        const QPointF middle = DeviceMiddle(std::min(currentX, x), std::min(currentY, y),
                                            std::max(currentX, x) + 1, std::max(currentY, y) + 1);
        const QPointF half((x - currentX) * scale / 2, (y - currentY) * scale / 2);
        const double width = DeviceWidth(Pen.Width);
        if (scale == 1.0) {
            ExactPainter painter(image);
            painter.setPen(
                QPen(ToQColor(Pen.Color), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawLine(QLineF(middle - half, middle + half));
        } else {
            StrokeSegment(middle, half, width);
        }
    }
    MoveTo(x, y);
}

void TCanvas::StrokeSegment(const QPointF& middle, const QPointF& half, double width) {
    // At device resolution Qt lays some stroke edges exactly through pixel
    // centres and then rounds them one way, so strokes come out a pixel lopsided
    // here and there. Each pixel is decided by its centre instead: lit when it
    // lies nearer than half the width to the segment, measured from the middle,
    // so that pixels mirrored about it get the same sums.
    const double radius = width / 2;
    const double length2 = half.x() * half.x() + half.y() * half.y();
    const QColor colour = ToQColor(Pen.Color);
    if (colour.alpha() == 0) return;
    const QRect area =
        PixelsAround(middle, std::abs(half.x()) + radius, std::abs(half.y()) + radius);
    for (int py = area.top(); py <= area.bottom(); ++py) {
        const double v = py + 0.5 - middle.y();
        for (int px = area.left(); px <= area.right(); ++px) {
            const double u = px + 0.5 - middle.x();
            const double t =
                length2 > 0 ? std::clamp((u * half.x() + v * half.y()) / length2, -1.0, 1.0) : 0.0;
            const double du = u - t * half.x(), dv = v - t * half.y();
            if (du * du + dv * dv < radius * radius) image.setPixel(px, py, colour.rgb());
        }
    }
}

void TCanvas::FillRect(const TRect& rect) {
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
    ExactPainter painter(image);
    painter.fillRect(DeviceArea(rect.Left, rect.Top, rect.Right, rect.Bottom),
                     ToQColor(Brush.Color));
}

void TCanvas::FrameRect(const TRect& rect) {
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
    const QColor colour = ToQColor(Brush.Color);
    ExactPainter painter(image);
    painter.fillRect(DeviceArea(rect.Left, rect.Top, rect.Right, rect.Top + 1), colour);
    painter.fillRect(DeviceArea(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom), colour);
    painter.fillRect(DeviceArea(rect.Left, rect.Top, rect.Left + 1, rect.Bottom), colour);
    painter.fillRect(DeviceArea(rect.Right - 1, rect.Top, rect.Right, rect.Bottom), colour);
}

void TCanvas::Ellipse(const TRect& rect) {
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
    // Through the centres of the rectangle's outermost pixels, half a pixel
    // inside its device area on every side.
    const QPointF middle = DeviceMiddle(rect.Left, rect.Top, rect.Right, rect.Bottom);
    const QPointF half((rect.Right - rect.Left - 1) * scale / 2,
                       (rect.Bottom - rect.Top - 1) * scale / 2);
    const double width = DeviceWidth(Pen.Width);
    if (scale == 1.0) {
        // QPainter's own 1-pixel ellipse is lopsided; filling the stroke's outline
        // instead gives a mirror-symmetric ring for every pen width.
        QPainterPath outline;
        outline.addEllipse(QRectF(middle - half, middle + half));
        QPainterPathStroker stroker;
        stroker.setWidth(width);
        ExactPainter painter(image);
        painter.fillPath(outline, ToQColor(Brush.Color));
        painter.fillPath(stroker.createStroke(outline), ToQColor(Pen.Color));
        return;
    }
    // At device resolution Qt's curves come out a pixel lopsided here and there,
    // so each pixel is decided by where its centre lies: inside the ellipse
    // shrunk by half the pen's width it is the brush's, inside the one grown by
    // it the pen's. The same sums for pixels mirrored about the middle keep the
    // ring symmetric.
    const auto inside = [](double u, double v, double a, double b) {
        return a > 0 && b > 0 && (u / a) * (u / a) + (v / b) * (v / b) < 1.0;
    };
    const QColor brush = ToQColor(Brush.Color), pen = ToQColor(Pen.Color);
    const double outerX = half.x() + width / 2, outerY = half.y() + width / 2;
    const double innerX = half.x() - width / 2, innerY = half.y() - width / 2;
    const QRect area = PixelsAround(middle, outerX, outerY);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const double v = y + 0.5 - middle.y();
        for (int x = area.left(); x <= area.right(); ++x) {
            const double u = x + 0.5 - middle.x();
            if (!inside(u, v, outerX, outerY)) continue;
            const QColor& colour = inside(u, v, innerX, innerY) ? brush : pen;
            // clNone paints nothing.
            if (colour.alpha() != 0) image.setPixel(x, y, colour.rgb());
        }
    }
}

TColor TCanvas::Pixels(int x, int y) const {
    // The last device pixel of the area: at the image's top and left edges the
    // first one can lie off it.
    const int dx = Device(x + 1) - 1, dy = Device(y + 1) - 1;
    if (!image.valid(dx, dy) || dx < Device(x) || dy < Device(y)) return clNone;
    return FromQColor(QColor::fromRgb(image.pixel(dx, dy)));
}
