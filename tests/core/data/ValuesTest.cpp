#include "core/data/Values.h"

#include "core/data/Decimal.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <cmath>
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
        {-0.0, "0"},
        {0.000012345678, "0.0000123457"},   // beyond ten decimals: rounded
        {0.123456789049, "0.123456789"},
        {-2.00000000005, "-2.0000000001"},  // a half away from zero
        {99999.9999999999, "99999.9999999999"},
        {1e15, "1000000000000000"},
        {1234567890123456.0, "1234567890123460"}, // fifteen significant digits
    };
    for (const auto &c : cases)
        EXPECT_EQ(Values::plainNumber(c.value).toStdString(), c.text) << c.value;
}

// Figures as the store holds them, of every size and up to twelve decimals, against the plain
// definition: rounded to the decimals fifteen significant digits leave (ten at most), zeros dropped.
TEST(PlainNumber, AgreesWithRoundingEveryFigureToItsPlaces)
{
    QRandomGenerator random(7);
    for (int i = 0; i < 20000; ++i) {
        const int decimals = int(random.bounded(13));
        const double scale = std::pow(10.0, int(random.bounded(17)) - 4);
        double value = std::round(random.generateDouble() * scale * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
        if (random.bounded(2))
            value = -value;
        const int integerDigits = std::fabs(value) < 1 ? 1 : int(std::floor(std::log10(std::fabs(value)))) + 1;
        QString expected = Decimal::format(value, qBound(0, 15 - integerDigits, 10));
        if (expected.contains(QLatin1Char('.'))) {
            while (expected.endsWith(QLatin1Char('0')))
                expected.chop(1);
            if (expected.endsWith(QLatin1Char('.')))
                expected.chop(1);
        }
        ASSERT_EQ(Values::plainNumber(value).toStdString(), expected.toStdString()) << value;
    }
}
