#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <concepts>
#include <cstdint>

// Takes the lowest set bit out of `bits` and answers its index; `bits` must
// not be 0. Every walk over the bits of a mask goes through it:
//     while (bits != 0) Visit(PopLowest(bits));
template <std::unsigned_integral Word>
int PopLowest(Word& bits) {
    assert(bits != 0);
    const int index = std::countr_zero(bits);
    bits &= bits - 1;
    return index;
}

// A set of cells of a board of up to 64 * kWords cells, one bit per cell in
// row-major order: the search's bitboard. A plain value, cheap to copy; the
// word count is fixed at compile time, so every operation is a short loop the
// compiler unrolls.
template <int kWords>
class CellSet {
public:
    static_assert(kWords >= 1);
    static constexpr int kCapacity = 64 * kWords;

    void Set(int cell) { words[Word(cell)] |= Bit(cell); }
    void Reset(int cell) { words[Word(cell)] &= ~Bit(cell); }
    bool Test(int cell) const { return (words[Word(cell)] & Bit(cell)) != 0; }
    bool Any() const {
        std::uint64_t any = 0;
        for (const std::uint64_t word : words)
            any |= word;
        return any != 0;
    }
    int Count() const {
        int count = 0;
        for (const std::uint64_t word : words)
            count += std::popcount(word);
        return count;
    }
    // The lowest cell of the set; the set must not be empty.
    int First() const {
        for (int w = 0; w < kWords; ++w) {
            if (words[w] != 0) return 64 * w + std::countr_zero(words[w]);
        }
        assert(false && "First of an empty cell set");
        return 0;
    }
    // Calls visit(cell) for each cell in ascending order while it answers
    // true; answers false when a visit stopped the walk.
    template <typename Visit>
    bool ForEach(Visit visit) const {
        for (int w = 0; w < kWords; ++w) {
            for (std::uint64_t word = words[w]; word != 0;) {
                if (!visit(64 * w + PopLowest(word))) return false;
            }
        }
        return true;
    }
    // The set's first 64 cells as one word: the whole set on a small board.
    std::uint64_t LowWord() const { return words[0]; }

    CellSet& operator&=(const CellSet& other) {
        for (int w = 0; w < kWords; ++w)
            words[w] &= other.words[w];
        return *this;
    }
    CellSet& operator|=(const CellSet& other) {
        for (int w = 0; w < kWords; ++w)
            words[w] |= other.words[w];
        return *this;
    }
    friend CellSet operator&(CellSet a, const CellSet& b) { return a &= b; }
    friend CellSet operator|(CellSet a, const CellSet& b) { return a |= b; }
    // Every cell not in the set, up to the capacity: callers intersect it with
    // a set of cells on the board.
    friend CellSet operator~(CellSet a) {
        for (std::uint64_t& word : a.words)
            word = ~word;
        return a;
    }
    bool operator==(const CellSet&) const = default;

private:
    static int Word(int cell) {
        assert(cell >= 0 && cell < kCapacity);
        return cell >> 6;
    }
    static std::uint64_t Bit(int cell) { return std::uint64_t{1} << (cell & 63); }

    std::array<std::uint64_t, kWords> words{};
};
