/*
 * Checks the fast text routines of EngineNumberText against std::to_chars. General15 must write
 * exactly the fifteen-significant-digit general form. A SixDecimalMatch built on a target must
 * answer true exactly when a value's six-decimal fixed text equals the target's text. The samples
 * cover both zeros, every decade with its neighbouring doubles, the ends of the range, infinities,
 * NaN and random doubles. Seeded generators make every run draw the same values.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "formulation/EngineNumberText.h"

namespace {

// The reference is to_chars in general form with precision 15, the printf "%.15g" text.
std::string reference15(double v)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    return std::string(buf, res.ptr);
}

// The fixed form prints every integer digit, up to 309 for the largest double, plus seven more
// characters for the point and six decimals. Hence the large buffer.
std::string reference6(double v)
{
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    return std::string(buf, res.ptr);
}

// General15 writes from the start of buf and returns the end of its text, and that end bounds the
// string.
std::string fast15(double v)
{
    char buf[48];
    return std::string(buf, EngineNumberText::General15(v, buf));
}

// Values of every kind: the fine-tune's energies, powers of ten and their
// neighbours, fifteen-digit halves, the ends of the double range.
std::vector<double> samples()
{
    std::vector<double> v = {0.0, -0.0, 1.0, -1.0, 0.1 + 0.2, 4.0, 3.9999999999999996, 1e-5, 1e-4, 9.99999999999999e14,
                             1e15, 1e16, 123456789012345.5, 1.000000000000005, 2.0000000000000049, 0.30000000000000004,
                             std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    // The decades run from subnormals up to 1e308. 9.999999999999995 times a power sits where
    // fifteen-digit rounding carries into the next decade.
    for (int e = -320; e <= 308; ++e) {
        const double p = std::pow(10.0, e);
        for (double x : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e308), 5 * p, 9.999999999999995 * p,
                         1.5 * p, -2.25 * p})
            v.push_back(x);
    }
    // The fixed seed makes a failure reproduce on every run.
    std::mt19937_64 rng(27);
    std::uniform_real_distribution<double> energy(0, 10);
    std::uniform_int_distribution<std::uint64_t> bits;
    for (int i = 0; i < 200000; ++i) {
        v.push_back(energy(rng));
        // Sums as the fine-tune forms them.
        v.push_back(energy(rng) * energy(rng) / 7 + energy(rng) * 0.1);
        // Any 64-bit pattern is accepted, so subnormals, huge magnitudes and NaNs with other
        // payloads can all appear.
        const double any = std::bit_cast<double>(bits(rng));
        v.push_back(any);
    }
    return v;
}

TEST(EngineNumberText, FifteenDigitTextIsPrintfGeneralForm)
{
    // ASSERT stops at the first mismatch and prints the bit pattern, so the exact double can be
    // rebuilt.
    for (double v : samples())
        ASSERT_EQ(fast15(v), reference15(v)) << "bits " << std::bit_cast<std::uint64_t>(v);
}

// The range test answers as the texts do, for values around the target and
// far from it, on both sides of a rounding edge and of zero.
TEST(EngineNumberText, SixDecimalMatchAgreesWithTheTexts)
{
    std::mt19937_64 rng(6);
    // Offsets of up to 3e-6 cross several six-decimal steps on each side of the target.
    std::uniform_real_distribution<double> near(-3e-6, 3e-6);
    std::vector<double> targets = {4.0, 0.0, -0.0, 2.0000005, 1.2345675, 3e-7, -3e-7, 1e300, 12.5, 0.1 + 0.2,
                                   std::numeric_limits<double>::infinity()};
    std::uniform_real_distribution<double> energy(0, 10);
    for (int i = 0; i < 20; ++i)
        targets.push_back(energy(rng));
    for (double t : targets) {
        // One matcher is built per target and then asked about many values, so the test shows it
        // does not depend on the value it saw before.
        const EngineNumberText::SixDecimalMatch match(t);
        const std::string text = reference6(t);
        std::vector<double> values = {t, -t, 0.0, -0.0, std::nextafter(t, 1e308), std::nextafter(t, -1e308),
                                      std::numeric_limits<double>::quiet_NaN()};
        for (int i = 0; i < 2000; ++i)
            values.push_back(t + near(rng));
        // The doubles on each side of the range's edges.
        for (double edge : {std::floor(t * 1e6) / 1e6 + 5e-7, std::ceil(t * 1e6) / 1e6 - 5e-7})
            for (int k = -3; k <= 3; ++k) {
                // Each edge is a point where six-decimal rounding changes, half a step off a
                // multiple of 1e-6. For t = 2.0000005 the first edge is 2.0 + 5e-7. x steps |k|
                // doubles away from it, toward the side given by the sign of k.
                double x = edge;
                for (int s = 0; s < std::abs(k); ++s)
                    x = std::nextafter(x, k < 0 ? -1e308 : 1e308);
                values.push_back(x);
            }
        // The expected answer is the plain comparison of the two texts, and this holds for NaN and
        // the signed zeros as well.
        for (double v : values)
            ASSERT_EQ(match(v), reference6(v) == text) << "target " << text << " value " << reference15(v);
    }
}

} // namespace
