/*
 * Table-checks readInteger and readFloating: surrounding blanks are skipped, reading stops at the
 * first character that cannot extend the number, and text with no number reads as 0.
 */
#include "widgets/number_readers.h"

#include <gtest/gtest.h>

#include <limits>

#include "test_case.h"

namespace widgets {

TEST(NumberReaders, IntegerAndFloatingPointReading) {
    const TestCase<const char*, int64_t> integers[] = {
        {"", 0},    {"   ", 0},   {"  42  ", 42}, {"-17", -17}, {"+8", 8},
        {"1e2", 1}, {"12.9", 12}, {"- 5", 0},     {"x9", 0},    {"99999", 99999},
    };
    for (const auto& c : integers) EXPECT_EQ(readInteger(c.in), c.out) << '"' << c.in << '"';
    // 65537 is 65536 + 1, so its low 16 bits are 1.
    EXPECT_EQ(static_cast<int16_t>(readInteger("65537")), 1) << "low 16 bits";

    // An e with no exponent digits is dropped, so "1e-" reads as 1.
    const TestCase<const char*, double> floats[] = {
        {"", 0},   {"  1e2 ", 100}, {"-2.5", -2.5}, {".5", 0.5},    {"5.", 5},
        {"1e", 1}, {"1e-", 1},      {"1e+3", 1000}, {"2E-2", 0.02}, {"-", 0},
        {"e5", 0}, {"3-4", 3},      {"1.5.5", 1.5},
    };
    for (const auto& c : floats) EXPECT_DOUBLE_EQ(readFloating(c.in), c.out) << '"' << c.in << '"';
    EXPECT_EQ(readFloating("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(readFloating("1e-999"), 0.0);
}

}  // namespace widgets
