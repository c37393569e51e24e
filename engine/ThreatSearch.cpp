#include "ThreatSearch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cassert>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "AnswerTable.h"
#include "BoardSymmetry.h"
#include "CellSet.h"
#include "HelperThreads.h"
#include "Korvel.h"
#include "Marks.h"

namespace {

constexpr int kMaxSize = ThreatSearch::kMaxSize;
constexpr int kMaxCells = kMaxSize * kMaxSize;
constexpr int kMaxLines = 2 * kMaxSize + 2;
constexpr int kMaxDepth = ThreatSearch::kMaxDepth;
constexpr int kSmallCells = 64;  // boards that fit one 64-bit word
constexpr int kMaxSymmetries = 4;

// What a cell holds, for the search. A byte of neither side is counted as a
// mark of both, so that no line through it is open or fillable for either
// side: neither can ever fill it.
constexpr int kFreeMark = -1;
constexpr int kBothSides = 2;

// Below depth 5 a search costs less than looking its answer up, as measured:
// depth 3 is settled from the line masks alone (see SearchAtThree), and a
// search at depth 4 asks only such questions.
constexpr int kRememberedDepth = 5;

// From this depth on, a question that follows one settled by a reply judges
// the likeliest replies before its line scan (see Search). Below it the scan
// costs little, as measured.
constexpr int kRepliesFirstDepth = 5;

// Line masks: rows 0..n-1, columns n..2n-1, main diagonal 2n, anti-diagonal
// 2n+1, so that ascending bit order is the order row, column, main diagonal,
// anti-diagonal of the lines through a cell.
using LineMask = std::uint32_t;
static_assert(kMaxLines <= 32, "a line mask holds every line");
static_assert(Korvel::kMinSize >= 1 && Korvel::kMaxSize <= kMaxSize,
              "the tables hold every board the game allows");
static_assert(kMaxCells <= 255, "a cell index fits the table's byte");
static_assert(kMaxCells < AnswerTable::kAnyCell, "no cell is taken for the table's any-cell");
static_assert(kMaxDepth < 127, "the table keeps depths in a signed byte");

// At most four bits are ever set where lines through one cell are counted;
// a loop is cheaper than the library call std::popcount becomes without a
// target that has the instruction.
int CountLines(LineMask lines) {
    int count = 0;
    for (; lines != 0; PopLowest(lines))
        ++count;
    return count;
}

bool TwoOrMore(LineMask lines) {
    return (lines & (lines - 1)) != 0;
}

// The last few cells that settled a question at one depth, the latest first.
// They are tried before the others: the same cell often settles the next
// question at that depth too, as a cell that forced after one reply often
// forces after the next, and a reply that held off one attack often holds off
// the next. Four, as measured: more gain little.
class RecentCells {
public:
    RecentCells() { cells.fill(ThreatSearch::kNoCell); }

    // Tries the remembered cells that `candidates` holds, latest first, taking
    // each out of it, until one settles; answers whether one did.
    template <typename Bits, typename Settles>
    bool TryFirst(Bits& candidates, Settles settles) {
        for (const int cell : cells) {
            if (cell == ThreatSearch::kNoCell || !candidates.Test(cell)) continue;
            candidates.Reset(cell);
            if (settles(cell)) {
                Note(cell);
                return true;
            }
        }
        return false;
    }
    // Puts `cell` first, dropping the oldest when it was not remembered.
    void Note(int cell) {
        int at = 0;
        while (at < kCount - 1 && cells[at] != cell)
            ++at;
        for (; at > 0; --at)
            cells[at] = cells[at - 1];
        cells[0] = cell;
    }

private:
    static constexpr int kCount = 4;
    std::array<int, kCount> cells;
};

// The search on boards of up to 64 * kWords cells; the answer table and the
// symmetries serve only the one-word boards.
template <int kWords>
class LineSearch final : public ThreatSearch {
public:
    // `sharedAnswers`, when given, is another search's table, which this one
    // then uses in place of its own.
    LineSearch(int size, Spread spread, AnswerTable* sharedAnswers = nullptr);

    void Load(const std::vector<char>& board) override;
    void Forget() override { answers->Clear(); }
    bool CanForceLine(int depth, int cell, int attacker) override;
    bool HasForcingMove(int depth, int attacker) override;
    int ScoreCell(int cell, int level) override;
    std::vector<int> ScoreCells(const std::vector<int>& cells, int level) override;
    std::vector<char> ForcesAfterMark(const std::vector<int>& cells, int side, int depth,
                                      const std::vector<int>* from) override;
    void Place(int cell, int side) override;
    void Remove(int cell) override;
    bool IsFree(int cell) const override { return OnBoard(cell) && cellMark[cell] == kFreeMark; }
    bool IsConsistent() const override;

private:
    using Bits = CellSet<kWords>;
    static constexpr bool kRemembers = kWords == 1;
    static_assert(kWords * 64 >= kSmallCells && (kWords == 1 || kWords * 64 >= kMaxCells));

    // The lines through one cell, in the order row, column, main diagonal,
    // anti-diagonal.
    struct CellLines {
        int count = 0;
        std::array<int, 4> line{};
    };

    bool OnBoard(int cell) const { return cell >= 0 && cell < cellCount; }
    // Makes this search, built for the same size, stand where `from` stands:
    // its marks, counts and masks, and what it has learnt of which cells to
    // try first.
    void CopyPositionFrom(const LineSearch& from);
    // Calls work(search, i) once for each i below `count`, in order on this
    // search until the spread's time is up, then on this search and its
    // helpers' copies of it (ShareOut).
    template <typename Work>
    void Spreading(std::size_t count, Work work);
    // Calls work(search, i) for each i from `from` to `count` - 1, on this
    // search and its helpers' copies of it, each i once.
    template <typename Work>
    void ShareOut(std::size_t from, std::size_t count, Work work);
    // The search's own trial marks, on cells it knows to be free, and their
    // take-backs: unchecked but for the asserts.
    void PutMark(int cell, int side);
    void TakeMark(int cell);

    // The search in the steps numbered at Search, and the replies it tries.
    bool Search(int depth, int cell, int attacker);
    template <typename Forces>
    int ContinuingLines(LineMask open, const Bits& free, Forces forces);
    template <typename Survives>
    bool EveryReplyFails(int depth, Bits replies, LineMask attackedLines, Survives survives);
    template <typename Survives>
    bool EveryReplyFailsFewestLeftFirst(int depth, int attacker, const Bits& replies,
                                        Survives survives);
    bool AttackerGoesOn(int depth, int reply, int attacker);
    bool SurvivesReply(int depth, int reply, int attacker);
    // What the questions at depth 3 read, taken from the board or worked out
    // from it as one more mark would leave it, so that depth 3 needs no trial
    // mark. Line masks, named alike for both sides: a side's "Any" lines hold
    // one of its marks or more; "TwoShort" and "ThreeShort" lines hold exactly
    // size - 2 and size - 3 of its marks; "WithinThree" lines hold size - 3 or
    // more; "Fills" lines hold size - 1 and none of the other side's, so that
    // one more mark fills them; the attacker's "Open2" and "Open3" lines are
    // those open at depths 2 and 3.
    struct AtThree {
        LineMask attackerOpen2;
        LineMask attackerOpen3;
        LineMask attackerWithinThree;
        LineMask attackerTwoShort;
        LineMask attackerFills;
        LineMask attackerAny;
        LineMask defenderAny;
        LineMask defenderTwoShort;
        LineMask defenderThreeShort;
        LineMask defenderFills;
        Bits free;
    };
    // What the depth-2 questions read once the attacker has marked a cell at
    // depth 3, named as above: its lines open at depth 2, the lines each side
    // fills with one mark, the lines on which a defender's reply makes a
    // direct threat (size - 2 of its marks, none of the attacker's), the free
    // cells.
    struct AtTwo {
        LineMask attackerOpen2;
        LineMask attackerFills;
        LineMask defenderFills;
        LineMask defenderThreats;
        Bits free;
    };
    AtThree AtThreeNow(int attacker) const;
    AtThree AtThreeAfterMark(int attacker, int cell) const;
    bool SearchAtFour(int cell, int attacker, LineMask open);
    AtThree AfterDefenderMark(const AtThree& now, int reply) const;
    AtTwo AfterMark(const AtThree& now, int cell) const;
    bool SearchAtThree(const AtThree& now, int cell) const;
    bool HasForcingMoveAtThree(const AtThree& now);
    bool SurvivesReplyAtThree(const AtThree& now, int reply);
    Bits ForcingAtTwo(const AtTwo& after) const;
    bool SurvivesReplyAtTwo(const AtTwo& after, int reply) const;
    bool EveryReplyFailsAtTwo(const AtTwo& after) const;
    Bits CellsOnAny(LineMask lines) const;
    Bits CellsOnTwo(LineMask lines, const Bits& free) const;
    int ForcedReply(int cell, int mover) const;
    Bits CellsOnTwoOpenLines(int attacker, int depth) const;
    template <typename Forces>
    bool AnyCellForces(Bits cells, int depth, Forces forces);

    // Line masks from the running counts.
    LineMask WithAtLeast(int side, int marks) const { return atLeast[side][std::max(0, marks)]; }
    LineMask WithExactly(int side, int marks) const {
        return WithAtLeast(side, marks) & ~WithAtLeast(side, marks + 1);
    }
    LineMask Open(int attacker, int depth) const {
        return WithAtLeast(attacker, size - depth) & ~atLeast[1 - attacker][1];
    }
    // Lines a side fills with one more mark: size - 1 of its marks, no other.
    LineMask Fillable(int side) const {
        return WithExactly(side, size - 1) & ~atLeast[1 - side][1];
    }

    template <int kDelta>
    void Count(int cell, int side);
    // The free cells of a line.
    Bits FreeOn(int line) const { return lineBits[line] & freeCells; }

    AnswerTable::Question Canonical(int cell, int attacker) const;
    static bool Remembers(int depth) { return kRemembers && depth >= kRememberedDepth; }

    int size;
    int cellCount;
    int lineCount;
    // Counts are ints, not bytes: stores through a byte type would make the
    // compiler reload every other field after each one.
    std::array<int, kMaxCells> cellMark;  // kFreeMark, a side or kBothSides
    std::array<CellLines, kMaxCells> cellLines{};
    std::array<LineMask, kMaxCells> cellLineMask{};
    std::array<Bits, kMaxLines> lineBits{};
    std::array<std::array<int, kMaxLines>, 2> marksOnLine{};  // per side, per line
    // Per side, per number of marks k: the lines holding at least k of them;
    // k runs to the size, and one further for WithExactly(side, size).
    std::array<std::array<LineMask, kMaxSize + 2>, 2> atLeast{};
    Bits freeCells{};
    std::array<Bits, 2> sides{};

    // One-word boards: each side's marks as every exact symmetry shows them,
    // the identity first, kept in step with each mark.
    int symmetryCount = 1;
    std::array<std::array<std::uint8_t, kSmallCells>, kMaxSymmetries> image{};
    std::array<std::array<std::uint64_t, kMaxSymmetries>, kSmallCells> imageBit{};
    std::array<std::array<std::uint64_t, 2>, kMaxSymmetries> seen{};
    AnswerTable ownAnswers;
    AnswerTable* answers;  // ownAnswers, or the table of the search this one helps

    Spread spread;
    // A search for each helper thread, made when ScoreCells first spreads.
    std::vector<std::unique_ptr<LineSearch>> helpers;

    // Per depth, the cells that forced last and the replies that last held
    // the attacker off.
    std::array<RecentCells, kMaxDepth + 1> forcingCells;
    std::array<RecentCells, kMaxDepth + 1> refutingReplies;
    // Per depth, whether the last question searched was settled by a reply
    // that held the attacker off.
    std::array<bool, kMaxDepth + 1> heldOffLast{};
};

template <int kWords>
LineSearch<kWords>::LineSearch(int size, Spread spread, AnswerTable* sharedAnswers)
    : size(size),
      cellCount(size * size),
      lineCount(2 * size + 2),
      answers(sharedAnswers ? sharedAnswers : &ownAnswers),
      spread(spread) {
    assert(size >= 1 && size <= kMaxSize && cellCount <= kWords * 64);
    cellMark.fill(kFreeMark);
    auto addLine = [&](int line, int col, int row) {
        const int cell = row * size + col;
        lineBits[line].Set(cell);
        CellLines& through = cellLines[cell];
        through.line[through.count] = line;
        ++through.count;
        cellLineMask[cell] |= LineMask{1} << line;
    };
    // Visited cell by cell so that each cell's lines come in the order row,
    // column, main diagonal, anti-diagonal.
    for (int row = 0; row < size; ++row) {
        for (int col = 0; col < size; ++col) {
            addLine(row, col, row);
            addLine(size + col, col, row);
            if (col == row) addLine(2 * size, col, row);
            if (size - col - 1 == row) addLine(2 * size + 1, col, row);
        }
    }
    for (int cell = 0; cell < cellCount; ++cell)
        freeCells.Set(cell);
    for (auto& side : atLeast)
        side[0] = (LineMask{1} << lineCount) - 1;
    if constexpr (kRemembers) {
        const std::vector<std::vector<int>> symmetries = BoardSymmetry::ExactSymmetries(size);
        symmetryCount = static_cast<int>(symmetries.size());
        assert(symmetryCount <= kMaxSymmetries);
        for (int s = 0; s < symmetryCount; ++s) {
            for (int cell = 0; cell < cellCount; ++cell) {
                image[s][cell] = static_cast<std::uint8_t>(symmetries[s][cell]);
                if (s > 0) imageBit[cell][s] = std::uint64_t{1} << symmetries[s][cell];
            }
        }
    }
    assert(IsConsistent());
}

// The one place where marks change: every count, line mask and bitboard of
// `side`'s marks follows here.
template <int kWords>
template <int kDelta>
void LineSearch<kWords>::Count(int cell, int side) {
    static_assert(kDelta == 1 || kDelta == -1);
    const CellLines& through = cellLines[cell];
    for (int k = 0; k < through.count; ++k) {
        const int line = through.line[k];
        const LineMask bit = LineMask{1} << line;
        int& count = marksOnLine[side][line];
        if constexpr (kDelta > 0) {
            atLeast[side][++count] |= bit;
        } else {
            atLeast[side][count--] &= ~bit;
        }
    }
    if constexpr (kDelta > 0) {
        sides[side].Set(cell);
    } else {
        sides[side].Reset(cell);
    }
    if constexpr (kRemembers) {
        // Unused symmetries have no image bits, so this needs no loop.
        for (int s = 1; s < kMaxSymmetries; ++s)
            seen[s][side] ^= imageBit[cell][s];
    }
}

template <int kWords>
void LineSearch<kWords>::PutMark(int cell, int side) {
    assert(IsFree(cell));
    assert(side == kComputerSide || side == kPlayerSide);
    Count<1>(cell, side);
    freeCells.Reset(cell);
    cellMark[cell] = side;
    assert(IsConsistent());
}

// Checked after each mark, not after each take-back: a take-back that left
// the counts wrong is caught by the next mark's check, at half the cost.
template <int kWords>
void LineSearch<kWords>::TakeMark(int cell) {
    assert(OnBoard(cell));
    assert(cellMark[cell] == kComputerSide || cellMark[cell] == kPlayerSide);
    Count<-1>(cell, cellMark[cell]);
    freeCells.Set(cell);
    cellMark[cell] = kFreeMark;
}

template <int kWords>
void LineSearch<kWords>::CopyPositionFrom(const LineSearch& from) {
    assert(from.size == size);
    cellMark = from.cellMark;
    marksOnLine = from.marksOnLine;
    atLeast = from.atLeast;
    freeCells = from.freeCells;
    sides = from.sides;
    seen = from.seen;
    forcingCells = from.forcingCells;
    refutingReplies = from.refutingReplies;
    heldOffLast = from.heldOffLast;
    assert(IsConsistent());
}

// Callers outside the search are refused anything but a side's mark on a
// free cell, and the take-back of a side's mark.
template <int kWords>
void LineSearch<kWords>::Place(int cell, int side) {
    if (IsFree(cell) && (side == kComputerSide || side == kPlayerSide)) PutMark(cell, side);
}

template <int kWords>
void LineSearch<kWords>::Remove(int cell) {
    if (OnBoard(cell) && (cellMark[cell] == kComputerSide || cellMark[cell] == kPlayerSide))
        TakeMark(cell);
}

// The one place where the search's copy of the position is brought in step
// with the game's board.
template <int kWords>
void LineSearch<kWords>::Load(const std::vector<char>& board) {
    if (board.size() != static_cast<std::size_t>(cellCount)) return;
    bool changed = false;
    for (int cell = 0; cell < cellCount; ++cell) {
        const char byte = board[cell];
        const int want = byte == KorvelMarks::kFree       ? kFreeMark
                         : byte == KorvelMarks::kComputer ? kComputerSide
                         : byte == KorvelMarks::kPlayer   ? kPlayerSide
                                                          : kBothSides;
        const int have = cellMark[cell];
        if (have == want) continue;
        changed = true;
        if (have != kFreeMark) {
            if (have != kPlayerSide) Count<-1>(cell, kComputerSide);
            if (have != kComputerSide) Count<-1>(cell, kPlayerSide);
            freeCells.Set(cell);
        }
        if (want != kFreeMark) {
            if (want != kPlayerSide) Count<1>(cell, kComputerSide);
            if (want != kComputerSide) Count<1>(cell, kPlayerSide);
            freeCells.Reset(cell);
        }
        cellMark[cell] = want;
    }
    assert(IsConsistent());
    if (changed) Forget();
}

template <int kWords>
bool LineSearch<kWords>::IsConsistent() const {
    std::array<std::array<int, kMaxLines>, 2> recounted{};
    std::array<Bits, 2> recountedSides{};
    Bits recountedFree{};
    for (int cell = 0; cell < kMaxCells; ++cell) {
        const int mark = cellMark[cell];
        if (cell >= cellCount) {
            if (mark != kFreeMark) return false;
            continue;
        }
        if (mark == kFreeMark) {
            recountedFree.Set(cell);
            continue;
        }
        if (mark != kComputerSide && mark != kPlayerSide && mark != kBothSides) return false;
        for (int side = 0; side < 2; ++side) {
            if (mark != kBothSides && mark != side) continue;
            recountedSides[side].Set(cell);
            const CellLines& through = cellLines[cell];
            for (int k = 0; k < through.count; ++k)
                ++recounted[side][through.line[k]];
        }
    }
    if (recountedFree != freeCells || recountedSides != sides || recounted != marksOnLine)
        return false;
    // The lines holding exactly k marks, then summed from the top down into
    // those holding at least k: linear in lines and sizes, as the check runs
    // after every trial mark wherever assertions are on.
    for (int side = 0; side < 2; ++side) {
        std::array<LineMask, kMaxSize + 2> withAtLeast{};
        for (int line = 0; line < lineCount; ++line) {
            const int marks = recounted[side][line];
            if (marks < 0 || marks > size) return false;
            withAtLeast[marks] |= LineMask{1} << line;
        }
        for (int marks = kMaxSize; marks >= 0; --marks)
            withAtLeast[marks] |= withAtLeast[marks + 1];
        if (withAtLeast != atLeast[side]) return false;
    }
    if constexpr (kRemembers) {
        for (int s = 1; s < kMaxSymmetries; ++s) {
            for (int side = 0; side < 2; ++side) {
                std::uint64_t recountedSeen = 0;
                if (s < symmetryCount) {
                    recountedSides[side].ForEach([&](int cell) {
                        recountedSeen |= std::uint64_t{1} << image[s][cell];
                        return true;
                    });
                }
                if (recountedSeen != seen[s][side]) return false;
            }
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Remembered answers

// The question as the table keys it: the attacker's and the defender's marks,
// so that both sides share their answers (the search treats the two alike),
// under the exact symmetry that gives the smallest pair, with the cell carried
// along. Any rule for choosing among symmetries that depends only on the
// position would do; a position that two of them show alike gives the same
// answer for the cell under either.
template <int kWords>
AnswerTable::Question LineSearch<kWords>::Canonical(int cell, int attacker) const {
    const int defender = 1 - attacker;
    AnswerTable::Question question{sides[attacker].LowWord(), sides[defender].LowWord(), cell};
    int best = 0;
    for (int s = 1; s < symmetryCount; ++s) {
        const std::uint64_t a = seen[s][attacker];
        const std::uint64_t d = seen[s][defender];
        if (a < question.attacker || (a == question.attacker && d < question.defender)) {
            question.attacker = a;
            question.defender = d;
            best = s;
        }
    }
    if (cell != AnswerTable::kAnyCell) question.cell = image[best][cell];
    return question;
}

// ---------------------------------------------------------------------------
// The search

template <int kWords>
bool LineSearch<kWords>::CanForceLine(int depth, int cell, int attacker) {
    if (depth <= 0 || !IsFree(cell)) return false;
    if (attacker != kComputerSide && attacker != kPlayerSide) return false;
    return Search(std::min(depth, kMaxDepth), cell, attacker);
}

// Monotone in the depth: true at d implies true at d + 1. By induction on d
// (depth 0 is never true): the open lines at d + 1 include those at d, so a
// line this mark fills is still seen; otherwise the same two lines are open
// and continue, as continuing asks questions one level down; the forced reply
// does not depend on the depth; and both branches ask only CanForceLine and
// HasForcingMove one level down, which are monotone by induction.
//
// The steps are those of the literal reading of the search that the tests
// hold this one to (LiteralSearch::CanForceLine in tests/reference), numbered
// as it numbers them: 1 the attacker's counts on the cell's lines; 2 the open
// lines; 3 at depth 1 an open line wins; 4 so does an open line this mark
// fills; 5 fewer than two open lines lose; 6 the trial mark; 7 the continuing
// lines; 8 fewer than two of them lose; 9 a direct threat's one reply; 10
// otherwise every reply; 11 the trial mark taken back.
template <int kWords>
bool LineSearch<kWords>::Search(int depth, int cell, int attacker) {
    // Steps 1 and 2, from the running counts: the open lines through the cell.
    const LineMask through = cellLineMask[cell];
    const LineMask open = through & Open(attacker, depth);
    // Steps 3 and 4: at depth 1 an open line is one that this mark fills, so
    // both ask for an open line that the attacker fills with one mark.
    if ((open & Fillable(attacker)) != 0) return true;
    // Step 5.
    if (!TwoOrMore(open)) return false;

    // At depth 2 two open lines always win. Each holds size - 2 marks of the
    // attacker and none of the defender's (one more would have been filled
    // above), so with this mark both continue: their last cells fill them.
    // The two lines meet only here, so a forced reply, or any reply, blocks
    // at most one; the attacker can still fill the other, which means the
    // defender's mark dictates nothing and HasForcingMove(1) holds.
    if (depth == 2) return true;
    // And so at every depth, by monotonicity, when two lines are open at depth
    // 2 already.
    if (TwoOrMore(open & Open(attacker, 2))) return true;
    if (depth == 3) return SearchAtThree(AtThreeNow(attacker), cell);
    if (depth == 4) return SearchAtFour(cell, attacker, open);

    const bool remembers = Remembers(depth);
    AnswerTable::Question question{};
    if (remembers) {
        question = Canonical(cell, attacker);
        const int known = answers->Find(question, depth);
        if (known != AnswerTable::kUnknown) return known == 1;
    }

    // Step 6.
    PutMark(cell, attacker);
    const int deeper = depth - 1;

    auto forces = [&](int next) { return Search(deeper, next, attacker); };
    auto survives = [&](int reply) { return SurvivesReply(deeper, reply, attacker); };

    // Steps 7 and 8 and steps 9 and 10 must all hold for a true answer, so
    // they may be judged in either order. Where the last question at this
    // depth was settled by a reply that held the attacker off, this one often
    // is too, and by the same reply; the line scan, which would have to find
    // two continuing lines first, then costs more than the replies. So the
    // forced reply, or the replies that held the attacker off last, come first
    // there, and each answer is kept for the steps below.
    int forcedSurvives = -1;  // not judged yet
    Bits replies = freeCells;
    if (depth >= kRepliesFirstDepth && heldOffLast[depth]) {
        const int forced = ForcedReply(cell, attacker);
        bool heldOff = false;
        if (forced != kNoCell) {
            forcedSurvives = survives(forced);
            heldOff = forcedSurvives == 0;
        } else {
            heldOff = refutingReplies[deeper].TryFirst(replies,
                                                       [&](int reply) { return !survives(reply); });
        }
        if (heldOff) {
            TakeMark(cell);
            if (remembers) answers->Store(question, depth, false);
            return false;
        }
    }

    // Step 7.
    const int continuing = ContinuingLines(open, freeCells, forces);

    // Step 8: with fewer than two continuing lines the answer stays false.
    bool result = false;
    if (continuing >= 2) {
        const int forced = ForcedReply(cell, attacker);
        if (forced != kNoCell) {
            // Step 9: a direct threat admits only its one reply.
            result = forcedSurvives >= 0 ? forcedSurvives == 1 : survives(forced);
        } else {
            // Step 10, without the replies already judged above.
            result = EveryReplyFailsFewestLeftFirst(deeper, attacker, replies, survives);
        }
    }
    heldOffLast[depth] = continuing >= 2 && !result;
    // Step 11.
    TakeMark(cell);
    if (remembers) answers->Store(question, depth, result);
    return result;
}

// Step 7 of Search: how many of the `open` lines continue, each through one of
// its `free` cells for which `forces` holds, counted only as far as "two or
// not" is settled: the questions the scan skips have no lasting effect. Which
// free cell of a line is tried first changes nothing.
template <int kWords>
template <typename Forces>
int LineSearch<kWords>::ContinuingLines(LineMask open, const Bits& free, Forces forces) {
    int continuing = 0;
    int unscanned = CountLines(open);
    for (LineMask lines = open; lines != 0 && continuing < 2 && continuing + unscanned >= 2;
         --unscanned) {
        bool continues = false;
        (lineBits[PopLowest(lines)] & free).ForEach([&](int next) {
            continues = forces(next);
            return !continues;
        });
        continuing += continues;
    }
    return continuing;
}

// Step 10 at depth 4 (SearchAtFour), where each reply is judged on the line
// masks: the attacker must win against every one of `replies`, judged by
// `survives`. The answer is the same whatever order the replies are tried in,
// and one reply that holds the attacker off ends the loop, so the likeliest
// come first: the replies that did so last at this depth, then the free cells
// of `attackedLines`, the lines the attacker's new mark went on with. Deeper,
// see EveryReplyFailsFewestLeftFirst.
template <int kWords>
template <typename Survives>
bool LineSearch<kWords>::EveryReplyFails(int depth, Bits replies, LineMask attackedLines,
                                         Survives survives) {
    RecentCells& refuting = refutingReplies[depth];
    if (refuting.TryFirst(replies, [&](int reply) { return !survives(reply); })) return false;
    const Bits attacked = CellsOnAny(attackedLines) & replies;
    for (const Bits& group : {attacked, replies & ~attacked}) {
        const bool attackerWins = group.ForEach([&](int reply) {
            if (survives(reply)) return true;
            refuting.Note(reply);
            return false;
        });
        if (!attackerWins) return false;
    }
    return true;
}

// Step 10 of Search from depth 5 on, where each reply's judgement is a search
// of its own: the replies that leave the attacker the fewest free cells on
// two lines open at `depth` come first. Those cells are the only ones, but
// for a line's last, from which it can go on forcing (CellsOnTwoOpenLines),
// so such a reply is the likeliest to hold the attacker off, and the one
// whose proof searches the fewest cells. Any order gives the same answer. As
// measured on two samples of the slowest boards known (5 x 5, one side
// holding many marks), against trying first the replies that held the
// attacker off last, as depth 4 still does where a reply costs little: a
// sixth fewer instructions in all, and an eighth to a third fewer on the
// slowest board of each sample.
template <int kWords>
template <typename Survives>
bool LineSearch<kWords>::EveryReplyFailsFewestLeftFirst(int depth, int attacker,
                                                        const Bits& replies, Survives survives) {
    // The free cells on two open lines, and those on exactly two: a reply
    // takes its own cell, and a cell of the second kind on a line through it.
    const LineMask open = Open(attacker, depth);
    Bits once{};
    Bits twice{};
    Bits thrice{};
    for (LineMask lines = open; lines != 0;) {
        const Bits& cells = lineBits[PopLowest(lines)];
        thrice |= twice & cells;
        twice |= once & cells;
        once |= cells;
    }
    const Bits onTwo = twice & freeCells;
    const Bits onExactlyTwo = onTwo & ~thrice;
    // (cells left, reply): the cell breaks ties, as the board's order would.
    std::array<std::pair<int, int>, kMaxCells> order;
    int count = 0;
    replies.ForEach([&](int reply) {
        Bits taken = CellsOnAny(open & cellLineMask[reply]) & onExactlyTwo;
        taken.Set(reply);
        order[count++] = {(onTwo & ~taken).Count(), reply};
        return true;
    });
    std::sort(order.begin(), order.begin() + count);
    for (int i = 0; i < count; ++i) {
        if (!survives(order[i].second)) {
            refutingReplies[depth].Note(order[i].second);
            return false;
        }
    }
    return true;
}

// Whether the attacker goes on to force a line within `depth` once the
// defender has put a mark on `reply`.
//
// If the attacker can still fill a line with one mark after the reply, the
// defender's mark forces no answer (the attacker is never forced while it can
// fill a line) and HasForcingMove holds at every depth: the reply need not be
// tried at all.
template <int kWords>
bool LineSearch<kWords>::SurvivesReply(int depth, int reply, int attacker) {
    if ((Fillable(attacker) & ~cellLineMask[reply]) != 0) return true;
    // Depth 3 is judged on the line masks (SurvivesReplyAtThree).
    assert(depth >= 4);
    PutMark(reply, 1 - attacker);
    const bool survives = AttackerGoesOn(depth, reply, attacker);
    TakeMark(reply);
    return survives;
}

// ---------------------------------------------------------------------------
// Depth 3, settled from line masks without putting a mark on the board

template <int kWords>
typename LineSearch<kWords>::AtThree LineSearch<kWords>::AtThreeNow(int attacker) const {
    const int defender = 1 - attacker;
    AtThree now{};
    now.attackerOpen2 = Open(attacker, 2);
    now.attackerOpen3 = Open(attacker, 3);
    now.attackerWithinThree = WithAtLeast(attacker, size - 3);
    now.attackerTwoShort = WithExactly(attacker, size - 2);
    now.attackerFills = Fillable(attacker);
    now.attackerAny = atLeast[attacker][1];
    now.defenderAny = atLeast[defender][1];
    now.defenderTwoShort = WithExactly(defender, size - 2);
    now.defenderThreeShort = WithExactly(defender, size - 3);
    now.defenderFills = Fillable(defender);
    now.free = freeCells;
    return now;
}

// The masks as the attacker's mark on `cell` would leave them, worked out
// from the board as it stands: the lines through the cell gain one of the
// attacker's marks, which also closes them to the defender.
template <int kWords>
typename LineSearch<kWords>::AtThree LineSearch<kWords>::AtThreeAfterMark(int attacker,
                                                                          int cell) const {
    const int defender = 1 - attacker;
    const LineMask through = cellLineMask[cell];
    const LineMask noDefender = ~atLeast[defender][1];
    // The attacker's lines holding at least, or exactly, k marks after the mark.
    const auto atLeastAfter = [&](int k) {
        return WithAtLeast(attacker, k) | (through & WithAtLeast(attacker, k - 1));
    };
    const auto exactlyAfter = [&](int k) {
        return (WithExactly(attacker, k) & ~through) | (through & WithExactly(attacker, k - 1));
    };
    AtThree after{};
    after.attackerOpen2 = atLeastAfter(size - 2) & noDefender;
    after.attackerOpen3 = atLeastAfter(size - 3) & noDefender;
    after.attackerWithinThree = atLeastAfter(size - 3);
    after.attackerTwoShort = exactlyAfter(size - 2);
    after.attackerFills = exactlyAfter(size - 1) & noDefender;
    after.attackerAny = atLeast[attacker][1] | through;
    after.defenderAny = atLeast[defender][1];
    after.defenderTwoShort = WithExactly(defender, size - 2);
    after.defenderThreeShort = WithExactly(defender, size - 3);
    after.defenderFills = Fillable(defender) & ~through;
    after.free = freeCells;
    after.free.Reset(cell);
    return after;
}

// Search at depth 4 from steps 6 to 11, every question one level down being
// settled on the masks the mark would leave (see SearchAtThree), so that no
// trial mark is put on the board.
template <int kWords>
bool LineSearch<kWords>::SearchAtFour(int cell, int attacker, LineMask open) {
    const AtThree now = AtThreeAfterMark(attacker, cell);
    // Steps 7 and 8.
    if (ContinuingLines(open, now.free, [&](int next) { return SearchAtThree(now, next); }) < 2)
        return false;
    auto survives = [&](int reply) { return SurvivesReplyAtThree(now, reply); };
    // Step 9: the forced reply, as ForcedReply finds it after the mark.
    const LineMask threats = cellLineMask[cell] & now.attackerFills;
    if (now.defenderFills == 0 && threats != 0)
        return survives((lineBits[std::countr_zero(threats)] & now.free).First());
    // Step 10.
    return EveryReplyFails(3, now.free, open, survives);
}

// The masks after the defender's mark on `reply`: the lines through it gain
// one of the defender's marks, which closes them to the attacker.
template <int kWords>
typename LineSearch<kWords>::AtThree LineSearch<kWords>::AfterDefenderMark(const AtThree& now,
                                                                           int reply) const {
    const LineMask through = cellLineMask[reply];
    AtThree after = now;
    after.attackerOpen2 &= ~through;
    after.attackerOpen3 &= ~through;
    after.attackerFills &= ~through;
    after.defenderAny |= through;
    after.defenderFills =
        (now.defenderFills & ~through) | (through & now.defenderTwoShort & ~now.attackerAny);
    after.defenderTwoShort = (now.defenderTwoShort & ~through) | (through & now.defenderThreeShort);
    // Not read after this one mark: a depth-3 question asks about one reply.
    after.defenderThreeShort = 0;
    after.free.Reset(reply);
    return after;
}

// The masks as they would be after the attacker's mark on `cell`: the lines
// through it gain one of the attacker's marks, which also closes them to the
// defender.
template <int kWords>
typename LineSearch<kWords>::AtTwo LineSearch<kWords>::AfterMark(const AtThree& now,
                                                                 int cell) const {
    const LineMask through = cellLineMask[cell];
    const LineMask noDefender = ~now.defenderAny;
    AtTwo after{};
    after.attackerOpen2 =
        (now.attackerOpen2 & ~through) | (through & now.attackerWithinThree & noDefender);
    after.attackerFills =
        (now.attackerFills & ~through) | (through & now.attackerTwoShort & noDefender);
    after.defenderFills = now.defenderFills & ~through;
    after.defenderThreats = now.defenderTwoShort & ~(now.attackerAny | through);
    after.free = now.free;
    after.free.Reset(cell);
    return after;
}

// Search at depth 3 on the masks `now`, in Search's numbered steps, with the
// masks that the mark would leave in place of the trial mark and its
// take-back (steps 6 and 11).
template <int kWords>
bool LineSearch<kWords>::SearchAtThree(const AtThree& now, int cell) const {
    // Steps 1 to 5, and the shortcut of two lines open at depth 2, as Search.
    const LineMask open = cellLineMask[cell] & now.attackerOpen3;
    if ((open & now.attackerFills) != 0) return true;
    if (!TwoOrMore(open)) return false;
    if (TwoOrMore(open & now.attackerOpen2)) return true;

    // Step 7: a line continues when one of its free cells forces at depth 2.
    const AtTwo after = AfterMark(now, cell);
    const Bits forcing = ForcingAtTwo(after);
    int continuing = 0;
    for (LineMask lines = open; lines != 0 && continuing < 2;)
        continuing += (lineBits[PopLowest(lines)] & after.free & forcing).Any();
    // Step 8.
    if (continuing < 2) return false;

    // Step 9: the forced reply, as ForcedReply finds it after the mark.
    const LineMask threats = cellLineMask[cell] & after.attackerFills;
    if (after.defenderFills == 0 && threats != 0) {
        const int reply = (lineBits[std::countr_zero(threats)] & after.free).First();
        return SurvivesReplyAtTwo(after, reply);
    }
    // Step 10: every reply, judged at depth 2 as SurvivesReply would judge it
    // on the board.
    return EveryReplyFailsAtTwo(after);
}

// HasForcingMove at depth 3 on the masks `now`, as HasForcingMove asks it.
template <int kWords>
bool LineSearch<kWords>::HasForcingMoveAtThree(const AtThree& now) {
    if (now.attackerFills != 0) return true;
    if (CellsOnTwo(now.attackerOpen2, now.free).Any()) return true;
    return AnyCellForces(CellsOnTwo(now.attackerOpen3, now.free), 3,
                         [&](int cell) { return SearchAtThree(now, cell); });
}

// SurvivesReply at depth 3, worked out on the masks `now` as SurvivesReply
// and AttackerGoesOn would ask it with the reply on the board.
template <int kWords>
bool LineSearch<kWords>::SurvivesReplyAtThree(const AtThree& now, int reply) {
    if ((now.attackerFills & ~cellLineMask[reply]) != 0) return true;
    const AtThree after = AfterDefenderMark(now, reply);
    // The defender's direct threat through the reply dictates the answer, as
    // ForcedReply finds it; the attacker has no line to fill here.
    const LineMask threats = cellLineMask[reply] & after.defenderFills;
    if (threats != 0)
        return SearchAtThree(after, (lineBits[std::countr_zero(threats)] & after.free).First());
    return HasForcingMoveAtThree(after);
}

// The free cells where the attacker forces at depth 2: those that fill a line
// and those on two lines open at depth 2 (see Search).
template <int kWords>
typename LineSearch<kWords>::Bits LineSearch<kWords>::ForcingAtTwo(const AtTwo& after) const {
    return (CellsOnTwo(after.attackerOpen2, after.free) | CellsOnAny(after.attackerFills)) &
           after.free;
}

// SurvivesReply at depth 2. A reply off a line the attacker fills with one
// mark leaves it that line (see SurvivesReply). Otherwise the reply closes the
// lines through it to the attacker and leaves the others as they are; at
// depth 2 a cell forces exactly when it lies on two lines open at depth 2
// (see Search; filling a line is ruled out here). So: a direct threat that the
// reply makes dictates the answer, which must lie on two such lines; without
// one, any free cell on two such lines will do.
template <int kWords>
bool LineSearch<kWords>::SurvivesReplyAtTwo(const AtTwo& after, int reply) const {
    const LineMask closed = cellLineMask[reply];
    if ((after.attackerFills & ~closed) != 0) return true;
    const LineMask openAfterReply = after.attackerOpen2 & ~closed;
    // The first threatened line in the usual order dictates the answer: the
    // one free cell of it besides the reply.
    const LineMask threats = closed & after.defenderThreats;
    if (threats != 0) {
        Bits others = lineBits[std::countr_zero(threats)] & after.free;
        others.Reset(reply);
        return TwoOrMore(cellLineMask[others.First()] & openAfterReply);
    }
    // The reply's own cell lies only on closed lines, so it is never counted.
    return CellsOnTwo(openAfterReply, after.free).Any();
}

// Every reply at depth 2, all at once from the bitboards, each judged as
// SurvivesReplyAtTwo judges it:
// - a reply off one of the lines the attacker fills with one mark survives;
// - a reply that makes a direct threat of the defender dictates the answer,
//   and is judged on its own;
// - any other reply survives when two lines open at depth 2 still meet at a
//   free cell with neither line through the reply, that is when some such
//   pair of lines misses the reply.
template <int kWords>
bool LineSearch<kWords>::EveryReplyFailsAtTwo(const AtTwo& after) const {
    Bits unsettled = after.free;
    for (LineMask lines = after.attackerFills; lines != 0;)
        unsettled &= lineBits[PopLowest(lines)];
    const Bits threatening = CellsOnAny(after.defenderThreats);
    Bits onEveryPair = unsettled & ~threatening;
    // Each pair of open lines once: the first line taken out of `rest`, the
    // second from what remains.
    for (LineMask rest = after.attackerOpen2; rest != 0 && onEveryPair.Any();) {
        const Bits& one = lineBits[PopLowest(rest)];
        for (LineMask seconds = rest; seconds != 0;) {
            const Bits& other = lineBits[PopLowest(seconds)];
            if ((one & other & after.free).Any()) onEveryPair &= one | other;
        }
    }
    if (onEveryPair.Any()) return false;
    bool attackerWins = true;
    (unsettled & threatening).ForEach([&](int reply) {
        attackerWins = SurvivesReplyAtTwo(after, reply);
        return attackerWins;
    });
    return attackerWins;
}

// After the defender's mark on `reply`: a direct threat of the defender
// dictates the attacker's answer, otherwise the attacker may go on anywhere.
template <int kWords>
bool LineSearch<kWords>::AttackerGoesOn(int depth, int reply, int attacker) {
    const int answer = ForcedReply(reply, 1 - attacker);
    if (answer != kNoCell) return Search(depth, answer, attacker);
    return HasForcingMove(depth, attacker);
}

// The one cell on which the other side must block the direct threat that
// `mover` has just made through `cell`, or kNoCell: none, or the other side
// can fill a line of its own and is not forced. A direct threat is a line
// with size - 1 of the mover's marks and nothing else, so its one other cell
// is free; the first such line in the usual order gives the reply.
template <int kWords>
int LineSearch<kWords>::ForcedReply(int cell, int mover) const {
    if (Fillable(1 - mover) != 0) return kNoCell;
    const LineMask threats = cellLineMask[cell] & Fillable(mover);
    if (threats == 0) return kNoCell;
    return FreeOn(std::countr_zero(threats)).First();
}

// The free cells that lie on two or more lines open for `attacker` at
// `depth`: the only cells, besides those that fill a line, where it can force.
template <int kWords>
typename LineSearch<kWords>::Bits LineSearch<kWords>::CellsOnTwoOpenLines(int attacker,
                                                                          int depth) const {
    return CellsOnTwo(Open(attacker, depth), freeCells);
}

// Whether `forces` holds for one of `cells`. Any order gives the same answer;
// the cells that forced last at this depth are tried first (RecentCells).
template <int kWords>
template <typename Forces>
bool LineSearch<kWords>::AnyCellForces(Bits cells, int depth, Forces forces) {
    RecentCells& recent = forcingCells[depth];
    if (recent.TryFirst(cells, forces)) return true;
    bool result = false;
    cells.ForEach([&](int cell) {
        result = forces(cell);
        if (result) recent.Note(cell);
        return !result;
    });
    return result;
}

// The cells that lie on one of `lines` or more.
template <int kWords>
typename LineSearch<kWords>::Bits LineSearch<kWords>::CellsOnAny(LineMask lines) const {
    Bits cells{};
    while (lines != 0)
        cells |= lineBits[PopLowest(lines)];
    return cells;
}

// The cells of `free` that lie on two or more of `lines`.
template <int kWords>
typename LineSearch<kWords>::Bits LineSearch<kWords>::CellsOnTwo(LineMask lines,
                                                                 const Bits& free) const {
    Bits once{};
    Bits twice{};
    while (lines != 0) {
        const Bits& cells = lineBits[PopLowest(lines)];
        twice |= once & cells;
        once |= cells;
    }
    return twice & free;
}

template <int kWords>
bool LineSearch<kWords>::HasForcingMove(int depth, int attacker) {
    if (depth <= 0 || (attacker != kComputerSide && attacker != kPlayerSide)) return false;
    depth = std::min(depth, kMaxDepth);
    // A cell that fills a line forces it at every depth; any other cell needs
    // two open lines, which depth 1 never gives.
    if (Fillable(attacker) != 0) return true;
    if (depth == 1) return false;
    // At depth 2 a cell on two open lines always forces (see Search), and so
    // it does at every greater depth.
    if (CellsOnTwoOpenLines(attacker, 2).Any()) return true;
    if (depth == 2) return false;
    if (depth == 3) return HasForcingMoveAtThree(AtThreeNow(attacker));

    const bool remembers = Remembers(depth);
    AnswerTable::Question question{};
    if (remembers) {
        question = Canonical(AnswerTable::kAnyCell, attacker);
        const int known = answers->Find(question, depth);
        if (known != AnswerTable::kUnknown) return known == 1;
    }

    const bool result = AnyCellForces(CellsOnTwoOpenLines(attacker, depth), depth,
                                      [&](int cell) { return Search(depth, cell, attacker); });
    if (remembers) answers->Store(question, depth, result);
    return result;
}

template <int kWords>
int LineSearch<kWords>::ScoreCell(int cell, int level) {
    level = std::clamp(level, 0, kMaxDepth);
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

// The first cells, searched on this thread alone, tell how long the move
// takes. The cells left are shared out one at a time, in order, so that cells
// that ask the same questions are searched at about the same time and find
// each other's answers.
template <int kWords>
template <typename Work>
void LineSearch<kWords>::Spreading(std::size_t count, Work work) {
    const auto start = std::chrono::steady_clock::now();
    std::size_t next = 0;
    for (; next < count; ++next) {
        const bool spreads = spread.helpers > 0 && count - next >= 2 &&
                             std::chrono::steady_clock::now() - start >= spread.after;
        if (spreads) break;
        work(*this, next);
    }
    ShareOut(next, count, work);
}

template <int kWords>
std::vector<int> LineSearch<kWords>::ScoreCells(const std::vector<int>& cells, int level) {
    std::vector<int> scores(cells.size());
    Spreading(cells.size(), [&](LineSearch& search, std::size_t i) {
        scores[i] = search.ScoreCell(cells[i], level);
    });
    return scores;
}

template <int kWords>
std::vector<char> LineSearch<kWords>::ForcesAfterMark(const std::vector<int>& cells, int side,
                                                      int depth, const std::vector<int>* from) {
    std::vector<char> forces(cells.size(), 0);
    if (side != kComputerSide && side != kPlayerSide) return forces;
    const int other = 1 - side;
    Spreading(cells.size(), [&](LineSearch& search, std::size_t i) {
        const int cell = cells[i];
        if (!search.IsFree(cell)) return;
        search.PutMark(cell, side);
        if (from) {
            forces[i] = std::any_of(from->begin(), from->end(), [&](int start) {
                return search.CanForceLine(depth, start, other);
            });
        } else {
            forces[i] = search.HasForcingMove(depth, other);
        }
        search.TakeMark(cell);
    });
    return forces;
}

template <int kWords>
template <typename Work>
void LineSearch<kWords>::ShareOut(std::size_t from, std::size_t count, Work work) {
    if (from >= count) return;
    HelperThreads& threads = HelperThreads::Shared();
    const auto wanted = static_cast<std::size_t>(std::min(spread.helpers, threads.Started()));
    while (helpers.size() < wanted)
        helpers.push_back(std::make_unique<LineSearch>(size, Spread{}, answers));
    for (std::size_t h = 0; h < wanted; ++h)
        helpers[h]->CopyPositionFrom(*this);
    if constexpr (kRemembers) answers->BeginSharing();
    std::atomic<std::size_t> next{from};
    threads.Run([&](int thread) {
        const auto index = static_cast<std::size_t>(thread);
        if (index > wanted) return;
        LineSearch& search = index == 0 ? *this : *helpers[index - 1];
        for (std::size_t i = next++; i < count; i = next++)
            work(search, i);
    });
    if constexpr (kRemembers) answers->EndSharing();
}

}  // namespace

ThreatSearch::Spread ThreatSearch::SpreadForThisMachine() {
    return {HelperThreads::ForThisMachine(), std::chrono::microseconds(250)};
}

std::unique_ptr<ThreatSearch> ThreatSearch::Create(int size, Spread spread) {
    if (size < 1 || size > kMaxSize) {
        throw std::invalid_argument("The search holds no board of size " + std::to_string(size) +
                                    ".");
    }
    if (size * size <= kSmallCells) return std::make_unique<LineSearch<1>>(size, spread);
    return std::make_unique<LineSearch<(kMaxCells + 63) / 64>>(size, spread);
}
