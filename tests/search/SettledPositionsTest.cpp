// The positions that the computer's choice settles without a search: on every
// board of each class the search itself must find nothing for either side at
// any depth, and the choice must score every free cell as the search does.
// Exhaustive: every board of each class, spread over shards.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "BoardSymmetry.h"
#include "BoardText.h"
#include "Korvel.h"
#include "SearchComparison.h"
#include "SettledPositions.h"

namespace {

using BoardText::Rows;

constexpr char C = Korvel::kComputer;
constexpr char P = Korvel::kPlayer;

// Calls `visit` with every board of `size` on which each side holds at most
// `most` marks, each board once.
template <typename Visit>
void ForEachBoard(int size, int most, Visit visit) {
    Rows rows = BoardText::Empty(size);
    const int cells = size * size;
    auto place = [&](auto& self, char side, int left, int from, auto then) -> void {
        then();
        if (left == 0) return;
        for (int cell = from; cell < cells; ++cell) {
            char& mark = rows[cell / size][cell % size];
            if (mark != '.') continue;
            mark = side;
            self(self, side, left - 1, cell + 1, then);
            mark = '.';
        }
    };
    place(place, C, most, 0, [&] { place(place, P, most, 0, [&] { visit(rows); }); });
}

#ifdef KORVEL_SETTLED_BOARDS_UP_TO_SYMMETRY
// The sanitizer build, which looks for faults of memory rather than of
// decisions, takes one board of each set that the exact symmetries map onto
// one another; the normal build takes them all.
bool IsFirstOfItsImages(const Rows& rows) {
    const int size = static_cast<int>(rows.size());
    for (const std::vector<int>& image : BoardSymmetry::ExactSymmetries(size)) {
        Rows mapped = rows;
        for (int cell = 0; cell < size * size; ++cell)
            mapped[image[cell] / size][image[cell] % size] = rows[cell / size][cell % size];
        if (mapped < rows) return false;
    }
    return true;
}
#else
bool IsFirstOfItsImages(const Rows&) {
    return true;
}
#endif

struct SettledShard {
    int size;
    int part;  // of `parts`, so that ctest spreads the work
    int parts;
};

void PrintTo(const SettledShard& shard, std::ostream* out) {
    *out << shard.size << "x" << shard.size << " part " << shard.part << "/" << shard.parts;
}

class SettledBoards : public testing::TestWithParam<SettledShard> {};

// Each board of the class is settled, the search finds nothing on it, and the
// choice at one of the levels, taken in turn, scores it without a search as
// the search would.
TEST_P(SettledBoards, NothingIsForcedOnAnyBoardOfTheClass) {
    const SettledShard shard = GetParam();
    const int most = SettledPositions::MaxMarksEachSide(shard.size);
    ASSERT_GE(most, 0);
    Korvel game(static_cast<std::int16_t>(shard.size), false);
    // With every line touched nothing is spread: the scores stay as the first
    // step left them. The spreading after a settled first step is the same as
    // after a search; the early-position tests compare it with the literal
    // reading.
    game.allLinesTouched = true;
    long index = 0;
    long boards = 0;
    ForEachBoard(shard.size, most, [&](const Rows& rows) {
        if (testing::Test::HasFailure() || index++ % shard.parts != shard.part) return;
        if (!IsFirstOfItsImages(rows)) return;
        ++boards;
        BoardText::SetBoard(game, rows);
        game.SetLevel(static_cast<std::int16_t>(1 + index % game.maxLevel));
        const std::string where = SearchComparison::Describe(rows, game.level);
        EXPECT_TRUE(SettledPositions::NothingForcible(shard.size, game.board)) << where;
        // The search finds nothing at the deepest depth, and so at none: its
        // answers only grow with the depth, as the search tests check.
        for (const auto& [attacker, defender] : {std::pair{C, P}, std::pair{P, C}}) {
            EXPECT_FALSE(game.HasForcingMove(game.maxLevel, attacker, defender))
                << attacker << " forces on\n"
                << where;
        }
        const std::int16_t count = game.ChooseCandidates();
        EXPECT_EQ(count, game.freeCells);
        for (std::size_t cell = 0; cell < game.board.size(); ++cell) {
            const bool free = game.board[cell] == Korvel::kFree;
            EXPECT_EQ(game.scores[cell], free ? 2 * game.level : game.occupiedScore);
            EXPECT_EQ(game.candidates[cell], free ? 1 : 0);
        }
        EXPECT_EQ(BoardText::BoardRows(game), rows);
    });
    EXPECT_GT(boards, 0);
}

std::vector<SettledShard> SettledShards() {
    std::vector<SettledShard> shards;
    for (int size = 3; size <= 13; ++size) {
        if (SettledPositions::MaxMarksEachSide(size) < 0) continue;
        const int parts = size == 4 ? 6 : 16;
        for (int part = 0; part < parts; ++part)
            shards.push_back({size, part, parts});
    }
    return shards;
}

INSTANTIATE_TEST_SUITE_P(Boards, SettledBoards, testing::ValuesIn(SettledShards()),
                         [](const testing::TestParamInfo<SettledShard>& info) {
                             return "Size" + std::to_string(info.param.size) + "Part" +
                                    std::to_string(info.param.part);
                         });

}  // namespace
