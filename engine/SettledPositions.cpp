#include "SettledPositions.h"

#include "Marks.h"

namespace SettledPositions {

int MaxMarksEachSide(int size) {
    return size == 4 || size == 5 ? 2 : -1;
}

bool NothingForcible(int size, const std::vector<char>& board) {
    const int most = MaxMarksEachSide(size);
    if (most < 0 || board.size() != static_cast<std::size_t>(size * size)) return false;
    int computer = 0;
    int player = 0;
    for (const char mark : board) {
        if (mark == KorvelMarks::kComputer) {
            ++computer;
        } else if (mark == KorvelMarks::kPlayer) {
            ++player;
        } else if (mark != KorvelMarks::kFree) {
            // A byte of neither side lies outside every class.
            return false;
        }
        if (computer > most || player > most) return false;
    }
    return true;
}

}  // namespace SettledPositions
