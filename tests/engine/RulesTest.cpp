// The board, the rules and the turns: wins, the early draw, refused moves, who
// opens, Reset, the settings and the computer's random move at level 0.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "EnginePosition.h"
#include "Korvel.h"
#include "Random.h"

namespace enginetest {
namespace {

// ---------------------------------------------------------------------------
// Wins

struct WinCase {
    std::string name;
    Rows before;
    // Given as column, then row. It must name a free cell of `before`, because the first test
    // plays it as "P" and the second writes a "C" there.
    Cell move;
    // False also means that the game goes on: the first test compares gameOver with this value, so
    // a case that does not win must not fill the board or end in a draw either.
    bool wins;
};

void PrintTo(const WinCase& c, std::ostream* os) {
    *os << c.name;
}

class WinRules : public ::testing::TestWithParam<WinCase> {};

// The position must hold no full "P" line beforehand, so that a win can only come from the move
// itself.
TEST_P(WinRules, PlayerMoveWinsExactlyOnFullLines) {
    const WinCase& c = GetParam();
    auto game = MakeGame(c.before);
    ASSERT_FALSE(game->HasFullLine(Korvel::kPlayer));

    // PlayerMove reports whether the move was accepted, not whether it won, so true is expected in
    // the cases that complete no line as well.
    EXPECT_TRUE(game->PlayerMove(c.move.col, c.move.row));
    EXPECT_EQ(game->playerWon, c.wins);
    EXPECT_EQ(game->gameOver, c.wins);
    EXPECT_FALSE(game->computerWon);
    EXPECT_EQ(game->PlayerHasFullLine(), c.wins);
}

// The computer picks its own cells, so a test cannot tell it where to finish a line. Instead the
// two marks of the position are swapped, the last "C" is written into the rows, and only the line
// checks are asked, not the win flags.
TEST_P(WinRules, TheSameLineOfTheComputerIsFullAlike) {
    const WinCase& c = GetParam();
    Rows mirrored = c.before;
    for (std::string& row : mirrored) {
        for (char& cell : row) {
            if (cell != '.') cell = cell == 'P' ? 'C' : 'P';
        }
    }
    // Rows are indexed by row first, while a Cell names its column first. For Row2GapInTheMiddle
    // the move (1,2) becomes mirrored[2][1] and turns "C.C" into "CCC".
    mirrored[c.move.row][c.move.col] = 'C';
    auto game = MakeGame(mirrored);
    EXPECT_EQ(game->ComputerHasFullLine(), c.wins);
    EXPECT_EQ(game->HasFullLine(Korvel::kComputer), c.wins);
    EXPECT_FALSE(game->PlayerHasFullLine());
}

// The cases that do not win guard against counting too little as a line. On size 4 a short
// diagonal such as (0,1), (1,2), (2,3) is filled from edge to edge but has three cells. The
// wrapped one, (1,0), (2,1), (3,2), (0,3), has four cells but re-enters at the other side. The
// name of each case becomes part of its test name, so names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, WinRules,
    ::testing::Values(
        WinCase{"Row0", {"PP.", "CC.", "..."}, {2, 0}, true},
        WinCase{"Row2GapInTheMiddle", {"...", "CC.", "P.P"}, {1, 2}, true},
        WinCase{"Column1", {".P.", "CP.", "C.."}, {1, 2}, true},
        WinCase{"Column2FilledAtTheTop", {"...", "C.P", "C.P"}, {2, 0}, true},
        WinCase{"MainDiagonal", {"P..", ".PC", "C.."}, {2, 2}, true},
        WinCase{"AntiDiagonal", {"C.P", ".P.", "..C"}, {0, 2}, true},
        WinCase{"BentLine", {"P..", ".P.", "..."}, {2, 1}, false},
        WinCase{"TwoOfThree", {"P..", "...", "..."}, {1, 0}, false},
        WinCase{"Size4MainDiagonal", {"P...", ".P..", "..P.", "...."}, {3, 3}, true},
        WinCase{"Size4AntiDiagonal", {"...P", "..P.", ".P..", "...."}, {0, 3}, true},
        WinCase{"Size4Column3", {"...P", "...P", "....", "...P"}, {3, 2}, true},
        WinCase{"Size4ThreeOfFourInARow", {"PP..", "....", "....", "...."}, {2, 0}, false},
        WinCase{"Size4ShortDiagonalBelow", {"....", "P...", ".P..", "...."}, {2, 3}, false},
        WinCase{"Size4ShortDiagonalAbove", {".P..", "..P.", "....", "...."}, {3, 2}, false},
        WinCase{"Size4ShortAntiDiagonal", {"..P.", ".P..", "....", "...."}, {0, 2}, false},
        WinCase{"Size4WrappedDiagonal", {".P..", "..P.", "...P", "...."}, {0, 3}, false},
        WinCase{"Size5AntiDiagonal", {"....P", "...P.", "..P..", ".....", "P...."}, {1, 3}, true},
        WinCase{"Size5Row4", {".....", ".....", ".....", ".....", "PPPP."}, {4, 4}, true}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// The early draw

TEST(Draw, EndsTheGameOnceEveryLineHoldsBothMarks) {
    // After "P" on (2,1) every line holds both marks, with (2,2) still free.
    auto game = MakeGame({"CPC", "CP.", "PC."});
    // Column 2 holds just the "C" on (2,0) here, so it is the one line still without a "P", and
    // the draw must not be seen yet.
    ASSERT_FALSE(game->IsDraw());

    EXPECT_TRUE(game->PlayerMove(2, 1));
    EXPECT_TRUE(game->IsDraw());
    EXPECT_TRUE(game->gameOver);
    EXPECT_FALSE(game->playerWon);
    EXPECT_FALSE(game->computerWon);
    EXPECT_EQ(game->freeCells, 1);

    const EngineState after = StateOf(*game);
    // The cell (2,2) is still free, so this refusal can only come from the game being over, not
    // from an occupied cell.
    EXPECT_FALSE(game->PlayerMove(2, 2));
    EXPECT_EQ(StateOf(*game), after);
}

TEST(Draw, NeedsBothSidesInEveryLine) {
    // Each position lacks one side on one line only.
    struct Case {
        Rows rows;
        // Tells which side is complete: true when "P" stands on all lines and "C" is missing from
        // one, false for the reverse.
        bool playerEverywhere;
    };
    const std::vector<Case> cases = {
        {{"CPC", "PCP", "PC."}, false},  // no "P" on the main diagonal
        {{"PCC", "CCP", ".PC"}, false},  // no "P" on the anti-diagonal
        {{"CPP", "PPC", ".CP"}, true},   // no "C" on the anti-diagonal
        {{"PC.", "CP.", "CPC"}, false},  // no "P" in column 2
        {{"CPC", "PCP", "P.P"}, true},   // no "C" in row 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.rows));
        auto game = MakeGame(c.rows);
        EXPECT_EQ(game->PlayerInEveryLine(), c.playerEverywhere);
        // Exactly one side is missing in each case, so the answer for the computer must be the
        // opposite of the answer for the player. A draw needs both answers to be true.
        EXPECT_NE(game->ComputerInEveryLine(), c.playerEverywhere);
        EXPECT_FALSE(game->IsDraw());
        EXPECT_FALSE(game->UpdateGameOver());
    }
}

// ---------------------------------------------------------------------------
// Refused moves change nothing

TEST(RefusedMoves, OccupiedCells) {
    // Covers a cell held by the other side and one held by the player. Comparing the whole state
    // also catches a refused move that altered the free cell count or a flag without touching the
    // board.
    auto game = MakeGame({"C..", ".P.", "..."});
    const EngineState before = StateOf(*game);
    EXPECT_FALSE(game->PlayerMove(0, 0));
    EXPECT_FALSE(game->PlayerMove(1, 1));
    EXPECT_EQ(StateOf(*game), before);
}

TEST(RefusedMoves, EveryCellAfterAWin) {
    auto game = MakeGame({"PP.", "CC.", "..."});
    ASSERT_TRUE(game->PlayerMove(2, 0));
    ASSERT_TRUE(game->gameOver);
    const EngineState over = StateOf(*game);
    // After the win on row 0 four cells are still free: (2,1) and all of row 2. Playing these
    // rather than occupied cells shows that the end of the game is what refuses the move.
    for (const Cell& cell : FreeCells(*game)) {
        EXPECT_FALSE(game->PlayerMove(cell.col, cell.row)) << cell.col << "," << cell.row;
    }
    EXPECT_EQ(StateOf(*game), over);
}

TEST(RefusedMoves, CellsOffTheBoard) {
    // The marks sit where a row-major index of an unchecked cell would land:
    // (-1,1) and (2,0) share index 2, (3,0) and (0,1) share index 3; (3,1)
    // and (-1,2) would land on the free cells (0,2) and (2,1).
    auto game = MakeGame({"..P", "C..", "..."});
    const EngineState before = StateOf(*game);
    // The extreme values catch index arithmetic that leaves the board by far: on this board (0,
    // kMax) would give 32767 * 3 = 98301, which does not even fit the 16-bit type of the
    // coordinates.
    constexpr std::int16_t kMin = std::numeric_limits<std::int16_t>::min();
    constexpr std::int16_t kMax = std::numeric_limits<std::int16_t>::max();
    const std::vector<Cell> offBoard = {{-1, 1},  {3, 0},    {0, -1},   {0, 3},
                                        {-1, -1}, {3, 3},    {3, 2},    {3, 1},
                                        {-1, 2},  {kMin, 0}, {0, kMax}, {kMax, kMin}};
    for (const Cell& cell : offBoard) {
        SCOPED_TRACE(testing::PrintToString(cell));
        EXPECT_FALSE(game->IsPlayerAt(cell.col, cell.row));
        EXPECT_FALSE(game->IsComputerAt(cell.col, cell.row));
        EXPECT_FALSE(game->PlayerMove(cell.col, cell.row));
    }
    EXPECT_EQ(StateOf(*game), before);
    // The cells that truly own indices 2 and 3 must still report their marks. Without this, the
    // checks above would also pass if both queries answered false everywhere.
    EXPECT_TRUE(game->IsPlayerAt(2, 0));
    EXPECT_TRUE(game->IsComputerAt(0, 1));
}

// Runs both ways of choosing, the random pick of level 0 and the scored choice of level 5, on a
// full board without a full line. The true result therefore tells that the game is over, not that
// a mark was placed.
TEST(RefusedMoves, ComputerMoveWithoutAFreeCellPlacesNothing) {
    for (const std::int16_t level : {0, 5}) {
        SCOPED_TRACE(level);
        auto game = MakeGame({"CPC", "CPP", "PCC"}, level);
        // The state is taken after this call, so whatever it settles is already in the snapshot
        // and any difference found later comes from ComputerMove.
        ASSERT_TRUE(game->UpdateGameOver());
        const EngineState before = StateOf(*game);
        EXPECT_TRUE(game->ComputerMove());
        EXPECT_EQ(StateOf(*game), before);
    }
}

// ---------------------------------------------------------------------------
// Who opens, Reset and the settings

bool TouchedNothing(const Korvel& game) {
    // The board is square, so one index serves the columns and the rows.
    for (std::int16_t i = 0; i < game.size; ++i) {
        if (game.columnTouched[i] != 0 || game.rowTouched[i] != 0) return false;
    }
    // The summary flag is stored apart from the flags of the single lines, so it has to be checked
    // as well.
    return !game.diagonalTouched && !game.antiDiagonalTouched && !game.allLinesTouched;
}

TEST(WhoStarts, ConstructionOpensWithOneComputerMarkThatSetLevelKeeps) {
    for (std::int16_t size = 3; size <= 13; ++size) {
        SCOPED_TRACE(size);
        KorvelRandom::Seed(static_cast<std::uint32_t>(size));
        Korvel game(size, true);
        EXPECT_EQ(CountMarks(game, Korvel::kComputer), 1);
        EXPECT_EQ(CountMarks(game, Korvel::kPlayer), 0);
        EXPECT_EQ(game.freeCells, size * size - 1);
        EXPECT_FALSE(game.gameOver);
        EXPECT_EQ(game.level, 0);
        // The opening is made at level 0, so it records no line.
        EXPECT_TRUE(TouchedNothing(game));

        // From level 4 on, an opening is chosen by the lines through each cell, so this random one
        // may not be what level 8 would play. It must stay all the same, because changing the
        // level does not replay the opening.
        const Rows opened = BoardRows(game);
        game.SetLevel(8);
        EXPECT_EQ(BoardRows(game), opened);
    }
}

TEST(WhoStarts, ConstructionOpensOnAnyCellAlike) {
    // The opening draws from the generator as the caller left it, so seeding
    // before construction spreads the openings over all cells.
    for (const std::int16_t size : {3, 4}) {
        SCOPED_TRACE(size);
        const int cells = size * size;
        // The expected number of hits for each cell: size 3 runs 9 * 200 = 1800 seeds and size 4
        // runs 3200. With the bounds below, a cell passes with 141 to 259 hits. The seeds are
        // fixed, so the counts are the same on each run.
        const int perCell = 200;
        std::vector<int> hits(cells, 0);
        for (int seed = 0; seed < cells * perCell; ++seed) {
            KorvelRandom::Seed(static_cast<std::uint32_t>(seed));
            Korvel game(size, true);
            for (int cell = 0; cell < cells; ++cell)
                hits[cell] += game.board[cell] == 'C';
        }
        for (int cell = 0; cell < cells; ++cell) {
            EXPECT_GT(hits[cell], perCell * 7 / 10) << "cell " << cell;
            EXPECT_LT(hits[cell], perCell * 13 / 10) << "cell " << cell;
        }
    }
}

TEST(WhoStarts, RandomPickWalksTheFreeCellsColumnMajor) {
    // pick = r mod count + 1, counted column-major over the free cells.
    auto game = MakeGame({"P.C.", ".P..", "C...", "...P"});
    // Eleven of the sixteen cells are free, beginning with (0,1), (0,3), (1,0). A drawn value of
    // 13 gives 13 mod 11 = 2, so the pick is number 3 and the move goes to free[2], which is
    // (1,0).
    const std::vector<Cell> free = FreeCells(*game);
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        SCOPED_TRACE(seed);
        KorvelRandom::Seed(seed);
        const Cell expected = free[KorvelRandom::Next() % free.size()];
        auto trial = MakeGame({"P.C.", ".P..", "C...", "...P"});
        // The value was already used up to work out the expected cell, so the same seed is set
        // again for the move to draw it too. This must follow MakeGame, so that nothing done while
        // building the game can shift the sequence.
        KorvelRandom::Seed(seed);
        trial->ComputerMove();
        EXPECT_TRUE(trial->IsComputerAt(expected.col, expected.row));
        // The candidate flags describe the choice as it stood before the move, so the list still
        // includes the cell just taken. It is compared with `free`, taken from a game that never
        // moves.
        EXPECT_EQ(CandidateCells(*trial), free);
    }
}

TEST(WhoStarts, ResetKeepsLevelSizeAndWhoStarts) {
    for (const bool computerStarts : {false, true}) {
        SCOPED_TRACE(computerStarts);
        // Level 2 lies below the spread level, so the opening made by Reset records no line. From
        // level 4 on it would, and the TouchedNothing check below would fail.
        auto game = MakeGame({"PC..", ".P..", "..C.", "...."}, 2);
        game->computerStarts = computerStarts;
        // Each field that Reset has to clear is first given a value that a fresh game does not
        // have, so a field it forgot would show.
        game->playerWon = game->computerWon = game->gameOver = true;
        game->allLinesTouched = game->diagonalTouched = game->antiDiagonalTouched = true;
        game->columnTouched.assign(4, 1);
        game->rowTouched.assign(4, 1);
        game->scores.assign(16, 7);

        KorvelRandom::Seed(5);
        game->Reset();
        EXPECT_EQ(game->size, 4);
        EXPECT_EQ(game->level, 2);
        EXPECT_EQ(game->computerStarts, computerStarts);
        EXPECT_EQ(CountMarks(*game, Korvel::kPlayer), 0);
        EXPECT_EQ(CountMarks(*game, Korvel::kComputer), computerStarts ? 1 : 0);
        EXPECT_EQ(game->freeCells, computerStarts ? 15 : 16);
        EXPECT_FALSE(game->playerWon);
        EXPECT_FALSE(game->computerWon);
        EXPECT_FALSE(game->gameOver);
        EXPECT_TRUE(TouchedNothing(*game));
        // At level 2 the computer's opening goes through scoring, which may fill the scores again.
        // Only a Reset without an opening must leave them at zero.
        if (!computerStarts) {
            EXPECT_EQ(game->scores, std::vector<std::int16_t>(16, 0));
        }
    }
}

TEST(WhoStarts, ResetDoesNotReseedTheGenerator) {
    Korvel game(3, true);
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        SCOPED_TRACE(seed);
        KorvelRandom::Seed(seed);
        const std::int32_t cell = KorvelRandom::Next() % 9;
        // The same seed is set twice: first to read ahead the value that the opening will draw,
        // then to let Reset draw it. If Reset seeded the generator itself, the opening would not
        // follow that value.
        KorvelRandom::Seed(seed);
        game.Reset();
        // cell counts column-major: col = cell / 3, row = cell % 3.
        EXPECT_TRUE(game.IsComputerAt(static_cast<std::int16_t>(cell / 3),
                                      static_cast<std::int16_t>(cell % 3)));
    }
}

TEST(WhoStarts, SetComputerStartsOpensOnlyOnAnUntouchedBoard) {
    auto empty = MakeGame({"...", "...", "..."});
    empty->SetComputerStarts(true);
    EXPECT_TRUE(empty->computerStarts);
    EXPECT_EQ(CountMarks(*empty, Korvel::kComputer), 1);
    EXPECT_EQ(empty->freeCells, 8);

    for (const Rows& rows : {Rows{"...", ".P.", "..."}, Rows{"C..", "...", "..."}}) {
        auto game = MakeGame(rows);
        // The expected state is the old one with only the starting flag changed. One mark of
        // either side is enough to prevent the opening, and the new setting is still stored.
        EngineState expected = StateOf(*game);
        expected.computerStarts = true;
        game->SetComputerStarts(true);
        EXPECT_EQ(StateOf(*game), expected);
    }

    auto stays = MakeGame({"...", "...", "..."});
    // Written straight to the field, since the setter would open on this empty board and leave no
    // untouched board to test.
    stays->computerStarts = true;
    stays->SetComputerStarts(false);
    EXPECT_FALSE(stays->computerStarts);
    EXPECT_EQ(stays->freeCells, 9);
    stays->Reset();
    EXPECT_EQ(stays->freeCells, 9);
}

TEST(Settings, SetLevelClampsAndChangesNothingElse) {
    // None of the expected levels is 3, the level the game begins with, so a SetLevel that did
    // nothing would fail each case.
    const std::array<std::array<std::int16_t, 2>, 8> cases = {
        {{9, 8}, {-3, 0}, {5, 5}, {0, 0}, {8, 8}, {1, 1}, {32767, 8}, {-32768, 0}}};
    for (const auto& [asked, expected] : cases) {
        SCOPED_TRACE(asked);
        auto game = MakeGame({"C...", ".P..", "....", "...."}, 3);
        // Records column 0, row 0 and the main diagonal, so that a SetLevel that wrongly cleared
        // the touched lines would be noticed.
        game->TouchLines(0, 0);
        EngineState state = StateOf(*game);
        game->SetLevel(asked);
        state.level = expected;
        EXPECT_EQ(StateOf(*game), state);
    }
}

// ---------------------------------------------------------------------------
// Level 0

TEST(LevelZero, TheLastFreeCellIsTakenWithoutADraw) {
    auto game = MakeGame({"CPC", "PCP", "PC."});
    KorvelRandom::Seed(99);
    EXPECT_TRUE(game->ComputerMove());
    EXPECT_TRUE(game->IsComputerAt(2, 2));
    EXPECT_TRUE(game->computerWon);
    EXPECT_EQ(game->freeCells, 0);
    // If the move drew nothing, this is the first value after seed 99, the same one that the fresh
    // seeding below gives.
    const std::int32_t next = KorvelRandom::Next();
    KorvelRandom::Seed(99);
    EXPECT_EQ(next, KorvelRandom::Next()) << "ComputerMove drew a value for a single candidate";
}

TEST(LevelZero, TwoFreeCellsDrawExactlyOneValue) {
    auto game = MakeGame({"CPC", "PCP", "P.."});
    KorvelRandom::Seed(99);
    game->ComputerMove();
    const std::int32_t next = KorvelRandom::Next();
    KorvelRandom::Seed(99);
    // Skips the one value that the move is expected to have used, so the comparison is between the
    // second values of the sequence. A move that drew none or two would be out of step.
    KorvelRandom::Next();
    EXPECT_EQ(next, KorvelRandom::Next());
}

TEST(LevelZero, ComputerMarksBelowTheSpreadLevelRecordNoLines) {
    // Levels 0 to 3 play without the spreading rule: nothing is recorded.
    for (std::int16_t level = 0; level <= 3; ++level) {
        for (const std::int16_t size : {3, 4, 5}) {
            SCOPED_TRACE(testing::Message() << "level " << level << " size " << size);
            KorvelRandom::Seed(static_cast<std::uint32_t>(31 * level + size));
            // Built without an opening because construction opens at level 0, before SetLevel can
            // apply. Setting the field and calling Reset makes the opening at the level under
            // test.
            Korvel game(size, false);
            game.SetLevel(level);
            game.computerStarts = true;
            KorvelRandom::Seed(static_cast<std::uint32_t>(31 * level + size));
            game.Reset();
            while (!game.gameOver) {
                EXPECT_TRUE(TouchedNothing(game));
                // The player draws from the same generator as the computer, so one seed fixes the
                // whole game.
                const Cell move = PickFreeCell(game, KorvelRandom::Next());
                ASSERT_TRUE(game.PlayerMove(move.col, move.row));
                if (!game.gameOver) game.ComputerMove();
            }
            // The loop checks only before each player move. This covers the last move, after which
            // the loop ends.
            EXPECT_TRUE(TouchedNothing(game));
        }
    }
}

}  // namespace
}  // namespace enginetest
