#pragma once

#include <chrono>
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
// without a trial mark, and depth 4 from the masks its one mark would leave;
// a reply that leaves the attacker a line to fill is not tried; a cell that
// forces at depth 2 forces deeper too; and on boards of up to 64 cells
// answers are remembered for the length of one computer's move,
// shared between positions that a board symmetry or a swap of the sides makes
// equal (see AnswerTable and BoardSymmetry).
//
// A move that goes deep scores its cells on several threads (ScoreCells):
// each helper searches a copy of the position, and all of them share one
// answer table. The caller's thread waits for them, so the move is still one
// call that returns with every score, and the game's board is never touched.
//
// Cells are row-major indices; sides are 0 (the computer) and 1 (the player).
//
// Why an abstract class: the search is one class template over the number of
// 64-bit words a set of cells takes, one for boards of up to 8 x 8 and three
// up to 13 x 13, so that every bit operation is a fixed, unrolled loop and the
// small boards alone carry the answer table and the symmetries. Create picks
// the instantiation from the size at run time, and this interface keeps the
// template, its tables and its includes out of Korvel.h. Only the entry calls
// are virtual, one indirect call per question; the recursion inside is not.
// Tests drive the search through it directly.
class ThreatSearch {
public:
    static constexpr int kComputerSide = 0;
    static constexpr int kPlayerSide = 1;
    static constexpr int kNoCell = -1;
    // The largest board the tables hold; the rule on board sizes is Korvel's.
    static constexpr int kMaxSize = 13;
    static constexpr int kMaxDepth = 8;  // deeper questions are asked at this depth

    // How ScoreCells shares its cells out: once it has run for `after` on the
    // calling thread, the cells left go to up to `helpers` further threads
    // too, each with its own copy of the position and all sharing the answers
    // found. A quick move stays on one thread: handing work to the others
    // costs tens of microseconds.
    struct Spread {
        int helpers = 0;
        std::chrono::microseconds after{0};
    };
    // A helper for each further core, after a quarter of a millisecond.
    static Spread SpreadForThisMachine();

    // Throws std::invalid_argument, naming the size, for a size below 1 or
    // above kMaxSize.
    static std::unique_ptr<ThreatSearch> Create(int size, Spread spread = SpreadForThisMachine());
    virtual ~ThreatSearch() = default;

    // Makes the search see `board` (size * size bytes; a board of another
    // length is refused). A board that differs from the one last seen is a new
    // position of play, and the answers remembered so far are forgotten.
    virtual void Load(const std::vector<char>& board) = 0;
    // Forgets every remembered answer: called at the start of each move.
    virtual void Forget() = 0;

    virtual bool CanForceLine(int depth, int cell, int attacker) = 0;
    virtual bool HasForcingMove(int depth, int attacker) = 0;
    // The score of a free cell at `level`: 2(d - 1) when the computer forces a
    // line within d, else 2d - 1 when the player does, else 2 * level.
    virtual int ScoreCell(int cell, int level) = 0;
    // ScoreCell for each of `cells`, in their order, on as many threads as
    // the spread allows; the answers are the same on any number of threads.
    virtual std::vector<int> ScoreCells(const std::vector<int>& cells, int level) = 0;
    // For each of `cells`, in their order, spread as ScoreCells is: whether
    // the other side still forces a line within `depth` once `side` has put a
    // trial mark on the cell, from any cell or, given `from`, from one of
    // those. A cell that is not free gets 0. Not vector<bool>: each thread
    // writes its own elements.
    virtual std::vector<char> ForcesAfterMark(const std::vector<int>& cells, int side, int depth,
                                              const std::vector<int>* from) = 0;

    // Trial marks for callers that try a free cell and take it back. Place
    // refuses a cell that is off the board or not free, and a side other than
    // the two; Remove refuses a cell that holds no side's mark. A refused call
    // changes nothing.
    virtual void Place(int cell, int side) = 0;
    virtual void Remove(int cell) = 0;
    // False for a cell off the board.
    virtual bool IsFree(int cell) const = 0;

    // Recomputes every running count, mask and bitboard from the marks and
    // compares. Asserted after every trial mark wherever assertions are on,
    // as in CI's sanitizer build.
    virtual bool IsConsistent() const = 0;
};
