#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPointF>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "ImageProbe.h"
#include "TCanvas.h"

using probe::kUntouched;

TEST(Colours, PlainColoursMapToTheirRgbAndBack) {
    struct Case {
        TColor colour;
        QColor rgb;
    };
    for (const Case& c : {Case{clBlack, QColor(0, 0, 0)}, Case{clWhite, QColor(255, 255, 255)},
                          Case{clBlue, QColor(0, 0, 255)}, Case{clRed, QColor(255, 0, 0)},
                          Case{0x123456, QColor(0x56, 0x34, 0x12)}}) {
        EXPECT_EQ(ToQColor(c.colour), c.rgb) << std::hex << c.colour;
        EXPECT_EQ(FromQColor(c.rgb), c.colour) << std::hex << c.colour;
    }
}

TEST(Colours, ButtonFaceIsThePaletteWindowColour) {
    for (TColor plain : {clBlack, clWhite, clBlue, clRed})
        EXPECT_NE(clBtnFace, plain);
    EXPECT_EQ(ToQColor(clBtnFace), QGuiApplication::palette().color(QPalette::Window));
}

TEST(Canvas, PixelsReadsWhatIsDrawnAndNothingOffTheImage) {
    QImage image = probe::MakeImage(4, 3);
    TCanvas canvas(image);
    EXPECT_EQ(canvas.Pixels(0, 0), kUntouched);
    image.setPixel(3, 2, ToQColor(clRed).rgb());
    EXPECT_EQ(canvas.Pixels(3, 2), clRed);
    EXPECT_EQ(canvas.Pixels(-1, 0), clNone);
    EXPECT_EQ(canvas.Pixels(4, 0), clNone);
    EXPECT_EQ(canvas.Pixels(0, 3), clNone);
}

// A 1-pixel line in each of the eight directions, and steep and shallow ones.
TEST(Canvas, ThinLineDrawsItsStartAndLeavesOutItsEnd) {
    const int sx = 10, sy = 10;
    for (auto [dx, dy] : {std::pair{6, 0},
                          {-6, 0},
                          {0, 6},
                          {0, -6},
                          {6, 6},
                          {-6, -6},
                          {6, -6},
                          {-6, 6},
                          {6, 2},
                          {-2, 6},
                          {1, 0},
                          {0, -1}}) {
        SCOPED_TRACE(testing::Message() << "to (" << sx + dx << ", " << sy + dy << ")");
        QImage image = probe::MakeImage(21, 21);
        TCanvas canvas(image);
        canvas.MoveTo(sx, sy);
        canvas.LineTo(sx + dx, sy + dy);
        EXPECT_EQ(probe::At(image, sx, sy), clBlack);
        EXPECT_EQ(probe::At(image, sx + dx, sy + dy), kUntouched) << probe::Picture(image);
        // One pixel for each step along the major axis, all of them the pen's.
        const int steps = std::max(std::abs(dx), std::abs(dy));
        EXPECT_EQ(probe::CountOf(image, clBlack), steps);
        EXPECT_EQ(probe::CountOf(image, kUntouched), 21 * 21 - steps);
    }
}

TEST(Canvas, LinesFollowOnFromTheCurrentPosition) {
    QImage image = probe::MakeImage(10, 10);
    TCanvas canvas(image);
    canvas.Pen.Color = clBlue;
    canvas.MoveTo(2, 2);
    canvas.LineTo(7, 2);
    canvas.LineTo(7, 7);
    canvas.LineTo(2, 7);
    canvas.LineTo(2, 2);
    // A closed square, each corner drawn once by the side that starts there.
    EXPECT_EQ(probe::CountOf(image, clBlue), 20) << probe::Picture(image);
    EXPECT_EQ(probe::BoundsOf(image, clBlue), (probe::Box{2, 2, 7, 7}));
    canvas.MoveTo(5, 5);
    canvas.LineTo(5, 5);
    EXPECT_EQ(probe::At(image, 5, 5), kUntouched) << "a line to its own start draws nothing";
}

TEST(Canvas, FillRectCoversLeftAndTopButNotRightAndBottom) {
    QImage image = probe::MakeImage(12, 10);
    TCanvas canvas(image);
    canvas.Brush.Color = clRed;
    canvas.FillRect(TRect{3, 2, 8, 6});
    EXPECT_EQ(probe::BoundsOf(image, clRed), (probe::Box{3, 2, 7, 5}));
    EXPECT_EQ(probe::CountOf(image, clRed), 5 * 4);

    canvas.Brush.Color = clBlue;
    canvas.FillRect(TRect{5, 5, 5, 9});
    canvas.FillRect(TRect{5, 5, 9, 5});
    canvas.FillRect(TRect{9, 9, 5, 5});
    EXPECT_EQ(probe::CountOf(image, clBlue), 0) << "empty rectangles paint nothing";
}

TEST(Canvas, FrameRectPaintsTheOutermostPixelsOnly) {
    QImage image = probe::MakeImage(12, 10);
    TCanvas canvas(image);
    canvas.Brush.Color = clWhite;
    canvas.FillRect(TRect{3, 2, 8, 7});
    canvas.Brush.Color = clRed;
    canvas.FrameRect(TRect{3, 2, 8, 7});
    EXPECT_EQ(probe::BoundsOf(image, clRed), (probe::Box{3, 2, 7, 6}));
    EXPECT_EQ(probe::CountOf(image, clRed), 2 * 5 + 2 * 3) << probe::Picture(image);
    EXPECT_EQ(probe::BoundsOf(image, clWhite), (probe::Box{4, 3, 6, 5}));
    EXPECT_EQ(probe::CountOf(image, clWhite), 3 * 3);
}

// Wide lines of odd width: a band of that width across the segment, round at
// both ends, and the same seen from either end.
TEST(Canvas, WideLineIsABandCentredOnTheSegment) {
    struct Case {
        int x1, y1, x2, y2;
    };
    for (int width : {3, 5}) {
        const int half = width / 2;
        for (const Case& c :
             {Case{8, 20, 32, 20}, Case{20, 32, 20, 8}, Case{8, 8, 32, 32}, Case{8, 32, 32, 8}}) {
            SCOPED_TRACE(testing::Message() << "width " << width << " from (" << c.x1 << ", "
                                            << c.y1 << ") to (" << c.x2 << ", " << c.y2 << ")");
            QImage image = probe::MakeImage(41, 41);
            TCanvas canvas(image);
            canvas.Pen.Color = clBlue;
            canvas.Pen.Width = width;
            canvas.MoveTo(c.x1, c.y1);
            canvas.LineTo(c.x2, c.y2);
            EXPECT_EQ(probe::At(image, c.x1, c.y1), clBlue);
            EXPECT_EQ(probe::At(image, c.x2, c.y2), clBlue) << "a wide stroke reaches its end";
            EXPECT_EQ(probe::BoundsOf(image, clBlue),
                      (probe::Box{std::min(c.x1, c.x2) - half, std::min(c.y1, c.y2) - half,
                                  std::max(c.x1, c.x2) + half, std::max(c.y1, c.y2) + half}))
                << probe::Picture(image);
            // Centred: turned half round about the segment's middle, and mirrored
            // across the segment's own line, the band stays the same.
            const int sx = c.x1 + c.x2, sy = c.y1 + c.y2;
            EXPECT_TRUE(probe::MapsOntoItself(image, [=](int x, int y) {
                return std::pair{sx - x, sy - y};
            })) << probe::Picture(image);
            // Along the segment (dx, dy), each a unit or 0, the mirror swaps the
            // parts across and along it.
            const int dx = (c.x2 > c.x1) - (c.x2 < c.x1), dy = (c.y2 > c.y1) - (c.y2 < c.y1);
            EXPECT_TRUE(probe::MapsOntoItself(image, [=](int x, int y) {
                const int u = x - c.x1, v = y - c.y1;
                if (dx == 0) return std::pair{c.x1 - u, y};
                if (dy == 0) return std::pair{x, c.y1 - v};
                // Diagonal: across the line y - y1 = (dy / dx) (x - x1).
                return std::pair{c.x1 + dx * dy * v, c.y1 + dx * dy * u};
            })) << probe::Picture(image);
        }
    }
    // Straight across the middle of a horizontal band: exactly its width.
    QImage image = probe::MakeImage(41, 41);
    TCanvas canvas(image);
    canvas.Pen.Width = 5;
    canvas.MoveTo(8, 20);
    canvas.LineTo(32, 20);
    for (int y = 0; y < 41; ++y) {
        EXPECT_EQ(probe::At(image, 20, y), y >= 18 && y <= 22 ? clBlack : kUntouched) << y;
    }
}

// The outline lies on the rectangle's outermost pixels with a 1-pixel pen and
// spreads evenly to both sides of them with a wider one; the inside is the brush's.
TEST(Canvas, EllipseOutlineIsCentredOnTheRectangleAndSymmetric) {
    for (int width : {1, 3, 5}) {
        for (TRect rect : {TRect{10, 10, 31, 31}, TRect{10, 10, 30, 30}, TRect{8, 12, 33, 27}}) {
            SCOPED_TRACE(testing::Message() << "width " << width << " rect " << rect.Left << ","
                                            << rect.Top << "," << rect.Right << "," << rect.Bottom);
            QImage image = probe::MakeImage(41, 41);
            TCanvas canvas(image);
            canvas.Pen.Color = clBlue;
            canvas.Pen.Width = width;
            canvas.Brush.Color = clRed;
            canvas.Ellipse(rect);
            const int half = width / 2;
            EXPECT_EQ(probe::BoundsOf(image, clBlue),
                      (probe::Box{rect.Left - half, rect.Top - half, rect.Right - 1 + half,
                                  rect.Bottom - 1 + half}))
                << probe::Picture(image);
            EXPECT_TRUE(probe::MirrorsX(image, rect.Left + rect.Right - 1))
                << probe::Picture(image);
            EXPECT_TRUE(probe::MirrorsY(image, rect.Top + rect.Bottom - 1))
                << probe::Picture(image);
            EXPECT_EQ(probe::At(image, (rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2),
                      clRed);
            // The corners of the rectangle lie outside the ellipse.
            EXPECT_EQ(probe::At(image, rect.Left, rect.Top), kUntouched);
            EXPECT_EQ(probe::At(image, rect.Right - 1, rect.Bottom - 1), kUntouched);
        }
    }
}

// At a device pixel ratio other than 1 the image holds device pixels.
class ScaledCanvas : public testing::TestWithParam<double> {};

INSTANTIATE_TEST_SUITE_P(Ratios, ScaledCanvas, testing::Values(2.0, 1.5, 1.25, 1.1),
                         [](const testing::TestParamInfo<double>& info) {
                             return "x" + std::to_string(static_cast<int>(info.param * 100));
                         });

// A pointer at a device pixel finds the logical pixel whose device area holds it.
TEST_P(ScaledCanvas, PointerPositionsMapBackToTheirLogicalPixels) {
    const double scale = GetParam();
    EXPECT_LE(TCanvas::DeviceEdge(0, scale), 0);
    for (int x = 0; x < 300; ++x) {
        const int first = TCanvas::DeviceEdge(x, scale), end = TCanvas::DeviceEdge(x + 1, scale);
        ASSERT_GE(end - first, 1) << x;
        // Device pixels left of the image do not exist.
        for (int d = std::max(first, 0); d < end; ++d) {
            // Qt reports a device pixel's position divided by the ratio, and
            // rounds it to a whole logical pixel.
            ASSERT_EQ(TCanvas::LogicalPixel(d / scale), x) << "device pixel " << d;
            ASSERT_EQ(TCanvas::LogicalPixel(std::round(d / scale)), x) << "device pixel " << d;
        }
    }
}

// Rectangles, frames and straight 1-pixel lines paint exactly the device pixels
// of the logical pixels they paint at scale 1: each picture is the other one
// looked up through the logical pixel of every device pixel.
TEST_P(ScaledCanvas, StraightShapesCoverTheirPixelsDeviceAreas) {
    const double scale = GetParam();
    const auto draw = [](TCanvas& canvas) {
        canvas.Brush.Color = clWhite;
        canvas.FillRect(TRect{3, 2, 17, 11});
        canvas.Brush.Color = clRed;
        canvas.FrameRect(TRect{5, 4, 12, 9});
        // A small grid: lines that meet the white rectangle and each other.
        for (int k = 0; k <= 2; ++k) {
            canvas.MoveTo(2 + 7 * k, 1);
            canvas.LineTo(2 + 7 * k, 16);
            canvas.MoveTo(19, 1 + 7 * k);
            canvas.LineTo(2, 1 + 7 * k);
        }
    };
    QImage logical = probe::MakeImage(20, 18);
    TCanvas plain(logical);
    draw(plain);
    QImage device =
        probe::MakeImage(TCanvas::DeviceEdge(20, scale), TCanvas::DeviceEdge(18, scale));
    TCanvas scaled(device, scale);
    draw(scaled);
    for (int dy = 0; dy < device.height(); ++dy) {
        for (int dx = 0; dx < device.width(); ++dx) {
            const int x = TCanvas::LogicalPixel(dx / scale), y = TCanvas::LogicalPixel(dy / scale);
            ASSERT_EQ(probe::At(device, dx, dy), probe::At(logical, x, y))
                << "device pixel " << dx << "," << dy << probe::Picture(device);
        }
    }
    // Pixels reads a logical pixel back.
    EXPECT_EQ(scaled.Pixels(5, 4), clRed);
    EXPECT_EQ(scaled.Pixels(6, 5), clWhite);
    EXPECT_EQ(scaled.Pixels(20, 0), clNone);
}

// The marks' shapes, a cross of wide strokes and a wide ring, are stroked at
// device resolution: symmetric in device pixels, as wide as the pen scaled, and
// at ratio 2 not merely the scale-1 picture enlarged into 2 x 2 blocks.
TEST_P(ScaledCanvas, WideStrokesAreSymmetricInDevicePixels) {
    const double scale = GetParam();
    const int side = TCanvas::DeviceEdge(41, scale);
    // The device area of logical pixels 8 to 32 is centred on device pixel sum / 2.
    const int sum = TCanvas::DeviceEdge(8, scale) + TCanvas::DeviceEdge(33, scale) - 1;
    for (const bool ring : {false, true}) {
        SCOPED_TRACE(ring ? "ring" : "cross");
        QImage image = probe::MakeImage(side, side);
        TCanvas canvas(image, scale);
        canvas.Pen.Color = clBlue;
        canvas.Pen.Width = 5;
        canvas.Brush.Color = clWhite;
        if (ring) {
            canvas.Ellipse(TRect{8, 8, 33, 33});
        } else {
            canvas.MoveTo(8, 8);
            canvas.LineTo(32, 32);
            canvas.MoveTo(8, 32);
            canvas.LineTo(32, 8);
        }
        EXPECT_TRUE(probe::MirrorsX(image, sum)) << probe::Picture(image);
        EXPECT_TRUE(probe::MirrorsY(image, sum)) << probe::Picture(image);
        // Straight across the middle of the ring's left side: the pen's width in
        // device pixels.
        if (ring) {
            int band = 0;
            for (int x = 0; x < side / 2; ++x)
                band += probe::At(image, x, sum / 2) == clBlue;
            EXPECT_EQ(band, static_cast<int>(std::round(5 * scale)));
        }
        if (scale == 2.0) {
            int mixedBlocks = 0;
            for (int y = 0; y + 1 < side; y += 2) {
                for (int x = 0; x + 1 < side; x += 2) {
                    const TColor c = probe::At(image, x, y);
                    mixedBlocks += probe::At(image, x + 1, y) != c ||
                                   probe::At(image, x, y + 1) != c ||
                                   probe::At(image, x + 1, y + 1) != c;
                }
            }
            EXPECT_GT(mixedBlocks, 20) << "enlarged, not drawn at device resolution";
        }
    }
}

namespace {

// The canvas's pixel rules read literally: every device pixel of the image is
// decided on its own, from the logical pixel Qt puts the pointer on there and
// from where its centre lies, with no shortcut. The canvas must paint exactly
// this at every ratio and origin.
class LiteralCanvas {
public:
    LiteralCanvas(QImage& image, double scale, QPoint origin)
        : image(image),
          scale(scale),
          origin(origin),
          first(TCanvas::DeviceArea(QRect(origin, QSize(1, 1)), scale).topLeft()) {}

    void Fill(const TRect& r, TColor colour) {
        Each([&](int dx, int dy, double, double) {
            const QPoint p = LogicalOf(dx, dy);
            return p.x() >= r.Left && p.x() < r.Right && p.y() >= r.Top && p.y() < r.Bottom
                       ? std::optional<TColor>(colour)
                       : std::nullopt;
        });
    }
    void Frame(const TRect& r, TColor colour) {
        Each([&](int dx, int dy, double, double) {
            const QPoint p = LogicalOf(dx, dy);
            const bool inside =
                p.x() >= r.Left && p.x() < r.Right && p.y() >= r.Top && p.y() < r.Bottom;
            const bool edge =
                p.x() == r.Left || p.x() == r.Right - 1 || p.y() == r.Top || p.y() == r.Bottom - 1;
            return inside && edge ? std::optional<TColor>(colour) : std::nullopt;
        });
    }
    // One logical pixel per step along the major axis, start drawn, end not;
    // across it the pixel nearest the line, halves rounded up.
    void ThinLine(int x1, int y1, int x2, int y2, TColor colour) {
        const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
        std::vector<QPoint> pixels;
        const auto nearest = [steps](int i, int d) {
            const int sign = d < 0 ? -1 : 1;
            return sign * ((2 * i * std::abs(d) + steps) / (2 * steps));
        };
        const bool alongX = std::abs(x2 - x1) >= std::abs(y2 - y1);
        for (int i = 0; i < steps; ++i) {
            const int major = (alongX ? x2 - x1 : y2 - y1) > 0 ? i : -i;
            const int minor = nearest(i, alongX ? y2 - y1 : x2 - x1);
            pixels.push_back(alongX ? QPoint(x1 + major, y1 + minor)
                                    : QPoint(x1 + minor, y1 + major));
        }
        Each([&](int dx, int dy, double, double) {
            const QPoint p = LogicalOf(dx, dy);
            return std::find(pixels.begin(), pixels.end(), p) != pixels.end()
                       ? std::optional<TColor>(colour)
                       : std::nullopt;
        });
    }
    // Lit where the centre lies nearer than half the width (in whole device
    // pixels) to the segment between the middles of the end pixels' span.
    void WideLine(int x1, int y1, int x2, int y2, int width, TColor colour) {
        const QPointF middle =
            Middle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1);
        const QPointF half((x2 - x1) * scale / 2, (y2 - y1) * scale / 2);
        const QPointF a = middle - half, b = middle + half;
        const double radius = std::max(1.0, std::round(width * scale)) / 2;
        Each([&](int, int, double cx, double cy) {
            const QPointF c(cx, cy), ab = b - a;
            const double length2 = QPointF::dotProduct(ab, ab);
            const double t =
                length2 > 0 ? std::clamp(QPointF::dotProduct(c - a, ab) / length2, 0.0, 1.0) : 0;
            const QPointF d = c - (a + t * ab);
            return QPointF::dotProduct(d, d) < radius * radius ? std::optional<TColor>(colour)
                                                               : std::nullopt;
        });
    }
    // The pen's where the centre lies inside the ellipse through the outermost
    // pixels' centres grown by half the width, the brush's inside the one
    // shrunk by it.
    void Ellipse(const TRect& r, int width, TColor pen, TColor brush) {
        const QPointF middle = Middle(r.Left, r.Top, r.Right, r.Bottom);
        const double a = (r.Right - r.Left - 1) * scale / 2, b = (r.Bottom - r.Top - 1) * scale / 2;
        const double w = std::max(1.0, std::round(width * scale));
        const auto inside = [](double u, double v, double ha, double hb) {
            return ha > 0 && hb > 0 && u * u * (hb * hb) + v * v * (ha * ha) < ha * ha * (hb * hb);
        };
        Each([&](int, int, double cx, double cy) -> std::optional<TColor> {
            const double u = cx - middle.x(), v = cy - middle.y();
            if (inside(u, v, a - w / 2, b - w / 2)) return brush;
            if (inside(u, v, a + w / 2, b + w / 2)) return pen;
            return std::nullopt;
        });
    }

private:
    QPoint LogicalOf(int dx, int dy) const {
        return QPoint(TCanvas::LogicalPixel((dx + first.x()) / scale),
                      TCanvas::LogicalPixel((dy + first.y()) / scale)) -
               origin;
    }
    int DeviceX(int x) const { return TCanvas::DeviceEdge(x + origin.x(), scale) - first.x(); }
    int DeviceY(int y) const { return TCanvas::DeviceEdge(y + origin.y(), scale) - first.y(); }
    QPointF Middle(int left, int top, int right, int bottom) const {
        return QPointF((DeviceX(left) + DeviceX(right)) / 2.0,
                       (DeviceY(top) + DeviceY(bottom)) / 2.0);
    }
    template <typename Decide>
    void Each(Decide decide) {
        for (int dy = 0; dy < image.height(); ++dy) {
            for (int dx = 0; dx < image.width(); ++dx) {
                if (const std::optional<TColor> c = decide(dx, dy, dx + 0.5, dy + 0.5))
                    image.setPixel(dx, dy, ToQColor(*c).rgb());
            }
        }
    }

    QImage& image;
    double scale;
    QPoint origin;
    QPoint first;
};

}  // namespace

// Every shape the board uses and a few it does not, at every ratio the window
// tests run at and at two origins, against the literal reading.
TEST(Canvas, EveryDevicePixelFollowsTheLiteralRules) {
    for (const double scale : {1.0, 1.1, 1.2, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
        for (const QPoint origin : {QPoint(0, 0), QPoint(3, 18)}) {
            SCOPED_TRACE(testing::Message()
                         << "ratio " << scale << " origin " << origin.x() << "," << origin.y());
            const QRect device = TCanvas::DeviceArea(QRect(origin, QSize(64, 48)), scale);
            QImage drawn = probe::MakeImage(device.width(), device.height());
            QImage literal = drawn.copy();
            TCanvas canvas(drawn, scale, origin);
            LiteralCanvas rules(literal, scale, origin);

            canvas.Brush.Color = clWhite;
            canvas.FillRect(TRect{2, 3, 61, 45});
            rules.Fill(TRect{2, 3, 61, 45}, clWhite);
            canvas.Brush.Color = clRed;
            canvas.FrameRect(TRect{40, 30, 58, 44});
            rules.Frame(TRect{40, 30, 58, 44}, clRed);
            struct Line {
                int x1, y1, x2, y2, width;
            };
            for (const Line& l :
                 {Line{4, 1, 4, 46, 1}, Line{1, 20, 62, 20, 1}, Line{5, 5, 30, 14, 1},
                  Line{30, 40, 22, 2, 1}, Line{36, 45, 44, 41, 1}, Line{8, 8, 20, 20, 5},
                  Line{8, 20, 20, 8, 5}, Line{34, 6, 60, 10, 3}, Line{50, 40, 47, 12, 4},
                  Line{25, 30, 25, 42, 5}, Line{10, 30, 10, 30, 5}}) {
                canvas.Pen.Width = l.width;
                canvas.Pen.Color = l.width == 1 ? clBlack : clBlue;
                canvas.MoveTo(l.x1, l.y1);
                canvas.LineTo(l.x2, l.y2);
                if (l.width == 1) {
                    rules.ThinLine(l.x1, l.y1, l.x2, l.y2, clBlack);
                } else {
                    rules.WideLine(l.x1, l.y1, l.x2, l.y2, l.width, clBlue);
                }
            }
            for (const TRect& r :
                 {TRect{22, 4, 43, 25}, TRect{44, 12, 60, 29}, TRect{6, 26, 20, 46}}) {
                for (const int width : {5, 2}) {
                    canvas.Pen.Width = width;
                    canvas.Pen.Color = clBlue;
                    canvas.Brush.Color = width == 5 ? clWhite : clRed;
                    canvas.Ellipse(r);
                    rules.Ellipse(r, width, clBlue, canvas.Brush.Color);
                }
            }
            for (int dy = 0; dy < drawn.height(); ++dy) {
                for (int dx = 0; dx < drawn.width(); ++dx) {
                    ASSERT_EQ(probe::At(drawn, dx, dy), probe::At(literal, dx, dy))
                        << "device pixel " << dx << "," << dy << probe::Picture(drawn)
                        << probe::Picture(literal);
                }
            }
        }
    }
}
