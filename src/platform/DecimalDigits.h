#pragma once

#include <cstdint>

// The leading decimal digits of a double, found in extended precision: far
// cheaper than a general formatter, exact whenever it answers.
namespace DecimalDigits {

// The value's 15 significant digits, correctly rounded, as an integer of
// exactly 15 digits, and the decimal exponent of the first digit (1.5 gives
// 150000000000000 and 0). False for 0, infinities and NaN, and for a value
// so close to halfway between two 15-digit numbers that only exact
// arithmetic can round it: the caller then takes an exact formatter, which
// also settles how a true half is rounded.
bool Round15(double value, std::uint64_t &digits, int &exponent);
// The same with 1 to 15 significant digits.
bool Round(double value, int precision, std::uint64_t &digits, int &exponent);

// The double nearest to digits x 10^(exponent - precision + 1), as reading
// that decimal text would give it; NaN when it lies beyond the doubles.
double ToDouble(bool negative, std::uint64_t digits, int exponent, int precision);

} // namespace DecimalDigits
