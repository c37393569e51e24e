#pragma once

#include <vector>

// The symmetries of the board that keep every answer of the forced-line
// search, as cell permutations (row-major cell -> image cell).
//
// The search decides by "some cell" and "every cell" tests except where a
// direct threat on several lines is blocked on the first of them in the order
// row, column, main diagonal, anti-diagonal. A symmetry that keeps that order
// for every cell keeps every answer. Mirrors map rows to rows, columns to
// columns and swap the two diagonals, which keeps the order for every cell
// that lies on at most one diagonal: every cell of an even board, but not the
// centre of an odd one. The half turn keeps both diagonals. Transposition and
// the quarter turns swap rows with columns and are not exact.
namespace BoardSymmetry {

// The identity first, then the half turn, then on even boards the left-right
// and the top-bottom mirror.
std::vector<std::vector<int>> ExactSymmetries(int size);

}  // namespace BoardSymmetry
