/*
 * The animal panel. Three pickers choose animal, stage and body weight for a shared clsNRCSheep
 * record. Three spin fields set the DMI, energy and protein adjusters, which the global settings
 * keep per animal and stage. A label block and a two-column grid show the adjusted requirements. A
 * pick flows down a fixed chain: load a picker's items, settle its selection on the record's id,
 * then do the next picker, with FinalSteps loading the record, restoring the adjusters and
 * refreshing the display. Each step runs through ErrorTrap::step, whose result decides in some
 * methods whether to go on. Positions are designed in twips and converted to pixels.
 */
#include "panels/animal/ctlNRCSheep.h"

#include "platform/TextTable.h"

#include "formulation/clsNRCSheep.h"
#include "foundation/ErrorTrap.h"
#include "foundation/clsGlobal.h"
#include "foundation/clsUnits.h"
#include "platform/FlexGrid.h"
#include "platform/NumericSpin.h"
#include "platform/Twips.h"
#include "platform/VbFormat.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace {

const char *const kModule = "ctlNRCSheep";

// ---- picker catalogues (ids are the keys of the requirement table) ----

const QStringList &animalKeys()
{
    // This is the order shown in the animal picker. Each item keeps the key as its data, while the
    // shown text comes from the record's labels.
    static const QStringList keys = {"Ewe", "Lamb", "EweLamb"};
    return keys;
}

QStringList stageKeys(const QString &animal)
{
    static const QHash<QString, QStringList> stages = {
        {"Ewe", {"Maint", "Flush", "EarlyGest", "LateGest130", "LateGest180", "EarlyLactSingle",
                 "EarlyLactTwin", "LateLactSingle", "LateLactTwin"}},
        {"EweLamb", {"EarlyGest", "LateGest100", "LateGest130", "LactSingle", "LactTwin"}},
        {"Lamb", {"ModerateGrowth", "RapidGrowth", "Finishing", "ReplEweLamb", "ReplRam"}},
    };
    // An unknown animal gives an empty list, so the stage picker stays empty.
    return stages.value(animal);
}

// Body weights in kg. Ewes and ewe lambs have one list whatever the stage;
// lambs have one per stage.
QList<int> weightsKg(const QString &animal, const QString *lambStage)
{
    static const QHash<QString, QList<int>> byAnimal = {
        {"Ewe", {50, 60, 70, 80, 90}},
        {"EweLamb", {40, 50, 60, 70}},
    };
    static const QHash<QString, QList<int>> lambByStage = {
        {"ModerateGrowth", {10, 20, 30, 40, 50}},
        {"RapidGrowth", {10, 20, 30, 40, 50, 60}},
        {"Finishing", {30, 40, 50}},
        {"ReplEweLamb", {30, 40, 50, 60, 70}},
        {"ReplRam", {40, 60, 80, 100}},
    };
    // A lamb without a chosen stage has no weights; for the other animals the stage is ignored.
    if (animal == "Lamb")
        return lambStage ? lambByStage.value(*lambStage) : QList<int>{};
    return byAnimal.value(animal);
}

// ---- text table ----

using TextRow = TextEntry;

// Each row pairs an id with its English and French text; ResGet looks them up by id in the current
// language.
const TextRow kTexts[] = {
    {2, "% of Live Body Weight:", "% du poids vif:"},
    {3, "Predicted ADG:", "GMQ prévu:"},
    {5, "CP", "PB"},
    {77, "ME Adjuster", "Ajusteur EM"},
    {78, "CP Adjuster", "Ajusteur PB"},
    {79, "DMI Adjuster", "Ajusteur CVMS"},
    {85, "Animal", "Animal"},
    {114, "DMI", "CVMS"},
    {134, "ME", "EM"},
    {229, "Weight", "Poids"},
    {274, "Physiological stage", "Stade physiologique"},
};

// Index i is the adjuster in row i: 0 DMI, 1 energy, 2 protein, matching the labels set in
// GetLabels. The same strings key the stored adjusters in the settings.
const char *const kAdjusterKinds[3] = {"DMI", "E", "P"};

// System colours as the panel stores them: button face and scroll-bar colour.
QColor buttonFace() { return QColor(0xF0, 0xF0, 0xF0); }
QColor scrollBarColour() { return QColor(0xC8, 0xC8, 0xC8); }
const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);

// Requirement grid rows: height in twips, background.
struct GridRowDef {
    int heightTwips;
    bool scrollBarBack;
};
// One entry per grid row 0 to 6. Rows 5 and 6 take the scroll-bar colour and the others the button
// face.
const GridRowDef kGridRows[7] = {
    {280, false}, {100, false}, {240, false}, {260, false}, {100, false}, {240, true}, {260, true},
};

// Both overloads format through Str15, and an absent value shows as an empty cell.
QString plain(double v) { return VbFormat::Str15(v); }
QString plain(const OptDouble &v) { return v ? VbFormat::Str15(*v) : QString(); }

void place(QWidget *w, int left, int top, int width, int height)
{
    // The pixel box is also stored as "designRect", so fitLabel starts again from the designed
    // size each time instead of growing on every call.
    const QRect r(Twips::ToPixelsX(left), Twips::ToPixelsY(top), Twips::ToPixelsX(width), Twips::ToPixelsY(height));
    w->setGeometry(r);
    w->setProperty("designRect", r);
}

// A label keeps its designed box unless its text needs more room (fonts
// differ from one system to another): it then grows away from the side it
// is aligned to, so nothing is cut.
void fitLabel(QLabel *l)
{
    QRect r = l->property("designRect").toRect();
    // Widgets placed without place() have no designRect and are left alone.
    if (!r.isValid())
        return;
    const QSize need = l->sizeHint();
    const int extra = need.width() - r.width();
    if (extra > 0) {
        // For example, a right-aligned label 100 px wide whose text needs 130 px moves its left
        // edge 30 px left and keeps its right edge. A centred one grows 15 px on each side.
        if (l->alignment() & Qt::AlignRight)
            r.setLeft(r.left() - extra);
        else if (l->alignment() & Qt::AlignHCenter)
            r.adjust(-extra / 2, 0, extra - extra / 2, 0);
        else
            r.setWidth(need.width());
    }
    if (need.height() > r.height())
        r.setHeight(need.height());
    l->setGeometry(r);
}

QLabel *makeLabel(QWidget *parent, const char *name, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(align);
    return l;
}

QComboBox *makePicker(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false);
    // A long stage label may not fit the closed box: the open list is as wide
    // as its longest item, and the box tells its whole text on hover.
    QObject::connect(c, &QComboBox::currentIndexChanged, c, [c] { c->setToolTip(c->currentText()); });
    // The width is measured on each insertion, because items are reloaded when the language,
    // animal or stage changes. The margin is two average characters plus 20 pixels.
    QObject::connect(c->model(), &QAbstractItemModel::rowsInserted, c, [c] {
        int widest = 0;
        for (int i = 0; i < c->count(); ++i)
            widest = std::max(widest, c->fontMetrics().horizontalAdvance(c->itemText(i)));
        c->view()->setMinimumWidth(widest + 2 * c->fontMetrics().averageCharWidth() + 20);
    });
    return c;
}

QWidget *makeBox(QWidget *parent, const char *name)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

void setFontOf(QLabel *l, double points, bool bold)
{
    QFont f = l->font();
    f.setPointSizeF(points);
    f.setBold(bold);
    l->setFont(f);
}

void setFore(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    // Both WindowText and Text are set, so the colour applies whether the widget paints as a label
    // or as a text field.
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

} // namespace

// ===================================================================== set-up

ctlNRCSheep::ctlNRCSheep(QWidget *parent) : QWidget(parent)
{
    // The layout is measured for an 8-point interface font.
    QFont f = font();
    // The font is set before any child exists, so every control built later inherits the 8-point
    // font.
    f.setPointSize(8);
    setFont(f);

    ErrorTrap trap(kModule, "UserControl_Initialize");
    // The three objects are made in order, and construction stops at the first failure, before any
    // control is built or loaded.
    if (!trap.step([&] { mGlobal = std::make_unique<clsGlobal>(); }))
        return;
    if (!trap.step([&] { mUnits = std::make_unique<clsUnits>(); }))
        return;
    if (!trap.step([&] { mAnimal = std::make_shared<clsNRCSheep>(); }))
        return;
    buildControls();
    InitControls();
    GetLabels();
    // This is the first full load: the pickers are filled and settled on the new record's ids,
    // then FinalSteps runs.
    ReloadSequence("UserControl_Initialize");
}

ctlNRCSheep::~ctlNRCSheep()
{
    // The record may live on in a ration or the engine; the panel only lets go.
    mAnimal.reset();
    mGlobal.reset();
    mUnits.reset();
}

QSize ctlNRCSheep::sizeHint() const
{
    return {Twips::ToPixelsX(DesignWidthTwips), Twips::ToPixelsY(DesignHeightTwips)};
}

void ctlNRCSheep::buildControls()
{
    // Every position is in twips relative to the parent box and is converted by place().
    picAnimal = makeBox(this, "picAnimal");
    lblAnimal = makeLabel(picAnimal, "lblAnimal");
    place(lblAnimal, 300, 210, 2115, 315);
    cboAnimal = makePicker(picAnimal, "cboAnimal");
    place(cboAnimal, 300, 510, 1995, 330);
    lblStade = makeLabel(picAnimal, "lblStade");
    place(lblStade, 2730, 255, 4020, 315);
    cboStage = makePicker(picAnimal, "cboStage");
    place(cboStage, 2730, 510, 5955, 330);
    lblWeight = makeLabel(picAnimal, "lblWeight");
    place(lblWeight, 9135, 255, 855, 315);
    cboWeight = makePicker(picAnimal, "cboWeight");
    place(cboWeight, 9120, 510, 990, 330);

    picReq = makeBox(this, "picReq");
    picInsideReq = makeBox(picReq, "picInsideReq");
    place(picInsideReq, 135, 0, 7260, 1545);

    lblHeaderDMI = makeLabel(picInsideReq, "lblHeaderDMI", Qt::AlignRight | Qt::AlignTop);
    place(lblHeaderDMI, 135, 225, 1275, 375);
    setFontOf(lblHeaderDMI, 13.5, true);
    lblDMI = makeLabel(picInsideReq, "lblDMI", Qt::AlignCenter);
    place(lblDMI, 1530, 180, 1140, 465);
    setFontOf(lblDMI, 18, true);
    lblDMI->setFrameShape(QFrame::Box);
    lblDMI->setLineWidth(1);
    lblUnitDMI = makeLabel(picInsideReq, "lblUnitDMI");
    place(lblUnitDMI, 2745, 270, 420, 375);
    setFontOf(lblUnitDMI, 12, true);
    lblHeaderPercBodyWeight = makeLabel(picInsideReq, "lblHeaderPercBodyWeight", Qt::AlignRight | Qt::AlignTop);
    place(lblHeaderPercBodyWeight, 135, 765, 1995, 240);
    lblPercBodyWeight = makeLabel(picInsideReq, "lblPercBodyWeight");
    place(lblPercBodyWeight, 2250, 765, 645, 285);
    lblHeaderADG = makeLabel(picInsideReq, "lblHeaderADG", Qt::AlignRight | Qt::AlignTop);
    place(lblHeaderADG, 90, 1080, 2040, 240);
    lblADG = makeLabel(picInsideReq, "lblADG");
    place(lblADG, 2250, 1080, 645, 240);

    picAdjuster = makeBox(picInsideReq, "picAdjuster");
    place(picAdjuster, 3645, -45, 3435, 1545);
    const int rowTop[3] = {225, 585, 945};
    for (int i = 0; i < 3; ++i) {
        // The shared name passed to makeLabel is replaced at once by an indexed one, so the three
        // rows have distinct object names.
        lblAdjuster[i] = makeLabel(picAdjuster, "lblAdjuster", Qt::AlignRight | Qt::AlignTop);
        lblAdjuster[i]->setObjectName(QString("lblAdjuster%1").arg(i));
        place(lblAdjuster[i], 405, rowTop[i] + 45, 1500, 195);
        spnAdjuster[i] = new NumericSpin(picAdjuster);
        spnAdjuster[i]->setObjectName(QString("spnAdjuster%1").arg(i));
        place(spnAdjuster[i], 2025, rowTop[i], 735, 285);
        lblPercent[i] = makeLabel(picAdjuster, "lblPercent");
        lblPercent[i]->setObjectName(QString("lblPercent%1").arg(i));
        lblPercent[i]->setText("%");
        place(lblPercent[i], 2790, rowTop[i] + 45, 285, 240);
    }

    picInsideReqGrid = makeBox(picReq, "picInsideReqGrid");
    place(picInsideReqGrid, 7470, 0, 2040, 1545);
    gridReq = new FlexGrid(picInsideReqGrid);
    gridReq->setObjectName("gridReq");
    place(gridReq, 60, 0, 1580, 1460);

    // The adjuster fields stay in front of their neighbours' boxes.
    for (NumericSpin *s : spnAdjuster)
        s->raise();

    // activated fires only on a user pick, not on setCurrentIndex, so settling a picker in code
    // does not run these click handlers.
    connect(cboAnimal, &QComboBox::activated, this, [this] { cboAnimal_Click(); });
    connect(cboStage, &QComboBox::activated, this, [this] { cboStage_Click(); });
    connect(cboWeight, &QComboBox::activated, this, [this] { cboWeight_Click(); });
    for (int i = 0; i < 3; ++i) {
        // Change only stores the value in the settings; Click stores it and then refreshes the
        // display.
        connect(spnAdjuster[i], &NumericSpin::Change, this, [this, i] { spnAdjuster_Change(i); });
        connect(spnAdjuster[i], &NumericSpin::Click, this, [this, i] { spnAdjuster_Click(i); });
        // A value settled by keyboard or arrows (Change has stored it) shows at once.
        connect(spnAdjuster[i], &NumericSpin::Committed, this, [this] { RefreshReq(); });
    }
    // Mouse moves over the grid drive the tooltip that reveals shortened values.
    connect(gridReq, qOverload<Qt::MouseButtons, Qt::KeyboardModifiers, const QPoint &>(&FlexGrid::mouseMoveEvent), this, [this] { gridReq_MouseMove(); });

    // The minimum height is the two bands added together: 1140 twips for the pickers and 1605 for
    // the requirements, the same heights UserControl_Resize gives them.
    setMinimumHeight(Twips::ToPixelsY(1140 + 1605));
    UserControl_Resize();
}

// ===================================================================== record

std::shared_ptr<clsNRCSheep> ctlNRCSheep::Animal() const { return mAnimal; }

// The display is not reloaded here; LoadAnimal does that for the new record.
void ctlNRCSheep::setAnimal(std::shared_ptr<clsNRCSheep> animal)
{
    ErrorTrap trap(kModule, "Animal[PropertySet]");
    trap.step([&] {
        // An empty hand-over would leave the panel without a record to pick into.
        if (animal)
            mAnimal = std::move(animal);
    });
}

// Re-runs the full picker chain against the current record, for example after setAnimal.
void ctlNRCSheep::LoadAnimal()
{
    ErrorTrap trap(kModule, "LoadAnimal");
    trap.step([&] { ReloadSequence("LoadAnimal"); });
}

bool ctlNRCSheep::requirementKnown() const
{
    // Without a record, or when the record reports no row found, the requirement values are
    // treated as unknown.
    return mAnimal && mAnimal->RowFound();
}

// ===================================================================== pickers

void ctlNRCSheep::cboLoadAnimal()
{
    ErrorTrap trap(kModule, "cboLoadAnimal");
    if (!trap.step([&] { cboAnimal->clear(); }))
        return;
    // Each item shows the record's label for the key and keeps the key as item data, which settle
    // and the click handlers read back.
    for (const QString &key : animalKeys())
        if (!trap.step([&] { cboAnimal->addItem(mAnimal->AnimalLabel(key), key); }))
            return;
}

void ctlNRCSheep::cboLoadStage()
{
    ErrorTrap trap(kModule, "cboLoadStage");
    if (!trap.step([&] { cboStage->clear(); }))
        return;
    // With no animal selected the stage picker stays empty, and cboLoadWeight then leaves the
    // weights empty too.
    if (cboAnimal->currentIndex() < 0)
        return;
    const QString animal = cboAnimal->currentData().toString();
    for (const QString &key : stageKeys(animal))
        if (!trap.step([&] { cboStage->addItem(mAnimal->StageLabel(key), key); }))
            return;
}

void ctlNRCSheep::cboLoadWeight()
{
    ErrorTrap trap(kModule, "cboLoadWeight");
    bool metric = true;
    // Any setting other than "Metric" shows pounds.
    if (!trap.step([&] { metric = mGlobal->UnitAnimalWeight() == QLatin1String("Metric"); }))
        return;
    if (!trap.step([&] { cboWeight->clear(); }))
        return;
    if (cboAnimal->currentIndex() < 0)
        return;
    const QString animal = cboAnimal->currentData().toString();
    QString stage;
    const bool haveStage = cboStage->currentIndex() >= 0;
    if (haveStage)
        stage = cboStage->currentData().toString();
    // A lamb's weights depend on its stage, so without a stage the picker stays empty. The other
    // animals list weights even without a stage.
    if (animal == QLatin1String("Lamb") && !haveStage)
        return;
    for (int kg : weightsKg(animal, haveStage ? &stage : nullptr)) {
        trap.step([&] {
            QString text;
            if (metric) {
                text = QString::number(kg);
            } else {
                const OptDouble lb = mUnits->cvKgToLb(OptDouble(kg));
                // llround sends halves away from zero, and a conversion with no result shows 0.
                text = QString::number(qint64(std::llround(lb.value_or(0))));
            }
            // The item key stays in kilograms, "W50" for 50 kg, whatever unit is shown. So the
            // record's weight id does not change with the unit setting.
            cboWeight->addItem(text, QStringLiteral("W%1").arg(kg));
        });
    }
}

namespace {
// Selects the item whose key equals the id (case counts); otherwise the first
// item, whose key is returned so the caller writes it into the record.
// Returns the id unchanged when it is listed, or when the list is empty.
QString settle(QComboBox *picker, const QString &id)
{
    // Matching is on the item data, not the shown text, so a language change keeps the same
    // selection.
    const int at = picker->findData(id, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0) {
        picker->setCurrentIndex(at);
        return id;
    }
    // With an empty list nothing is selected, and the id comes back unchanged, so the record keeps
    // it.
    if (picker->count() == 0)
        return id;
    picker->setCurrentIndex(0);
    // For example, switching from Ewe to Lamb while the stage is "Maint" selects "ModerateGrowth",
    // and the caller writes that key into the record.
    return picker->itemData(0).toString();
}
} // namespace

void ctlNRCSheep::PopulateAnimal()
{
    ErrorTrap trap(kModule, "PopulateAnimal");
    trap.step([&] {
        const QString id = mAnimal->AnimalID();
        const QString settled = settle(cboAnimal, id);
        // Only a fallback writes the record; an id that is listed leaves the record untouched.
        if (settled != id)
            mAnimal->setAnimalID(settled);
    });
    trap.step([&] { cboAnimal->update(); });
}

void ctlNRCSheep::PopulateStage()
{
    ErrorTrap trap(kModule, "PopulateStage");
    trap.step([&] {
        const QString id = mAnimal->StageID();
        const QString settled = settle(cboStage, id);
        if (settled != id)
            mAnimal->setStageID(settled);
    });
    trap.step([&] { cboStage->update(); });
}

void ctlNRCSheep::PopulateWeight()
{
    ErrorTrap trap(kModule, "PopulateWeight");
    trap.step([&] {
        const QString id = mAnimal->WeightID();
        const QString settled = settle(cboWeight, id);
        if (settled != id)
            mAnimal->setWeightID(settled);
    });
    trap.step([&] { cboWeight->update(); });
}

void ctlNRCSheep::FinalSteps(const char *procedure)
{
    ErrorTrap trap(kModule, procedure);
    // The record is loaded for its current ids before the adjusters and the display read from it.
    trap.step([&] { mAnimal->Load(); });
    for (int i = 0; i < 3; ++i) {
        trap.step([&] {
            // Stored adjusters are looked up per animal and stage, so each combination keeps its
            // own three percentages.
            const int stored = mGlobal->Adjuster(kAdjusterKinds[i], mAnimal->AnimalID(), mAnimal->StageID());
            spnAdjuster[i]->setValueQuiet(stored);
            // A stored value outside the field's limits is shown clamped; keep
            // the settings in step with what the field shows, or the engine
            // would balance on a percentage the user cannot see.
            if (qRound(spnAdjuster[i]->value()) != stored)
                storeAdjuster(i);
        });
    }
    // Redraw is held off so the grid repaints once after RefreshReq has filled it.
    trap.step([&] { gridReq->setRedraw(false); });
    RefreshReq();
    trap.step([&] { gridReq->setRedraw(true); });
}

void ctlNRCSheep::ReloadSequence(const char *procedure)
{
    // The order matters: each picker's items depend on the selection settled in the picker before
    // it, so loading and settling alternate from animal down to weight.
    cboLoadAnimal();
    PopulateAnimal();
    cboLoadStage();
    PopulateStage();
    cboLoadWeight();
    PopulateWeight();
    cboAnimal->update();
    cboStage->update();
    cboWeight->update();
    FinalSteps(procedure);
}

void ctlNRCSheep::cboAnimal_Click()
{
    ErrorTrap trap(kModule, "cboAnimal_Click");
    // The new animal is written first so the pickers below are rebuilt for it. If the write fails,
    // nothing else is reloaded.
    if (!trap.step([&] { mAnimal->setAnimalID(cboAnimal->currentData().toString()); }))
        return;
    // The animal picker itself is not reloaded; only the pickers below it are.
    cboLoadStage();
    PopulateStage();
    cboLoadWeight();
    PopulateWeight();
    cboStage->update();
    cboWeight->update();
    FinalSteps("cboAnimal_Click");
}

void ctlNRCSheep::cboStage_Click()
{
    ErrorTrap trap(kModule, "cboStage_Click");
    if (!trap.step([&] { mAnimal->setStageID(cboStage->currentData().toString()); }))
        return;
    cboLoadWeight();
    PopulateWeight();
    cboWeight->update();
    FinalSteps("cboStage_Click");
}

void ctlNRCSheep::cboWeight_Click()
{
    // A weight has no picker below it, so only the record and FinalSteps are updated.
    mAnimal->setWeightID(cboWeight->currentData().toString());
    FinalSteps("cboWeight_Click");
}

// ===================================================================== display

void ctlNRCSheep::InitControls()
{
    ErrorTrap trap(kModule, "InitControls");
    // Picture boxes are plain widgets: nothing draws a border around them.
    for (int i = 0; i < 3; ++i) {
        trap.step([&] {
            spnAdjuster[i]->setDecimals(0);
            // This is the same 50 to 500 range the ration file accepts for adjusters. 100 is the
            // value that SetGridReqColors shows in black.
            spnAdjuster[i]->setRange(50, 500);
            spnAdjuster[i]->setSingleStep(1);
            spnAdjuster[i]->setValueQuiet(100);
            spnAdjuster[i]->setAlignment(Qt::AlignRight);
        });
    }
    InitGridReq();
}

void ctlNRCSheep::InitGridReq()
{
    ErrorTrap trap(kModule, "InitGridReq");
    trap.step([&] { gridReq->Clear(); });
    trap.step([&] {
        // Seven rows by two columns, with energy in column 0 and protein in column 1. Rows 0, 2
        // and 5 hold headers and units, rows 3 and 6 hold values, and rows 1 and 4 stay blank.
        gridReq->setRows(7);
        gridReq->setCols(2);
        gridReq->setFixedRows(0);
        gridReq->setFixedCols(0);
    });
    trap.step([&] { gridReq->setFixedHeight(Twips::ToPixelsY(1460)); });
    trap.step([&] {
        gridReq->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        gridReq->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        gridReq->setFrameShape(QFrame::NoFrame);
        gridReq->setShowGrid(false);
        gridReq->setFocusPolicy(Qt::NoFocus);
        gridReq->setSelectionMode(QAbstractItemView::NoSelection);
        gridReq->setEditable(false);
    });
    trap.step([&] {
        for (int r = 0; r < 7; ++r)
            gridReq->setRowHeight(r, kGridRows[r].heightTwips);
    });
    trap.step([&] {
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 2; ++c)
                gridReq->setCellAlignment(r, c, Qt::AlignCenter);
    });
    trap.step([&] {
        // Row 0 is the header row, in bold on the button face.
        gridReq->setRangeBackColor(0, 0, 0, 1, buttonFace());
        gridReq->setRangeBold(0, 0, 0, 1, true);
        gridReq->setCellFontSize(0, 0, 10);
        gridReq->setCellFontSize(0, 1, 10);
    });
    trap.step([&] {
        for (int r = 1; r < 7; ++r)
            gridReq->setRangeBackColor(r, 0, r, 1, kGridRows[r].scrollBarBack ? scrollBarColour() : buttonFace());
    });
    trap.step([&] {
        // "0.0#" shows one or two decimals. gridReq_MouseMove compares the cell text with this
        // format to decide whether to show a tooltip.
        gridReq->setColFormat(0, "0.0#");
        gridReq->setColFormat(1, "0.0#");
    });
    trap.step([&] { gridReq->setGridFontSize(8); });
}

void ctlNRCSheep::RefreshGridReq()
{
    ErrorTrap trap(kModule, "RefreshGridReq");
    // Only text is cleared, so the colours and alignment from InitGridReq stay.
    trap.step([&] { gridReq->Clear(FlexGrid::ClearWhere::Everywhere, FlexGrid::ClearWhat::Text); });
    // Two columns of 800 twips less 20 gives 1580 twips, the width given to the grid in
    // buildControls.
    trap.step([&] { gridReq->setFixedWidth(Twips::ToPixelsX(gridReq->Cols() * 800 - 20)); });
    trap.step([&] {
        gridReq->setTextMatrix(0, 0, ResGet(134));
        gridReq->setTextMatrix(0, 1, ResGet(5));
    });
    trap.step([&] {
        gridReq->setTextMatrix(2, 0, "(Mcal)");
        const bool metric = mGlobal->UnitNutrientQty() == QLatin1String("Metric");
        // The nutrient unit shows grams when it is "Metric" and "on" otherwise.
        gridReq->setTextMatrix(2, 1, QStringLiteral("(%1)").arg(metric ? "g" : "on"));
    });
    trap.step([&] {
        const bool metric = mGlobal->UnitFeedQty() == QLatin1String("Metric");
        // Row 5 gives the units of the concentration in row 6, following the feed quantity
        // setting.
        gridReq->setTextMatrix(5, 0, QStringLiteral("(%1)").arg(metric ? "Mcal/kg" : "Mcal/lb"));
        gridReq->setTextMatrix(5, 1, "(%)");
    });
    trap.step([&] {
        gridReq->setColWidth(0, 800);
        gridReq->setColWidth(1, 800);
    });
}

void ctlNRCSheep::RefreshReq()
{
    ErrorTrap trap(kModule, "RefreshReq");
    // Headers and units are rewritten on every refresh, so a unit change shows without any further
    // call.
    RefreshGridReq();

    // Without a requirement row nothing is known of this animal: every value
    // stays empty rather than showing what an earlier pick left in the record.
    if (!requirementKnown()) {
        trap.step([&] {
            lblPercBodyWeight->clear();
            lblADG->clear();
            lblDMI->clear();
        });
        SetGridReqColors();
        fitLabels();
        return;
    }

    trap.step([&] {
        const double weight = mAnimal->Weight();
        const double dmi = mAnimal->DMIAdj();
        // This is the intake as a share of weight: 1.5 over 60 gives 100*1.5/60 = 2.5, shown as
        // "2.5 %". A zero weight leaves the label empty.
        lblPercBodyWeight->setText(weight != 0 ? VbFormat::Format(100.0 * dmi / weight, "0.0;;0") + " %"
                                               : QString());
    });
    trap.step([&] { gridReq->setTextMatrix(3, 0, plain(mAnimal->EAdj())); });
    trap.step([&] {
        const QString unit = mGlobal->UnitAnimalWeight();
        const OptDouble adg = VbFormat::TryParse(mAnimal->ADG());
        if (unit == QLatin1String("Metric"))
            lblADG->setText(adg ? VbFormat::Format(*adg, "0.0#;;0") + " g" : QString());
        else if (unit == QLatin1String("US")) {
            const OptDouble oz = mUnits->cvGramToOnce(adg);
            lblADG->setText(oz ? VbFormat::Format(*oz, "0.0#;;0") + " on" : QString());
        }
    });
    trap.step([&] {
        const QString unit = mGlobal->UnitFeedQty();
        const double dmi = mAnimal->DMIAdj();
        const OptDouble e = mAnimal->EAdj();
        // An intake of 0 has no concentration.
        const OptDouble perKg = (e && dmi != 0) ? OptDouble(*e / dmi) : OptDouble();
        // The DMI label and the row 6 concentration follow the feed quantity unit; in US units the
        // concentration is converted to a per-pound value.
        if (unit == QLatin1String("Metric")) {
            lblDMI->setText(VbFormat::Format(dmi, "0.0#;;0"));
            gridReq->setTextMatrix(6, 0, plain(perKg));
        } else if (unit == QLatin1String("US")) {
            lblDMI->setText(VbFormat::Format(mUnits->cvKgToLb(OptDouble(dmi)).value_or(0), "0.0#;;0"));
            gridReq->setTextMatrix(6, 0, plain(mUnits->cvPerKgToPerLb(perKg)));
        }
    });
    trap.step([&] {
        const OptDouble p = mAnimal->PAdj();
        const OptDouble grams = mUnits->cvKgToGram(OptDouble(mAnimal->DMIAdj()));
        // The protein share of intake is PAdj over the DMI in grams: 150 over 1500 gives 10. A
        // zero or missing intake leaves the cell empty.
        const bool ok = p && grams && *grams != 0;
        gridReq->setTextMatrix(6, 1, ok ? plain(100.0 * *p / *grams) : QString());
    });
    trap.step([&] {
        const QString unit = mGlobal->UnitNutrientQty();
        // Row 3 protein follows the nutrient unit, while row 6 is a percentage in either unit.
        if (unit == QLatin1String("Metric"))
            gridReq->setTextMatrix(3, 1, plain(mAnimal->PAdj()));
        else if (unit == QLatin1String("US"))
            gridReq->setTextMatrix(3, 1, plain(mUnits->cvGramToOnce(mAnimal->PAdj())));
    });
    SetGridReqColors();
    fitLabels();
}

void ctlNRCSheep::SetGridReqColors()
{
    ErrorTrap trap(kModule, "SetGridReqColors");
    // An adjuster counts as changed when its field text differs from "100".
    auto changed = [&](int i) { return spnAdjuster[i]->Text() != QLatin1String("100"); };
    trap.step([&] {
        const QColor c = changed(0) ? kRed : kBlack;
        setFore(lblDMI, c);
        spnAdjuster[0]->setForeColor(c);
        // A changed DMI adjuster turns both row 6 cells red, since both divide by the adjusted
        // intake.
        gridReq->setCellForeColor(6, 0, c);
        gridReq->setCellForeColor(6, 1, c);
    });
    trap.step([&] {
        const bool e = changed(1);
        spnAdjuster[1]->setForeColor(e ? kRed : kBlack);
        gridReq->setCellForeColor(3, 0, e ? kRed : kBlack);
        // Row 6 is only turned red in this step and the next, never back to black. So a changed
        // DMI keeps it red even when energy is at 100.
        if (e)
            gridReq->setCellForeColor(6, 0, kRed);
    });
    trap.step([&] {
        const bool p = changed(2);
        spnAdjuster[2]->setForeColor(p ? kRed : kBlack);
        gridReq->setCellForeColor(3, 1, p ? kRed : kBlack);
        if (p)
            gridReq->setCellForeColor(6, 1, kRed);
    });
}

void ctlNRCSheep::storeAdjuster(int index)
{
    // Adjusters are kept per animal and stage: the fields take their first
    // value before either is known, and that is nobody's adjuster.
    if (!mAnimal || mAnimal->AnimalID().isEmpty() || mAnimal->StageID().isEmpty())
        return;
    // Whole per cent, halves to the even number.
    const double v = std::nearbyint(spnAdjuster[index]->value());
    mGlobal->setAdjuster(kAdjusterKinds[index], mAnimal->AnimalID(), mAnimal->StageID(), int(v));
}

void ctlNRCSheep::spnAdjuster_Change(int index)
{
    ErrorTrap trap(kModule, "spnAdjuster_Change");
    // Only the store happens here; the display updates through Click or Committed.
    trap.step([&] { storeAdjuster(index); });
}

void ctlNRCSheep::spnAdjuster_Click(int index)
{
    ErrorTrap trap(kModule, "spnAdjuster_Click");
    if (!trap.step([&] { storeAdjuster(index); }))
        return;
    // The display is refreshed only after a successful store, so it matches the settings.
    RefreshReq();
}

void ctlNRCSheep::gridReq_MouseMove()
{
    // A tooltip is a nicety: any failing step is skipped silently.
    try {
        const int row = gridReq->MouseRow();
        const int col = gridReq->MouseCol();
        // Nothing is redone while the pointer stays in the same cell.
        if (row == mTipRow && col == mTipCol)
            return;
        // The old tip is cleared on entering any new cell, including positions outside the grid.
        gridReq->setToolTipText(QString());
        mTipRow = row;
        mTipCol = col;
        if (row < 0 || col < 0 || row >= gridReq->Rows() || col >= gridReq->Cols())
            return;
        const QString t = gridReq->TextMatrix(row, col);
        const OptDouble v = VbFormat::TryParse(t);
        if (v) {
            const QString shown = VbFormat::Format(*v, gridReq->ColFormat(col));
            // A tip appears only when the cell shows a shortened value. For example, text
            // "2.34567" shown as "2.35" under "0.0#" gets the tip "2.34567".
            if (t != shown && shown.size() < t.size())
                gridReq->setToolTipText(VbFormat::Format(*v, "0.0#####"));
        }
    } catch (...) {
    }
}

// ===================================================================== option changes

void ctlNRCSheep::HandleRefreshNutrientQtyUnitSys()
{
    ErrorTrap trap(kModule, "HandleRefreshNutrientQtyUnitSys");
    trap.step([&] { gridReq->setRedraw(false); });
    // Nutrient units affect only the grid, so the labels are left as they are.
    RefreshReq();
    trap.step([&] { gridReq->setRedraw(true); });
}

void ctlNRCSheep::HandleRefreshFeedQtyUnitSys()
{
    ErrorTrap trap(kModule, "HandleRefreshFeedQtyUnitSys");
    // GetLabels runs first so the DMI unit label changes, then the grid and values are refreshed.
    GetLabels();
    trap.step([&] { gridReq->setRedraw(false); });
    RefreshReq();
    trap.step([&] { gridReq->setRedraw(true); });
}

void ctlNRCSheep::HandleRefreshAnimalWeightUnitSys()
{
    ErrorTrap trap(kModule, "HandleRefreshAnimalWeightUnitSys");
    // The weight picker is rebuilt in the new unit. Its item keys stay in kilograms, so the
    // settled weight does not change.
    cboLoadWeight();
    PopulateWeight();
    cboWeight->update();
    trap.step([&] {
        const QString unit = mGlobal->UnitAnimalWeight();
        if (unit != QLatin1String("Metric") && unit != QLatin1String("US"))
            return;
        const bool metric = unit == QLatin1String("Metric");
        lblWeight->setText(ResGet(229) + (metric ? " (kg)" : " (lb)"));
        // Without a requirement row, the ADG label is cleared rather than left showing a value
        // from an earlier pick.
        if (!requirementKnown()) {
            lblADG->clear();
            return;
        }
        const OptDouble adg = VbFormat::TryParse(mAnimal->ADG());
        if (metric)
            lblADG->setText(adg ? VbFormat::Format(*adg, "0.0#;;0") + " g" : QString());
        else {
            const OptDouble oz = mUnits->cvGramToOnce(adg);
            lblADG->setText(oz ? VbFormat::Format(*oz, "0.0#;;0") + " on" : QString());
        }
    });
    fitLabels();
}

void ctlNRCSheep::HandleRefreshLanguage()
{
    ErrorTrap trap(kModule, "HandleRefreshLanguage");
    GetLabels();
    // Animal and stage items take their text from the record's labels, so both pickers are
    // rebuilt. Weights are numbers and stay as they are.
    cboLoadAnimal();
    PopulateAnimal();
    cboLoadStage();
    PopulateStage();
    cboAnimal->update();
    cboStage->update();
    trap.step([&] {
        // Only the grid headers are retranslated; the units in rows 2 and 5 are not language
        // texts.
        gridReq->setTextMatrix(0, 0, ResGet(134));
        gridReq->setTextMatrix(0, 1, ResGet(5));
    });
}

// ===================================================================== texts and layout

QString ctlNRCSheep::ResGet(int id) const
{
    ErrorTrap trap(kModule, "ResGet");
    QString language;
    // If the language cannot be read, the text is empty.
    if (!trap.step([&] { language = mGlobal->Language(); }))
        return {};
    return TextTableGet(kTexts, id, language);
}

void ctlNRCSheep::GetLabels()
{
    ErrorTrap trap(kModule, "GetLabels");
    trap.step([&] { lblAnimal->setText(ResGet(85)); });
    trap.step([&] { lblStade->setText(ResGet(274)); });
    trap.step([&] {
        const bool metric = mGlobal->UnitAnimalWeight() == QLatin1String("Metric");
        // Any setting other than "Metric" shows "lb".
        lblWeight->setText(ResGet(229) + " (" + (metric ? "kg" : "lb") + ")");
    });
    trap.step([&] { lblHeaderDMI->setText(ResGet(114)); });
    trap.step([&] { lblUnitDMI->setText(mGlobal->UnitFeedQty() == QLatin1String("Metric") ? "kg" : "lb"); });
    trap.step([&] { lblHeaderPercBodyWeight->setText(ResGet(2)); });
    trap.step([&] { lblHeaderADG->setText(ResGet(3)); });
    trap.step([&] { lblAdjuster[0]->setText(ResGet(79)); });
    trap.step([&] { lblAdjuster[1]->setText(ResGet(77)); });
    trap.step([&] { lblAdjuster[2]->setText(ResGet(78)); });
    // Labels are fitted after all the texts change, since the new texts may need more room than
    // the designed boxes.
    fitLabels();
}

void ctlNRCSheep::fitLabels()
{
    // findChildren searches recursively by default, so every label at any depth below the panel is
    // refitted.
    for (QLabel *l : findChildren<QLabel *>())
        fitLabel(l);
}

int ctlNRCSheep::ReqGridBoxLeft(int panelWidthTwips)
{
    constexpr int boxWidth = 2040;
    // Above 10400 twips the 2040-twip grid box is pinned to the right edge, so a width of 12000
    // gives 9960. At or below 10400 the box stays at 8370.
    if (panelWidthTwips > 10400)
        return panelWidthTwips - boxWidth;   // the box's right edge meets the panel's
    return 8370;
}

void ctlNRCSheep::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // buildControls also calls UserControl_Resize once, before any resize event, so the bands are
    // laid out from the start.
    UserControl_Resize();
}

void ctlNRCSheep::UserControl_Resize()
{
    // Nothing is reported here: a failing step is skipped. The two bands are
    // docked to the top at the panel's full width; only the grid's box moves.
    try {
        // Both bands get exact pixel heights from twips, 1140 and 1605, the same figures that make
        // up the minimum height set in buildControls.
        picAnimal->setGeometry(0, 0, width(), Twips::ToPixelsY(1140));
        picReq->setGeometry(0, Twips::ToPixelsY(1140), width(), Twips::ToPixelsY(1605));
        const int leftTwips = ReqGridBoxLeft(Twips::FromPixelsX(width()));
        // Only x changes; y stays where place() put the box.
        picInsideReqGrid->move(Twips::ToPixelsX(leftTwips), picInsideReqGrid->y());
    } catch (...) {
    }
}
