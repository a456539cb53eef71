#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "feeds/blending/IBlendReceiver.h"
#include "foundation/HelpContexts.h"
#include "foundation/clsGlobal.h"
#include "foundation/clsUnits.h"
#include "platform/Dictionary.h"
#include "platform/Money.h"
#include "shared/clsGraphic.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class IMainWindow;
class ImageCombo;
class NumericSpin;
class ToolBarSet;
class clsFeedSheep;
class clsToolbarFeedLib;
class ctlNutrientTab;

// The feed library window: the feeds of one feed type in one view (the
// user's feeds, the published NRC library, the open ration's feeds, or all),
// one feed at a time with its dry matter, cost, refusal, creation date,
// inclusion in the selection lists, memo and five nutrient tabs. Published
// feeds are shown locked. The user creates, edits, saves, copies, renames,
// deletes, includes, blends and prints feeds here; every change that the
// feed selection lists must follow is told to the caller (HandleRefreshFeed).
//
// There is one window for the whole program, made on first use and discarded
// when it closes; other windows reach it only through the launcher
// (clsFeedLibrary), the blend dialog through HandleNewBlend. It is shown
// modeless, owned by its caller.
//
// The feed on show and its unsaved edits are never dropped without a
// question: every way of leaving a changed feed asks once (ConfirmAndSave),
// and a Cancel leaves type, view, list and feed as they were.
class frmFeedLibrary : public QMainWindow, public IBlendReceiver
{
    Q_OBJECT

public:
    // The window, made (not loaded) when missing.
    static frmFeedLibrary *Instance();
    // The window when it exists, else nullptr.
    static frmFeedLibrary *Current();
    ~frmFeedLibrary() override;

    // ---- What the launcher hands over before Display ----
    void setCalledFeedType(const QString &sFeedType) { mCalledFeedType = sFeedType; }
    void setCalledSelectedFeedKey(const QString &sKey) { mCalledSelectedFeedKey = sKey; }
    void setCalledExplicitly(bool explicitly) { mCalledExplicitly = explicitly; }
    void setRationIsOpen(bool open) { mRationIsOpen = open; }
    void setRationName(const QString &sName) { mRationName = sName; }
    void setCaller(IMainWindow *caller);
    QString LoadedFeedType() const { return mFeedType; }
    // The key of the list's selected item; empty when none is selected.
    QString SelectedFeedKey() const;
    // True from the load until the window closes.
    bool IsLoaded() const { return mLoaded && !mUnloaded; }

    // Loads the window when needed, confirms pending changes, applies the
    // called type, view and feed, and shows the window.
    void Display();
    // Reloads the list after the open ration's feeds changed, keeping the
    // feed on show (with its unsaved edits) when it is still listed.
    void RefreshFeedList();
    // Applies changed options (language, units), keeping unsaved edits.
    void RefreshOptions();
    // A blend stored by the blend dialog.
    void HandleNewBlend(const QString &sNewBlendKey, const QString &sNewFeedDesc) override;
    // Before the caller removes the open ration's feeds (onlyRationFeed: only
    // a feed of the open ration on show is concerned) or closes (any feed):
    // asks about unsaved changes. False: the user cancelled or the save
    // failed, and the caller stops. After a No the changes are dropped.
    bool ConfirmPendingChanges(bool onlyRationFeed);

    // The window's text table.
    static QString ResGet(int id);

    // ---- State, controls and commands (for the window's tests) ----
    QString EditMode() const { return mEditMode; }
    const std::shared_ptr<clsFeedSheep> &CurrentFeed() const { return mCurrentFeed; }
    // The view (filter) of the list shown.
    QString ShownFilter() const { return mListFilter; }
    ToolBarSet *Toolbar() const { return mToolbar; }
    ImageCombo *cboDesc() const { return m_cboDesc; }
    QPushButton *cmdDuplicate() const { return m_cmdDuplicate; }
    QPushButton *cmdMemo() const { return m_cmdMemo; }
    QLabel *lblIFN() const { return m_lblIFN; }
    QLabel *lblDMPerc() const { return m_lblDMPerc; }
    NumericSpin *spnDMPerc() const { return m_spnDMPerc; }
    QLabel *lblCost() const { return m_lblCost; }
    NumericSpin *spnCost() const { return m_spnCost; }
    QLabel *lblUnitCost() const { return m_lblUnitCost; }
    QLabel *lblRefusal() const { return m_lblRefusal; }
    NumericSpin *spnRefusal() const { return m_spnRefusal; }
    QLabel *lblDateCreated() const { return m_lblDateCreated; }
    QCheckBox *chkActivateFeed() const { return m_chkActivateFeed; }
    QFrame *fraTab() const { return m_fraTab; }
    QTabWidget *tabValues() const { return m_tabValues; }
    QLabel *StatusText() const { return m_status; }
    ctlNutrientTab *NutrientTab(const QString &key) const;
    // The selected tab's key ("mctlEnergy", ...).
    QString SelectedTabKey() const;
    void SelectTab(const QString &key);

    // The toolbar's click and drop-down notifications.
    void ToolClick(QAction *tool);
    void ToolDropDown(QAction *tool);
    void ToolCategoryFile(QAction *tool);
    void Navigate(const QString &direction);
    // The feed list's events.
    void cboDesc_Click();
    void cboDesc_KeyDown(int &keyCode);
    void cboDesc_KeyPress(int &keyAscii);
    // Escape (27) closes the window.
    void Form_KeyUp(int keyCode);
    // The File commands (their tools' keys: New, Blend, Delete, Save,
    // SaveAs, Rename, PrintPreview, Exit).
    void FileNew();
    void FileSave();
    void FileExit();
    void FileBlend();
    void FileSaveAs();
    void FeedSaveAs();
    qint32 DuplicateFeed(const QString &sNewName);
    void FeedRename();
    void FeedDelete();
    bool DeleteFeed(QString &nextKey);
    void FeedPreview();
    // The include check box, the "My Feed" button and the memo button.
    void chkActivateFeed_Click();
    void cmdDuplicate_Click();
    void cmdMemo_Click();

    // Design and default sizes, in twips.
    static constexpr qint32 DefaultWidth = 10230;
    static constexpr qint32 DefaultHeight = 8040;
    static constexpr int HelpContextID = HelpContext::FeedLibrary;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmFeedLibrary();

    // Frame.
    void BuildControls();
    void Form_Load();
    bool Form_QueryUnload();
    void Form_Unload();
    void Form_Resize();
    void SaveSettings();
    void InitStatusBar();
    void InitControl();
    void InitToolBar();
    void GetLabels();
    void ApplyCostLimit();
    void ArrangeFields();
    QSize NeededSize() const;
    QString StoredFilter() const;
    void ShowFilterTool(const QString &filter);

    // List, types, views, navigation.
    struct ListRow
    {
        QString key;
        QString desc;
        int image = 0;
        QString created;
        qint32 id = 0;
    };
    std::vector<ListRow> QueryFeedList(const QString &filter) const;
    void FillFeedList(const std::vector<ListRow> &rows);
    void cboDescLoad();
    void EnableNavigate();
    void RefreshFeedTypeCaption();
    void ToolCategoryFeed(const QString &feedType);
    void ToolCategoryFeedFilter(const QString &filter);
    void RefreshListTooltip();
    QString TypeText(const QString &feedType) const;
    QString SequenceText() const;
    static bool Lists(const std::vector<ListRow> &rows, const QString &key);
    QString CurrentFeedKey() const;
    void SelectCurrentFeedInList();
    // The list's first feed, or a new feed when the list is empty.
    void ShowFirstFeed();

    // Display, edit modes, nutrient tabs.
    void GetFeed(qint32 feedID);
    // The feed name box shows the start of the name, nothing selected.
    void DescToStart();
    void DisplayFeed();
    void RefreshDisplay();
    void DisplayLocked();
    void DisplayEdit();
    void SaveGUIToObject();
    void InitUserControls();
    void spnDMPerc_Change();
    void ShowCost();
    // The per-kg cost the cost field stands for: the feed's own while the user
    // leaves it alone, else the typed figure read in the unit it was shown in.
    Money CostOnShow() const;
    void ShowFeedLabels();
    void RebaseSnapshot();
    void ShowStoredFeed(qint32 feedID);
    void StartNewFeed();

    // Saving.
    bool ValidData();
    bool ConfirmAndSave(bool *declined = nullptr);
    void SaveFeed();
    void Notify(const QString &sAction, const QString &sKey, const QString &sFilter, const QString &sDesc = {});

    // Toolbar states and dispatch.
    void RefreshToolbarLocked();
    void RefreshToolbarAdd();
    void RefreshToolbarEdit();
    void CheckFeedTypeTool(bool noneChecked);
    void ToolCategoryHelp(QAction *tool);


    // ---- Controls ----
    QWidget *m_central = nullptr;
    ImageCombo *m_cboDesc = nullptr;
    QPushButton *m_cmdDuplicate = nullptr;
    QPushButton *m_cmdMemo = nullptr;
    QLabel *m_lblIFN = nullptr;
    QLabel *m_lblDMPerc = nullptr;
    NumericSpin *m_spnDMPerc = nullptr;
    QLabel *m_lblUnitDMPerc = nullptr;
    QLabel *m_lblCost = nullptr;
    NumericSpin *m_spnCost = nullptr;
    QLabel *m_lblUnitCost = nullptr;
    QLabel *m_lblRefusal = nullptr;
    NumericSpin *m_spnRefusal = nullptr;
    QLabel *m_lblUnitRefusal = nullptr;
    QLabel *m_lblDateCreated = nullptr;
    QCheckBox *m_chkActivateFeed = nullptr;
    QFrame *m_fraTab = nullptr;
    QTabWidget *m_tabValues = nullptr;
    QLabel *m_status = nullptr;

    // ---- Objects the window owns ----
    std::unique_ptr<clsToolbarFeedLib> mToolbarBuilder;
    ToolBarSet *mToolbar = nullptr;
    clsGlobal mGlobal;
    clsGraphic mGraphic;
    clsUnits mUnits;
    Dictionary<QString, ctlNutrientTab *> mNutrientTabs;
    std::shared_ptr<clsFeedSheep> mCurrentFeed;

    // ---- Interface state ----
    QString mCalledFeedType;
    QString mCalledSelectedFeedKey;
    bool mCalledExplicitly = false;
    bool mRationIsOpen = false;
    QString mRationName;
    IMainWindow *mCaller = nullptr;
    QPointer<QWidget> mCallerWidget;
    QString mFeedType;
    QString mEditMode;
    // The view the list was last loaded for ("User", "Default", "All", "Ration").
    QString mListFilter;

    // The cost field: the per-kg cost it stands for while the user leaves it
    // alone, the unit system it shows, and whether the user changed it.
    Money mCostValue;
    QString mCostShownUnit;
    bool mCostEdited = false;

    // Where the nutrient frame starts (pixels): right of the widest field.
    int mFrameLeft = 0;

    bool mLoaded = false;
    bool mUnloaded = false;
    // Set by Exit after its question was answered, so closing asks no more.
    bool mLeaveConfirmed = false;
};
