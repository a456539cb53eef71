#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "platform/Money.h"
#include "platform/Optional.h"

// Number formatting and conversion as the classic runtime did it, in one place
// for the whole program. Formatting uses the given locale's decimal separator
// (and group separator for ','), default QLocale::system().
namespace VbFormat {

// Format with a pattern: '0' digit, '#' optional digit, '.' decimal point,
// ',' grouping, '%' per cent, other characters literal; up to three sections
// "positive;negative;zero" (an empty section falls back to the first).
// Rounds half away from zero. Examples: "0.00", "0.0#", "0.0;;0", "0.0#####".
QString Format(double value, const QString &pattern, const QLocale &locale = QLocale::system());
// An absent value gives empty text.
QString Format(const OptDouble &value, const QString &pattern, const QLocale &locale = QLocale::system());

// The locale's currency form with two decimals (symbol and its place from the locale).
QString FormatCurrency(double value, const QLocale &locale = QLocale::system());
QString FormatCurrency(Money value, const QLocale &locale = QLocale::system());

// Plain text of a number with at most 15 significant digits, no grouping,
// no exponent for ordinary magnitudes (as CStr/Str gave): 0.1+0.2 -> "0.3".
QString Str15(double value, const QLocale &locale = QLocale::system());
// The same, always with '.': the form numbers are stored in.
QString NeutralText(double value);
// What TryParse reads Str15's text of the value as, made without the text:
// the value rounded to 15 significant digits (0 for either zero); nothing
// when that text is no number TryParse takes (an infinity, or a rounding
// beyond the largest double).
std::optional<double> Str15Value(double value);
// The value rounded to 1 to 15 significant digits as its general text with
// that precision reads back (QString::number(value, 'g', digits).toDouble()).
double RoundSignificant(double value, int digits);

// Reads a number written with '.' or ',' as decimal separator (either, so text
// stored under any locale reads back), optional sign, spaces trimmed; also
// accepts the locale's group separators when unambiguous. Nothing for other text.
std::optional<double> TryParse(const QString &text, const QLocale &locale = QLocale::system());
// Reads currency text: the locale's currency symbol and groups allowed.
std::optional<double> TryParseCurrency(const QString &text, const QLocale &locale = QLocale::system());

// Conversions that fail like the classic ones: throw Failure 13 (type
// mismatch) for text that is not a number, 6 (overflow) out of range.
double CDbl(const QString &text, const QLocale &locale = QLocale::system());
// Rounds half to even, as integer conversion always did.
qint16 CInt(double value);
qint16 CInt(const QString &text, const QLocale &locale = QLocale::system());
qint32 CLng(double value);
qint32 CLng(const QString &text, const QLocale &locale = QLocale::system());

// Rounds half away from zero to 'decimals' places (decimal, not binary, halves:
// 2.675 -> 2.68).
double RoundHalfAway(double value, int decimals);

} // namespace VbFormat
