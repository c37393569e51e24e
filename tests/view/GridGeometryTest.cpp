/*
 * Checks GridObject's arithmetic without painting: the edges worked out from a corner, cell counts
 * and cell sizes, the line ranges, and the mapping from a pixel to a cell. Edges and line ranges
 * are separate fields, so after a change of geometry or omitted borders UpdateLineRanges has to
 * run before the ranges are read. The expected numbers rest on one convention: n cells have n + 1
 * lines of one pixel, and the ranges end one past the last.
 */
#include <gtest/gtest.h>

#include "GridObject.h"

namespace {

// Off the origin and unequal, so that a forgotten offset or swapped axes would show in the
// expected numbers.
constexpr std::int16_t L = 5, T = 7;

}  // namespace

TEST(GridGeometry, ConstructionWorksOutTheLayoutAndDrawsEveryBorder) {
    const GridObject grid(L, T, 3, 3, 30, 30);
    EXPECT_EQ(grid.left, L);
    EXPECT_EQ(grid.top, T);
    EXPECT_EQ(grid.width, 90);
    EXPECT_EQ(grid.height, 90);
    EXPECT_EQ(grid.right, L + 90);
    EXPECT_EQ(grid.bottom, T + 90);
    EXPECT_EQ(grid.omitBorders, 0);
    EXPECT_EQ(grid.firstColumnLine, 0);
    EXPECT_EQ(grid.columnLineEnd, 4);
    EXPECT_EQ(grid.firstRowLine, 0);
    EXPECT_EQ(grid.rowLineEnd, 4);
    EXPECT_EQ(grid.lineLeft, L);
    EXPECT_EQ(grid.lineTop, T);
    // The last line lies on x = 5 + 90 = 95 and the range ends one pixel further, at 96.
    EXPECT_EQ(grid.lineRight, L + 91);
    EXPECT_EQ(grid.lineBottom, T + 91);

    // Columns and rows, widths and heights kept apart.
    const GridObject wide(10, 20, 4, 2, 25, 12);
    // 4 x 25 and 2 x 12; mixing up the axes would give 48 or 50.
    EXPECT_EQ(wide.width, 100);
    EXPECT_EQ(wide.height, 24);
    EXPECT_EQ(wide.right, 110);
    EXPECT_EQ(wide.bottom, 44);
    EXPECT_EQ(wide.columnLineEnd, 5);
    EXPECT_EQ(wide.rowLineEnd, 3);
    EXPECT_EQ(wide.lineRight, 111);
    EXPECT_EQ(wide.lineBottom, 45);
}

TEST(GridGeometry, SetGeometryLeavesTheLineRangesAlone) {
    GridObject grid(L, T, 3, 3, 30, 30);
    grid.SetGeometry(0, 0, 5, 4, 10, 20);
    EXPECT_EQ(grid.right, 50);
    EXPECT_EQ(grid.bottom, 80);
    // Still the 3 x 3 grid's ranges, ending at 96, although the right edge is now 50.
    EXPECT_EQ(grid.columnLineEnd, 4);
    EXPECT_EQ(grid.lineRight, L + 91);
    grid.UpdateLineRanges();
    EXPECT_EQ(grid.columnLineEnd, 6);
    EXPECT_EQ(grid.rowLineEnd, 5);
    EXPECT_EQ(grid.lineRight, 51);
    EXPECT_EQ(grid.lineBottom, 81);
}

// Leaving out the left or top border raises that range's first line and start pixel by one;
// leaving out the right or bottom one lowers its ends by one. Bits combine: 0xA0 is 0x80 with
// 0x20, so the column lines go from 0..4 to 1..3 and the rows stay as they were.
TEST(GridGeometry, EachHighBitLeavesOutOneBorder) {
    struct Case {
        std::uint8_t bits;
        std::int16_t firstColumnLine, columnLineEnd, firstRowLine, rowLineEnd;
        std::int16_t lineLeft, lineTop, lineRight, lineBottom;
    };
    // Grid (5, 7), 3 x 2 cells of 30 x 20: right 95, bottom 47.
    const Case cases[] = {
        {0x00, 0, 4, 0, 3, 5, 7, 96, 48}, {0x80, 1, 4, 0, 3, 6, 7, 96, 48},  // left
        {0x40, 0, 4, 1, 3, 5, 8, 96, 48},                                    // top
        {0x20, 0, 3, 0, 3, 5, 7, 95, 48},                                    // right
        {0x10, 0, 4, 0, 2, 5, 7, 96, 47},                                    // bottom
        {0xA0, 1, 3, 0, 3, 6, 7, 95, 48},                                    // left and right
        {0x50, 0, 4, 1, 2, 5, 8, 96, 47},                                    // top and bottom
        {0xF0, 1, 3, 1, 2, 6, 8, 95, 47},                                    // all four
        {0x0F, 0, 4, 0, 3, 5, 7, 96, 48},  // the low bits mean nothing
        {0xFF, 1, 3, 1, 2, 6, 8, 95, 47},
    };
    for (const Case& c : cases) {
        // Widened to int because a std::uint8_t would be streamed as a character, not a number.
        SCOPED_TRACE(testing::Message() << "omitBorders 0x" << std::hex << int{c.bits});
        GridObject grid(L, T, 3, 2, 30, 20);
        grid.omitBorders = c.bits;
        grid.UpdateLineRanges();
        EXPECT_EQ(grid.firstColumnLine, c.firstColumnLine);
        EXPECT_EQ(grid.columnLineEnd, c.columnLineEnd);
        EXPECT_EQ(grid.firstRowLine, c.firstRowLine);
        EXPECT_EQ(grid.rowLineEnd, c.rowLineEnd);
        EXPECT_EQ(grid.lineLeft, c.lineLeft);
        EXPECT_EQ(grid.lineTop, c.lineTop);
        EXPECT_EQ(grid.lineRight, c.lineRight);
        EXPECT_EQ(grid.lineBottom, c.lineBottom);
    }
}

TEST(GridGeometry, HitTestFindsTheCellOrRejectsLinesAndOutside) {
    struct Case {
        int x, y;
        bool hit;
        std::int16_t col, row;
    };
    // Lines lie at x = 5, 35, 65, 95 and y = 7, 37, 67, 97, and a hit needs a pixel strictly
    // between them. For L + 45, T + 75: 45 / 30 is column 1 and 75 / 30 is row 2, both with
    // remainder 15; a remainder of 0 means a line.
    const GridObject square(L, T, 3, 3, 30, 30);
    const Case squareCases[] = {
        {L + 1, T + 1, true, 0, 0},    // first pixel inside
        {L + 29, T + 29, true, 0, 0},  // last pixel of the first cell
        {L + 31, T + 15, true, 1, 0},  {L + 15, T + 31, true, 0, 1},  // rows are y, columns x
        {L + 45, T + 75, true, 1, 2},  {L + 89, T + 89, true, 2, 2},  // last pixel inside
        {L, T + 15, false, 0, 0},                                     // the four borders
        {L + 90, T + 15, false, 0, 0}, {L + 15, T, false, 0, 0},
        {L + 15, T + 90, false, 0, 0}, {L, T, false, 0, 0},            // corners
        {L + 90, T + 90, false, 0, 0}, {L + 30, T + 15, false, 0, 0},  // inner lines
        {L + 60, T + 45, false, 0, 0}, {L + 15, T + 30, false, 0, 0},
        {L + 30, T + 60, false, 0, 0},  // crossing of inner lines
        {L - 5, T - 5, false, 0, 0},    // outside
        {L + 91, T + 15, false, 0, 0}, {L + 15, T + 91, false, 0, 0},
        {-32768, -32768, false, 0, 0}, {32767, 32767, false, 0, 0},
    };
    // Vertical lines at x = 10, 35, 60, 85, 110; horizontal ones at y = 20, 32, 44.
    const GridObject wide(10, 20, 4, 2, 25, 12);
    // Example (61, 40): 51 / 25 is column 2, rest 1, and 20 / 12 is row 1, rest 8.
    const Case wideCases[] = {
        {11, 21, true, 0, 0},  {36, 31, true, 1, 0},   {61, 40, true, 2, 1},
        {86, 25, true, 3, 0},  {109, 43, true, 3, 1},  {60, 25, false, 0, 0},
        {50, 32, false, 0, 0}, {110, 30, false, 0, 0}, {50, 44, false, 0, 0},
    };
    auto check = [](const GridObject& grid, const Case& c) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        // No cell has index -99, so an output set to 0 on a miss would be noticed.
        std::int16_t col = -99, row = -99;
        const bool hit = grid.HitTest(static_cast<std::int16_t>(c.x),
                                      static_cast<std::int16_t>(c.y), &col, &row);
        EXPECT_EQ(hit, c.hit);
        // A miss leaves the outputs exactly as they were.
        EXPECT_EQ(col, c.hit ? c.col : -99);
        EXPECT_EQ(row, c.hit ? c.row : -99);
    };
    for (const Case& c : squareCases)
        check(square, c);
    for (const Case& c : wideCases)
        check(wide, c);
}

// The result must not depend on which outputs are given, and a null for one must not keep the
// other from being written.
TEST(GridGeometry, HitTestWritesOnlyTheOutputsGiven) {
    const GridObject grid(L, T, 3, 3, 30, 30);
    EXPECT_TRUE(grid.HitTest(L + 45, T + 75, nullptr, nullptr));
    EXPECT_FALSE(grid.HitTest(L + 30, T + 75, nullptr, nullptr));

    std::int16_t col = -99, row = -99;
    EXPECT_TRUE(grid.HitTest(L + 45, T + 75, &col, nullptr));
    EXPECT_EQ(col, 1);
    EXPECT_TRUE(grid.HitTest(L + 45, T + 75, nullptr, &row));
    EXPECT_EQ(row, 2);
}
