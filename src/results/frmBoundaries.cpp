/*
 * A single floating tool window edits three min/max ration boundary rows: energy, protein and the
 * Ca:P ratio. Each row has its own activate box, and one switch deactivates all boundaries; the
 * values live in the clsGlobal settings. Instance() creates the window lazily, and Display() loads
 * it once (help file, stored position, captions, values) before showing it. Any edit enables
 * Apply. OK and Apply validate the rows, save them and then call the caller's
 * HandleApplyBoundaries by name. Closing saves the position, drops the instance pointer and
 * deletes the window.
 */
#include "results/frmBoundaries.h"

#include "platform/TextTable.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QTimer>

#include "foundation/ErrorTrap.h"
#include "foundation/HelpContexts.h"
#include "foundation/mdlHelp.h"
#include "platform/DialogService.h"
#include "platform/EscapeRelease.h"
#include "platform/FlexGrid.h"
#include "platform/NumericSpin.h"
#include "platform/VbFormat.h"

namespace {

// Names this module in every ErrorTrap report that the window raises.
const QString kModule = QStringLiteral("frmBoundaries");

using TextRow = TextEntry;

const TextRow kTexts[] = {
    {1, "Ration boundaries", "Bornes des rations"},
    {2, "Minimum", "Minimum"},
    {3, "Maximum", "Maximum"},
    {4, "Ration ENERGY boundaries", "Bornes d'ÉNERGIE des rations"},
    {5, "Ration PROTEIN boundaries", "Bornes de PROTÉINE des rations"},
    {6, "Ration Ca:P ratio boundaries", "Bornes du Ratio Ca:P des rations"},
    {7, "&Default values", "Valeurs par &défaut"},
    {8, "&OK", "&OK"},
    {9, "&Cancel", "A&nnuler"},
    {10, "Activate", "Activer"},
    {11, "&Help", "&Aide"},
    {12, "Minimum boundary values can't exceed maximum boundary values.",
     "Les bornes minimales ne peuvent être supérieures aux bornes maximales."},
    {13, "Activate all boundaries", "Activer toutes les bornes"},
    {14, "A&pply", "A&ppliquer"},
};

// The deactivate switch turns boundaries off; text 13 says the opposite, so
// the switch carries its own caption.
const char *kDeactivateEnglish = "Deactivate all boundaries";
const char *kDeactivateFrench = "Désactiver les bornes";

// A function-local static holds the one window. A QPointer nulls itself when its widget is
// destroyed, so a deleted window reads as absent here.
QPointer<frmBoundaries> &instanceRef()
{
    static QPointer<frmBoundaries> instance;
    return instance;
}

// The layout is written in twips. This form converts x positions and widths; th does the same for
// y positions and heights.
int tw(int twips)
{
    return FlexGrid::twipsToPixels(twips);
}

int th(int twips)
{
    return FlexGrid::twipsToPixelsY(twips);
}

// Each argument is in twips. For example, place(w, 450, 720, 2580, 240) converts all four numbers
// before setGeometry.
void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(tw(left), th(top), tw(width), th(height));
}

// A stored flag counts as on when its numeric value is nonzero: "1" is on and "0" is off.
bool isOn(const QString &stored)
{
    return VbFormat::CDbl(stored) != 0;
}

} // namespace

// Creates the window on the first call, and again after a previous one was closed and deleted.
// Current() never creates one and returns null when none exists.
frmBoundaries *frmBoundaries::Instance()
{
    if (!instanceRef())
        instanceRef() = new frmBoundaries();
    return instanceRef();
}

frmBoundaries *frmBoundaries::Current()
{
    return instanceRef();
}

// A tool window with a title and a close button only, deleted when closed. It builds its three
// boundary rows and the five buttons.
frmBoundaries::frmBoundaries() : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmBoundaries"));
    setAttribute(Qt::WA_DeleteOnClose);
    mdlHelp::InstallContextHelp(this, HelpContext::Boundaries);
    setFixedSize(tw(7740), th(3195));

    // Rows 0, 1 and 2 are energy, protein and Ca:P, in the order that DisplayBoundaries and
    // SaveBoundaries use. Labels sit 45 twips lower than their spins so the text lines up.
    const int rowTop[3] = {675, 1080, 1485};
    const char *units[3] = {"%", "%", ":1"};
    m_lblMin = new QLabel(this);
    m_lblMin->setAlignment(Qt::AlignCenter);
    place(m_lblMin, 3240, 315, 870, 240);
    m_lblMax = new QLabel(this);
    m_lblMax->setAlignment(Qt::AlignCenter);
    place(m_lblMax, 4590, 315, 870, 240);
    for (int i = 0; i < 3; ++i) {
        const auto s = size_t(i);
        m_lblNutrient[s] = new QLabel(this);
        place(m_lblNutrient[s], 450, rowTop[i] + 45, 2580, 240);
        m_spnMin[s] = new NumericSpin(this);
        m_spnMin[s]->setObjectName(QStringLiteral("spnMin%1").arg(i));
        place(m_spnMin[s], 3195, rowTop[i], 960, 285);
        m_lblUnitMin[s] = new QLabel(QString::fromLatin1(units[i]), this);
        place(m_lblUnitMin[s], 4185, rowTop[i] + 45, 240, 195);
        m_spnMax[s] = new NumericSpin(this);
        m_spnMax[s]->setObjectName(QStringLiteral("spnMax%1").arg(i));
        place(m_spnMax[s], 4545, rowTop[i], 960, 285);
        m_lblUnitMax[s] = new QLabel(QString::fromLatin1(units[i]), this);
        place(m_lblUnitMax[s], 5535, rowTop[i] + 45, 240, 195);
        m_chkApply[s] = new QCheckBox(this);
        m_chkApply[s]->setObjectName(QStringLiteral("chkApply%1").arg(i));
        place(m_chkApply[s], 5940, rowTop[i], 1365, 240);
        // Per cent rows take whole numbers; the ratio row tenths.
        for (NumericSpin *spin : {m_spnMin[s], m_spnMax[s]}) {
            if (i < 2) {
                spin->setDecimals(0);
                // The percent rows accept 10 to 500.
                spin->setRange(10, 500);
                spin->setSingleStep(1);
            } else {
                // The ratio row shows two decimals, but its arrows step by tenths within 0.1 to 6.
                spin->setDecimals(2);
                spin->setRange(0.1, 6);
                spin->setSingleStep(0.1);
            }
        }
        // A spin edit or arrow click only enables Apply. No range check runs until OK or Apply.
        connect(m_spnMin[s], &NumericSpin::Change, this, [this] { enableApply(); });
        connect(m_spnMin[s], &NumericSpin::Click, this, [this] { enableApply(); });
        connect(m_spnMax[s], &NumericSpin::Change, this, [this] { enableApply(); });
        connect(m_spnMax[s], &NumericSpin::Click, this, [this] { enableApply(); });
        // The row index is captured by value, so each box reports its own row.
        connect(m_chkApply[s], &QCheckBox::clicked, this, [this, i] { chkApply_Click(i); });
    }
    m_chkDeactivate = new QCheckBox(this);
    m_chkDeactivate->setObjectName(QStringLiteral("chkDeactivateBoundaries"));
    m_chkDeactivate->setLayoutDirection(Qt::RightToLeft);  // box to the right of its caption
    place(m_chkDeactivate, 3645, 2025, 2490, 240);
    connect(m_chkDeactivate, &QCheckBox::clicked, this, [this] { chkDeactivateBoundaries_Click(); });

    const int buttonLeft[5] = {360, 3150, 4275, 5400, 6525};
    // cmdAction_Click dispatches on this index through the named button constants. Button 0 is the
    // wide one at the left.
    for (int i = 0; i < 5; ++i) {
        auto *b = new QPushButton(this);
        b->setObjectName(QStringLiteral("cmdAction%1").arg(i));
        b->setAutoDefault(false);
        place(b, buttonLeft[i], 2655, i == 0 ? 2400 : 1005, 375);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdAction_Click(i); });
        m_cmdAction[size_t(i)] = b;
    }
    // Escape released in the window closes it, when its press was the
    // window's too (not the one that closed a message box it showed).
    new EscapeRelease(this, [this] { close(); });
}

// Clears the shared pointer only when it points here, so a newer window is never dropped.
frmBoundaries::~frmBoundaries()
{
    if (instanceRef() == this)
        instanceRef() = nullptr;
}

void frmBoundaries::setCallerForm(QObject *caller)
{
    m_caller = caller;
}

// Loads values only on the first call for this window object. Later calls just bring it forward,
// keeping any unsaved edits, but a closed window is deleted, so the next opening loads afresh.
void frmBoundaries::Display()
{
    if (!m_loaded)
        Form_Load();
    show();
    raise();
    activateWindow();
}

void frmBoundaries::Form_Load()
{
    ErrorTrap trap(kModule, QStringLiteral("Form_Load"));
    // Set before the steps run, so a failed step does not cause a reload on the next Display.
    m_loaded = true;
    trap.step([&] { mdlHelp::SetHelpFile(m_global.HelpFile()); });
    trap.step([&] {
        // The stored position may carry a size; the fixed size is imposed again afterwards.
        m_global.SetFormPosition(this, 7860, 3525);
        // A fixed-size window: only the stored place is taken.
        setFixedSize(tw(7740), th(3195));
    });
    trap.step([&] { GetLabels(); });
    trap.step([&] { DisplayBoundaries(); });
}

QString frmBoundaries::ResGet(int id, const QString &language)
{
    return TextTableGet(kTexts, id, language);
}

QString frmBoundaries::ResGet(int id) const
{
    return ResGet(id, m_global.Language());
}

void frmBoundaries::GetLabels()
{
    ErrorTrap trap(kModule, QStringLiteral("GetLabels"));
    trap.step([&] {
        const QString language = m_global.Language();
        // The language is read once for all the captions.
        auto t = [&](int id) { return ResGet(id, language); };
        setWindowTitle(t(1));
        m_lblMin->setText(t(2));
        m_lblMax->setText(t(3));
        for (int i = 0; i < 3; ++i) {
            m_lblNutrient[size_t(i)]->setText(t(4 + i));
            m_chkApply[size_t(i)]->setText(t(10));
        }
        m_chkDeactivate->setText(QString::fromUtf8(language == QLatin1String("English") ? kDeactivateEnglish
                                                                                          : kDeactivateFrench));
        // The box stays where it is; a longer caption grows to the left.
        const int right = tw(3645 + 2490);
        // The right edge stays at 6135 twips. If the caption needs more than 2490 twips, the left
        // edge moves left by the excess.
        const int width = std::max(tw(2490), m_chkDeactivate->sizeHint().width());
        m_chkDeactivate->setGeometry(right - width, m_chkDeactivate->y(), width, m_chkDeactivate->height());
        m_cmdAction[RestoreDefaultsButton]->setText(t(7));
        m_cmdAction[OkButton]->setText(t(8));
        m_cmdAction[CancelButton]->setText(t(9));
        m_cmdAction[ApplyButton]->setText(t(14));
        m_cmdAction[HelpButton]->setText(t(11));
    });
}

// Fills the controls from the stored settings and stops at the first step that fails, which leaves
// any later controls as they were. Setting the spin values raises Change, which enables Apply.
void frmBoundaries::DisplayBoundaries()
{
    ErrorTrap trap(kModule, QStringLiteral("DisplayBoundaries"));
    const bool ok = trap.step([&] { m_spnMin[0]->setValue(VbFormat::CDbl(m_global.EnergyMin())); })
        && trap.step([&] { m_spnMax[0]->setValue(VbFormat::CDbl(m_global.EnergyMax())); })
        && trap.step([&] { m_chkApply[0]->setChecked(isOn(m_global.EnergyApply())); })
        && trap.step([&] { m_spnMin[1]->setValue(VbFormat::CDbl(m_global.ProteinMin())); })
        && trap.step([&] { m_spnMax[1]->setValue(VbFormat::CDbl(m_global.ProteinMax())); })
        && trap.step([&] { m_chkApply[1]->setChecked(isOn(m_global.ProteinApply())); })
        && trap.step([&] { m_spnMin[2]->setValue(VbFormat::CDbl(m_global.CaPMin())); })
        && trap.step([&] { m_spnMax[2]->setValue(VbFormat::CDbl(m_global.CaPMax())); })
        && trap.step([&] { m_chkApply[2]->setChecked(isOn(m_global.CaPApply())); })
        && trap.step([&] {
               m_chkDeactivate->setChecked(m_global.DeactivateBoundaries() != 0);
               // applyDeactivate enables Apply as well, which is why Apply is disabled again after
               // the chain.
               applyDeactivate();
           });
    Q_UNUSED(ok);
    // Loading is no change of the user's.
    m_cmdAction[ApplyButton]->setEnabled(false);
}

// A checked deactivate switch greys out both headings and all three rows, but keeps their values
// and boxes, so they are saved unchanged.
void frmBoundaries::applyDeactivate()
{
    const bool on = !m_chkDeactivate->isChecked();
    m_lblMin->setEnabled(on);
    m_lblMax->setEnabled(on);
    for (size_t i = 0; i < 3; ++i) {
        m_lblNutrient[i]->setEnabled(on);
        m_spnMin[i]->setEnabled(on);
        m_spnMax[i]->setEnabled(on);
        m_lblUnitMin[i]->setEnabled(on);
        m_lblUnitMax[i]->setEnabled(on);
        m_chkApply[i]->setEnabled(on);
    }
    enableApply();
}

// Only Apply itself and DisplayBoundaries turn this off again.
void frmBoundaries::enableApply()
{
    m_cmdAction[ApplyButton]->setEnabled(true);
}

void frmBoundaries::chkApply_Click(int)
{
    enableApply();
}

void frmBoundaries::chkDeactivateBoundaries_Click()
{
    ErrorTrap trap(kModule, QStringLiteral("chkDeactivateBoundaries_Click"));
    trap.step([&] { applyDeactivate(); });
}

// Checks each active row in order. At the first row whose maximum is below its minimum, it shows
// the message, focuses that row's minimum and returns false; equal values pass. For example,
// energy 120 to 100 is rejected when its box is checked and passes when it is unchecked.
bool frmBoundaries::ValidData()
{
    ErrorTrap trap(kModule, QStringLiteral("ValidData"));
    for (size_t i = 0; i < 3; ++i) {
        // A row that is switched off is not checked; the global switch exempts none.
        if (!m_chkApply[i]->isChecked())
            continue;
        if (m_spnMax[i]->value() < m_spnMin[i]->value()) {
            trap.step([&] {
                DialogService::instance().MsgBox(ResGet(12), vb::vbExclamation | vb::vbOKOnly, clsGlobal::AppName(),
                                                 this);
            });
            m_spnMin[i]->setFocus();
            return false;
        }
    }
    return true;
}

void frmBoundaries::SaveBoundaries()
{
    ErrorTrap trap(kModule, QStringLiteral("SaveBoundaries"));
    // Activate boxes are stored as 1.0 or 0.0, and the deactivate switch as 1 or 0.
    auto flag = [](const QCheckBox *c) { return c->isChecked() ? 1.0 : 0.0; };
    // Stops at the first setter that fails, so the settings after it keep their old values.
    trap.step([&] { m_global.setEnergyMin(m_spnMin[0]->value()); })
        && trap.step([&] { m_global.setEnergyMax(m_spnMax[0]->value()); })
        && trap.step([&] { m_global.setEnergyApply(flag(m_chkApply[0])); })
        && trap.step([&] { m_global.setProteinMin(m_spnMin[1]->value()); })
        && trap.step([&] { m_global.setProteinMax(m_spnMax[1]->value()); })
        && trap.step([&] { m_global.setProteinApply(flag(m_chkApply[1])); })
        && trap.step([&] { m_global.setCaPMin(m_spnMin[2]->value()); })
        && trap.step([&] { m_global.setCaPMax(m_spnMax[2]->value()); })
        && trap.step([&] { m_global.setCaPApply(flag(m_chkApply[2])); })
        && trap.step([&] { m_global.setDeactivateBoundaries(m_chkDeactivate->isChecked() ? 1 : 0); });
}

// DisplayBoundaries leaves Apply disabled. Enabling it afterwards lets OK or Apply pass the
// defaults on to the caller.
void frmBoundaries::RestoreDefaults()
{
    ErrorTrap trap(kModule, QStringLiteral("RestoreDefaults"));
    // Deleting the values and reading them again stores the defaults at once.
    trap.step([&] { m_global.DeleteSettingBoundaries(); }) && trap.step([&] { DisplayBoundaries(); });
    enableApply();
}

// The caller is reached by method name. With DirectConnection, its handler runs inside this call;
// if the caller has no such invokable method, nothing runs.
void frmBoundaries::notifyCaller()
{
    // The caller may be gone (the results panel was removed meanwhile).
    if (m_caller)
        QMetaObject::invokeMethod(m_caller, "HandleApplyBoundaries", Qt::DirectConnection);
}

void frmBoundaries::cmdAction_Click(int index)
{
    ErrorTrap trap(kModule, QStringLiteral("cmdAction_Click"));
    switch (index) {
    case RestoreDefaultsButton:
        RestoreDefaults();
        break;
    case OkButton: {
        if (!ValidData())
            return;
        // The caller's handler runs inside this call and can end with this window deleted, so
        // close() runs only if the window still exists.
        QPointer<frmBoundaries> self(this);
        // OK saves and notifies only when something changed since the last load or Apply.
        // Otherwise it just closes.
        if (m_cmdAction[ApplyButton]->isEnabled()) {
            trap.step([&] { SaveBoundaries(); }) && trap.step([&] { notifyCaller(); });
        }
        if (self)
            close();
        break;
    }
    case CancelButton:
        close();
        break;
    case ApplyButton:
        if (!ValidData())
            return;
        // Disabled before saving, so Apply stays off until the next edit.
        m_cmdAction[ApplyButton]->setEnabled(false);
        trap.step([&] { SaveBoundaries(); }) && trap.step([&] { notifyCaller(); });
        break;
    case HelpButton:
        trap.step([&] { mdlHelp::ShowHelpContext(this, HelpContext::Boundaries); });
        break;
    default:
        break;
    }
}

void frmBoundaries::SaveSettings()
{
    ErrorTrap trap(kModule, QStringLiteral("SaveSettings"));
    trap.step([&] { m_global.SaveFormPosition(this); });
}

bool frmBoundaries::event(QEvent *event)
{
    // A box this window shows (its validation message, a failure report)
    // blocks it. When the box closes, the window that had the keys should
    // have them again, as the owner of a box does; but the window manager
    // passes over an ownerless tool window such as this one and activates
    // the main window instead. So the window takes them back itself, once
    // the box is gone.
    if (event->type() == QEvent::WindowBlocked) {
        m_activeWhenBlocked = isActiveWindow();
    } else if (event->type() == QEvent::WindowUnblocked) {
        if (m_activeWhenBlocked)
            QTimer::singleShot(0, this, [this] {
                if (isVisible())
                    activateWindow();
            });
        m_activeWhenBlocked = false;
    }
    return QWidget::event(event);
}

void frmBoundaries::closeEvent(QCloseEvent *event)
{
    ErrorTrap trap(kModule, QStringLiteral("Form_Unload"));
    trap.step([&] {
        // Hidden first, and pending events processed, before the position is saved.
        hide();
        QApplication::processEvents();
    });
    trap.step([&] { SaveSettings(); });
    // Dropped so that no late notification reaches the results panel after closing.
    m_caller = nullptr;
    // Released with the window (WA_DeleteOnClose): the next opening starts afresh.
    if (instanceRef() == this)
        instanceRef() = nullptr;
    // Accepting lets the close go ahead, and WA_DeleteOnClose then deletes the window.
    event->accept();
}
