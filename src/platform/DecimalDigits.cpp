#include "platform/DecimalDigits.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace DecimalDigits {

namespace {

constexpr int kMaxPow = 400;

// Powers of ten in extended precision: exact up to 10^27, within an ulp beyond.
const std::array<long double, kMaxPow + 1> &powersOfTen()
{
    static const std::array<long double, kMaxPow + 1> table = [] {
        std::array<long double, kMaxPow + 1> t{};
        long double p = 1;
        for (int i = 0; i <= kMaxPow; ++i) {
            t[size_t(i)] = i <= 27 ? p : std::pow(10.0L, static_cast<long double>(i));
            p *= 10;
        }
        return t;
    }();
    return table;
}

constexpr std::uint64_t kPow10[] = {1ull,
                                    10ull,
                                    100ull,
                                    1000ull,
                                    10000ull,
                                    100000ull,
                                    1000000ull,
                                    10000000ull,
                                    100000000ull,
                                    1000000000ull,
                                    10000000000ull,
                                    100000000000ull,
                                    1000000000000ull,
                                    10000000000000ull,
                                    100000000000000ull,
                                    1000000000000000ull,
                                    10000000000000000ull,
                                    100000000000000000ull,
                                    1000000000000000000ull,
                                    10000000000000000000ull};

} // namespace

bool Round15(double value, std::uint64_t &digits, int &exponent) { return Round(value, 15, digits, exponent); }

double ToDouble(bool negative, std::uint64_t digits, int exponent, int precision)
{
    // Digits below 2^53 and a power of ten that doubles hold exactly: one
    // rounded multiplication or division is the nearest double.
    static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const int scale = exponent - precision + 1;
    if (digits < (std::uint64_t(1) << 53) && scale >= -22 && scale <= 22) {
        const double d = double(digits);
        const double v = scale >= 0 ? d * kExact[scale] : d / kExact[-scale];
        return negative ? -v : v;
    }
    char buf[48];
    char *p = buf;
    if (negative)
        *p++ = '-';
    const auto d = std::to_chars(p, buf + 24, digits);
    p = d.ptr;
    *p++ = 'e';
    const auto e = std::to_chars(p, buf + sizeof buf, scale);
    double v = 0;
    if (d.ec != std::errc() || e.ec != std::errc() || std::from_chars(buf, e.ptr, v).ec != std::errc())
        return std::numeric_limits<double>::quiet_NaN();   // beyond the doubles
    return v;
}

// Values outside the integer method's range: extended precision, with a
// margin around the halves.
static bool roundExtended(double value, int precision, std::uint64_t &digits, int &exponent)
{
    if constexpr (std::numeric_limits<long double>::digits < 64)
        return false;
    const long double a = std::fabs(static_cast<long double>(value));
    // The binary exponent straight from the bits (frexp's for a normal value).
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    int e2 = int((bits >> 52) & 0x7FF) - 1022;
    if (e2 == -1022)
        std::frexp(value, &e2);   // subnormal
    int x = int(std::floor((e2 - 1) * 0.30102999566398119521));
    const auto &pow10 = powersOfTen();
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int k = precision - 1 - x;
        if (k > kMaxPow || -k > kMaxPow)
            return false;
        const long double m = k >= 0 ? a * pow10[size_t(k)] : a / pow10[size_t(-k)];
        // The scaled value (below 10^15 < 2^50, 64 bits of mantissa) is off
        // by at most one and a half of its last units, about 1e-4 here: a
        // fraction further than that from one half rounds as the exact value
        // does.
        const long double fraction = m - std::floor(m);
        if (std::fabs(fraction - 0.5L) < 2.5e-4L)
            return false;
        const long double n = std::floor(m + 0.5L);
        if (n >= pow10[size_t(precision)]) {
            ++x;
            continue;
        }
        if (n < pow10[size_t(precision - 1)]) {
            --x;
            continue;
        }
        digits = static_cast<std::uint64_t>(n);
        exponent = x;
        return true;
    }
    return false;
}

bool Round(double value, int precision, std::uint64_t &digits, int &exponent)
{
    if (!std::isfinite(value) || value == 0 || precision < 1 || precision > 15)
        return false;
    // value = m x 2^e exactly.
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const int biased = int((bits >> 52) & 0x7FF);
    std::uint64_t m = bits & ((std::uint64_t(1) << 52) - 1);
    int e = -1074;
    if (biased != 0) {
        m |= std::uint64_t(1) << 52;
        e = biased - 1075;
    }
    // First guess of the decimal exponent of the first digit; corrected below.
    int x = int(std::floor((63 - std::countl_zero(m) + e) * 0.30102999566398119521));
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int k = precision - 1 - x;
        // m x 10^k x 2^e in integers, when 10^k fits 64 bits and the binary
        // point lies within 128 bits: the rounding, and a true half, are exact.
        if (k < 0 || k > 19 || e >= 0 || e < -127)
            return roundExtended(value, precision, digits, exponent);
        const unsigned __int128 scaled = static_cast<unsigned __int128>(m) * kPow10[k];
        const int shift = -e;
        unsigned __int128 n = scaled >> shift;
        const unsigned __int128 rest = scaled - (n << shift);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        if (rest == half)
            return false;   // halfway: the caller's formatter decides
        if (rest > half)
            ++n;
        if (n >= kPow10[precision]) {
            ++x;
            continue;
        }
        if (n < kPow10[precision - 1]) {
            --x;
            continue;
        }
        digits = static_cast<std::uint64_t>(n);
        exponent = x;
        return true;
    }
    return false;
}

} // namespace DecimalDigits
