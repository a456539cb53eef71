#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

#include "shared/PanelTypes.h"
#include "platform/Optional.h"

class clsGlobal;
class clsRationSheep;

// The figures of one candidate ration that the filters read.
struct RationFigures
{
    OptDouble em;        // EM supply, Mcal/d
    OptDouble cp;        // crude protein supply, g/d
    OptDouble cost;      // feed cost per day
    OptDouble caP;       // Ca:P of the supply
    OptDouble eAdj;      // adjusted energy requirement of the ration's animal
    OptDouble pAdj;      // adjusted protein requirement of the ration's animal
    qint16 feedCount = 0;

    static RationFigures Of(const clsRationSheep &ration);
};

// The stored boundaries, read as numbers.
struct BoundarySettings
{
    qint16 deactivate = 0;
    bool energyApply = true;
    bool proteinApply = true;
    bool caPApply = false;
    double energyMin = 90, energyMax = 150;
    double proteinMin = 90, proteinMax = 150;
    double caPMin = 1.5, caPMax = 6;

    // Reads the ten values; a stored text that is no number throws a Failure.
    static BoundarySettings Read(const clsGlobal &global);
};

// The ration filters of the results view. No window is involved: the panel
// hands over the set and the selected key, the filters remove what fails.
//
// Every filter visits a snapshot of the keys the set held when it started,
// so removing never disturbs the visit. Failures are reported under the
// results panel's module with the filter's own name.
class clsRationFilters
{
public:
    using FiguresFn = std::function<RationFigures(const clsRationSheep &)>;
    using BoundariesFn = std::function<BoundarySettings()>;

    clsRationFilters();

    // The filter keys in the order of the filter list.
    static const QStringList &Keys();
    // The text id (panel text table) of a filter key; 0 for no filter key.
    static int TextId(const QString &key);

    // The number of feeds the user selected (fixed feeds plus filled floating slots).
    qint16 FilterNbOfSelectedFeed() const { return m_nbOfSelectedFeed; }
    void setFilterNbOfSelectedFeed(qint16 nb) { m_nbOfSelectedFeed = nb; }

    // Runs the filters of a key's row, in the row's order; a key of no row runs none.
    void Apply(const QString &key, RationDictionary &rations) const;

    void FilterApplyBoundaries(RationDictionary &rations) const;
    void FilterApplyBalanced(RationDictionary &rations) const;
    void FilterApplyAllSelectedTypesOnly(RationDictionary &rations) const;
    void FilterApplyBoundariesEnergy(RationDictionary &rations, const BoundarySettings &b) const;
    void FilterApplyBoundariesProtein(RationDictionary &rations, const BoundarySettings &b) const;
    void FilterApplyBoundariesCaP(RationDictionary &rations, const BoundarySettings &b) const;
    void FilterApplyLeastCost(RationDictionary &rations) const;

    // Removes rations in order while more than one is left: the last one stays.
    static void KeepLastOnly(RationDictionary &rations);

    // Where the figures and the boundaries come from (tests replace them).
    FiguresFn figures;
    BoundariesFn boundaries;

private:
    using Test = std::function<bool(const RationFigures &)>;
    void removeWhere(RationDictionary &rations, const QString &procedure, const Test &fails) const;

    qint16 m_nbOfSelectedFeed = 0;
};
