#pragma once

#include "shared/IFeedLibrary.h"

// The feed library launcher used until the feed library window is built: it
// keeps nothing and says plainly that the feed library is not there yet.
class StandInFeedLibrary : public IFeedLibrary
{
public:
    void setCalledFeedType(const QString &) override {}
    void setCalledSelectedFeedKey(const QString &) override {}
    void setCalledExplicitly(bool) override {}
    void setRationIsOpen(bool) override {}
    void setRationName(const QString &) override {}
    void setCaller(IMainWindow *) override {}
    // Says that the feed library is not available yet.
    void Display() override;
    QString SelectedFeedKey() override { return {}; }
    bool IsLoaded() const override { return false; }
    void RefreshFeedList() override {}
    void RefreshOptions() override {}
};
