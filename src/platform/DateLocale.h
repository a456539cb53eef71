#pragma once

#include <QLocale>
#include <QString>

// The locale the program writes dates (and times of day) with. The user's
// regional settings rule, except when the system has none: the bare C
// locale writes English month names whatever language the program speaks.
namespace DateLocale {

// The Qt language of the program's language setting ("French" or
// "English"); AnyLanguage for any other word.
QLocale::Language LanguageOf(const QString &language);

// 'user' unchanged, unless it is the C locale: then a locale of the
// program's language ("French" or "English"). Any other word keeps 'user'.
QLocale For(const QLocale &user, const QString &language);

} // namespace DateLocale
