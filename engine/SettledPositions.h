#pragma once

#include <vector>

// Classes of positions on which the forced-line search is known, by searching
// every board of the class, never to find a line deeper than some depth: a
// cell that lets a side force a full line within the deepest search (8 of its
// own marks) lets it do so within that depth already. The cell scores there
// need no question deeper than that depth, and where the depth is 0 they need
// no search at all: every free cell scores 2 * level at every level, the best
// score is even, no cell is rescored for blocking, and the line spreading
// from level 4 goes on exactly as after a search.
//
// A class is every board of one size on which each side holds at most so
// many marks. On a 3 x 3 board a single mark already lets its side force;
// boards from 6 x 6 up search quickly. The tests that repeat the search on
// every board of every class are labelled exhaustive.
namespace SettledPositions {

struct Class {
    int size;
    int marksEachSide;
    int deepestForcing;  // 0: nothing is forced
};

// The narrower class of a size first.
inline constexpr Class kClasses[] = {
    {4, 2, 0},
    {5, 2, 0},
    {4, 3, 6},
};

// The deepest search depth at which a question on `board` (size * size mark
// bytes) can still be answered differently from every deeper one: that of the
// first class holding the board, or `deepest` when none does. A board with a
// byte of neither side lies in no class.
int DeepestForcing(int size, const std::vector<char>& board, int deepest);

}  // namespace SettledPositions
