#include "AnswerTable.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <new>

namespace {

constexpr std::int8_t kNoTrueDepth = 127;

// Odd 64-bit multipliers whose products spread every input bit over the high
// bits, which pick the bucket: 2^64 divided by the golden ratio (Fibonacci
// hashing), the second 64-bit prime of xxHash, and the first multiplier of
// SplitMix64's finaliser.
constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15ULL;
constexpr std::uint64_t kXxHashPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t kSplitMixMultiplier = 0xBF58476D1CE4E5B9ULL;

}  // namespace

// The two marks' sets mixed by different multipliers, so that swapping them
// moves the question elsewhere; then one xor-shift and multiply round, as in
// SplitMix64, to fold the low bits into the high ones.
std::size_t AnswerTable::Index(const Question& question) {
    std::uint64_t h = question.attacker * kGoldenRatio;
    h ^= (question.defender + static_cast<std::uint64_t>(question.cell)) * kXxHashPrime2;
    h ^= h >> 31;
    h *= kSplitMixMultiplier;
    return static_cast<std::size_t>(h >> (64 - kBucketBits));
}

class AnswerTable::BucketLock {
public:
    BucketLock(const AnswerTable& table, Bucket& bucket) : lock(bucket.lock), held(table.shared) {
        if (!held) return;
        while (lock.exchange(1, std::memory_order_acquire) != 0) {
            while (lock.load(std::memory_order_relaxed) != 0) {
            }
        }
    }
    ~BucketLock() {
        if (held) lock.store(0, std::memory_order_release);
    }
    BucketLock(const BucketLock&) = delete;
    BucketLock& operator=(const BucketLock&) = delete;

private:
    std::atomic_ref<std::uint8_t> lock;
    bool held;
};

bool AnswerTable::Holds(const Entry& entry, const Question& question) const {
    return entry.generation == generation && entry.cell == question.cell &&
           entry.attacker == question.attacker && entry.defender == question.defender;
}

int AnswerTable::Find(const Question& question, int depth) const {
    const std::size_t bucket = Index(question);
    if (!buckets) return kUnknown;
    const BucketLock lock(*this, buckets[bucket]);
    for (const Entry& entry : buckets[bucket].ways) {
        if (!Holds(entry, question)) continue;
        if (depth <= entry.falseDepth) return 0;
        if (depth >= entry.trueDepth) return 1;
        return kUnknown;
    }
    return kUnknown;
}

void AnswerTable::Store(const Question& question, int depth, bool answer) {
    assert(depth > 0 && depth < kNoTrueDepth);
    assert(question.cell >= 0 && question.cell <= kAnyCell);
    Allocate();
    const std::size_t bucket = Index(question);
    const BucketLock lock(*this, buckets[bucket]);
    Entry* ways = buckets[bucket].ways;
    Entry* entry =
        std::find_if(ways, ways + kWays, [&](const Entry& e) { return Holds(e, question); });
    if (entry == ways + kWays) {
        // A new question goes first; the one it displaces moves to the second
        // place, and the oldest is forgotten.
        for (int way = kWays - 1; way > 0; --way)
            ways[way] = ways[way - 1];
        entry = ways;
        entry->attacker = question.attacker;
        entry->defender = question.defender;
        entry->generation = generation;
        entry->cell = static_cast<std::uint8_t>(question.cell);
        entry->falseDepth = 0;
        entry->trueDepth = kNoTrueDepth;
    }
    const auto d = static_cast<std::int8_t>(depth);
    if (answer) {
        entry->trueDepth = std::min(entry->trueDepth, d);
    } else {
        entry->falseDepth = std::max(entry->falseDepth, d);
    }
}

void AnswerTable::Allocate() {
    if (buckets) return;
    // One bucket more than needed, so that a cache line's worth of them
    // starts within it.
    memory.reset(std::calloc(kBuckets + 1, sizeof(Bucket)));
    if (!memory) throw std::bad_alloc();
    const auto address = reinterpret_cast<std::uintptr_t>(memory.get());
    buckets = reinterpret_cast<Bucket*>((address + alignof(Bucket) - 1) & ~(alignof(Bucket) - 1));
}

// Allocated first, so that no thread need do it while the table is shared.
void AnswerTable::BeginSharing() {
    Allocate();
    shared = true;
}

void AnswerTable::Clear() {
    assert(!shared);
    // After the counter wraps round, an entry of long ago would look current.
    if (++generation == 0) {
        if (buckets) std::fill_n(buckets, kBuckets, Bucket{});
        generation = 1;
    }
}
