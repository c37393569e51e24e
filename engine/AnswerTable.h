#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

// Answers of the forced-line search remembered for the length of one
// computer's move, on boards of up to 64 cells, where the search can grow
// large; larger boards never search deep enough to need it.
//
// A question is the position seen from the attacker (its marks, the
// defender's marks) and a cell, or kAnyCell for "some cell forces". The key is
// the whole question, compared exactly, so an answer is never taken for
// another question's; the caller may bring the question into a canonical form
// first (a board symmetry, the two sides swapped) when that keeps the answer.
//
// The search's answers are monotone in the depth (true at d implies true at
// d + 1), so one entry per question keeps the largest depth known false and the
// smallest known true, and answers every depth outside that gap.
//
// It is small enough to stay in the processor's cache: most answers are asked
// again soon after they were found, and an entry that a collision overwrote is
// only searched again.
class AnswerTable {
public:
    static constexpr int kAnyCell = 255;
    static constexpr int kUnknown = -1;

    struct Question {
        std::uint64_t attacker;
        std::uint64_t defender;
        int cell;
    };

    // 1 true, 0 false, kUnknown when not remembered.
    int Find(const Question& question, int depth) const;
    void Store(const Question& question, int depth, bool answer);
    // Forgets every answer at once.
    void Clear();

private:
    static constexpr int kBucketBits = 13;
    static constexpr std::size_t kBuckets = std::size_t{1} << kBucketBits;
    static constexpr int kWays = 2;
    // Buckets are cleared a page at a time, when a page is first written: a
    // move that asks few questions does not pay for clearing the whole table.
    static constexpr std::size_t kPageBuckets = 64;
    static constexpr std::size_t kPages = kBuckets / kPageBuckets;

    // Plain data: a page's entries hold whatever the memory held until the
    // page is cleared.
    struct Entry {
        std::uint64_t attacker;
        std::uint64_t defender;
        std::uint32_t generation;  // entries of older moves are empty
        std::uint8_t cell;
        std::int8_t falseDepth;  // largest depth known false; depth 0 always is
        std::int8_t trueDepth;   // smallest depth known true
    };
    // One cache line: a question costs one line of memory, whichever way it
    // is found.
    struct alignas(64) Bucket {
        Entry ways[kWays];
    };
    static_assert(sizeof(Bucket) == 64, "a bucket fills one cache line");

    static_assert(kBuckets % kPageBuckets == 0 && kPages % 64 == 0);

    static std::size_t Index(const Question& question);
    bool Holds(const Entry& entry, const Question& question) const;
    bool IsCleared(std::size_t bucket) const {
        const std::size_t page = bucket / kPageBuckets;
        return (clearedPages[page / 64] >> (page % 64) & 1) != 0;
    }

    // Allocated on first use: most engines never search deep enough to need it.
    std::unique_ptr<Bucket[]> buckets;
    std::array<std::uint64_t, kPages / 64> clearedPages{};
    std::uint32_t generation = 1;
};
