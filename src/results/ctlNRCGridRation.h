#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

#include "foundation/IProgress.h"
#include "shared/IResultsPanel.h"
#include "shared/PanelTypes.h"
#include "results/ResultsGridLayout.h"
#include "results/clsGlobalResults.h"
#include "results/clsRationFilters.h"

class FlexGrid;
class IFeedLibrary;
class ImageCombo;
class QPushButton;
class QTabWidget;
class RationBlockRows;
class ResultsColumnChooser;
class ResultsToolTip;
class clsGraphic;
class clsUnits;

// The results panel "ctlResults": the candidate rations of the last balancing
// in six tabbed grids (quantities, energy, protein, minerals, trace minerals,
// vitamins), with the ration filter list, the Boundaries button and the
// column chooser. The main window drives it through IResultsPanel.
//
// A display lets window events run once per ration (so its Cancel is seen).
// While it runs, nothing may start another display or change the grids under
// it: the filter list and the Boundaries button are disabled, the column
// chooser refuses, and a display asked for meanwhile (after a new balancing,
// a filter change or the boundaries dialog) stops the running one at the
// next ration and runs once it has ended. The rations being written are held
// by the display itself, so replacing the shown set is safe, and the panel
// may even be destroyed during a display.
class ctlNRCGridRation : public QWidget, public IResultsPanel
{
    Q_OBJECT
public:
    static constexpr int GridCount = 6;

    explicit ctlNRCGridRation(QWidget *parent = nullptr);
    ~ctlNRCGridRation() override;

    // --- IResultsPanel ---
    QWidget *widget() override { return this; }
    void setRations(RationDictionaryPtr dicRations) override;
    void setFilterNbOfSelectedFeed(qint16 nb) override;
    void FilterRationsBackup() override;
    void FilterRations() override;
    void KeepOpenRationOnly() override;
    void DisplayRations(int vSingleGrid = 0) override;
    RationDictionaryPtr FilteredRations() const override;
    void GrabFocus() override;
    void SaveSettings() override;

    void setEngineCancelledByUser(bool cancelled) { m_engineCancelledByUser = cancelled; }
    void setPossibleCombo(qint32 combos) { m_possibleCombo = combos; }
    void FilterRationsRestore();
    // The boundaries dialog's call back after OK or Apply (called by name).
    Q_INVOKABLE void HandleApplyBoundaries();

    // --- layouts and column chooser ---
    void LayoutLoadGrid(int iGrid);
    void LayoutLoadGridMain() { LayoutLoadGrid(1); }
    void LayoutLoadGridEnergy() { LayoutLoadGrid(2); }
    void LayoutLoadGridProtein() { LayoutLoadGrid(3); }
    void LayoutLoadGridMineral() { LayoutLoadGrid(4); }
    void LayoutLoadGridOligo() { LayoutLoadGrid(5); }
    void LayoutLoadGridVitamin() { LayoutLoadGrid(6); }
    void InitGridResults(int iIndex);
    void AddColToRemove(int iGrid, int iSelColIndex);
    void AddColToAdd(int iGrid);
    void RemoveColumn(const QString &sColKey, int iGrid);
    void InsertColumn(const QString &sColKey, int iGrid);

    // --- text table ---
    // The panel's text of an id in a language ("French", "English"); empty otherwise.
    static QString ResGet(int id, const QString &language);
    // The same in the language stored now.
    QString ResGet(int id) const;

    // --- parts, for the main window's tests and the panel's own ---
    FlexGrid *gridResult(int i) const;          // 1 to 6
    QTabWidget *tabRation() const { return m_tabRation; }
    ImageCombo *cboFilters() const { return m_cboFilters; }
    QPushButton *cmdBoundaries() const { return m_cmdBoundaries; }
    ResultsColumnChooser &chooser() const { return *m_chooser; }
    clsRationFilters &filters() { return m_filters; }
    bool IsDisplaying() const { return m_displaying; }

    // Where a display's progress window comes from (tests script Cancel with it).
    using ProgressFactory = std::function<std::unique_ptr<IProgress>()>;
    void setProgressFactory(ProgressFactory factory) { m_progressFactory = std::move(factory); }

    // --- grid events (grid numbers 1 to 6) ---
    void gridResult_AfterCollapse(int iGrid, int row, bool collapsed);
    void gridResult_AfterScroll(int iGrid, int newTopRow);
    void gridResult_AfterMoveColumn(int iGrid);
    void gridResult_DblClick(int iGrid);
    // True when the key was taken (Tab to the tab strip).
    bool gridResult_KeyDown(int iGrid, int keyCode);
    void gridResult_MouseMove(int iGrid);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void InitControls();
    void GetLabels();
    void cboLoadFilters();
    void cboFilters_Click();
    void cmdBoundaries_Click();
    void tabRation_Click();
    void setDisplayControlsEnabled(bool enabled);
    void runDisplay(int first, int last);
    std::unique_ptr<IProgress> InitProgress(qsizetype count);
    void connectGrid(int i);
    int selectedGrid() const;
    // Feed names show whole, up to half of the panel's width.
    int feedNameLimit() const;
    // Fits grid g's feed column to the limit and keeps what that gave.
    void fitFeedNames(int g, int limit, ResultsGridLayout::TextWidths &widths);
    void refitFeedNames();

    clsGlobalResults m_global;
    std::unique_ptr<clsUnits> m_units;
    std::unique_ptr<clsGraphic> m_graphic;
    std::unique_ptr<IFeedLibrary> m_feedLibrary;
    RationDictionaryPtr m_filtered;
    RationDictionaryPtr m_all;
    qint32 m_possibleCombo = 0;
    bool m_engineCancelledByUser = false;
    clsRationFilters m_filters;

    QTabWidget *m_tabRation = nullptr;
    std::array<QWidget *, GridCount> m_picTab{};
    std::array<FlexGrid *, GridCount> m_grids{};
    ImageCombo *m_cboFilters = nullptr;
    QPushButton *m_cmdBoundaries = nullptr;
    QString m_filterKey;    // the key selected before the list is refilled

    std::unique_ptr<ResultsGridLayout> m_layout;
    std::unique_ptr<ResultsColumnChooser> m_chooser;
    std::unique_ptr<ResultsToolTip> m_toolTip;
    std::unique_ptr<RationBlockRows> m_rows;
    std::array<bool, GridCount> m_laidOut{};
    // Per grid, the name limit its feed column was last fitted to, and
    // whether a name reached it.
    std::array<int, GridCount> m_nameLimit{};
    std::array<bool, GridCount> m_namesCut{};
    ProgressFactory m_progressFactory;

    bool m_displaying = false;
    // A display asked for while one runs: 0 none, -1 all grids, else a grid number.
    int m_pendingDisplay = 0;
    bool m_pendingFilter = false;
};
