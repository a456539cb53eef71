#pragma once

#include <QMainWindow>
#include <QString>
#include <any>
#include <memory>

#include "foundation/clsGlobal.h"
#include "foundation/clsUnits.h"
#include "shared/IMainWindow.h"
#include "shared/PanelTypes.h"

class QAction;
class QLabel;
class ToolBarSet;
class TransitionContainer;
class clsToolbarMain;
class IAnimalPanel;
class IFeedSelectPanel;
class IResultsPanel;
class IFeedLibrary;

// The program's main window: the animal panel in the upper container, the
// feed selection or the results panel in the lower one (mode "Select" or
// "Result"), the menu bar and toolbars, the balancing command, the File,
// Feed, Tools and Help commands, and the notifications of the feed library
// window and the options dialog. It drives the panels only through their
// interfaces, created by mdlPanelFactory.
class frmMain : public QMainWindow, public IMainWindow
{
    Q_OBJECT
    Q_PROPERTY(QString Tag READ Tag WRITE setTag)
    Q_PROPERTY(bool RationIsOpen READ RationIsOpen)
    Q_PROPERTY(QString OpenRationName READ OpenRationName)

public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // ---- Public members for other subsystems ----
    // Builds the window and shows it without waiting; called once by start-up.
    Q_INVOKABLE void Display();
    Q_INVOKABLE void HandleRefreshOptions(const QString &sOptionRefreshType) override;
    Q_INVOKABLE void HandleRefreshFeed(const QString &sAction, const QString &sFeedKey, const QString &sFeedFilter,
                                       const QString &sFeedDesc = {}) override;
    bool RationIsOpen() const override { return !mOpenRationName.isEmpty(); }
    QString OpenRationName() const override { return mOpenRationName; }

    // "UnloadFromAbort" (set by the abort routine) closes without questions.
    QString Tag() const;
    void setTag(const QString &tag);

    // The window's text table (French or English; empty otherwise).
    static QString ResGet(int id);

    // ---- Window state and operations (used by the commands; public for tests) ----
    QString Mode() const { return mMode; }
    void SetMode(const QString &sMode);
    // The effect number of the chosen transition setting of a kind ("OnBalance", "OnFileOp").
    int GetTransition(const QString &sKind) const;
    static int TransitionEffect(const QString &sKind, const QString &sSetting);
    void RefreshFrmCaption();
    void RefreshToolbar();
    void UnloadMain();

    // Balancing (category "Engine": "Balance" and "Select").
    void ToolCategoryEngine(QAction *tool);
    bool BalanceRation();
    void RefreshResults(const RationDictionaryPtr &rations);
    qint64 GetMaxPossibleCombinations() const;
    // The most combinations the engine may try for these selection dictionaries.
    static qint64 MaxPossibleCombinations(const FeedFltDictionaryPtr &forage, const FeedFltDictionaryPtr &energy,
                                          const FeedFltDictionaryPtr &protein, const FeedFixDictionaryPtr &fix);

    // Commands.
    void ToolClick(QAction *tool);
    void ToolCategoryFile(QAction *tool);
    void ToolCategoryFeed(QAction *tool);
    void ToolCategoryTools(QAction *tool);
    void ToolCategoryHelp(QAction *tool);
    // The save question for "Close", "Open" or "Exit": 6 Yes, 7 No, 2 Cancel.
    int ConfirmSaveChange(const QString &sAction);
    // A released key with the classic key code and shift state (1 Shift, 2 Ctrl, 4 Alt).
    void Form_KeyUp(int keyCode, int shift);
    // The leave question; true keeps the window open.
    bool Form_QueryUnload();
    void RefreshFeedLib();
    // Asks the feed library window about unsaved changes of its feed before
    // the open ration's feeds leave the feed tables (onlyRationFeed) or the
    // program ends; false stops the action.
    bool ConfirmFeedLibraryChanges(bool onlyRationFeed);

    // Runs a transition of a container with the effect and duration of a kind.
    void RunTransition(TransitionContainer *container, const QString &sKind, const std::any &tag);

    // ---- Parts, for the window's tests ----
    ToolBarSet *Toolbar() const { return mToolbar; }
    TransitionContainer *transAnimal() const { return mTransAnimal; }
    TransitionContainer *transFeed() const { return mTransFeed; }
    IAnimalPanel *ctlAnimal() const { return mCtlAnimal; }
    IFeedSelectPanel *ctlFeed() const { return mCtlFeed; }
    IResultsPanel *ctlResults() const { return mCtlResults; }
    IFeedLibrary *FeedLibrary() const { return mFeedLibrary.get(); }
    QString StatusText() const;
    bool IsUnloaded() const { return mUnloaded; }

    // ---- Ration files: the ration file commands fill these in ----
    // (virtual so the window's tests can stand in for a ration file)
    // Picks one ration of a set (by its number when there are several).
    virtual bool SelectRation(const QString &sPrompt, const RationDictionaryPtr &rations,
                      std::shared_ptr<clsRationSheep> &ration);
    // Saves a chosen ration; true when a file was written.
    virtual bool RationSave(std::shared_ptr<clsRationSheep> &ration, bool bSaveAs);
    // Opens a ration file; the ration is set only when a file was chosen.
    virtual void RationOpen(std::shared_ptr<clsRationSheep> &ration);
    virtual void RationDisplay(const std::shared_ptr<clsRationSheep> &ration);
    virtual void RationClose();
    virtual void RationPreview();
    virtual bool RationHasChanged();
    virtual void RemoveRationFeedFromDatabase();
    // Puts a ration's feeds into the feed selection panel's dictionaries.
    virtual void RefreshFeed(const FeedFixDictionaryPtr &fixFeeds, const FeedFixDictionaryPtr &fltFeeds);

    // What the file dialog gives back when nothing was chosen.
    static constexpr qint16 DialogCancelled = 32755;
    // "ShowOpen" or "ShowSave": 0 with the chosen file's name (no folder)
    // and its folder in sFolder, or DialogCancelled with an empty name. The
    // dialog opens in the remembered ration folder, or in the default one
    // when that is gone and cannot be made. Choosing remembers nothing: the
    // caller remembers the folder once the file was read or written, so the
    // open ration and the remembered folder always go together.
    qint16 ShowRationFileDialog(const QString &sMode, QString &sFileName, const QString &sDefaultName,
                                QString *sFolder = nullptr);
    // Writes the ration's file (in sFolder, or the remembered ration folder);
    // true when the whole file was written.
    bool RationWrite(clsRationSheep &ration, const QString &sFolder = QString());
    // Reads the ration's file (in sFolder, or the remembered ration folder)
    // into it; false (nothing changed) when the file was refused or could not
    // be read.
    bool RationRead(clsRationSheep &ration, const QString &sFolder = QString());
    // The file of a ration name: the name in sFolder, or in the remembered
    // ration folder, where the open ration was opened or last saved.
    QString RationPath(const QString &sRationName, const QString &sFolder = QString()) const;
    // Copies the ration's feeds into the feed tables as temporary "Ration" rows.
    void AddRationFeedToDatabase(clsRationSheep &ration);
    // Takes the change signature of an opened or saved ration.
    void RationBackUpOriginal(const clsRationSheep &ration);
    QString RationSignature() const { return mRationSignature; }
    // "<animal>-<stage> (yy-mm-dd)" in the current language.
    QString GetDefaultRationName(const clsRationSheep &ration) const;

signals:
    // After each transition's prepare step: container ("transAnimal" or
    // "transFeed"), the kind of tag ("Display", "Select", "Ration", "Animal"
    // or "Other"), the effect number and the duration.
    void TransitionRan(const QString &container, const QString &tag, int effect, int duration);
    void ModeChanged(const QString &mode);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void Form_Unload();
    void InitControl();
    void InitAnimal();
    void InitFeed();
    void InitGridRation();
    void InitStatusBar();
    void InitToolBar();
    void SaveSettings();
    void transAnimal_TransitionPrepare(const std::any &tag);
    void transFeed_TransitionPrepare(const std::any &tag);
    void swapToFeedSelect();
    void swapToResults();
    // Says plainly that a feature is not built yet (text id of the table).
    void NotAvailable(int textId);
    // The window's feed library launcher, made at first need: every launcher
    // reaches the one feed library window, however it was opened.
    IFeedLibrary *FeedLibraryLauncher();
    // After opening a ration file: says that the ration holds no feed, when
    // so, rather than leave an empty results view without a word.
    void TellIfRationHoldsNoFeed(const clsRationSheep &ration);
    static void DoEvents();

    clsGlobal mGlobal;
    clsUnits mUnits;
    std::unique_ptr<IFeedLibrary> mFeedLibrary;
    std::unique_ptr<clsToolbarMain> mToolbarMain;
    ToolBarSet *mToolbar = nullptr;
    IAnimalPanel *mCtlAnimal = nullptr;
    IFeedSelectPanel *mCtlFeed = nullptr;
    IResultsPanel *mCtlResults = nullptr;
    QString mMode = QStringLiteral("Select");
    QString mOpenRationName;
    QString mRationSignature;

    TransitionContainer *mTransAnimal = nullptr;
    TransitionContainer *mTransFeed = nullptr;
    QLabel *mStatusDatabase = nullptr;
    bool mLoaded = false;
    bool mUnloaded = false;
    // Exit already asked the save question: closing does not ask it again.
    bool mSaveQuestionAnswered = false;
    bool mResultsInContainer = false;
};
