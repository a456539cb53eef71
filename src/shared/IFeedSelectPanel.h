#pragma once

#include <QString>

#include "shared/PanelTypes.h"

class QWidget;

// The feed selection panel ("ctlFeed") as the main window sees it.
class IFeedSelectPanel
{
public:
    virtual ~IFeedSelectPanel() = default;

    // The widget the lower container holds in mode "Select".
    virtual QWidget *widget() = 0;

    // Rebuilds the seven slots from the four selection dictionaries.
    virtual void InitFeedCbos() = 0;

    // The selection dictionaries; a null pointer means none of that kind.
    // Setting stores the dictionary as given (no copy) and changes no slot.
    virtual FeedFltDictionaryPtr ForageFlt() const = 0;
    virtual FeedFltDictionaryPtr EnergyFlt() const = 0;
    virtual FeedFltDictionaryPtr ProteinFlt() const = 0;
    virtual FeedFixDictionaryPtr FeedFix() const = 0;
    virtual void setForageFlt(FeedFltDictionaryPtr dic) = 0;
    virtual void setEnergyFlt(FeedFltDictionaryPtr dic) = 0;
    virtual void setProteinFlt(FeedFltDictionaryPtr dic) = 0;
    virtual void setFeedFix(FeedFixDictionaryPtr dic) = 0;

    // True when the selection may be balanced; otherwise the panel has told
    // the user why.
    virtual bool ValidFeedSelection() = 0;
    // Loads the chosen feeds into the dictionaries; false when nothing was
    // loaded or the user cancelled.
    virtual bool GetSelectedFeeds() = 0;
    // Fixed feeds plus one per present floating dictionary.
    virtual qint16 NbOfSelectedFeed() const = 0;

    // Feed notifications forwarded from the feed library window.
    virtual void HandleEdit(const QString &sFeedKey) = 0;
    virtual void HandleRename(const QString &sFeedKey, const QString &sFeedDesc) = 0;
    virtual void HandleAdd(const QString &sFeedKey, const QString &sFeedFilter, const QString &sFeedDesc) = 0;
    virtual void HandleRemove(const QString &sFeedKey) = 0;
    virtual void HandleRefresh(const QString &sFeedKey) = 0;

    // Option changes.
    virtual void HandleRefreshFeedQtyUnitSys() = 0;
    virtual void HandleRefreshNutrientQtyUnitSys() = 0;
    virtual void HandleRefreshLanguage() = 0;
};
