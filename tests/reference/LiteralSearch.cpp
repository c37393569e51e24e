#include "LiteralSearch.h"

namespace {

class TrialMark {
public:
    TrialMark(char& target, char mark) : cell(target) { cell = mark; }
    ~TrialMark() { cell = Korvel::kFree; }
    TrialMark(const TrialMark&) = delete;
    TrialMark& operator=(const TrialMark&) = delete;

private:
    char& cell;
};

}  // namespace

// The search in eleven numbered steps, each labelled below; the engine's own
// search refers to its steps by these numbers.
bool LiteralSearch::CanForceLine(std::int16_t depth, std::int16_t col, std::int16_t row,
                                 char attacker, char defender) {
    Korvel& g = game;
    const int size = g.size;
    const bool onLine[4] = {true, true, col == row, size - col - 1 == row};

    // Step 1: the attacker's counts.
    const int count[4] = {g.CountInRow(row, attacker), g.CountInColumn(col, attacker),
                          onLine[2] ? g.CountOnDiagonal(attacker) : 0,
                          onLine[3] ? g.CountOnAntiDiagonal(attacker) : 0};
    auto defenderCount = [&](int line) -> int {
        switch (line) {
            case 0:
                return g.CountInRow(row, defender);
            case 1:
                return g.CountInColumn(col, defender);
            case 2:
                return g.CountOnDiagonal(defender);
            default:
                return g.CountOnAntiDiagonal(defender);
        }
    };

    // Step 2: the open lines.
    bool open[4] = {false, false, false, false};
    int openLines = 0;
    for (int line = 0; line < 4; ++line) {
        if (onLine[line] && count[line] >= size - depth && defenderCount(line) == 0) {
            open[line] = true;
            ++openLines;
        }
    }

    // Step 3: at depth 1 an open line wins.
    if (openLines >= 1 && depth == 1) return true;
    // Step 4: so does an open line that this mark fills.
    for (int line = 0; line < 4; ++line) {
        if (open[line] && count[line] == size - 1) return true;
    }
    // Step 5.
    if (openLines < 2) return false;

    // Step 6: the trial mark, taken back on every way out (step 11).
    TrialMark examined(g.At(col, row), attacker);

    // Step 7: every open line scanned, whatever the count has reached.
    const auto deeper = static_cast<std::int16_t>(depth - 1);
    int continuing = 0;
    for (int line = 0; line < 4; ++line) {
        if (!open[line]) continue;
        for (int i = 0; i < size; ++i) {
            const int c = line == 0 ? i : line == 1 ? col : i;
            const int r = line == 0 ? row : line == 1 ? i : line == 2 ? i : size - 1 - i;
            const auto c16 = static_cast<std::int16_t>(c);
            const auto r16 = static_cast<std::int16_t>(r);
            if (g.At(c16, r16) == Korvel::kFree &&
                CanForceLine(deeper, c16, r16, attacker, defender)) {
                ++continuing;
                break;
            }
        }
    }

    // Step 8: fewer than two continuing lines lose.
    if (continuing < 2) return false;

    // Step 9: a forced reply.
    std::int16_t x = 0, y = 0;
    if (g.FindForcedReply(col, row, attacker, defender, x, y)) {
        TrialMark reply(g.At(x, y), defender);
        return AttackerGoesOn(deeper, x, y, attacker, defender);
    }

    // Step 10: every reply.
    for (x = 0; x < size; ++x) {
        for (y = 0; y < size; ++y) {
            if (g.At(x, y) != Korvel::kFree) continue;
            TrialMark reply(g.At(x, y), defender);
            if (!AttackerGoesOn(deeper, x, y, attacker, defender)) return false;
        }
    }
    // Step 11: `examined` takes the trial mark back as the call returns.
    return true;
}

bool LiteralSearch::AttackerGoesOn(std::int16_t depth, std::int16_t x, std::int16_t y,
                                   char attacker, char defender) {
    std::int16_t u = 0, v = 0;
    if (game.FindForcedReply(x, y, defender, attacker, u, v)) {
        return CanForceLine(depth, u, v, attacker, defender);
    }
    return HasForcingMove(depth, attacker, defender);
}

bool LiteralSearch::HasForcingMove(std::int16_t depth, char attacker, char defender) {
    for (std::int16_t col = 0; col < game.size; ++col) {
        for (std::int16_t row = 0; row < game.size; ++row) {
            if (game.At(col, row) == Korvel::kFree &&
                CanForceLine(depth, col, row, attacker, defender)) {
                return true;
            }
        }
    }
    return false;
}

std::int16_t LiteralSearch::ScoreCell(std::int16_t col, std::int16_t row) {
    std::int16_t score = 0;
    for (std::int16_t depth = 1; depth <= game.level; ++depth) {
        if (CanForceLine(depth, col, row, Korvel::kComputer, Korvel::kPlayer)) return score;
        ++score;
        if (CanForceLine(depth, col, row, Korvel::kPlayer, Korvel::kComputer)) return score;
        ++score;
    }
    return score;
}

bool LiteralSearch::RescoreBlockingCells(std::int16_t depth, char mark, char opponent) {
    Korvel& g = game;
    bool changed = false;
    for (std::int16_t col = 0; col < g.size; ++col) {
        for (std::int16_t row = 0; row < g.size; ++row) {
            if (g.At(col, row) != Korvel::kFree) continue;
            TrialMark trial(g.At(col, row), mark);
            const auto newScore = static_cast<std::int16_t>(
                HasForcingMove(depth, opponent, mark) ? 2 * g.level : 2 * depth - 1);
            std::int16_t& score = g.scores[row * g.size + col];
            if (score != newScore) {
                score = newScore;
                changed = true;
            }
        }
    }
    return changed;
}

// The scoring, the refinement loop and the spreading rule are written out
// again here on purpose rather than taken from the engine: they are part of
// what the comparison checks, and a reference that called the engine's own
// steps would agree with every fault in them. Only SelectBestCells, a plain
// minimum and a filter that the scoring tests pin by themselves, is the
// engine's.
std::int16_t LiteralSearch::ChooseCandidates() {
    Korvel& g = game;
    const int size = g.size;
    for (std::int16_t col = 0; col < size; ++col) {
        for (std::int16_t row = 0; row < size; ++row) {
            g.scores[row * size + col] =
                g.At(col, row) == Korvel::kFree ? ScoreCell(col, row) : g.occupiedScore;
        }
    }
    cellScores = g.scores;
    std::int16_t best = 0;
    std::int16_t count = 0;
    bool changed = false;
    do {
        changed = false;
        count = g.SelectBestCells(best);
        if (best % 2 != 0) {
            changed = RescoreBlockingCells(static_cast<std::int16_t>((best + 1) / 2),
                                           Korvel::kComputer, Korvel::kPlayer);
        }
    } while (changed);
    if (!g.allLinesTouched && g.level >= g.spreadLevel && best == 2 * g.level) {
        for (int col = 0; col < size; ++col) {
            for (int row = 0; row < size; ++row) {
                const int cell = row * size + col;
                if (g.candidates[cell] != 1) continue;
                int score = g.scores[cell] + 4;
                score -= g.columnTouched[col] == 0;
                score -= g.rowTouched[row] == 0;
                score -= col == row && !g.diagonalTouched;
                score -= size - col - 1 == row && !g.antiDiagonalTouched;
                g.scores[cell] = static_cast<std::int16_t>(score);
            }
        }
        count = g.SelectBestCells(best);
    }
    return count;
}
