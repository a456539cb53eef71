/*
 * Looks up an id's text in a table, picking the English or French column by the language setting;
 * the second function retries in French when the first lookup gives empty text.
 */
#include "platform/TextTable.h"

QString TextTableGet(std::span<const TextEntry> table, int id, const QString &language)
{
    const bool english = language == QLatin1String("English");
    if (!english && language != QLatin1String("French"))
        return {};
    for (const TextEntry &t : table)
        if (t.id == id)
            return QString::fromUtf8(english ? t.english : t.french);
    return {};
}

QString TextTableGetOrFrench(std::span<const TextEntry> table, int id, const QString &language)
{
    const QString text = TextTableGet(table, id, language);
    // An empty first result also covers an entry whose English text is empty, which then reads in
    // French; an id missing from the table stays empty after the retry too.
    return text.isEmpty() ? TextTableGet(table, id, QStringLiteral("French")) : text;
}
