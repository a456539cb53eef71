// The feed library window's saving: the check before a save, the question
// before leaving a changed feed, the Save tool, and the File commands New,
// Save and Exit.
#include "feed_library/frmFeedLibrary.h"

#include <QAction>
#include <QLineEdit>

#include "feed_library/nutrient_tabs/ctlNutrientTab.h"
#include "feed_library/nutrient_tabs/mdlCtlShared.h"
#include "feeds/clsFeedSheep.h"
#include "feeds/mdlFeedKey.h"
#include "foundation/ErrorTrap.h"
#include "platform/DialogService.h"
#include "platform/ImageCombo.h"
#include "platform/ToolBarSet.h"
#include "shared/IMainWindow.h"

namespace {

const QString kModule = QStringLiteral("frmFeedLibrary");
const QString kAddNew = QStringLiteral("AddNew");
const QString kEdit = QStringLiteral("Edit");

} // namespace

void frmFeedLibrary::Notify(const QString &sAction, const QString &sKey, const QString &sFilter, const QString &sDesc)
{
    // A caller window that has gone hears nothing.
    if (!mCaller || (mCallerWidget.isNull() && dynamic_cast<QWidget *>(mCaller)))
        return;
    ErrorTrap trap(kModule, QStringLiteral("Notify"));
    trap.step([&] { mCaller->HandleRefreshFeed(sAction, sKey, sFilter, sDesc); });
}

bool frmFeedLibrary::ValidData()
{
    ErrorTrap trap(kModule, QStringLiteral("ValidData"));
    bool valid = true;
    trap.step([&] {
        if (!mdlCtlShared::ValidMandatoryAlpha(m_cboDesc->EditText())) {
            DialogService::instance().MsgBox(ResGet(400), vb::vbOKOnly, clsGlobal::AppName(), this);
            if (m_cboDesc->isVisible() && m_cboDesc->isEnabled()) {
                m_cboDesc->setFocus();
                DescToStart();
            }
            valid = false;
            return;
        }
        // Only the first tab that refuses shows its message and comes forward.
        for (const auto &kv : mNutrientTabs) {
            if (!kv.second->ValidateOnSave()) {
                SelectTab(kv.first);
                valid = false;
                return;
            }
        }
    });
    return valid && !trap.ignored();
}

bool frmFeedLibrary::ConfirmAndSave(bool *declined)
{
    if (declined)
        *declined = false;
    ErrorTrap trap(kModule, QStringLiteral("ConfirmAndSave"));
    // Nothing on show, or a published feed (never saved): nothing to ask.
    if (!mCurrentFeed || mEditMode.isEmpty() || mCurrentFeed->Filter() == QLatin1String("Default"))
        return true;
    bool changed = true;
    if (!trap.step([&] {
            SaveGUIToObject();
            changed = mCurrentFeed->DataHasChanged();
        }))
        return false;
    if (!changed)
        return true;
    int answer = vb::vbCancel;
    if (!trap.step([&] {
            answer = DialogService::instance().MsgBox(
                ResGet(258) + QStringLiteral(" ") + mCurrentFeed->Descs(mGlobal.Language()), vb::vbYesNoCancel,
                ResGet(0), this);
        }))
        return false;
    if (answer == vb::vbNo) {
        if (declined)
            *declined = true;
        return true;
    }
    if (answer != vb::vbYes)
        return false;
    if (!ValidData())
        return false;
    const QString editMode = mEditMode;
    qint32 id = 0;
    if (!trap.step([&] {
            if (mEditMode == kAddNew)
                mCurrentFeed->setFeedID(0);
            if (mCurrentFeed->Filter().isEmpty())
                mCurrentFeed->setFilter(QStringLiteral("User"));
            id = mCurrentFeed->Save();
        }))
        return false;
    // A save the feed model could not make (it said so): the edits stay and
    // the caller stays where it is.
    if (id == 0)
        return false;
    if (mCurrentFeed->IsActive() != 0)
        Notify(editMode, mdlFeedKey::Make(id, mCurrentFeed->FeedType()), mCurrentFeed->Filter(),
               mCurrentFeed->Descs(mGlobal.Language()));
    mEditMode = kEdit;
    return true;
}

void frmFeedLibrary::SaveFeed()
{
    ErrorTrap trap(kModule, QStringLiteral("SaveFeed"));
    qint32 id = 0;
    if (!trap.step([&] { id = mCurrentFeed->Save(); }))
        return;
    // Not stored (the feed model said why): the screen and the caller stay as they were.
    if (id == 0)
        return;
    const QString editMode = mEditMode;
    const QString key = mdlFeedKey::Make(id, mCurrentFeed->FeedType());
    trap.step([&] {
        if (editMode == kAddNew && mListFilter != QLatin1String("Default")) {
            cboDescLoad();
            if (m_cboDesc->SelectKey(key)) {
                GetFeed(id);
                mFeedType = mCurrentFeed->FeedType();
            }
        } else if (m_cboDesc->HasSelection()) {
            GetFeed(mdlFeedKey::FeedID(m_cboDesc->SelectedKey()));
            mFeedType = mCurrentFeed->FeedType();
        } else if (m_cboDesc->ItemCount() > 0) {
            m_cboDesc->SelectPosition(1);
        }
    });
    trap.step([&] {
        if (mCurrentFeed->IsActive() != 0)
            Notify(editMode, key, mCurrentFeed->Filter(), mCurrentFeed->Descs(mGlobal.Language()));
    });
    mEditMode = kEdit;
    trap.step([&] {
        DisplayFeed();
        RefreshDisplay();
    });
}

void frmFeedLibrary::FileNew()
{
    ErrorTrap trap(kModule, QStringLiteral("ToolCategoryFile"));
    bool leave = true;
    if (!trap.step([&] { leave = ConfirmAndSave(); }) || !leave)
        return;
    trap.step([&] {
        // A new feed is a user feed: it belongs in "User", or in "All".
        if (mListFilter != QLatin1String("All")) {
            mGlobal.setFeedFilter(QStringLiteral("User"));
            mListFilter = QStringLiteral("User");
            ShowFilterTool(mListFilter);
        }
        StartNewFeed();
        update();
    });
}

void frmFeedLibrary::FileSave()
{
    ErrorTrap trap(kModule, QStringLiteral("ToolCategoryFile"));
    bool valid = false;
    if (trap.step([&] { valid = ValidData(); }) && valid)
        trap.step([&] { SaveGUIToObject(); }) && trap.step([&] { SaveFeed(); });
}

void frmFeedLibrary::FileExit()
{
    ErrorTrap trap(kModule, QStringLiteral("ToolCategoryFile"));
    bool leave = true;
    if (!trap.step([&] { leave = ConfirmAndSave(); }) || !leave)
        return;
    // Answered once: closing asks no more.
    mLeaveConfirmed = true;
    close();
    mLeaveConfirmed = false;
}

namespace {

// The File tools and the commands they run.
struct FileCommand
{
    const char *key;
    void (frmFeedLibrary::*run)();
};
const FileCommand kFileCommands[] = {
    {"New", &frmFeedLibrary::FileNew},
    {"Blend", &frmFeedLibrary::FileBlend},
    {"Delete", &frmFeedLibrary::FeedDelete},
    {"Save", &frmFeedLibrary::FileSave},
    {"SaveAs", &frmFeedLibrary::FileSaveAs},
    {"Rename", &frmFeedLibrary::FeedRename},
    {"PrintPreview", &frmFeedLibrary::FeedPreview},
    {"Exit", &frmFeedLibrary::FileExit},
};

} // namespace

void frmFeedLibrary::ToolCategoryFile(QAction *tool)
{
    const QString key = ToolBarSet::ToolID(tool);
    for (const FileCommand &c : kFileCommands)
        if (key == QLatin1String(c.key)) {
            (this->*c.run)();
            return;
        }
}
