// Which boards the choice takes for a settled class: by the size and by the
// marks of the side that holds more, never with a byte of neither side.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "EnginePosition.h"
#include "Korvel.h"
#include "SettledPositions.h"

namespace enginetest {
namespace {

// An expected value equal to deepest means the request came back unchanged, either because no
// class holds the board or because the class's limit is no lower than the request.
struct ClassCase {
    std::string what;
    Rows rows;
    int deepest;   // the depth the caller would ask without a class
    int expected;  // the depth it asks
};

// GoogleTest finds this overload by argument-dependent lookup, so a failure prints the case's text
// instead of the raw bytes of the struct.
void PrintTo(const ClassCase& c, std::ostream* out) {
    *out << c.what;
}

class SettledClasses : public testing::TestWithParam<ClassCase> {};

TEST_P(SettledClasses, DeepestDepthWorthAsking) {
    const ClassCase& c = GetParam();
    auto game = MakeGame(c.rows);
    EXPECT_EQ(SettledPositions::DeepestForcing(game->size, game->board, c.deepest), c.expected);
}

// Neighbouring cases differ by a mark or two to pin where a class ends. On 4x4, four marks against
// none cut 8 to 6, while one opposing mark leaves 8. A limit only lowers the request: three of
// each turns 8 into 6 but keeps 5 at 5.
INSTANTIATE_TEST_SUITE_P(
    Boards, SettledClasses,
    testing::Values(
        ClassCase{"empty 4x4", {"....", "....", "....", "...."}, 8, 0},
        ClassCase{"4x4, two of each", {"C..P", "....", "....", "P..C"}, 8, 0},
        ClassCase{"4x4, three of one", {"C..P", ".C..", "....", "P..C"}, 8, 6},
        ClassCase{"4x4, three of the other", {"P..C", ".P..", "....", "C..P"}, 8, 6},
        ClassCase{"4x4, three of each", {"CCC.", "PPP.", "....", "...."}, 8, 6},
        ClassCase{"4x4, three of each, shallow level", {"CCC.", "PPP.", "....", "...."}, 5, 5},
        ClassCase{"4x4, four of one and one", {"CCCC", "P...", "....", "...."}, 8, 8},
        ClassCase{"4x4, four of one and none", {"CCCC", "....", "....", "...."}, 8, 6},
        ClassCase{"empty 5x5", {".....", ".....", ".....", ".....", "....."}, 8, 0},
        ClassCase{"5x5, two of each", {"CP...", ".....", "..C..", ".....", "....P"}, 8, 0},
        ClassCase{"5x5, three of one and one", {"C....", ".....", "..C..", ".....", "C...P"}, 8, 8},
        ClassCase{
            "5x5, three of one and none", {"P....", ".....", "..P..", ".....", "P...."}, 8, 0},
        ClassCase{"5x5, three of one and two", {"CP...", ".....", "..C..", ".....", "C...P"}, 8, 8},
        ClassCase{"6x6, two of one and one",
                  {"C.....", "......", "..P...", "......", "......", ".....C"},
                  8,
                  0},
        ClassCase{
            "6x6, two of each", {"C.....", "......", "..P...", "......", "P.....", ".....C"}, 8, 8},
        ClassCase{"empty 3x3", {"...", "...", "..."}, 8, 8},
        ClassCase{"empty 6x6", {"......", "......", "......", "......", "......", "......"}, 8, 0},
        ClassCase{"empty 7x7",
                  {".......", ".......", ".......", ".......", ".......", ".......", "......."},
                  8,
                  8}),
    [](const testing::TestParamInfo<ClassCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, and the
        // names must stay distinct, so "4x4, two of each" becomes "4x4__two_of_each". The cast
        // matters because isalnum is undefined for negative char values.
        std::string name;
        for (const char ch : info.param.what)
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(SettledClasses, ByteOfNeitherSideIsInNoClass) {
    auto game = MakeGame({"....", "....", "....", "...."});
    // Index 5 is column 1 of row 1. Without this byte the empty 4x4 board would give 0, as in the
    // table above, so getting 8 back shows that the byte alone keeps it out.
    game->board[5] = '?';
    EXPECT_EQ(SettledPositions::DeepestForcing(game->size, game->board, 8), 8);
}

}  // namespace
}  // namespace enginetest
