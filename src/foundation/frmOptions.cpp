/*
 * Builds the modal preferences dialog, fills each list and check box from the stored settings and,
 * on OK, writes back only what changed, telling the caller window of each change by a named
 * refresh action. One dialog at a time is held in sInstance: Instance creates it on demand,
 * ShowModal runs Form_Load, exec and Form_Unload in that order, and Form_Unload clears sInstance
 * and schedules deletion, so the next Instance builds a fresh dialog. The tables kIncludes and
 * kUnits tie each control index to its clsGlobal getter, setter and action, so loading and saving
 * run as loops. Each step runs inside an ErrorTrap step, and a step that returns false ends its
 * method early.
 */
#include "foundation/frmOptions.h"

#include "platform/TextTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include "foundation/ErrorTrap.h"
#include "platform/Failure.h"
#include "foundation/MainWindowHooks.h"
#include "foundation/clsGlobal.h"
#include "foundation/HelpContexts.h"
#include "foundation/mdlHelp.h"
#include "foundation/mdlMain.h"
#include "platform/ImageCombo.h"

namespace {

using Text = TextEntry;

// Texts of the dialog, by id.
constexpr Text kTexts[] = {
    {1, "Preferences", "Préférences"},
    {2, "OK", "OK"},
    {3, "Cancel", "Annuler"},
    {5, "French", "Français"},
    {6, "English", "Anglais"},
    {7, "Metric", "Métrique"},
    {8, "US", "US"},
    {9, "None", "Aucune"},
    {10, "Cover Down", "Couverture du haut vers le bas"},
    {11, "Dissolve (horizontal bars)", "Désintégration (barres horizontales)"},
    {12, "Dissolve (dots)", "Désintégration (points)"},
    {13, "Horizontal blinds", "Stores Horizontaux"},
    {14, "Box in", "Emboîtement vers l'intérieur"},
    {15, "Box out", "Emboîtement vers l'extérieur"},
    {16, "Include forages from NRC feed library", "Inclure les fourrages de la banque d'aliments NRC"},
    {17, "Include energy supplements from NRC feed library",
     "Inclure les suppléments énergétiques de la banque d'aliments NRC"},
    {18, "Include protein supplements from NRC feed library",
     "Inclure les suppléments protéiques de la banque d'aliments NRC"},
    {19, "Include mineral supplements from NRC feed library",
     "Inclure les suppléments minéraux de la banque d'aliments NRC"},
    {20, "Feed selection lists:", "Listes de sélection des aliments:"},
    {21, "Help", "Aide"},
    {22, "Language", "Langage"},
    {23, "Transition effect on ration balancing", "Effet de transition sur formulation de ration"},
    {24, "Transition effect on file operation", "Effet de transition sur opération de fichier"},
    {25, "Units:", "Unités:"},
    {26, "Weight of animals and ADG", "Poids des animaux et GMQ"},
    {27, "Feed quantities", "Quantités d'aliment"},
    {28, "Nutrient quantities", "Quantités de nutriments"},
    {29, "Include list items (All [feed type])", "Inclure les items de liste (Tous les [type d'aliment])"},
};

// One entry of a drop-down list: key is what is stored and compared with the setting, textId the
// caption fetched through ResGet in the current language.
struct ListItem
{
    const char *key; // the stored value of the setting
    int textId;
};

// The order of each array is the order shown in its list.
constexpr ListItem kLanguages[] = {{"French", 5}, {"English", 6}};
// Seven transitions for balancing; the file-operation list below offers only three of the same
// keys, so a balancing-only key such as ssBoxIn stored for file operations is not found on load.
constexpr ListItem kTransitionsOnBalance[] = {
    {"None", 9},           {"ssCoverDown", 10}, {"ssRandomBarsHorizontal", 11}, {"ssDissolve", 12},
    {"ssBlindsHorizontal", 13}, {"ssBoxIn", 14},     {"ssBoxOut", 15}};
constexpr ListItem kTransitionsOnFileOp[] = {{"None", 9}, {"ssCoverDown", 10}, {"ssBlindsHorizontal", 13}};
constexpr ListItem kUnitSystems[] = {{"Metric", 7}, {"US", 8}};

// What each check box switches, and the action sent when it changes.
struct IncludeSwitch
{
    int textId;
    // Getter and setter are member pointers, called on the dialog's clsGlobal as (g.*read)(), so
    // one loop serves all five boxes.
    QString (clsGlobal::*read)() const;
    void (clsGlobal::*write)(const QString &);
    const char *action;
};

// Index i matches chkInclude[i]; the fifth entry, the list-item switch, sits below a gap in the
// layout.
const IncludeSwitch kIncludes[5] = {
    {16, &clsGlobal::IncludeNRCForage, &clsGlobal::setIncludeNRCForage, "RefreshIncludeNRCForage"},
    {17, &clsGlobal::IncludeNRCEnergy, &clsGlobal::setIncludeNRCEnergy, "RefreshIncludeNRCEnergy"},
    {18, &clsGlobal::IncludeNRCProtein, &clsGlobal::setIncludeNRCProtein, "RefreshIncludeNRCProtein"},
    {19, &clsGlobal::IncludeNRCMineral, &clsGlobal::setIncludeNRCMineral, "RefreshIncludeNRCMineral"},
    {29, &clsGlobal::IncludeMultiFeed, &clsGlobal::setIncludeMultiFeed, "RefreshIncludeMultiFeed"},
};

// The three unit lists: the setting each shows and the action of a change.
struct UnitSetting
{
    int textId;
    QString (clsGlobal::*read)() const;
    void (clsGlobal::*write)(const QString &);
    const char *action;
    // Whether a change of this unit also needs the results redrawn; only feed and nutrient
    // quantities set it.
    bool redrawsResults;
};

// Index i matches cboUnit[i] and lblUnit[i]: 0 animal weight, 1 feed quantity, 2 nutrient
// quantity.
const UnitSetting kUnits[3] = {
    {26, &clsGlobal::UnitAnimalWeight, &clsGlobal::setUnitAnimalWeight, "RefreshOptionsAnimalWeightSys", false},
    {27, &clsGlobal::UnitFeedQty, &clsGlobal::setUnitFeedQty, "RefreshOptionsFeedQtyUnitSys", true},
    {28, &clsGlobal::UnitNutrientQty, &clsGlobal::setUnitNutrientQty, "RefreshOptionsNutrientQtyUnitSys", true},
};

// Never returns: it fills a Failure with the number and text and throws it out of the calling
// step.
[[noreturn]] void fail(qint32 number, const QString &description)
{
    Failure f;
    f.number = number;
    f.description = description;
    f.source = QStringLiteral("Ruvanta");
    throw f;
}

// Empties a list, adds its items (key as data) and selects the stored key.
// A stored value that is no key leaves the list without a selection and fails.
template<std::size_t N>
void loadList(ImageCombo *cbo, const ListItem (&items)[N], const QString &stored)
{
    // Clearing first keeps a repeated load from doubling the items.
    cbo->ClearItems();
    for (const ListItem &item : items)
        cbo->AddItem(QString::fromLatin1(item.key), frmOptions::ResGet(item.textId), 0);
    // Example: a stored language of "German" matches neither key, so the list shows no selection
    // and the load fails with 35601.
    if (!cbo->SelectKey(stored)) {
        cbo->ClearSelection();
        fail(35601, QStringLiteral("Element not found"));
    }
}

// A stored switch as the number the check box shows; fails on anything but a whole number.
int switchValue(const QString &stored)
{
    // Example: " 1 " trims to 1 and shows checked, "2" is also nonzero and checked, and "yes"
    // fails with 13.
    bool ok = false;
    const int value = stored.trimmed().toInt(&ok);
    if (!ok)
        fail(13, QStringLiteral("Type mismatch"));
    return value;
}

QString selectedKey(const ImageCombo *cbo) { return cbo->SelectedKey(); }

} // namespace

// Null until Instance is first called, and null again after Form_Unload or destruction.
frmOptions *frmOptions::sInstance = nullptr;

// Created without a parent; ShowModal later reparents it to the caller's window.
frmOptions *frmOptions::Instance()
{
    if (!sInstance)
        sInstance = new frmOptions;
    return sInstance;
}

// Returns the live dialog or null, never creating one.
frmOptions *frmOptions::Current() { return sInstance; }

frmOptions::frmOptions(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("frmOptions");
    // Fixed tool-window border with a close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    // Every control exists from here on, but their texts and values are filled only by Form_Load.
    BuildControls();
}

frmOptions::~frmOptions()
{
    // Cleared only when this is the registered dialog, so destroying any other instance leaves the
    // live one in place.
    if (sInstance == this)
        sInstance = nullptr;
}

void frmOptions::BuildControls()
{
    auto makeLabel = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(name);
        return l;
    };
    // AdjustToContents lets a list grow to its longest caption; the minimum width keeps short
    // lists aligned in the grid.
    auto makeCombo = [this](const QString &name, int minWidthPx) {
        auto *c = new ImageCombo(this);
        c->setObjectName(name);
        c->setMinimumWidth(minWidthPx);
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        return c;
    };
    QFont bold = font();
    bold.setBold(true);

    // Sizes follow the dialog's twips layout (15 twips a pixel at 96 dpi);
    // the layouts let a longer translation widen a control instead of clipping it.
    lblLanguage = makeLabel("lblLanguage");
    // Example: 115 px is 1725 twips at 15 twips a pixel.
    cboLanguage = makeCombo("cboLanguage", 115);
    lblTransitionOnBalance = makeLabel("lblTransitionOnBalance");
    cboTransitionOnBalance = makeCombo("cboTransitionOnBalance", 202);
    lblTransitionOnFileOp = makeLabel("lblTransitionOnFileOp");
    cboTransitionOnFileOp = makeCombo("cboTransitionOnFileOp", 202);
    lblUnits = makeLabel("lblUnits");
    lblUnits->setFont(bold);
    // Three unit rows, built in the order kUnits and the three cboUnit loads use.
    for (int i = 0; i < 3; ++i) {
        lblUnit[i] = makeLabel(qPrintable(QStringLiteral("lblUnit_%1").arg(i)));
        cboUnit[i] = makeCombo(QStringLiteral("cboUnit_%1").arg(i), 130);
    }
    lblFeedSelectionLists = makeLabel("lblFeedSelectionLists");
    lblFeedSelectionLists->setFont(bold);
    for (int i = 0; i < 5; ++i) {
        chkInclude[i] = new QCheckBox(this);
        chkInclude[i]->setObjectName(QStringLiteral("chkInclude_%1").arg(i));
    }
    // Indices start at 1, as cmdAction_Click expects: 1 OK, 2 Cancel, 3 Help; no button is made
    // for index 0.
    for (int i = 1; i <= 3; ++i) {
        cmdAction[i] = new QPushButton(this);
        cmdAction[i]->setObjectName(QStringLiteral("cmdAction_%1").arg(i));
        // Not auto-default, so a focused button does not become the dialog's default for Enter.
        cmdAction[i]->setAutoDefault(false);
        cmdAction[i]->setMinimumWidth(85);
        // Each button passes its own index, so one handler serves all three.
        connect(cmdAction[i], &QPushButton::clicked, this, [this, i] { cmdAction_Click(i); });
    }

    // Two-column grid: captions in column 0, at least 220 px wide, and lists in column 1 aligned
    // left; column 1 takes any extra width.
    auto *top = new QGridLayout;
    top->setHorizontalSpacing(12);
    top->setColumnMinimumWidth(0, 220);
    top->addWidget(lblLanguage, 0, 0);
    top->addWidget(cboLanguage, 0, 1, Qt::AlignLeft);
    top->addWidget(lblTransitionOnBalance, 1, 0);
    top->addWidget(cboTransitionOnBalance, 1, 1, Qt::AlignLeft);
    top->addWidget(lblTransitionOnFileOp, 2, 0);
    top->addWidget(cboTransitionOnFileOp, 2, 1, Qt::AlignLeft);
    // The empty row 3 gives a 20 px gap before the units heading.
    top->setRowMinimumHeight(3, 20);
    top->addWidget(lblUnits, 4, 0, 1, 2);
    for (int i = 0; i < 3; ++i) {
        auto *row = new QHBoxLayout;
        // Indents each unit caption 12 px under its heading.
        row->addSpacing(12);
        row->addWidget(lblUnit[i]);
        top->addLayout(row, 5 + i, 0);
        top->addWidget(cboUnit[i], 5 + i, 1, Qt::AlignLeft);
    }
    top->setColumnStretch(1, 1);

    auto *lists = new QVBoxLayout;
    lists->setContentsMargins(21, 0, 0, 0);
    for (int i = 0; i < 4; ++i)
        lists->addWidget(chkInclude[i]);
    // The gap sets the list-item switch, index 4, apart from the four feed-type switches.
    lists->addSpacing(14);
    lists->addWidget(chkInclude[4]);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (int i = 1; i <= 3; ++i)
        buttons->addWidget(cmdAction[i]);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(27, 18, 13, 18);
    main->addLayout(top);
    main->addSpacing(20);
    main->addWidget(lblFeedSelectionLists);
    main->addLayout(lists);
    main->addSpacing(16);
    main->addStretch(1);
    main->addLayout(buttons);
    // SetFixedSize sizes the window to its layout's size hint, so a longer translation enlarges
    // the dialog and the user cannot resize it.
    main->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumSize(476, 517); // 7140 x 7755 twips

    // The window sees these keys before its controls do.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape takes the same path as the Cancel button, index 2.
    connect(esc, &QShortcut::activated, this, [this] { cmdAction_Click(2); });
    // F1 wherever the focus is.
    mdlHelp::InstallContextHelp(this, HelpContext::Options);
}

// Builds a fresh clsGlobal for each lookup, so the caption follows the language stored at that
// moment; if the step fails the result stays empty.
QString frmOptions::ResGet(int id)
{
    QString result;
    ErrorTrap trap("frmOptions", "ResGet");
    trap.step([&] { result = TextTableGet(kTexts, id, clsGlobal().Language()); });
    return result;
}

// Kept for ShowModal, which parents the dialog to the caller's window, and for SaveSettings, which
// sends it every refresh action.
void frmOptions::setCallerForm(QObject *objCallerForm)
{
    ErrorTrap trap("frmOptions", "CallerForm[PropertySet]");
    trap.step([&] { mCallerForm = objCallerForm; });
}

void frmOptions::ShowModal()
{
    // Owned by the caller's window, so it stays above it and out of the task bar.
    if (auto *callerWidget = qobject_cast<QWidget *>(mCallerForm.data()); callerWidget && !parentWidget())
        setParent(callerWidget->window(), windowFlags());
    // exec blocks until OK, Cancel or Escape calls done; Form_Unload then runs whichever way the
    // dialog closed and schedules its deletion.
    Form_Load();
    exec();
    Form_Unload();
}

void frmOptions::Form_Load()
{
    ErrorTrap trap("frmOptions", "Form_Load");
    if (!trap.step([&] {
            // Kept for the dialog's life so loading and saving share one settings object;
            // Form_Unload releases it.
            if (!mGlobal)
                mGlobal = std::make_unique<clsGlobal>();
        }))
        return;
    // Set before the controls load, so F1 opens the help file of the current language.
    if (!trap.step([&] { mdlHelp::SetHelpFile(mGlobal->HelpFile()); }))
        return;
    if (!trap.step([&] { GetLabels(); }))
        return;
    // Centred after GetLabels, so adjustSize measures the translated captions.
    if (!trap.step([&] { CenterForm(); }))
        return;
    if (!trap.step([&] {
            cboLanguageLoad();
            cboTransitionOnBalanceLoad();
            cboTransitionOnFileOpLoad();
            cboAnimalWeightUnitLoad();
            cboFeedQtyUnitLoad();
            cboNutrientQtyUnitLoad();
        }))
        return;
    if (!trap.step([&] { chkIncludeLoad(); }))
        return;
    trap.step([&] { QCoreApplication::processEvents(); });
}

// Fills every caption in the current language; unit and switch captions come through kUnits and
// kIncludes, so their order matches the controls.
void frmOptions::GetLabels()
{
    ErrorTrap trap("frmOptions", "GetLabels");
    trap.step([&] {
        setWindowTitle(ResGet(1));
        lblLanguage->setText(ResGet(22));
        lblTransitionOnBalance->setText(ResGet(23));
        lblTransitionOnFileOp->setText(ResGet(24));
        lblUnits->setText(ResGet(25));
        for (int i = 0; i < 3; ++i)
            lblUnit[i]->setText(ResGet(kUnits[i].textId));
        lblFeedSelectionLists->setText(ResGet(20));
        for (int i = 0; i < 5; ++i)
            chkInclude[i]->setText(ResGet(kIncludes[i].textId));
        // Button captions by index: 1 OK, 2 Cancel, 3 Help.
        cmdAction[1]->setText(ResGet(2));
        cmdAction[2]->setText(ResGet(3));
        cmdAction[3]->setText(ResGet(21));
    });
}

void frmOptions::CenterForm()
{
    ErrorTrap trap("frmOptions", "CenterForm");
    trap.step([&] {
        // adjustSize first, so width() and height() are those of the laid-out dialog before
        // centring.
        adjustSize();
        const QScreen *screen = QGuiApplication::primaryScreen();
        // With no primary screen the dialog keeps its position.
        if (!screen)
            return;
        const QRect s = screen->geometry();
        // Centres on the whole screen geometry. Example: a 1920x1080 screen at 0,0 and a 476x517
        // dialog give the top-left corner 722, 282 (960 − 238 and 540 − 258, with integer halves).
        move(s.x() + s.width() / 2 - width() / 2, s.y() + s.height() / 2 - height() / 2);
    });
}

void frmOptions::cboLanguageLoad()
{
    ErrorTrap trap("frmOptions", "cboLanguageLoad");
    // Fails when the stored language is neither key; SaveSettings then writes no language, since
    // the list has no selection.
    trap.step([&] { loadList(cboLanguage, kLanguages, mGlobal->Language()); });
}

void frmOptions::cboTransitionOnBalanceLoad()
{
    ErrorTrap trap("frmOptions", "cboTransitionOnBalanceLoad");
    trap.step([&] { loadList(cboTransitionOnBalance, kTransitionsOnBalance, mGlobal->TransitionOnBalance()); });
}

void frmOptions::cboTransitionOnFileOpLoad()
{
    ErrorTrap trap("frmOptions", "cboTransitionOnFileOpLoad");
    trap.step([&] { loadList(cboTransitionOnFileOp, kTransitionsOnFileOp, mGlobal->TransitionOnFileOp()); });
}

void frmOptions::cboAnimalWeightUnitLoad()
{
    ErrorTrap trap("frmOptions", "cboAnimalWeightUnitLoad");
    // cboUnit[0] is the animal-weight list, matching kUnits[0].
    trap.step([&] { loadList(cboUnit[0], kUnitSystems, mGlobal->UnitAnimalWeight()); });
}

void frmOptions::cboFeedQtyUnitLoad()
{
    ErrorTrap trap("frmOptions", "cboFeedQtyUnitLoad");
    trap.step([&] { loadList(cboUnit[1], kUnitSystems, mGlobal->UnitFeedQty()); });
}

void frmOptions::cboNutrientQtyUnitLoad()
{
    ErrorTrap trap("frmOptions", "cboNutrientQtyUnitLoad");
    trap.step([&] { loadList(cboUnit[2], kUnitSystems, mGlobal->UnitNutrientQty()); });
}

// A failing box stops the loop, so the boxes after it keep their previous state.
void frmOptions::chkIncludeLoad()
{
    ErrorTrap trap("frmOptions", "chkIncludeLoad");
    for (int i = 0; i < 5; ++i) {
        if (!trap.step([&] {
                // Nonzero means checked: a stored "1" checks the box and "0" clears it.
                const int value = switchValue((mGlobal.get()->*kIncludes[i].read)());
                chkInclude[i]->setCheckState(value != 0 ? Qt::Checked : Qt::Unchecked);
            }))
            return;
    }
}

// Writes each control back only where it differs from the stored value and sends the caller one
// named action per change, then RefreshResults when a change needs it and RefreshFeedLib in any
// case.
void frmOptions::SaveSettings()
{
    ErrorTrap trap("frmOptions", "SaveSettings");
    clsGlobal &g = *mGlobal;
    auto send = [&](const QString &action) { MainWindowHooks::SendRefreshOptions(mCallerForm, action); };
    bool redrawResults = false;

    // A list left without a selection (after a reported load failure) keeps
    // its stored setting: nothing is written for it.
    if (!trap.step([&] {
            // Transitions are written whenever a key is selected, changed or not, and send no
            // action.
            if (cboTransitionOnBalance->HasSelection())
                g.setTransitionOnBalance(selectedKey(cboTransitionOnBalance));
        }))
        return;
    if (!trap.step([&] {
            if (cboTransitionOnFileOp->HasSelection())
                g.setTransitionOnFileOp(selectedKey(cboTransitionOnFileOp));
        }))
        return;
    // Language goes before the units, so the refreshes below and RefreshResults run under the new
    // language.
    if (!trap.step([&] {
            const QString key = selectedKey(cboLanguage);
            // HasSelection keeps an empty key from a list left unselected by a failed load from
            // being written.
            if (cboLanguage->HasSelection() && key != g.Language()) {
                g.setLanguage(key);
                // Qt's own texts first, so every window redrawn below reads one language.
                mdlMain::UseLanguageForQt(key);
                // A language change always redraws the results as well.
                redrawResults = true;
                send(QStringLiteral("RefreshOptionsLanguage"));
            }
        }))
        return;
    for (int i = 0; i < 3; ++i) {
        if (!trap.step([&] {
                const UnitSetting &u = kUnits[i];
                const QString key = selectedKey(cboUnit[i]);
                // Example: feed quantity switched from Metric to US writes US, sends
                // RefreshOptionsFeedQtyUnitSys and marks the results for a redraw; an
                // animal-weight change sends its action but redraws nothing.
                if (cboUnit[i]->HasSelection() && key != (g.*u.read)()) {
                    (g.*u.write)(key);
                    redrawResults = redrawResults || u.redrawsResults;
                    send(QString::fromLatin1(u.action));
                }
            }))
            return;
    }
    // Sent at most once, after all unit changes however many there were, and before the switches.
    if (!trap.step([&] {
            if (redrawResults)
                send(QStringLiteral("RefreshResults"));
        }))
        return;
    for (int i = 0; i < 5; ++i) {
        if (!trap.step([&] {
                const IncludeSwitch &s = kIncludes[i];
                const int state = chkInclude[i]->isChecked() ? 1 : 0;
                // Compares with the stored value as a number, so a stored "01" equals a checked
                // box and is not rewritten, while a stored text that is no whole number fails this
                // step.
                if (state != switchValue((g.*s.read)())) {
                    (g.*s.write)(state ? QStringLiteral("1") : QStringLiteral("0"));
                    send(QString::fromLatin1(s.action));
                }
            }))
            return;
    }
    // Sent even when nothing changed, so the caller rebuilds its feed lists after every OK.
    trap.step([&] { send(QStringLiteral("RefreshFeedLib")); });
}

// Opens the dialog's help topic; the Help button reaches it through cmdAction_Click.
void frmOptions::ShowHelp()
{
    ErrorTrap trap("frmOptions", "Form_KeyUp");
    trap.step([&] { mdlHelp::ShowHelpContext(this, HelpContext::Options); });
}

// Index 1 is OK, 2 Cancel (also Escape), 3 Help; any other index does nothing.
void frmOptions::cmdAction_Click(int index)
{
    ErrorTrap trap("frmOptions", "cmdAction_Click");
    switch (index) {
    case 1:
        // Hidden before saving, and processEvents lets the hide take effect, so the dialog is off
        // the screen while the caller redraws for each refresh action.
        if (!trap.step([&] { hide(); }))
            return;
        if (!trap.step([&] { QCoreApplication::processEvents(); }))
            return;
        if (!trap.step([&] { SaveSettings(); }))
            return;
        // Accepted is returned only when every earlier step succeeded.
        trap.step([&] { done(QDialog::Accepted); });
        break;
    case 2:
        // Cancel writes nothing: the values in the controls are dropped with the dialog.
        trap.step([&] { done(QDialog::Rejected); });
        break;
    case 3:
        trap.step([&] { ShowHelp(); });
        break;
    default:
        break;
    }
}

// Each step's result is ignored, so every cleanup below is tried even when an earlier one fails.
void frmOptions::Form_Unload()
{
    ErrorTrap trap("frmOptions", "Form_Unload");
    trap.step([&] { hide(); });
    trap.step([&] { QCoreApplication::processEvents(); });
    trap.step([&] {
        // Releases the settings object and forgets the caller, so the next dialog starts from
        // freshly read values.
        mGlobal.reset();
        mCallerForm = nullptr;
    });
    trap.step([&] {
        if (sInstance == this)
            sInstance = nullptr;
        // deleteLater rather than delete, since this runs inside the dialog's own member call; the
        // destructor's sInstance check then finds it already cleared.
        deleteLater();
    });
}
