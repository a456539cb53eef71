#include "platform/Collation.h"

#include <QCollator>
#include <QLocale>

namespace Collation {

namespace {

QLocale collationLocale()
{
    const QLocale system;
    if (system.language() == QLocale::C || system.language() == QLocale::AnyLanguage)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return system;
}

} // namespace

int CompareCaseless(const QString &a, const QString &b)
{
    // One collator per thread: building one is costly and a list sorts many
    // names. It follows a change of the default locale.
    thread_local QLocale current = collationLocale();
    thread_local QCollator collator = [] {
        QCollator c{current};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const QLocale wanted = collationLocale();
    if (wanted != current) {
        current = wanted;
        collator.setLocale(current);
    }
    return collator.compare(a, b);
}

} // namespace Collation
