#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Marks.h"

class ThreatSearch;

// One game of Korvel on an N x N board: the rules, the results of each turn and
// the computer's choice of move. The player and the computer take turns; the
// owner makes them alternate and reads the result flags after every move.
//
// All fields are public: the board is the single source of truth, and tests and
// tools set up positions by writing `board` (and `freeCells`) directly. Per-cell
// arrays are row-major (index row * size + col); every whole-board scan that
// decides something runs column-major.
//
// Callers that break the contract are refused, not obeyed: a cell off the
// board is answered with false or 0 and changes nothing; depths and levels
// above the highest level are taken as the highest, and rescoring at depth 0
// or below is refused; only kFree is free, any byte other than the three
// marks belongs to neither side and is counted for nobody, and the search
// questions refuse sides other than "C" and "P", one each; the computer never
// writes outside the board, over a mark or after the game is over, and a
// refused move draws no random number.
// Fields written from outside that no longer agree with one another (a size
// the engine was not built for, an array of the wrong length, an occupied
// cell's score that a free cell's can reach) make every operation refuse,
// answering false or 0 and changing nothing, until they agree again.
class Korvel {
public:
    static constexpr char kFree = KorvelMarks::kFree;
    static constexpr char kPlayer = KorvelMarks::kPlayer;
    static constexpr char kComputer = KorvelMarks::kComputer;
    // What At answers for a cell off the board: no mark, and not free.
    static constexpr char kOffBoard = '\0';
    // The sizes a board may have.
    static constexpr std::int16_t kMinSize = 3;
    static constexpr std::int16_t kMaxSize = 13;

    std::int16_t size;
    std::int16_t maxLevel;
    std::int16_t spreadLevel;
    std::int16_t level;
    std::int16_t freeCells;
    std::int16_t occupiedScore;
    std::vector<char> board;
    bool computerStarts;
    std::vector<std::uint8_t> candidates;
    bool allLinesTouched;
    bool diagonalTouched;
    bool antiDiagonalTouched;
    std::vector<std::uint8_t> columnTouched;
    std::vector<std::uint8_t> rowTouched;
    bool computerWon;
    bool playerWon;
    bool gameOver;
    std::vector<std::int16_t> scores;

    // size: kMinSize to kMaxSize; any other size throws std::invalid_argument
    // naming it.
    Korvel(std::int16_t size, bool computerStarts);
    ~Korvel();
    Korvel(const Korvel&) = delete;
    Korvel& operator=(const Korvel&) = delete;

    void Reset();
    void SetLevel(std::int16_t level);
    void SetComputerStarts(bool computerStarts);

    bool PlayerMove(std::int16_t col, std::int16_t row);
    bool ComputerMove();
    // The first step of the computer's move: fills `candidates` (and, from
    // level 1, `scores`) and returns how many cells are candidates.
    std::int16_t ChooseCandidates();

    // Queries on the live board; none changes anything.
    bool IsComputerAt(std::int16_t col, std::int16_t row) const;
    bool IsPlayerAt(std::int16_t col, std::int16_t row) const;
    std::int16_t CountInColumn(std::int16_t col, char mark) const;
    std::int16_t CountInRow(std::int16_t row, char mark) const;
    std::int16_t CountOnDiagonal(char mark) const;
    std::int16_t CountOnAntiDiagonal(char mark) const;
    bool HasFullDiagonal(char mark) const;
    bool HasFullLine(char mark) const;
    bool PlayerHasFullLine() const;
    bool ComputerHasFullLine() const;
    bool InEveryLine(char mark) const;
    bool PlayerInEveryLine() const;
    bool ComputerInEveryLine() const;
    bool IsDraw() const;
    bool UpdateGameOver();

    // Forced-line search. Each operation leaves `board` exactly as it found it.
    bool CompletesLine(std::int16_t col, std::int16_t row, char mark) const;
    bool HasCompletingMove(char mark) const;
    bool FindForcedReply(std::int16_t col, std::int16_t row, char mover, char other,
                         std::int16_t& outCol, std::int16_t& outRow) const;
    bool CanForceLine(std::int16_t depth, std::int16_t col, std::int16_t row, char attacker,
                      char defender);
    bool HasForcingMove(std::int16_t depth, char attacker, char defender);

    // Cell scoring for levels 1 to 8 (lower is better).
    std::int16_t ScoreCell(std::int16_t col, std::int16_t row);
    std::int16_t SelectBestCells(std::int16_t& best);
    bool RescoreBlockingCells(std::int16_t depth, char mark, char opponent);
    void TouchLines(std::int16_t col, std::int16_t row);
    bool CheckAllLinesTouched();

    bool OnBoard(std::int16_t col, std::int16_t row) const {
        return col >= 0 && row >= 0 && col < size && row < size;
    }
    // A cell off the board, or any cell while the fields disagree, reads as
    // kOffBoard, and what is written to it lands nowhere.
    char& At(std::int16_t col, std::int16_t row) {
        if (!FieldsAgree() || !OnBoard(col, row)) {
            offBoard = kOffBoard;
            return offBoard;
        }
        return CellAt(col, row);
    }
    char At(std::int16_t col, std::int16_t row) const {
        return FieldsAgree() && OnBoard(col, row) ? CellAt(col, row) : kOffBoard;
    }

private:
    // Throws std::invalid_argument, naming the size, for one outside
    // kMinSize..kMaxSize; every array is sized from it.
    static std::int16_t CheckedSize(std::int16_t size);
    // The cell, unchecked: for the engine's own scans, once the fields are
    // known to agree. Inline: every scan of the board reads through it.
    char& CellAt(std::int16_t col, std::int16_t row) { return board[row * size + col]; }
    char CellAt(std::int16_t col, std::int16_t row) const { return board[row * size + col]; }
    // Whether the public fields still agree with one another and with the
    // board this engine was built for; checked at the top of every operation.
    bool FieldsAgree() const;
    std::int16_t ScoreAllCells();
    // Rescores every free cell by whether a mark of `side` there leaves the
    // other side no line forced within `depth`: from any cell, or, given
    // `forcingCells`, from one of those.
    bool RescoreFreeCells(std::int16_t depth, int side, const std::vector<int>* forcingCells);
    // The free cells in the order the scoring scans them: column by column.
    std::vector<int> FreeCellsInScanOrder() const;
    ThreatSearch& SearchOnBoard();
    // `level` as the search takes it: 0 to 8, whatever was written there.
    std::int16_t SearchLevel() const;

    // The size the arrays and the search were built for.
    std::int16_t builtSize;
    // Where At sends a write to a cell off the board.
    char offBoard = kOffBoard;
    // The search's own view of `board`, reloaded whenever the board has changed.
    std::unique_ptr<ThreatSearch> threatSearch;
};
