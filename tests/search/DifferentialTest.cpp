// The engine's search against the literal reading, on many positions that real
// games reach: every score, every candidate set, every CanForceLine and
// HasForcingMove answer for both sides, and the cell the computer finally
// picks from the same random draw.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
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

void PrintTo(const Shard& shard, std::ostream* out) {
    *out << shard.size << "x" << shard.size << ", levels 1-" << shard.maxLevel << ", from "
         << shard.minMarks << " marks";
}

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

// Two engines on the same board, one answering with its own search and one
// through the literal reading.
class Comparison {
public:
    explicit Comparison(int size)
        : size_(size),
          fast_(static_cast<std::int16_t>(size), false),
          slow_(static_cast<std::int16_t>(size), false),
          literal_(slow_) {}

    void Check(const Board& board, int level, std::mt19937& rng) {
        SCOPED_TRACE(Describe(board, size_, level));
        const int n = size_;
        for (Korvel* game : {&fast_, &slow_}) {
            game->Reset();
            RandomPositions::SetBoard(*game, board);
            game->SetLevel(static_cast<std::int16_t>(level));
        }
        TouchRandomLines(fast_, rng);
        slow_.allLinesTouched = fast_.allLinesTouched;
        slow_.diagonalTouched = fast_.diagonalTouched;
        slow_.antiDiagonalTouched = fast_.antiDiagonalTouched;
        slow_.columnTouched = fast_.columnTouched;
        slow_.rowTouched = fast_.rowTouched;

        // The searches one by one, both sides, at a depth from 1 to the level.
        const auto depth = static_cast<std::int16_t>(1 + rng() % level);
        for (const auto& [a, d] : {std::pair{Korvel::kComputer, Korvel::kPlayer},
                                   std::pair{Korvel::kPlayer, Korvel::kComputer}}) {
            ASSERT_EQ(fast_.HasForcingMove(depth, a, d), literal_.HasForcingMove(depth, a, d))
                << "HasForcingMove depth " << depth << " for " << a;
            for (std::int16_t col = 0; col < n; ++col) {
                for (std::int16_t row = 0; row < n; ++row) {
                    if (board[row * n + col] != Korvel::kFree) continue;
                    ASSERT_EQ(fast_.CanForceLine(depth, col, row, a, d),
                              literal_.CanForceLine(depth, col, row, a, d))
                        << "CanForceLine depth " << depth << " at " << col << "," << row << " for "
                        << a;
                }
            }
        }

        // The whole choice: scores after refinement and spreading, and the
        // candidates.
        const std::int16_t slowCount = literal_.ChooseCandidates();
        const std::int16_t fastCount = fast_.ChooseCandidates();
        ASSERT_EQ(fastCount, slowCount);
        ASSERT_EQ(fast_.scores, slow_.scores);
        ASSERT_EQ(fast_.candidates, slow_.candidates);
        ASSERT_EQ(fast_.board, board);
        ASSERT_EQ(slow_.board, board);

        // The same draw picks the same cell.
        const auto seed = static_cast<std::uint32_t>(rng());
        KorvelRandom::Seed(seed);
        const std::int32_t pick = slowCount >= 2 ? KorvelRandom::Next() % slowCount + 1 : 1;
        int expected = -1;
        for (int col = 0, tally = 0; col < n && expected < 0; ++col) {
            for (int row = 0; row < n; ++row) {
                if (slow_.candidates[row * n + col] == 1 && ++tally == pick) {
                    expected = row * n + col;
                    break;
                }
            }
        }
        KorvelRandom::Seed(seed);
        fast_.ComputerMove();
        int placed = -1;
        for (int i = 0; i < n * n; ++i) {
            if (board[i] == Korvel::kFree && fast_.board[i] == Korvel::kComputer) placed = i;
        }
        ASSERT_EQ(placed, expected);
    }

private:
    int size_;
    Korvel fast_;
    Korvel slow_;
    StraightforwardSearch literal_;
};

int Marks(const Board& board) {
    return static_cast<int>(
        std::count_if(board.begin(), board.end(), [](char c) { return c != Korvel::kFree; }));
}

class SearchMatchesLiteralReading : public testing::TestWithParam<Shard> {};

TEST_P(SearchMatchesLiteralReading, OnPositionsOfPlay) {
    const Shard shard = GetParam();
    std::mt19937 rng(static_cast<std::uint32_t>(shard.size * 1000 + shard.maxLevel));
    Comparison comparison(shard.size);
    int positions = 0;
    for (int g = 0; g < shard.games; ++g) {
        for (const Board& board : RandomPositions::PlayRandomGame(shard.size, rng)) {
            if (Marks(board) < shard.minMarks) continue;
            ++positions;
            comparison.Check(board, 1 + static_cast<int>(rng() % shard.maxLevel), rng);
            if (testing::Test::HasFatalFailure()) return;
        }
    }
    std::printf("size %d, levels 1-%d: %d positions\n", shard.size, shard.maxLevel, positions);
}

// The engine answers for any board, not only for those that play reaches:
// boards where one side has many more marks, or has filled a line already.
class SearchMatchesLiteralReadingOnAnyBoard : public testing::TestWithParam<Shard> {};

TEST_P(SearchMatchesLiteralReadingOnAnyBoard, RandomlyFilledBoards) {
    const Shard shard = GetParam();
    const int size = shard.size;
    std::mt19937 rng(static_cast<std::uint32_t>(4242 + size));
    Comparison comparison(size);
    std::uniform_real_distribution<> share(0.05, 0.45);
    std::uniform_real_distribution<> unit(0, 1);
    for (int i = 0; i < shard.games;) {
        Board board(static_cast<std::size_t>(size * size), Korvel::kFree);
        const double computer = share(rng);
        const double player = share(rng);
        for (char& cell : board) {
            const double r = unit(rng);
            cell = r < computer            ? Korvel::kComputer
                   : r < computer + player ? Korvel::kPlayer
                                           : Korvel::kFree;
        }
        if (Marks(board) < shard.minMarks || Marks(board) == size * size) continue;
        ++i;
        comparison.Check(board, 1 + static_cast<int>(rng() % shard.maxLevel), rng);
        if (testing::Test::HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SearchMatchesLiteralReadingOnAnyBoard,
                         testing::Values(Shard{3, 8, 3000, 0}, Shard{4, 8, 1500, 6},
                                         Shard{5, 8, 1000, 8}, Shard{6, 8, 500, 12},
                                         Shard{7, 8, 200, 0}),
                         [](const testing::TestParamInfo<Shard>& info) {
                             return "Size" + std::to_string(info.param.size);
                         });

// Weighted so that the literal reading, which is slow on small boards at deep
// levels, keeps the whole run to seconds.
INSTANTIATE_TEST_SUITE_P(Sizes, SearchMatchesLiteralReading,
                         testing::Values(Shard{3, 8, 1200, 0}, Shard{4, 4, 1500, 0},
                                         Shard{4, 8, 200, 4}, Shard{5, 5, 600, 0},
                                         Shard{5, 8, 100, 5}, Shard{6, 8, 300, 2},
                                         Shard{7, 8, 200, 0}, Shard{8, 8, 250, 0},
                                         Shard{9, 8, 150, 0}, Shard{10, 8, 120, 0},
                                         Shard{11, 8, 100, 0}, Shard{12, 8, 80, 0},
                                         Shard{13, 8, 60, 0}),
                         [](const testing::TestParamInfo<Shard>& info) {
                             return "Size" + std::to_string(info.param.size) + "Level" +
                                    std::to_string(info.param.maxLevel) + "From" +
                                    std::to_string(info.param.minMarks);
                         });

}  // namespace
