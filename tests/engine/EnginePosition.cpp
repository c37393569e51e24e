/*
 * Reads an engine's public fields to give tests cell lists, mark counts and a printable snapshot.
 * The cell lists share one walk over the board, so the free cells and the candidates come in the
 * same order. The snapshot copies the fields without calling the engine, so it also works on one
 * whose fields disagree, and a test can compare the copies from before and after a call.
 */
#include "EnginePosition.h"

namespace enginetest {

int CountMarks(const Korvel& game, char mark) {
    int count = 0;
    for (const char cell : game.board)
        count += cell == mark;
    return count;
}

void PrintTo(const Cell& cell, std::ostream* os) {
    *os << "(" << cell.col << "," << cell.row << ")";
}

namespace {

// Indexes are row-major but the walk goes column by column: an empty 3 x 3 board gives (0,0),
// (0,1), (0,2), (1,0), at indexes 0, 3, 6, 1. Swapping the loops would change which cell a given
// draw picks. The arrays that keep reads must hold size * size entries, since nothing here checks.
template <typename Keep>
std::vector<Cell> CellsWhere(const Korvel& game, Keep keep) {
    std::vector<Cell> cells;
    for (std::int16_t col = 0; col < game.size; ++col) {
        for (std::int16_t row = 0; row < game.size; ++row) {
            if (keep(row * game.size + col)) cells.push_back({col, row});
        }
    }
    return cells;
}

}  // namespace

std::vector<Cell> CandidateCells(const Korvel& game) {
    return CellsWhere(game, [&](int cell) { return game.candidates[cell] == 1; });
}

std::vector<Cell> FreeCells(const Korvel& game) {
    return CellsWhere(game, [&](int cell) { return game.board[cell] == Korvel::kFree; });
}

// The draw wraps around the list: with 3 free cells, draw 7 picks index 1.
Cell PickFreeCell(const Korvel& game, std::uint32_t draw) {
    const std::vector<Cell> free = FreeCells(game);
    if (free.empty()) {
        // This records a failure without leaving the function, so the return below must still come
        // before the modulo by zero.
        ADD_FAILURE() << "the game is not over, but no cell is free";
        return {-1, -1};
    }
    return free[draw % free.size()];
}

void PrintTo(const EngineState& state, std::ostream* os) {
    *os << "size " << state.size << " board ";
    for (std::size_t i = 0; i < state.board.size(); ++i) {
        // The size may have been spoiled to zero, which must not reach the modulo.
        if (state.size > 0 && i > 0 && i % static_cast<std::size_t>(state.size) == 0) *os << "/";
        const char byte = state.board[i];
        if (byte >= ' ' && byte <= '~') {
            *os << byte;
        } else {
            *os << "\\x" << int{static_cast<unsigned char>(byte)};
        }
    }
    *os << " free " << state.freeCells << " level " << state.level << " starts "
        << state.computerStarts << " won P" << state.playerWon << " C" << state.computerWon
        << " over " << state.gameOver << " touched all " << state.allLinesTouched << " diag "
        << state.diagonalTouched << " anti " << state.antiDiagonalTouched << " cols ";
    for (const auto flag : state.columnTouched)
        *os << int{flag};
    *os << " rows ";
    for (const auto flag : state.rowTouched)
        *os << int{flag};
    *os << " candidates ";
    for (const auto flag : state.candidates)
        *os << int{flag};
    *os << " scores";
    for (const auto score : state.scores)
        *os << " " << score;
}

EngineState StateOf(const Korvel& game) {
    // Designated initializers must follow the order in which EngineState declares its members.
    return {.size = game.size,
            .board = std::string(game.board.begin(), game.board.end()),
            .freeCells = game.freeCells,
            .level = game.level,
            .computerStarts = game.computerStarts,
            .playerWon = game.playerWon,
            .computerWon = game.computerWon,
            .gameOver = game.gameOver,
            .allLinesTouched = game.allLinesTouched,
            .diagonalTouched = game.diagonalTouched,
            .antiDiagonalTouched = game.antiDiagonalTouched,
            .columnTouched = game.columnTouched,
            .rowTouched = game.rowTouched,
            .candidates = game.candidates,
            .scores = game.scores};
}

}  // namespace enginetest
