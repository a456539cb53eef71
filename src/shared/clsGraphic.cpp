/*
 * Maps a feed's filter and type to a key in the feed picture list, and looks pictures up by list
 * name and key; both read the one frmGraphic instance. Each lookup runs in an ErrorTrap step, and
 * its result is preset to 0 or an empty icon, so that value is returned when ImageList::Index
 * throws for an unknown key and the step returns.
 */
#include "shared/clsGraphic.h"

#include "foundation/ErrorTrap.h"

const frmGraphic::ImageList &clsGraphic::AllFeedIcon() const { return frmGraphic::Instance().imgListFeed(); }

int clsGraphic::GetPictureIndex(const QString &sKey, const QString &sFeedType, const QString &sReqSys) const
{
    // Example: filter "Ration" with type "Energy" gives key "EnergyR"; "Default" with "Forage" and
    // "NRC" gives "ForageNRC".
    QString key;
    if (sKey == QLatin1String("User") || sKey == QLatin1String("All"))
        key = sFeedType;
    else if (sKey == QLatin1String("Ration"))
        key = sFeedType + QStringLiteral("R");
    else if (sKey == QLatin1String("Default"))
        key = sFeedType + sReqSys;
    else
        return 0;

    int index = 0;
    ErrorTrap trap(QStringLiteral("clsGraphic"), QStringLiteral("GetPictureIndex"));
    trap.step([&] { index = frmGraphic::Instance().imgListFeed().Index(key); });
    return index;
}

QIcon clsGraphic::GetPicture(const QString &sList, const QString &imgKey) const
{
    const frmGraphic::ImageList *list = nullptr;
    QIcon picture;
    ErrorTrap trap(QStringLiteral("clsGraphic"), QStringLiteral("GetPicture"));
    trap.step([&] {
        frmGraphic &g = frmGraphic::Instance();
        if (sList == QLatin1String("Feed"))
            list = &g.imgListFeed();
        else if (sList == QLatin1String("File"))
            list = &g.imgListFile();
        else if (sList == QLatin1String("Others"))
            list = &g.imgListOthers();
        if (list)
            picture = list->Picture(imgKey);
    });
    return picture;
}
