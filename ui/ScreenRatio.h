#pragma once

#include <string>

// The board gives every logical pixel at least one device pixel, so that no grid
// line falls between two and a click finds the cell it shows. A screen with
// fewer device pixels than logical ones (QT_SCALE_FACTOR or
// QT_SCREEN_SCALE_FACTORS below 1, which Qt takes even at 0 or below, and then
// never shows a window) cannot show the board.
//
// Why no screen of the running application can show the board, naming the
// settings that made it so; empty when every screen can.
std::string ScreenRatioProblem();
