#pragma once

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QString>

namespace ruvtest {

// One creation date, written under each system locale a machine may have
// (the bare C of a fresh Debian machine or container, a French and an
// American one) in each of the program's languages. Under C the date takes
// the program's language; any other locale keeps its own short date.
struct DateCase
{
    const char *system;    // QLocale name
    const char *language;  // the program's language
    const char *date;      // the creation date as written
    const char *timeLocale;  // the locale of the time of day beside it
};

inline const QDateTime kCreated(QDate(2026, 12, 14), QTime(15, 4, 5));

inline constexpr DateCase kDateCases[] = {
    {"C", "French", "14/12/2026", "fr_FR"},
    {"C", "English", "2026-12-14", "en_CA"},
    {"fr_FR", "French", "14/12/2026", "fr_FR"},
    {"fr_FR", "English", "14/12/2026", "fr_FR"},
    {"en_US", "French", "12/14/26", "en_US"},
    {"en_US", "English", "12/14/26", "en_US"},
};

inline std::string describe(const DateCase &c) { return std::string(c.system) + " " + c.language; }

// Whether the text names an English month, in full or abbreviated.
inline bool namesAnEnglishMonth(const QString &text)
{
    const QLocale english(QLocale::English);
    for (int m = 1; m <= 12; ++m)
        for (QLocale::FormatType f : {QLocale::LongFormat, QLocale::ShortFormat}) {
            const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(english.monthName(m, f)));
            if (text.contains(word))
                return true;
        }
    return false;
}

} // namespace ruvtest
