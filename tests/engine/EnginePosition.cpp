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

Cell PickFreeCell(const Korvel& game, std::uint32_t draw) {
    const std::vector<Cell> free = FreeCells(game);
    if (free.empty()) {
        ADD_FAILURE() << "the game is not over, but no cell is free";
        return {-1, -1};
    }
    return free[draw % free.size()];
}

void PrintTo(const EngineState& state, std::ostream* os) {
    for (const std::string& row : state.board)
        *os << row << "/";
    *os << " free " << state.freeCells << " level " << state.level << " starts "
        << state.computerStarts << " won P" << state.playerWon << " C" << state.computerWon
        << " over " << state.gameOver << " touched all " << state.allLinesTouched << " diag "
        << state.diagonalTouched << " anti " << state.antiDiagonalTouched << " cols ";
    for (const auto flag : state.columnTouched)
        *os << int{flag};
    *os << " rows ";
    for (const auto flag : state.rowTouched)
        *os << int{flag};
}

EngineState StateOf(const Korvel& game) {
    return {
        BoardRows(game),      game.freeCells,           game.level,         game.computerStarts,
        game.playerWon,       game.computerWon,         game.gameOver,      game.allLinesTouched,
        game.diagonalTouched, game.antiDiagonalTouched, game.columnTouched, game.rowTouched};
}

}  // namespace enginetest
