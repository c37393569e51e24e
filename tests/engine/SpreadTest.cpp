// A computer's move spread over helper threads: the scores and the blocking
// rescore's answers must be the ones one thread finds, whatever the number of
// threads, and the threads must run each task once and hand control back only
// when it is done.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BoardText.h"
#include "HelperThreads.h"
#include "Marks.h"
#include "ThreatSearch.h"

namespace {

// The game's board for the rows, as the search loads it.
std::vector<char> Board(const BoardText::Rows& rows) {
    return BoardText::MakeGame(rows)->board;
}

std::vector<int> FreeCells(const std::vector<char>& board) {
    std::vector<int> cells;
    for (int cell = 0; cell < static_cast<int>(board.size()); ++cell) {
        if (board[cell] == KorvelMarks::kFree) cells.push_back(cell);
    }
    return cells;
}

// Deep boards, where every cell takes a real search and the answer table
// fills up (the slowest boards known, one side holding many marks), and
// random ones of each size up to one that needs three words per cell set.
std::vector<BoardText::Rows> Boards() {
    std::vector<BoardText::Rows> boards = {
        {"C.C..", "..C..", "..CCC", ".....", "....."},
        {".C...", "C....", ".C...", "CC...", "..CC."},
        {"....", "...P", ".P..", "..P."},
        {"CC....", "......", "......", "......", "......", "C.C..."},
    };
    std::mt19937 rng(20261219);
    for (int size : {4, 5, 6, 9}) {
        for (int i = 0; i < 3; ++i)
            boards.push_back(BoardText::RandomRows(rng, size, 0.3));
    }
    return boards;
}

TEST(ScoreCells, EveryNumberOfThreadsGivesTheScoresOfOne) {
    using std::chrono::microseconds;
    const ThreatSearch::Spread spreads[] = {
        {0, microseconds(0)}, {1, microseconds(0)}, {3, microseconds(0)}, {7, microseconds(100)}};
    for (const BoardText::Rows& rows : Boards()) {
        const std::vector<char> board = Board(rows);
        const std::vector<int> cells = FreeCells(board);
        const int size = static_cast<int>(rows.size());
        const std::unique_ptr<ThreatSearch> alone = ThreatSearch::Create(size, {});
        alone->Load(board);
        std::vector<int> expected;
        for (const int cell : cells)
            expected.push_back(alone->ScoreCell(cell, 8));

        for (const ThreatSearch::Spread& spread : spreads) {
            const std::unique_ptr<ThreatSearch> search = ThreatSearch::Create(size, spread);
            search->Load(board);
            // Twice on one search: the second move starts where the helpers
            // were left, and must find the same.
            for (int move = 0; move < 2; ++move) {
                search->Forget();
                EXPECT_EQ(search->ScoreCells(cells, 8), expected)
                    << testing::PrintToString(rows) << " with " << spread.helpers
                    << " helpers, move " << move;
                EXPECT_TRUE(search->IsConsistent());
            }
        }
    }
}

// The blocking rescore's question: whether the other side still forces a
// line after a trial mark, from anywhere or from given cells.
TEST(ForcesAfterMark, EveryNumberOfThreadsGivesTheAnswersOfOne) {
    using std::chrono::microseconds;
    const ThreatSearch::Spread spreads[] = {{1, microseconds(0)}, {3, microseconds(0)}};
    for (const BoardText::Rows& rows : Boards()) {
        const std::vector<char> board = Board(rows);
        const std::vector<int> cells = FreeCells(board);
        const std::vector<int> from(cells.begin(), cells.begin() + cells.size() / 2);
        const int size = static_cast<int>(rows.size());
        const std::unique_ptr<ThreatSearch> alone = ThreatSearch::Create(size, {});
        alone->Load(board);
        for (const int side : {ThreatSearch::kComputerSide, ThreatSearch::kPlayerSide}) {
            std::vector<char> anywhere;
            std::vector<char> fromHalf;
            for (const int cell : cells) {
                alone->Place(cell, side);
                anywhere.push_back(alone->HasForcingMove(6, 1 - side));
                char forces = 0;
                for (const int start : from)
                    forces = forces || alone->CanForceLine(6, start, 1 - side);
                fromHalf.push_back(forces);
                alone->Remove(cell);
            }
            for (const ThreatSearch::Spread& spread : spreads) {
                const std::unique_ptr<ThreatSearch> search = ThreatSearch::Create(size, spread);
                search->Load(board);
                EXPECT_EQ(search->ForcesAfterMark(cells, side, 6, nullptr), anywhere)
                    << testing::PrintToString(rows) << " side " << side << " with "
                    << spread.helpers;
                EXPECT_EQ(search->ForcesAfterMark(cells, side, 6, &from), fromHalf)
                    << testing::PrintToString(rows) << " side " << side << " with "
                    << spread.helpers;
                EXPECT_TRUE(search->IsConsistent());
            }
        }
    }
}

TEST(HelperThreads, RunCallsEachThreadOnceAndWaitsForAll) {
    for (const int helpers : {0, 1, 3}) {
        HelperThreads threads(helpers);
        const int started = threads.Started();
        EXPECT_LE(started, helpers);
        for (int round = 0; round < 20; ++round) {
            std::vector<std::atomic<int>> calls(static_cast<std::size_t>(helpers) + 1);
            std::atomic<int> finished{0};
            threads.Run([&](int thread) {
                ++calls[static_cast<std::size_t>(thread)];
                std::this_thread::sleep_for(std::chrono::microseconds(thread == 0 ? 0 : 200));
                ++finished;
            });
            ASSERT_EQ(finished.load(), started + 1) << "Run returned before every thread was done";
            for (int thread = 0; thread <= helpers; ++thread)
                EXPECT_EQ(calls[static_cast<std::size_t>(thread)].load(),
                          thread <= started ? 1 : 0);
        }
    }
}

// A task handed in while another runs, as by a second engine on another
// thread, runs on its caller alone instead of waiting.
TEST(HelperThreads, ATaskHandedInDuringAnotherRunsOnItsCaller) {
    HelperThreads threads(2);
    std::atomic<int> innerCalls{0};
    threads.Run([&](int thread) {
        if (thread != 0) return;
        threads.Run([&](int inner) {
            EXPECT_EQ(inner, 0);
            ++innerCalls;
        });
    });
    EXPECT_EQ(innerCalls.load(), 1);
}

}  // namespace
