#pragma once

#include <QString>

#include "shared/clsGraphic.h"

class ToolBarSet;

// Builds the feed library window's menu bar, its four bands (File, Feed,
// FeedFilter, Navigate) and the filter pop-up menu on the window's toolbar
// set: every tool with its key, kind, category, group and pictures, placed on
// its bands and in its menus, with captions and tooltips in the current
// language. Enabling, checking and clicks belong to the window. Failures are
// not trapped here: they reach the window's InitToolBar.
class clsToolbarFeedLib
{
public:
    void setToolbar(ToolBarSet *toolbar) { m_toolbar = toolbar; }

    // Builds everything once; afterwards no state button is checked and the
    // drop-down FeedFilter and the label Sequence have no caption.
    void Create();
    // Captions and tooltips in the current language (FeedFilter and
    // Sequence keep theirs).
    void GetLabels();

    // The class's text table: French or English by the language setting,
    // empty for another language or an unknown id.
    static QString ResGet(int id);

    // The group names of the feed-type and filter tools.
    static constexpr const char *FeedTypeGroup = "FeedType";
    static constexpr const char *FilterGroup = "FeedFilters";

private:
    void CreateToolbars();
    void CreateTools();
    void FillToolbars();

    ToolBarSet *m_toolbar = nullptr;
    clsGraphic m_graphic;
};
