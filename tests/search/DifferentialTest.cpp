// The engine's search against the literal reading: every score, every
// candidate set, every CanForceLine and HasForcingMove answer for both sides,
// and the cell the computer finally picks from the same random draw, on many
// positions that real games reach and on arbitrary boards.

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "BoardText.h"
#include "Korvel.h"
#include "SearchComparison.h"

namespace {

using BoardText::Rows;
using SearchComparison::Comparison;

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

class SearchMatchesLiteralReading : public testing::TestWithParam<Shard> {};

TEST_P(SearchMatchesLiteralReading, OnPositionsOfPlay) {
    const Shard shard = GetParam();
    std::mt19937 rng(static_cast<std::uint32_t>(shard.size * 1000 + shard.maxLevel));
    Comparison comparison(shard.size);
    int positions = 0;
    for (int g = 0; g < shard.games; ++g) {
        for (const Rows& rows : BoardText::PlayRandomGame(shard.size, rng)) {
            if (BoardText::Marks(rows) < shard.minMarks) continue;
            ++positions;
            comparison.Check(rows, 1 + static_cast<int>(rng() % shard.maxLevel), rng);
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
        Rows rows = BoardText::Empty(size);
        const double computer = share(rng);
        const double player = share(rng);
        for (std::string& row : rows) {
            for (char& cell : row) {
                const double r = unit(rng);
                cell = r < computer            ? Korvel::kComputer
                       : r < computer + player ? Korvel::kPlayer
                                               : '.';
            }
        }
        const int marks = BoardText::Marks(rows);
        if (marks < shard.minMarks || marks == size * size) continue;
        ++i;
        comparison.Check(rows, 1 + static_cast<int>(rng() % shard.maxLevel), rng);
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
