#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The forced-line search behind the computer's moves, built for speed while
// giving exactly the answers of the literal reading: can the attacker, playing
// a free cell now, force a full line within `depth` of its own marks?
//
// It keeps its own copy of the position, loaded from the game's board, with
// every line's counts and free cells kept in step with each trial mark, so
// that every test in the search costs O(1). On top of that it skips work whose
// outcome is already settled, each cut argued where it is made: a line scan
// stops once "two lines continue" is decided; depth 2 is settled by counts;
// a reply that leaves the attacker a line to fill is not tried; a cell that
// forces at depth 2 forces deeper too; and answers are remembered per position
// for the length of one computer's move (see AnswerTable).
//
// Boards are 1 x 1 up to 13 x 13.
class ThreatSearch {
public:
    // Sides are indices: the computer is 0, the player 1.
    static constexpr int kComputerSide = 0;
    static constexpr int kPlayerSide = 1;
    static constexpr int kNoCell = -1;

    explicit ThreatSearch(int size);

    // Makes the search see `board` (row-major 'F'/'P'/'C'). A board that
    // differs from the one last seen is a new position of play, and the answers
    // remembered so far are forgotten.
    void Load(const std::vector<char>& board);
    // Forgets every remembered answer: called at the start of each move.
    void Forget();

    bool CanForceLine(int depth, int cell, int attacker);
    bool HasForcingMove(int depth, int attacker);
    // The score of a free cell at `level`: 2(d - 1) when the computer forces a
    // line within d, else 2d - 1 when the player does, else 2 * level.
    int ScoreCell(int cell, int level);

    // Trial marks for callers that try a cell and take it back.
    void Place(int cell, int side);
    void Remove(int cell);

    bool IsFree(int cell) const { return mark_[cell] == kFreeMark; }

private:
    static constexpr int kMaxSize = 13;
    static constexpr int kMaxCells = kMaxSize * kMaxSize;
    static constexpr int kMaxLines = 2 * kMaxSize + 2;
    static constexpr int kFreeMark = -1;
    static constexpr int kAnyCell = 255;  // the table's cell for HasForcingMove
    static constexpr int kWords = (kMaxCells + 63) / 64;
    using Bits = std::array<std::uint64_t, kWords>;

    // Remembered answers of one move, for boards of up to 64 cells, where the
    // search can grow large; on larger boards it never does, and the table is
    // not used. The key is the whole position, exactly, so an answer is never
    // taken for another position's.
    //
    // CanForceLine is monotone in the depth (true at d implies true at d + 1,
    // shown at Search), and so is HasForcingMove; one entry per (position,
    // cell, side) therefore keeps the largest depth known false and the
    // smallest known true, and answers any depth outside that gap.
    class AnswerTable {
    public:
        struct Key {
            std::uint64_t computer;
            std::uint64_t player;
            bool operator==(const Key&) const = default;
        };
        // 1 true, 0 false, -1 unknown.
        int Find(const Key& key, std::uint64_t hash, int cell, int side, int depth);
        void Store(const Key& key, std::uint64_t hash, int cell, int side, int depth, bool answer);
        void Clear() { ++generation_; }

    private:
        struct Entry {
            Key key;
            std::uint32_t generation = 0;
            std::int16_t cell = 0;
            std::int8_t side = 0;
            std::int8_t falseDepth = 0;  // largest depth known false; depth 0 always is
            std::int8_t trueDepth = 0;   // smallest depth known true
        };
        Entry& Slot(std::uint64_t hash, int cell, int side);
        bool Holds(const Entry& entry, const Key& key, int cell, int side) const;
        std::vector<Entry> entries_;
        std::uint32_t generation_ = 1;
    };

    // The lines through one cell, in the order row, column, main diagonal,
    // anti-diagonal, with the cell's place along each.
    struct CellLines {
        int count = 0;
        std::array<int, 4> line{};
        std::array<int, 4> index{};
    };

    bool Search(int depth, int cell, int attacker);
    bool EveryReplyFails(int depth, int attacker);
    bool AttackerGoesOn(int depth, int reply, int attacker);
    bool StillCompletesAfter(int reply, int attacker) const;
    bool SurvivesReply(int depth, int reply, int attacker);
    bool SurvivesReplyAtTwo(int reply, int attacker) const;
    int ForcedReply(int cell, int mover) const;
    bool HasCompletingMove(int side) const { return completable_[side] > 0; }
    int OpenLines(int cell, int attacker, int depth, int* open) const;
    Bits CellsOnTwoOpenLines(int attacker, int depth, std::uint32_t closedLines = 0) const;
    AnswerTable::Key Key() const { return {sides_[0][0], sides_[1][0]}; }
    int Recall(int cell, int attacker, int depth);
    void Remember(int cell, int attacker, int depth, bool answer);
    bool IsOpen(int line, int attacker, int depth) const {
        return count_[attacker][line] >= size_ - depth && count_[1 - attacker][line] == 0;
    }

    int size_;
    int cells_;
    int lines_;  // rows 0..n-1, columns n..2n-1, main diagonal 2n, anti-diagonal 2n+1
    // Counts are ints, not bytes: stores through a byte type would make the
    // compiler reload every other field after each one.
    std::array<int, kMaxCells> mark_;  // kFreeMark or the side
    std::array<CellLines, kMaxCells> cellLines_;
    std::array<std::uint32_t, kMaxCells> cellLineMask_{};  // the lines through a cell, as bits
    std::array<std::array<std::uint8_t, 16>, kMaxLines> lineCells_{};  // along each line
    std::array<Bits, kMaxLines> lineBits_{};                           // the line's cells
    std::array<std::array<int, kMaxLines>, 2> count_{};                // per side, per line
    std::array<unsigned, kMaxLines> lineFree_{};  // per line, its free cells by place
    std::array<int, 2> completable_{};            // lines a side can fill with one mark
    Bits free_{};

    std::array<Bits, 2> sides_{};  // per side, its marks
    std::uint64_t hash_ = 0;
    bool remembers_;  // whether the board is small enough for the table
    std::array<std::array<std::uint64_t, 2>, kMaxCells> zobrist_;  // per cell, per side
    AnswerTable answers_;
    std::array<int, 16> forcingCell_;  // per depth, the last cell that forced
};
