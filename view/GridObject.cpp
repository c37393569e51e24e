#include "GridObject.h"

namespace {

// Puts the pen's colour and width back when a mark is done with them, however
// the drawing in between ends.
class PenKeeper {
public:
    explicit PenKeeper(TCanvas& canvas)
        : canvas(canvas), colour(canvas.Pen.Color), width(canvas.Pen.Width) {}
    ~PenKeeper() {
        canvas.Pen.Color = colour;
        canvas.Pen.Width = width;
    }
    PenKeeper(const PenKeeper&) = delete;
    PenKeeper& operator=(const PenKeeper&) = delete;

private:
    TCanvas& canvas;
    TColor colour;
    int width;
};

constexpr int kMarkInset = 5;
constexpr int kMarkPenWidth = 5;

}  // namespace

GridObject::GridObject(std::int16_t left, std::int16_t top, std::int16_t columns, std::int16_t rows,
                       std::int16_t cellWidth, std::int16_t cellHeight) {
    SetGeometry(left, top, columns, rows, cellWidth, cellHeight);
    omitBorders = 0;
    UpdateLineRanges();
}

void GridObject::SetGeometry(std::int16_t left, std::int16_t top, std::int16_t columns,
                             std::int16_t rows, std::int16_t cellWidth, std::int16_t cellHeight) {
    this->left = left;
    this->top = top;
    this->columns = columns;
    this->rows = rows;
    this->cellWidth = cellWidth;
    this->cellHeight = cellHeight;
    width = static_cast<std::int16_t>(columns * cellWidth);
    height = static_cast<std::int16_t>(rows * cellHeight);
    right = static_cast<std::int16_t>(left + width);
    bottom = static_cast<std::int16_t>(top + height);
}

void GridObject::UpdateLineRanges() {
    // Lines are drawn up to but not including their end point, so with a border
    // present the other direction's lines run one pixel past it to reach the
    // corner; with a border left out they stop short, and its pixel column or row
    // stays blank.
    const bool omitLeft = (omitBorders & kOmitLeft) != 0;
    const bool omitTop = (omitBorders & kOmitTop) != 0;
    const bool omitRight = (omitBorders & kOmitRight) != 0;
    const bool omitBottom = (omitBorders & kOmitBottom) != 0;

    firstColumnLine = omitLeft ? 1 : 0;
    lineLeft = static_cast<std::int16_t>(omitLeft ? left + 1 : left);
    firstRowLine = omitTop ? 1 : 0;
    lineTop = static_cast<std::int16_t>(omitTop ? top + 1 : top);
    columnLineEnd = static_cast<std::int16_t>(omitRight ? columns : columns + 1);
    lineRight = static_cast<std::int16_t>(omitRight ? right : right + 1);
    rowLineEnd = static_cast<std::int16_t>(omitBottom ? rows : rows + 1);
    lineBottom = static_cast<std::int16_t>(omitBottom ? bottom : bottom + 1);
}

bool GridObject::HitTest(std::int16_t x, std::int16_t y, std::int16_t* col,
                         std::int16_t* row) const {
    // Outside the board or on a border line.
    if (!(left < x && x < right && top < y && y < bottom)) return false;

    // The first band strictly between two lines wins; a point on an inner line
    // lies in no band and is refused.
    std::int16_t r = 0;
    for (; r < rows; ++r) {
        const std::int32_t above = std::int32_t{top} + std::int32_t{r} * cellHeight;
        if (above < y && y < above + cellHeight) break;
    }
    if (r == rows) return false;

    std::int16_t c = 0;
    for (; c < columns; ++c) {
        const std::int32_t before = std::int32_t{left} + std::int32_t{c} * cellWidth;
        if (before < x && x < before + cellWidth) break;
    }
    if (c == columns) return false;

    if (row) *row = r;
    if (col) *col = c;
    return true;
}

std::int32_t GridObject::CellLeft(std::int16_t col) const {
    return std::int32_t{left} + std::int32_t{col} * cellWidth;
}

std::int32_t GridObject::CellTop(std::int16_t row) const {
    return std::int32_t{top} + std::int32_t{row} * cellHeight;
}

void GridObject::DrawGrid(TCanvas& canvas) const {
    for (std::int16_t k = firstColumnLine; k < columnLineEnd; ++k) {
        const auto x = static_cast<std::int16_t>(left + k * cellWidth);
        canvas.MoveTo(x, lineTop);
        canvas.LineTo(x, lineBottom);
    }
    for (std::int16_t k = firstRowLine; k < rowLineEnd; ++k) {
        const auto y = static_cast<std::int16_t>(top + k * cellHeight);
        canvas.MoveTo(lineLeft, y);
        canvas.LineTo(lineRight, y);
    }
}

void GridObject::PaintCell(TCanvas& canvas, std::int16_t col, std::int16_t row, TColor colour,
                           bool fill) const {
    const std::int32_t cellLeft = CellLeft(col);
    const std::int32_t cellTop = CellTop(row);
    const TRect rect{cellLeft + 1, cellTop + 1, cellLeft + cellWidth, cellTop + cellHeight};
    canvas.Brush.Color = colour;
    if (fill) {
        canvas.FillRect(rect);
    } else {
        canvas.FrameRect(rect);
    }
}

void GridObject::DrawRing(TCanvas& canvas, std::int16_t col, std::int16_t row,
                          TColor colour) const {
    TRect rect;
    rect.Left = CellLeft(col) + kMarkInset;
    rect.Top = CellTop(row) + kMarkInset;
    // Right and bottom lie outside the rectangle, so the outline runs 5 pixels
    // inside all four of the cell's lines.
    rect.Right = rect.Left + cellWidth - 9;
    rect.Bottom = rect.Top + cellHeight - 9;

    PenKeeper keeper(canvas);
    canvas.Pen.Color = colour;
    canvas.Pen.Width = kMarkPenWidth;
    // The ring is filled with whatever the cell shows at its centre, so only the
    // outline stands out on the cell's own background.
    canvas.Brush.Color = canvas.Pixels((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
    canvas.Ellipse(rect);
}

void GridObject::DrawCross(TCanvas& canvas, std::int16_t col, std::int16_t row,
                           TColor colour) const {
    const std::int32_t x1 = CellLeft(col) + kMarkInset;
    const std::int32_t y1 = CellTop(row) + kMarkInset;
    // A stroke reaches its end point, so the cross ends one pixel before the
    // ring's excluded right and bottom edges and both marks span the same pixels.
    const std::int32_t x2 = CellLeft(col) + cellWidth - kMarkInset;
    const std::int32_t y2 = CellTop(row) + cellHeight - kMarkInset;

    PenKeeper keeper(canvas);
    canvas.Pen.Color = colour;
    canvas.Pen.Width = kMarkPenWidth;
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
    canvas.MoveTo(x1, y2);
    canvas.LineTo(x2, y1);
}
