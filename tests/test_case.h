// Table-driven tests: a case pairs an input with the output it must give.
#pragma once

#include <gtest/gtest.h>

template <class In, class Out>
struct TestCase {
    In in;
    Out out;
};

// Checks every row of a table of TestCases: f(row.in) must equal row.out. A
// failure prints the row's number and its input, so the failing row is found at once.
template <class Table, class F>
void expectTable(const Table& table, F f) {
    int number = 0;
    for (const auto& row : table) {
        EXPECT_EQ(f(row.in), row.out)
            << "row " << number << ", input " << ::testing::PrintToString(row.in);
        ++number;
    }
}
