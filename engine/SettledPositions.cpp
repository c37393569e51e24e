/*
 * Tallies each side's marks and matches the two totals against the class table; both board
 * questions rest on that one pass, and differ only in what they do with each matching class.
 */
#include "SettledPositions.h"

#include <algorithm>

#include "Marks.h"

namespace SettledPositions {

namespace {

// The classes holding `board`, or none for a board of another length or with
// a byte of neither side.
template <typename Visit>
void ForEachClassHolding(int size, const std::vector<char>& board, Visit visit) {
    if (board.size() != static_cast<std::size_t>(size * size)) return;
    int computer = 0;
    int player = 0;
    for (const char mark : board) {
        if (mark == KorvelMarks::kComputer) {
            ++computer;
        } else if (mark == KorvelMarks::kPlayer) {
            ++player;
        } else if (mark != KorvelMarks::kFree) {
            return;
        }
    }
    // Goes on past the first match, since classes overlap and DeepestForcing needs the least depth
    // among them: an empty 4 x 4 board lies in three, with depths 0, 6 and 6, giving 0.
    for (const Class& settled : kClasses) {
        if (Holds(settled, size, computer, player)) visit(settled);
    }
}

}  // namespace

int DeepestForcing(int size, const std::vector<char>& board, int deepest) {
    ForEachClassHolding(size, board, [&](const Class& settled) {
        deepest = std::min(deepest, settled.deepestForcing);
    });
    return deepest;
}

bool IsSettled(int size, const std::vector<char>& board) {
    bool settled = false;
    ForEachClassHolding(size, board, [&](const Class&) { settled = true; });
    return settled;
}

// Larger count is held against larger limit and smaller against smaller, so swapping the sides
// changes nothing. On 4 x 4, three marks against one fit {4, 3, 3, 6}; four against one fit no
// class.
bool Holds(const Class& settled, int size, int computerMarks, int playerMarks) {
    return settled.size == size && std::max(computerMarks, playerMarks) <= settled.moreMarks &&
           std::min(computerMarks, playerMarks) <= settled.fewerMarks;
}

}  // namespace SettledPositions
