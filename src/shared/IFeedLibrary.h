#pragma once

#include <QString>

class IMainWindow;

// The launcher of the feed library window (clsFeedLibrary), through which
// the main window and the feed selection panel open and refresh it.
class IFeedLibrary
{
public:
    virtual ~IFeedLibrary() = default;

    virtual void setCalledFeedType(const QString &sFeedType) = 0;
    virtual void setCalledSelectedFeedKey(const QString &sFeedKey) = 0;
    virtual void setCalledExplicitly(bool explicitly) = 0;
    virtual void setRationIsOpen(bool open) = 0;
    virtual void setRationName(const QString &sName) = 0;
    // The window told of each feed change (HandleRefreshFeed).
    virtual void setCaller(IMainWindow *caller) = 0;

    // Shows the feed library window, modeless, on the called feed type.
    virtual void Display() = 0;
    // The feed now selected in the feed library window.
    virtual QString SelectedFeedKey() = 0;
    virtual bool IsLoaded() const = 0;
    // Reloads the window's feed list, keeping its selection.
    virtual void RefreshFeedList() = 0;
    // Applies the current language, units and options when the window is visible.
    virtual void RefreshOptions() = 0;
    // Before the main window removes the open ration's feeds from the feed
    // tables (it opens, saves or closes a ration: onlyRationFeed) or closes
    // (every feed): the window asks about unsaved changes of the feed on show.
    // False: the user cancelled or the save failed, and the main window stops.
    // A launcher without a window has nothing to ask.
    virtual bool ConfirmPendingChanges(bool onlyRationFeed)
    {
        (void)onlyRationFeed;
        return true;
    }
};
