#include "ThreatSearch.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace {

constexpr std::int8_t kNoTrueDepth = 127;
constexpr int kTableBits = 17;

template <typename Bits, typename Visit>
void ForEachBit(const Bits& bits, Visit visit) {
    for (std::size_t w = 0; w < bits.size(); ++w) {
        for (std::uint64_t word = bits[w]; word != 0; word &= word - 1) {
            if (!visit(static_cast<int>(w * 64) + std::countr_zero(word))) return;
        }
    }
}

template <typename Bits>
bool AnyBit(const Bits& bits) {
    return std::any_of(bits.begin(), bits.end(), [](std::uint64_t word) { return word != 0; });
}

template <typename Bits>
void SetBit(Bits& bits, int index) {
    bits[index >> 6] |= std::uint64_t{1} << (index & 63);
}

template <typename Bits>
void ClearBit(Bits& bits, int index) {
    bits[index >> 6] &= ~(std::uint64_t{1} << (index & 63));
}

template <typename Bits>
bool TestBit(const Bits& bits, int index) {
    return (bits[index >> 6] >> (index & 63) & 1) != 0;
}

std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

// ---------------------------------------------------------------------------
// AnswerTable

ThreatSearch::AnswerTable::Entry& ThreatSearch::AnswerTable::Slot(std::uint64_t hash, int cell,
                                                                  int side) {
    // Allocated on first use: most engines (every test position, every board
    // the user only glances at) never search deep enough to need it.
    if (entries_.empty()) entries_.resize(std::size_t{1} << kTableBits);
    const std::uint64_t key =
        (hash ^ (static_cast<std::uint64_t>(cell * 2 + side + 1) * 0xD1B54A32D192ED03ULL)) *
        0x9E3779B97F4A7C15ULL;
    return entries_[key >> (64 - kTableBits)];
}

bool ThreatSearch::AnswerTable::Holds(const Entry& entry, const Key& key, int cell,
                                      int side) const {
    return entry.generation == generation_ && entry.cell == cell && entry.side == side &&
           entry.key == key;
}

int ThreatSearch::AnswerTable::Find(const Key& key, std::uint64_t hash, int cell, int side,
                                    int depth) {
    if (depth >= kNoTrueDepth) return -1;
    const Entry& entry = Slot(hash, cell, side);
    if (!Holds(entry, key, cell, side)) return -1;
    if (depth <= entry.falseDepth) return 0;
    if (depth >= entry.trueDepth) return 1;
    return -1;
}

void ThreatSearch::AnswerTable::Store(const Key& key, std::uint64_t hash, int cell, int side,
                                      int depth, bool answer) {
    if (depth >= kNoTrueDepth) return;
    Entry& entry = Slot(hash, cell, side);
    if (!Holds(entry, key, cell, side)) {
        entry.key = key;
        entry.generation = generation_;
        entry.cell = static_cast<std::int16_t>(cell);
        entry.side = static_cast<std::int8_t>(side);
        entry.falseDepth = 0;
        entry.trueDepth = kNoTrueDepth;
    }
    const auto d = static_cast<std::int8_t>(depth);
    if (answer) {
        entry.trueDepth = std::min(entry.trueDepth, d);
    } else {
        entry.falseDepth = std::max(entry.falseDepth, d);
    }
}

// ---------------------------------------------------------------------------
// Position and lines

ThreatSearch::ThreatSearch(int size)
    : size_(size), cells_(size * size), lines_(2 * size + 2), remembers_(cells_ <= 64) {
    // The tables below are sized for the largest board; a larger one would
    // write past them.
    if (size < 1 || size > kMaxSize) std::abort();
    mark_.fill(kFreeMark);
    forcingCell_.fill(kNoCell);
    auto addLine = [&](int line, int i, int col, int row) {
        const int cell = row * size + col;
        lineCells_[line][i] = static_cast<std::uint8_t>(cell);
        SetBit(lineBits_[line], cell);
        CellLines& through = cellLines_[cell];
        through.line[through.count] = line;
        cellLineMask_[cell] |= 1u << line;
        through.index[through.count] = i;
        ++through.count;
    };
    // Visited cell by cell so that each cell's lines come in the order row,
    // column, main diagonal, anti-diagonal.
    for (int row = 0; row < size; ++row) {
        for (int col = 0; col < size; ++col) {
            addLine(row, col, col, row);
            addLine(size + col, row, col, row);
            if (col == row) addLine(2 * size, col, col, row);
            if (size - col - 1 == row) addLine(2 * size + 1, col, col, row);
        }
    }
    for (int line = 0; line < lines_; ++line)
        lineFree_[line] = (1u << size) - 1;
    for (int cell = 0; cell < cells_; ++cell)
        SetBit(free_, cell);
    std::uint64_t seed = 0x4B6F7276656C2021ULL;
    for (auto& keys : zobrist_)
        keys = {SplitMix(seed), SplitMix(seed)};
}

void ThreatSearch::Load(const std::vector<char>& board) {
    bool changed = false;
    for (int cell = 0; cell < cells_; ++cell) {
        const int want = board[cell] == 'C'   ? kComputerSide
                         : board[cell] == 'P' ? kPlayerSide
                                              : kFreeMark;
        if (mark_[cell] == want) continue;
        if (mark_[cell] != kFreeMark) Remove(cell);
        if (want != kFreeMark) Place(cell, want);
        changed = true;
    }
    if (changed) Forget();
}

void ThreatSearch::Forget() {
    answers_.Clear();
}

void ThreatSearch::Place(int cell, int side) {
    const int other = 1 - side;
    const int full = size_ - 1;
    const CellLines& through = cellLines_[cell];
    for (int k = 0; k < through.count; ++k) {
        const int line = through.line[k];
        // A line is fillable with one mark by a side while it holds size - 1
        // of that side's marks and none of the other's. A defender's trial
        // reply may fill its own line, which then stops being fillable.
        const int own = count_[side][line];
        const int theirs = count_[other][line];
        completable_[other] -= theirs == full && own == 0;
        completable_[side] += theirs == 0 ? (own + 1 == full) - (own == full) : 0;
        count_[side][line] = own + 1;
        lineFree_[line] &= ~(1u << through.index[k]);
    }
    mark_[cell] = side;
    SetBit(sides_[side], cell);
    ClearBit(free_, cell);
    hash_ ^= zobrist_[cell][side];
}

void ThreatSearch::Remove(int cell) {
    const int side = mark_[cell];
    const int other = 1 - side;
    const int full = size_ - 1;
    const CellLines& through = cellLines_[cell];
    for (int k = 0; k < through.count; ++k) {
        const int line = through.line[k];
        const int own = count_[side][line];
        const int theirs = count_[other][line];
        completable_[side] += theirs == 0 ? (own - 1 == full) - (own == full) : 0;
        completable_[other] += theirs == full && own == 1;
        count_[side][line] = own - 1;
        lineFree_[line] |= 1u << through.index[k];
    }
    mark_[cell] = kFreeMark;
    ClearBit(sides_[side], cell);
    SetBit(free_, cell);
    hash_ ^= zobrist_[cell][side];
}

// Below depth 4 a search costs less than looking it up: at depth 3 every
// question it asks is settled by counts (see Search), and the table's memory
// is far slower than the board's.
int ThreatSearch::Recall(int cell, int attacker, int depth) {
    if (!remembers_ || depth < 4) return -1;
    return answers_.Find(Key(), hash_, cell, attacker, depth);
}

void ThreatSearch::Remember(int cell, int attacker, int depth, bool answer) {
    if (remembers_ && depth >= 4) answers_.Store(Key(), hash_, cell, attacker, depth, answer);
}

// ---------------------------------------------------------------------------
// The search

// The lines through `cell` open for `attacker` at `depth`: at least
// size - depth of its marks and none of the other side's. Writes them to
// `open` in the usual order and returns how many there are, or -1 when one of
// them is filled by a mark on this cell.
int ThreatSearch::OpenLines(int cell, int attacker, int depth, int* open) const {
    const CellLines& through = cellLines_[cell];
    int openCount = 0;
    for (int k = 0; k < through.count; ++k) {
        const int line = through.line[k];
        if (IsOpen(line, attacker, depth)) {
            if (count_[attacker][line] == size_ - 1) return -1;
            open[openCount++] = line;
        }
    }
    return openCount;
}

// The free cells that lie on two or more lines open for `attacker` at
// `depth`: the only cells, besides those that fill a line, where it can force.
// Lines in `closedLines` (bits by line) count as closed.
ThreatSearch::Bits ThreatSearch::CellsOnTwoOpenLines(int attacker, int depth,
                                                     std::uint32_t closedLines) const {
    Bits once{};
    Bits twice{};
    const int words = (cells_ + 63) / 64;
    for (int line = 0; line < lines_; ++line) {
        if (!IsOpen(line, attacker, depth) || (closedLines >> line & 1) != 0) continue;
        for (int w = 0; w < words; ++w) {
            twice[w] |= once[w] & lineBits_[line][w];
            once[w] |= lineBits_[line][w];
        }
    }
    for (int w = 0; w < words; ++w)
        twice[w] &= free_[w];
    return twice;
}

bool ThreatSearch::CanForceLine(int depth, int cell, int attacker) {
    if (depth <= 0 || !IsFree(cell)) return false;
    return Search(depth, cell, attacker);
}

// Monotone in the depth: true at d implies true at d + 1. By induction on d
// (depth 0 is never true): the open lines at d + 1 include those at d, so a
// line this mark fills is still seen; otherwise the same two lines are open
// and continue, as continuing asks questions one level down; the forced reply
// does not depend on the depth; and both branches ask only CanForceLine and
// HasForcingMove one level down, which are monotone by induction.
bool ThreatSearch::Search(int depth, int cell, int attacker) {
    // Steps 1 to 5: the counts decide before any mark is placed. At depth 1 an
    // open line is one that this mark fills.
    int open[4];
    const int openCount = OpenLines(cell, attacker, depth, open);
    if (openCount < 0) return true;
    if (openCount < 2) return false;

    // At depth 2 two open lines always win. Each holds size - 2 marks of the
    // attacker and none of the defender's (one more would have been filled
    // above), so with this mark both continue: their last cells fill them.
    // The two lines meet only here, so a forced reply, or any reply, blocks
    // at most one; the attacker can still fill the other, which means the
    // defender's mark dictates nothing and HasForcingMove(1) holds.
    if (depth == 2) return true;
    // And so at every depth, by monotonicity, when two lines are open at depth
    // 2 already.
    int openAtTwo = 0;
    for (int i = 0; i < openCount; ++i)
        openAtTwo += count_[attacker][open[i]] >= size_ - 2;
    if (openAtTwo >= 2) return true;

    const int known = Recall(cell, attacker, depth);
    if (known >= 0) return known == 1;

    // Step 6 onwards, on the attacker's trial mark.
    Place(cell, attacker);
    const int deeper = depth - 1;

    // Step 7: only "two lines continue or not" matters, so the scan stops as
    // soon as that is settled; the questions it skips have no lasting effect.
    int continuing = 0;
    for (int i = 0; i < openCount && continuing < 2 && continuing + openCount - i >= 2; ++i) {
        const int line = open[i];
        for (unsigned bits = lineFree_[line]; bits != 0; bits &= bits - 1) {
            if (Search(deeper, lineCells_[line][std::countr_zero(bits)], attacker)) {
                ++continuing;
                break;
            }
        }
    }

    bool result = false;
    if (continuing >= 2) {
        const int reply = ForcedReply(cell, attacker);
        if (reply != kNoCell) {
            // Step 9: a direct threat admits only its one reply.
            result = SurvivesReply(deeper, reply, attacker);
        } else {
            result = EveryReplyFails(deeper, attacker);
        }
    }
    Remove(cell);
    Remember(cell, attacker, depth, result);
    return result;
}

// Step 10: the attacker must win against every reply. The answer is the same
// whatever order the replies are tried in.
bool ThreatSearch::EveryReplyFails(int depth, int attacker) {
    bool attackerWins = true;
    ForEachBit(free_, [&](int reply) {
        attackerWins = SurvivesReply(depth, reply, attacker);
        return attackerWins;
    });
    return attackerWins;
}

// Whether the attacker goes on to force a line within `depth` once the
// defender has put a mark on `reply`.
bool ThreatSearch::SurvivesReply(int depth, int reply, int attacker) {
    if (StillCompletesAfter(reply, attacker)) return true;
    if (depth == 2) return SurvivesReplyAtTwo(reply, attacker);
    Place(reply, 1 - attacker);
    const bool survives = AttackerGoesOn(depth, reply, attacker);
    Remove(reply);
    return survives;
}

// SurvivesReply at depth 2, worked out from the counts without putting the
// reply on the board, for an attacker left with no line to fill at once. The
// reply closes the lines through it to the attacker and leaves the others as
// they are. At depth 2 a cell forces exactly when it lies on two lines open at
// depth 2 (see Search; filling a line is ruled out here). So: a direct threat
// that the reply makes dictates the answer, which must lie on two such lines;
// without one, any free cell on two such lines will do.
bool ThreatSearch::SurvivesReplyAtTwo(int reply, int attacker) const {
    const int defender = 1 - attacker;
    const std::uint32_t closed = cellLineMask_[reply];
    auto openAfterReply = [&](int line) {
        return (closed >> line & 1) == 0 && IsOpen(line, attacker, 2);
    };
    const CellLines& through = cellLines_[reply];
    for (int k = 0; k < through.count; ++k) {
        const int line = through.line[k];
        if (count_[defender][line] != size_ - 2 || count_[attacker][line] != 0) continue;
        const unsigned others = lineFree_[line] & ~(1u << through.index[k]);
        const CellLines& answer = cellLines_[lineCells_[line][std::countr_zero(others)]];
        int open = 0;
        for (int m = 0; m < answer.count; ++m)
            open += openAfterReply(answer.line[m]);
        return open >= 2;
    }
    // The reply's own cell lies only on closed lines, so it is never counted.
    return AnyBit(CellsOnTwoOpenLines(attacker, 2, closed));
}

// Whether the attacker can still fill a line with one mark once the defender
// has put a mark on `reply`. Then the defender's mark forces no answer (the
// attacker is never forced while it can fill a line) and HasForcingMove holds
// at every depth, so the attacker goes on successfully: the reply need not be
// tried at all.
bool ThreatSearch::StillCompletesAfter(int reply, int attacker) const {
    int blocked = 0;
    const CellLines& through = cellLines_[reply];
    for (int k = 0; k < through.count; ++k) {
        const int line = through.line[k];
        blocked += count_[attacker][line] == size_ - 1 && count_[1 - attacker][line] == 0;
    }
    return completable_[attacker] > blocked;
}

// After the defender's mark on `reply`: a direct threat of the defender
// dictates the attacker's answer, otherwise the attacker may go on anywhere.
bool ThreatSearch::AttackerGoesOn(int depth, int reply, int attacker) {
    const int answer = ForcedReply(reply, 1 - attacker);
    if (answer != kNoCell) return Search(depth, answer, attacker);
    return HasForcingMove(depth, attacker);
}

// The one cell on which the other side must block the direct threat that
// `mover` has just made through `cell`, or kNoCell: none, or the other side
// can fill a line of its own and is not forced.
int ThreatSearch::ForcedReply(int cell, int mover) const {
    const int other = 1 - mover;
    if (HasCompletingMove(other)) return kNoCell;
    const CellLines& through = cellLines_[cell];
    for (int k = 0; k < through.count; ++k) {
        const int line = through.line[k];
        if (count_[mover][line] == size_ - 1 && count_[other][line] == 0) {
            return lineCells_[line][std::countr_zero(lineFree_[line])];
        }
    }
    return kNoCell;
}

bool ThreatSearch::HasForcingMove(int depth, int attacker) {
    if (depth <= 0) return false;
    // A cell that fills a line forces it at every depth; any other cell needs
    // two open lines, which depth 1 never gives.
    if (HasCompletingMove(attacker)) return true;
    if (depth == 1) return false;
    // At depth 2 a cell on two open lines always forces (see Search), and so
    // it does at every greater depth.
    if (AnyBit(CellsOnTwoOpenLines(attacker, 2))) return true;
    if (depth == 2) return false;

    const int known = Recall(kAnyCell, attacker, depth);
    if (known >= 0) return known == 1;

    // Any order gives the same answer; the cell that forced last at this depth
    // is tried first, as it often forces again after another reply.
    Bits cells = CellsOnTwoOpenLines(attacker, depth);
    int& killer = forcingCell_[std::min<std::size_t>(depth, forcingCell_.size() - 1)];
    const int first = killer;
    bool result = false;
    if (first >= 0 && TestBit(cells, first)) {
        result = Search(depth, first, attacker);
        ClearBit(cells, first);
    }
    if (!result) {
        ForEachBit(cells, [&](int cell) {
            result = Search(depth, cell, attacker);
            if (result) killer = cell;
            return !result;
        });
    }
    Remember(kAnyCell, attacker, depth, result);
    return result;
}

int ThreatSearch::ScoreCell(int cell, int level) {
    // Deepest first: by monotonicity a side that forces nothing at `level`
    // forces nothing at any smaller depth, which settles most cells in two
    // questions.
    const bool computer = CanForceLine(level, cell, kComputerSide);
    const bool player = CanForceLine(level, cell, kPlayerSide);
    if (!computer && !player) return 2 * level;
    for (int depth = 1; depth < level; ++depth) {
        if (computer && CanForceLine(depth, cell, kComputerSide)) return 2 * (depth - 1);
        if (player && CanForceLine(depth, cell, kPlayerSide)) return 2 * depth - 1;
    }
    return computer ? 2 * (level - 1) : 2 * level - 1;
}
