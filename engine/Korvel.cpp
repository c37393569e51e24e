#include "Korvel.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "Random.h"
#include "SettledPositions.h"
#include "ThreatSearch.h"

// The size is checked before any array is sized from it.
Korvel::Korvel(std::int16_t size, bool computerStarts)
    : size(CheckedSize(size)),
      maxLevel(8),
      spreadLevel(4),
      level(0),
      freeCells(0),
      occupiedScore(100),
      board(static_cast<std::size_t>(size * size), kFree),
      computerStarts(computerStarts),
      candidates(static_cast<std::size_t>(size * size), 0),
      allLinesTouched(false),
      diagonalTouched(false),
      antiDiagonalTouched(false),
      columnTouched(static_cast<std::size_t>(size), 0),
      rowTouched(static_cast<std::size_t>(size), 0),
      computerWon(false),
      playerWon(false),
      gameOver(false),
      scores(static_cast<std::size_t>(size * size), 0),
      builtSize(size),
      threatSearch(ThreatSearch::Create(size)) {
    Reset();
    // Seeded only after Reset: a computer's opening inside the constructor still
    // draws from the generator as it stood before this engine was built.
    KorvelRandom::SeedFromClock();
}

Korvel::~Korvel() = default;

std::int16_t Korvel::CheckedSize(std::int16_t size) {
    if (size < kMinSize || size > kMaxSize) {
        throw std::invalid_argument("Board size " + std::to_string(size) + " is outside " +
                                    std::to_string(kMinSize) + " to " + std::to_string(kMaxSize) +
                                    ".");
    }
    return size;
}

// A handful of comparisons, so that every operation can afford them: each
// array as long as the size says, the size the one the search was built for,
// and an occupied cell's score above every score a free cell can get (at most
// 2 * 8 + 4), so that no occupied cell is ever a candidate.
bool Korvel::FieldsAgree() const {
    const auto cells = static_cast<std::size_t>(builtSize * builtSize);
    const auto side = static_cast<std::size_t>(builtSize);
    return size == builtSize && board.size() == cells && candidates.size() == cells &&
           scores.size() == cells && columnTouched.size() == side && rowTouched.size() == side &&
           occupiedScore > 2 * ThreatSearch::kMaxDepth + 4;
}

void Korvel::Reset() {
    if (!FieldsAgree()) return;
    allLinesTouched = gameOver = playerWon = computerWon = false;
    freeCells = static_cast<std::int16_t>(size * size);
    diagonalTouched = antiDiagonalTouched = false;
    for (std::int16_t i = 0; i < size; ++i)
        rowTouched[i] = columnTouched[i] = 0;
    for (std::size_t i = 0; i < board.size(); ++i) {
        board[i] = kFree;
        scores[i] = 0;
    }
    if (computerStarts) ComputerMove();
}

void Korvel::SetLevel(std::int16_t newLevel) {
    if (!FieldsAgree()) return;
    level = newLevel > maxLevel ? maxLevel : newLevel < 0 ? std::int16_t{0} : newLevel;
}

void Korvel::SetComputerStarts(bool starts) {
    if (!FieldsAgree()) return;
    computerStarts = starts;
    if (computerStarts && size * size == freeCells) ComputerMove();
}

bool Korvel::PlayerMove(std::int16_t col, std::int16_t row) {
    if (!FieldsAgree() || gameOver || !OnBoard(col, row) || CellAt(col, row) != kFree) return false;
    CellAt(col, row) = kPlayer;
    --freeCells;
    playerWon = PlayerHasFullLine();
    UpdateGameOver();
    return true;
}

// The computer's move in seven steps, each labelled: 1 the candidates, 2 the
// pick, 3 the walk to the picked cell, 4 the mark, 5 its lines recorded while
// the spreading rule is in force, 6 the computer's win, 7 the end of the game.
bool Korvel::ComputerMove() {
    // A finished game takes no further mark, and nor does a board without a
    // free cell, whatever freeCells says, nor one whose freeCells says none.
    // A refused move draws no random number.
    if (!FieldsAgree() || gameOver || freeCells <= 0 ||
        std::find(board.begin(), board.end(), kFree) == board.end())
        return gameOver;

    // Step 1: the candidates.
    const std::int16_t count = ChooseCandidates();

    // Step 2: the pick, 1-based among the candidates.
    const std::int32_t pick = count >= 2 ? KorvelRandom::Next() % count + 1 : 1;

    // Step 3: the walk, column-major.
    std::int32_t tally = 0;
    std::int16_t chosenCol = -1;
    std::int16_t chosenRow = -1;
    for (std::int16_t col = 0; col < size && chosenCol < 0; ++col) {
        for (std::int16_t row = 0; row < size; ++row) {
            if (candidates[row * size + col] == 1 && ++tally == pick) {
                chosenCol = col;
                chosenRow = row;
                break;
            }
        }
    }

    // Step 4: the mark. With the fields in agreement and a free cell on the
    // board the walk always ends on a free cell, since an occupied cell scores
    // above every free one; the test is a last guard against writing over a
    // mark.
    if (chosenCol < 0 || CellAt(chosenCol, chosenRow) != kFree) return gameOver;
    CellAt(chosenCol, chosenRow) = kComputer;
    --freeCells;
    // Step 5.
    if (!allLinesTouched && SearchLevel() >= spreadLevel) {
        TouchLines(chosenCol, chosenRow);
        CheckAllLinesTouched();
    }
    // Step 6.
    computerWon = ComputerHasFullLine();
    // Step 7.
    return UpdateGameOver();
}

std::int16_t Korvel::ChooseCandidates() {
    if (!FieldsAgree()) return 0;
    if (SearchLevel() >= 1) return ScoreAllCells();
    // Counted from the board: freeCells is only the caller's word for it.
    std::int16_t count = 0;
    for (std::int16_t col = 0; col < size; ++col) {
        for (std::int16_t row = 0; row < size; ++row) {
            const bool free = CellAt(col, row) == kFree;
            candidates[row * size + col] = free ? 1 : 0;
            count += free;
        }
    }
    return count;
}

std::int16_t Korvel::SearchLevel() const {
    return std::clamp<std::int16_t>(level, 0, ThreatSearch::kMaxDepth);
}

bool Korvel::IsComputerAt(std::int16_t col, std::int16_t row) const {
    return FieldsAgree() && OnBoard(col, row) && CellAt(col, row) == kComputer;
}

bool Korvel::IsPlayerAt(std::int16_t col, std::int16_t row) const {
    return FieldsAgree() && OnBoard(col, row) && CellAt(col, row) == kPlayer;
}

namespace {

// The bytes a board may hold; the counts answer 0 for any other.
bool IsMark(char mark) {
    return mark == Korvel::kFree || mark == Korvel::kPlayer || mark == Korvel::kComputer;
}

// The search's side for a mark letter; any other byte is neither side, and
// the search answers false for it.
int SideOf(char mark) {
    return mark == Korvel::kComputer ? ThreatSearch::kComputerSide
           : mark == Korvel::kPlayer ? ThreatSearch::kPlayerSide
                                     : -1;
}

// Whether the two letters are the two sides: the search questions refuse
// anything else.
bool AreSides(char side, char other) {
    return SideOf(side) >= 0 && SideOf(other) >= 0 && side != other;
}

}  // namespace

std::int16_t Korvel::CountInColumn(std::int16_t col, char mark) const {
    if (!FieldsAgree() || !IsMark(mark) || col < 0 || col >= size) return 0;
    std::int16_t count = 0;
    for (std::int16_t r = 0; r < size; ++r)
        count += CellAt(col, r) == mark;
    return count;
}

std::int16_t Korvel::CountInRow(std::int16_t row, char mark) const {
    if (!FieldsAgree() || !IsMark(mark) || row < 0 || row >= size) return 0;
    std::int16_t count = 0;
    for (std::int16_t c = 0; c < size; ++c)
        count += CellAt(c, row) == mark;
    return count;
}

std::int16_t Korvel::CountOnDiagonal(char mark) const {
    if (!FieldsAgree() || !IsMark(mark)) return 0;
    std::int16_t count = 0;
    for (std::int16_t i = 0; i < size; ++i)
        count += CellAt(i, i) == mark;
    return count;
}

std::int16_t Korvel::CountOnAntiDiagonal(char mark) const {
    if (!FieldsAgree() || !IsMark(mark)) return 0;
    std::int16_t count = 0;
    for (std::int16_t i = 0; i < size; ++i)
        count += CellAt(i, size - 1 - i) == mark;
    return count;
}

bool Korvel::HasFullDiagonal(char mark) const {
    if (!FieldsAgree() || !IsMark(mark)) return false;
    return CountOnDiagonal(mark) == size || CountOnAntiDiagonal(mark) == size;
}

bool Korvel::HasFullLine(char mark) const {
    if (!FieldsAgree() || !IsMark(mark)) return false;
    for (std::int16_t i = 0; i < size; ++i) {
        if (CountInColumn(i, mark) == size || CountInRow(i, mark) == size) return true;
    }
    return HasFullDiagonal(mark);
}

bool Korvel::PlayerHasFullLine() const {
    return HasFullLine(kPlayer);
}
bool Korvel::ComputerHasFullLine() const {
    return HasFullLine(kComputer);
}

bool Korvel::InEveryLine(char mark) const {
    if (!FieldsAgree() || !IsMark(mark)) return false;
    if (CountOnDiagonal(mark) == 0 || CountOnAntiDiagonal(mark) == 0) return false;
    for (std::int16_t i = 0; i < size; ++i) {
        if (CountInColumn(i, mark) == 0 || CountInRow(i, mark) == 0) return false;
    }
    return true;
}

bool Korvel::PlayerInEveryLine() const {
    return InEveryLine(kPlayer);
}
bool Korvel::ComputerInEveryLine() const {
    return InEveryLine(kComputer);
}
bool Korvel::IsDraw() const {
    if (!FieldsAgree()) return false;
    return PlayerInEveryLine() && ComputerInEveryLine();
}

bool Korvel::UpdateGameOver() {
    if (!FieldsAgree()) return gameOver;
    gameOver = playerWon || computerWon || IsDraw();
    return gameOver;
}

// ---------------------------------------------------------------------------
// Forced-line search

bool Korvel::CompletesLine(std::int16_t col, std::int16_t row, char mark) const {
    if (!FieldsAgree() || SideOf(mark) < 0 || !OnBoard(col, row)) return false;
    const std::int16_t full = static_cast<std::int16_t>(size - 1);
    return CountInRow(row, mark) == full || CountInColumn(col, mark) == full ||
           (col == row && CountOnDiagonal(mark) == full) ||
           (size - col - 1 == row && CountOnAntiDiagonal(mark) == full);
}

bool Korvel::HasCompletingMove(char mark) const {
    if (!FieldsAgree() || SideOf(mark) < 0) return false;
    for (std::int16_t col = 0; col < size; ++col) {
        for (std::int16_t row = 0; row < size; ++row) {
            if (CellAt(col, row) == kFree && CompletesLine(col, row, mark)) return true;
        }
    }
    return false;
}

bool Korvel::FindForcedReply(std::int16_t col, std::int16_t row, char mover, char other,
                             std::int16_t& outCol, std::int16_t& outRow) const {
    if (!FieldsAgree() || !AreSides(mover, other) || !OnBoard(col, row)) return false;
    // A side that can fill a line of its own is not forced to block.
    if (HasCompletingMove(other)) return false;
    const std::int16_t full = static_cast<std::int16_t>(size - 1);
    if (CountInRow(row, mover) == full && CountInRow(row, other) == 0) {
        for (std::int16_t i = 0; i < size; ++i) {
            if (CellAt(i, row) == kFree) {
                outCol = i;
                outRow = row;
                return true;
            }
        }
    }
    if (CountInColumn(col, mover) == full && CountInColumn(col, other) == 0) {
        for (std::int16_t i = 0; i < size; ++i) {
            if (CellAt(col, i) == kFree) {
                outCol = col;
                outRow = i;
                return true;
            }
        }
    }
    if (col == row && CountOnDiagonal(mover) == full && CountOnDiagonal(other) == 0) {
        for (std::int16_t i = 0; i < size; ++i) {
            if (CellAt(i, i) == kFree) {
                outCol = outRow = i;
                return true;
            }
        }
    }
    if (size - col - 1 == row && CountOnAntiDiagonal(mover) == full &&
        CountOnAntiDiagonal(other) == 0) {
        for (std::int16_t i = 0; i < size; ++i) {
            if (CellAt(i, size - 1 - i) == kFree) {
                outCol = i;
                outRow = static_cast<std::int16_t>(size - 1 - i);
                return true;
            }
        }
    }
    return false;
}

// Every search starts here: the search keeps its own copy of the position,
// brought in step with `board` before each use, so that a board written
// between two calls is always seen.
ThreatSearch& Korvel::SearchOnBoard() {
    threatSearch->Load(board);
    return *threatSearch;
}

// The defender must be the other side; the search then takes the attacker
// alone.
bool Korvel::CanForceLine(std::int16_t depth, std::int16_t col, std::int16_t row, char attacker,
                          char defender) {
    if (!FieldsAgree() || !AreSides(attacker, defender) || !OnBoard(col, row)) return false;
    return SearchOnBoard().CanForceLine(depth, row * size + col, SideOf(attacker));
}

bool Korvel::HasForcingMove(std::int16_t depth, char attacker, char defender) {
    if (!FieldsAgree() || !AreSides(attacker, defender)) return false;
    return SearchOnBoard().HasForcingMove(depth, SideOf(attacker));
}

// ---------------------------------------------------------------------------
// Cell scoring

std::int16_t Korvel::ScoreAllCells() {
    // Answers are remembered for the length of this move only.
    ThreatSearch& search = SearchOnBoard();
    search.Forget();
    const std::int16_t searchLevel = SearchLevel();

    // Step 1: every cell's score. A board of a settled class needs no question
    // deeper than its class's deepest forcing depth: a cell that forces
    // nothing by then forces nothing within the level either. At depth 0
    // every free cell scores 2 * level without a search.
    const int asked = SettledPositions::DeepestForcing(size, board, searchLevel);
    std::fill(scores.begin(), scores.end(), occupiedScore);
    const std::vector<int> freeInOrder = FreeCellsInScanOrder();
    const std::vector<int> found = asked == 0 ? std::vector<int>(freeInOrder.size(), 0)
                                              : search.ScoreCells(freeInOrder, asked);
    for (std::size_t i = 0; i < freeInOrder.size(); ++i) {
        // 2 * asked: nothing is forced within `asked`.
        const int score = found[i];
        scores[freeInOrder[i]] =
            static_cast<std::int16_t>(score == 2 * asked ? 2 * searchLevel : score);
    }

    // Step 2: when the best cells answer a forced line of the player, keep only
    // the cells that stop all of the player's lines of that length. On a board
    // of a settled class the computer's mark gives the player no forced line
    // from a cell where it had none, so only the cells where the player forces
    // are asked again: those that score best the first time round.
    const bool settled = SettledPositions::IsSettled(size, board);
    std::vector<int> playerForcing;
    std::int16_t best = 0;
    std::int16_t count = 0;
    bool changed = false;
    do {
        changed = false;
        count = SelectBestCells(best);
        if (best % 2 != 0) {
            const auto depth = static_cast<std::int16_t>((best + 1) / 2);
            if (!settled) {
                changed = RescoreBlockingCells(depth, kComputer, kPlayer);
                continue;
            }
            if (playerForcing.empty()) {
                for (int cell = 0; cell < size * size; ++cell) {
                    if (candidates[cell] == 1) playerForcing.push_back(cell);
                }
            }
            changed = RescoreFreeCells(depth, ThreatSearch::kComputerSide, &playerForcing);
        }
    } while (changed);

    // Step 3: with nothing forced, spread the marks over the untouched lines.
    if (!allLinesTouched && searchLevel >= spreadLevel && best == 2 * searchLevel) {
        for (std::int16_t col = 0; col < size; ++col) {
            for (std::int16_t row = 0; row < size; ++row) {
                const int cell = row * size + col;
                if (candidates[cell] != 1) continue;
                int score = scores[cell] + 4;
                score -= columnTouched[col] == 0;
                score -= rowTouched[row] == 0;
                score -= col == row && !diagonalTouched;
                score -= size - col - 1 == row && !antiDiagonalTouched;
                scores[cell] = static_cast<std::int16_t>(score);
            }
        }
        count = SelectBestCells(best);
    }
    return count;
}

std::int16_t Korvel::ScoreCell(std::int16_t col, std::int16_t row) {
    if (!FieldsAgree() || !OnBoard(col, row)) return 0;
    return static_cast<std::int16_t>(SearchOnBoard().ScoreCell(row * size + col, SearchLevel()));
}

std::int16_t Korvel::SelectBestCells(std::int16_t& best) {
    if (!FieldsAgree()) return 0;
    best = occupiedScore;
    for (std::int16_t col = 0; col < size; ++col) {
        for (std::int16_t row = 0; row < size; ++row) {
            if (scores[row * size + col] < best) best = scores[row * size + col];
        }
    }
    std::int16_t count = 0;
    for (std::int16_t col = 0; col < size; ++col) {
        for (std::int16_t row = 0; row < size; ++row) {
            const bool isBest = scores[row * size + col] == best;
            candidates[row * size + col] = isBest ? 1 : 0;
            count += isBest;
        }
    }
    return count;
}

bool Korvel::RescoreBlockingCells(std::int16_t depth, char mark, char opponent) {
    // At depth 0 or below nobody forces anything, and every cell would get
    // the score 2 * depth - 1, below 0: such a question is refused.
    if (!FieldsAgree() || !AreSides(mark, opponent) || depth <= 0) return false;
    return RescoreFreeCells(std::min<std::int16_t>(depth, ThreatSearch::kMaxDepth), SideOf(mark),
                            nullptr);
}

bool Korvel::RescoreFreeCells(std::int16_t depth, int side, const std::vector<int>* forcingCells) {
    const std::int16_t searchLevel = SearchLevel();
    const std::vector<int> freeInOrder = FreeCellsInScanOrder();
    const std::vector<char> forces =
        SearchOnBoard().ForcesAfterMark(freeInOrder, side, depth, forcingCells);
    bool changed = false;
    for (std::size_t i = 0; i < freeInOrder.size(); ++i) {
        const auto newScore =
            static_cast<std::int16_t>(forces[i] ? 2 * searchLevel : 2 * depth - 1);
        std::int16_t& score = scores[freeInOrder[i]];
        if (score != newScore) {
            score = newScore;
            changed = true;
        }
    }
    return changed;
}

std::vector<int> Korvel::FreeCellsInScanOrder() const {
    std::vector<int> cells;
    for (std::int16_t col = 0; col < size; ++col) {
        for (std::int16_t row = 0; row < size; ++row) {
            if (CellAt(col, row) == kFree) cells.push_back(row * size + col);
        }
    }
    return cells;
}

void Korvel::TouchLines(std::int16_t col, std::int16_t row) {
    if (!FieldsAgree() || !OnBoard(col, row)) return;
    columnTouched[col] = 1;
    rowTouched[row] = 1;
    if (col == row) diagonalTouched = true;
    if (size - col - 1 == row) antiDiagonalTouched = true;
}

bool Korvel::CheckAllLinesTouched() {
    if (allLinesTouched) return true;
    if (!FieldsAgree()) return false;
    if (!diagonalTouched || !antiDiagonalTouched) return false;
    for (std::int16_t i = 0; i < size; ++i) {
        if (columnTouched[i] == 0 || rowTouched[i] == 0) return false;
    }
    allLinesTouched = true;
    return true;
}
