#pragma once

#include <cstddef>
#include <cstdint>

// The two number texts the three-feed fine-tune compares, made fast: it
// forms them at every iteration of every three-feed combination.
namespace EngineNumberText {

// Writes the shortest general form of the value with at most 15 significant
// digits (as printf's "%.15g" in the C locale: "0.3", "1e-05", "1.5e+20")
// into out, which holds at least 48 characters; returns its length.
std::size_t General15(double value, char *out);

// Whether a value's text with six decimals ("0.000000" pattern, rounded,
// "-0.000000" for a small negative value) equals the target's. The doubles
// that share one such text form one unbroken range, found once for the
// target, so each test is two comparisons.
class SixDecimalMatch
{
public:
    explicit SixDecimalMatch(double target);
    bool operator()(double value) const;

private:
    bool m_byText = false;     // a target that is no finite number: compare texts
    double m_target = 0;
    std::uint64_t m_lo = 0;    // ordered keys of the first and last double of the range
    std::uint64_t m_hi = 0;
};

// The six-decimal text itself ("%.6f"), into out (at least 400 characters);
// returns its length.
std::size_t SixDecimals(double value, char *out);

} // namespace EngineNumberText
