#pragma once

#include <cstdint>

#include "TCanvas.h"

// The pixel geometry of the board: columns x rows equal cells, separated and
// surrounded by 1-pixel grid lines, in the window's client coordinates. Besides
// the layout it keeps, worked out once, which grid lines are drawn and where each
// starts and ends, so that drawing only loops over ready-made ranges. It maps a
// click to the cell under it (HitTest) and draws the grid, the cells and the
// marks onto a canvas.
//
// Grid line k lies at x = left + k * cellWidth (vertical) and y = top + k *
// cellHeight (horizontal); a cell is the area strictly between its four lines,
// so the lines belong to no cell. Nothing changes a grid after it is built.
class GridObject {
public:
    std::int16_t left;
    std::int16_t top;
    std::int16_t right;   // left + width: x of the last vertical line
    std::int16_t bottom;  // top + height: y of the last horizontal line
    std::int16_t width;
    std::int16_t height;
    // Where the drawn lines start and end; the end points themselves are not drawn.
    std::int16_t lineLeft;
    std::int16_t lineTop;
    std::int16_t lineRight;
    std::int16_t lineBottom;
    std::int16_t columns;
    std::int16_t rows;
    std::int16_t cellWidth;
    std::int16_t cellHeight;
    // Index ranges [first, end) of the vertical and horizontal lines drawn.
    std::int16_t firstColumnLine;
    std::int16_t columnLineEnd;
    std::int16_t firstRowLine;
    std::int16_t rowLineEnd;
    // Border lines left out of the drawing: the high four bits, see below.
    std::uint8_t omitBorders;

    static constexpr std::uint8_t kOmitLeft = 0x80;
    static constexpr std::uint8_t kOmitTop = 0x40;
    static constexpr std::uint8_t kOmitRight = 0x20;
    static constexpr std::uint8_t kOmitBottom = 0x10;

    // Draws all four borders.
    GridObject(std::int16_t left, std::int16_t top, std::int16_t columns, std::int16_t rows,
               std::int16_t cellWidth, std::int16_t cellHeight);

    // Stores the layout and works out width, height, right and bottom; the line
    // fields are left alone until UpdateLineRanges.
    void SetGeometry(std::int16_t left, std::int16_t top, std::int16_t columns, std::int16_t rows,
                     std::int16_t cellWidth, std::int16_t cellHeight);
    // Works out the eight line fields from omitBorders and the layout.
    void UpdateLineRanges();

    // The cell under the pixel (x, y). False for a point outside the board or on
    // any grid line, and then neither output is touched; either output may be null.
    bool HitTest(std::int16_t x, std::int16_t y, std::int16_t* col, std::int16_t* row) const;

    // Drawing. Each leaves the pen's colour and width as it found them; the brush
    // is set before each use and not put back.
    // The grid lines, with the canvas's current pen.
    void DrawGrid(TCanvas& canvas) const;
    // The cell's inside (fill) or the frame just inside its grid lines (not fill).
    void PaintCell(TCanvas& canvas, std::int16_t col, std::int16_t row, TColor colour,
                   bool fill) const;
    // The computer's mark: a ring 5 pixels wide, 5 pixels inside the cell's lines,
    // filled with the colour the cell's centre shows.
    void DrawRing(TCanvas& canvas, std::int16_t col, std::int16_t row, TColor colour) const;
    // The player's mark: two strokes 5 pixels wide between points 5 pixels inside
    // the cell's lines.
    void DrawCross(TCanvas& canvas, std::int16_t col, std::int16_t row, TColor colour) const;

private:
    // x of the vertical line on the cell's left and y of the line above it.
    std::int32_t CellLeft(std::int16_t col) const;
    std::int32_t CellTop(std::int16_t row) const;
};
