#include "platform/DateLocale.h"

namespace {

struct LanguageRow
{
    const char *word;
    QLocale::Language language;
    // The locale that stands in for a C locale.
    QLocale::Territory territory;
};

// English stands in as Canadian English, whose short date is year, month,
// day in figures (2026-12-14): neither a British nor an American reader can
// take the day for the month, as they could with 14/12/2026 or 12/14/26.
const LanguageRow kLanguages[] = {
    {"French", QLocale::French, QLocale::France},
    {"English", QLocale::English, QLocale::Canada},
};

const LanguageRow *rowOf(const QString &language)
{
    for (const LanguageRow &r : kLanguages)
        if (language == QLatin1String(r.word))
            return &r;
    return nullptr;
}

} // namespace

namespace DateLocale {

QLocale::Language LanguageOf(const QString &language)
{
    const LanguageRow *r = rowOf(language);
    return r ? r->language : QLocale::AnyLanguage;
}

QLocale For(const QLocale &user, const QString &language)
{
    if (user.language() != QLocale::C)
        return user;
    const LanguageRow *r = rowOf(language);
    return r ? QLocale(r->language, r->territory) : user;
}

} // namespace DateLocale
