#pragma once

#include <memory>
#include <vector>

// The forced-line search behind the computer's moves, built for speed while
// giving exactly the answers of the literal reading: can the attacker, playing
// a free cell now, force a full line within `depth` of its own marks?
//
// It keeps its own copy of the position, loaded from the game's board, with
// every line's counts, the lines each side holds so many marks on, and the
// free cells kept in step with each trial mark, so that every test in the
// search costs O(1). On top of that it skips work whose outcome is already
// settled, each cut argued where it is made: a line scan stops once "two
// lines continue" is decided; depths 2 and 3 are settled from the line masks
// without a trial mark; a reply that leaves the attacker a line to fill is
// not tried; a cell that forces at depth 2 forces deeper too; and on boards of
// up to 64 cells answers are remembered for the length of one computer's move,
// shared between positions that a board symmetry or a swap of the sides makes
// equal (see AnswerTable and BoardSymmetry).
//
// Cells are row-major indices; sides are 0 (the computer) and 1 (the player).
class ThreatSearch {
public:
    static constexpr int kComputerSide = 0;
    static constexpr int kPlayerSide = 1;
    static constexpr int kNoCell = -1;
    static constexpr int kMinSize = 3;
    static constexpr int kMaxSize = 13;
    static constexpr int kMaxDepth = 8;  // deeper questions are asked at this depth

    // Both throw std::invalid_argument, naming the size, for a size outside
    // kMinSize..kMaxSize: the tables are sized for the largest board.
    static int CheckedSize(int size);
    static std::unique_ptr<ThreatSearch> Create(int size);
    virtual ~ThreatSearch() = default;

    // Makes the search see `board` (size * size bytes). A board that differs
    // from the one last seen is a new position of play, and the answers
    // remembered so far are forgotten.
    virtual void Load(const std::vector<char>& board) = 0;
    // Forgets every remembered answer: called at the start of each move.
    virtual void Forget() = 0;

    virtual bool CanForceLine(int depth, int cell, int attacker) = 0;
    virtual bool HasForcingMove(int depth, int attacker) = 0;
    // The score of a free cell at `level`: 2(d - 1) when the computer forces a
    // line within d, else 2d - 1 when the player does, else 2 * level.
    virtual int ScoreCell(int cell, int level) = 0;

    // Trial marks for callers that try a free cell and take it back.
    virtual void Place(int cell, int side) = 0;
    virtual void Remove(int cell) = 0;
    virtual bool IsFree(int cell) const = 0;

    // Recomputes every running count, mask and bitboard from the marks and
    // compares. Asserted after every trial mark in debug builds.
    virtual bool IsConsistent() const = 0;
};
