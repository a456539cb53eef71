// The feed library window's toolbar states for the locked, add and edit
// displays, and the dispatch of a tool's click.
#include "feed_library/frmFeedLibrary.h"

#include <QAction>
#include <QCoreApplication>

#include "feed_library/clsToolbarFeedLib.h"
#include "feeds/clsFeedSheep.h"
#include "foundation/ErrorTrap.h"
#include "foundation/mdlHelp.h"
#include "platform/ToolBarSet.h"

namespace {

const QString kModule = QStringLiteral("frmFeedLibrary");

// Whether a tool is enabled in a display: never, always, or except for a
// feed of the open ration.
enum class On { No, Yes, UnlessRationFeed };

// One row per File tool, giving its rule in each of the three displays; applyToolStates reads the
// column that matches the display. Tools without a row, such as Exit, the type tools and the
// navigation tools, are never touched by it.
struct ToolStateRow
{
    const char *tool;
    On locked;
    On adding;
    On editing;
};
// clang-format off
const ToolStateRow kToolStates[] = {
    {"New",          On::Yes, On::No,  On::Yes},
    {"Blend",        On::Yes, On::No,  On::Yes},
    {"Delete",       On::No,  On::No,  On::UnlessRationFeed},
    {"Save",         On::No,  On::Yes, On::Yes},
    {"SaveAs",       On::No,  On::Yes, On::UnlessRationFeed},
    {"Rename",       On::No,  On::No,  On::Yes},
    {"PrintPreview", On::Yes, On::No,  On::Yes},
};
// clang-format on

enum class Display { Locked, Adding, Editing };

// The ids of the four type tools, which CheckFeedTypeTool unchecks and disables together or
// enables together.
const char *const kFeedTypes[] = {"Forage", "Energy", "Protein", "Mineral"};

void applyToolStates(ToolBarSet &bar, Display display, bool rationFeed)
{
    for (const ToolStateRow &row : kToolStates) {
        // An example: SaveAs while editing a feed whose filter is "Ration" has the rule
        // UnlessRationFeed with rationFeed true, so it is disabled; while editing any other feed
        // it is enabled.
        const On rule = display == Display::Locked ? row.locked : display == Display::Adding ? row.adding : row.editing;
        bar.setEnabled(QString::fromLatin1(row.tool), rule == On::Yes || (rule == On::UnlessRationFeed && !rationFeed));
    }
}

} // namespace

void frmFeedLibrary::CheckFeedTypeTool(bool noneChecked)
{
    const QString group = QString::fromLatin1(clsToolbarFeedLib::FeedTypeGroup);
    if (noneChecked) {
        // The "Ration" view lists every type: no type tool applies.
        mToolbar->setGroupPolicy(group, ToolBarSet::GroupPolicy::ExclusiveOptional);
        for (const char *t : kFeedTypes) {
            mToolbar->setChecked(QString::fromLatin1(t), false);
            mToolbar->setEnabled(QString::fromLatin1(t), false);
        }
        return;
    }
    mToolbar->setGroupPolicy(group, ToolBarSet::GroupPolicy::Exclusive);
    for (const char *t : kFeedTypes)
        mToolbar->setEnabled(QString::fromLatin1(t), true);
    // The type checked is the shown feed's own type, or the stored type when no feed is shown; a
    // type with no checkable tool leaves the checks as they were.
    const QString type = mCurrentFeed ? mCurrentFeed->FeedType() : mGlobal.FeedType();
    if (mToolbar->HasTool(type) && mToolbar->Tool(type)->isCheckable())
        mToolbar->setChecked(type, true);
}

void frmFeedLibrary::RefreshToolbarLocked()
{
    ErrorTrap trap(kModule, QStringLiteral("RefreshToolbarLocked"));
    // Neither the locked column nor the adding column uses UnlessRationFeed, so false here changes
    // nothing.
    trap.step([&] { applyToolStates(*mToolbar, Display::Locked, false); });
    trap.step([&] { CheckFeedTypeTool(false); });
    trap.step([&] { mToolbar->setCaption(QStringLiteral("Sequence"), SequenceText()); });
}

void frmFeedLibrary::RefreshToolbarAdd()
{
    ErrorTrap trap(kModule, QStringLiteral("RefreshToolbarAdd"));
    trap.step([&] { applyToolStates(*mToolbar, Display::Adding, false); });
    trap.step([&] { CheckFeedTypeTool(false); });
    trap.step([&] { mToolbar->setCaption(QStringLiteral("Sequence"), SequenceText()); });
}

void frmFeedLibrary::RefreshToolbarEdit()
{
    ErrorTrap trap(kModule, QStringLiteral("RefreshToolbarEdit"));
    // The ration rule follows the feed's own filter, while the type tools follow the view the list
    // shows.
    const bool rationFeed = mCurrentFeed && mCurrentFeed->Filter() == QLatin1String("Ration");
    trap.step([&] { applyToolStates(*mToolbar, Display::Editing, rationFeed); });
    trap.step([&] { CheckFeedTypeTool(mListFilter == QLatin1String("Ration")); });
    trap.step([&] { mToolbar->setCaption(QStringLiteral("Sequence"), SequenceText()); });
}

void frmFeedLibrary::ToolClick(QAction *tool)
{
    ErrorTrap trap(kModule, QStringLiteral("ssToolbar_ToolClick"));
    trap.step([&] { QCoreApplication::processEvents(); });
    if (!isEnabled() || !tool)
        return;
    const QString category = ToolBarSet::Category(tool);
    const QString key = ToolBarSet::ToolID(tool);
    if (category == QLatin1String("File")) {
        trap.step([&] { ToolCategoryFile(tool); });
    } else if (category == QLatin1String("Help")) {
        trap.step([&] { ToolCategoryHelp(tool); });
    } else if (category == QLatin1String("Feed")) {
        // The type on show clicked again: nothing to do.
        if (key == mFeedType)
            return;
        bool leave = true;
        // If leaving is cancelled or fails, the check goes back to the type on show, because the
        // click has already checked the new type tool.
        if (!trap.step([&] { leave = ConfirmAndSave(); }) || !leave) {
            // Cancelled: the type on show stays checked, nothing else changes.
            trap.step([&] { CheckFeedTypeTool(false); });
            return;
        }
        trap.step([&] { ToolCategoryFeed(key); });
    } else if (category == QLatin1String("FeedFilter")) {
        // FeedFilter is the drop-down button and Sequence is the position caption; neither one is
        // a view, and picking the current view again changes nothing.
        if (key == QLatin1String("FeedFilter") || key == QLatin1String("Sequence") || key == mListFilter)
            return;
        bool leave = true;
        if (!trap.step([&] { leave = ConfirmAndSave(); }) || !leave) {
            // On cancel, the filter tool goes back to the view that is still listed.
            trap.step([&] { ShowFilterTool(mListFilter); });
            return;
        }
        trap.step([&] { ToolCategoryFeedFilter(key); });
    } else if (category == QLatin1String("Navigate")) {
        trap.step([&] { Navigate(key); });
    }
}

void frmFeedLibrary::ToolCategoryHelp(QAction *tool)
{
    ErrorTrap trap(kModule, QStringLiteral("ToolCategoryHelp"));
    // HelpTopics is the only Help tool handled; any other Help tool does nothing.
    if (ToolBarSet::ToolID(tool) != QLatin1String("HelpTopics"))
        return;
    trap.step([&] { mdlHelp::ShowHelpContext(this, HelpContextID); });
}
