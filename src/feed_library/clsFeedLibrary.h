#pragma once

#include <QString>

#include "shared/IFeedLibrary.h"

// The launcher of the feed library window: each caller keeps one, collects in
// it what the window is to show (a feed type, maybe one feed, whether a
// ration file is open and the window to notify) and asks the window to show
// itself. Every launcher drives the program's one window; the values of the
// last opening win.
class clsFeedLibrary : public IFeedLibrary
{
public:
    ~clsFeedLibrary() override;

    void setCalledFeedType(const QString &sFeedType) override { m_calledFeedType = sFeedType; }
    void setCalledSelectedFeedKey(const QString &sFeedKey) override { m_calledSelectedFeedKey = sFeedKey; }
    void setCalledExplicitly(bool explicitly) override { m_calledExplicitly = explicitly; }
    void setRationIsOpen(bool open) override { m_rationIsOpen = open; }
    // Handed to the window at once (and again with the next opening).
    void setRationName(const QString &sName) override;
    void setCaller(IMainWindow *caller) override { m_caller = caller; }

    // Copies the called values to the window (made and loaded when needed)
    // and asks it to show itself.
    void Display() override;
    // The window's selected feed; empty while there is no window.
    QString SelectedFeedKey() override;
    bool IsLoaded() const override;
    // The window's feed type; empty while there is no window.
    QString LoadedFeedType() const;
    // Only while the window is loaded: reloads its list.
    void RefreshFeedList() override;
    // Only while the window is visible: applies changed options.
    void RefreshOptions() override;
    bool ConfirmPendingChanges(bool onlyRationFeed) override;

private:
    QString m_calledFeedType;
    QString m_calledSelectedFeedKey;
    bool m_calledExplicitly = false;
    bool m_rationIsOpen = false;
    QString m_rationName;
    IMainWindow *m_caller = nullptr;
};
