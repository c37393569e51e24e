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
    const int most = std::max(computer, player);
    for (const Class& settled : kClasses) {
        if (settled.size == size && most <= settled.marksEachSide)
            return std::min(settled.deepestForcing, deepest);
    }
    return deepest;
}

}  // namespace SettledPositions
