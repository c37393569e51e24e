#pragma once

#include <cstdint>

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRgb>

class QColor;
class QImage;

// Colours as the board's drawing code names them: 0x00BBGGRR for plain colours.
// Values with a flag in the top byte stand for a colour of the running platform
// that is only resolved when it is painted (see ToQColor).
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clRed = 0x0000FF;
// No colour: what Pixels reports off the image; a brush or pen of it paints nothing.
inline constexpr TColor clNone = 0x1FFFFFFF;

// The face colour of windows and buttons, the background of the forms.
extern const TColor clBtnFace;

// The Qt colour a TColor paints with: plain colours as they are, clBtnFace as the
// application palette's window colour, clNone fully transparent.
QColor ToQColor(TColor color);
// The plain TColor of a Qt colour; its alpha is dropped.
TColor FromQColor(const QColor& color);

// A rectangle whose right and bottom edges lie outside it: it covers
// Left <= x < Right and Top <= y < Bottom.
struct TRect {
    int Left, Top, Right, Bottom;
};

// The surface the board is drawn on: a pen, a brush, a current position and five
// drawing operations with exact pixel results, written straight into the pixels
// of a QImage. It is the one place that knows how those results are obtained, so
// that the board's drawing code reads as plain line and rectangle operations and
// can be checked pixel by pixel on an image, without a window.
//
// Coordinates are always logical pixels. On a screen with a device pixel ratio
// (scale) other than 1 the image holds device pixels, and logical pixel x covers
// the device pixels d whose position d / scale rounds to x: the columns from
// ceil((x - 1/2) * scale) up to, not including, ceil((x + 1/2) * scale), rows
// alike. That is where Qt puts the pointer, whose position it reports rounded to
// a whole logical pixel, so a click lands on the logical pixel whose device
// pixels were painted under it. Qt applies the rule to the whole window, so an
// image of part of it knows where that part lies: for an area at origin (in the
// window's logical pixels) the image holds DeviceArea(area, scale), its first
// pixel that device pixel of the window, and the canvas's logical pixel x is the
// window's logical pixel origin + x.
//
// Each shape has one way onto the pixels, at every scale. Rectangles and 1-pixel
// lines paint exactly the device pixels of the logical pixels they cover, so
// neighbouring shapes still meet without a gap or an overlap, and a 1-pixel line
// is a whole number of device pixels thick. Wide lines and ellipses are laid
// through the middles of those device areas, with the pen width scaled and
// rounded to whole device pixels, and each device pixel is decided by where its
// centre lies, so their edges are as smooth as the screen allows and mirrored
// pixels always get the same answer. At scale 1 this is the plain pixel grid.
class TCanvas {
public:
    // Draws into image, which must be Format_RGB32 and outlive the canvas; scale
    // is the number of device pixels per logical pixel along each axis (below 1
    // it counts as 1), and origin the position of the image's area in its
    // window, in logical pixels.
    explicit TCanvas(QImage& image, double scale = 1.0, QPoint origin = QPoint());

    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // Always solid; a width below 1 counts as 1.
    struct TPen {
        TColor Color = clBlack;
        int Width = 1;
    } Pen;
    struct TBrush {
        TColor Color = clWhite;
    } Brush;

    void MoveTo(int x, int y);
    // From the current position to (x, y), which becomes the current position.
    // A 1-pixel pen draws the start pixel and leaves the end pixel out, so lines
    // drawn end to end never paint a pixel twice. A wider pen strokes a solid band
    // of its width centred on the segment, with round ends.
    void LineTo(int x, int y);
    // Every pixel of rect, in the brush colour.
    void FillRect(const TRect& rect);
    // The outermost pixels of rect, one pixel wide, in the brush colour.
    void FrameRect(const TRect& rect);
    // The ellipse inscribed in rect: its outline runs through the centres of the
    // outermost pixels of rect and is stroked with the pen centred on it; the
    // inside is filled with the brush. Symmetric within rect for odd pen widths.
    void Ellipse(const TRect& rect);
    // The colour the pixel shows now (at scale other than 1, that of the last
    // device pixel of its area); clNone off the image.
    TColor Pixels(int x, int y) const;

    // The first device pixel of logical pixel v at scale.
    static int DeviceEdge(int v, double scale);
    // The logical pixel whose device area holds the pointer at position, in
    // logical coordinates, rounded to whole pixels (as Qt reports it) or not.
    static int LogicalPixel(double position);
    // Every device pixel that the logical area (in window coordinates) reaches
    // into, in the window's device pixels: the image that paints the area.
    static QRect DeviceArea(const QRect& area, double scale);

private:
    int DeviceX(int x) const { return DeviceEdge(x + origin.x(), scale) - deviceOrigin.x(); }
    int DeviceY(int y) const { return DeviceEdge(y + origin.y(), scale) - deviceOrigin.y(); }
    // The device pixels of the logical pixels left <= x < right, top <= y < bottom.
    QRect DeviceRect(int left, int top, int right, int bottom) const;
    // The middle of that device area.
    QPointF DeviceMiddle(int left, int top, int right, int bottom) const;
    // The image's device pixels within reachX and reachY of middle, in device
    // coordinates: those a shape centred there can touch.
    QRect PixelsAround(const QPointF& middle, double reachX, double reachY) const;
    // A wide pen's width in whole device pixels.
    double DeviceWidth(int width) const;
    // Paints area (device pixels, clipped to the image) in colour.
    void Fill(const QRect& area, QRgb colour);
    // The pen's stroke, round at both ends, of the segment from middle - half to
    // middle + half, in device coordinates.
    void StrokeSegment(const QPointF& middle, const QPointF& half, double width);

    QImage& image;
    double scale;
    QPoint origin;
    QPoint deviceOrigin;
    int currentX = 0;
    int currentY = 0;
};
