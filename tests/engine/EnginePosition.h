#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "BoardText.h"
#include "Korvel.h"

namespace enginetest {

// Positions are written and set up in the tests' one board notation.
using BoardText::BoardRows;
using BoardText::MakeGame;
using BoardText::RandomRows;
using BoardText::Rows;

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

// Everything a refused operation must leave alone, read field by field, so
// that it can be taken of an engine whose fields a caller has spoiled.
struct EngineState {
    std::int16_t size;
    std::string board;  // the bytes as they are, "F" for a free cell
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
    std::vector<std::uint8_t> candidates;
    std::vector<std::int16_t> scores;
    bool operator==(const EngineState&) const = default;
};
void PrintTo(const EngineState& state, std::ostream* os);
EngineState StateOf(const Korvel& game);

// Runs one search operation and checks that it took all its trial marks back.
template <typename Search>
auto KeepsBoard(Korvel& game, Search search) {
    const Rows before = BoardRows(game);
    auto result = search();
    EXPECT_EQ(BoardRows(game), before) << "the operation left the board changed";
    return result;
}

}  // namespace enginetest
