#include "panels/feed_selection/mdlFeedSelect.h"

#include "foundation/clsGlobal.h"

#include <QCollator>
#include <QLocale>

#include <limits>

namespace mdlFeedSelect {

QColor ButtonFace() { return QColor(0xF0, 0xF0, 0xF0); }
QColor ScrollBarColour() { return QColor(0xC8, 0xC8, 0xC8); }

QString FeedKey(qint32 feedID, const QString &sFeedType)
{
    return QString::number(feedID) + QLatin1Char('|') + sFeedType;
}

qint32 FeedIDOfKey(const QString &sFeedKey)
{
    qint64 id = 0;
    for (QChar c : sFeedKey) {
        if (!c.isDigit() || c.unicode() > 127)
            break;
        id = id * 10 + (c.unicode() - '0');
        if (id > std::numeric_limits<qint32>::max())
            return 0;
    }
    return qint32(id);
}

namespace {

// The user's locale; without one (the C locale of a bare session) the rules
// of English, which still order accented letters with their base letter.
QLocale collationLocale()
{
    const QLocale system;
    if (system.language() == QLocale::C || system.language() == QLocale::AnyLanguage)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return system;
}

} // namespace

int CompareDesc(const QString &a, const QString &b)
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

bool IncludeSetting(const clsGlobal &global, const QString &sFeedType)
{
    QString value;
    if (sFeedType == QLatin1String("Forage"))
        value = global.IncludeNRCForage();
    else if (sFeedType == QLatin1String("Energy"))
        value = global.IncludeNRCEnergy();
    else if (sFeedType == QLatin1String("Protein"))
        value = global.IncludeNRCProtein();
    else if (sFeedType == QLatin1String("Mineral"))
        value = global.IncludeNRCMineral();
    return value == QLatin1String("1");
}

} // namespace mdlFeedSelect
