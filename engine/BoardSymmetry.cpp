/*
 * Builds each symmetry as a table indexed by row-major cell, filled by running one image formula
 * over every column and row.
 */
#include "BoardSymmetry.h"

namespace BoardSymmetry {

std::vector<std::vector<int>> ExactSymmetries(int size) {
    auto map = [size](auto image) {
        std::vector<int> cells(static_cast<std::size_t>(size * size));
        for (int row = 0; row < size; ++row) {
            for (int col = 0; col < size; ++col)
                cells[row * size + col] = image(col, row);
        }
        return cells;
    };
    const int last = size - 1;
    // On a 3 by 3 board the half turn sends cell 1 (row 0, column 1) to (2 - 0) * 3 + (2 - 1) = 7.
    std::vector<std::vector<int>> symmetries = {
        map([size](int col, int row) { return row * size + col; }),
        map([size, last](int col, int row) { return (last - row) * size + (last - col); })};
    if (size % 2 == 0) {
        symmetries.push_back(
            map([size, last](int col, int row) { return row * size + last - col; }));
        symmetries.push_back(
            map([size, last](int col, int row) { return (last - row) * size + col; }));
    }
    return symmetries;
}

}  // namespace BoardSymmetry
