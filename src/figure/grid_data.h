#pragma once
#include <cstddef>
#include <vector>

namespace figure {

// Samples of z over a rectangular grid, row-major: element (i, j) of each array is at
// i * cols + j. Row i follows y, column j follows x.
struct GridData {
    std::vector<double> x, y, z;
    int rows = 0;
    int cols = 0;

    // At least 2 × 2 samples, and rows × cols of each.
    bool valid() const {
        const auto n = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
        return rows >= 2 && cols >= 2 && x.size() == n && y.size() == n && z.size() == n;
    }
    // The x of each column (first row) and the y of each row (first column).
    std::vector<double> column_x() const {
        return std::vector<double>(x.begin(), x.begin() + cols);
    }
    std::vector<double> row_y() const {
        std::vector<double> out(rows);
        for (int i = 0; i < rows; ++i)
            out[i] = y[static_cast<std::size_t>(i) * cols];
        return out;
    }
};

}  // namespace figure
