#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "Korvel.h"

namespace enginetest {

// A board written as text, one string per row and one character per column:
// "C" and "P" are the two sides' marks, "." a free cell. {"C.P", "...", "P.C"}
// puts "C" on (0,0) and (2,2) and "P" on (2,0) and (0,2).
using Rows = std::vector<std::string>;

// An engine of the rows' size, at `level`, whose board holds exactly the
// rows' marks (freeCells agrees with them); all result and touched flags are
// clear. The player starts, so construction places nothing.
std::unique_ptr<Korvel> MakeGame(const Rows& rows, std::int16_t level = 0);

// The engine's board in the same notation, so that a failing comparison
// prints a readable board.
Rows BoardRows(const Korvel& game);

int CountMarks(const Korvel& game, char mark);

// The cells (col, row) whose candidate flag is set, in the engine's
// column-major scan order.
struct Cell {
    std::int16_t col;
    std::int16_t row;
    bool operator==(const Cell&) const = default;
};
void PrintTo(const Cell& cell, std::ostream* os);
std::vector<Cell> CandidateCells(const Korvel& game);
std::vector<Cell> FreeCells(const Korvel& game);

// The free cell number draw mod count, for a player who plays at random. With
// no free cell it reports a failure and returns a cell off the board, which
// PlayerMove refuses, so a broken game cannot loop or crash the test.
Cell PickFreeCell(const Korvel& game, std::uint32_t draw);

// Everything a refused operation must leave alone.
struct EngineState {
    Rows board;
    std::int16_t freeCells;
    std::int16_t level;
    bool computerStarts;
    bool playerWon;
    bool computerWon;
    bool gameOver;
    bool allLinesTouched;
    bool diagonalTouched;
    bool antiDiagonalTouched;
    std::vector<std::uint8_t> columnTouched;
    std::vector<std::uint8_t> rowTouched;
    bool operator==(const EngineState&) const = default;
};
void PrintTo(const EngineState& state, std::ostream* os);
EngineState StateOf(const Korvel& game);

// A random position: each cell is free, "P" or "C" with the given chances of
// being marked. Full lines are allowed; the search does not care.
Rows RandomRows(std::mt19937& rng, int size, double markedShare);

// Runs one search operation and checks that it took all its trial marks back.
template <typename Search>
auto KeepsBoard(Korvel& game, Search search) {
    const Rows before = BoardRows(game);
    auto result = search();
    EXPECT_EQ(BoardRows(game), before) << "the operation left the board changed";
    return result;
}

}  // namespace enginetest
