/*
 * Helpers for the feed selection panel: fixed colours, feed keys made by mdlFeedKey and read back
 * to a FeedID, caseless name comparison via Collation, and a type's include setting taken from
 * clsGlobal.
 */
#include "panels/feed_selection/mdlFeedSelect.h"

#include "feeds/mdlFeedKey.h"
#include "foundation/clsGlobal.h"
#include "platform/Collation.h"

#include <limits>

namespace mdlFeedSelect {

QColor ButtonFace() { return QColor(0xF0, 0xF0, 0xF0); }
QColor ScrollBarColour() { return QColor(0xC8, 0xC8, 0xC8); }

QString FeedKey(qint32 feedID, const QString &sFeedType)
{
    return mdlFeedKey::Make(feedID, sFeedType);
}

// Reads only leading ASCII digits, so "12|Forage" gives 12 and "x12" gives 0. A value beyond
// qint32, such as "2147483648|X", gives 0.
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

int CompareDesc(const QString &a, const QString &b)
{
    return Collation::CompareCaseless(a, b);
}

bool IncludeSetting(const clsGlobal &global, const QString &sFeedType)
{
    return global.IncludesNRC(sFeedType);
}

} // namespace mdlFeedSelect
