/*
 * Formats and converts numbers as the classic runtime did: pattern formatting, currency, 15-digit
 * text, lenient parsing and range-checked integer conversion. Pattern formatting goes from Format
 * through a cached Parsed, built by splitSections and parseSection, to applySection. applySection
 * rounds with fixedDigits, which works on the value's 15 significant decimal digits. RoundHalfAway
 * uses the same digits, read back as C-locale text. A function-static pattern cache and a
 * remembered locale with its decimal point persist between calls.
 */
#include "platform/VbFormat.h"

#include "platform/DecimalDigits.h"

#include <QHash>
#include <charconv>
#include <cstdint>
#include <cfenv>
#include <string>
#include <cmath>
#include <cstdio>

#include "platform/Failure.h"

namespace VbFormat {

namespace {

// |value| rounded half away from zero to 'decimals' places, as the digits of
// its integer and fraction parts. Works on the 15 significant digits the value
// is shown with, so decimal halves (2.675) round up as a reader expects.
void fixedDigits(double absval, int decimals, std::string &intPart, std::string &frac)
{
    if (decimals < 0)
        decimals = 0;
    intPart.clear();
    frac.clear();
    // Zero, infinities and NaN all give "0" and 'decimals' zeros, e.g. NaN with 2 decimals gives
    // "0" and "00".
    if (!std::isfinite(absval) || absval == 0.0) {
        intPart = "0";
        frac.assign(size_t(decimals), '0');
        return;
    }
    char buf[64];
    // Scientific form with precision 14 gives one digit before the point and 14 after, 15
    // significant in all: 2.675 becomes "2.67500000000000e+00".
    const auto res = std::to_chars(buf, buf + sizeof buf, absval, std::chars_format::scientific, 14);
    // buf: d.dddddddddddddde[+-]XX
    char digits[20];
    int nd = 0;
    const char *p = buf;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits[nd++] = *p;
    int exp = 0;
    if (p < res.ptr && *p == 'e')
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, exp);
    // Worked case: 2.675 with 2 decimals has exp 0, so pointPos is 1 and keep is 3. The digit at
    // index 3 is '5', so "267" rounds up to "268".
    int pointPos = exp + 1;                // digits before the decimal point
    const int keep = pointPos + decimals;  // significant digits kept
    std::string d(digits, size_t(nd));
    // The value lies below half of the last kept place, e.g. 0.0004 with 2 decimals (keep -1), so
    // it rounds to zero. When keep is 0 (0.005 with 2 decimals), d empties and the carry inserts
    // '1', giving 0.01.
    if (keep < 0) {
        d = "0";
        pointPos = 1;
    } else if (keep < int(d.size())) {
        // Only the magnitude is rounded, so deciding on the first dropped digit rounds half away
        // from zero for either sign.
        const bool up = d[size_t(keep)] >= '5';
        d.resize(size_t(keep));
        if (up) {
            int i = keep - 1;
            // The carry runs through trailing nines. 9.996 with 2 decimals turns "999" into "000",
            // then '1' is prepended and pointPos becomes 2, giving "10" and "00".
            for (; i >= 0; --i) {
                if (d[size_t(i)] == '9') {
                    d[size_t(i)] = '0';
                } else {
                    ++d[size_t(i)];
                    break;
                }
            }
            if (i < 0) {
                d.insert(d.begin(), '1');
                ++pointPos;
            }
        }
        if (d.empty()) {
            d = "0";
            pointPos = 1;
        }
    }
    if (pointPos <= 0) {
        intPart = "0";
        frac.assign(size_t(-pointPos), '0');
        frac += d;
    } else if (pointPos >= int(d.size())) {
        intPart = d;
        intPart.append(size_t(pointPos) - d.size(), '0');
    } else {
        intPart = d.substr(0, size_t(pointPos));
        frac = d.substr(size_t(pointPos));
    }
    if (int(frac.size()) < decimals)
        frac.append(size_t(decimals) - frac.size(), '0');
    // Leaves the fraction exactly 'decimals' digits long.
    frac.resize(size_t(decimals));
    size_t lead = 0;
    // Strips leading zeros but always keeps at least one digit.
    while (lead + 1 < intPart.size() && intPart[lead] == '0')
        ++lead;
    intPart.erase(0, lead);
}

QString fixedHalfAway(double absval, int decimals)
{
    std::string i, f;
    fixedDigits(absval, decimals, i, f);
    // With 0 decimals no point is written.
    if (!f.empty())
        i += '.' + f;
    return QString::fromLatin1(i.data(), qsizetype(i.size()));
}

// The locale's decimal separator; QLocale builds it anew at each call.
QString decimalPointOf(const QLocale &locale)
{
    // The last locale seen and its separator are kept, so repeated calls with one locale skip
    // decimalPoint().
    static QLocale last = QLocale::c();
    static QString point = QStringLiteral(".");
    if (!(locale == last)) {
        last = locale;
        point = locale.decimalPoint();
    }
    return point;
}

// minInt counts '0' before the point, minFrac counts '0' after it, and maxFrac counts both '0' and
// '#' after it.
struct Section
{
    QString prefix, suffix;
    int minInt = 0;
    int minFrac = 0, maxFrac = 0;
    bool point = false, group = false, percent = false;
    bool hasDigits = false;
};

Section parseSection(const QString &s)
{
    Section sec;
    // The digit body runs from the first to the last of "0#.,". Other characters inside that span
    // are dropped by the loop below.
    int first = -1, last = -1;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // A section with no placeholders is all prefix, taken as written.
    if (first < 0) {
        sec.prefix = s;
        sec.percent = s.contains(QLatin1Char('%'));
        return sec;
    }
    // Removes double quotes and keeps the character after a backslash as it is.
    auto literal = [](const QString &t) {
        QString out;
        for (int i = 0; i < t.size(); ++i) {
            if (t[i] == QLatin1Char('\\') && i + 1 < t.size())
                out += t[++i];
            else if (t[i] != QLatin1Char('"'))
                out += t[i];
        }
        return out;
    };
    sec.prefix = literal(s.left(first));
    sec.suffix = literal(s.mid(last + 1));
    // '%' anywhere in the section multiplies by 100, and the sign itself stays in the prefix or
    // suffix: "0%" turns 0.25 into "25%".
    sec.percent = s.contains(QLatin1Char('%'));
    const QString body = s.mid(first, last - first + 1);
    bool inFrac = false;
    for (const QChar c : body) {
        if (c == QLatin1Char('.')) {
            inFrac = true;
            sec.point = true;
        } else if (c == QLatin1Char(',')) {
            if (!inFrac)
                sec.group = true;
        } else if (c == QLatin1Char('0')) {
            sec.hasDigits = true;
            if (inFrac) {
                ++sec.minFrac;
                ++sec.maxFrac;
            } else {
                ++sec.minInt;
            }
        } else if (c == QLatin1Char('#')) {
            sec.hasDigits = true;
            if (inFrac)
                ++sec.maxFrac;
        }
    }
    return sec;
}

QStringList splitSections(const QString &pattern)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    // A ';' inside quotes or after a backslash does not split. Escapes are kept here for literal()
    // to resolve. The list always has at least one entry.
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            cur += c;
            cur += pattern[++i];
            continue;
        }
        if (c == QLatin1Char(';') && !quoted) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

QString applySection(double absval, const Section &sec, bool negative, const QLocale &locale)
{
    if (sec.percent)
        absval *= 100.0;
    // With no digits and no point only the literal text is shown, with "-" for a negative value.
    if (!sec.hasDigits && !sec.point)
        return (negative ? QStringLiteral("-") : QString()) + sec.prefix + sec.suffix;
    std::string intPart, frac;
    // Rounds to maxFrac places, then trims trailing zeros down to minFrac. With "0.0#", 1.5 gives
    // "1.5" and 1.234 gives "1.23".
    fixedDigits(absval, sec.maxFrac, intPart, frac);
    // Zero is tested after rounding, so -0.001 under "0.00" prints "0.00" without a minus.
    bool isZero = true;
    for (char c : intPart)
        if (c != '0')
            isZero = false;
    for (char c : frac)
        if (c != '0')
            isZero = false;
    while (int(frac.size()) > sec.minFrac && frac.back() == '0')
        frac.pop_back();
    // With no '0' before the point, a zero integer part vanishes: "#.00" turns 0.5 into ".50".
    if (intPart == "0" && sec.minInt == 0)
        intPart.clear();
    if (int(intPart.size()) < sec.minInt)
        intPart.insert(0, size_t(sec.minInt) - intPart.size(), '0');
    QString out;
    out.reserve(qsizetype(sec.prefix.size() + intPart.size() + frac.size() + sec.suffix.size() + 8));
    if (negative && !isZero)
        out += QLatin1Char('-');
    out += sec.prefix;
    if (sec.group && intPart.size() > 3) {
        const QString g = locale.groupSeparator();
        const size_t n = intPart.size();
        for (size_t i = 0; i < n; ++i) {
            // Inserts a separator before every third digit from the right: "1234567" becomes
            // 1,234,567, with separators before indices 1 and 4.
            if (i > 0 && (n - i) % 3 == 0)
                out += g;
            out += QLatin1Char(intPart[i]);
        }
    } else {
        out += QLatin1String(intPart.data(), qsizetype(intPart.size()));
    }
    // The separator is written even with no fraction digits, as "0." gives "3.".
    if (sec.point) {
        out += decimalPointOf(locale);
        out += QLatin1String(frac.data(), qsizetype(frac.size()));
    }
    out += sec.suffix;
    return out;
}

} // namespace

namespace {
struct Parsed
{
    Section pos, neg, zero;
    bool hasNeg = false, hasZero = false;
};

// Patterns are few and used over and over: parse each once.
const Parsed &parsed(const QString &pattern)
{
    static QHash<QString, Parsed> cache;
    auto it = cache.constFind(pattern);
    if (it != cache.cend())
        return *it;
    const QStringList parts = splitSections(pattern);
    Parsed p;
    p.pos = parseSection(parts[0]);
    // An empty or absent second section leaves negatives to the first section, with a "-" added.
    p.hasNeg = parts.size() >= 2 && !parts[1].isEmpty();
    if (p.hasNeg)
        p.neg = parseSection(parts[1]);
    p.hasZero = parts.size() >= 3 && !parts[2].isEmpty();
    if (p.hasZero)
        p.zero = parseSection(parts[2]);
    // The whole cache is dropped once it passes 256 patterns.
    if (cache.size() > 256)
        cache.clear();
    return *cache.insert(pattern, p);
}
} // namespace

QString Format(double value, const QString &pattern, const QLocale &locale)
{
    if (pattern.isEmpty())
        return Str15(value, locale);
    const Parsed &p = parsed(pattern);
    // Only an exact zero picks the zero section, not a value that rounds to zero.
    if (value == 0.0 && p.hasZero)
        return applySection(0.0, p.zero, false, locale);
    // The negative section gets the magnitude and no minus: any sign or brackets come from its own
    // literals.
    if (value < 0 && p.hasNeg)
        return applySection(-value, p.neg, false, locale);
    return applySection(std::fabs(value), p.pos, value < 0, locale);
}

QString Format(const OptDouble &value, const QString &pattern, const QLocale &locale)
{
    return value ? Format(*value, pattern, locale) : QString();
}

QString FormatCurrency(double value, const QLocale &locale)
{
    // Rounding to cents first makes decimal halves go up, e.g. 2.675 gives 2.68.
    return locale.toCurrencyString(RoundHalfAway(value, 2), locale.currencySymbol(QLocale::CurrencySymbol), 2);
}

QString FormatCurrency(Money value, const QLocale &locale) { return FormatCurrency(value.toDouble(), locale); }

QString NeutralText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == 0.0)
        return QStringLiteral("0");
    QString s = QString::number(value, 'g', 15);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    // The 'g' form's exponent is written with a capital E, e.g. 1e20 gives "1E+20".
    if (e >= 0)
        s = s.left(e) + QLatin1Char('E') + s.mid(e + 1);
    return s;
}

std::optional<double> Str15Value(double value)
{
    // Both zeros give positive 0.0.
    if (value == 0)
        return 0.0;
    std::uint64_t digits = 0;
    int exponent = 0;
    // The fifteen digits with their exponent, read back exactly.
    if (DecimalDigits::Round15(value, digits, exponent)) {
        const double v = DecimalDigits::ToDouble(value < 0, digits, exponent, 15);
        if (std::isfinite(v))
            return v;
    }
    // Falls back to the text round trip when the digit route fails or overflows.
    return TryParse(Str15(value));
}

double RoundSignificant(double value, int digits)
{
    std::uint64_t n = 0;
    int exponent = 0;
    if (value != 0 && DecimalDigits::Round(value, digits, n, exponent)) {
        const double v = DecimalDigits::ToDouble(value < 0, n, exponent, digits);
        if (std::isfinite(v))
            return v;
    }
    return QString::number(value, 'g', digits).toDouble();
}

QString Str15(double value, const QLocale &locale)
{
    QString s = NeutralText(value);
    s.replace(QLatin1Char('.'), locale.decimalPoint());
    return s;
}

std::optional<double> TryParse(const QString &text, const QLocale &locale)
{
    Q_UNUSED(locale);
    QString t = text.trimmed();
    // Removes no-break and narrow no-break spaces used as group separators.
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    t.remove(QLatin1Char(' '));
    if (t.isEmpty())
        return std::nullopt;
    const qsizetype dots = t.count(QLatin1Char('.'));
    const qsizetype commas = t.count(QLatin1Char(','));
    // "1.234,5" drops its dots and reads as 1234.5, while "1,234.5" drops its commas.
    if (dots && commas) {
        // The last separator is the decimal one, the other groups digits.
        const bool commaDecimal = t.lastIndexOf(QLatin1Char(',')) > t.lastIndexOf(QLatin1Char('.'));
        t.remove(commaDecimal ? QLatin1Char('.') : QLatin1Char(','));
        if (commaDecimal)
            t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (commas == 1) {
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (commas > 1) {
        t.remove(QLatin1Char(','));
    } else if (dots > 1) {
        t.remove(QLatin1Char('.'));
    }
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    // A '+' after the leading sign is accepted only with an exponent.
    if (t.isEmpty() || (t.contains(QLatin1Char('+')) && !t.contains(QLatin1Char('e'), Qt::CaseInsensitive)))
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<double> TryParseCurrency(const QString &text, const QLocale &locale)
{
    QString t = text.trimmed();
    bool negative = false;
    // Accounting brackets mark a negative amount: "(5.00)" gives -5.
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negative = true;
        t = t.mid(1, t.size() - 2);
    }
    const QString sym = locale.currencySymbol(QLocale::CurrencySymbol);
    if (!sym.isEmpty())
        t.remove(sym);
    t = t.trimmed();
    bool ok = false;
    // The locale's own reading comes first, and TryParse handles the rest.
    double v = locale.toDouble(t, &ok);
    if (!ok) {
        const auto p = TryParse(t, locale);
        if (!p)
            return std::nullopt;
        v = *p;
    }
    return negative ? -v : v;
}

double CDbl(const QString &text, const QLocale &locale)
{
    const auto v = TryParse(text, locale);
    if (!v)
        throw Failure::TypeMismatch(QStringLiteral("'%1' is not a number").arg(text));
    return *v;
}

namespace {
double roundHalfEven(double v)
{
    // The rounding mode is saved and restored around nearbyint. Under FE_TONEAREST it rounds
    // halves to even: 2.5 gives 2 and 3.5 gives 4.
    const int old = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(old);
    return r;
}
} // namespace

qint16 CInt(double value)
{
    const double r = roundHalfEven(value);
    // The range is checked after rounding: 32767.4 gives 32767, but 32767.5 rounds to 32768 and
    // overflows. NaN fails the finiteness test.
    if (!std::isfinite(r) || r < -32768.0 || r > 32767.0)
        throw Failure::Overflow(QString::number(value));
    return qint16(r);
}

qint16 CInt(const QString &text, const QLocale &locale) { return CInt(CDbl(text, locale)); }

qint32 CLng(double value)
{
    const double r = roundHalfEven(value);
    if (!std::isfinite(r) || r < -2147483648.0 || r > 2147483647.0)
        throw Failure::Overflow(QString::number(value));
    return qint32(r);
}

qint32 CLng(const QString &text, const QLocale &locale) { return CLng(CDbl(text, locale)); }

double RoundHalfAway(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    // Rounds the magnitude as text and reads it back in the C locale, where '.' is the separator.
    const double r = QLocale::c().toDouble(fixedHalfAway(std::fabs(value), decimals));
    return value < 0 ? -r : r;
}

} // namespace VbFormat
