// The engine's choice against the literal reading on every early position of
// the small boards at the deep levels, where the remembered answers do the
// most work: every 4 x 4 board with at most one mark of each side and every
// 5 x 5 board with at most one mark, at levels 5 to 8.

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "BoardSymmetry.h"
#include "BoardText.h"
#include "Korvel.h"
#include "SearchComparison.h"

namespace {

using BoardText::Rows;
using SearchComparison::Comparison;
using SearchComparison::Describe;
using SearchComparison::Touched;

// Every board of `size` with at most one mark of each side, and at most
// `maxMarks` marks in all.
std::vector<Rows> EarlyBoards(int size, int maxMarks) {
    std::vector<Rows> boards = {BoardText::Empty(size)};
    const int cells = size * size;
    for (const char first : {Korvel::kComputer, Korvel::kPlayer}) {
        for (int a = 0; a < cells; ++a) {
            Rows one = BoardText::Empty(size);
            one[a / size][a % size] = first;
            boards.push_back(one);
            if (maxMarks < 2 || first != Korvel::kComputer) continue;
            for (int b = 0; b < cells; ++b) {
                if (b == a) continue;
                Rows two = one;
                two[b / size][b % size] = Korvel::kPlayer;
                boards.push_back(two);
            }
        }
    }
#ifdef KORVEL_EARLY_BOARDS_UP_TO_SYMMETRY
    // The sanitizer build, which looks for faults of memory rather than of
    // decisions, takes one board of each set that the exact symmetries map
    // onto one another: the same work for the search, a quarter of the time.
    // The normal build takes them all.
    const std::vector<std::vector<int>> images = BoardSymmetry::ExactSymmetries(size);
    std::erase_if(boards, [&](const Rows& rows) {
        for (const std::vector<int>& image : images) {
            Rows mapped = rows;
            for (int cell = 0; cell < size * size; ++cell)
                mapped[image[cell] / size][image[cell] % size] = rows[cell / size][cell % size];
            if (mapped < rows) return true;
        }
        return false;
    });
#endif
    return boards;
}

struct EarlyShard {
    int size;
    int level;
    int maxMarks;
    int part;  // of `parts`, so that ctest spreads the slow ones
    int parts;
};

void PrintTo(const EarlyShard& shard, std::ostream* out) {
    *out << shard.size << "x" << shard.size << " level " << shard.level << " part " << shard.part
         << "/" << shard.parts;
}

// The computer's mark has its lines recorded, as a game at this level records
// them; the search, which is what these positions test, does not look.
class SearchMatchesLiteralReadingEarly : public testing::TestWithParam<EarlyShard> {};

TEST_P(SearchMatchesLiteralReadingEarly, EveryBoardWithFewMarks) {
    const EarlyShard shard = GetParam();
    std::mt19937 rng(static_cast<std::uint32_t>(shard.size * 100 + shard.level));
    Comparison comparison(shard.size);
    const std::vector<Rows> boards = EarlyBoards(shard.size, shard.maxMarks);
    for (std::size_t i = shard.part; i < boards.size(); i += shard.parts) {
        SCOPED_TRACE(Describe(boards[i], shard.level));
        comparison.Prepare(boards[i], shard.level, Touched::kAll, rng);
        comparison.CheckChoice(boards[i], rng);
        if (testing::Test::HasFatalFailure()) return;
    }
}

std::vector<EarlyShard> EarlyShards() {
    std::vector<EarlyShard> shards;
    for (int level = 5; level <= 8; ++level) {
#ifdef KORVEL_EARLY_FOUR_BY_FOUR_TO_LEVEL7
        // The build with assertions on, where every trial mark recounts the
        // whole position, leaves out the 4 x 4 boards at level 8, a third of
        // its run: level 7 takes the same code down to depth 7, and the 5 x 5
        // boards take it to depth 8.
        if (level == 8) {
            shards.push_back({5, level, 1, 0, 1});
            continue;
        }
#endif
        const int parts4 = level == 8 ? 8 : level == 7 ? 2 : 1;
        for (int part = 0; part < parts4; ++part)
            shards.push_back({4, level, 2, part, parts4});
        shards.push_back({5, level, 1, 0, 1});
    }
    return shards;
}

INSTANTIATE_TEST_SUITE_P(Boards, SearchMatchesLiteralReadingEarly, testing::ValuesIn(EarlyShards()),
                         [](const testing::TestParamInfo<EarlyShard>& info) {
                             const EarlyShard& s = info.param;
                             return "Size" + std::to_string(s.size) + "Level" +
                                    std::to_string(s.level) + "Part" + std::to_string(s.part);
                         });

}  // namespace
