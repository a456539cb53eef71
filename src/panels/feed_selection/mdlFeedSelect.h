#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

class clsGlobal;

// Helpers shared by the parts of the feed selection panel.
namespace mdlFeedSelect {

inline constexpr const char *kModule = "ctlFeedSelect";

// Background of an empty values row (system button face) and of a filled one
// (system scroll-bar colour).
QColor ButtonFace();
QColor ScrollBarColour();

// The feed key: FeedID as a plain integer, "|", the feed type.
QString FeedKey(qint32 feedID, const QString &sFeedType);
// The FeedID at the start of a feed key (its leading digits; 0 without any).
qint32 FeedIDOfKey(const QString &sFeedKey);

// Compares two feed names as the user's locale sorts them, ignoring case:
// below 0 when a sorts first, 0 when equal, above 0 otherwise.
int CompareDesc(const QString &a, const QString &b);

// Whether the library feeds of a type are offered ("1" in its include setting).
bool IncludeSetting(const clsGlobal &global, const QString &sFeedType);

} // namespace mdlFeedSelect
