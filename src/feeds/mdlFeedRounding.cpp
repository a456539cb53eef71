#include "feeds/mdlFeedRounding.h"

#include "platform/VbFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>

namespace {

// Rounds to two decimals on the 15 significant digits, an exact half to even.
double roundTwoHalfEven(double v)
{
    if (!std::isfinite(v) || v == 0.0)
        return v;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v)); // d.dddddddddddddde±XX
    char digits[16];
    int n = 0;
    for (const char *p = buf; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits[n++] = *p;
    const int exp10 = std::atoi(std::strchr(buf, 'e') + 1);
    // Digits kept: those down to the hundredths.
    const int kept = exp10 + 1 + 2;
    if (kept >= 15) // already no finer than 1/100 at 15 digits
        return v;
    if (kept < 0)
        return 0.0 * v;
    long long whole = 0;
    for (int i = 0; i < kept; ++i)
        whole = whole * 10 + (digits[i] - '0');
    const int first = digits[kept] - '0';
    bool restZero = true;
    for (int i = kept + 1; i < 15; ++i)
        if (digits[i] != '0')
            restZero = false;
    bool up;
    if (first > 5 || (first == 5 && !restZero))
        up = true;
    else if (first < 5)
        up = false;
    else // an exact half
        up = (whole % 2) != 0;
    if (up)
        ++whole;
    const double r = double(whole) / 100.0;
    return v < 0 ? -r : r;
}

} // namespace

namespace mdlFeedRounding {

double RoundTwoAwayFromZero(double v) { return VbFormat::RoundHalfAway(v, 2); }

double RoundTwoHalfEven(double v) { return roundTwoHalfEven(v); }

QString PlainText(double v)
{
    if (v == 0.0)
        return QStringLiteral("0");
    // 15 significant digits, never an exponent.
    const int intDigits = int(std::floor(std::log10(std::fabs(v)))) + 1;
    QString s = QString::number(v, 'f', std::max(0, 15 - intDigits));
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

} // namespace mdlFeedRounding
