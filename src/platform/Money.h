#pragma once

#include <QtGlobal>
#include <cmath>

// A money amount: signed 64-bit fixed point with four decimal places, so
// costs add up exactly.
class Money
{
public:
    constexpr Money() = default;
    static constexpr Money fromRaw(qint64 tenThousandths) { Money m; m.m_raw = tenThousandths; return m; }
    // Rounds half away from zero to four decimals.
    static Money fromDouble(double v) { return fromRaw(qint64(std::llround(v * 10000.0))); }

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / 10000.0; }

    constexpr Money operator+(Money o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Money operator-(Money o) const { return fromRaw(m_raw - o.m_raw); }
    Money &operator+=(Money o) { m_raw += o.m_raw; return *this; }
    Money &operator-=(Money o) { m_raw -= o.m_raw; return *this; }
    constexpr bool operator==(const Money &) const = default;
    constexpr auto operator<=>(const Money &) const = default;

private:
    qint64 m_raw = 0;
};
