#include "PaintBoard.h"

#include "GridObject.h"
#include "Korvel.h"
#include "TCanvas.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

void PaintBoard(TCanvas& canvas, std::int16_t boardSize, const GridObject& grid,
                const Korvel& game) {
    grid.DrawGrid(canvas);
    // Column by column, each from top to bottom. Each cell is painted white right
    // before its mark, so a ring always reads back white at the cell's centre.
    for (std::int16_t col = 0; col < boardSize; ++col) {
        for (std::int16_t row = 0; row < boardSize; ++row) {
            grid.PaintCell(canvas, col, row, clWhite, true);
            if (game.IsComputerAt(col, row)) {
                grid.DrawRing(canvas, col, row, clBlue);
            } else if (game.IsPlayerAt(col, row)) {
                grid.DrawCross(canvas, col, row, clRed);
            }
        }
    }
}

QImage RenderBoard(const QSize& size, double ratio, const QPoint& origin, std::int16_t boardSize,
                   const GridObject& grid, const Korvel& game) {
    const QRect device = TCanvas::DeviceArea(QRect(origin, size), ratio);
    QImage image(device.size(), QImage::Format_RGB32);
    image.fill(ToQColor(clBtnFace));
    TCanvas canvas(image, ratio, origin);
    PaintBoard(canvas, boardSize, grid, game);
    return image;
}
