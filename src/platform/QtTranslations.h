#pragma once

#include <QString>

// Qt's own texts (standard buttons, file dialog, context menus of text
// fields) in the program's language, from the translations Qt ships.
namespace QtTranslations {

// Installs Qt's translations for a language code ("fr", "en", ...) in place
// of those installed before; English needs none, so "en" or an empty code
// only removes them. False when a translation was asked for and not found:
// Qt's texts then stay English.
bool Use(const QString &languageCode);

} // namespace QtTranslations
