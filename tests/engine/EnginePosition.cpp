#include "EnginePosition.h"

namespace enginetest {

std::unique_ptr<Korvel> MakeGame(const Rows& rows, std::int16_t level) {
    const auto size = static_cast<std::int16_t>(rows.size());
    auto game = std::make_unique<Korvel>(size, false);
    game->SetLevel(level);
    std::int16_t free = 0;
    for (std::int16_t row = 0; row < size; ++row) {
        EXPECT_EQ(rows[row].size(), rows.size()) << "row " << row << " is not " << size << " wide";
        for (std::int16_t col = 0; col < size; ++col) {
            const char text = rows[row][col];
            const char mark = text == '.' ? Korvel::kFree : text;
            EXPECT_TRUE(mark == Korvel::kFree || mark == Korvel::kPlayer ||
                        mark == Korvel::kComputer)
                << "unknown mark '" << text << "'";
            game->board[row * size + col] = mark;
            free += mark == Korvel::kFree;
        }
    }
    game->freeCells = free;
    return game;
}

Rows BoardRows(const Korvel& game) {
    Rows rows(game.size, std::string(game.size, '.'));
    for (int row = 0; row < game.size; ++row) {
        for (int col = 0; col < game.size; ++col) {
            const char mark = game.board[row * game.size + col];
            rows[row][col] = mark == Korvel::kFree ? '.' : mark;
        }
    }
    return rows;
}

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

Rows RandomRows(std::mt19937& rng, int size, double markedShare) {
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    Rows rows(size, std::string(size, '.'));
    for (std::string& row : rows) {
        for (char& cell : row) {
            const double roll = chance(rng);
            if (roll < markedShare / 2) {
                cell = 'P';
            } else if (roll < markedShare) {
                cell = 'C';
            }
        }
    }
    return rows;
}

}  // namespace enginetest
