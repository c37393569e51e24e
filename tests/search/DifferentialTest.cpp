// The engine's search against the literal reading: every score, every
// candidate set, every CanForceLine and HasForcingMove answer for both sides,
// and the cell the computer finally picks from the same random draw. On many
// positions that real games reach, on arbitrary boards, and on every early
// position of the small boards at the deep levels, where the remembered
// answers do the most work.

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "BoardText.h"
#include "Korvel.h"
#include "LiteralSearch.h"
#include "Random.h"

namespace {

using BoardText::Rows;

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

std::string Describe(const Rows& rows, int level) {
    std::string text = "level " + std::to_string(level) + "\n";
    for (const std::string& row : rows)
        text += row + '\n';
    return text;
}

// Which of the computer's marks have their lines recorded, as a computer
// playing at level 4 or more records them.
enum class Touched { kSome, kAll };

void TouchLines(Korvel& game, Touched touched, std::mt19937& rng) {
    for (std::int16_t col = 0; col < game.size; ++col) {
        for (std::int16_t row = 0; row < game.size; ++row) {
            if (game.IsComputerAt(col, row) && (touched == Touched::kAll || rng() % 2 == 0))
                game.TouchLines(col, row);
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
          engine_(static_cast<std::int16_t>(size), false),
          reference_(static_cast<std::int16_t>(size), false),
          literal_(reference_) {}

    void Prepare(const Rows& rows, int level, Touched touched, std::mt19937& rng) {
        for (Korvel* game : {&engine_, &reference_}) {
            game->Reset();
            BoardText::SetBoard(*game, rows);
            game->SetLevel(static_cast<std::int16_t>(level));
        }
        TouchLines(engine_, touched, rng);
        reference_.allLinesTouched = engine_.allLinesTouched;
        reference_.diagonalTouched = engine_.diagonalTouched;
        reference_.antiDiagonalTouched = engine_.antiDiagonalTouched;
        reference_.columnTouched = engine_.columnTouched;
        reference_.rowTouched = engine_.rowTouched;
    }

    // The searches one by one, both sides, at one depth.
    void CheckSearches(const Rows& rows, int depth) {
        const auto d16 = static_cast<std::int16_t>(depth);
        for (const auto& [a, d] : {std::pair{Korvel::kComputer, Korvel::kPlayer},
                                   std::pair{Korvel::kPlayer, Korvel::kComputer}}) {
            ASSERT_EQ(engine_.HasForcingMove(d16, a, d), literal_.HasForcingMove(d16, a, d))
                << "HasForcingMove depth " << depth << " for " << a;
            for (std::int16_t col = 0; col < size_; ++col) {
                for (std::int16_t row = 0; row < size_; ++row) {
                    if (rows[row][col] != '.') continue;
                    ASSERT_EQ(engine_.CanForceLine(d16, col, row, a, d),
                              literal_.CanForceLine(d16, col, row, a, d))
                        << "CanForceLine depth " << depth << " at " << col << "," << row << " for "
                        << a;
                }
            }
        }
    }

    // The whole choice: scores after refinement and spreading, and the
    // candidates; then the same draw must pick the same cell.
    void CheckChoice(const Rows& rows, std::mt19937& rng) {
        const std::int16_t literalCount = literal_.ChooseCandidates();
        const std::int16_t engineCount = engine_.ChooseCandidates();
        ASSERT_EQ(engineCount, literalCount);
        ASSERT_EQ(engine_.scores, reference_.scores);
        ASSERT_EQ(engine_.candidates, reference_.candidates);
        ASSERT_EQ(BoardText::BoardRows(engine_), rows);
        ASSERT_EQ(BoardText::BoardRows(reference_), rows);

        const auto seed = static_cast<std::uint32_t>(rng());
        KorvelRandom::Seed(seed);
        const std::int32_t pick = literalCount >= 2 ? KorvelRandom::Next() % literalCount + 1 : 1;
        int expected = -1;
        for (int col = 0, tally = 0; col < size_ && expected < 0; ++col) {
            for (int row = 0; row < size_; ++row) {
                if (reference_.candidates[row * size_ + col] == 1 && ++tally == pick) {
                    expected = row * size_ + col;
                    break;
                }
            }
        }
        KorvelRandom::Seed(seed);
        engine_.ComputerMove();
        int placed = -1;
        for (int i = 0; i < size_ * size_; ++i) {
            if (rows[i / size_][i % size_] == '.' && engine_.board[i] == Korvel::kComputer)
                placed = i;
        }
        ASSERT_EQ(placed, expected);
    }

    void Check(const Rows& rows, int level, std::mt19937& rng) {
        SCOPED_TRACE(Describe(rows, level));
        Prepare(rows, level, Touched::kSome, rng);
        CheckSearches(rows, 1 + static_cast<int>(rng() % level));
        if (testing::Test::HasFatalFailure()) return;
        CheckChoice(rows, rng);
    }

private:
    int size_;
    Korvel engine_;
    Korvel reference_;
    LiteralSearch literal_;
};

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

// ---------------------------------------------------------------------------
// Every early position of the small boards, at the deep levels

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
