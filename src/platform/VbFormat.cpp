#include "platform/VbFormat.h"

#include <QRegularExpression>
#include <cfenv>
#include <cmath>
#include <cstdio>

#include "foundation/Failure.h"

namespace VbFormat {

namespace {

// |value| rounded half away from zero to 'decimals' places, as plain digits
// with '.' and no grouping. Works on the 15 significant digits the value is
// shown with, so decimal halves (2.675) round up as a reader expects.
QString fixedHalfAway(double absval, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (!std::isfinite(absval))
        return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", absval);
    // buf: d.dddddddddddddde[+-]XX
    QByteArray digits;
    const char *p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits.append(*p);
    const int exp = (*p == 'e') ? std::atoi(p + 1) : 0;
    if (absval == 0.0)
        digits = "0";
    int pointPos = exp + 1;             // digits before the decimal point
    const int keep = pointPos + decimals;  // significant digits kept
    if (keep < 0) {
        digits = "0";
        pointPos = 1;
    } else if (keep < digits.size()) {
        const bool up = digits[keep] >= '5';
        digits.truncate(keep);
        if (up) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[i] == '9') {
                    digits[i] = '0';
                } else {
                    digits[i] = char(digits[i] + 1);
                    break;
                }
            }
            if (i < 0) {
                digits.prepend('1');
                ++pointPos;
            }
        }
        if (digits.isEmpty()) {
            digits = "0";
            pointPos = 1;
        }
    }
    // Lay out integer and fraction parts.
    QByteArray intPart, frac;
    if (pointPos <= 0) {
        intPart = "0";
        frac = QByteArray(-pointPos, '0') + digits;
    } else if (pointPos >= digits.size()) {
        intPart = digits + QByteArray(pointPos - digits.size(), '0');
    } else {
        intPart = digits.left(pointPos);
        frac = digits.mid(pointPos);
    }
    if (frac.size() < decimals)
        frac += QByteArray(decimals - frac.size(), '0');
    frac.truncate(decimals);
    // Strip leading zeros of the integer part.
    int lead = 0;
    while (lead < intPart.size() - 1 && intPart[lead] == '0')
        ++lead;
    intPart = intPart.mid(lead);
    QString out = QString::fromLatin1(intPart);
    if (decimals > 0)
        out += QLatin1Char('.') + QString::fromLatin1(frac);
    return out;
}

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
    int first = -1, last = -1;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {
        sec.prefix = s;
        sec.percent = s.contains(QLatin1Char('%'));
        return sec;
    }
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
    if (!sec.hasDigits && !sec.point)
        return (negative ? QStringLiteral("-") : QString()) + sec.prefix + sec.suffix;
    const QString fixed = fixedHalfAway(absval, sec.maxFrac);
    QString intPart = fixed.section(QLatin1Char('.'), 0, 0);
    QString frac = fixed.contains(QLatin1Char('.')) ? fixed.section(QLatin1Char('.'), 1, 1) : QString();
    while (frac.size() > sec.minFrac && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    const bool isZero = !fixed.contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (intPart == QLatin1String("0") && sec.minInt == 0)
        intPart.clear();
    while (intPart.size() < sec.minInt)
        intPart.prepend(QLatin1Char('0'));
    if (sec.group && intPart.size() > 3) {
        const QString g = locale.groupSeparator();
        for (int i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, g);
    }
    QString out = sec.prefix + intPart;
    if (sec.point)
        out += locale.decimalPoint() + frac;
    out += sec.suffix;
    if (negative && !isZero)
        out.prepend(QLatin1Char('-'));
    return out;
}

} // namespace

QString Format(double value, const QString &pattern, const QLocale &locale)
{
    if (pattern.isEmpty())
        return Str15(value, locale);
    const QStringList parts = splitSections(pattern);
    if (value == 0.0 && parts.size() >= 3 && !parts[2].isEmpty())
        return applySection(0.0, parseSection(parts[2]), false, locale);
    if (value < 0 && parts.size() >= 2 && !parts[1].isEmpty())
        return applySection(-value, parseSection(parts[1]), false, locale);
    return applySection(std::fabs(value), parseSection(parts[0]), value < 0, locale);
}

QString Format(const OptDouble &value, const QString &pattern, const QLocale &locale)
{
    return value ? Format(*value, pattern, locale) : QString();
}

QString FormatCurrency(double value, const QLocale &locale)
{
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
    if (e >= 0)
        s = s.left(e) + QLatin1Char('E') + s.mid(e + 1);
    return s;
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
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    t.remove(QLatin1Char(' '));
    if (t.isEmpty())
        return std::nullopt;
    const qsizetype dots = t.count(QLatin1Char('.'));
    const qsizetype commas = t.count(QLatin1Char(','));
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
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negative = true;
        t = t.mid(1, t.size() - 2);
    }
    const QString sym = locale.currencySymbol(QLocale::CurrencySymbol);
    if (!sym.isEmpty())
        t.remove(sym);
    t = t.trimmed();
    bool ok = false;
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
    const double r = QLocale::c().toDouble(fixedHalfAway(std::fabs(value), decimals));
    return value < 0 ? -r : r;
}

} // namespace VbFormat
