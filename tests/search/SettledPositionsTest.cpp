// The classes of positions on which the computer's choice asks the search
// less deep, or not at all, and asks fewer cells when it looks for the cells
// that stop the player's forced lines: on every board of each class the
// search itself must find no line deeper than the class says, and the choice
// must be the one the search alone makes. Exhaustive: every board of each class, spread
// over shards.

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

// Calls `visit` with every board of `size` on which the computer holds at
// most `computerMarks` marks and the player at most `playerMarks`, each board
// once.
template <typename Visit>
void ForEachBoard(int size, int computerMarks, int playerMarks, Visit visit) {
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
    place(place, C, computerMarks, 0,
          [&] { place(place, P, playerMarks, 0, [&] { visit(rows); }); });
}

// Every board of the class, each once: either side may be the one with more.
template <typename Visit>
void ForEachBoardOf(const SettledPositions::Class& settled, Visit visit) {
    ForEachBoard(settled.size, settled.moreMarks, settled.fewerMarks, visit);
    if (settled.moreMarks == settled.fewerMarks) return;
    ForEachBoard(settled.size, settled.fewerMarks, settled.moreMarks, [&](const Rows& rows) {
        // Those with no more than `fewerMarks` of each side came first.
        if (BoardText::Marks(rows, P) > settled.fewerMarks) visit(rows);
    });
}

#ifdef KORVEL_SETTLED_BOARDS_SAMPLED
// The sanitizer build, which looks for faults of memory rather than of
// decisions, takes one board of each set that the exact symmetries map onto
// one another, and of those one in four; the normal build takes them all.
constexpr int kBoardStride = 4;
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
constexpr int kBoardStride = 1;
bool IsFirstOfItsImages(const Rows&) {
    return true;
}
#endif

struct SettledShard {
    SettledPositions::Class settled;
    int part;  // of `parts`, so that ctest spreads the work
    int parts;
};

void PrintTo(const SettledShard& shard, std::ostream* out) {
    *out << shard.settled.size << "x" << shard.settled.size << ", at most "
         << shard.settled.moreMarks << " and " << shard.settled.fewerMarks
         << " marks, deepest forcing " << shard.settled.deepestForcing << ", part " << shard.part
         << "/" << shard.parts;
}

// The choice as the search alone makes it, with no class consulted: each free
// cell's score from the search at the full level, then the blocking
// refinement asking whether the player forces from any cell. Nothing is
// spread: every line is touched.
void ChooseThroughSearch(Korvel& game) {
    for (std::int16_t col = 0; col < game.size; ++col) {
        for (std::int16_t row = 0; row < game.size; ++row) {
            game.scores[row * game.size + col] =
                game.At(col, row) == Korvel::kFree ? game.ScoreCell(col, row) : game.occupiedScore;
        }
    }
    std::int16_t best = 0;
    do {
        game.SelectBestCells(best);
    } while (best % 2 != 0 &&
             game.RescoreBlockingCells(static_cast<std::int16_t>((best + 1) / 2), C, P));
}

class SettledBoards : public testing::TestWithParam<SettledShard> {};

// Each board of the class that no class of a shallower depth holds: the search, asked at
// the deepest depth, answers every question as at the class's deepest forcing
// depth (at depth 0: finds nothing), and the choice, at one of the levels
// above that depth taken in turn, is the one the search alone makes.
TEST_P(SettledBoards, NoLineIsForcedDeeperThanTheClassSays) {
    const SettledShard shard = GetParam();
    const SettledPositions::Class settled = shard.settled;
    const auto size = static_cast<std::int16_t>(settled.size);
    Korvel game(size, false);
    Korvel searchOnly(size, false);
    const int deepest = game.maxLevel;
    // With every line touched nothing is spread: the scores stay as the first
    // step and the refinement left them. The spreading after a settled first
    // step is the same as after a search; the early-position tests compare it
    // with the literal reading.
    game.allLinesTouched = searchOnly.allLinesTouched = true;
    long index = 0;
    long taken = 0;
    long boards = 0;
    ForEachBoardOf(settled, [&](const Rows& rows) {
        if (testing::Test::HasFailure() || index++ % shard.parts != shard.part) return;
        if (!IsFirstOfItsImages(rows) || taken++ % kBoardStride != 0) return;
        ASSERT_TRUE(SettledPositions::Holds(settled, size, BoardText::Marks(rows, C),
                                            BoardText::Marks(rows, P)));
        BoardText::SetBoard(game, rows);
        const int bound = SettledPositions::DeepestForcing(size, game.board, deepest);
        ASSERT_LE(bound, settled.deepestForcing);
        if (bound < settled.deepestForcing) return;  // another class's board
        ++boards;
        const auto level =
            static_cast<std::int16_t>(bound + 1 + index % (deepest - settled.deepestForcing));
        const std::string where = SearchComparison::Describe(rows, level);
        for (const auto& [attacker, defender] : {std::pair{C, P}, std::pair{P, C}}) {
            if (bound == 0) {
                EXPECT_FALSE(
                    game.HasForcingMove(static_cast<std::int16_t>(deepest), attacker, defender))
                    << attacker << " forces on\n"
                    << where;
                continue;
            }
            for (std::int16_t col = 0; col < size; ++col) {
                for (std::int16_t row = 0; row < size; ++row) {
                    if (rows[row][col] != '.') continue;
                    EXPECT_EQ(game.CanForceLine(static_cast<std::int16_t>(deepest), col, row,
                                                attacker, defender),
                              game.CanForceLine(static_cast<std::int16_t>(bound), col, row,
                                                attacker, defender))
                        << attacker << " at " << col << "," << row << " on\n"
                        << where;
                }
            }
        }
        game.SetLevel(level);
        game.ChooseCandidates();
        BoardText::SetBoard(searchOnly, rows);
        searchOnly.SetLevel(level);
        ChooseThroughSearch(searchOnly);
        EXPECT_EQ(game.scores, searchOnly.scores) << where;
        EXPECT_EQ(game.candidates, searchOnly.candidates) << where;
        EXPECT_EQ(BoardText::BoardRows(game), rows);
    });
    EXPECT_GT(boards, 0);
}

std::vector<SettledShard> SettledShards() {
    std::vector<SettledShard> shards;
    for (const SettledPositions::Class& settled : SettledPositions::kClasses) {
        const int parts = settled.deepestForcing > 0 ? 24 : settled.size == 4 ? 4 : 12;
        for (int part = 0; part < parts; ++part)
            shards.push_back({settled, part, parts});
    }
    return shards;
}

INSTANTIATE_TEST_SUITE_P(Classes, SettledBoards, testing::ValuesIn(SettledShards()),
                         [](const testing::TestParamInfo<SettledShard>& info) {
                             const SettledPositions::Class& c = info.param.settled;
                             return "Size" + std::to_string(c.size) + "Marks" +
                                    std::to_string(c.moreMarks) + "And" +
                                    std::to_string(c.fewerMarks) + "Part" +
                                    std::to_string(info.param.part);
                         });

}  // namespace
