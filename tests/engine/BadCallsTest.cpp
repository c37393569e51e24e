// Calls that break the engine's contract are refused, not obeyed: the
// computer never writes outside the board, over a mark or after the end of
// the game, and a refused move draws no random number; a cell off the board
// is answered with false or 0; depths and levels above 8 count as 8; a byte
// other than the three marks is nobody's, and a letter of neither side is
// refused by the search; fields written from outside that no longer agree
// make every call refuse; and a board size outside 3 to 13 is refused by
// name.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "EnginePosition.h"
#include "Korvel.h"
#include "Random.h"

namespace enginetest {
namespace {

constexpr char C = Korvel::kComputer;
constexpr char P = Korvel::kPlayer;
constexpr std::int16_t kMin = std::numeric_limits<std::int16_t>::min();
constexpr std::int16_t kMax = std::numeric_limits<std::int16_t>::max();

struct BadCall {
    std::string name{};
    Rows rows{};
    std::int16_t level = 0;
    // What the caller broke before the call; may be empty.
    std::function<void(Korvel&)> spoil{};
    std::function<int(Korvel&)> call{};
    int answer = 0;
    // The board after the call; empty when the call must change nothing.
    Rows after{};
};

void PrintTo(const BadCall& c, std::ostream* os) {
    *os << c.name;
}

// Off-board cells, among them ones whose unchecked row-major index would land
// on the board.
const std::vector<Cell> kOffBoard = {{-1, 0}, {3, 0}, {0, -1},   {0, 3},    {-1, 2},
                                     {3, 1},  {3, 3}, {kMin, 0}, {0, kMax}, {kMax, kMin}};

// Runs `call` on every off-board cell and answers how many answers were not
// false or 0.
std::function<int(Korvel&)> OnEveryOffBoardCell(std::function<int(Korvel&, Cell)> call) {
    return [call](Korvel& game) {
        int nonZero = 0;
        for (const Cell& cell : kOffBoard)
            nonZero += call(game, cell) != 0;
        return nonZero;
    };
}

// Every operation of the engine, on cells of a 3 x 3 board and one beyond,
// for both sides; answers how many answers were not false or 0. On the
// positions below a sound engine gives many.
int EveryOperation(Korvel& game) {
    int nonZero = 0;
    auto count = [&](int answer) { nonZero += answer != 0; };
    for (std::int16_t i = 0; i <= 3; ++i) {
        count(game.IsComputerAt(i, i) || game.IsPlayerAt(i, 0) || game.IsComputerAt(0, i));
        for (const char mark : {C, P, Korvel::kFree})
            count(game.CountInColumn(i, mark) + game.CountInRow(i, mark));
    }
    for (const char mark : {C, P}) {
        count(game.CountOnDiagonal(mark) + game.CountOnAntiDiagonal(mark));
        count(game.HasFullDiagonal(mark) || game.HasFullLine(mark) || game.InEveryLine(mark));
        count(game.CompletesLine(2, 0, mark) || game.HasCompletingMove(mark));
    }
    count(game.PlayerHasFullLine() || game.ComputerHasFullLine() || game.PlayerInEveryLine() ||
          game.ComputerInEveryLine() || game.IsDraw() || game.UpdateGameOver());
    std::int16_t col = 0, row = 0;
    count(game.FindForcedReply(1, 0, C, P, col, row) || game.FindForcedReply(1, 1, P, C, col, row));
    count(game.CanForceLine(3, 2, 0, C, P) || game.CanForceLine(3, 2, 1, P, C));
    count(game.HasForcingMove(3, C, P) || game.HasForcingMove(3, P, C));
    count(game.ScoreCell(2, 0) + game.ScoreCell(2, 2));
    std::int16_t best = -7;
    count(game.SelectBestCells(best));
    count(best != -7);
    count(game.RescoreBlockingCells(1, C, P) || game.RescoreBlockingCells(1, P, C));
    game.TouchLines(2, 2);
    count(game.CheckAllLinesTouched());
    count(game.ChooseCandidates());
    // Off the board whatever the size says, so written nowhere.
    for (std::int16_t i = 0; i <= 3; ++i)
        game.At(i, 3) = C;
    count(game.PlayerMove(2, 2));
    count(game.PlayerMove(3, 3));
    count(game.ComputerMove());
    game.SetLevel(3);
    game.Reset();
    game.SetComputerStarts(!game.computerStarts);
    return nonZero;
}

class BadCalls : public testing::TestWithParam<BadCall> {};

TEST_P(BadCalls, AreRefused) {
    const BadCall& c = GetParam();
    auto game = MakeGame(c.rows, c.level);
    if (c.spoil) c.spoil(*game);
    const EngineState before = StateOf(*game);
    KorvelRandom::Seed(7);
    EXPECT_EQ(c.call(*game), c.answer);
    if (c.after.empty()) {
        EXPECT_EQ(StateOf(*game), before);
    } else {
        EXPECT_EQ(BoardRows(*game), c.after);
    }
    // No call here draws a number: the next game plays as if it never came.
    const std::int32_t next = KorvelRandom::Next();
    KorvelRandom::Seed(7);
    EXPECT_EQ(next, KorvelRandom::Next()) << "the call drew a random number";
}

// The position the spoiled engines below are built on, and on which a sound
// engine answers EveryOperation with many non-zero answers.
const Rows kMidGame = {"CC.", "PP.", "..."};

INSTANTIATE_TEST_SUITE_P(
    Engine, BadCalls,
    testing::Values(
        // freeCells claims free cells that the board does not have, or none
        // that it has.
        BadCall{.name = "ComputerMoveLevel0FreeCellsTooHigh",
                .rows = {"CPC", "CPP", "PCC"},
                .spoil = [](Korvel& g) { g.freeCells = 5; },
                .call = [](Korvel& g) { return int{g.ComputerMove()}; }},
        BadCall{.name = "ComputerMoveLevel5FreeCellsTooHigh",
                .rows = {"CPC", "CPP", "PCC"},
                .level = 5,
                .spoil = [](Korvel& g) { g.freeCells = 5; },
                .call = [](Korvel& g) { return int{g.ComputerMove()}; }},
        BadCall{.name = "ComputerMoveLevel0TakesTheOneFreeCell",
                .rows = {"CPC", "CP.", "PCP"},
                .spoil = [](Korvel& g) { g.freeCells = 6; },
                .call = [](Korvel& g) { return int{g.ComputerMove()}; },
                .answer = 1,
                .after = {"CPC", "CPC", "PCP"}},
        BadCall{.name = "ComputerMoveFreeCellsZero",
                .rows = {"C..", ".P.", "..."},
                .level = 5,
                .spoil = [](Korvel& g) { g.freeCells = 0; },
                .call = [](Korvel& g) { return int{g.ComputerMove()}; }},
        BadCall{.name = "ComputerMoveFreeCellsNegative",
                .rows = {"C..", ".P.", "..."},
                .spoil = [](Korvel& g) { g.freeCells = -3; },
                .call = [](Korvel& g) { return int{g.ComputerMove()}; }},
        // An occupied cell's score that free cells reach would make the pick
        // land on a mark: the move is refused before any number is drawn.
        BadCall{.name = "ComputerMoveOccupiedScoreTooLow",
                .rows = kMidGame,
                .level = 3,
                .spoil = [](Korvel& g) { g.occupiedScore = 0; },
                .call = [](Korvel& g) { return int{g.ComputerMove()}; }},
        // After the player's win the game is over.
        BadCall{.name = "ComputerMoveAfterThePlayerWon",
                .rows = {"PP.", "CC.", "..."},
                .level = 5,
                .spoil = [](Korvel& g) { g.PlayerMove(2, 0); },
                .call = [](Korvel& g) { return int{g.ComputerMove()} + 2 * g.computerWon; },
                .answer = 1},
        // Cells off the board.
        BadCall{.name = "AtOffTheBoard",
                .rows = {"..P", "C..", "..."},
                .call = OnEveryOffBoardCell([](Korvel& g, Cell cell) {
                    const Korvel& reader = g;
                    const bool seen = reader.At(cell.col, cell.row) != Korvel::kOffBoard;
                    g.At(cell.col, cell.row) = C;
                    return int{seen};
                })},
        BadCall{.name = "TouchLinesOffTheBoard",
                .rows = {"C..", ".P.", "..."},
                .level = 4,
                .call = OnEveryOffBoardCell([](Korvel& g, Cell cell) {
                    g.TouchLines(cell.col, cell.row);
                    return 0;
                })},
        BadCall{
            .name = "CountInRowAndColumnOffTheBoard",
            .rows = {"CCC", "PPP", "CCC"},
            .call =
                [](Korvel& g) {
                    int nonZero = 0;
                    for (const std::int16_t line : {std::int16_t{-1}, std::int16_t{3}, kMin, kMax})
                        nonZero += g.CountInRow(line, C) + g.CountInColumn(line, P);
                    return nonZero;
                }},
        BadCall{.name = "CompletesLineAndFindForcedReplyOffTheBoard",
                .rows = {"CC.", "CC.", "..."},
                .call = OnEveryOffBoardCell([](Korvel& g, Cell cell) {
                    std::int16_t col = 0, row = 0;
                    return int{g.CompletesLine(cell.col, cell.row, C)} +
                           g.FindForcedReply(cell.col, cell.row, C, P, col, row);
                })},
        BadCall{.name = "CanForceLineAndScoreCellOffTheBoard",
                .rows = {"CC.", "C..", "..."},
                .level = 8,
                .call = OnEveryOffBoardCell([](Korvel& g, Cell cell) {
                    return int{g.CanForceLine(8, cell.col, cell.row, C, P)} +
                           g.ScoreCell(cell.col, cell.row);
                })},
        // Depths and levels far above 8 are asked at 8, which answers at once.
        BadCall{.name = "DeepCanForceLineAndHasForcingMove",
                .rows = {"....", "....", "....", "...."},
                .call =
                    [](Korvel& g) {
                        return int{g.CanForceLine(kMax, 0, 0, C, P)} + g.HasForcingMove(kMax, P, C);
                    }},
        BadCall{.name = "LevelFieldAboveEight",
                .rows = {"....", "....", "....", "...."},
                .spoil = [](Korvel& g) { g.level = kMax; },
                .call = [](Korvel& g) { return int{g.ChooseCandidates()}; },
                .answer = 8,  // the two diagonals' cells, as at level 8
                .after = {"....", "....", "....", "...."}},
        // Rescoring deeper than 8 gives the scores of depth 8; at depth 0 or
        // below nobody forces anything, and no cell may score below 0.
        BadCall{.name = "RescoreBlockingCellsDeepAskedAtEight",
                .rows = {"P...", "....", "..C.", "...."},
                .level = 8,
                .call =
                    [](Korvel& g) {
                        g.RescoreBlockingCells(8, C, P);
                        const std::vector<std::int16_t> atEight = g.scores;
                        g.scores.assign(g.scores.size(), 0);
                        g.RescoreBlockingCells(kMax, C, P);
                        return int{g.scores == atEight};
                    },
                .answer = 1,
                .after = {"P...", "....", "..C.", "...."}},
        BadCall{.name = "RescoreBlockingCellsDepthZeroAndBelow",
                .rows = {"PP.", "...", "..C"},
                .level = 3,
                .call =
                    [](Korvel& g) {
                        int changed = 0;
                        for (const std::int16_t depth : {std::int16_t{0}, std::int16_t{-1}, kMin})
                            changed += g.RescoreBlockingCells(depth, C, P);
                        return changed;
                    }},
        // A byte other than the marks is nobody's: never free, never written
        // over, no side's.
        BadCall{.name = "ComputerMoveLeavesAForeignByte",
                .rows = {"CPC", "CPP", "PCC"},
                .level = 5,
                .spoil =
                    [](Korvel& g) {
                        g.board[4] = 'X';
                        g.freeCells = 1;
                    },
                .call = [](Korvel& g) { return int{g.ComputerMove()}; }},
        BadCall{.name = "ComputerMoveLevel0LeavesAForeignByte",
                .rows = {"CPC", "CPP", "PCC"},
                .spoil =
                    [](Korvel& g) {
                        g.board[4] = 'x';
                        g.freeCells = 1;
                    },
                .call = [](Korvel& g) { return int{g.ComputerMove()}; }},
        BadCall{.name = "SearchSeesAForeignByteAsNobodys",
                .rows = {"CC.", "...", "..."},
                .level = 8,
                .spoil = [](Korvel& g) { g.board[2] = '\0'; },
                .call =
                    [](Korvel& g) {
                        return int{g.CanForceLine(8, 2, 0, C, P)} + 10 * g.CountInRow(0, C) +
                               100 * g.HasCompletingMove(C) + 1000 * g.HasForcingMove(1, C, P);
                    },
                .answer = 20},
        // Were the foreign bytes counted for "C", it could fill row 0; for
        // "P", row 2; and nothing counts the foreign bytes themselves.
        BadCall{.name = "ForeignByteCountsForNoSide",
                .rows = {"C..", "...", "P.."},
                .level = 8,
                .spoil =
                    [](Korvel& g) {
                        g.board[1] = '?';
                        g.board[7] = '?';
                    },
                .call =
                    [](Korvel& g) {
                        int nonZero = 0;
                        for (const char side : {C, P}) {
                            const char other = side == C ? P : C;
                            nonZero += g.HasForcingMove(1, side, other) +
                                       g.CanForceLine(8, 2, side == C ? 0 : 2, side, other) +
                                       g.HasCompletingMove(side);
                        }
                        nonZero += g.CountInRow(0, '?') + g.CountInColumn(1, '?') +
                                   g.CountOnDiagonal('?') + g.CountOnAntiDiagonal('?') +
                                   g.HasFullLine('?') + g.InEveryLine('?');
                        return nonZero;
                    }},
        // The search questions take the two sides, one each, and nothing else.
        BadCall{.name = "SearchRefusesALetterOfNeitherSide",
                .rows = kMidGame,
                .level = 3,
                .call =
                    [](Korvel& g) {
                        int nonZero = 0;
                        std::int16_t col = 0, row = 0;
                        for (const auto& [a, d] :
                             {std::pair{'X', P}, std::pair{C, 'X'}, std::pair{C, C},
                              std::pair{Korvel::kFree, C}, std::pair{P, Korvel::kFree}}) {
                            nonZero += g.CanForceLine(3, 2, 0, a, d) + g.HasForcingMove(3, a, d) +
                                       g.FindForcedReply(1, 0, a, d, col, row) +
                                       g.RescoreBlockingCells(1, a, d);
                        }
                        for (const char mark : {'X', Korvel::kFree, '\0'})
                            nonZero += g.CompletesLine(2, 0, mark) + g.HasCompletingMove(mark);
                        return nonZero;
                    }},
        // Fields written from outside that no longer agree: every operation
        // is refused and changes nothing.
        BadCall{.name = "SizeGrownOverTheBoard",
                .rows = kMidGame,
                .spoil = [](Korvel& g) { g.size = 4; },
                .call = EveryOperation},
        BadCall{.name = "SizeShrunkUnderTheBoard",
                .rows = {"CC..", "PP..", "....", "...."},
                .spoil = [](Korvel& g) { g.size = 3; },
                .call = EveryOperation},
        BadCall{.name = "SizeAndEveryArrayGrownTogether",
                .rows = kMidGame,
                .spoil =
                    [](Korvel& g) {
                        g.size = 4;
                        g.board.resize(16, Korvel::kFree);
                        g.candidates.resize(16);
                        g.scores.resize(16);
                        g.rowTouched.resize(4);
                        g.columnTouched.resize(4);
                    },
                .call = EveryOperation},
        BadCall{.name = "BoardShorter",
                .rows = kMidGame,
                .spoil = [](Korvel& g) { g.board.resize(5); },
                .call = EveryOperation},
        BadCall{.name = "CandidatesShorter",
                .rows = kMidGame,
                .spoil = [](Korvel& g) { g.candidates.clear(); },
                .call = EveryOperation},
        BadCall{.name = "ScoresShorter",
                .rows = kMidGame,
                .spoil = [](Korvel& g) { g.scores.resize(4); },
                .call = EveryOperation},
        BadCall{.name = "RowTouchedShorter",
                .rows = kMidGame,
                .spoil = [](Korvel& g) { g.rowTouched.resize(1); },
                .call = EveryOperation},
        BadCall{.name = "ColumnTouchedLonger",
                .rows = kMidGame,
                .spoil = [](Korvel& g) { g.columnTouched.resize(9); },
                .call = EveryOperation},
        // An occupied cell's score must stay above every free cell's, or the
        // computer's pick could land on a mark.
        BadCall{.name = "OccupiedScoreAmongTheFreeCellsScores",
                .rows = kMidGame,
                .spoil = [](Korvel& g) { g.occupiedScore = 0; },
                .call = EveryOperation}),
    [](const auto& info) { return info.param.name; });

// The spoiled engines above are refused only because their fields disagree:
// the same operations on the sound position answer.
TEST(BadCalls, EveryOperationAnswersOnASoundEngine) {
    auto game = MakeGame(kMidGame, 3);
    KorvelRandom::Seed(7);
    EXPECT_GE(EveryOperation(*game), 20);
}

TEST(BadCalls, ForeignBytesStayWhereTheyAreInAWholeGame) {
    // Each level on a board with a foreign byte in the middle of a line.
    for (std::int16_t level = 0; level <= 8; ++level) {
        SCOPED_TRACE(level);
        auto game = MakeGame({".....", ".....", ".....", ".....", "....."}, level);
        game->board[7] = '?';
        game->freeCells = 24;
        KorvelRandom::Seed(static_cast<std::uint32_t>(level));
        while (!game->gameOver && game->freeCells > 0) {
            game->ComputerMove();
            ASSERT_EQ(game->board[7], '?');
            const std::vector<Cell> free = FreeCells(*game);
            if (game->gameOver || free.empty()) break;
            ASSERT_TRUE(game->PlayerMove(free.back().col, free.back().row));
        }
        EXPECT_EQ(game->board[7], '?');
    }
}

TEST(BadCalls, SizeOutsideThreeToThirteenIsRefusedByName) {
    for (const std::int16_t size :
         {kMin, std::int16_t{-1}, std::int16_t{0}, std::int16_t{2}, std::int16_t{14}, kMax}) {
        SCOPED_TRACE(size);
        try {
            Korvel game(size, true);
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(std::to_string(size)), std::string::npos)
                << error.what();
        }
    }
    EXPECT_NO_THROW(Korvel(3, true));
    EXPECT_NO_THROW(Korvel(13, true));
}

}  // namespace
}  // namespace enginetest
