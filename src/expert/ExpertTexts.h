#pragma once

#include <QString>

// The expert window's own texts that live with the advisers' other texts
// (data/expert/expert_window_texts.csv, built into the program): the two
// advisers' entries in the adviser list (4 and 5), the warning (12) and the
// two introductions ("IntroBrivo", "IntroCaldex"). Line breaks are LF; a
// blank line separates paragraphs.
namespace ExpertTexts {

// The text of an id in "English" or "French"; empty for another language or
// an id the table lacks.
QString Text(const QString &textId, const QString &language);

// The adviser's name and speciality (the adviser list's text), and the
// adviser's introduction, by adviser key ("Brivo", "Caldex"); empty for
// another key or language.
QString AdviserName(const QString &adviser, const QString &language);
QString Introduction(const QString &adviser, const QString &language);

// Whether the built-in table could be read (it always can, unless the
// program was built without it).
bool Loaded();

} // namespace ExpertTexts
