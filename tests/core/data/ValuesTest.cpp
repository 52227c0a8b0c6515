#include "core/data/Values.h"

#include <gtest/gtest.h>
#include <limits>

using namespace kesvar;

TEST(PlainNumber, WritesTheFigureWithoutBinaryNoise)
{
    const struct
    {
        double value;
        const char *text;
    } cases[] = {
        {2664372.62, "2664372.62"}, // 'f' with ten decimals gives 2664372.6200000001
        {-511372.62, "-511372.62"},
        {1113119.41, "1113119.41"},
        {123456789012.5, "123456789012.5"},
        {0.1 + 0.2, "0.3"},
        {0.12345678901, "0.123456789"},
        {2.5, "2.5"},
        {1000, "1000"},
        {-0.00000000001, "0"},
        {0, "0"},
        {std::numeric_limits<double>::infinity(), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Values::plainNumber(c.value).toStdString(), c.text) << c.value;
}
