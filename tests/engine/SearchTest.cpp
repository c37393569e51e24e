// The forced-line search: fixed positions with known answers, the reply that a
// direct threat forces, and the properties the cell scoring relies on. Every
// call runs through KeepsBoard, so each one also checks that the trial marks
// were all taken back.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "EnginePosition.h"
#include "Korvel.h"

namespace enginetest {
namespace {

constexpr char C = Korvel::kComputer;
constexpr char P = Korvel::kPlayer;

bool Force(Korvel& game, int depth, Cell cell, char attacker = C, char defender = P) {
    return KeepsBoard(game, [&] {
        return game.CanForceLine(static_cast<std::int16_t>(depth), cell.col, cell.row, attacker,
                                 defender);
    });
}

bool AnyForce(Korvel& game, int depth, char attacker = C, char defender = P) {
    return KeepsBoard(game, [&] {
        return game.HasForcingMove(static_cast<std::int16_t>(depth), attacker, defender);
    });
}

struct Reply {
    bool forced;
    Cell cell;
};

Reply ForcedReply(Korvel& game, Cell move, char mover, char other) {
    Cell out{-7, -9};
    const bool forced = KeepsBoard(game, [&] {
        return game.FindForcedReply(move.col, move.row, mover, other, out.col, out.row);
    });
    return {forced, out};
}

// ---------------------------------------------------------------------------
// Positions with known answers, attacker "C" against "P". `answers` holds
// one letter per depth from 0: T true, F false, - not asked.

struct ForceCase {
    std::string name;
    Rows rows;
    Cell cell;
    std::string answers;
};

void PrintTo(const ForceCase& c, std::ostream* os) {
    *os << c.name;
}

class KnownPositions : public ::testing::TestWithParam<ForceCase> {};

TEST_P(KnownPositions, CanForceLine) {
    const ForceCase& c = GetParam();
    auto game = MakeGame(c.rows);
    for (int depth = 0; depth < static_cast<int>(c.answers.size()); ++depth) {
        if (c.answers[depth] == '-') continue;
        EXPECT_EQ(Force(*game, depth, c.cell), c.answers[depth] == 'T') << "depth " << depth;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Search, KnownPositions,
    ::testing::Values(
        // The mark fills row 0: true at once at every depth from 1.
        ForceCase{"CompletionAtEveryDepth", {"CC.", "...", "..."}, {2, 0}, "FTTTTTTTT"},
        // Row 0, column 2 and the anti-diagonal through (2,0) all hold a "P".
        ForceCase{"AllLinesBlocked", {"PC.", ".PP", "..."}, {2, 0}, "FFFFFFFFF"},
        // Column 1 holds no "C", and depth 2 needs one: only row 0 is open.
        ForceCase{"OnlyOneLineOpen", {"C..", "...", "..."}, {1, 0}, "FFF"},
        // Row 0 needs two more marks; one open line never suffices.
        ForceCase{"OneOpenLineIsNotEnough",
                  {"CCC..", ".....", ".....", ".....", "....."},
                  {3, 0},
                  "FFFFF"},
        // Row 0 and column 2 both continue: a fork in two moves.
        ForceCase{"Fork", {"C..", ".P.", "..C"}, {2, 0}, "FFT"},
        // Row 2 and column 2 are open, but only column 2 continues: row 2's
        // free cells each have one open line left.
        ForceCase{"OneContinuingLineIsNotEnough", {"PP.", "C.C", "..."}, {2, 2}, "---F"},
        // The forced block on (1,1) threatens column 1 and dictates (1,0).
        ForceCase{"CounterThreat", {"...", "...", ".PC"}, {0, 0}, "---F"},
        // The first reply, (0,0), threatens column 0 and refutes.
        ForceCase{"RefutingReplyInTheScan", {"...", "...", "P.C"}, {1, 0}, "---F"},
        // "P" could fill column 1, yet "C" still fills a line after every reply.
        ForceCase{"DefendersOwnLineUnseen", {"C..", ".P.", ".PC"}, {2, 0}, "--T"},
        // A 4 x 4 fork: the anti-diagonal and row 0 through (3,0).
        ForceCase{"Size4Fork", {"C.C.", "....", ".C..", "C..."}, {3, 0}, "FFT"}),
    [](const auto& info) { return info.param.name; });

TEST(Search, ForkStepByStep) {
    auto game = MakeGame({"C..", ".P.", "..C"});
    game->board[2] = C;  // "C" on (2,0) threatens row 0 and column 2
    // Row first: the reply is the row's gap.
    const Reply block = ForcedReply(*game, {2, 0}, C, P);
    EXPECT_TRUE(block.forced);
    EXPECT_EQ(block.cell, (Cell{1, 0}));

    game->board[1] = P;  // "P" on (1,0): column 1 now has two "P"
    // "C" can fill column 2 at once, so "P"'s threat dictates nothing.
    EXPECT_FALSE(ForcedReply(*game, {1, 0}, P, C).forced);
    EXPECT_TRUE(AnyForce(*game, 1));
    EXPECT_TRUE(Force(*game, 1, {2, 1}));
}

TEST(Search, CounterThreatStepByStep) {
    auto game = MakeGame({"C..", "...", ".PC"});
    const Reply block = ForcedReply(*game, {0, 0}, C, P);
    EXPECT_TRUE(block.forced);
    EXPECT_EQ(block.cell, (Cell{1, 1}));

    game->board[4] = P;  // the block on (1,1) threatens column 1
    const Reply answer = ForcedReply(*game, {1, 1}, P, C);
    EXPECT_TRUE(answer.forced);
    EXPECT_EQ(answer.cell, (Cell{1, 0}));
    EXPECT_FALSE(Force(*game, 2, {1, 0}));
}

TEST(Search, EmptyBoardForcesNothing) {
    for (int size = 3; size <= 13; ++size) {
        Rows empty(size, std::string(size, '.'));
        auto game = MakeGame(empty);
        for (int depth = 1; depth <= 8; ++depth) {
            SCOPED_TRACE(testing::Message() << "size " << size << " depth " << depth);
            for (const Cell& cell : FreeCells(*game)) {
                EXPECT_FALSE(Force(*game, depth, cell)) << testing::PrintToString(cell);
            }
            EXPECT_FALSE(AnyForce(*game, depth, P, C));
        }
    }
}

// ---------------------------------------------------------------------------
// FindForcedReply

TEST(ForcedReply, NoneWhenTheOtherSideCanFillALine) {
    // "C" threatens row 0, but "P" fills row 2 first on (2,2).
    auto game = MakeGame({"CC.", "...", "PP."});
    const Reply reply = ForcedReply(*game, {1, 0}, C, P);
    EXPECT_FALSE(reply.forced);
    EXPECT_EQ(reply.cell, (Cell{-7, -9})) << "the out-parameters were written";
}

TEST(ForcedReply, NoneWithoutAThreat) {
    // The move's lines are too short, blocked by "P", or the threat lies on
    // a line that does not pass through the move.
    for (const Rows& rows : {Rows{"C..", "...", "..."}, Rows{"C..", "C..", "P.."},
                             Rows{"CCP", "...", "..."}, Rows{"C...", "....", "....", ".CCC"}}) {
        auto game = MakeGame(rows);
        const Reply reply = ForcedReply(*game, {0, 0}, C, P);
        EXPECT_FALSE(reply.forced) << testing::PrintToString(rows);
        EXPECT_EQ(reply.cell, (Cell{-7, -9}));
    }
}

struct ReplyCase {
    std::string name;
    Rows rows;
    Cell move;
    char mover;
    Cell reply;
};

void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

class ForcedReplies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ForcedReplies, BlockTheFirstThreatenedLine) {
    const ReplyCase& c = GetParam();
    auto game = MakeGame(c.rows);
    const Reply reply = ForcedReply(*game, c.move, c.mover, c.mover == C ? P : C);
    EXPECT_TRUE(reply.forced);
    EXPECT_EQ(reply.cell, c.reply);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ForcedReplies,
    ::testing::Values(
        ReplyCase{"Row", {"C.CC", "....", "P...", "...."}, {0, 0}, C, {1, 0}},
        ReplyCase{"Column", {"C...", "....", "C..P", "C..."}, {0, 0}, C, {0, 1}},
        ReplyCase{"Diagonal", {"C..P", "....", "..C.", "...C"}, {0, 0}, C, {1, 1}},
        ReplyCase{"AntiDiagonal", {"...C", "..C.", "P...", "C..."}, {3, 0}, C, {1, 2}},
        ReplyCase{"AntiDiagonalGapAtTheTop", {"P...", "..C.", ".C..", "C..."}, {0, 3}, C, {3, 0}},
        ReplyCase{"RowBeforeColumn", {".C..", "CC.C", "....", ".C.."}, {1, 1}, C, {2, 1}},
        ReplyCase{"ColumnBeforeDiagonal", {"C.C.", ".CC.", "..C.", "...."}, {2, 2}, C, {2, 3}},
        ReplyCase{"DiagonalBeforeAntiDiagonal",
                  {"C...C", ".C.C.", "..C..", ".C.C.", "....."},
                  {2, 2},
                  C,
                  {4, 4}},
        ReplyCase{"BlockedRowIsSkipped", {"CCCP", "C...", "....", "C..."}, {0, 0}, C, {0, 2}},
        ReplyCase{"PlayerThreat", {"P.PP", "....", "C...", "...."}, {0, 0}, P, {1, 0}}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Properties on random positions

// Depth 1 is exactly a completion, and depth 0 forces nothing, for both sides.
void ExpectDepthOneIsCompletion(Korvel& game) {
    SCOPED_TRACE(testing::PrintToString(BoardRows(game)));
    for (const char attacker : {C, P}) {
        const char defender = attacker == C ? P : C;
        const bool fullBefore = game.HasFullLine(attacker);
        for (const Cell& cell : FreeCells(game)) {
            const bool completes =
                KeepsBoard(game, [&] { return game.CompletesLine(cell.col, cell.row, attacker); });
            EXPECT_EQ(Force(game, 1, cell, attacker, defender), completes);
            EXPECT_FALSE(Force(game, 0, cell, attacker, defender));
            if (!fullBefore) {
                // Without a full line already, completing means that the mark
                // makes one.
                char& mark = game.board[cell.row * game.size + cell.col];
                mark = attacker;
                EXPECT_EQ(game.HasFullLine(attacker), completes);
                mark = Korvel::kFree;
            }
        }
        EXPECT_EQ(AnyForce(game, 1, attacker, defender),
                  KeepsBoard(game, [&] { return game.HasCompletingMove(attacker); }))
            << "attacker " << attacker;
        EXPECT_FALSE(AnyForce(game, 0, attacker, defender));
    }
}

TEST(SearchProperties, DepthOneIsCompletionOnPositionsOfPlay) {
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> share(0.1, 0.8);
    for (int size = 3; size <= 13; ++size) {
        for (int position = 0; position < 12;) {
            auto game = MakeGame(RandomRows(rng, size, share(rng)));
            if (game->HasFullLine(C) || game->HasFullLine(P) || game->freeCells == 0) continue;
            ExpectDepthOneIsCompletion(*game);
            ++position;
        }
    }
}

// The search also answers on a board where a side already has a full line
// (the defender's reply may fill one during a search) or no cell is free.
TEST(SearchProperties, DepthOneIsCompletionBesideAFullLine) {
    std::mt19937 rng(77);
    for (int size = 3; size <= 13; ++size) {
        for (int line = 0; line < 4; ++line) {
            Rows rows = RandomRows(rng, size, 0.3);
            for (int i = 0; i < size; ++i) {
                const int k = (size - 1) / 2;
                char& cell = line == 0   ? rows[k][i]
                             : line == 1 ? rows[i][k]
                             : line == 2 ? rows[i][i]
                                         : rows[size - 1 - i][i];
                cell = 'P';
            }
            auto game = MakeGame(rows);
            ExpectDepthOneIsCompletion(*game);
        }
    }
    auto full = MakeGame({"CPC", "PPP", "PCP"});
    ExpectDepthOneIsCompletion(*full);
}

}  // namespace
}  // namespace enginetest
