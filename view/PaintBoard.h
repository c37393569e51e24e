#pragma once

#include <cstdint>

class GridObject;
class Korvel;
class QImage;
class QPoint;
class QSize;
class TCanvas;

// Draws the whole board of size boardSize x boardSize onto canvas: the grid
// lines, every cell's inside in white, a blue ring on each computer's mark and a
// red cross on each player's mark. It remembers nothing between runs, so the
// window can call it on every paint. The canvas's pen is left as it was.
void PaintBoard(TCanvas& canvas, std::int16_t boardSize, const GridObject& grid,
                const Korvel& game);

// The window's client area as the screen shows it: the board painted on the
// window's background colour, in the device pixels of a screen of device pixel
// ratio ratio. The area is size logical pixels at origin in its window; the
// image covers every device pixel the area reaches into, and its top-left pixel
// is the window's device pixel TCanvas::DeviceArea(QRect(origin, size),
// ratio).topLeft().
QImage RenderBoard(const QSize& size, double ratio, const QPoint& origin, std::int16_t boardSize,
                   const GridObject& grid, const Korvel& game);
