#include "SettledPositions.h"

#include <algorithm>

#include "Marks.h"

namespace SettledPositions {

int DeepestForcing(int size, const std::vector<char>& board, int deepest) {
    if (board.size() != static_cast<std::size_t>(size * size)) return deepest;
    int computer = 0;
    int player = 0;
    for (const char mark : board) {
        if (mark == KorvelMarks::kComputer) {
            ++computer;
        } else if (mark == KorvelMarks::kPlayer) {
            ++player;
        } else if (mark != KorvelMarks::kFree) {
            return deepest;
        }
    }
    for (const Class& settled : kClasses) {
        if (Holds(settled, size, computer, player))
            deepest = std::min(deepest, settled.deepestForcing);
    }
    return deepest;
}

bool Holds(const Class& settled, int size, int computerMarks, int playerMarks) {
    return settled.size == size && std::max(computerMarks, playerMarks) <= settled.moreMarks &&
           std::min(computerMarks, playerMarks) <= settled.fewerMarks;
}

}  // namespace SettledPositions
