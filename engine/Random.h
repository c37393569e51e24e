#pragma once

#include <cstdint>

// The process-wide pseudo-random generator shared by every engine. Each engine
// seeds it from the clock when it is built; tests seed it themselves so that a
// game replays exactly.
namespace KorvelRandom {

// Largest value Next() can return: 2^31 - 1.
inline constexpr std::int32_t kMax = 0x7FFFFFFF;

void Seed(std::uint32_t seed);
void SeedFromClock();  // the current time in whole seconds

// A fresh value in 0 .. kMax.
std::int32_t Next();

}  // namespace KorvelRandom
