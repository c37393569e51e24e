#pragma once

#include <vector>

// Positions whose cell scores are known without a search, because no cell of
// them lets either side force a full line within the deepest search (8 of its
// own marks). On such a board every free cell scores 2 * level at every level,
// the best score is even, no cell is rescored for blocking, and the line
// spreading from level 4 goes on exactly as after a search.
//
// The classes: on a 4 x 4 or a 5 x 5 board, each side holds at most two
// marks. On a 3 x 3 board a single mark already lets its side force. Every board of each class has been
// searched to the deepest depth for both sides, finding nothing; the tests
// that repeat that search are labelled exhaustive.
namespace SettledPositions {

// The most marks each side may hold on a board of `size` for the position to
// be settled, or -1 when no position of that size is.
int MaxMarksEachSide(int size);

// `board` holds size * size mark bytes. True when it holds only free cells and
// the two sides' marks, and neither side more than MaxMarksEachSide(size).
bool NothingForcible(int size, const std::vector<char>& board);

}  // namespace SettledPositions
