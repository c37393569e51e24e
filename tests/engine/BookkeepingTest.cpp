// The search keeps running counts, line masks and bitboards in step with its
// trial marks; its own consistency check recomputes them all from the marks.
// Random sequences of trial marks and take-backs, and boards loaded over one
// another, must keep it satisfied at every size.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "Korvel.h"
#include "ThreatSearch.h"

namespace {

TEST(Bookkeeping, StaysConsistentThroughTrialMarksAndTakeBacks) {
    std::mt19937 rng(5);
    for (int size = Korvel::kMinSize; size <= Korvel::kMaxSize; ++size) {
        SCOPED_TRACE(size);
        const int cells = size * size;
        const std::unique_ptr<ThreatSearch> search = ThreatSearch::Create(size);
        ASSERT_TRUE(search->IsConsistent());
        std::vector<int> placed;
        for (int step = 0; step < 40 * cells; ++step) {
            // Mostly forward until the board is nearly full, then back.
            const bool place =
                placed.empty() || (static_cast<int>(placed.size()) < cells && rng() % 3 != 0);
            if (place) {
                int cell = static_cast<int>(rng() % cells);
                while (!search->IsFree(cell))
                    cell = (cell + 1) % cells;
                search->Place(cell, static_cast<int>(rng() % 2));
                placed.push_back(cell);
            } else {
                const std::size_t which = rng() % placed.size();
                search->Remove(placed[which]);
                placed.erase(placed.begin() + static_cast<std::ptrdiff_t>(which));
            }
            ASSERT_TRUE(search->IsConsistent()) << "after step " << step;
        }
        // Loading a board over trial marks, foreign bytes included, and
        // searching on it.
        for (int round = 0; round < 20; ++round) {
            std::vector<char> board(static_cast<std::size_t>(cells));
            for (char& cell : board)
                cell = "FFFFCPCPx"[rng() % 9];
            search->Load(board);
            ASSERT_TRUE(search->IsConsistent()) << "after loading round " << round;
            search->HasForcingMove(4, static_cast<int>(rng() % 2));
            ASSERT_TRUE(search->IsConsistent()) << "after a search in round " << round;
        }
    }
}

// Place and Remove are the trial marks of callers outside the search; a call
// that would break the counts is refused and changes nothing.
TEST(Bookkeeping, RefusesTrialMarksThatWouldBreakTheCounts) {
    for (const int size : {3, 9}) {
        SCOPED_TRACE(size);
        const int cells = size * size;
        const std::unique_ptr<ThreatSearch> search = ThreatSearch::Create(size);
        std::vector<char> board(static_cast<std::size_t>(cells), Korvel::kFree);
        board[0] = Korvel::kComputer;
        board[1] = Korvel::kPlayer;
        board[2] = 'x';
        search->Load(board);
        const bool before = search->HasForcingMove(2, ThreatSearch::kComputerSide);
        search->Remove(3);  // free
        search->Remove(2);  // a foreign byte, no trial mark
        search->Remove(-1);
        search->Remove(cells);
        search->Place(0, ThreatSearch::kPlayerSide);  // occupied
        search->Place(2, ThreatSearch::kComputerSide);
        search->Place(-1, ThreatSearch::kComputerSide);
        search->Place(cells, ThreatSearch::kPlayerSide);
        search->Place(4, 2);  // no side
        search->Place(4, -1);
        EXPECT_TRUE(search->IsConsistent());
        EXPECT_FALSE(search->IsFree(-1));
        EXPECT_FALSE(search->IsFree(cells));
        EXPECT_TRUE(search->IsFree(3));
        EXPECT_TRUE(search->IsFree(4));
        EXPECT_FALSE(search->IsFree(0));
        EXPECT_EQ(search->HasForcingMove(2, ThreatSearch::kComputerSide), before);
        // The search still takes its trial marks back, and a board of another
        // length is refused.
        search->Remove(0);
        EXPECT_TRUE(search->IsFree(0));
        search->Load(std::vector<char>(static_cast<std::size_t>(cells - 1), Korvel::kComputer));
        EXPECT_TRUE(search->IsFree(0));
        EXPECT_TRUE(search->IsConsistent());
    }
}

}  // namespace
