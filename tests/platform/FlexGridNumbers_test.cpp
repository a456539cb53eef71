// A number stored as a number must read, show and parse exactly as the same
// number written as its plain text (VbFormat::Str15) would.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/FlexGridModel.h"
#include "platform/VbFormat.h"

namespace {

// Gives fixed edge values, then up to 60000 draws from generators with a fixed seed, so every run
// checks the same numbers.
std::vector<double> samples()
{
    // Besides zero of both signs, the largest double and the smallest subnormal, the list holds
    // values such as 0.1 + 0.2, whose seventeen-digit form differs from their fifteen-digit text.
    std::vector<double> v = {0.0, -0.0, 1.0, -2.5, 0.1 + 0.2, 1e-5, 1.5e20, 123456789012345.5, 100000000000000.5,
                             2.0000000000000049, 0.30000000000000004, 1234.5678, -0.000123456789012345,
                             std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                             // Halfway between two fifteen-digit numbers, exactly.
                             1.000000000000005, 0.5000000000000025, 9.999999999999995};
    std::mt19937_64 rng(15);
    std::uniform_real_distribution<double> daily(0, 5000);
    std::uniform_int_distribution<int> exp10(-30, 30);
    std::uniform_int_distribution<std::uint64_t> bits;
    for (int i = 0; i < 20000; ++i) {
        // Dividing by 7 gives everyday quantities with endless decimals. Scaling by 10 to a power
        // from -30 to 30 spreads them across magnitudes.
        v.push_back(daily(rng) / 7);
        v.push_back(daily(rng) * std::pow(10.0, exp10(rng)));
        // Random 64-bit patterns reach every exponent, subnormals included; NaN and the infinities
        // are left out.
        const double any = std::bit_cast<double>(bits(rng));
        if (std::isfinite(any))
            v.push_back(any);
    }
    return v;
}

TEST(FlexGridNumbers, ReadBackAsTheirFifteenDigitText)
{
    for (double x : samples()) {
        const auto parsed = VbFormat::TryParse(VbFormat::Str15(x));
        const auto value = VbFormat::Str15Value(x);
        // Str15Value must fail exactly when the text fails to parse, and otherwise give the same
        // double bit for bit, so negative zero and zero are told apart.
        ASSERT_EQ(value.has_value(), parsed.has_value()) << VbFormat::Str15(x).toStdString();
        if (parsed)
            ASSERT_EQ(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(*parsed))
                << VbFormat::Str15(x).toStdString();
    }
}

// Rounding to a number of significant digits as the general text reads back,
// ties between two roundings included (1.1015625 is a float, halfway at 7 digits).
TEST(FlexGridNumbers, RoundingToSignificantDigitsAsTheTextReadsBack)
{
    std::vector<double> values = samples();
    for (float f : {1.1015625f, -1.1015625f, 0.0009765625f, 2.5f, 1e-30f, 3.4e38f, 0.1f, 123456.5f, 8388608.5f})
        values.push_back(double(f));
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> diff(-300, 300);
    for (int i = 0; i < 50000; ++i)
        values.push_back(double(diff(rng)));
    for (double x : values)
        for (int digits : {7, 15}) {
            // The reference is the 'g' text with that many significant digits parsed back.
            // RoundSignificant must land on exactly the double that text names, sign of zero
            // included.
            const double expected = QString::number(x, 'g', digits).toDouble();
            ASSERT_EQ(std::bit_cast<std::uint64_t>(VbFormat::RoundSignificant(x, digits)),
                      std::bit_cast<std::uint64_t>(expected))
                << digits << " " << QString::number(x, 'g', 17).toStdString();
        }
}

TEST(FlexGridNumbers, CellsShowAndParseAsTheirText)
{
    const std::vector<double> values = samples();
    // The two models share the same formats. One receives each value as a number, the other as its
    // Str15 text, and every read of the two must agree.
    FlexGridModel asNumber, asText;
    for (FlexGridModel *m : {&asNumber, &asText}) {
        m->setCols(5);
        m->setFixedRows(1);
        m->setRows(2);
        m->setColFormat(1, "0.00");
        m->setColFormat(2, "0.0#");
        m->setColFormat(3, "0");
        m->setColFormat(4, "0.000000");
    }
    // Every 200th sample starts a row, and column c takes the sample c places further on, wrapping
    // at the end.
    for (size_t i = 0; i < values.size(); i += 200) {
        for (int c = 0; c < 5; ++c) {
            const double x = values[(i + size_t(c)) % values.size()];
            asNumber.setNumber(1, c, x);
            asText.setText(1, c, VbFormat::Str15(x));
        }
        for (int c = 0; c < 5; ++c) {
            ASSERT_EQ(asNumber.text(1, c), asText.text(1, c));
            ASSERT_EQ(asNumber.displayText(1, c), asText.displayText(1, c)) << asText.text(1, c).toStdString();
            ASSERT_EQ(asNumber.value(1, c), asText.value(1, c));
            ASSERT_FALSE(asNumber.isEmpty(1, c));
        }
    }
    // An empty text clears a number; a heading row shows it unformatted.
    asNumber.setText(1, 1, QString());
    EXPECT_TRUE(asNumber.isEmpty(1, 1));
    EXPECT_FALSE(asNumber.value(1, 1).has_value());
    // Row 0 is the fixed heading row, so its cell shows the Str15 text although column 1 has the
    // 0.00 format.
    asNumber.setNumber(0, 1, 2.5);
    EXPECT_EQ(asNumber.displayText(0, 1), VbFormat::Str15(2.5));
}

} // namespace
