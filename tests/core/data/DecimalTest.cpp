/*
 * Checks that Decimal::round and Decimal::format agree on each RoundCase row, which gives the
 * input, the number of places, the expected double and the expected text. Halves go away from zero
 * on the decimal value, so 2.675 gives 2.68 even though its binary form lies just below the half.
 */
#include "core/data/Decimal.h"

#include <gtest/gtest.h>

using namespace kesvar;

struct RoundCase
{
    double value;
    int places;
    double expected;
    const char *text;
};

class DecimalRound : public ::testing::TestWithParam<RoundCase> {};

TEST_P(DecimalRound, HalvesAwayFromZeroOnTheDecimalValue)
{
    const RoundCase c = GetParam();
    EXPECT_DOUBLE_EQ(Decimal::round(c.value, c.places), c.expected);
    EXPECT_EQ(Decimal::format(c.value, c.places).toStdString(), c.text);
}

// 999.995 carries into a new digit and prints as 1000.00. -0.004 rounds to zero and prints without
// a minus sign. 0.1 + 0.2 prints as 0.30.
INSTANTIATE_TEST_SUITE_P(Cases, DecimalRound, ::testing::Values(
    RoundCase{2.5, 0, 3, "3"},
    RoundCase{-2.5, 0, -3, "-3"},
    RoundCase{3.14159, 2, 3.14, "3.14"},
    RoundCase{2.675, 2, 2.68, "2.68"},     // binary 2.67499999...
    RoundCase{1.005, 2, 1.01, "1.01"},
    RoundCase{-1.005, 2, -1.01, "-1.01"},
    RoundCase{0.0, 2, 0, "0.00"},
    RoundCase{-0.004, 2, 0, "0.00"},
    RoundCase{999.995, 2, 1000, "1000.00"},
    RoundCase{1234567.125, 2, 1234567.13, "1234567.13"},
    RoundCase{0.000125, 4, 0.0001, "0.0001"},
    RoundCase{0.00015, 4, 0.0002, "0.0002"},
    RoundCase{1e-20, 2, 0, "0.00"},
    RoundCase{12.0, 0, 12, "12"},
    RoundCase{0.1 + 0.2, 2, 0.3, "0.30"}));
