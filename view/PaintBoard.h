#pragma once

#include <cstdint>

class GridObject;
class Korvel;
class TCanvas;

// Draws the whole board of size boardSize x boardSize onto canvas: the grid
// lines, every cell's inside in white, a blue ring on each computer's mark and a
// red cross on each player's mark. It remembers nothing between runs, so the
// window can call it on every paint. The canvas's pen is left as it was.
void PaintBoard(TCanvas& canvas, std::int16_t boardSize, const GridObject& grid,
                const Korvel& game);
