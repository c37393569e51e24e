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
// On every board of these classes, besides, a mark of the computer never
// lets the player force a line from a cell where the player could not force
// one within the same depth before that mark: when the computer looks for the
// cells that stop all of the player's forced lines, it need only ask the cells
// where the player forces now.
//
// A class is every board of one size on which the side with more marks holds
// at most so many and the other side at most so many. On a 3 x 3 board a
// single mark already lets its side force; the larger boards search quickly
// beyond the classes here. The tests that repeat the search on every board of
// every class are labelled exhaustive.
namespace SettledPositions {

struct Class {
    int size;
    int moreMarks;       // of the side that holds more
    int fewerMarks;      // of the other side
    int deepestForcing;  // 0: nothing is forced
};

inline constexpr Class kClasses[] = {
    {4, 2, 2, 0},  // at most two marks of each side: nothing is forced
    {4, 3, 3, 6},  // at most three of each: no line first forced deeper than 6
    {4, 4, 0, 6},  // four of one side, none of the other: none deeper than 6
    {5, 2, 2, 0},  // at most two of each: nothing is forced
    {5, 3, 0, 0},  // three of one side, none of the other: nothing is forced
    {5, 4, 0, 1},  // four of one side, none of the other: only a line filled at once
    {6, 2, 1, 0},  // two of one side, one of the other: nothing is forced
    {6, 3, 0, 0},  // three of one side, none of the other: nothing is forced
};

// The deepest search depth at which a question on `board` (size * size mark
// bytes) can still be answered differently from every deeper one: the least
// of those of the classes holding the board, or `deepest` when that is less or
// no class holds it. A board with a byte of neither side lies in no class.
int DeepestForcing(int size, const std::vector<char>& board, int deepest);

// Whether some class holds `board` (size * size mark bytes).
bool IsSettled(int size, const std::vector<char>& board);

// Whether the class holds a board with so many marks of each side.
bool Holds(const Class& settled, int size, int computerMarks, int playerMarks);

}  // namespace SettledPositions
