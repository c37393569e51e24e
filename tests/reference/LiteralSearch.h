#pragma once

#include <cstdint>
#include <vector>

#include "Korvel.h"

// The literal reading of the computer's search and scoring: every count a fresh scan
// of the line, every open line scanned to its end, nothing remembered. It is
// slow on purpose. Tests use it as the oracle for the engine's own search, and
// the benchmarks time the two side by side.
//
// It works in place on the game's `board`, putting trial marks and taking
// them back, and writes `scores` and `candidates` like the engine does.
class LiteralSearch {
public:
    explicit LiteralSearch(Korvel& game) : game(game) {}

    bool CanForceLine(std::int16_t depth, std::int16_t col, std::int16_t row, char attacker,
                      char defender);
    bool HasForcingMove(std::int16_t depth, char attacker, char defender);
    std::int16_t ScoreCell(std::int16_t col, std::int16_t row);
    bool RescoreBlockingCells(std::int16_t depth, char mark, char opponent);

    // Everything the computer's move does before its random pick at levels 1
    // to 8: fills `scores` and `candidates` and returns the candidate count.
    std::int16_t ChooseCandidates();
    // Each cell's score as the last ChooseCandidates found it in its first
    // step, before blocking and spreading changed any: ScoreCell of a free
    // cell, the occupied score of any other.
    const std::vector<std::int16_t>& CellScores() const { return cellScores; }

private:
    bool AttackerGoesOn(std::int16_t depth, std::int16_t x, std::int16_t y, char attacker,
                        char defender);

    Korvel& game;
    std::vector<std::int16_t> cellScores;
};
