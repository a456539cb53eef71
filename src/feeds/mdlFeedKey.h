#pragma once

#include <QString>
#include <QtGlobal>

// The key of a feed in every list of feeds and every notification about a
// feed: its FeedID, a vertical bar, its feed type ("12|Forage").
namespace mdlFeedKey {

QString Make(qint32 feedID, const QString &feedType);
// The FeedID a key starts with; 0 for a key that starts with no number.
qint32 FeedID(const QString &key);

} // namespace mdlFeedKey
