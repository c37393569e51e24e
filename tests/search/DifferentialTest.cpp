// The engine's search against the literal reading, on many positions that real
// games reach: every score, every candidate set, every CanForceLine and
// HasForcingMove answer for both sides, and the cell the computer finally
// picks from the same random draw.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

#include "Korvel.h"
#include "Random.h"
#include "RandomPositions.h"
#include "StraightforwardSearch.h"

namespace {

using RandomPositions::Board;

struct Shard {
    int size;
    int maxLevel;
    int games;
    int minMarks;  // positions with fewer marks are too slow for the literal reading
};

std::string Describe(const Board& board, int size, int level) {
    std::string text = "level " + std::to_string(level) + "\n";
    for (int row = 0; row < size; ++row) {
        text.append(board.begin() + row * size, board.begin() + (row + 1) * size);
        text += '\n';
    }
    return text;
}

// Touched flags as a computer playing at level 4 or more could have left them.
void TouchRandomLines(Korvel& game, std::mt19937& rng) {
    for (int i = 0; i < game.size; ++i) {
        for (int j = 0; j < game.size; ++j) {
            const auto col = static_cast<std::int16_t>(i);
            const auto row = static_cast<std::int16_t>(j);
            if (game.IsComputerAt(col, row) && rng() % 2 == 0) game.TouchLines(col, row);
        }
    }
    game.CheckAllLinesTouched();
}

class SearchMatchesLiteralReading : public testing::TestWithParam<Shard> {};

TEST_P(SearchMatchesLiteralReading, OnRandomPositions) {
    const Shard shard = GetParam();
    std::mt19937 rng(static_cast<std::uint32_t>(shard.size * 1000 + shard.maxLevel));
    Korvel fast(static_cast<std::int16_t>(shard.size), false);
    Korvel slow(static_cast<std::int16_t>(shard.size), false);
    StraightforwardSearch literal(slow);
    const int n = shard.size;
    int positions = 0;

    for (int g = 0; g < shard.games; ++g) {
        for (const Board& board : RandomPositions::PlayRandomGame(n, rng)) {
            const int marks = static_cast<int>(std::count_if(
                board.begin(), board.end(), [](char c) { return c != Korvel::kFree; }));
            if (marks < shard.minMarks) continue;
            const int level = 1 + static_cast<int>(rng() % shard.maxLevel);
            const auto level16 = static_cast<std::int16_t>(level);
            ++positions;
            SCOPED_TRACE(Describe(board, n, level));

            for (Korvel* game : {&fast, &slow}) {
                game->Reset();
                RandomPositions::SetBoard(*game, board);
                game->SetLevel(level16);
            }
            TouchRandomLines(fast, rng);
            slow.allLinesTouched = fast.allLinesTouched;
            slow.diagonalTouched = fast.diagonalTouched;
            slow.antiDiagonalTouched = fast.antiDiagonalTouched;
            slow.columnTouched = fast.columnTouched;
            slow.rowTouched = fast.rowTouched;

            // The searches one by one, both sides; a depth from 1 to the level.
            const auto depth = static_cast<std::int16_t>(1 + rng() % level);
            for (const auto& [a, d] : {std::pair{Korvel::kComputer, Korvel::kPlayer},
                                       std::pair{Korvel::kPlayer, Korvel::kComputer}}) {
                ASSERT_EQ(fast.HasForcingMove(depth, a, d), literal.HasForcingMove(depth, a, d))
                    << "HasForcingMove depth " << depth << " for " << a;
                for (std::int16_t col = 0; col < n; ++col) {
                    for (std::int16_t row = 0; row < n; ++row) {
                        if (board[row * n + col] != Korvel::kFree) continue;
                        ASSERT_EQ(fast.CanForceLine(depth, col, row, a, d),
                                  literal.CanForceLine(depth, col, row, a, d))
                            << "CanForceLine depth " << depth << " at " << col << "," << row
                            << " for " << a;
                    }
                }
            }

            // The whole choice: scores after refinement and spreading, and
            // the candidates.
            const std::int16_t slowCount = literal.ChooseCandidates();
            const std::int16_t fastCount = fast.ChooseCandidates();
            ASSERT_EQ(fastCount, slowCount);
            ASSERT_EQ(fast.scores, slow.scores);
            ASSERT_EQ(fast.candidates, slow.candidates);
            ASSERT_EQ(fast.board, board);
            ASSERT_EQ(slow.board, board);

            // The same draw picks the same cell.
            const auto seed = static_cast<std::uint32_t>(rng());
            KorvelRandom::Seed(seed);
            const std::int32_t pick = slowCount >= 2 ? KorvelRandom::Next() % slowCount + 1 : 1;
            int expected = -1;
            for (int col = 0, tally = 0; col < n && expected < 0; ++col) {
                for (int row = 0; row < n; ++row) {
                    if (slow.candidates[row * n + col] == 1 && ++tally == pick) {
                        expected = row * n + col;
                        break;
                    }
                }
            }
            KorvelRandom::Seed(seed);
            fast.ComputerMove();
            int placed = -1;
            for (int i = 0; i < n * n; ++i) {
                if (board[i] == Korvel::kFree && fast.board[i] == Korvel::kComputer) placed = i;
            }
            ASSERT_EQ(placed, expected);
        }
    }
    RecordProperty("positions", positions);
    std::printf("size %d, levels 1-%d: %d positions\n", n, shard.maxLevel, positions);
}

// Weighted so that the literal reading, which is slow on small boards at deep
// levels, keeps the whole run to seconds.
INSTANTIATE_TEST_SUITE_P(Sizes, SearchMatchesLiteralReading,
                         testing::Values(Shard{3, 8, 3000, 0}, Shard{4, 4, 1500, 0},
                                         Shard{4, 8, 150, 6}, Shard{5, 5, 600, 0},
                                         Shard{5, 8, 100, 5}, Shard{6, 8, 300, 2},
                                         Shard{7, 8, 200, 0}, Shard{8, 8, 150, 0},
                                         Shard{9, 8, 100, 0}, Shard{10, 8, 80, 0},
                                         Shard{11, 8, 60, 0}, Shard{12, 8, 50, 0},
                                         Shard{13, 8, 40, 0}),
                         [](const testing::TestParamInfo<Shard>& info) {
                             return "Size" + std::to_string(info.param.size) + "Level" +
                                    std::to_string(info.param.maxLevel) + "From" +
                                    std::to_string(info.param.minMarks);
                         });

}  // namespace
