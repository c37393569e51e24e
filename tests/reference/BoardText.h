#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Korvel.h"

// The one board notation of the tests and the benchmarks, and the one way
// they set up a position.
//
// A board is written as text, one string per row from the top and one
// character per column from the left: "C" and "P" are the two sides' marks,
// "." a free cell. {"C.P", "...", "P.C"} puts "C" on (0,0) and (2,2) and "P"
// on (2,0) and (0,2).
namespace BoardText {

using Rows = std::vector<std::string>;

Rows Empty(int size);

// Puts exactly the rows' marks on the game's board and sets freeCells to
// match; nothing else changes. Throws std::invalid_argument for rows of the
// wrong size or an unknown character.
void SetBoard(Korvel& game, const Rows& rows);

// An engine of the rows' size at `level` (set with SetLevel) whose board holds
// exactly the rows' marks; all result and touched flags are clear. The player
// starts, so construction places nothing.
std::unique_ptr<Korvel> MakeGame(const Rows& rows, std::int16_t level = 0);

// The game's board in the same notation.
Rows BoardRows(const Korvel& game);

int Marks(const Rows& rows);
// The marks of one side, "C" or "P".
int Marks(const Rows& rows, char side);

// A random board: each cell is free, "P" or "C" with the given chance of
// being marked, split evenly. Full lines are allowed; the search does not
// care.
Rows RandomRows(std::mt19937& rng, int size, double markedShare);

// Every position of one random game on a size x size board, from the empty
// board up to the last position before the game ends, in order: the two sides
// alternate, nobody has filled a line and not every line holds both marks.
std::vector<Rows> PlayRandomGame(int size, std::mt19937& rng);

}  // namespace BoardText
