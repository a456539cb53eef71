/*
 * The program's main window: two transition containers stacked in a central layout, with the
 * animal panel fixed in the upper one and the lower one switching between the feed selection panel
 * and the results panel, plus a status bar showing the database and the toolbars that
 * clsToolbarMain builds. Display must run first; it loads the form once, creates each panel once,
 * then sets "Select" mode and refreshes the toolbar and caption. Tool clicks and key releases
 * reach the category handlers, and the mode held in mMode decides which tools are enabled.
 * Balancing runs a fresh engine over the panels' data and hands the rations to the results panel,
 * while the prepare handlers of the containers load an animal or a ration's feeds when a
 * transition carries one. Closing goes through closeEvent, Form_QueryUnload and Form_Unload, and
 * nearly every step runs inside an ErrorTrap step, so a failure stops or skips only that step.
 */
#include "main_window/frmMain.h"

#include <QScreen>

#include "platform/TextTable.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QVBoxLayout>

#include "formulation/clsNRCEngineSheep.h"
#include "formulation/clsNRCSheep.h"
#include "formulation/clsRationSheep.h"
#include "foundation/ErrorTrap.h"
#include "foundation/clsOptions.h"
#include "foundation/HelpContexts.h"
#include "foundation/mdlHelp.h"
#include "shared/IAnimalPanel.h"
#include "shared/IExpert.h"
#include "shared/IFeedLibrary.h"
#include "shared/IFeedSelectPanel.h"
#include "shared/IResultsPanel.h"
#include "main_window/clsToolbarMain.h"
#include "shared/frmGraphic.h"
#include "shared/mdlPanelFactory.h"
#include "platform/DialogService.h"
#include "platform/FocusReturn.h"
#include "platform/ToolBarSet.h"
#include "platform/TransitionContainer.h"
#include "platform/Twips.h"
#include "platform/WindowFrame.h"

namespace {

// Passed as the first argument of every ErrorTrap in this file, next to the name of the method
// that made the trap.
constexpr const char *Module = "frmMain";

// Designed size and the default size used when no position was saved, in twips.
constexpr qint32 DefaultWidth = 12570;
constexpr qint32 DefaultHeight = 9015;
// Fixed height of the upper container, in twips; InitControl converts it to pixels for the
// window's screen.
constexpr qint32 AnimalHeight = 2920;
// Starting height of the lower container, in twips; after that the layout's stretch sizes it.
constexpr qint32 FeedHeight = 5300;

// Classic key codes and shift states used by the keyboard table.
constexpr int ShiftMask = 1;
// The masks combine by bits in shiftState: Ctrl with Shift gives 2 | 1 = 3, which Form_KeyUp does
// not take as exactly Ctrl.
constexpr int CtrlMask = 2;
constexpr int AltMask = 4;
// classicKeyCode counts the function keys up from this code, so F11 is 112 + 10 = 122 and F12 is
// 112 + 11 = 123, matching the two constants below.
constexpr int KeyF1 = 112;
constexpr int KeyF11 = 122;
constexpr int KeyF12 = 123;

using Text = TextEntry;

// clang-format off
const Text kTexts[] = {
    {1,   " - Ruvanta", " - Ruvanta"},
    {5,   "Open", "Ouvrir"},
    {6,   "Save As...", "Sauvegarder sous..."},
    {7,   "The .rvr file you are trying to open is not a valid Ruvanta 3 format.",
          "Le fichier .rvr que vous tentez d'ouvrir n'est pas de format Ruvanta 3."},
    {212, "(New ration)", "(Nouvelle ration)"},
    {214, "What is the number of the ration that you want to save?",
          "Quel est le numéro de la ration que vous voulez sauvegarder?"},
    {215, "What is the number of the ration that you want to analyse?",
          "Quel est le numéro de la ration que vous voulez analyser?"},
    {216, "What is the number of the ration that you want to print?",
          "Quel est le numéro de la ration que vous voulez imprimer?"},
    {258, "Save changes?", "Sauvegarder les changements?"},
    {260, "The ration \"%1\" holds no feed.\n\nChoose its feeds in the feed selection (F11), then balance it (F12).",
          "La ration « %1 » ne contient aucun aliment.\n\nChoisissez ses aliments dans la sélection des aliments (F11),"
          " puis formulez-la (F12)."},
    {317, "Leave Ruvanta?", "Quitter Ruvanta?"},
    // Features whose subsystems are not built yet.
    {900, "The expert advice is not available yet.", "L'expert conseil n'est pas encore disponible."},
    {903, "Print preview is not available yet.", "L'aperçu avant impression n'est pas encore disponible."},
};

// Effect numbers of the transition settings: setting, "OnBalance", "OnFileOp".
struct Effect
{
    // Compared exactly, case included, with the stored transition setting; a setting found in no
    // row gives effect 0.
    const char *setting;
    // Effect number handed to the container's Run for a balance transition; onFileOp is the same
    // for file operations.
    int onBalance;
    int onFileOp;
};
// Read only by TransitionEffect, one row per setting name: "ssDissolve", for example, gives 15 on
// balance and 0 on a file operation.
const Effect kEffects[] = {
    {"None",                   7,  7},
    {"ssCoverDown",            7,  7},
    {"ssRandomBarsHorizontal", 36, 0},
    {"ssDissolve",             15, 0},
    {"ssBlindsHorizontal",     1,  1},
    {"ssBoxIn",                3,  0},
    {"ssBoxOut",               4,  0},
};

// Keyboard table: key code, whether exactly Ctrl is required (else anything
// but exactly Ctrl), and the tool it acts as.
struct KeyRow
{
    // Compared with the code that classicKeyCode produced: letters pass through as their Qt codes,
    // and F11 and F12 use the classic function key codes.
    int keyCode;
    // With true the row fires only when the shift state is exactly CtrlMask; with false it fires
    // only when it is not, so Shift+F11 still acts as Select while Ctrl+F11 matches no row.
    bool ctrl;
    const char *tool;
};
// Form_KeyUp uses the first row that matches, then stops. Ctrl rows go to the feed handler and the
// others go to the engine handler.
const KeyRow kKeys[] = {
    {70,     true,  "Forage"},
    {69,     true,  "Energy"},
    {80,     true,  "Protein"},
    {77,     true,  "Mineral"},
    {KeyF11, false, "Select"},
    {KeyF12, false, "Balance"},
};

// Tool enabling by mode: tool, in "Select", in "Result".
struct EnableRow
{
    // Tool ID looked up on the toolbar set. Tools missing from the table keep whatever state they
    // had.
    const char *tool;
    // State applied when mMode is "Select"; inResult is the state applied when it is "Result". In
    // any other mode RefreshToolbar leaves these tools as they are.
    bool inSelect;
    bool inResult;
};
// In "Select" only Balance is enabled; in "Result" it is the other way round. Close is not listed,
// because it follows whether a ration is open instead.
const EnableRow kEnabling[] = {
    {"Save",         false, true},
    {"SaveAs",       false, true},
    {"PrintPreview", false, true},
    {"Select",       false, true},
    {"Balance",      true,  false},
    {"Expert",       false, true},
};

// Options notifications: which include switch reloads which feed types.
struct IncludeRow
{
    // Refresh type sent by the options dialog, compared exactly in HandleRefreshOptions.
    const char *action;
    // Up to three feed keys handed in order to the feed panel's HandleRefresh; a nullptr entry is
    // skipped.
    const char *feedKeys[3];
};
// HandleRefreshOptions reaches this table only after the named refresh types before it have not
// matched. The first row with an equal action is used, so the multi-feed switch reloads three feed
// types and each other switch reloads one.
const IncludeRow kIncludes[] = {
    {"RefreshIncludeNRCForage",  {"|Forage", nullptr, nullptr}},
    {"RefreshIncludeNRCEnergy",  {"|Energy", nullptr, nullptr}},
    {"RefreshIncludeNRCProtein", {"|Protein", nullptr, nullptr}},
    {"RefreshIncludeNRCMineral", {"|Mineral", nullptr, nullptr}},
    {"RefreshIncludeMultiFeed",  {"|Forage", "|Energy", "|Protein"}},
};
// clang-format on

// The hourglass for the life of a command; restored on every way out.
class WaitCursor
{
public:
    // Qt keeps override cursors on a stack, so each constructor pushes one and each destructor
    // pops one, which keeps nested commands balanced.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Copying is disabled, because a copy would pop the stack a second time.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// The classic shift state of keyboard modifiers.
int shiftState(Qt::KeyboardModifiers m)
{
    // Each modifier adds its own bit: Shift with Alt gives 1 | 4 = 5, while a meta or keypad
    // modifier adds nothing.
    return (m & Qt::ShiftModifier ? ShiftMask : 0) | (m & Qt::ControlModifier ? CtrlMask : 0)
           | (m & Qt::AltModifier ? AltMask : 0);
}

// The classic key code of a Qt key, for the keys the window handles.
int classicKeyCode(int qtKey)
{
    // Qt codes the letter keys as the uppercase letter's character code, so they are returned
    // unchanged.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey; // same codes
    // Qt numbers the function keys consecutively, so Key_F12 is Key_F1 + 11 and maps to 112 + 11 =
    // 123.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return KeyF1 + (qtKey - Qt::Key_F1);
    // 0 means the window does not handle the key; eventFilter then calls nothing.
    return 0;
}

// Names the kind of a transition tag for the TransitionRan signal. The strings "Display" and
// "Select" are kept, any other string or type gives "Other", and a ration or animal shared_ptr is
// named by its type alone, so an empty pointer still counts.
QString tagKind(const std::any &tag)
{
    if (const QString *s = std::any_cast<QString>(&tag)) {
        if (*s == QLatin1String("Display") || *s == QLatin1String("Select"))
            return *s;
        return QStringLiteral("Other");
    }
    if (std::any_cast<std::shared_ptr<clsRationSheep>>(&tag))
        return QStringLiteral("Ration");
    if (std::any_cast<std::shared_ptr<clsNRCSheep>>(&tag))
        return QStringLiteral("Animal");
    return QStringLiteral("Other");
}

} // namespace

// Walks up from w itself through its parents and returns the first widget that is also an
// IMainWindow. It returns nullptr for a null w or when no parent qualifies.
IMainWindow *IMainWindow::of(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget())
        if (auto *m = dynamic_cast<IMainWindow *>(p))
            return m;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Frame: start-up, panels, modes, transitions, caption, shutdown
// ---------------------------------------------------------------------------

frmMain::frmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));

    // Parented to the window, so the layout and both containers are deleted along with it.
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mTransAnimal = new TransitionContainer(central);
    mTransAnimal->setObjectName(QStringLiteral("transAnimal"));
    mTransFeed = new TransitionContainer(central);
    mTransFeed->setObjectName(QStringLiteral("transFeed"));
    layout->addWidget(mTransAnimal);
    // Stretch factor 1 gives the lower container all the height the fixed upper one leaves free.
    layout->addWidget(mTransFeed, 1);
    setCentralWidget(central);
    // Each handler receives a transition tag, the same kind of std::any that RunTransition passes
    // to Run, and chooses what to load by the type the tag holds.
    mTransAnimal->setPrepareHandler([this](const std::any &tag) { transAnimal_TransitionPrepare(tag); });
    mTransFeed->setPrepareHandler([this](const std::any &tag) { transFeed_TransitionPrepare(tag); });

    // Left part of the status bar; InitStatusBar fills it with the database path, and StatusText
    // reads it back.
    mStatusDatabase = new QLabel(this);
    mStatusDatabase->setObjectName(QStringLiteral("Database"));
    statusBar()->addWidget(mStatusDatabase);
    statusBar()->setSizeGripEnabled(true);

    // The window sees key releases before its controls do.
    qApp->installEventFilter(this);
    // Commands disable the window while they run, which takes the focus from
    // its control: enabled again, or given the focus by a window that
    // closes, it hands the focus back to a control.
    new FocusReturn(this);

    // F1 opens the help at the window's context.
    mdlHelp::InstallContextHelp(this, HelpContext::MainWindow);
}

frmMain::~frmMain()
{
    // Undoes the constructor's installEventFilter, so the application stops passing events to a
    // window that is being destroyed.
    qApp->removeEventFilter(this);
}

// Kept as the dynamic property "TagValue", so it is an empty string until setTag runs;
// Form_QueryUnload checks it for "UnloadFromAbort".
QString frmMain::Tag() const { return property("TagValue").toString(); }
void frmMain::setTag(const QString &tag) { setProperty("TagValue", tag); }

// Handles pending events so that hiding, enabling and repaints appear before the next step. Queued
// events, clicks among them, can run inside the caller.
void frmMain::DoEvents() { QCoreApplication::processEvents(); }

// Reads the language inside a trap and returns an empty string when that read fails; otherwise
// TextTableGet picks the entry for the id in that language.
QString frmMain::ResGet(int id)
{
    QString language;
    ErrorTrap trap(QString::fromLatin1(Module), QStringLiteral("ResGet"));
    if (!trap.step([&] { language = clsGlobal().Language(); }))
        return {};
    return TextTableGet(kTexts, id, language);
}

// Can be called again: Form_Load runs only until it has once succeeded, and each Init method
// returns at once when its object already exists. The order matters, because the feed combos need
// the feed panel and RefreshToolbar reads the mode that SetMode stores. Showing the window comes
// last, and the window only becomes visible when every step before it succeeded.
void frmMain::Display()
{
    ErrorTrap trap(QString::fromLatin1(Module), QStringLiteral("Display"));
    // When Form_Load fails, mLoaded stays false, so the next Display tries the load again.
    if (!mLoaded && !trap.step([&] { Form_Load(); }))
        return;
    mLoaded = true;
    if (!trap.step([&] { InitAnimal(); }))
        return;
    if (!trap.step([&] { InitFeed(); }))
        return;
    if (!trap.step([&] { InitGridRation(); }))
        return;
    if (!trap.step([&] { InitStatusBar(); }))
        return;
    if (!trap.step([&] { InitToolBar(); }))
        return;
    if (!trap.step([&] {
            if (mCtlFeed)
                mCtlFeed->InitFeedCbos();
        }))
        return;
    if (!trap.step([&] { SetMode(QStringLiteral("Select")); }))
        return;
    if (!trap.step([&] { RefreshToolbar(); }))
        return;
    if (!trap.step([&] { RefreshFrmCaption(); }))
        return;
    trap.step([&] {
        show();
        update();
        DoEvents();
    });
}

// Sets the help file, sizes the containers, then places the window. The step that places the
// window runs only when the earlier ones succeeded, while the last step runs whenever placing
// succeeded.
void frmMain::Form_Load()
{
    ErrorTrap trap(QString::fromLatin1(Module), QStringLiteral("Form_Load"));
    if (!trap.step([&] { mdlHelp::SetHelpFile(mGlobal.HelpFile()); }))
        return;
    if (!trap.step([&] { InitControl(); }))
        return;
    if (!trap.step([&] {
            // The first start takes most of the screen (never less than the
            // design size, unless the screen has no room for it: the default
            // never outgrows the screen), centred; afterwards the stored place holds.
            const QScreen *sc = Twips::ScreenOf(this);
            const QRect avail = WindowFrame::AvailableArea(sc);
            // Four fifths of the available area in twips, but never below the design size. For
            // example, on a 1600-pixel-wide area at 15 twips a pixel, 1280 pixels gives 19200
            // twips, which beats 12570.
            const qint32 w = std::max(DefaultWidth, Twips::FromPixelsX(avail.width() * 4 / 5, sc));
            const qint32 h = std::max(DefaultHeight, Twips::FromPixelsY(avail.height() * 4 / 5, sc));
            resize(Twips::ToPixelsX(w, sc), Twips::ToPixelsY(h, sc));
            // Receives the width and height in twips, the unit of the constants, together with the
            // window.
            mGlobal.SetFormPosition(this, w, h);
        }))
        return;
    // Runs at load as well as in Form_Unload.
    trap.step([&] { RemoveRationFeedFromDatabase(); });
}

void frmMain::InitControl()
{
    // The upper container keeps its height; the lower one takes the rest of
    // the window above the status bar, and follows every resize.
    mTransAnimal->setFixedHeight(Twips::ToPixelsY(AnimalHeight, Twips::ScreenOf(this)));
    // Only the starting height is set here, with no lower limit; afterwards the stretch from the
    // constructor's layout decides the height.
    mTransFeed->setMinimumHeight(0);
    mTransFeed->resize(mTransFeed->width(), Twips::ToPixelsY(FeedHeight, Twips::ScreenOf(this)));
    mTransAnimal->setFrameShape(QFrame::NoFrame);
    mTransFeed->setFrameShape(QFrame::NoFrame);
}

// Creates the animal panel on the first call only, parented to the upper container, and hands its
// widget to the container with TakeIn.
void frmMain::InitAnimal()
{
    if (mCtlAnimal)
        return;
    IAnimalPanel *panel = mdlPanelFactory::CreateAnimalPanel(mTransAnimal);
    panel->widget()->setObjectName(QStringLiteral("ctlAnimal"));
    mCtlAnimal = panel;
    panel->widget()->setVisible(true);
    mTransAnimal->TakeIn(panel->widget());
}

// Creates the feed selection panel on the first call only. It is the lower container's first
// content, and swapToFeedSelect takes it back in later.
void frmMain::InitFeed()
{
    if (mCtlFeed)
        return;
    IFeedSelectPanel *panel = mdlPanelFactory::CreateFeedSelectPanel(mTransFeed);
    panel->widget()->setObjectName(QStringLiteral("ctlFeed"));
    mCtlFeed = panel;
    panel->widget()->setVisible(true);
    mTransFeed->TakeIn(panel->widget());
}

// Creates the results panel on the first call only, parented to the central widget.
void frmMain::InitGridRation()
{
    if (mCtlResults)
        return;
    // Hidden, outside both containers until the lower container first swaps to it.
    IResultsPanel *panel = mdlPanelFactory::CreateResultsPanel(centralWidget());
    panel->widget()->setObjectName(QStringLiteral("ctlResults"));
    panel->widget()->hide();
    mCtlResults = panel;
}

void frmMain::InitStatusBar()
{
    // The path is padded with two spaces on each side.
    mStatusDatabase->setText(QStringLiteral("  ") + mGlobal.DatabasePathAndName() + QStringLiteral("  "));
    mStatusDatabase->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Plain text, so characters in the path are never read as rich text markup.
    mStatusDatabase->setTextFormat(Qt::PlainText);
    // A minimum width of 1 lets the status bar narrow below the width of a long path.
    mStatusDatabase->setMinimumWidth(1);
}

QString frmMain::StatusText() const { return mStatusDatabase->text(); }

// Builds the toolbar set and its tools once, guarded by mToolbarMain. Each click on a tool reaches
// ToolClick through the ToolClick signal.
void frmMain::InitToolBar()
{
    if (mToolbarMain)
        return;
    mToolbar = new ToolBarSet(this);
    connect(mToolbar, &ToolBarSet::ToolClick, this, &frmMain::ToolClick);
    mToolbarMain = std::make_unique<clsToolbarMain>();
    mToolbarMain->setToolbar(mToolbar);
    mToolbarMain->Create();
}

// Stores the mode and emits ModeChanged for any value. Only "Select" and "Result" change whether
// the upper container is enabled; any other mode leaves it as it was.
void frmMain::SetMode(const QString &sMode)
{
    ErrorTrap trap(QString::fromLatin1(Module), QStringLiteral("SetMode"));
    trap.step([&] {
        mMode = sMode;
        if (sMode == QLatin1String("Select")) {
            mTransAnimal->setEnabled(true);
            DoEvents();
        } else if (sMode == QLatin1String("Result")) {
            // The pickers and adjusters cannot be used while results are shown.
            mTransAnimal->setEnabled(false);
            DoEvents();
        }
        emit ModeChanged(sMode);
    });
}

// Maps a transition kind and a setting name to an effect number through kEffects. For example,
// "ssBoxIn" gives 3 for "OnBalance" and 0 for "OnFileOp", while an unknown kind or setting gives
// 0.
int frmMain::TransitionEffect(const QString &sKind, const QString &sSetting)
{
    const bool balance = sKind == QLatin1String("OnBalance");
    if (!balance && sKind != QLatin1String("OnFileOp"))
        return 0;
    for (const Effect &e : kEffects)
        if (sSetting == QLatin1String(e.setting))
            return balance ? e.onBalance : e.onFileOp;
    return 0;
}

// Picks the stored setting for the kind, or an empty one for an unknown kind. It returns 0 when
// reading the settings fails inside the trap.
int frmMain::GetTransition(const QString &sKind) const
{
    int effect = 0;
    ErrorTrap trap(QString::fromLatin1(Module), QStringLiteral("GetTransition"));
    trap.step([&] {
        const QString setting = sKind == QLatin1String("OnBalance") ? mGlobal.TransitionOnBalance()
                                : sKind == QLatin1String("OnFileOp") ? mGlobal.TransitionOnFileOp()
                                                                     : QString();
        effect = TransitionEffect(sKind, setting);
    });
    return effect;
}

// The setting is read here only to set the duration: "None" gives 0 and any other setting gives
// 800. Any kind other than "OnBalance" uses the file-operation setting for this, while
// GetTransition gives effect 0 for an unknown kind. TransitionRan is emitted after Run returns,
// with the container's object name and the tag's kind.
void frmMain::RunTransition(TransitionContainer *container, const QString &sKind, const std::any &tag)
{
    const QString setting =
        sKind == QLatin1String("OnBalance") ? mGlobal.TransitionOnBalance() : mGlobal.TransitionOnFileOp();
    const int effect = GetTransition(sKind);
    const int duration = setting == QLatin1String("None") ? 0 : 800;
    container->Run(effect, duration, tag);
    emit TransitionRan(container->objectName(), tagKind(tag), effect, duration);
}

// Acts only on a tag holding an animal shared_ptr while the animal panel exists. setAnimal comes
// before LoadAnimal, and the load is skipped when setAnimal fails.
void frmMain::transAnimal_TransitionPrepare(const std::any &tag)
{
    ErrorTrap trap(QString::fromLatin1(Module), QStringLiteral("transAnimal_TransitionPrepare"));
    const auto *animal = std::any_cast<std::shared_ptr<clsNRCSheep>>(&tag);
    if (!animal || !mCtlAnimal)
        return;
    if (!trap.step([&] { mCtlAnimal->setAnimal(*animal); }))
        return;
    trap.step([&] { mCtlAnimal->LoadAnimal(); });
}

// A ration tag reloads the feed panel from the ration's fixed and free feeds, or from nulls when
// the pointer is empty, then rebuilds the feed combos. An open ration is then balanced and shown
// in "Result" mode, otherwise the window goes back to feed selection. The swap to results follows
// whatever BalanceRation left in the results panel. A string tag only swaps the panels, and any
// other tag does nothing.
void frmMain::transFeed_TransitionPrepare(const std::any &tag)
{
    ErrorTrap trap(QString::fromLatin1(Module), QStringLiteral("transFeed_TransitionPrepare"));
    if (const auto *ration = std::any_cast<std::shared_ptr<clsRationSheep>>(&tag)) {
        const std::shared_ptr<clsRationSheep> r = *ration;
        if (!trap.step([&] { RefreshFeed(r ? r->FixFeeds() : nullptr, r ? r->FltFeeds() : nullptr); }))
            return;
        if (!trap.step([&] {
                if (mCtlFeed)
                    mCtlFeed->InitFeedCbos();
            }))
            return;
        if (RationIsOpen()) {
            if (!trap.step([&] { BalanceRation(); }))
                return;
            if (!trap.step([&] { SetMode(QStringLiteral("Result")); }))
                return;
            trap.step([&] { swapToResults(); });
        } else {
            if (!trap.step([&] { SetMode(QStringLiteral("Select")); }))
                return;
            trap.step([&] { swapToFeedSelect(); });
        }
        return;
    }
    if (const auto *s = std::any_cast<QString>(&tag)) {
        if (*s == QLatin1String("Select"))
            trap.step([&] { swapToFeedSelect(); });
        else if (*s == QLatin1String("Display"))
            trap.step([&] { swapToResults(); });
    }
}

// The results panel is let go only when mResultsInContainer says the container holds it, because
// until the first swap to results it lives outside both containers.
void frmMain::swapToFeedSelect()
{
    if (!mCtlFeed)
        return;
    if (mCtlResults) {
        mCtlResults->widget()->hide();
        if (mResultsInContainer)
            mTransFeed->LetGo(mCtlResults->widget());
        mResultsInContainer = false;
    }
    mTransFeed->TakeIn(mCtlFeed->widget());
    mCtlFeed->widget()->show();
}

// Hides the feed panel and lets it go before taking in the results panel, then sets
// mResultsInContainer so the next swap back knows to release it.
void frmMain::swapToResults()
{
    if (!mCtlResults)
        return;
    if (mCtlFeed) {
        mCtlFeed->widget()->hide();
        mTransFeed->LetGo(mCtlFeed->widget());
    }
    mTransFeed->TakeIn(mCtlResults->widget());
    mResultsInContainer = true;
    mCtlResults->widget()->show();
}

// The caption is a space, then the open ration's name or the "(New ration)" text, then text 1 as a
// suffix.
void frmMain::RefreshFrmCaption()
{
    ErrorTrap trap(QString::fromLatin1(Module), QStringLiteral("RefreshFrmCaption"));
    trap.step([&] {
        if (RationIsOpen())
            setWindowTitle(QStringLiteral(" ") + OpenRationName() + ResGet(1));
        else
            setWindowTitle(QStringLiteral(" ") + ResGet(212) + ResGet(1));
    });
}

// The results panel saves its settings only when the window position was saved without failure.
void frmMain::SaveSettings()
{
    ErrorTrap trap(QString::fromLatin1(Module), QStringLiteral("SaveSettings"));
    if (!trap.step([&] { mGlobal.SaveFormPosition(this); }))
        return;
    trap.step([&] {
        if (mCtlResults)
            mCtlResults->SaveSettings();
    });
}

// Goes through close() so that closeEvent and its questions run.
void frmMain::UnloadMain()
{
    close();
}

// Once Form_Unload has set mUnloaded, any later close is accepted without questions.
// Form_QueryUnload returns true to keep the window open.
void frmMain::closeEvent(QCloseEvent *event)
{
    if (mUnloaded) {
        event->accept();
        return;
    }
    if (Form_QueryUnload()) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

// mUnloaded is set first, so closeEvent and eventFilter ignore what happens during shutdown. Each
// step runs even when an earlier one failed. Every panel pointer is cleared before its widget is
// deleted, so no call reaches a panel that is being destroyed. Other visible top-level windows are
// closed, every override cursor is popped, including one held by a command still running, and quit
// ends the event loop once control returns to it.
void frmMain::Form_Unload()
{
    ErrorTrap trap(QString::fromLatin1(Module), QStringLiteral("Form_Unload"));
    mUnloaded = true;
    trap.step([&] {
        hide();
        DoEvents();
    });
    trap.step([&] { SaveSettings(); });
    // The panels go in the order animal, feed selection, results.
    trap.step([&] {
        if (mCtlAnimal) {
            QWidget *w = mCtlAnimal->widget();
            mCtlAnimal = nullptr;
            delete w;
        }
    });
    trap.step([&] {
        if (mCtlFeed) {
            QWidget *w = mCtlFeed->widget();
            mCtlFeed = nullptr;
            delete w;
        }
    });
    trap.step([&] {
        if (mCtlResults) {
            QWidget *w = mCtlResults->widget();
            mCtlResults = nullptr;
            delete w;
        }
    });
    trap.step([&] {
        mToolbarMain.reset();
        mFeedLibrary.reset();
    });
    trap.step([&] { RemoveRationFeedFromDatabase(); });
    trap.step([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != this && w->isVisible())
                w->close();
    });
    trap.step([&] {
        frmGraphic::Unload();
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        QCoreApplication::quit();
    });
}

// ---------------------------------------------------------------------------
// Balancing
// ---------------------------------------------------------------------------

void frmMain::ToolCategoryEngine(QAction *tool)
{
    // Balance validates the feed selection, disables the window, loads the selected feeds and
    // balances them. Only when it shows rations does the window switch to "Result", run the
    // balance transition to the results, give the results panel the focus and refresh the tools.
    // Select saves the results panel's settings and goes back the same way in reverse. Each chain
    // stops at its first failing step, and the window is enabled again at the end either way.
    ErrorTrap trap(QString::fromLatin1(Module), QStringLiteral("ToolCategoryEngine"));
    const QString id = ToolBarSet::ToolID(tool);
    WaitCursor wait;
    if (id == QLatin1String("Balance")) {
        bool valid = true;
        // When the trap fails, valid stays true, but the && after the step already stops the
        // branch.
        if (trap.step([&] { valid = mCtlFeed && mCtlFeed->ValidFeedSelection(); }) && valid) {
            setEnabled(false);
            bool loaded = true;
            if (trap.step([&] { loaded = mCtlFeed->GetSelectedFeeds(); }) && loaded) {
                bool balanced = true;
                if (trap.step([&] { balanced = BalanceRation(); }) && balanced) {
                    trap.step([&] { SetMode(QStringLiteral("Result")); })
                        && trap.step([&] { RunTransition(mTransFeed, QStringLiteral("OnBalance"), QStringLiteral("Display")); })
                        && trap.step([&] { mCtlResults->GrabFocus(); })
                        && trap.step([&] { RefreshToolbar(); });
                }
            }
        }
        setEnabled(true);
    } else if (id == QLatin1String("Select")) {
        trap.step([&] {
            if (mCtlResults)
                mCtlResults->SaveSettings();
        }) && trap.step([&] { SetMode(QStringLiteral("Select")); })
            && trap.step([&] { RunTransition(mTransFeed, QStringLiteral("OnBalance"), QStringLiteral("Select")); })
            && trap.step([&] { RefreshToolbar(); });
        setEnabled(true);
    }
}

// Example: with counts of 3 forages, 2 energy feeds and 4 protein feeds the total is 3 + 3*2 +
// 3*2*4 = 33; with no forage dictionary it is 2 + 2*4 = 10. A category that is present but empty
// makes every later product 0.
qint64 frmMain::MaxPossibleCombinations(const FeedFltDictionaryPtr &forage, const FeedFltDictionaryPtr &energy,
                                         const FeedFltDictionaryPtr &protein, const FeedFixDictionaryPtr &fix)
{
    // Singles of the first present category, pairs with the second, triples
    // with the third: A + A*B + A*B*C over the present ones. 64-bit, so large
    // libraries cannot wrap the count.
    qint64 total = 0;
    qint64 product = 1;
    for (const FeedFltDictionaryPtr &d : {forage, energy, protein}) {
        if (!d)
            continue;
        product *= qint64(d->Count());
        total += product;
    }
    // Only when all three free dictionaries are null does the fixed dictionary count, as one
    // combination when it holds any feed. Present but empty dictionaries give 0 even when fixed
    // feeds exist.
    if (total == 0 && !forage && !energy && !protein)
        return fix && fix->Count() > 0 ? 1 : 0;
    return total;
}

// Returns 0 without a feed panel or when reading its dictionaries fails.
qint64 frmMain::GetMaxPossibleCombinations() const
{
    qint64 n = 0;
    ErrorTrap trap(QString::fromLatin1(Module), QStringLiteral("GetMaxPossibleCombinations"));
    trap.step([&] {
        if (mCtlFeed)
            n = MaxPossibleCombinations(mCtlFeed->ForageFlt(), mCtlFeed->EnergyFlt(), mCtlFeed->ProteinFlt(),
                                        mCtlFeed->FeedFix());
    });
    return n;
}

// Each call uses a new engine fed from the panels, with nulls for any panel that is missing. When
// a ration is open, every resulting ration takes its name. The return is true only when a
// non-empty result was passed to RefreshResults. An open ration that balances into nothing clears
// the results but still returns false.
bool frmMain::BalanceRation()
{
    ErrorTrap trap(QString::fromLatin1(Module), QStringLiteral("BalanceRation"));
    auto engine = std::make_unique<clsNRCEngineSheep>();
    RationDictionaryPtr rations;
    bool shown = false;
    if (!trap.step([&] {
            engine->setAnimal(mCtlAnimal ? mCtlAnimal->Animal() : nullptr);
            engine->setForageFlt(mCtlFeed ? mCtlFeed->ForageFlt() : nullptr);
            engine->setEnergyFlt(mCtlFeed ? mCtlFeed->EnergyFlt() : nullptr);
            engine->setProteinFlt(mCtlFeed ? mCtlFeed->ProteinFlt() : nullptr);
            engine->setFeedFix(mCtlFeed ? mCtlFeed->FeedFix() : nullptr);
            engine->setPossibleCombo(GetMaxPossibleCombinations());
        }))
        return false;
    if (!trap.step([&] { rations = engine->Balance(); }))
        return false;
    if (!trap.step([&] {
            if (RationIsOpen() && rations)
                for (auto &kv : *rations)
                    kv.second->setRationName(OpenRationName());
        }))
        return false;
    trap.step([&] {
        if (rations && rations->Count() > 0) {
            RefreshResults(rations);
            shown = true;
        } else if (RationIsOpen()) {
            // An opened ration that balances into nothing must not leave the
            // previous results on show under the file's name.
            RefreshResults(std::make_shared<RationDictionary>());
        }
    });
    return shown;
}

// The order is required: the rations, then the selected feed count for the filter, then the
// backup, then either keeping only the open ration or filtering, and display last. The chain stops
// at the first failing step, and the window stays disabled throughout.
void frmMain::RefreshResults(const RationDictionaryPtr &rations)
{
    ErrorTrap trap(QString::fromLatin1(Module), QStringLiteral("RefreshResults"));
    setEnabled(false);
    if (mCtlResults) {
        trap.step([&] { mCtlResults->setRations(rations); })
            && trap.step([&] { mCtlResults->setFilterNbOfSelectedFeed(mCtlFeed ? mCtlFeed->NbOfSelectedFeed() : 0); })
            && trap.step([&] { mCtlResults->FilterRationsBackup(); })
            && trap.step([&] {
                   if (RationIsOpen())
                       mCtlResults->KeepOpenRationOnly();
                   else
                       mCtlResults->FilterRations();
               })
            && trap.step([&] { mCtlResults->DisplayRations(); });
    }
    setEnabled(true);
}

// ---------------------------------------------------------------------------
// Commands, keys, tool states
// ---------------------------------------------------------------------------

void frmMain::ToolClick(QAction *tool)
{
    // The trap is named "ssToolbar_ToolClick". The tool's category picks the handler, and a
    // category matched by no branch does nothing.
    ErrorTrap trap(QString::fromLatin1(Module), QStringLiteral("ssToolbar_ToolClick"));
    trap.step([&] { DoEvents(); });
    const QString category = ToolBarSet::Category(tool);
    trap.step([&] {
        if (category == QLatin1String("File"))
            ToolCategoryFile(tool);
        else if (category == QLatin1String("Engine"))
            ToolCategoryEngine(tool);
        else if (category == QLatin1String("Help"))
            ToolCategoryHelp(tool);
        else if (category == QLatin1String("Feed"))
            ToolCategoryFeed(tool);
        else if (category == QLatin1String("Tools"))
            ToolCategoryTools(tool);
    });
}

// Disables the window and shows the hourglass for the whole command, then enables it again at the
// end whatever the branch did. r receives the ration that RationSave or RationOpen produced.
void frmMain::ToolCategoryFile(QAction *tool)
{
    ErrorTrap trap(QString::fromLatin1(Module), QStringLiteral("ToolCategoryFile"));
    const QString id = ToolBarSet::ToolID(tool);
    std::shared_ptr<clsRationSheep> r;
    WaitCursor wait;
    setEnabled(false);
    if (id == QLatin1String("Close")) {
        // Starts as No, so a trap failure in the question closes without saving.
        int answer = vb::vbNo;
        trap.step([&] { answer = ConfirmSaveChange(QStringLiteral("Close")); });
        // Closing removes the ration's feeds: the feed library asks first.
        if ((answer == vb::vbYes || answer == vb::vbNo) && !ConfirmFeedLibraryChanges(true))
            answer = vb::vbCancel;
        if (answer == vb::vbYes) {
            bool saved = false;
            // Only a save that went through lets the ration close and the feed library refresh.
            trap.step([&] { saved = RationSave(r, false); });
            if (saved)
                trap.step([&] { RationClose(); }) && trap.step([&] { RefreshFeedLib(); });
        } else if (answer == vb::vbNo) {
            trap.step([&] { RationClose(); }) && trap.step([&] { RefreshFeedLib(); });
        }
    } else if (id == QLatin1String("Open")) {
        int answer = vb::vbNo;
        trap.step([&] { answer = ConfirmSaveChange(QStringLiteral("Open")); });
        if ((answer == vb::vbYes || answer == vb::vbNo) && !ConfirmFeedLibraryChanges(true))
            answer = vb::vbCancel;
        if (answer == vb::vbYes || answer == vb::vbNo) {
            // What a save put in 'r' is no opened file.
            std::shared_ptr<clsRationSheep> beforeOpen;
            if (answer == vb::vbYes) {
                bool saved = false;
                trap.step([&] { saved = RationSave(r, false); });
                beforeOpen = r;
                if (saved)
                    trap.step([&] { RationOpen(r); });
            } else {
                trap.step([&] { RationOpen(r); });
            }
            if (r)
                trap.step([&] { RationDisplay(r); }) && trap.step([&] { RefreshFeedLib(); });
            // A ration that differs from what the save produced is a newly opened one, and only
            // that is checked for having no feed.
            if (r && r != beforeOpen)
                trap.step([&] { TellIfRationHoldsNoFeed(*r); });
        }
    } else if (id == QLatin1String("Save") || id == QLatin1String("SaveAs")) {
        // With no ration open, Save also asks for a name, as Save As does.
        const bool saveAs = id == QLatin1String("SaveAs") || !RationIsOpen();
        bool saved = false;
        // A saved ration's feeds are stored again under new numbers.
        if (ConfirmFeedLibraryChanges(true))
            trap.step([&] { saved = RationSave(r, saveAs); });
        if (saved)
            trap.step([&] { RationDisplay(r); }) && trap.step([&] { RefreshFeedLib(); });
    } else if (id == QLatin1String("PrintPreview")) {
        trap.step([&] { RationPreview(); });
    } else if (id == QLatin1String("Exit")) {
        int answer = vb::vbNo;
        trap.step([&] { answer = ConfirmSaveChange(QStringLiteral("Exit")); });
        if (answer == vb::vbYes) {
            // A save that did not go through keeps the window, so the
            // changes are not lost without a word.
            bool saved = false;
            trap.step([&] { saved = RationSave(r, false); });
            if (saved) {
                // The window is enabled and the flag set before closing, so Form_QueryUnload skips
                // the save question. The flag is cleared afterwards, so a close that was refused
                // asks again next time.
                setEnabled(true);
                mSaveQuestionAnswered = true;
                UnloadMain();
            }
        } else if (answer == vb::vbNo) {
            setEnabled(true);
            mSaveQuestionAnswered = true;
            UnloadMain();
        }
        mSaveQuestionAnswered = false;
    }
    trap.step([&] { DoEvents(); });
    setEnabled(true);
}

// "Close" asks whenever the ration has changed, while "Open" and "Exit" also need an open ration,
// and any other action never asks. Without a question, or when the trap fails, the answer is No,
// so callers go on without saving.
int frmMain::ConfirmSaveChange(const QString &sAction)
{
    int answer = vb::vbNo;
    ErrorTrap trap(QString::fromLatin1(Module), QStringLiteral("ConfirmSaveChange"));
    trap.step([&] {
        bool ask = false;
        if (sAction == QLatin1String("Close"))
            ask = RationHasChanged();
        else if (sAction == QLatin1String("Open") || sAction == QLatin1String("Exit"))
            ask = RationIsOpen() && RationHasChanged();
        if (ask)
            answer = DialogService::instance().MsgBox(ResGet(258) + QChar(10) + OpenRationName(), vb::vbYesNoCancel,
                                                      ResGet(258), this);
    });
    return answer;
}

// Creates the feed library when needed, records the tool's ID as the current feed type, passes the
// library the caller's context, including its own current selected key, then displays it. The
// chain stops at the first failing step.
void frmMain::ToolCategoryFeed(QAction *tool)
{
    ErrorTrap trap(QString::fromLatin1(Module), QStringLiteral("ToolCategoryFeed"));
    WaitCursor wait;
    trap.step([&] { FeedLibraryLauncher(); }) && trap.step([&] { mGlobal.setFeedType(ToolBarSet::ToolID(tool)); })
        && trap.step([&] {
               mFeedLibrary->setCalledFeedType(mGlobal.FeedType());
               mFeedLibrary->setCalledSelectedFeedKey(mFeedLibrary->SelectedFeedKey());
               mFeedLibrary->setCalledExplicitly(false);
               mFeedLibrary->setRationIsOpen(RationIsOpen());
               mFeedLibrary->setRationName(OpenRationName());
               mFeedLibrary->setCaller(this);
           })
        && trap.step([&] { mFeedLibrary->Display(); });
}

// Options runs a local clsOptions with this window as caller. Expert needs an open ration or
// "Result" mode, lets the user pick a ration among the results panel's filtered rations, and only
// then creates the expert.
void frmMain::ToolCategoryTools(QAction *tool)
{
    ErrorTrap trap(QString::fromLatin1(Module), QStringLiteral("ToolCategoryTools"));
    const QString id = ToolBarSet::ToolID(tool);
    if (id == QLatin1String("Options")) {
        clsOptions options;
        trap.step([&] { options.setCallerForm(this); }) && trap.step([&] { options.Show(); });
    } else if (id == QLatin1String("Expert")) {
        if (!RationIsOpen() && mMode != QLatin1String("Result"))
            return;
        // The ration first: the evaluation object connects to the report
        // database, which is of no concern to someone who cancels the pick.
        std::shared_ptr<clsRationSheep> ration;
        bool chosen = false;
        if (!trap.step([&] {
                chosen = SelectRation(ResGet(215), mCtlResults ? mCtlResults->FilteredRations() : nullptr, ration);
            }))
            return;
        if (!chosen || !ration)
            return;
        std::unique_ptr<IExpert> expert;
        if (!trap.step([&] { expert = mdlPanelFactory::CreateExpert(); }))
            return;
        // The factory may give no expert; the user then sees text 900 instead.
        if (!expert) {
            NotAvailable(900);
            return;
        }
        trap.step([&] { expert->setRation(ration); }) && trap.step([&] {
            // Only the adviser names "Brivo" and "Caldex" call an expert; any other stored name
            // does nothing.
            const QString adviser = mGlobal.Expert();
            if (adviser == QLatin1String("Brivo"))
                expert->CallExpertBrivo();
            else if (adviser == QLatin1String("Caldex"))
                expert->CallExpertCaldex();
        });
    }
}

void frmMain::ToolCategoryHelp(QAction *tool)
{
    ErrorTrap trap(QString::fromLatin1(Module), QStringLiteral("ToolCategoryHelp"));
    if (ToolBarSet::ToolID(tool) != QLatin1String("HelpTopics"))
        return;
    // As a press of F1 in the active window: the help opens at its context.
    trap.step([&] {
        // Falls back to this window when no window is active, and to the main window's context
        // when the active window has none above 0.
        QWidget *active = QApplication::activeWindow() ? QApplication::activeWindow() : this;
        const int context = mdlHelp::ContextOf(active);
        mdlHelp::ShowHelpContext(active, context > 0 ? context : HelpContext::MainWindow);
    });
}

// Information box with the application name as its title, showing the text with the given id from
// this file's table.
void frmMain::NotAvailable(int textId)
{
    DialogService::instance().MsgBox(ResGet(textId), vb::vbOKOnly | vb::vbInformation, clsGlobal::AppName(), this);
}

void frmMain::TellIfRationHoldsNoFeed(const clsRationSheep &ration)
{
    if (ration.FeedCount() > 0)
        return;
    // The %1 in text 260 is replaced by the ration's name.
    DialogService::instance().MsgBox(ResGet(260).arg(ration.RationName()), vb::vbOKOnly | vb::vbInformation,
                                     clsGlobal::AppName(), this);
}

// Close is updated in every mode; the kEnabling rows are applied only in "Select" or "Result". The
// loop stops at the first tool whose update fails.
void frmMain::RefreshToolbar()
{
    if (!mToolbar)
        return;
    ErrorTrap trap(QString::fromLatin1(Module), QStringLiteral("RefreshToolbar"));
    trap.step([&] { mToolbar->setEnabled(QStringLiteral("Close"), RationIsOpen()); });
    const bool select = mMode == QLatin1String("Select");
    const bool result = mMode == QLatin1String("Result");
    if (!select && !result)
        return;
    for (const EnableRow &row : kEnabling)
        if (!trap.step([&] { mToolbar->setEnabled(QString::fromLatin1(row.tool), select ? row.inSelect : row.inResult); }))
            return;
}

// Finds the first kKeys row with this code and the same exactly-Ctrl state, then stops. For
// example, Ctrl+Shift+F12 has shift 3, not exactly Ctrl, so it acts as Balance. A disabled tool
// does nothing, so keys follow the same enabling as the bar.
void frmMain::Form_KeyUp(int keyCode, int shift)
{
    if (!mToolbar)
        return;
    ErrorTrap trap(QString::fromLatin1(Module), QStringLiteral("Form_KeyUp"));
    const bool exactlyCtrl = shift == CtrlMask;
    for (const KeyRow &row : kKeys) {
        if (row.keyCode != keyCode || row.ctrl != exactlyCtrl)
            continue;
        trap.step([&] {
            QAction *tool = mToolbar->Tool(QString::fromLatin1(row.tool));
            if (!tool->isEnabled())
                return;
            if (row.ctrl)
                ToolCategoryFeed(tool);
            else
                ToolCategoryEngine(tool);
        });
        return;
    }
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is installed on the whole application. It acts only before shutdown and while the
    // window is enabled, so a key released while a command has the window disabled starts nothing.
    if (event->type() == QEvent::KeyRelease && !mUnloaded && isEnabled()) {
        auto *w = qobject_cast<QWidget *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        // A key event travels up the parents: act on its first stop only. A
        // later stop of the same event is an ancestor of the previous one.
        static const QEvent *lastEvent = nullptr;
        static QPointer<QWidget> lastStop;
        // A later stop is skipped only when it is the same event object seen at an ancestor of the
        // last widget, so a new event at a reused address counts again.
        const bool propagated = event == lastEvent && lastStop && w && w->isAncestorOf(lastStop);
        lastEvent = event;
        lastStop = w;
        // Only keys released in this window count; other top-level windows and auto-repeats are
        // ignored.
        if (w && w->window() == this && !key->isAutoRepeat() && !propagated) {
            const int code = classicKeyCode(key->key());
            if (code)
                Form_KeyUp(code, shiftState(key->modifiers()));
        }
    }
    // Passes every event on, so the controls still receive the key.
    return QMainWindow::eventFilter(watched, event);
}

// Returns true to keep the window open. The "UnloadFromAbort" tag skips every question. Otherwise
// it asks whether to leave, then whether to save, unless Exit already asked, and a failed save or
// a Cancel keeps the window. When the trap fails, cancel keeps whatever it was set to.
bool frmMain::Form_QueryUnload()
{
    ErrorTrap trap(QString::fromLatin1(Module), QStringLiteral("Form_QueryUnload"));
    if (Tag() == QLatin1String("UnloadFromAbort"))
        return false;
    bool cancel = false;
    trap.step([&] {
        const int leave = DialogService::instance().MsgBox(ResGet(317), vb::vbYesNo, clsGlobal::AppName(), this);
        if (leave == vb::vbNo) {
            cancel = true;
            return;
        }
        // After Exit's own save question, leaving asks nothing more.
        const int answer = mSaveQuestionAnswered ? vb::vbNo : ConfirmSaveChange(QStringLiteral("Exit"));
        if (answer == vb::vbYes) {
            // Closing after a failed save would lose the changes: stay open.
            std::shared_ptr<clsRationSheep> ration;
            cancel = !RationSave(ration, false);
        } else if (answer == vb::vbCancel) {
            cancel = true;
        }
    });
    // The feed library's question comes before the ration's feeds are
    // removed, so a Yes saves a feed that still has its row.
    if (!cancel && !ConfirmFeedLibraryChanges(false))
        cancel = true;
    return cancel;
}

// ---------------------------------------------------------------------------
// Notifications from the feed library window and the options dialog
// ---------------------------------------------------------------------------

void frmMain::HandleRefreshFeed(const QString &sAction, const QString &sFeedKey, const QString &sFeedFilter,
                                const QString &sFeedDesc)
{
    // Forwards a feed library notification to the feed panel by action; an unknown action, or a
    // missing feed panel, does nothing.
    if (!mCtlFeed)
        return;
    ErrorTrap trap(QString::fromLatin1(Module), QStringLiteral("HandleRefreshFeed"));
    trap.step([&] {
        if (sAction == QLatin1String("Edit"))
            mCtlFeed->HandleEdit(sFeedKey);
        else if (sAction == QLatin1String("AddNew") || sAction == QLatin1String("Activate"))
            mCtlFeed->HandleAdd(sFeedKey, sFeedFilter, sFeedDesc);
        else if (sAction == QLatin1String("Delete") || sAction == QLatin1String("Deactivate"))
            mCtlFeed->HandleRemove(sFeedKey);
        else if (sAction == QLatin1String("Rename"))
            mCtlFeed->HandleRename(sFeedKey, sFeedDesc);
    });
}

void frmMain::HandleRefreshOptions(const QString &sOptionRefreshType)
{
    ErrorTrap trap(QString::fromLatin1(Module), QStringLiteral("HandleRefreshOptions"));
    WaitCursor wait;
    const QString &a = sOptionRefreshType;
    // Each panel call is its own step: after Ignore the row goes on.
    auto animal = [&](auto member) {
        trap.step([&] {
            if (mCtlAnimal)
                (mCtlAnimal->*member)();
        });
    };
    auto feed = [&](auto member) {
        trap.step([&] {
            if (mCtlFeed)
                (mCtlFeed->*member)();
        });
    };
    // A language change resets the help file, relabels the tools, refreshes both panels and then
    // the caption, with each step independent of the others.
    if (a == QLatin1String("RefreshOptionsLanguage")) {
        trap.step([&] { mdlHelp::SetHelpFile(mGlobal.HelpFile()); });
        trap.step([&] {
            if (mToolbarMain)
                mToolbarMain->GetLabels();
        });
        animal(&IAnimalPanel::HandleRefreshLanguage);
        feed(&IFeedSelectPanel::HandleRefreshLanguage);
        trap.step([&] { RefreshFrmCaption(); });
    } else if (a == QLatin1String("RefreshOptionsAnimalWeightSys")) {
        animal(&IAnimalPanel::HandleRefreshAnimalWeightUnitSys);
    } else if (a == QLatin1String("RefreshOptionsFeedQtyUnitSys")) {
        animal(&IAnimalPanel::HandleRefreshFeedQtyUnitSys);
        feed(&IFeedSelectPanel::HandleRefreshFeedQtyUnitSys);
    } else if (a == QLatin1String("RefreshOptionsNutrientQtyUnitSys")) {
        animal(&IAnimalPanel::HandleRefreshNutrientQtyUnitSys);
    } else if (a == QLatin1String("RefreshResults")) {
        // Outside "Result" mode the results panel is left alone.
        if (mMode == QLatin1String("Result") && mCtlResults) {
            setEnabled(false);
            trap.step([&] { mCtlResults->SaveSettings(); });
            trap.step([&] { mCtlResults->DisplayRations(); });
            setEnabled(true);
        }
    } else if (a == QLatin1String("RefreshFeedLib")) {
        trap.step([&] {
            // May create the library, but only a loaded one refreshes its options.
            IFeedLibrary *library = FeedLibraryLauncher();
            if (library && library->IsLoaded())
                library->RefreshOptions();
        });
    } else {
        // Any refresh type not named above is looked up in kIncludes; one that appears nowhere
        // does nothing.
        for (const IncludeRow &row : kIncludes) {
            if (a != QLatin1String(row.action))
                continue;
            for (const char *key : row.feedKeys)
                if (key)
                    trap.step([&] {
                        if (mCtlFeed)
                            mCtlFeed->HandleRefresh(QString::fromLatin1(key));
                    });
            break;
        }
    }
}

// Creates the feed library on first use and keeps it until Form_Unload resets it. It returns
// whatever the factory gave.
IFeedLibrary *frmMain::FeedLibraryLauncher()
{
    if (!mFeedLibrary)
        mFeedLibrary = mdlPanelFactory::CreateFeedLibrary();
    return mFeedLibrary.get();
}

// Returns true when no library is loaded, the library's own answer when one is loaded, and false
// when the trap fails, so callers then cancel.
bool frmMain::ConfirmFeedLibraryChanges(bool onlyRationFeed)
{
    ErrorTrap trap(QString::fromLatin1(Module), QStringLiteral("ConfirmFeedLibraryChanges"));
    bool goOn = true;
    if (!trap.step([&] {
            IFeedLibrary *library = FeedLibraryLauncher();
            if (library && library->IsLoaded())
                goOn = library->ConfirmPendingChanges(onlyRationFeed);
        }))
        return false;
    return goOn;
}

// Does nothing unless the library is loaded; otherwise it updates the open ration's state and name
// before reloading the feed list, and skips the reload when that update fails.
void frmMain::RefreshFeedLib()
{
    ErrorTrap trap(QString::fromLatin1(Module), QStringLiteral("RefreshFeedLib"));
    if (!trap.step([&] { FeedLibraryLauncher(); }) || !mFeedLibrary)
        return;
    bool loaded = false;
    if (!trap.step([&] { loaded = mFeedLibrary->IsLoaded(); }) || !loaded)
        return;
    trap.step([&] {
        mFeedLibrary->setRationIsOpen(RationIsOpen());
        mFeedLibrary->setRationName(OpenRationName());
    }) && trap.step([&] { mFeedLibrary->RefreshFeedList(); });
}
