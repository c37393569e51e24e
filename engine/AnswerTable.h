#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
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

    AnswerTable() = default;
    // Its buckets point into its own memory, and other threads may be using
    // it: it stays where it was made.
    AnswerTable(const AnswerTable&) = delete;
    AnswerTable& operator=(const AnswerTable&) = delete;

    // 1 true, 0 false, kUnknown when not remembered.
    int Find(const Question& question, int depth) const;
    void Store(const Question& question, int depth, bool answer);
    // Forgets every answer at once. Never while shared.
    void Clear();

    // Between these two calls several threads may find and store answers at
    // once: each question's bucket is locked for the length of one call.
    // Outside them the table is one thread's, and no lock is taken.
    void BeginSharing();
    void EndSharing() { shared = false; }

private:
    static constexpr int kBucketBits = 13;
    static constexpr std::size_t kBuckets = std::size_t{1} << kBucketBits;
    static constexpr int kWays = 2;

    // Plain data, all zero when new: generation 0 is no move's, so a zero
    // entry holds no answer.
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
        std::uint8_t lock;  // 1 while a thread holds the bucket; used through atomic_ref
    };
    static_assert(sizeof(Bucket) == 64, "a bucket fills one cache line");

    // Holds a bucket's lock for as long as it lives, when the table is shared.
    class BucketLock;

    static std::size_t Index(const Question& question);
    bool Holds(const Entry& entry, const Question& question) const;
    void Allocate();

    struct FreeMemory {
        void operator()(void* memory) const { std::free(memory); }
    };
    // Allocated on first use, as zeroed memory, which the system hands out a
    // page at a time as it is first touched: most engines never search deep
    // enough to need the table, and a move that asks few questions touches
    // little of it.
    std::unique_ptr<void, FreeMemory> memory;
    Bucket* buckets = nullptr;  // in `memory`, aligned to a cache line
    std::uint32_t generation = 1;
    bool shared = false;
};
