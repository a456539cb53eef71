// The feed library window's other feed commands: blend, save as and "My
// Feed", rename, delete, the include check box, print preview and the memo.
#include "feed_library/frmFeedLibrary.h"

#include <QCheckBox>

#include "feed_library/frmMemo.h"
#include "feeds/blending/frmBlend.h"
#include "feeds/clsFeedSheep.h"
#include "feeds/mdlFeedKey.h"
#include "foundation/ErrorTrap.h"
#include "platform/DialogService.h"
#include "platform/ImageCombo.h"
#include "platform/ToolBarSet.h"
#include "shared/IPrintEngine.h"
#include "shared/mdlPanelFactory.h"

namespace {

const QString kModule = QStringLiteral("frmFeedLibrary");

} // namespace

void frmFeedLibrary::FileBlend()
{
    ErrorTrap trap(kModule, QStringLiteral("ToolCategoryFile"));
    bool leave = true;
    if (!trap.step([&] { leave = ConfirmAndSave(); }) || !leave)
        return;
    // The feed as stored (a No drops its changes), then the blend dialog on
    // the window's type; a stored blend comes back through HandleNewBlend.
    if (!trap.step([&] { ShowStoredFeed(mCurrentFeed->FeedID()); }))
        return;
    trap.step([&] {
        frmBlend dialog(this, this);
        dialog.setFeedType(mFeedType);
        dialog.Display();
    });
}

void frmFeedLibrary::FileSaveAs()
{
    // A feed never stored has nothing to copy: Save as stores it, as Save does.
    if (mEditMode == QLatin1String("AddNew")) {
        FileSave();
        return;
    }
    ErrorTrap trap(kModule, QStringLiteral("ToolCategoryFile"));
    bool valid = false;
    if (trap.step([&] { valid = ValidData(); }) && valid)
        FeedSaveAs();
}

void frmFeedLibrary::cmdDuplicate_Click()
{
    ErrorTrap trap(kModule, QStringLiteral("cmdDuplicate_Click"));
    // The copy takes the values on show: a ration feed's may have been
    // edited, and are checked first as a save checks them. A published
    // feed's cannot be edited; their figures are copied as published.
    bool valid = true;
    if (mCurrentFeed && mCurrentFeed->Filter() != QLatin1String("Default")
        && (!trap.step([&] { valid = ValidData(); }) || !valid))
        return;
    FeedSaveAs();
}

void frmFeedLibrary::FeedSaveAs()
{
    ErrorTrap trap(kModule, QStringLiteral("FeedSaveAs"));
    if (!mCurrentFeed)
        return;
    QString name;
    if (!trap.step([&] {
            name = DialogService::instance()
                       .InputBox(ResGet(9), ResGet(10), mCurrentFeed->Descs(mGlobal.Language()), this)
                       .trimmed();
        }))
        return;
    if (name.isEmpty())
        return;
    qint32 id = 0;
    if (!trap.step([&] { id = DuplicateFeed(name); }) || id == 0)
        return;
    trap.step([&] {
        // The copy is a user feed: it must be in the view.
        if (mListFilter == QLatin1String("Default") || mListFilter == QLatin1String("Ration")) {
            mGlobal.setFeedFilter(QStringLiteral("User"));
            mListFilter = QStringLiteral("User");
        }
        if (mToolbar->HasTool(mFeedType))
            mToolbar->setChecked(mFeedType, true);
        cboDescLoad();
        m_cboDesc->SelectKey(mdlFeedKey::Make(id, mFeedType));
        ShowFilterTool(mListFilter);
        ShowStoredFeed(id);
    });
    trap.step([&] {
        Notify(QStringLiteral("AddNew"), CurrentFeedKey(), mCurrentFeed->Filter(),
               mCurrentFeed->Descs(mGlobal.Language()));
    });
}

qint32 frmFeedLibrary::DuplicateFeed(const QString &sNewName)
{
    ErrorTrap trap(kModule, QStringLiteral("DuplicateFeed"));
    // The copy is what the user sees: the values on screen, the new name in
    // the interface language, the other language's name as stored.
    qint32 id = 0;
    const QString language = mGlobal.Language();
    const QString previous = mCurrentFeed->Descs(language);
    if (!trap.step([&] { SaveGUIToObject(); }))
        return 0;
    trap.step([&] {
        mCurrentFeed->setDescs(language, sNewName);
        id = mCurrentFeed->Duplicate();
    });
    // Not stored (the feed model said why): the feed on show keeps its name.
    if (id == 0)
        mCurrentFeed->setDescs(language, previous);
    return id;
}

void frmFeedLibrary::FeedRename()
{
    ErrorTrap trap(kModule, QStringLiteral("FeedRename"));
    if (!mCurrentFeed)
        return;
    QString name;
    if (!trap.step([&] {
            name = DialogService::instance()
                       .InputBox(ResGet(2), ResGet(3), mCurrentFeed->Descs(mGlobal.Language()), this)
                       .trimmed();
        }))
        return;
    if (name.isEmpty() || m_cboDesc->ItemCount() == 0)
        return;
    bool renamed = false;
    if (!trap.step([&] { renamed = mCurrentFeed->FeedRename(name); }) || !renamed)
        return;
    trap.step([&] {
        const QString key = CurrentFeedKey();
        if (m_cboDesc->HasKey(key))
            m_cboDesc->setItemTextByKey(key, name);
        m_cboDesc->setEditText(name);
        // Only the name is stored: every other pending change still counts.
        RebaseSnapshot();
        RefreshListTooltip();
    });
    trap.step([&] {
        if (mCurrentFeed->IsActive() != 0)
            Notify(QStringLiteral("Rename"), CurrentFeedKey(), mCurrentFeed->Filter(), name);
    });
}

void frmFeedLibrary::FeedDelete()
{
    ErrorTrap trap(kModule, QStringLiteral("FeedDelete"));
    if (!mCurrentFeed)
        return;
    const QString deletedKey = m_cboDesc->HasSelection() ? m_cboDesc->SelectedKey() : CurrentFeedKey();
    const bool wasActive = mCurrentFeed->IsActive() != 0;
    QString nextKey;
    bool deleted = false;
    if (!trap.step([&] { deleted = DeleteFeed(nextKey); }) || !deleted)
        return;
    trap.step([&] {
        if (m_cboDesc->ItemCount() == 0) {
            StartNewFeed();
        } else if (!nextKey.isEmpty()) {
            m_cboDesc->SelectKey(nextKey);
            ShowStoredFeed(mdlFeedKey::FeedID(nextKey));
        }
    });
    trap.step([&] {
        if (wasActive)
            Notify(QStringLiteral("Delete"), deletedKey, mCurrentFeed->Filter());
    });
    update();
}

bool frmFeedLibrary::DeleteFeed(QString &nextKey)
{
    const int answer = DialogService::instance().MsgBox(
        ResGet(137) + QStringLiteral(" ") + m_cboDesc->EditText() + QStringLiteral("?"), vb::vbYesNo,
        clsGlobal::AppName(), this);
    if (answer != vb::vbYes)
        return false;
    // The neighbour to show: the next one after the first item, else the one before.
    QString neighbour;
    const int count = m_cboDesc->ItemCount();
    const int at = m_cboDesc->currentIndex() + 1;
    if (count > 1)
        neighbour = at <= 1 ? m_cboDesc->ItemKey(2) : m_cboDesc->ItemKey(at - 1);
    // Not deleted (the feed model said why): the list and the feed stay.
    if (!mCurrentFeed->Delete())
        return false;
    nextKey = neighbour;
    const QString key = CurrentFeedKey();
    if (m_cboDesc->HasKey(key))
        m_cboDesc->RemoveKey(key);
    return true;
}

void frmFeedLibrary::chkActivateFeed_Click()
{
    ErrorTrap trap(kModule, QStringLiteral("chkActivateFeed_Click"));
    if (mEditMode != QLatin1String("Edit") || !mCurrentFeed)
        return;
    const qint16 value = m_chkActivateFeed->isChecked() ? 1 : 0;
    const qint16 previous = mCurrentFeed->IsActive();
    if (value == previous)
        return;
    bool stored = false;
    trap.step([&] {
        mCurrentFeed->setIsActive(value);
        stored = mCurrentFeed->ToggleFeedIsActive();
    });
    // Not stored (the feed model said why): the box shows the feed as it is.
    if (!stored) {
        mCurrentFeed->setIsActive(previous);
        m_chkActivateFeed->setChecked(previous != 0);
        return;
    }
    bool included = false;
    trap.step([&] { included = mGlobal.IncludesNRC(mCurrentFeed->FeedType()); });
    // A published feed of a type the selection lists leave out is in none of them.
    if (mCurrentFeed->Filter() == QLatin1String("Default") && !included)
        return;
    trap.step([&] {
        if (value == 1)
            Notify(QStringLiteral("Activate"), CurrentFeedKey(), mCurrentFeed->Filter(),
                   mCurrentFeed->Descs(mGlobal.Language()));
        else
            Notify(QStringLiteral("Deactivate"), CurrentFeedKey(), mCurrentFeed->Filter());
    });
}

void frmFeedLibrary::FeedPreview()
{
    ErrorTrap trap(kModule, QStringLiteral("FeedPreview"));
    if (!mCurrentFeed)
        return;
    trap.step([&] {
        std::unique_ptr<IPrintEngine> report = mdlPanelFactory::CreatePrintEngine();
        if (!report)
            return;
        report->setReportName(QStringLiteral("Feed.rpt"));
        report->setFeedID(mCurrentFeed->FeedID());
        report->setRationName(mRationName);
        report->Preview();
    });
}

void frmFeedLibrary::cmdMemo_Click()
{
    ErrorTrap trap(kModule, QStringLiteral("cmdMemo_Click"));
    if (!mCurrentFeed)
        return;
    trap.step([&] {
        frmMemo memo(this);
        memo.setFeed(mCurrentFeed);
        memo.Display();
    });
}
