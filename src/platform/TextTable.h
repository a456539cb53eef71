#pragma once

#include <QString>

#include <span>

// One row of a window's text table: a numeric id with its English and French text.
struct TextEntry
{
    int id;
    const char *english;
    const char *french;
};

// The text of an id in the language of the setting ("English" or "French");
// empty text for any other language and for an id the table lacks.
QString TextTableGet(std::span<const TextEntry> table, int id, const QString &language);
// The same, but a language of no table gets the French text, the default
// language's: for texts that must never read empty, such as failures.
QString TextTableGetOrFrench(std::span<const TextEntry> table, int id, const QString &language);
