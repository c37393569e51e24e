// The computer's choice at levels 1 to 8: completing before blocking, the
// blocking refinement, the spreading rule from level 4 and the recording of
// the lines that the computer's marks have touched.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "EnginePosition.h"
#include "Korvel.h"
#include "Random.h"

namespace enginetest {
namespace {

constexpr char C = Korvel::kComputer;
constexpr char P = Korvel::kPlayer;

// Asks the engine for a fresh score of one cell, and fails the test if the search behind it leaves
// a trial mark on the board.
std::int16_t Score(Korvel& game, Cell cell) {
    return KeepsBoard(game, [&] { return game.ScoreCell(cell.col, cell.row); });
}

// Reads the score stored by the last ComputerMove instead of computing one. The two can differ,
// because the move may revise a score after comparing threats. Scores are stored row by row, like
// the board.
std::int16_t ScoreAt(const Korvel& game, Cell cell) {
    return game.scores[cell.row * game.size + cell.col];
}

// The computer's move, checking that it put one "C" on a free candidate and
// changed no other cell.
Cell MoveAndFind(Korvel& game) {
    const std::vector<char> before = game.board;
    game.ComputerMove();
    // A position off the board, returned if no mark was added. The count below reports that
    // failure.
    Cell placed{-1, -1};
    int changed = 0;
    for (std::int16_t col = 0; col < game.size; ++col) {
        for (std::int16_t row = 0; row < game.size; ++row) {
            const int cell = row * game.size + col;
            if (game.board[cell] == before[cell]) continue;
            ++changed;
            EXPECT_EQ(before[cell], Korvel::kFree);
            EXPECT_EQ(game.board[cell], C);
            // The flags stay set after the move, so the cell just taken must still be marked as
            // one of the choices.
            EXPECT_EQ(game.candidates[cell], 1);
            placed = {col, row};
        }
    }
    EXPECT_EQ(changed, 1) << "the computer's move did not add exactly one mark";
    return placed;
}

// ---------------------------------------------------------------------------
// Completing and blocking

TEST(Scoring, CompletingComesBeforeBlocking) {
    for (std::int16_t level = 1; level <= 8; ++level) {
        SCOPED_TRACE(level);
        // "C" fills row 0 on (2,0); "P" would fill row 1 on (2,1).
        auto game = MakeGame({"CC.", "PP.", "..."}, level);
        // Lower scores are better: 0 for a cell where the computer wins at once, 1 for one where
        // it stops the player from doing so.
        EXPECT_EQ(Score(*game, {2, 0}), 0);
        EXPECT_EQ(Score(*game, {2, 1}), 1);

        KorvelRandom::Seed(level);
        EXPECT_TRUE(game->ComputerMove());
        EXPECT_TRUE(game->IsComputerAt(2, 0));
        EXPECT_TRUE(game->computerWon);
        EXPECT_FALSE(game->playerWon);
        // Just the cells with the lowest score become candidates, so the blocking cell (2,1) with
        // its 1 is left out next to the 0 of (2,0).
        EXPECT_EQ(CandidateCells(*game), (std::vector<Cell>{{2, 0}}));
    }
}

TEST(Scoring, SeveralCompletingCellsAreDrawnAtRandom) {
    // "C" can fill row 0 on (2,0) or column 0 on (0,2). Both score 0, so the generator decides
    // between them. The expected list is in column-major order, with (0,2) first.
    const Rows rows = {"CC.", "C.P", ".P."};
    std::set<std::pair<int, int>> chosen;
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        auto game = MakeGame(rows, 3);
        KorvelRandom::Seed(seed);
        game->ComputerMove();
        EXPECT_EQ(CandidateCells(*game), (std::vector<Cell>{{0, 2}, {2, 0}}));
        EXPECT_TRUE(game->computerWon);
        // The chosen cell is kept as a pair because a set needs an ordering, and Cell defines only
        // equality.
        chosen.insert({game->IsComputerAt(0, 2) ? 0 : 2, game->IsComputerAt(0, 2) ? 2 : 0});
    }
    EXPECT_EQ(chosen.size(), 2u) << "twenty seeds always chose the same cell";
}

struct BlockCase {
    std::string name;
    Rows rows;
    Cell block;
    // The highest level this position is tried at. Each level from 1 up to it must find the same
    // block.
    std::int16_t maxLevel;
};

void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.name;
}

class Blocking : public ::testing::TestWithParam<BlockCase> {};

TEST_P(Blocking, KeepsScoreOneOnlyOnTheBlockingCell) {
    const BlockCase& c = GetParam();
    for (std::int16_t level = 1; level <= c.maxLevel; ++level) {
        SCOPED_TRACE(level);
        auto game = MakeGame(c.rows, level);
        // Listed before the move, since afterwards the blocking cell is no longer free but its
        // score still has to be checked.
        const std::vector<Cell> free = FreeCells(*game);
        EXPECT_EQ(Score(*game, c.block), 1);

        KorvelRandom::Seed(level);
        EXPECT_FALSE(game->ComputerMove());
        EXPECT_TRUE(game->IsComputerAt(c.block.col, c.block.row));
        EXPECT_EQ(CandidateCells(*game), (std::vector<Cell>{c.block}));
        for (const Cell& cell : free) {
            // At level 3, for example, the block keeps 1 and the other free cells get 6. From the
            // spread level on nothing is added to them here, unlike in positions where no single
            // block saves the game.
            EXPECT_EQ(ScoreAt(*game, cell), cell == c.block ? 1 : 2 * level)
                << testing::PrintToString(cell);
        }
        // In both cases (0,0) holds a "P", so this checks the separate score that occupied cells
        // receive.
        EXPECT_EQ(ScoreAt(*game, {0, 0}), game->occupiedScore);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scoring, Blocking,
    ::testing::Values(BlockCase{"Size3Diagonal", {"P..", ".P.", "C.."}, {2, 2}, 8},
                      BlockCase{
                          "Size5Row", {"PPPP.", ".C...", "..C..", ".....", "....."}, {4, 0}, 4}),
    [](const auto& info) { return info.param.name; });

TEST(Scoring, TwoThreatsCannotBothBeBlocked) {
    // "P" fills row 0 on (2,0) and column 0 on (0,2).
    const Rows rows = {"PP.", "PC.", "..."};
    for (std::int16_t level = 1; level <= 8; ++level) {
        SCOPED_TRACE(level);
        auto game = MakeGame(rows, level);
        const std::vector<Cell> free = FreeCells(*game);
        KorvelRandom::Seed(level);
        // Taking one of the two cells leaves the other to "P". At level 1 ScoreCell alone would
        // still give each of them 1, as LevelOneSeesOnlyCompletions shows, yet after the move they
        // hold 2 like the rest. The move therefore withdraws the credit for a block that does not
        // save the game.
        game->ComputerMove();
        if (level < game->spreadLevel) {
            // Every free cell scores 2 * level and is a candidate.
            EXPECT_EQ(CandidateCells(*game), free);
            for (const Cell& cell : free)
                EXPECT_EQ(ScoreAt(*game, cell), 2 * level);
        } else {
            // Spreading: the free cells on three untouched lines win.
            const std::vector<Cell> threeLines = {{0, 2}, {2, 0}, {2, 2}};
            // The "C" on (1,1) was written to the board and not recorded, so no line counts as
            // touched. A corner lies on a row, a column and a diagonal and gains 4 - 3 = 1, while
            // an edge cell lies on two lines and gains 2. At level 4 that makes 9 against 10.
            EXPECT_EQ(CandidateCells(*game), threeLines);
            for (const Cell& cell : free) {
                const bool onThree =
                    cell == threeLines[0] || cell == threeLines[1] || cell == threeLines[2];
                EXPECT_EQ(ScoreAt(*game, cell), 2 * level + (onThree ? 1 : 2))
                    << testing::PrintToString(cell);
            }
        }
    }
}

TEST(Scoring, LevelOneSeesOnlyCompletions) {
    std::mt19937 rng(11);
    for (int size = 3; size <= 9; ++size) {
        // The loop header does not advance the counter. Positions that already hold a full line
        // are skipped without being counted, so each size really gets ten usable ones.
        for (int position = 0; position < 10;) {
            auto game = MakeGame(RandomRows(rng, size, 0.5), 1);
            if (game->HasFullLine(C) || game->HasFullLine(P)) continue;
            ++position;
            SCOPED_TRACE(testing::PrintToString(BoardRows(*game)));
            for (const Cell& cell : FreeCells(*game)) {
                // The order matters: a cell that would complete a line for both sides scores 0,
                // since winning comes first. The 2 for the rest is the usual 2 * level at level 1.
                const int expected = game->CompletesLine(cell.col, cell.row, C)   ? 0
                                     : game->CompletesLine(cell.col, cell.row, P) ? 1
                                                                                  : 2;
                EXPECT_EQ(Score(*game, cell), expected) << testing::PrintToString(cell);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Spreading over the lines from level 4

std::vector<Cell> ExpectedOpenings(int size) {
    // With an odd size the centre lies on four lines: its row, its column and both diagonals. With
    // an even size the diagonals share no cell, so their cells tie with three lines each, which
    // gives 8 of them on size 4. They are listed in column-major order because the test compares
    // whole vectors.
    if (size % 2 == 1) {
        const auto centre = static_cast<std::int16_t>(size / 2);
        return {{centre, centre}};
    }
    std::vector<Cell> diagonals;
    for (std::int16_t col = 0; col < size; ++col) {
        for (std::int16_t row = 0; row < size; ++row) {
            if (col == row || col + row == size - 1) diagonals.push_back({col, row});
        }
    }
    return diagonals;
}

TEST(Spreading, OpeningsTakeTheCellsOnTheMostLines) {
    struct Run {
        int size;
        std::int16_t level;
    };
    std::vector<Run> runs;
    for (int size = 3; size <= 13; ++size)
        runs.push_back({size, 4});
    // Deep levels on small boards cost the most search: a few of them.
    runs.insert(runs.end(), {{3, 8}, {5, 8}, {4, 6}, {6, 5}});
    for (const Run& run : runs) {
        // The opening can be started in two ways, and both must choose alike and record the lines.
        for (const bool throughReset : {true, false}) {
            SCOPED_TRACE(testing::Message() << "size " << run.size << " level " << run.level
                                            << (throughReset ? " Reset" : " SetComputerStarts"));
            Korvel game(static_cast<std::int16_t>(run.size), false);
            game.SetLevel(run.level);
            KorvelRandom::Seed(static_cast<std::uint32_t>(run.size));
            if (throughReset) {
                // Set directly, because SetComputerStarts would open on the empty board before
                // Reset could.
                game.computerStarts = true;
                game.Reset();
            } else {
                game.SetComputerStarts(true);
            }
            const std::vector<Cell> expected = ExpectedOpenings(run.size);
            EXPECT_EQ(CandidateCells(game), expected);
            ASSERT_EQ(CountMarks(game, C), 1);
            Cell opening{-1, -1};
            for (const Cell& cell : expected) {
                if (game.IsComputerAt(cell.col, cell.row)) opening = cell;
            }
            ASSERT_NE(opening.col, -1) << "the opening is not among the candidates";
            // The opening's lines are recorded at once.
            for (std::int16_t i = 0; i < run.size; ++i) {
                EXPECT_EQ(game.columnTouched[i], i == opening.col ? 1 : 0);
                EXPECT_EQ(game.rowTouched[i], i == opening.row ? 1 : 0);
            }
            EXPECT_EQ(game.diagonalTouched, opening.col == opening.row);
            EXPECT_EQ(game.antiDiagonalTouched, opening.col + opening.row == run.size - 1);
            // One mark touches a single column, and even the smallest board has three, so the
            // lines cannot all be touched yet.
            EXPECT_FALSE(game.allLinesTouched);
        }
    }
}

TEST(Spreading, RecordedCentreOnFiveByFive) {
    const std::int16_t level = 4;
    Korvel game(5, false);
    game.SetLevel(level);
    game.SetComputerStarts(true);
    ASSERT_TRUE(game.IsComputerAt(2, 2));

    // Nothing is forced, so every free cell starts at 2 * level and gains
    // 4 minus its untouched lines.
    const std::vector<Cell> free = FreeCells(game);
    // The computer moves twice in a row, with no player mark between, so that only the recorded
    // centre influences the scores.
    MoveAndFind(game);
    std::vector<Cell> offCentreLines;
    for (const Cell& cell : free) {
        // The centre has touched column 2, row 2 and both diagonals. A cell such as (2,0) has only
        // row 0 left and gets 8 + 3 = 11. A cell such as (0,0) or (0,1) still has its row and
        // column and gets 8 + 2 = 10. Being on a diagonal no longer helps.
        const bool onCentreLines = cell.col == 2 || cell.row == 2;
        if (!onCentreLines) offCentreLines.push_back(cell);
        EXPECT_EQ(ScoreAt(game, cell), 2 * level + (onCentreLines ? 3 : 2))
            << testing::PrintToString(cell);
    }
    EXPECT_EQ(CandidateCells(game), offCentreLines);
}

TEST(Spreading, UnrecordedCentreLeavesItsLinesUntouched) {
    // A centre that no recorded move placed (written to the board, as a
    // level 0 opening leaves it) touches nothing, so the diagonals' cells keep
    // three untouched lines each and beat every other cell.
    auto centreOnly = MakeGame({".....", ".....", "..C..", ".....", "....."}, 4);
    MoveAndFind(*centreOnly);
    std::vector<Cell> diagonals;
    for (std::int16_t col = 0; col < 5; ++col) {
        for (std::int16_t row = 0; row < 5; ++row) {
            if ((col == row || col + row == 4) && !(col == 2 && row == 2)) {
                diagonals.push_back({col, row});
            }
        }
    }
    EXPECT_EQ(CandidateCells(*centreOnly), diagonals);
    for (const Cell& cell : diagonals) {
        // Each of these cells gains 4 - 3 = 1 and scores 9. With a recorded centre the same cells
        // score 10, as the test before this one shows.
        EXPECT_EQ(ScoreAt(*centreOnly, cell), 2 * 4 + 1);
    }
}

// ---------------------------------------------------------------------------
// Recording touched lines

struct TouchStep {
    Cell cell;
    // What CheckAllLinesTouched must answer after this step. Only the last step of a case may
    // expect true, because the flag it stores is required to be false before each check.
    bool allTouched;
};

struct TouchCase {
    std::string name;
    int size;
    // The steps add up on one game, so their order matters.
    std::vector<TouchStep> steps;
};

void PrintTo(const TouchCase& c, std::ostream* os) {
    *os << c.name;
}

class TouchedLines : public ::testing::TestWithParam<TouchCase> {};

TEST_P(TouchedLines, AllTouchedOnlyWhenTheLastLineIsTouched) {
    const TouchCase& c = GetParam();
    // The board stays empty: the steps are handed to TouchLines directly, so the record is tested
    // apart from any choice of move.
    auto game = MakeGame(Rows(c.size, std::string(c.size, '.')));
    std::vector<std::uint8_t> columns(c.size, 0);
    std::vector<std::uint8_t> rows(c.size, 0);
    bool diagonal = false;
    bool antiDiagonal = false;
    for (const TouchStep& step : c.steps) {
        SCOPED_TRACE(testing::PrintToString(step.cell));
        game->TouchLines(step.cell.col, step.cell.row);
        columns[step.cell.col] = rows[step.cell.row] = 1;
        diagonal = diagonal || step.cell.col == step.cell.row;
        antiDiagonal = antiDiagonal || step.cell.col + step.cell.row == c.size - 1;
        EXPECT_EQ(game->columnTouched, columns);
        EXPECT_EQ(game->rowTouched, rows);
        EXPECT_EQ(game->diagonalTouched, diagonal);
        EXPECT_EQ(game->antiDiagonalTouched, antiDiagonal);
        // Recording a line and deciding that none is left are separate steps. Even after the last
        // cell the summary flag must wait for CheckAllLinesTouched, which both returns and stores
        // the answer.
        EXPECT_FALSE(game->allLinesTouched) << "TouchLines alone decided all lines";
        EXPECT_EQ(game->CheckAllLinesTouched(), step.allTouched);
        EXPECT_EQ(game->allLinesTouched, step.allTouched);
    }
}

// Each size 4 case leaves one line for the last step. The main diagonal's four cells already touch
// all columns and rows, so only the anti-diagonal is missing until (0,3). In Size4MissingRow the
// first six cells cover all columns, both diagonals and rows 0 to 2, so only row 3 is left.
INSTANTIATE_TEST_SUITE_P(
    Scoring, TouchedLines,
    ::testing::Values(
        // The centre of 3 x 3 lies on both diagonals.
        TouchCase{"Size3MainDiagonal", 3, {{{0, 0}, false}, {{1, 1}, false}, {{2, 2}, true}}},
        TouchCase{
            "Size4MainDiagonalThenAnti",
            4,
            {{{0, 0}, false}, {{1, 1}, false}, {{2, 2}, false}, {{3, 3}, false}, {{0, 3}, true}}},
        TouchCase{
            "Size4AntiDiagonalThenMain",
            4,
            {{{0, 3}, false}, {{1, 2}, false}, {{2, 1}, false}, {{3, 0}, false}, {{1, 1}, true}}},
        TouchCase{"Size4MissingRow",
                  4,
                  {{{0, 0}, false},
                   {{3, 0}, false},
                   {{1, 1}, false},
                   {{2, 1}, false},
                   {{1, 2}, false},
                   {{2, 2}, false},
                   {{0, 3}, true}}}),
    [](const auto& info) { return info.param.name; });

TEST(TouchedLinesInPlay, RecordedOnlyFromTheSpreadLevelUntilAllAreTouched) {
    // The level changes during the game: each move records by its own level.
    for (const int size : {3, 4, 5, 6}) {
        SCOPED_TRACE(size);
        KorvelRandom::Seed(static_cast<std::uint32_t>(size));
        Korvel game(static_cast<std::int16_t>(size), false);
        KorvelRandom::Seed(static_cast<std::uint32_t>(size));
        std::vector<std::uint8_t> columns(size, 0);
        std::vector<std::uint8_t> rows(size, 0);
        bool diagonal = false;
        bool antiDiagonal = false;
        bool all = false;
        int move = 0;
        while (!game.gameOver) {
            const Cell mine = PickFreeCell(game, KorvelRandom::Next());
            ASSERT_TRUE(game.PlayerMove(mine.col, mine.row));
            if (game.gameOver) break;
            // The second, fifth and eighth computer moves and so on are made at level 3, just
            // below the spread level, the others at level 4. Marks that leave no record are thus
            // mixed with marks that do.
            const std::int16_t level = move++ % 3 == 1 ? 3 : 4;
            game.SetLevel(level);
            const Cell placed = MoveAndFind(game);
            // The expected record is kept apart from the engine's: a level 3 mark stands on the
            // board but adds nothing here, and once all lines are touched the record is closed.
            if (!all && level >= game.spreadLevel) {
                columns[placed.col] = rows[placed.row] = 1;
                diagonal = diagonal || placed.col == placed.row;
                antiDiagonal = antiDiagonal || placed.col + placed.row == size - 1;
                all = diagonal && antiDiagonal;
                for (int i = 0; i < size; ++i)
                    all = all && columns[i] == 1 && rows[i] == 1;
            }
            EXPECT_EQ(game.columnTouched, columns);
            EXPECT_EQ(game.rowTouched, rows);
            EXPECT_EQ(game.diagonalTouched, diagonal);
            EXPECT_EQ(game.antiDiagonalTouched, antiDiagonal);
            EXPECT_EQ(game.allLinesTouched, all);
            if (all) {
                // Touched lines come from marks that stay on the board, so a complete record means
                // a "C" in each line, and "P" can no longer fill one. The reverse need not hold,
                // since level 3 marks are not recorded.
                EXPECT_TRUE(game.ComputerInEveryLine());
                EXPECT_FALSE(game.HasCompletingMove(P));
            }
        }
    }
}

}  // namespace
}  // namespace enginetest
