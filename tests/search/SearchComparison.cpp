#include "SearchComparison.h"

#include <gtest/gtest.h>

#include "Random.h"

namespace SearchComparison {

std::string Describe(const Rows& rows, int level) {
    std::string text = "level " + std::to_string(level) + "\n";
    for (const std::string& row : rows)
        text += row + '\n';
    return text;
}

namespace {

void TouchLines(Korvel& game, Touched touched, std::mt19937& rng) {
    for (std::int16_t col = 0; col < game.size; ++col) {
        for (std::int16_t row = 0; row < game.size; ++row) {
            if (game.IsComputerAt(col, row) && (touched == Touched::kAll || rng() % 2 == 0))
                game.TouchLines(col, row);
        }
    }
    game.CheckAllLinesTouched();
}

}  // namespace

Comparison::Comparison(int size)
    : size_(size),
      engine_(static_cast<std::int16_t>(size), false),
      reference_(static_cast<std::int16_t>(size), false),
      literal_(reference_) {}

void Comparison::Prepare(const Rows& rows, int level, Touched touched, std::mt19937& rng) {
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

void Comparison::CheckSearches(const Rows& rows, int depth) {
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

void Comparison::CheckChoice(const Rows& rows, std::mt19937& rng) {
    const std::int16_t literalCount = literal_.ChooseCandidates();
    const std::int16_t engineCount = engine_.ChooseCandidates();
    ASSERT_EQ(engineCount, literalCount);
    // The engine's own search on every free cell, also where its choice can do
    // without one.
    for (std::int16_t col = 0; col < size_; ++col) {
        for (std::int16_t row = 0; row < size_; ++row) {
            if (rows[row][col] != '.') continue;
            ASSERT_EQ(engine_.ScoreCell(col, row), literal_.CellScores()[row * size_ + col])
                << "ScoreCell at " << col << "," << row;
        }
    }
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
        if (rows[i / size_][i % size_] == '.' && engine_.board[i] == Korvel::kComputer) placed = i;
    }
    ASSERT_EQ(placed, expected);
}

void Comparison::Check(const Rows& rows, int level, std::mt19937& rng) {
    SCOPED_TRACE(Describe(rows, level));
    Prepare(rows, level, Touched::kSome, rng);
    CheckSearches(rows, 1 + static_cast<int>(rng() % level));
    if (testing::Test::HasFatalFailure()) return;
    CheckChoice(rows, rng);
}

}  // namespace SearchComparison
