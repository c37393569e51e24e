#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <vector>

#include "GridObject.h"
#include "ImageProbe.h"
#include "TCanvas.h"

using probe::kUntouched;

namespace {

constexpr int L = 5, T = 5;
constexpr TColor kGrey = 0x808080;

// The pixels of vertical lines at xs covering y from yFirst to yLast and of
// horizontal lines at ys covering x from xFirst to xLast, all inclusive.
struct Lines {
    std::vector<int> xs;
    int yFirst, yLast;
    std::vector<int> ys;
    int xFirst, xLast;

    bool Covers(int x, int y) const {
        for (int lx : xs) {
            if (x == lx && y >= yFirst && y <= yLast) return true;
        }
        for (int ly : ys) {
            if (y == ly && x >= xFirst && x <= xLast) return true;
        }
        return false;
    }
};

void ExpectOnly(const QImage& image, const Lines& lines, TColor colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ASSERT_EQ(probe::At(image, x, y), lines.Covers(x, y) ? colour : kUntouched)
                << "at (" << x << ", " << y << ")" << probe::Picture(image);
        }
    }
}

// Whether the part of image inside area mirrors onto itself left to right and
// top to bottom: a mark centred in its cell does.
bool CentredIn(const QImage& image, const QRect& area) {
    const QImage part = image.copy(area);
    return probe::MirrorsX(part, area.width() - 1) && probe::MirrorsY(part, area.height() - 1);
}

// Whether image and before differ only inside area.
bool ChangedOnlyInside(const QImage& image, const QImage& before, const QRect& area) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!area.contains(x, y) && image.pixel(x, y) != before.pixel(x, y)) return false;
        }
    }
    return true;
}

// One cell on one of two grids, with where its marks must land.
struct MarkCase {
    const char* name;
    GridObject grid;
    std::int16_t col, row;
    QRect inside;          // the cell's pixels between its lines
    int centreX, centreY;  // the pixel a ring reads back
    probe::Box mark;       // the pixels a ring or a cross of width 5 reaches
    int x1, y1, x2, y2;    // the cross's end points
};

std::vector<MarkCase> MarkCases() {
    return {
        // Square cells of 30: cell (1, 2) is x = L + 31 .. L + 59, y = T + 61 .. T + 89.
        {"square", GridObject(L, T, 3, 3, 30, 30), 1, 2, QRect(L + 31, T + 61, 29, 29), L + 45,
         T + 75, probe::Box{L + 33, T + 63, L + 57, T + 87}, L + 35, T + 65, L + 55, T + 85},
        // Cells of 25 x 40: cell (2, 1) is x = 61 .. 84, y = 61 .. 99; its ring's
        // rectangle 65, 65, 81, 96 has an even width and an odd height.
        {"tall", GridObject(10, 20, 4, 2, 25, 40), 2, 1, QRect(61, 61, 24, 39), 73, 80,
         probe::Box{63, 63, 82, 97}, 65, 65, 80, 95},
    };
}

}  // namespace

TEST(GridDrawing, GridLinesMeetAtEveryCornerWithAllBorders) {
    QImage image = probe::MakeImage(110, 110);
    TCanvas canvas(image);
    GridObject(L, T, 3, 3, 30, 30).DrawGrid(canvas);
    ExpectOnly(
        image,
        Lines{{L, L + 30, L + 60, L + 90}, T, T + 90, {T, T + 30, T + 60, T + 90}, L, L + 90},
        clBlack);

    // Different counts and sizes across and down.
    QImage wideImage = probe::MakeImage(120, 50);
    TCanvas wideCanvas(wideImage);
    GridObject(10, 20, 4, 2, 25, 12).DrawGrid(wideCanvas);
    ExpectOnly(wideImage, Lines{{10, 35, 60, 85, 110}, 20, 44, {20, 32, 44}, 10, 110}, clBlack);
}

TEST(GridDrawing, GridUsesTheCurrentPen) {
    QImage image = probe::MakeImage(40, 40);
    TCanvas canvas(image);
    canvas.Pen.Color = clRed;
    GridObject(L, T, 2, 2, 10, 10).DrawGrid(canvas);
    ExpectOnly(image, Lines{{L, L + 10, L + 20}, T, T + 20, {T, T + 10, T + 20}, L, L + 20}, clRed);
}

TEST(GridDrawing, LeftOutBordersLeaveTheirPixelsBlank) {
    struct Case {
        std::uint8_t bits;
        Lines lines;
    };
    const Case cases[] = {
        {GridObject::kOmitLeft | GridObject::kOmitBottom,
         Lines{{L + 30, L + 60, L + 90}, T, T + 89, {T, T + 30, T + 60}, L + 1, L + 90}},
        {GridObject::kOmitTop | GridObject::kOmitRight,
         Lines{{L, L + 30, L + 60}, T + 1, T + 90, {T + 30, T + 60, T + 90}, L, L + 89}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "omitBorders 0x" << std::hex << int{c.bits});
        QImage image = probe::MakeImage(110, 110);
        TCanvas canvas(image);
        GridObject grid(L, T, 3, 3, 30, 30);
        grid.omitBorders = c.bits;
        grid.UpdateLineRanges();
        grid.DrawGrid(canvas);
        ExpectOnly(image, c.lines, clBlack);
    }
}

TEST(GridDrawing, PaintCellCoversExactlyTheInsideOrItsFrame) {
    for (const MarkCase& c : MarkCases()) {
        SCOPED_TRACE(c.name);
        const QRect& in = c.inside;
        const probe::Box insideBox{in.left(), in.top(), in.right(), in.bottom()};

        QImage filled = probe::MakeImage(120, 110);
        TCanvas fillCanvas(filled);
        c.grid.PaintCell(fillCanvas, c.col, c.row, clWhite, true);
        EXPECT_EQ(probe::BoundsOf(filled, clWhite), insideBox);
        EXPECT_EQ(probe::CountOf(filled, clWhite), in.width() * in.height());

        QImage framed = probe::MakeImage(120, 110);
        TCanvas frameCanvas(framed);
        c.grid.PaintCell(frameCanvas, c.col, c.row, clBlue, false);
        EXPECT_EQ(probe::BoundsOf(framed, clBlue), insideBox);
        EXPECT_EQ(probe::CountOf(framed, clBlue), 2 * in.width() + 2 * (in.height() - 2));
    }
}

TEST(GridDrawing, RingIsCentredFiveInsideTheLinesAndFilledWithTheCentreColour) {
    for (const MarkCase& c : MarkCases()) {
        SCOPED_TRACE(c.name);
        QImage image = probe::MakeImage(120, 110);
        TCanvas canvas(image);
        c.grid.DrawGrid(canvas);
        c.grid.PaintCell(canvas, c.col, c.row, clWhite, true);
        // A red pixel where the ring reads back: the ring's inside takes red only
        // if the ring reads exactly this pixel.
        image.setPixel(c.centreX, c.centreY, ToQColor(clRed).rgb());
        const QImage before = image.copy();
        canvas.Pen.Color = kGrey;
        canvas.Pen.Width = 2;

        c.grid.DrawRing(canvas, c.col, c.row, clBlue);

        EXPECT_EQ(canvas.Pen.Color, kGrey);
        EXPECT_EQ(canvas.Pen.Width, 2);
        EXPECT_EQ(probe::BoundsOf(image, clBlue), c.mark) << probe::Picture(image);
        EXPECT_GT(probe::CountOf(image, clRed), 20) << "the inside is filled with the centre's red";
        EXPECT_EQ(probe::At(image, c.centreX, c.centreY), clRed);
        // The outline passes 5 pixels inside each of the cell's lines ...
        EXPECT_EQ(probe::At(image, c.x1, (c.y1 + c.y2) / 2), clBlue);
        EXPECT_EQ(probe::At(image, c.x2, (c.y1 + c.y2) / 2), clBlue);
        EXPECT_EQ(probe::At(image, (c.x1 + c.x2) / 2, c.y1), clBlue);
        EXPECT_EQ(probe::At(image, (c.x1 + c.x2) / 2, c.y2), clBlue);
        // ... leaves the cell's corners white and touches nothing outside the cell.
        EXPECT_EQ(probe::At(image, c.inside.left(), c.inside.top()), clWhite);
        EXPECT_EQ(probe::At(image, c.inside.right(), c.inside.bottom()), clWhite);
        EXPECT_TRUE(ChangedOnlyInside(image, before, c.inside));
        EXPECT_TRUE(CentredIn(image, c.inside)) << probe::Picture(image.copy(c.inside));
    }
}

TEST(GridDrawing, CrossJoinsPointsFiveInsideTheLinesAndSpansLikeTheRing) {
    for (const MarkCase& c : MarkCases()) {
        SCOPED_TRACE(c.name);
        QImage image = probe::MakeImage(120, 110);
        TCanvas canvas(image);
        c.grid.DrawGrid(canvas);
        c.grid.PaintCell(canvas, c.col, c.row, clWhite, true);
        const QImage before = image.copy();
        canvas.Pen.Color = kGrey;
        canvas.Pen.Width = 2;

        c.grid.DrawCross(canvas, c.col, c.row, clRed);

        EXPECT_EQ(canvas.Pen.Color, kGrey);
        EXPECT_EQ(canvas.Pen.Width, 2);
        for (auto [x, y] : {std::pair{c.x1, c.y1}, {c.x2, c.y2}, {c.x1, c.y2}, {c.x2, c.y1}}) {
            EXPECT_EQ(probe::At(image, x, y), clRed) << "stroke end (" << x << ", " << y << ")";
        }
        EXPECT_EQ(probe::BoundsOf(image, clRed), c.mark) << probe::Picture(image);
        // Between the arms the cell stays white.
        EXPECT_EQ(probe::At(image, (c.x1 + c.x2) / 2, c.y1), clWhite);
        EXPECT_EQ(probe::At(image, c.x1, (c.y1 + c.y2) / 2), clWhite);
        EXPECT_TRUE(ChangedOnlyInside(image, before, c.inside));
        EXPECT_TRUE(CentredIn(image, c.inside)) << probe::Picture(image.copy(c.inside));
    }
}
