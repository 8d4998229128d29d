// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

// Fixed-capacity arrays indexed from 1, as the analysis record numbers SBUs,
// criteria and pairs. An index outside 1..capacity throws std::out_of_range
// instead of touching memory that is not there.

namespace qdv {

// Count limited to 0..capacity, so that loops over a damaged count stay
// inside the arrays.
constexpr int rowsWithin(int count, int capacity) {
    return std::clamp(count, 0, capacity);
}

template <typename T, int N> class Array1 {
public:
    static constexpr int capacity = N;

    Array1() = default;
    explicit Array1(const T& fill) { m_items.fill(fill); }

    T& operator()(int i) { return m_items[check(i)]; }
    const T& operator()(int i) const { return m_items[check(i)]; }
    void fill(const T& v) { m_items.fill(v); }

    friend bool operator==(const Array1& a, const Array1& b) { return a.m_items == b.m_items; }

private:
    static std::size_t check(int i) {
        if (i < 1 || i > N)
            throw std::out_of_range("index " + std::to_string(i) + " outside 1.." +
                                    std::to_string(N));
        return static_cast<std::size_t>(i - 1);
    }
    std::array<T, N> m_items{};
};

template <typename T, int Rows, int Cols> class Matrix1 {
public:
    static constexpr int rows = Rows;
    static constexpr int cols = Cols;

    Matrix1() = default;
    explicit Matrix1(const T& fill) { m_items.fill(fill); }

    T& operator()(int r, int c) { return m_items[check(r, c)]; }
    const T& operator()(int r, int c) const { return m_items[check(r, c)]; }
    void fill(const T& v) { m_items.fill(v); }

    friend bool operator==(const Matrix1& a, const Matrix1& b) { return a.m_items == b.m_items; }

private:
    static std::size_t check(int r, int c) {
        if (r < 1 || r > Rows || c < 1 || c > Cols)
            throw std::out_of_range("cell (" + std::to_string(r) + ", " + std::to_string(c) +
                                    ") outside the matrix");
        return static_cast<std::size_t>((r - 1) * Cols + (c - 1));
    }
    std::array<T, Rows * Cols> m_items{};
};

} // namespace qdv
