/*
 * Runs the engine's search and the literal one on the same position, each on a game of its own,
 * and asserts that they agree. Check chains the steps: Prepare sets both games up alike,
 * CheckSearches compares single answers at one depth, and CheckChoice compares scores, candidates
 * and the final move. Prepare has to come first for every position, because CheckChoice ends by
 * letting the engine really move.
 */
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
            // With kAll the condition short-circuits and draws nothing from rng; otherwise each
            // computer mark costs one draw, and an even one touches its lines.
            if (game.IsComputerAt(col, row) && (touched == Touched::kAll || rng() % 2 == 0))
                game.TouchLines(col, row);
        }
    }
    game.CheckAllLinesTouched();
}

}  // namespace

Comparison::Comparison(int size)
    : size(size),
      engine(static_cast<std::int16_t>(size), false),
      reference(static_cast<std::int16_t>(size), false),
      literal(reference) {}

void Comparison::Prepare(const Rows& rows, int level, Touched touched, std::mt19937& rng) {
    for (Korvel* game : {&engine, &reference}) {
        game->Reset();
        BoardText::SetBoard(*game, rows);
        game->SetLevel(static_cast<std::int16_t>(level));
    }
    TouchLines(engine, touched, rng);
    // Copied rather than drawn again: a second pass of random touches could give the reference
    // other flags, and the spreading step of ChooseCandidates depends on them.
    reference.allLinesTouched = engine.allLinesTouched;
    reference.diagonalTouched = engine.diagonalTouched;
    reference.antiDiagonalTouched = engine.antiDiagonalTouched;
    reference.columnTouched = engine.columnTouched;
    reference.rowTouched = engine.rowTouched;
}

void Comparison::CheckSearches(const Rows& rows, int depth) {
    const auto d16 = static_cast<std::int16_t>(depth);
    for (const auto& [a, d] : {std::pair{Korvel::kComputer, Korvel::kPlayer},
                               std::pair{Korvel::kPlayer, Korvel::kComputer}}) {
        ASSERT_EQ(engine.HasForcingMove(d16, a, d), literal.HasForcingMove(d16, a, d))
            << "HasForcingMove depth " << depth << " for " << a;
        for (std::int16_t col = 0; col < size; ++col) {
            for (std::int16_t row = 0; row < size; ++row) {
                // Marked cells are left out because the literal search sets its trial cell to free
                // on return, which would wipe the mark.
                if (rows[row][col] != '.') continue;
                ASSERT_EQ(engine.CanForceLine(d16, col, row, a, d),
                          literal.CanForceLine(d16, col, row, a, d))
                    << "CanForceLine depth " << depth << " at " << col << "," << row << " for "
                    << a;
            }
        }
    }
}

void Comparison::CheckChoice(const Rows& rows, std::mt19937& rng) {
    const std::int16_t literalCount = literal.ChooseCandidates();
    const std::int16_t engineCount = engine.ChooseCandidates();
    ASSERT_EQ(engineCount, literalCount);
    // The engine's own search on every free cell, also where its choice can do
    // without one.
    for (std::int16_t col = 0; col < size; ++col) {
        for (std::int16_t row = 0; row < size; ++row) {
            if (rows[row][col] != '.') continue;
            // Held against the first-step scores, as blocking and spreading may have changed
            // reference.scores by now.
            ASSERT_EQ(engine.ScoreCell(col, row), literal.CellScores()[row * size + col])
                << "ScoreCell at " << col << "," << row;
        }
    }
    ASSERT_EQ(engine.scores, reference.scores);
    ASSERT_EQ(engine.candidates, reference.candidates);
    ASSERT_EQ(BoardText::BoardRows(engine), rows);
    ASSERT_EQ(BoardText::BoardRows(reference), rows);

    // The pick and the walk written out again, not taken from the engine, so
    // that the engine's ComputerMove is held to them.
    const auto seed = static_cast<std::uint32_t>(rng());
    KorvelRandom::Seed(seed);
    // A lone candidate takes no draw. With three candidates and a draw of 7, pick is 7 % 3 + 1 =
    // 2, the second one met in the walk.
    const std::int32_t pick = literalCount >= 2 ? KorvelRandom::Next() % literalCount + 1 : 1;
    int expected = -1;
    // The walk finishes a column before the next, so on a 3 x 3 board cell 3 (column 0, row 1) is
    // met before cell 1 (column 1, row 0).
    for (int col = 0, tally = 0; col < size && expected < 0; ++col) {
        for (int row = 0; row < size; ++row) {
            if (reference.candidates[row * size + col] == 1 && ++tally == pick) {
                expected = row * size + col;
                break;
            }
        }
    }
    // Seeded again so that ComputerMove starts from the same draw as the pick above.
    KorvelRandom::Seed(seed);
    engine.ComputerMove();
    int placed = -1;
    for (int i = 0; i < size * size; ++i) {
        if (rows[i / size][i % size] == '.' && engine.board[i] == Korvel::kComputer) placed = i;
    }
    ASSERT_EQ(placed, expected);
}

void Comparison::Check(const Rows& rows, int level, std::mt19937& rng) {
    SCOPED_TRACE(Describe(rows, level));
    Prepare(rows, level, Touched::kSome, rng);
    CheckSearches(rows, 1 + static_cast<int>(rng() % level));
    // A failed ASSERT returns only from CheckSearches itself, so the failure has to be asked for
    // here.
    if (testing::Test::HasFatalFailure()) return;
    CheckChoice(rows, rng);
}

}  // namespace SearchComparison
