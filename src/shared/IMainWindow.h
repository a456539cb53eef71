#pragma once

#include <QString>

class QWidget;

// What other windows and panels use of the main window: the open ration file,
// and the two notifications the feed library window and the options dialog send.
// The same members are reachable by name (Q_PROPERTY / Q_INVOKABLE on frmMain).
class IMainWindow
{
public:
    virtual ~IMainWindow() = default;

    virtual bool RationIsOpen() const = 0;
    virtual QString OpenRationName() const = 0;

    // A feed changed in the feed library window.
    virtual void HandleRefreshFeed(const QString &sAction, const QString &sFeedKey,
                                   const QString &sFeedFilter, const QString &sFeedDesc = {}) = 0;
    // A setting changed in the options dialog.
    virtual void HandleRefreshOptions(const QString &sOptionRefreshType) = 0;

    // The main window that holds w (w's top-level window), or nullptr.
    static IMainWindow *of(QWidget *w);
};
