#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "Korvel.h"

// Positions that real games reach: the two sides alternate, nobody has filled
// a line and not every line holds both marks yet. Shared by the search tests
// and the benchmarks, so that both look at the same kind of boards.
namespace RandomPositions {

using Board = std::vector<char>;

// Every position of one random game on a size x size board, from the empty
// board up to the last position before the game ends, in order.
std::vector<Board> PlayRandomGame(int size, std::mt19937& rng);

// Puts `board` on the game and sets `freeCells` to match.
void SetBoard(Korvel& game, const Board& board);

}  // namespace RandomPositions
