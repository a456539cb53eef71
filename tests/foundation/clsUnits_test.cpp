/*
 * Checks clsUnits' weight conversions. Each one takes and returns OptDouble and is called through
 * a const member pointer, so a table can drive them all. The tests compare worked values against
 * known factors, require bit-exact agreement with the formulas written in the converter's order of
 * operations, and check that an absent input stays absent while zero stays zero.
 */
#include <gtest/gtest.h>

#include "foundation/clsUnits.h"

namespace {

using Conv = OptDouble (clsUnits::*)(OptDouble) const;

struct Case
{
    const char *name;
    Conv f;
    double in;
    double expected;
    double tolerance;  // 0 = exact to the last bit
};

TEST(clsUnits, WorkedExamples)
{
    // Rows with tolerance 0 must match exactly. The others allow for rounding in the constants;
    // for example, 28.3495 grams is only close to one ounce.
    const Case cases[] = {
        {"KgToLb 1", &clsUnits::cvKgToLb, 1, 2.20462262184878, 0},
        {"LbToKg LB", &clsUnits::cvLbToKg, 2.20462262184878, 1, 0},
        {"GramToOnce 28.3495", &clsUnits::cvGramToOnce, 28.3495, 1, 1e-14},
        {"KgToOnce 1", &clsUnits::cvKgToOnce, 1, 35.2739907229404, 1e-12},
        {"PerKgToPerLb 2.2046", &clsUnits::cvPerKgToPerLb, 2.2046, 1, 1e-4},
        {"PerLbToPerKg 1", &clsUnits::cvPerLbToPerKg, 1, 2.20462262184878, 0},
        {"KgToGram", &clsUnits::cvKgToGram, 1.25, 1250, 0},
        {"GramToKg", &clsUnits::cvGramToKg, 1250, 1.25, 0},
        {"OnceToKg", &clsUnits::cvOnceToKg, 35.2739907229404, 1, 1e-15},
        {"OnceToGram", &clsUnits::cvOnceToGram, 1, 28.3495, 1e-9},
        {"GramToLb 1000", &clsUnits::cvGramToLb, 1000, 2.20462262184878, 0},
        {"LbToGram", &clsUnits::cvLbToGram, 2.20462262184878, 1000, 1e-12},
        {"MgToOnce 1000", &clsUnits::cvMgToOnce, 1000, 0.0352739907229404, 0},
    };
    clsUnits u;
    for (const Case &c : cases) {
        // Calls the converter through its member pointer on the single instance.
        const OptDouble r = (u.*c.f)(c.in);
        ASSERT_TRUE(r.has_value()) << c.name;
        if (c.tolerance == 0)
            EXPECT_EQ(*r, c.expected) << c.name;
        else
            EXPECT_NEAR(*r, c.expected, c.tolerance) << c.name;
    }
}

// Floating point is not associative, so v*1000*OzPerGram can differ in the last bit from
// v*(1000*OzPerGram). Each expectation therefore repeats the converter's exact order. The last two
// lines check that the milligram and gram routes land on identical doubles.
TEST(clsUnits, FormulasKeepTheirOrderOfOperations)
{
    clsUnits u;
    const double v = 0.7;
    EXPECT_EQ(*u.cvKgToOnce(v), v * 1000 * clsUnits::OzPerGram);
    EXPECT_EQ(*u.cvOnceToKg(v), v / clsUnits::OzPerGram / 1000);
    EXPECT_EQ(*u.cvMgToOnce(v), v / 1000 * clsUnits::OzPerGram);
    EXPECT_EQ(*u.cvGramToLb(v), v / 1000 * clsUnits::LbPerKg);
    EXPECT_EQ(*u.cvLbToGram(v), v / clsUnits::LbPerKg * 1000);
    EXPECT_EQ(*u.cvGramPerKgToOncePerLb(v), v * clsUnits::OzPerGram / clsUnits::LbPerKg);
    EXPECT_EQ(*u.cvOncePerLbToGramPerKg(v), v / clsUnits::OzPerGram * clsUnits::LbPerKg);
    EXPECT_EQ(*u.cvMgToOnce(1000), *u.cvGramToOnce(1));
    EXPECT_EQ(*u.cvGramToLb(1000), *u.cvKgToLb(1));
}

TEST(clsUnits, AbsentStaysAbsentAndZeroStaysZero)
{
    // Covers the two per-kilogram and per-pound ratio converters as well, which WorkedExamples
    // does not include.
    const Conv all[] = {&clsUnits::cvGramToLb,  &clsUnits::cvLbToGram,   &clsUnits::cvLbToKg,
                        &clsUnits::cvPerKgToPerLb, &clsUnits::cvPerLbToPerKg, &clsUnits::cvGramPerKgToOncePerLb,
                        &clsUnits::cvOncePerLbToGramPerKg, &clsUnits::cvKgToGram, &clsUnits::cvKgToOnce,
                        &clsUnits::cvGramToKg, &clsUnits::cvOnceToGram, &clsUnits::cvOnceToKg,
                        &clsUnits::cvGramToOnce, &clsUnits::cvMgToOnce, &clsUnits::cvKgToLb};
    clsUnits u;
    for (Conv f : all) {
        // std::nullopt must pass through as absent, never as 0.
        EXPECT_FALSE((u.*f)(std::nullopt).has_value());
        const OptDouble z = (u.*f)(0.0);
        ASSERT_TRUE(z.has_value());
        EXPECT_EQ(*z, 0.0);
    }
}

} // namespace
