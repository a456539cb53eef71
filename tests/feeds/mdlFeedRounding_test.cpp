/*
 * Tests three helpers. Two-decimal rounding sends halves away from zero, judged on the decimal
 * value as typed. Snapshot rounding sends exact halves to the even digit. Plain text prints no
 * exponent and no trailing zeros.
 */
#include <gtest/gtest.h>

#include "feeds/mdlFeedRounding.h"

using namespace mdlFeedRounding;

TEST(FeedRounding, TwoDecimalsHalvesAwayFromZeroOnTheTypedValue)
{
    struct Case { double in, out; };
    const Case cases[] = {
        {12.3449, 12.34}, {0.126, 0.13}, {7, 7}, {2.34567, 2.35},
        {2.345, 2.35},    // stored as 2.34499..., still the half it was typed as
        {-2.345, -2.35}, {1.005, 1.01}, {0.004, 0}, {123456789.125, 123456789.13},
        {1e-9, 0}, {0, 0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(RoundTwoAwayFromZero(c.in), c.out) << c.in;
}

// Only exact halves differ from the other rounding: 0.125 and 2.345 drop to the even digit, while
// 0.135 and 2.355 rise to it. Non-halves such as 12.346 round to nearest as usual.
TEST(FeedRounding, SnapshotRoundingSendsExactHalvesToEven)
{
    struct Case { double in, out; };
    const Case cases[] = {
        {0.125, 0.12}, {0.135, 0.14}, {2.345, 2.34}, {2.355, 2.36},
        {12.341, 12.34}, {12.344, 12.34}, {12.346, 12.35}, {-0.125, -0.12},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(RoundTwoHalfEven(c.in), c.out) << c.in;
}

// The last check shows that two values one hundredth apart still give different texts.
TEST(FeedRounding, PlainTextHasNoTrailingZerosOrExponent)
{
    EXPECT_EQ(PlainText(88), "88");
    EXPECT_EQ(PlainText(12.3), "12.3");
    EXPECT_EQ(PlainText(0.23), "0.23");
    EXPECT_EQ(PlainText(0), "0");
    EXPECT_EQ(PlainText(-0.0), "0");
    EXPECT_EQ(PlainText(-1.5), "-1.5");
    EXPECT_EQ(PlainText(1234567.89), "1234567.89");
    EXPECT_EQ(PlainText(1e20), "100000000000000000000");
    EXPECT_NE(PlainText(12.34), PlainText(12.35));
}
