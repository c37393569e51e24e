// Whole games against a player who picks random free cells: the same seed
// replays the same game, and every move keeps the engine's invariants.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "EnginePosition.h"
#include "Korvel.h"
#include "Random.h"

namespace enginetest {
namespace {

constexpr char C = Korvel::kComputer;
constexpr char P = Korvel::kPlayer;

struct GameSetup {
    int size;
    std::int16_t level;
    std::uint32_t seed;
    bool computerStarts;
};

// Builds the game: the seed is set before construction, which may open, and
// again after it, since construction seeds from the clock.
std::unique_ptr<Korvel> StartGame(const GameSetup& setup) {
    KorvelRandom::Seed(setup.seed);
    auto game =
        std::make_unique<Korvel>(static_cast<std::int16_t>(setup.size), setup.computerStarts);
    KorvelRandom::Seed(setup.seed + 1);
    game->SetLevel(setup.level);
    return game;
}

Cell RandomFreeCell(const Korvel& game, std::mt19937& player) {
    return PickFreeCell(game, static_cast<std::uint32_t>(player()));
}

// ---------------------------------------------------------------------------
// Replay

// The computer's cells of one game, in the order they were played.
std::vector<Cell> ComputerCells(const GameSetup& setup) {
    auto game = StartGame(setup);
    // The opening of a Reset is made at the game's level.
    game->Reset();
    std::mt19937 player(setup.seed);
    std::vector<Cell> cells;
    std::vector<char> before(game->board.size(), Korvel::kFree);
    auto recordNew = [&] {
        for (std::int16_t col = 0; col < game->size; ++col) {
            for (std::int16_t row = 0; row < game->size; ++row) {
                const int cell = row * game->size + col;
                if (game->board[cell] == C && before[cell] != C) cells.push_back({col, row});
            }
        }
    };
    recordNew();
    while (!game->gameOver) {
        const Cell move = RandomFreeCell(*game, player);
        if (!game->PlayerMove(move.col, move.row)) break;
        before = game->board;
        if (!game->gameOver) game->ComputerMove();
        recordNew();
    }
    return cells;
}

TEST(Replay, TheSameSeedPlaysTheSameGame) {
    const std::vector<GameSetup> setups = {{3, 0, 1, true}, {7, 0, 2, true}, {5, 2, 3, true},
                                           {6, 4, 4, true}, {3, 6, 5, true}, {9, 3, 6, true},
                                           {5, 5, 7, true}};
    for (const GameSetup& setup : setups) {
        SCOPED_TRACE(testing::Message() << "size " << setup.size << " level " << setup.level);
        const std::vector<Cell> first = ComputerCells(setup);
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(ComputerCells(setup), first);
    }
    // A replay that ignored the seed would pass the above; other seeds must
    // give other games.
    const std::vector<Cell> seed10 = ComputerCells({7, 0, 10, true});
    EXPECT_NE(ComputerCells({7, 0, 11, true}), seed10);
}

// ---------------------------------------------------------------------------
// Invariants of random games

void ExpectInvariants(const Korvel& game) {
    EXPECT_EQ(game.freeCells, CountMarks(game, Korvel::kFree));
    EXPECT_EQ(game.playerWon, game.HasFullLine(P));
    EXPECT_EQ(game.computerWon, game.HasFullLine(C));
    EXPECT_EQ(game.gameOver, game.playerWon || game.computerWon || game.IsDraw());
    if (!game.gameOver) {
        EXPECT_GT(game.freeCells, 0);
    }
}

// One move's change: exactly one new mark of `mark` on a cell that was free,
// and no mark removed or changed.
void ExpectOneNewMark(const std::vector<char>& before, const Korvel& game, char mark) {
    int added = 0;
    for (std::size_t cell = 0; cell < before.size(); ++cell) {
        if (before[cell] == game.board[cell]) continue;
        EXPECT_EQ(before[cell], Korvel::kFree) << "cell " << cell << " lost its mark";
        EXPECT_EQ(game.board[cell], mark) << "cell " << cell;
        ++added;
    }
    EXPECT_EQ(added, 1);
}

// Every search operation, run on the live position, must take back its trial
// marks. Depths stay low so that this costs little.
void ExpectSearchesKeepTheBoard(Korvel& game, Cell last, char lastMover) {
    const auto depth = static_cast<std::int16_t>(std::max(1, std::min<int>(game.level, 3)));
    const std::vector<Cell> free = FreeCells(game);
    for (const char side : {C, P}) {
        const char other = side == C ? P : C;
        KeepsBoard(game, [&] { return game.HasCompletingMove(side); });
        KeepsBoard(game, [&] { return game.HasForcingMove(depth, side, other); });
        for (std::size_t i = 0; i < free.size(); i += 1 + free.size() / 4) {
            const Cell cell = free[i];
            KeepsBoard(game, [&] { return game.CompletesLine(cell.col, cell.row, side); });
            KeepsBoard(game,
                       [&] { return game.CanForceLine(depth, cell.col, cell.row, side, other); });
        }
    }
    std::int16_t col = 0, row = 0;
    KeepsBoard(game, [&] {
        return game.FindForcedReply(last.col, last.row, lastMover, lastMover == C ? P : C, col,
                                    row);
    });
    if (game.level >= 1 && !free.empty()) {
        KeepsBoard(game, [&] { return game.ScoreCell(free.front().col, free.front().row); });
        KeepsBoard(game, [&] { return game.ScoreCell(free.back().col, free.back().row); });
    }
    KeepsBoard(game, [&] { return game.RescoreBlockingCells(1, C, P); });
}

void PlayCheckedGame(const GameSetup& setup) {
    auto game = StartGame(setup);
    std::mt19937 player(setup.seed);
    ExpectInvariants(*game);
    int move = 0;
    while (!game->gameOver) {
        std::vector<char> before = game->board;
        const Cell mine = RandomFreeCell(*game, player);
        ASSERT_TRUE(game->PlayerMove(mine.col, mine.row));
        ExpectOneNewMark(before, *game, P);
        ExpectInvariants(*game);
        if (game->gameOver) break;
        if (move++ % 3 == 0) ExpectSearchesKeepTheBoard(*game, mine, P);

        before = game->board;
        game->ComputerMove();
        ExpectOneNewMark(before, *game, C);
        ExpectInvariants(*game);
        // The candidates are free cells, and the new mark is one of them.
        for (std::size_t cell = 0; cell < before.size(); ++cell) {
            if (game->candidates[cell] == 1) {
                EXPECT_EQ(before[cell], Korvel::kFree) << "occupied cell " << cell;
            }
            if (game->board[cell] != before[cell]) {
                EXPECT_EQ(game->candidates[cell], 1) << "the computer played a non-candidate";
            }
        }
    }
}

TEST(RandomGames, KeepTheInvariantsAtEverySizeAndLevel) {
    std::vector<GameSetup> setups;
    std::uint32_t seed = 100;
    for (int size = 3; size <= 13; ++size) {
        for (std::int16_t level = 0; level <= 8; ++level) {
            for (const bool computerStarts : {true, false}) {
                setups.push_back({size, level, seed++, computerStarts});
            }
        }
    }
    for (const GameSetup& setup : setups) {
        SCOPED_TRACE(testing::Message() << "size " << setup.size << " level " << setup.level
                                        << " seed " << setup.seed);
        PlayCheckedGame(setup);
    }
}

}  // namespace
}  // namespace enginetest
