/*
 * Turns rows of text into boards and back, and makes random rows and random games in the same
 * notation. Text is indexed [row][col], while the engine keeps one flat array with a cell at row *
 * size + col, and '.' stands for kFree in both directions. MakeGame goes through SetBoard, so both
 * check their rows alike, and PlayRandomGame reads each position back with BoardRows.
 */
#include "BoardText.h"

#include <algorithm>
#include <stdexcept>

namespace BoardText {

Rows Empty(int size) {
    return Rows(static_cast<std::size_t>(size), std::string(static_cast<std::size_t>(size), '.'));
}

void SetBoard(Korvel& game, const Rows& rows) {
    const int size = game.size;
    if (static_cast<int>(rows.size()) != size) {
        throw std::invalid_argument(std::to_string(rows.size()) + " rows for a board of " +
                                    std::to_string(size));
    }
    std::int16_t free = 0;
    for (int row = 0; row < size; ++row) {
        if (static_cast<int>(rows[row].size()) != size) {
            throw std::invalid_argument("row " + std::to_string(row) + " is not " +
                                        std::to_string(size) + " wide");
        }
        for (int col = 0; col < size; ++col) {
            const char text = rows[row][col];
            if (text != '.' && text != Korvel::kPlayer && text != Korvel::kComputer) {
                throw std::invalid_argument(std::string("unknown mark '") + text + "'");
            }
            // On a 3 x 3 board, row 2, column 0 of the text lands at index 2 * 3 + 0 = 6.
            game.board[row * size + col] = text == '.' ? Korvel::kFree : text;
            free += text == '.';
        }
    }
    game.freeCells = free;
}

std::unique_ptr<Korvel> MakeGame(const Rows& rows, std::int16_t level) {
    // The row count alone gives the board's size, so text that is not square fails in SetBoard on
    // the width of a row.
    auto game = std::make_unique<Korvel>(static_cast<std::int16_t>(rows.size()), false);
    game->SetLevel(level);
    SetBoard(*game, rows);
    return game;
}

Rows BoardRows(const Korvel& game) {
    Rows rows = Empty(game.size);
    for (int row = 0; row < game.size; ++row) {
        for (int col = 0; col < game.size; ++col) {
            const char mark = game.board[row * game.size + col];
            rows[row][col] = mark == Korvel::kFree ? '.' : mark;
        }
    }
    return rows;
}

int Marks(const Rows& rows) {
    int marks = 0;
    for (const std::string& row : rows)
        marks += static_cast<int>(
            std::count_if(row.begin(), row.end(), [](char c) { return c != '.'; }));
    return marks;
}

int Marks(const Rows& rows, char side) {
    int marks = 0;
    for (const std::string& row : rows)
        marks += static_cast<int>(std::count(row.begin(), row.end(), side));
    return marks;
}

Rows RandomRows(std::mt19937& rng, int size, double markedShare) {
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    Rows rows = Empty(size);
    for (std::string& row : rows) {
        for (char& cell : row) {
            const double roll = chance(rng);
            // One roll decides a cell: with markedShare 0.6, a roll under 0.3 gives the player's
            // mark, one from 0.3 up to 0.6 the computer's, and the rest stay free.
            if (roll < markedShare / 2) {
                cell = Korvel::kPlayer;
            } else if (roll < markedShare) {
                cell = Korvel::kComputer;
            }
        }
    }
    return rows;
}

std::vector<Rows> PlayRandomGame(int size, std::mt19937& rng) {
    Korvel game(static_cast<std::int16_t>(size), false);
    std::vector<Rows> positions{BoardRows(game)};
    std::vector<int> order(static_cast<std::size_t>(size * size));
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // Walking a shuffled list of all cells means no cell is played twice.
    std::shuffle(order.begin(), order.end(), rng);

    char mover =
        std::uniform_int_distribution<int>(0, 1)(rng) ? Korvel::kComputer : Korvel::kPlayer;
    for (int cell : order) {
        game.board[cell] = mover;
        // Leaves before the final board is stored, so positions[k] holds exactly k marks and the
        // list has at least the empty board.
        if (game.HasFullLine(mover) || game.IsDraw()) break;
        positions.push_back(BoardRows(game));
        mover = mover == Korvel::kComputer ? Korvel::kPlayer : Korvel::kComputer;
    }
    return positions;
}

}  // namespace BoardText
