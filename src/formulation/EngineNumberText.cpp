/*
 * Writes doubles as 15-significant-digit general text and as six-decimal fixed text, and tests
 * whether a value's six-decimal text equals a target's. General15 lays out by hand the digits and
 * exponent that DecimalDigits::Round15 gives, and falls back to std::to_chars when Round15 fails.
 * SixDecimalMatch runs two binary searches once, in its constructor, to find the lowest and
 * highest order-preserving bit keys of doubles whose text matches the target's. Each later call is
 * then a key range test, and a non-finite target falls back to comparing texts.
 */
#include "formulation/EngineNumberText.h"

#include "platform/DecimalDigits.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace EngineNumberText {

namespace {

std::size_t slowGeneral15(double value, char *out)
{
    const auto res = std::to_chars(out, out + 32, value, std::chars_format::general, 15);
    return std::size_t(res.ptr - out);
}

// Setting the sign bit lifts every positive above every negative, and inverting a negative's bits
// gives larger magnitudes smaller keys, so key order is numeric order.
std::uint64_t orderedKey(double v)
{
    const auto bits = std::bit_cast<std::uint64_t>(v);
    // Negative values in reverse, below the positive ones; -0 just below +0.
    return (bits >> 63) ? ~bits : bits | (std::uint64_t(1) << 63);
}

// Undoes orderedKey: a set top bit marks a positive, whose top bit is cleared; any other key is
// inverted back.
double fromOrderedKey(std::uint64_t key)
{
    const std::uint64_t bits = (key >> 63) ? key & ~(std::uint64_t(1) << 63) : ~key;
    return std::bit_cast<double>(bits);
}

bool sameSixDecimals(double v, std::string_view target)
{
    char buf[400];
    return std::string_view(buf, SixDecimals(v, buf)) == target;
}

} // namespace

std::size_t General15(double value, char *out)
{
    std::uint64_t n = 0;
    int x = 0;
    // As the layout below reads them, n holds up to fifteen digits and x is the power of ten of
    // the first digit.
    if (!DecimalDigits::Round15(value, n, x))
        return slowGeneral15(value, out);

    // The fifteen digits two at a time: 7 from the high part, 8 from the low.
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    // A 16-byte copy from d + x + 1 reaches at most d[30] when x is 14, so 32 bytes keep every
    // copy in bounds.
    char d[32] = {};   // the digits, then room for fixed-size copies
    std::uint32_t lo = std::uint32_t(n % 100000000u);
    std::uint32_t hi = std::uint32_t(n / 100000000u);
    // For n = 123456789012345, lo = 89012345 fills d[7..14] and hi = 1234567 fills d[1..6],
    // leaving 1 for d[0].
    for (int i = 14; i >= 7; i -= 2) {
        const std::uint32_t pair = lo % 100;
        lo /= 100;
        std::memcpy(d + i - 1, kPairs + 2 * pair, 2);
    }
    for (int i = 6; i >= 1; i -= 2) {
        const std::uint32_t pair = hi % 100;
        hi /= 100;
        std::memcpy(d + i - 1, kPairs + 2 * pair, 2);
    }
    d[0] = char('0' + hi);
    int nd = 15;
    while (nd > 1 && d[nd - 1] == '0')
        --nd;

    char *p = out;
    if (value < 0)
        *p++ = '-';
    // Matches %g: x = -1 gives "0.3" through the last branch, and x = -5 gives "1e-05" through the
    // exponent branch.
    if (x >= 0 && x < 15) {
        // The common form: whole digits, then the fraction when there is one.
        std::memcpy(p, d, 16);
        p += x + 1;
        if (nd > x + 1) {
            *p++ = '.';
            std::memcpy(p, d + x + 1, 16);
            p += nd - x - 1;
        }
    } else if (x < -4 || x >= 15) {
        *p++ = d[0];
        if (nd > 1) {
            *p++ = '.';
            std::memcpy(p, d + 1, 16);
            p += nd - 1;
        }
        *p++ = 'e';
        *p++ = x < 0 ? '-' : '+';
        const int ax = x < 0 ? -x : x;
        if (ax >= 100)
            *p++ = char('0' + ax / 100);
        *p++ = char('0' + ax / 10 % 10);
        *p++ = char('0' + ax % 10);
    } else {
        *p++ = '0';
        *p++ = '.';
        for (int i = 0; i < -x - 1; ++i)
            *p++ = '0';
        std::memcpy(p, d, 16);
        p += nd;
    }
    return std::size_t(p - out);
}

std::size_t SixDecimals(double value, char *out)
{
    const auto res = std::to_chars(out, out + 400, value, std::chars_format::fixed, 6);
    return std::size_t(res.ptr - out);
}

SixDecimalMatch::SixDecimalMatch(double target) : m_target(target)
{
    if (!std::isfinite(target)) {
        m_byText = true;
        return;
    }
    char buf[400];
    const std::string_view text(buf, SixDecimals(target, buf));
    const auto same = [&](std::uint64_t key) { return sameSixDecimals(fromOrderedKey(key), text); };
    // The search spans finite doubles only, from -DBL_MAX to DBL_MAX.
    const std::uint64_t first = orderedKey(-std::numeric_limits<double>::max());
    const std::uint64_t last = orderedKey(std::numeric_limits<double>::max());
    const std::uint64_t t = orderedKey(target);
    // Lowest key of the range: 'a' is outside it (or the first key), 'b' inside.
    std::uint64_t a = first, b = t;
    if (same(a)) {
        b = a;
    } else {
        // Invariant: a does not match and b does; the target always matches itself, so b can start
        // at t.
        while (b - a > 1) {
            const std::uint64_t mid = a + (b - a) / 2;
            (same(mid) ? b : a) = mid;
        }
    }
    m_lo = b;
    a = t;
    b = last;
    if (same(b)) {
        a = b;
    } else {
        while (b - a > 1) {
            const std::uint64_t mid = a + (b - a) / 2;
            (same(mid) ? a : b) = mid;
        }
    }
    m_hi = a;
}

bool SixDecimalMatch::operator()(double value) const
{
    if (m_byText) {
        char a[400], b[400];
        return std::string_view(a, SixDecimals(value, a)) == std::string_view(b, SixDecimals(m_target, b));
    }
    // A NaN's text never equals a finite target's.
    if (std::isnan(value))
        return false;
    const std::uint64_t key = orderedKey(value);
    return key >= m_lo && key <= m_hi;
}

} // namespace EngineNumberText
