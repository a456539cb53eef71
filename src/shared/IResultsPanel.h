#pragma once

#include <QtGlobal>

#include "shared/PanelTypes.h"

class QWidget;

// The results panel ("ctlResults") as the main window sees it.
class IResultsPanel
{
public:
    virtual ~IResultsPanel() = default;

    // The widget the lower container holds in mode "Result".
    virtual QWidget *widget() = 0;

    // Takes the dictionary, without copying it, as the current set.
    virtual void setRations(RationDictionaryPtr rations) = 0;
    // The number of chosen feeds, for the filter that keeps rations using all of them.
    virtual void setFilterNbOfSelectedFeed(qint16 nb) = 0;
    // Copies the current set into the panel's backup, from which the filters restore.
    virtual void FilterRationsBackup() = 0;
    // Applies the selected filter and the boundaries.
    virtual void FilterRations() = 0;
    // Keeps a single ration (the last one) while a ration file is open.
    virtual void KeepOpenRationOnly() = 0;
    // Redraws the result grids; tab 0 means all of them.
    virtual void DisplayRations(int tab = 0) = 0;
    // The rations now shown, in display order (the object the panel keeps).
    virtual RationDictionaryPtr FilteredRations() const = 0;
    // Moves the focus to the tab strip when it can take it.
    virtual void GrabFocus() = 0;
    // Stores the column layouts and the selected filter.
    virtual void SaveSettings() = 0;
};
