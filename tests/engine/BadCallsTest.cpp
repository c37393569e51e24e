// Calls that break the engine's contract are refused, not obeyed: the
// computer never writes outside the board, over a mark or after the end of
// the game; a cell off the board is answered with false or 0; depths and
// levels above 8 count as 8; a byte other than the three marks is nobody's;
// and a board size outside 3 to 13 is refused by name.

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
    std::string name;
    Rows rows;
    std::int16_t level;
    // What the caller broke before the call; may be empty.
    std::function<void(Korvel&)> spoil;
    std::function<int(Korvel&)> call;
    int answer;
    // The board after the call; empty when the call must change nothing.
    Rows after;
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
}

INSTANTIATE_TEST_SUITE_P(
    Engine, BadCalls,
    testing::Values(
        // freeCells claims free cells that the board does not have.
        BadCall{"ComputerMoveLevel0FreeCellsTooHigh",
                {"CPC", "CPP", "PCC"},
                0,
                [](Korvel& g) { g.freeCells = 5; },
                [](Korvel& g) { return int{g.ComputerMove()}; },
                0,
                {}},
        BadCall{"ComputerMoveLevel5FreeCellsTooHigh",
                {"CPC", "CPP", "PCC"},
                5,
                [](Korvel& g) { g.freeCells = 5; },
                [](Korvel& g) { return int{g.ComputerMove()}; },
                0,
                {}},
        BadCall{"ComputerMoveLevel0TakesTheOneFreeCell",
                {"CPC", "CP.", "PCP"},
                0,
                [](Korvel& g) { g.freeCells = 6; },
                [](Korvel& g) { return int{g.ComputerMove()}; },
                1,
                {"CPC", "CPC", "PCP"}},
        // After the player's win the game is over.
        BadCall{"ComputerMoveAfterThePlayerWon",
                {"PP.", "CC.", "..."},
                5,
                [](Korvel& g) { g.PlayerMove(2, 0); },
                [](Korvel& g) { return int{g.ComputerMove()} + 2 * g.computerWon; },
                1,
                {}},
        // Cells off the board.
        BadCall{"TouchLinesOffTheBoard",
                {"C..", ".P.", "..."},
                4,
                {},
                OnEveryOffBoardCell([](Korvel& g, Cell cell) {
                    g.TouchLines(cell.col, cell.row);
                    return 0;
                }),
                0,
                {}},
        BadCall{"CountInRowAndColumnOffTheBoard",
                {"CCC", "PPP", "CCC"},
                0,
                {},
                [](Korvel& g) {
                    int nonZero = 0;
                    for (const std::int16_t line : {std::int16_t{-1}, std::int16_t{3}, kMin, kMax})
                        nonZero += g.CountInRow(line, C) + g.CountInColumn(line, P);
                    return nonZero;
                },
                0,
                {}},
        BadCall{"CompletesLineAndFindForcedReplyOffTheBoard",
                {"CC.", "CC.", "..."},
                0,
                {},
                OnEveryOffBoardCell([](Korvel& g, Cell cell) {
                    std::int16_t col = 0, row = 0;
                    return int{g.CompletesLine(cell.col, cell.row, C)} +
                           g.FindForcedReply(cell.col, cell.row, C, P, col, row);
                }),
                0,
                {}},
        BadCall{"CanForceLineAndScoreCellOffTheBoard",
                {"CC.", "C..", "..."},
                8,
                {},
                OnEveryOffBoardCell([](Korvel& g, Cell cell) {
                    return int{g.CanForceLine(8, cell.col, cell.row, C, P)} +
                           g.ScoreCell(cell.col, cell.row);
                }),
                0,
                {}},
        // Depths and levels far above 8 are asked at 8, which answers at once.
        BadCall{"DeepCanForceLineAndHasForcingMove",
                {"....", "....", "....", "...."},
                0,
                {},
                [](Korvel& g) {
                    return int{g.CanForceLine(kMax, 0, 0, C, P)} + g.HasForcingMove(kMax, P, C);
                },
                0,
                {}},
        BadCall{"LevelFieldAboveEight",
                {"....", "....", "....", "...."},
                0,
                [](Korvel& g) { g.level = kMax; },
                [](Korvel& g) { return int{g.ChooseCandidates()}; },
                8,  // the two diagonals' cells, as at level 8
                {}},
        // A byte other than the marks is nobody's: never free, never written
        // over, no side's.
        BadCall{"ComputerMoveLeavesAForeignByte",
                {"CPC", "CPP", "PCC"},
                5,
                [](Korvel& g) {
                    g.board[4] = 'X';
                    g.freeCells = 1;
                },
                [](Korvel& g) { return int{g.ComputerMove()}; },
                0,
                {}},
        BadCall{"ComputerMoveLevel0LeavesAForeignByte",
                {"CPC", "CPP", "PCC"},
                0,
                [](Korvel& g) {
                    g.board[4] = 'x';
                    g.freeCells = 1;
                },
                [](Korvel& g) { return int{g.ComputerMove()}; },
                0,
                {}},
        BadCall{"SearchSeesAForeignByteAsNobodys",
                {"CC.", "...", "..."},
                8,
                [](Korvel& g) { g.board[2] = '\0'; },
                [](Korvel& g) {
                    return int{g.CanForceLine(8, 2, 0, C, P)} + 10 * g.CountInRow(0, C) +
                           100 * g.HasCompletingMove(C) + 1000 * g.HasForcingMove(1, C, P);
                },
                20,
                {}}),
    [](const auto& info) { return info.param.name; });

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
