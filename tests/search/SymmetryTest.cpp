// The engine shares remembered answers between positions that a board
// symmetry or a swap of the two sides makes equal. That is sound only if the
// literal reading gives equal answers there, which these tests check for
// every symmetry the engine uses: on every 3 x 3 board, on every 4 x 4 board
// with up to two marks, and on positions of play up to 8 x 8.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "BoardSymmetry.h"
#include "BoardText.h"
#include "Korvel.h"
#include "LiteralSearch.h"
#include "ThreatSearch.h"

namespace {

using BoardText::Rows;

using Permutation = std::vector<int>;

Rows Map(const Rows& rows, const Permutation& image) {
    const int size = static_cast<int>(rows.size());
    Rows mapped = rows;
    for (int cell = 0; cell < size * size; ++cell)
        mapped[image[cell] / size][image[cell] % size] = rows[cell / size][cell % size];
    return mapped;
}

Rows SwapSides(Rows rows) {
    for (std::string& row : rows) {
        for (char& c : row)
            c = c == Korvel::kComputer ? Korvel::kPlayer
                : c == Korvel::kPlayer ? Korvel::kComputer
                                       : c;
    }
    return rows;
}

char Other(char side) {
    return side == Korvel::kComputer ? Korvel::kPlayer : Korvel::kComputer;
}

// Every answer of the literal reading on one board: CanForceLine for each
// free cell and HasForcingMove, for both sides at depths 1 to maxDepth.
class Answers {
public:
    Answers(const Rows& rows, int maxDepth) : rows(rows), maxDepth(maxDepth) {
        const int size = static_cast<int>(rows.size());
        Korvel game(static_cast<std::int16_t>(size), false);
        BoardText::SetBoard(game, rows);
        LiteralSearch literal(game);
        for (const char side : {Korvel::kComputer, Korvel::kPlayer}) {
            for (int depth = 1; depth <= maxDepth; ++depth) {
                const auto d = static_cast<std::int16_t>(depth);
                anyCellAnswers.push_back(literal.HasForcingMove(d, side, Other(side)));
                for (int cell = 0; cell < size * size; ++cell) {
                    const auto col = static_cast<std::int16_t>(cell % size);
                    const auto row = static_cast<std::int16_t>(cell / size);
                    cellAnswers.push_back(rows[row][col] == '.' &&
                                          literal.CanForceLine(d, col, row, side, Other(side)));
                }
            }
        }
    }

    bool Cell(char side, int depth, int cell) const {
        const int cells = static_cast<int>(rows.size() * rows.size());
        return cellAnswers[(Index(side, depth)) * cells + cell];
    }
    bool AnyCell(char side, int depth) const { return anyCellAnswers[Index(side, depth)]; }

    // How many of the answers differ from those that `other` gives for the
    // same questions carried over by `image`, with the sides swapped when
    // `swapped`.
    int Disagreements(const Answers& other, const Permutation& image, bool swapped) const {
        int differ = 0;
        const int cells = static_cast<int>(rows.size() * rows.size());
        for (const char side : {Korvel::kComputer, Korvel::kPlayer}) {
            const char theirs = swapped ? Other(side) : side;
            for (int depth = 1; depth <= maxDepth; ++depth) {
                differ += AnyCell(side, depth) != other.AnyCell(theirs, depth);
                for (int cell = 0; cell < cells; ++cell)
                    differ += Cell(side, depth, cell) != other.Cell(theirs, depth, image[cell]);
            }
        }
        return differ;
    }

    int Questions() const { return static_cast<int>(cellAnswers.size() + anyCellAnswers.size()); }

private:
    int Index(char side, int depth) const {
        return (side == Korvel::kComputer ? 0 : maxDepth) + depth - 1;
    }

    Rows rows;
    int maxDepth;
    std::vector<bool> cellAnswers;
    std::vector<bool> anyCellAnswers;
};

// Checks every exact symmetry and the swap of the sides on each board, and
// returns how many questions were compared.
long CheckBoards(const std::vector<Rows>& boards, int maxDepth) {
    long questions = 0;
    for (const Rows& rows : boards) {
        SCOPED_TRACE(testing::PrintToString(rows));
        const int size = static_cast<int>(rows.size());
        const Answers answers(rows, maxDepth);
        const std::vector<Permutation> symmetries = BoardSymmetry::ExactSymmetries(size);
        for (std::size_t s = 1; s < symmetries.size(); ++s) {
            const Answers mapped(Map(rows, symmetries[s]), maxDepth);
            EXPECT_EQ(answers.Disagreements(mapped, symmetries[s], false), 0) << "symmetry " << s;
            questions += answers.Questions();
        }
        const Answers swapped(SwapSides(rows), maxDepth);
        EXPECT_EQ(answers.Disagreements(swapped, symmetries[0], true), 0) << "sides swapped";
        questions += answers.Questions();
        if (testing::Test::HasFailure()) break;
    }
    return questions;
}

TEST(ExactSymmetries, EveryThreeByThreeBoard) {
    std::vector<Rows> boards;
    for (int code = 0; code < 19683; ++code) {
        Rows rows = BoardText::Empty(3);
        for (int cell = 0, rest = code; cell < 9; ++cell, rest /= 3)
            rows[cell / 3][cell % 3] = ".CP"[rest % 3];
        if (BoardText::Marks(rows) < 9) boards.push_back(rows);
    }
    std::printf("3x3: %ld questions\n", CheckBoards(boards, 8));
}

TEST(ExactSymmetries, EveryFourByFourBoardWithUpToTwoMarks) {
    std::vector<Rows> boards = {BoardText::Empty(4)};
    for (int a = 0; a < 16; ++a) {
        for (const char first : {Korvel::kComputer, Korvel::kPlayer}) {
            Rows one = BoardText::Empty(4);
            one[a / 4][a % 4] = first;
            boards.push_back(one);
            for (int b = a + 1; b < 16; ++b) {
                for (const char second : {Korvel::kComputer, Korvel::kPlayer}) {
                    Rows two = one;
                    two[b / 4][b % 4] = second;
                    boards.push_back(two);
                }
            }
        }
    }
    // Depth 5 is the deepest the literal reading affords here on every board.
    std::printf("4x4: %ld questions\n", CheckBoards(boards, 5));
}

TEST(ExactSymmetries, PositionsOfPlay) {
    std::mt19937 rng(8);
    long questions = 0;
    for (int size = 3; size <= 8; ++size) {
        std::vector<Rows> boards;
        for (int game = 0; game < 12; ++game) {
            for (const Rows& rows : BoardText::PlayRandomGame(size, rng)) {
                // Deep questions on nearly empty boards are the slow ones.
                if (BoardText::Marks(rows) >= size || size == 3) boards.push_back(rows);
            }
        }
        questions += CheckBoards(boards, size <= 4 ? 8 : 5);
    }
    std::printf("play: %ld questions\n", questions);
}

// The engine keys a remembered answer by the position as the smallest of its
// images shows it, with the cell carried along. Walking from a position to
// its image with trial marks only, so that nothing is forgotten, the answers
// remembered on the way there must still be right for the image.
TEST(ExactSymmetries, RememberedAnswersCarryOverToTheImage) {
    std::mt19937 rng(11);
    long compared = 0;
    for (int size = 4; size <= 6; ++size) {
        std::vector<Permutation> images = BoardSymmetry::ExactSymmetries(size);
        const int cells = size * size;
        for (int game = 0; game < 8; ++game) {
            for (const Rows& rows : BoardText::PlayRandomGame(size, rng)) {
                if (BoardText::Marks(rows) < size) continue;
                const int depth = 5 + static_cast<int>(rng() % 2);  // depths the engine remembers
                for (std::size_t s = 0; s <= images.size(); ++s) {
                    // The last round swaps the sides instead.
                    const bool swap = s == images.size();
                    const Permutation& image = images[swap ? 0 : s];
                    const Rows target = swap ? SwapSides(rows) : Map(rows, image);
                    SCOPED_TRACE(testing::PrintToString(rows) + " to " +
                                 testing::PrintToString(target));
                    const auto search = ThreatSearch::Create(size);
                    Korvel game(static_cast<std::int16_t>(size), false);
                    BoardText::SetBoard(game, rows);
                    search->Load(game.board);
                    for (int cell = 0; cell < cells; ++cell) {
                        for (int side = 0; side < 2; ++side)
                            search->CanForceLine(depth, cell, side);
                    }
                    for (int cell = 0; cell < cells; ++cell) {
                        if (!search->IsFree(cell)) search->Remove(cell);
                    }
                    BoardText::SetBoard(game, target);
                    for (int cell = 0; cell < cells; ++cell) {
                        const char mark = game.board[cell];
                        if (mark != Korvel::kFree)
                            search->Place(cell, mark == Korvel::kComputer ? 0 : 1);
                    }
                    LiteralSearch literal(game);
                    for (std::int16_t col = 0; col < size; ++col) {
                        for (std::int16_t row = 0; row < size; ++row) {
                            if (target[row][col] != '.') continue;
                            for (const char side : {Korvel::kComputer, Korvel::kPlayer}) {
                                ASSERT_EQ(search->CanForceLine(depth, row * size + col,
                                                               side == Korvel::kComputer ? 0 : 1),
                                          literal.CanForceLine(static_cast<std::int16_t>(depth),
                                                               col, row, side, Other(side)))
                                    << "depth " << depth << " at " << col << "," << row << " for "
                                    << side;
                                ++compared;
                            }
                        }
                    }
                }
            }
        }
    }
    std::printf("%ld answers compared\n", compared);
}

// Why the engine leaves out transposition: here the literal reading answers
// the transposed question differently.
TEST(ExactSymmetries, TranspositionIsNotAmongThem) {
    const Rows rows = {"..P.", "CCC.", "P.CP", "...."};
    Rows transposed = rows;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            transposed[c][r] = rows[r][c];
    }
    Korvel game(4, false);
    LiteralSearch literal(game);
    BoardText::SetBoard(game, rows);
    EXPECT_FALSE(literal.CanForceLine(5, 1, 2, Korvel::kComputer, Korvel::kPlayer));
    BoardText::SetBoard(game, transposed);
    EXPECT_TRUE(literal.CanForceLine(5, 2, 1, Korvel::kComputer, Korvel::kPlayer));
}

}  // namespace
