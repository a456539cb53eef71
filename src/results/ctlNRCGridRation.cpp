/*
 * Builds the results panel: a tab strip of six pages, each with a grid, plus the filter combo and
 * the Boundaries button. Layout loading, column choosing, tooltips and row writing are handed to
 * helper objects, which reach the grids by grid number 1 to 6 through gridResult. Grid signals are
 * forwarded to handlers keyed by that number. The m_displaying flag, set while a display runs,
 * makes the chooser and boundary actions refuse or defer. Layouts are saved only for grids that
 * were laid out, and the resize handler places the controls from twip measures.
 */
#include "results/ctlNRCGridRation.h"

#include <algorithm>

#include <QGuiApplication>
#include <QPushButton>
#include <QVBoxLayout>
#include <QResizeEvent>
#include <QTabBar>
#include <QTabWidget>

#include "foundation/ErrorTrap.h"
#include "foundation/clsUnits.h"
#include "shared/IFeedLibrary.h"
#include "shared/clsGraphic.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "results/ResultsColumnChooser.h"
#include "results/ResultsGridLayout.h"
#include "results/ResultsToolTip.h"
#include "results/clsBoundaries.h"
#include "results/rows/RationBlockRows.h"

namespace {

const QString kModule = QStringLiteral("ctlNRCGridRation");

struct TabRow
{
    const char *key;
    int textId;
};

// Tab i (1 to 6): its key (also the grid's tag and its layout's subkey) and caption.
const TabRow kTabs[ctlNRCGridRation::GridCount] = {
    {"Main", 248}, {"Energy", 15}, {"Protein", 28}, {"Mineral", 24}, {"Oligo", 25}, {"Vitamin", 307},
};

// Positions and sizes are given in twips and converted to pixels here.
int tw(int twips)
{
    return FlexGrid::twipsToPixels(twips);
}

} // namespace

ctlNRCGridRation::ctlNRCGridRation(QWidget *parent) : QWidget(parent)
{
    // The step results are not checked in the constructor, so each later setup step still runs
    // after an earlier one reports a failure.
    ErrorTrap trap(kModule, QStringLiteral("UserControl_Initialize"));
    trap.step([&] {
        m_units = std::make_unique<clsUnits>();
        m_graphic = std::make_unique<clsGraphic>();
    });
    // Created outside the trap, so m_filtered is never null after construction.
    m_filtered = std::make_shared<RationDictionary>();

    m_tabRation = new QTabWidget(this);
    m_tabRation->setObjectName(QStringLiteral("tabRation"));
    // Pages and grids are stored at index i, while their grid number is i + 1.
    for (int i = 0; i < GridCount; ++i) {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("picTab%1").arg(i + 1));
        auto *grid = new FlexGrid(page);
        // The grid fills its page, inset a little from the tab strip's frame.
        auto *box = new QVBoxLayout(page);
        box->setContentsMargins(tw(50), tw(50), tw(50), tw(50));
        box->addWidget(grid);
        grid->setObjectName(QStringLiteral("gridResult%1").arg(i + 1));
        m_picTab[size_t(i)] = page;
        m_grids[size_t(i)] = grid;
        m_tabRation->addTab(page, QString());
    }
    m_cboFilters = new ImageCombo(this);
    m_cboFilters->setObjectName(QStringLiteral("cboFilters"));
    m_cboFilters->resize(tw(6315), m_cboFilters->sizeHint().height());
    m_cmdBoundaries = new QPushButton(this);
    m_cmdBoundaries->setObjectName(QStringLiteral("cmdBoundaries"));
    m_cmdBoundaries->resize(tw(1275), std::max(tw(285), m_cmdBoundaries->sizeHint().height()));

    // gridResult returns null for numbers outside 1 to 6, which the row writer's lambda passes on
    // as a null model.
    auto gridOf = [this](int i) { return gridResult(i); };
    m_layout = std::make_unique<ResultsGridLayout>(gridOf, [this](int id) { return ResGet(id); });
    m_chooser = std::make_unique<ResultsColumnChooser>(*m_layout);
    m_chooser->displayRations = [this](int g) { DisplayRations(g); };
    m_chooser->selectedGrid = [this] { return selectedGrid(); };
    m_toolTip = std::make_unique<ResultsToolTip>(*m_layout);
    m_rows = std::make_unique<RationBlockRows>(
        [this](qint16 tab) -> FlexGridModel * {
            FlexGrid *g = gridResult(tab);
            return g ? g->gridModel() : nullptr;
        },
        [this](int id) { return ResGet(id); });
    m_rows->setCurrentCellHandler([this](qint16 tab, int row, int col) {
        if (FlexGrid *g = gridResult(tab)) {
            g->setRow(row);
            g->setCol(col);
        }
    });

    trap.step([&] { InitControls(); });
    trap.step([&] { GetLabels(); });
    trap.step([&] { cboLoadFilters(); });
    trap.step([&] { m_chooser->CreateCategoryPopup(); });

    // Signals are connected only after InitControls has selected tab 0, so that setup change
    // triggers no handler.
    for (int i = 1; i <= GridCount; ++i)
        connectGrid(i);
    connect(m_tabRation, &QTabWidget::currentChanged, this, [this] { tabRation_Click(); });
    connect(m_cboFilters, &ImageCombo::Click, this, [this] { cboFilters_Click(); });
    connect(m_cmdBoundaries, &QPushButton::clicked, this, [this] { cmdBoundaries_Click(); });
}

ctlNRCGridRation::~ctlNRCGridRation()
{
    // Termination saves once more (the main window saved just before).
    ErrorTrap trap(kModule, QStringLiteral("UserControl_Terminate"));
    // Any failure while saving is reported, and the detaching and releasing below still run.
    trap.step([&] { SaveSettings(); });
    // The controls outlive this body (their parent deletes them): none may
    // call back into a panel that is going.
    m_tabRation->disconnect(this);
    m_cboFilters->disconnect(this);
    m_cmdBoundaries->disconnect(this);
    for (FlexGrid *g : m_grids)
        g->disconnect(this);
    trap.step([&] {
        m_feedLibrary.reset();
        m_graphic.reset();
        m_units.reset();
        m_filtered.reset();
        m_all.reset();
    });
}

void ctlNRCGridRation::InitControls()
{
    for (int i = 0; i < GridCount; ++i) {
        m_grids[size_t(i)]->setVisible(true);
        // The tag is the tab key, which is what LayoutSaveGrid uses to choose the stored layout of
        // the grid.
        m_grids[size_t(i)]->setTag(QString::fromLatin1(kTabs[i].key));
    }
    m_tabRation->setCurrentIndex(0);
}

void ctlNRCGridRation::GetLabels()
{
    ErrorTrap trap(kModule, QStringLiteral("GetLabels"));
    // The language is read once for all captions. The first caption that fails stops the rest,
    // including the button text.
    const QString language = clsGlobal().Language();
    for (int i = 0; i < GridCount; ++i)
        if (!trap.step([&] { m_tabRation->setTabText(i, ResGet(kTabs[i].textId, language)); }))
            return;
    trap.step([&] { m_cmdBoundaries->setText(ResGet(2, language)); });
}

void ctlNRCGridRation::connectGrid(int i)
{
    FlexGrid *g = gridResult(i);
    // Each lambda captures the grid number i, so one set of handlers serves all six grids.
    connect(g, &FlexGrid::afterCollapse, this, [this, i](int row, bool c) { gridResult_AfterCollapse(i, row, c); });
    connect(g, &FlexGrid::afterScroll, this,
            [this, i](int, int, int newTop, int) { gridResult_AfterScroll(i, newTop); });
    connect(g, &FlexGrid::afterMoveColumn, this, [this, i](int, int) { gridResult_AfterMoveColumn(i); });
    connect(g, &FlexGrid::dblClick, this, [this, i] { gridResult_DblClick(i); });
    connect(g, &FlexGrid::keyDownEvent, this, [this, i](int key, Qt::KeyboardModifiers, bool *handled) {
        // handled is set only when the handler took the key and the signal supplied a pointer.
        if (gridResult_KeyDown(i, key) && handled)
            *handled = true;
    });
    connect(g, &FlexGrid::mouseMoveEvent, this, [this, i](Qt::MouseButtons, Qt::KeyboardModifiers, const QPoint &) {
        gridResult_MouseMove(i);
    });
    connect(g, &FlexGrid::mouseDownEvent, this,
            [this, i, g](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &pos) {
                // The chooser changes the columns under a running display: not now.
                if (m_displaying)
                    return;
                // Passes the buttons held now together with the pressed one, so the pressed button
                // is included even before the application reports it, plus the click position in
                // screen coordinates.
                m_chooser->MouseDown(i, button, QGuiApplication::mouseButtons() | button, g->mapToGlobal(pos));
            });
}

FlexGrid *ctlNRCGridRation::gridResult(int i) const
{
    if (i < 1 || i > GridCount)
        return nullptr;
    return m_grids[size_t(i - 1)];
}

int ctlNRCGridRation::selectedGrid() const
{
    // Tabs were added in grid order, so the zero-based tab index plus one is the grid number.
    return m_tabRation->currentIndex() + 1;
}

// ---------------------------------------------------------------------------
// Public members of the main window's calling order
// ---------------------------------------------------------------------------

void ctlNRCGridRation::setRations(RationDictionaryPtr dicRations)
{
    ErrorTrap trap(kModule, QStringLiteral("Rations[PropertySet]"));
    // Shares the caller's set rather than copying it. A null set becomes an empty one, so
    // FilteredRations never returns null.
    trap.step([&] { m_filtered = dicRations ? std::move(dicRations) : std::make_shared<RationDictionary>(); });
}

void ctlNRCGridRation::setFilterNbOfSelectedFeed(qint16 nb)
{
    m_filters.setFilterNbOfSelectedFeed(nb);
}

RationDictionaryPtr ctlNRCGridRation::FilteredRations() const
{
    return m_filtered;
}

void ctlNRCGridRation::GrabFocus()
{
    ErrorTrap trap(kModule, QStringLiteral("GrabFocus"));
    trap.step([&] {
        // A hidden or disabled tab strip keeps the focus where it is.
        if (!m_tabRation->isVisible() || !m_tabRation->isEnabled())
            return;
        // Only the shown grid can take keyboard focus. The others are skipped by Tab.
        for (FlexGrid *g : m_grids)
            g->setFocusPolicy(Qt::NoFocus);
        gridResult(selectedGrid())->setFocusPolicy(Qt::StrongFocus);
        m_tabRation->tabBar()->setFocus();
    });
}

void ctlNRCGridRation::SaveSettings()
{
    ErrorTrap trap(kModule, QStringLiteral("SaveSettings"));
    // A grid not laid out since the panel was made holds no columns: saving it
    // would wipe the user's stored layout.
    for (int i = 1; i <= GridCount; ++i)
        if (m_laidOut[size_t(i - 1)] && !trap.step([&] { m_global.LayoutSaveGrid(*gridResult(i)); }))
            return;
    trap.step([&] {
        // With no selected filter, the stored key keeps its earlier value.
        if (m_cboFilters->HasSelection())
            m_global.setRationFilter(m_cboFilters->SelectedKey());
    });
}

void ctlNRCGridRation::tabRation_Click()
{
    ErrorTrap trap(kModule, QStringLiteral("tabRation_Click"));
    // Same focus rule as GrabFocus, without moving the focus itself.
    trap.step([&] {
        for (FlexGrid *g : m_grids)
            g->setFocusPolicy(Qt::NoFocus);
        gridResult(selectedGrid())->setFocusPolicy(Qt::StrongFocus);
    });
}

// ---------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------

void ctlNRCGridRation::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Sizes as the panel's layout gives them in twips; a size that would be
    // negative leaves that control as it was.
    const int W = FlexGrid::pixelsToTwips(width());
    const int H = FlexGrid::pixelsToTwips(height());
    const int comboH = FlexGrid::pixelsToTwips(m_cboFilters->height());
    FlexGrid *front = gridResult(selectedGrid());
    if (front)
        front->setUpdatesEnabled(false);
    // There is a 90-twip margin on each side, hence 180. Example: a panel of 9000 by 6000 twips
    // with a 300-twip combo gives a tab strip of 8820 by 5520 twips.
    const int tabW = W - 180, tabH = H - 180 - comboH;
    // The pages follow the tab strip; each grid fills its page.
    if (tabW >= 0 && tabH >= 0)
        m_tabRation->setGeometry(tw(90), tw(90), tw(tabW), tw(tabH));
    const int comboTop = H - comboH - 60;
    m_cboFilters->move(tw(120), tw(comboTop));
    // The button sits 60 twips right of the combo and 20 twips lower.
    m_cmdBoundaries->move(m_cboFilters->x() + m_cboFilters->width() + tw(60), tw(comboTop + 20));
    if (front)
        front->setUpdatesEnabled(true);
    refitFeedNames();
}

// Example: a 400-pixel panel gives 300 (the 600-pixel floor halved), and a 1000-pixel panel gives
// 500.
int ctlNRCGridRation::feedNameLimit() const { return std::max(width(), 600) / 2; }

void ctlNRCGridRation::fitFeedNames(int g, int limit, ResultsGridLayout::TextWidths &widths)
{
    const size_t i = size_t(g - 1);
    m_namesCut[i] = ResultsGridLayout::FitFeedNames(*gridResult(g), limit, &widths);
    m_nameLimit[i] = limit;
}

void ctlNRCGridRation::refitFeedNames()
{
    // The main window writes the rows while the panel is still hidden, at
    // the width it had then: once the panel has more room, cut names get
    // what a display at this width gives them.
    if (m_displaying)
        return;
    const int limit = feedNameLimit();
    ResultsGridLayout::TextWidths widths;
    for (int g = 1; g <= GridCount; ++g) {
        const size_t i = size_t(g - 1);
        // Only grids where a name was cut are refitted, and only when the limit has grown.
        // Shrinking the panel never refits. One widths collection serves every grid refitted in
        // this pass.
        if (m_namesCut[i] && limit > m_nameLimit[i])
            fitFeedNames(g, limit, widths);
    }
}

// ---------------------------------------------------------------------------
// Layouts and column chooser (the mechanism lives in ResultsGridLayout and
// ResultsColumnChooser; the panel knows which grids were laid out)
// ---------------------------------------------------------------------------

void ctlNRCGridRation::LayoutLoadGrid(int iGrid)
{
    if (iGrid < 1 || iGrid > GridCount)
        return;
    m_layout->LayoutLoadGrid(iGrid);
    // Marks the grid so that SaveSettings writes its layout. Numbers out of range do nothing.
    m_laidOut[size_t(iGrid - 1)] = true;
}

void ctlNRCGridRation::InitGridResults(int iIndex)
{
    m_layout->InitGridResults(iIndex);
}

void ctlNRCGridRation::AddColToRemove(int iGrid, int iSelColIndex)
{
    m_chooser->AddColToRemove(iGrid, iSelColIndex);
}

void ctlNRCGridRation::AddColToAdd(int iGrid)
{
    m_chooser->AddColToAdd(iGrid);
}

void ctlNRCGridRation::RemoveColumn(const QString &sColKey, int iGrid)
{
    // Column changes are refused while a display writes the grids.
    if (!m_displaying)
        m_chooser->RemoveColumn(sColKey, iGrid);
}

void ctlNRCGridRation::InsertColumn(const QString &sColKey, int iGrid)
{
    if (!m_displaying)
        m_chooser->InsertColumn(sColKey, iGrid);
}

// ---------------------------------------------------------------------------
// Boundaries
// ---------------------------------------------------------------------------

void ctlNRCGridRation::cmdBoundaries_Click()
{
    ErrorTrap trap(kModule, QStringLiteral("cmdBoundaries_Click"));
    trap.step([&] {
        clsBoundaries boundaries;
        // The dialog calls back HandleApplyBoundaries on this panel after OK or Apply.
        boundaries.setCallerForm(this);
        boundaries.Show();
    });
}

void ctlNRCGridRation::HandleApplyBoundaries()
{
    ErrorTrap trap(kModule, QStringLiteral("HandleApplyBoundaries"));
    if (m_displaying) {
        // Filtering now would change the set the display is writing: do it
        // when the display has ended.
        m_pendingFilter = true;
        // A request for all grids replaces any pending single-grid display.
        m_pendingDisplay = -1;
        return;
    }
    // The display runs only if filtering succeeded.
    trap.step([&] { FilterRations(); }) && trap.step([&] { DisplayRations(); });
}
