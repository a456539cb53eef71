#pragma once

#include <QIcon>
#include <QString>

#include "shared/frmGraphic.h"

// The picture library seen by its users: pictures by list and key, and the
// feed icon index for a feed's filter, type and requirement system. Keeps no
// state: every instance reads the one frmGraphic.
class clsGraphic
{
public:
    // The feed picture list itself, for picture combo boxes that show feed icons by index.
    const frmGraphic::ImageList &AllFeedIcon() const;

    // The index in the feed list of the icon for a feed of that filter
    // ("User"/"All", "Ration", "Default") and type; 0 for any other filter.
    // A type not in the list is reported; after Ignore the result is 0.
    int GetPictureIndex(const QString &sKey, const QString &sFeedType, const QString &sReqSys) const;

    // The picture of a key in the list "Feed", "File" or "Others"; no picture
    // for any other list name. A key not in the list is reported; after
    // Ignore the result is no picture.
    QIcon GetPicture(const QString &sList, const QString &imgKey) const;
};
