// The search's cell sets on one word and on the three words of the largest
// boards: every cell, the first and last of each word among them, goes in and
// out alone, and a walk sees the cells in ascending order, stopping when told.
// Large boards reach some of these only in rare positions of play.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "CellSet.h"

namespace {

template <typename Set>
std::vector<int> Walk(const Set& set, int stopAfter = -1) {
    std::vector<int> cells;
    set.ForEach([&](int cell) {
        cells.push_back(cell);
        return static_cast<int>(cells.size()) != stopAfter;
    });
    return cells;
}

template <int kWords>
void CheckEveryCellAlone(int cells) {
    for (int cell = 0; cell < cells; ++cell) {
        SCOPED_TRACE(cell);
        CellSet<kWords> set;
        ASSERT_FALSE(set.Any());
        set.Set(cell);
        ASSERT_TRUE(set.Any());
        ASSERT_TRUE(set.Test(cell));
        ASSERT_EQ(set.First(), cell);
        ASSERT_EQ(Walk(set), std::vector<int>{cell});
        if (cell + 1 < cells) {
            ASSERT_FALSE(set.Test(cell + 1));
        }
        if (cell > 0) {
            ASSERT_FALSE(set.Test(cell - 1));
        }
        set.Reset(cell);
        ASSERT_FALSE(set.Any());
        ASSERT_EQ(set, CellSet<kWords>{});
    }
}

TEST(CellSet, EveryCellAlone) {
    CheckEveryCellAlone<1>(64);
    CheckEveryCellAlone<3>(169);
}

TEST(CellSet, WalksInOrderAcrossWordsAndStopsWhenTold) {
    const std::vector<int> cells = {0, 5, 63, 64, 100, 127, 128, 168};
    CellSet<3> set;
    for (const int cell : cells)
        set.Set(cell);
    EXPECT_EQ(Walk(set), cells);
    EXPECT_EQ(set.Count(), 8);
    EXPECT_EQ(Walk(set, 4), (std::vector<int>{0, 5, 63, 64}));
    EXPECT_EQ(set.First(), 0);
    set.Reset(0);
    set.Reset(5);
    set.Reset(63);
    EXPECT_EQ(set.First(), 64);

    CellSet<3> others;
    others.Set(64);
    others.Set(150);
    EXPECT_EQ(Walk(set & others), std::vector<int>{64});
    EXPECT_EQ(Walk(set | others), (std::vector<int>{64, 100, 127, 128, 150, 168}));
    EXPECT_EQ(Walk(set & ~others), (std::vector<int>{100, 127, 128, 168}));
}

TEST(CellSet, PopLowestTakesTheBitsInOrder) {
    std::uint32_t lines = 0b1010'0000'0000'0000'0000'0000'0001'0110u;
    std::vector<int> taken;
    while (lines != 0)
        taken.push_back(PopLowest(lines));
    EXPECT_EQ(taken, (std::vector<int>{1, 2, 4, 29, 31}));
    std::uint64_t word = std::uint64_t{1} << 63;
    EXPECT_EQ(PopLowest(word), 63);
    EXPECT_EQ(word, 0u);
}

}  // namespace
