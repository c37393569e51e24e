/*
 * Plays random games on raw board arrays and puts such an array back on a game, recounting the
 * free cells from it.
 */
#include "RandomPositions.h"

#include <algorithm>

namespace RandomPositions {

void SetBoard(Korvel& game, const Board& board) {
    game.board = board;
    game.freeCells =
        static_cast<std::int16_t>(std::count(board.begin(), board.end(), Korvel::kFree));
}

std::vector<Board> PlayRandomGame(int size, std::mt19937& rng) {
    Korvel game(static_cast<std::int16_t>(size), false);
    std::vector<Board> positions{game.board};
    std::vector<int> order(static_cast<std::size_t>(size * size));
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::shuffle(order.begin(), order.end(), rng);

    char mover =
        std::uniform_int_distribution<int>(0, 1)(rng) ? Korvel::kComputer : Korvel::kPlayer;
    // The order is a permutation of the cells, so every move lands on a free one; the mark that
    // ends the game is played, but its board is not stored.
    for (int cell : order) {
        game.board[cell] = mover;
        if (game.HasFullLine(mover) || game.IsDraw()) break;
        positions.push_back(game.board);
        mover = mover == Korvel::kComputer ? Korvel::kPlayer : Korvel::kComputer;
    }
    return positions;
}

}  // namespace RandomPositions
