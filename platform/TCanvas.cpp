#include "TCanvas.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPalette>
#include <QPen>
#include <QRegion>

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

// Pixel (x, y) covers the square from (x, y) to (x + 1, y + 1); shapes are laid
// through pixel centres so that wide strokes come out centred on their pixels.
QPointF Centre(int x, int y) {
    return QPointF(x + 0.5, y + 0.5);
}

}  // namespace

TCanvas::TCanvas(QImage& image) : image(image) {}

void TCanvas::MoveTo(int x, int y) {
    currentX = x;
    currentY = y;
}

void TCanvas::LineTo(int x, int y) {
    ExactPainter painter(image);
    if (Pen.Width <= 1) {
        // Qt's 1-pixel line lights both end pixels, and its flat cap drops the end
        // with the larger coordinate rather than the end point; clipping the end
        // pixel away leaves the start drawn and the end undrawn in every direction.
        painter.setClipRegion(QRegion(image.rect()).subtracted(QRegion(x, y, 1, 1)));
        QPen pen(ToQColor(Pen.Color), 1);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawLine(QPoint(currentX, currentY), QPoint(x, y));
    } else {
        painter.setPen(
            QPen(ToQColor(Pen.Color), Pen.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(QLineF(Centre(currentX, currentY), Centre(x, y)));
    }
    MoveTo(x, y);
}

void TCanvas::FillRect(const TRect& rect) {
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
    ExactPainter painter(image);
    painter.fillRect(QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top),
                     ToQColor(Brush.Color));
}

void TCanvas::FrameRect(const TRect& rect) {
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
    const int width = rect.Right - rect.Left;
    const int height = rect.Bottom - rect.Top;
    const QColor colour = ToQColor(Brush.Color);
    ExactPainter painter(image);
    painter.fillRect(QRect(rect.Left, rect.Top, width, 1), colour);
    painter.fillRect(QRect(rect.Left, rect.Bottom - 1, width, 1), colour);
    painter.fillRect(QRect(rect.Left, rect.Top, 1, height), colour);
    painter.fillRect(QRect(rect.Right - 1, rect.Top, 1, height), colour);
}

void TCanvas::Ellipse(const TRect& rect) {
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
    QPainterPath outline;
    outline.addEllipse(
        QRectF(Centre(rect.Left, rect.Top), Centre(rect.Right - 1, rect.Bottom - 1)));
    // QPainter's own 1-pixel ellipse is lopsided; filling the stroke's outline
    // instead gives a mirror-symmetric ring for every pen width.
    QPainterPathStroker stroker;
    stroker.setWidth(Pen.Width <= 1 ? 1 : Pen.Width);
    ExactPainter painter(image);
    painter.fillPath(outline, ToQColor(Brush.Color));
    painter.fillPath(stroker.createStroke(outline), ToQColor(Pen.Color));
}

TColor TCanvas::Pixels(int x, int y) const {
    if (!image.valid(x, y)) return clNone;
    return FromQColor(QColor::fromRgb(image.pixel(x, y)));
}
