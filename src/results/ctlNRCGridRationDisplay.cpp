// The results panel's display driver, ration filters and grid events.

#include "results/ctlNRCGridRation.h"

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <vector>

#include "formulation/clsRationSheep.h"
#include "foundation/ErrorTrap.h"
#include "foundation/clsProgress.h"
#include "foundation/mdlPointer.h"
#include "shared/IFeedLibrary.h"
#include "shared/IMainWindow.h"
#include "shared/mdlPanelFactory.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "results/ResultsGridLayout.h"
#include "results/ResultsToolTip.h"
#include "results/rows/RationBlockRows.h"

namespace {

const QString kModule = QStringLiteral("ctlNRCGridRation");

RationDictionaryPtr copyOf(const RationDictionary *source)
{
    auto copy = std::make_shared<RationDictionary>();
    if (source)
        for (const auto &kv : *source)
            copy->Add(kv.first, kv.second);
    return copy;
}

} // namespace

// ---------------------------------------------------------------------------
// Display driver
// ---------------------------------------------------------------------------

void ctlNRCGridRation::DisplayRations(int vSingleGrid)
{
    if (vSingleGrid < 0 || vSingleGrid > GridCount)
        return;
    const int request = vSingleGrid == 0 ? -1 : vSingleGrid;
    if (m_displaying) {
        // Asked for while a display runs (window events run once per ration):
        // the running one stops at its next ration and this one follows.
        m_pendingDisplay = (m_pendingDisplay == 0 || m_pendingDisplay == request) ? request : -1;
        return;
    }
    QPointer<ctlNRCGridRation> self(this);
    int next = request;
    while (next != 0) {
        const int first = next == -1 ? 1 : next;
        const int last = next == -1 ? GridCount : next;
        runDisplay(first, last);
        if (!self)
            return;  // the panel was removed while its display let events run
        next = m_pendingDisplay;
        m_pendingDisplay = 0;
        if (next != 0 && m_pendingFilter) {
            m_pendingFilter = false;
            FilterRations();
        }
    }
}

std::unique_ptr<IProgress> ctlNRCGridRation::InitProgress(qsizetype count)
{
    ErrorTrap trap(kModule, QStringLiteral("InitProgress"));
    std::unique_ptr<IProgress> progress;
    trap.step([&] {
        progress = m_progressFactory ? m_progressFactory() : std::make_unique<clsProgress>();
        // The type first: the window takes its captions from it when it loads.
        progress->setProgressType(QStringLiteral("Results"));
        progress->setMax(count > 0 ? count : 1);
        progress->Refresh(0);
    });
    if (!progress)
        progress = std::make_unique<NullProgress>();
    return progress;
}

void ctlNRCGridRation::setDisplayControlsEnabled(bool enabled)
{
    m_cboFilters->setEnabled(enabled);
    m_cmdBoundaries->setEnabled(enabled);
}

void ctlNRCGridRation::runDisplay(int first, int last)
{
    ErrorTrap trap(kModule, QStringLiteral("DisplayRations"));
    QPointer<ctlNRCGridRation> self(this);
    m_displaying = true;
    setDisplayControlsEnabled(false);

    trap.step([&] { GetLabels(); });
    trap.step([&] { cboLoadFilters(); });
    for (int g = first; g <= last; ++g) {
        trap.step([&] { m_rows->GridResultClear(qint16(g)); });
        trap.step([&] { LayoutLoadGrid(g); });
        trap.step([&] { InitGridResults(g); });
    }

    // The display holds the rations it writes: the shown set may be replaced
    // or reduced meanwhile without pulling them from under it.
    std::vector<std::shared_ptr<clsRationSheep>> rations;
    bool firstKeyEmpty = false;
    trap.step([&] {
        if (m_filtered && m_filtered->Count() > 0) {
            firstKeyEmpty = m_filtered->begin()->first.isEmpty();
            for (const auto &kv : *m_filtered)
                rations.push_back(kv.second);
        }
    });
    std::unique_ptr<IProgress> progress = InitProgress(qsizetype(rations.size()));

    // The settings, titles and requirement figures are read once for the
    // whole display: events run only between rations, and a change of the
    // settings asks for a display of its own, which replaces this one.
    m_rows->BeginDisplay();
    qint32 number = 1;
    if (!rations.empty() && !firstKeyEmpty) {
        for (const auto &ration : rations) {
            progress->ProcessEvents();
            if (!self)
                return;
            if (progress->Cancel() || m_pendingDisplay != 0)
                break;
            progress->Refresh(1);
            for (int g = first; g <= last; ++g)
                trap.step([&] {
                    if (ration)
                        m_rows->WriteRationBlock(qint16(g), number, *ration);
                });
            ++number;
        }
    }

    // A display that gives way to a newer one is not the user's cancel.
    const bool cancelled = m_pendingDisplay == 0 && progress->Cancel();
    ResultsGridLayout::TextWidths widths;
    const int nameLimit = feedNameLimit();
    for (int g = first; g <= last; ++g) {
        FlexGrid *grid = gridResult(g);
        if (cancelled)
            trap.step([&] { m_rows->GridCancelBalanceMsg(qint16(g)); });
        trap.step([&] { fitFeedNames(g, nameLimit, widths); });
        trap.step([&] {
            grid->setVisible(true);
            grid->setRedraw(true);
            grid->viewport()->update();
        });
    }
    m_rows->EndDisplay();
    progress.reset();
    mdlPointer::Default();
    m_displaying = false;
    setDisplayControlsEnabled(true);
}

// ---------------------------------------------------------------------------
// Ration filters
// ---------------------------------------------------------------------------

void ctlNRCGridRation::FilterRationsBackup()
{
    ErrorTrap trap(kModule, QStringLiteral("FilterRationsBackup"));
    trap.step([&] { m_all = copyOf(m_filtered.get()); });
}

void ctlNRCGridRation::FilterRationsRestore()
{
    ErrorTrap trap(kModule, QStringLiteral("FilterRationsRestore"));
    // Before the first balancing there is no backup: the restored set is empty.
    trap.step([&] { m_filtered = copyOf(m_all.get()); });
}

void ctlNRCGridRation::FilterRations()
{
    ErrorTrap trap(kModule, QStringLiteral("FilterRations"));
    if (m_all && m_all->Count() == 1) {
        // A lone candidate is shown whatever the filter and the boundaries.
        trap.step([&] {
            m_cboFilters->setVisible(false);
            m_cmdBoundaries->setVisible(false);
        }) && trap.step([&] { FilterRationsRestore(); });
        return;
    }
    if (!trap.step([&] {
            m_cboFilters->setVisible(true);
            m_cmdBoundaries->setVisible(true);
        }))
        return;
    if (!trap.step([&] { FilterRationsRestore(); }))
        return;
    trap.step([&] { m_filters.Apply(m_cboFilters->SelectedKey(), *m_filtered); });
}

void ctlNRCGridRation::KeepOpenRationOnly()
{
    ErrorTrap trap(kModule, QStringLiteral("KeepOpenRationOnly"));
    trap.step([&] {
        if (m_filtered)
            clsRationFilters::KeepLastOnly(*m_filtered);
    }) && trap.step([&] {
        m_cboFilters->setVisible(false);
        m_cmdBoundaries->setVisible(false);
    });
}

void ctlNRCGridRation::cboLoadFilters()
{
    ErrorTrap trap(kModule, QStringLiteral("cboLoadFilters"));
    const QString language = clsGlobal().Language();
    QString remembered;
    if (m_cboFilters->HasSelection())
        remembered = m_cboFilters->SelectedKey();
    if (!trap.step([&] {
            m_cboFilters->ClearItems();
            for (const QString &key : clsRationFilters::Keys())
                m_cboFilters->AddItem(key, ResGet(clsRationFilters::TextId(key), language), 0);
        }))
        return;
    trap.step([&] {
        const QString key = remembered.isEmpty() ? m_global.RationFilter() : remembered;
        // A stored key that names no filter falls back to the default one.
        if (!m_cboFilters->SelectKey(key))
            m_cboFilters->SelectKey(QStringLiteral("AllSelFeed"));
    });
    // Wide enough for its longest entry in the language of the moment.
    trap.step([&] {
        const int width = std::max(FlexGrid::twipsToPixels(6315), m_cboFilters->sizeHint().width());
        if (width != m_cboFilters->width()) {
            m_cboFilters->resize(width, m_cboFilters->height());
            m_cmdBoundaries->move(m_cboFilters->x() + m_cboFilters->width() + FlexGrid::twipsToPixels(60),
                                  m_cmdBoundaries->y());
        }
    });
    m_cboFilters->update();
}

void ctlNRCGridRation::cboFilters_Click()
{
    ErrorTrap trap(kModule, QStringLiteral("cboFilters_Click"));
    if (m_displaying) {
        m_pendingFilter = true;
        m_pendingDisplay = -1;
        return;
    }
    QPointer<ctlNRCGridRation> self(this);
    m_cboFilters->setEnabled(false);
    trap.step([&] { FilterRations(); });
    trap.step([&] { DisplayRations(); });
    if (!self)
        return;
    m_cboFilters->setEnabled(true);
    if (m_cboFilters->isVisible())
        m_cboFilters->setFocus();
}

// ---------------------------------------------------------------------------
// Grid events
// ---------------------------------------------------------------------------

void ctlNRCGridRation::gridResult_AfterCollapse(int, int row, bool collapsed)
{
    ErrorTrap trap(kModule, QStringLiteral("gridResult_AfterCollapse"));
    // A grid already in that state is left alone, so the echo of this change
    // on the other grids ends here.
    for (FlexGrid *g : m_grids)
        if (!trap.step([&] {
                if (row >= 0 && row < g->Rows() && g->IsSubtotal(row) && g->IsCollapsed(row) != collapsed)
                    g->setIsCollapsed(row, collapsed);
            }))
            return;
}

void ctlNRCGridRation::gridResult_AfterScroll(int, int newTopRow)
{
    ErrorTrap trap(kModule, QStringLiteral("gridResult_AfterScroll"));
    for (FlexGrid *g : m_grids)
        if (!trap.step([&] {
                if (g->TopRow() != newTopRow)
                    g->setTopRow(newTopRow);
            }))
            return;
}

void ctlNRCGridRation::gridResult_AfterMoveColumn(int iGrid)
{
    ErrorTrap trap(kModule, QStringLiteral("gridResult_AfterMoveColumn"));
    trap.step([&] {
        if (FlexGrid *g = gridResult(iGrid))
            m_global.LayoutSaveGrid(*g);
    });
}

void ctlNRCGridRation::gridResult_DblClick(int iGrid)
{
    ErrorTrap trap(kModule, QStringLiteral("gridResult_DblClick"));
    FlexGrid *g = gridResult(iGrid);
    if (!g)
        return;
    QString rowData;
    if (!trap.step([&] { rowData = g->Row() >= 0 && g->Row() < g->Rows() ? g->RowData(g->Row()) : QString(); }))
        return;
    if (rowData.isEmpty())
        return;
    mdlPointer::Hourglass();
    const QStringList parts = rowData.split(QLatin1Char('|'));
    const QString feedID = parts.value(0), feedType = parts.value(1), filter = parts.value(2);
    trap.step([&] {
        if (!m_feedLibrary)
            m_feedLibrary = mdlPanelFactory::CreateFeedLibrary();
    }) && trap.step([&] {
        clsGlobal global;
        global.setFeedType(feedType);
        global.setFeedFilter(filter);
    }) && trap.step([&] {
        IMainWindow *main = IMainWindow::of(this);
        m_feedLibrary->setCalledFeedType(feedType);
        m_feedLibrary->setCalledSelectedFeedKey(feedID + QLatin1Char('|') + feedType);
        m_feedLibrary->setCalledExplicitly(true);
        m_feedLibrary->setRationIsOpen(main ? main->RationIsOpen() : false);
        m_feedLibrary->setRationName(main ? main->OpenRationName() : QString());
        m_feedLibrary->setCaller(main);
        m_feedLibrary->Display();
    });
    mdlPointer::Default();
}

bool ctlNRCGridRation::gridResult_KeyDown(int, int keyCode)
{
    ErrorTrap trap(kModule, QStringLiteral("gridResult_KeyDown"));
    const bool tab = keyCode == Qt::Key_Tab || keyCode == Qt::Key_Backtab || keyCode == 9;
    // Without the filter list (a single ration shown) Tab would have nowhere to go.
    if (!tab || !m_cboFilters->isHidden())
        return false;
    bool taken = false;
    trap.step([&] {
        m_tabRation->tabBar()->setFocus();
        taken = true;
    });
    return taken;
}

void ctlNRCGridRation::gridResult_MouseMove(int iGrid)
{
    // A tooltip failure never reaches the user.
    try {
        if (FlexGrid *g = gridResult(iGrid))
            m_toolTip->MouseMove(*g);
    } catch (...) {
    }
}
