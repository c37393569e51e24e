#include "AnswerTable.h"

#include <algorithm>
#include <cassert>

namespace {

constexpr std::int8_t kNoTrueDepth = 127;

}  // namespace

std::size_t AnswerTable::Index(const Question& question) {
    std::uint64_t h = question.attacker * 0x9E3779B97F4A7C15ULL;
    h ^= (question.defender + static_cast<std::uint64_t>(question.cell)) * 0xC2B2AE3D27D4EB4FULL;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ULL;
    return static_cast<std::size_t>(h >> (64 - kBits));
}

bool AnswerTable::Holds(const Entry& entry, const Question& question) const {
    return entry.generation == generation_ && entry.cell == question.cell &&
           entry.attacker == question.attacker && entry.defender == question.defender;
}

int AnswerTable::Find(const Question& question, int depth) const {
    if (entries_.empty()) return kUnknown;
    const std::size_t first = Index(question) & ~std::size_t{1};
    const Entry* found = nullptr;
    for (std::size_t i = first; i < first + kWays; ++i) {
        if (Holds(entries_[i], question)) found = &entries_[i];
    }
    if (found == nullptr) return kUnknown;
    const Entry& entry = *found;
    if (depth <= entry.falseDepth) return 0;
    if (depth >= entry.trueDepth) return 1;
    return kUnknown;
}

void AnswerTable::Store(const Question& question, int depth, bool answer) {
    assert(depth > 0 && depth < kNoTrueDepth);
    assert(question.cell >= 0 && question.cell <= kAnyCell);
    if (entries_.empty()) entries_.resize(std::size_t{1} << kBits);
    const std::size_t first = Index(question) & ~std::size_t{1};
    std::size_t slot = first;
    while (slot < first + kWays && !Holds(entries_[slot], question))
        ++slot;
    if (slot == first + kWays) {
        // A new question goes first; the one it displaces moves to the second
        // place, and the oldest is forgotten.
        entries_[first + 1] = entries_[first];
        slot = first;
    }
    Entry& entry = entries_[slot];
    if (!Holds(entry, question)) {
        entry.attacker = question.attacker;
        entry.defender = question.defender;
        entry.generation = generation_;
        entry.cell = static_cast<std::uint8_t>(question.cell);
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

void AnswerTable::Clear() {
    // After the counter wraps round, an entry of long ago would look current.
    if (++generation_ == 0) {
        std::fill(entries_.begin(), entries_.end(), Entry{});
        generation_ = 1;
    }
}
