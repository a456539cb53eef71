/*
 * Builds a feed key from a FeedID and a feed type, and reads the FeedID back.
 */
#include "feeds/mdlFeedKey.h"

namespace mdlFeedKey {

QString Make(qint32 feedID, const QString &feedType)
{
    return QString::number(feedID) + QLatin1Char('|') + feedType;
}

qint32 FeedID(const QString &key)
{
    return key.section(QLatin1Char('|'), 0, 0).toInt();
}

} // namespace mdlFeedKey
