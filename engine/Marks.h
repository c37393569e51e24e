#pragma once

// The byte each cell of the board holds. Only kFree is free; any other byte
// than these three belongs to neither side.
namespace KorvelMarks {

inline constexpr char kFree = 'F';
inline constexpr char kPlayer = 'P';
inline constexpr char kComputer = 'C';

}  // namespace KorvelMarks
