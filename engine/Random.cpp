#include "Random.h"

#include <ctime>
#include <random>

namespace KorvelRandom {
namespace {

std::mt19937& Generator() {
    static std::mt19937 generator;
    return generator;
}

}  // namespace

void Seed(std::uint32_t seed) {
    Generator().seed(seed);
}

void SeedFromClock() {
    Seed(static_cast<std::uint32_t>(std::time(nullptr)));
}

// mt19937 yields 32 uniform bits; dropping the lowest keeps 31 uniform bits.
std::int32_t Next() {
    return static_cast<std::int32_t>(Generator()() >> 1);
}

}  // namespace KorvelRandom
