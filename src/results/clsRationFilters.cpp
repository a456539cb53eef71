/*
 * Narrows a set of candidate rations in place according to a filter key. Apply runs a fixed
 * sequence of filters for each key, and every filter goes through removeWhere, which tests each
 * ration's figures and removes the ones that fail. The figures and the boundary settings come from
 * two replaceable function members, which by default read the ration itself and the stored
 * settings. The filter list of keys and text ids also serves the panel's combo.
 */
#include "results/clsRationFilters.h"

#include <vector>

#include "formulation/clsNRCSheep.h"
#include "formulation/clsRationSheep.h"
#include "foundation/ErrorTrap.h"
#include "foundation/clsGlobal.h"
#include "platform/Money.h"
#include "platform/VbFormat.h"

namespace {

const QString kModule = QStringLiteral("ctlNRCGridRation");

struct FilterRow
{
    const char *key;
    int textId;
};

const FilterRow kFilters[] = {
    {"All", 100}, {"Balanced", 101}, {"AllSelFeed", 102}, {"LeastCost", 103}, {"LeastCostBalanced", 104},
};

// A cost as the least-cost filter compares it: two decimals, as a money value.
Money roundedCost(double cost)
{
    return Money::fromDouble(VbFormat::RoundHalfAway(cost, 2));
}

} // namespace

// An animal-less ration leaves eAdj and pAdj empty. The balanced filter then removes it, and the
// boundary tests set no energy or protein bound for it.
RationFigures RationFigures::Of(const clsRationSheep &ration)
{
    RationFigures f;
    f.em = ration.SumQtyEM();
    f.cp = ration.SumQtyCP();
    f.cost = ration.SumQtyCost();
    f.caP = ration.CaP();
    f.feedCount = ration.FeedCount();
    if (const auto animal = ration.Animal()) {
        f.eAdj = animal->EAdj();
        f.pAdj = animal->PAdj();
    }
    return f;
}

BoundarySettings BoundarySettings::Read(const clsGlobal &global)
{
    BoundarySettings b;
    b.deactivate = global.DeactivateBoundaries();
    // An apply flag is on for any stored number other than zero. A text that is not a number makes
    // CDbl fail and ends the read.
    b.energyApply = VbFormat::CDbl(global.EnergyApply()) != 0;
    b.proteinApply = VbFormat::CDbl(global.ProteinApply()) != 0;
    b.caPApply = VbFormat::CDbl(global.CaPApply()) != 0;
    b.energyMin = VbFormat::CDbl(global.EnergyMin());
    b.energyMax = VbFormat::CDbl(global.EnergyMax());
    b.proteinMin = VbFormat::CDbl(global.ProteinMin());
    b.proteinMax = VbFormat::CDbl(global.ProteinMax());
    b.caPMin = VbFormat::CDbl(global.CaPMin());
    b.caPMax = VbFormat::CDbl(global.CaPMax());
    return b;
}

// The boundaries source builds a fresh clsGlobal on each call, so every boundaries pass sees the
// values stored at that moment.
clsRationFilters::clsRationFilters()
    : figures([](const clsRationSheep &r) { return RationFigures::Of(r); }),
      boundaries([] { return BoundarySettings::Read(clsGlobal()); })
{
}

const QStringList &clsRationFilters::Keys()
{
    // Built once, on the first call, in kFilters order.
    static const QStringList keys = [] {
        QStringList k;
        for (const FilterRow &r : kFilters)
            k << QString::fromLatin1(r.key);
        return k;
    }();
    return keys;
}

// Keys compare case-sensitively, so "all" gets 0.
int clsRationFilters::TextId(const QString &key)
{
    for (const FilterRow &r : kFilters)
        if (key == QLatin1String(r.key))
            return r.textId;
    return 0;
}

void clsRationFilters::Apply(const QString &key, RationDictionary &rations) const
{
    // Keys compare case-sensitively; an unknown key leaves every candidate.
    if (key == QLatin1String("All")) {
        // Order matters. Least cost runs after the boundaries, so it picks the cheapest of the
        // rations that are within bounds.
        FilterApplyBoundaries(rations);
    } else if (key == QLatin1String("Balanced")) {
        FilterApplyBalanced(rations);
        FilterApplyBoundaries(rations);
    } else if (key == QLatin1String("AllSelFeed")) {
        FilterApplyAllSelectedTypesOnly(rations);
        FilterApplyBoundaries(rations);
    } else if (key == QLatin1String("LeastCost")) {
        FilterApplyBoundaries(rations);
        FilterApplyLeastCost(rations);
    } else if (key == QLatin1String("LeastCostBalanced")) {
        FilterApplyBalanced(rations);
        FilterApplyBoundaries(rations);
        FilterApplyLeastCost(rations);
    }
}

void clsRationFilters::removeWhere(RationDictionary &rations, const QString &procedure, const Test &fails) const
{
    // The keys are copied first so that removing entries never disturbs the visit. A ration whose
    // Item is null is kept. If a test or a removal fails, the trap reports it and the filter
    // stops, leaving the rest of the set untouched.
    ErrorTrap trap(kModule, procedure);
    std::vector<QString> keys;
    keys.reserve(size_t(rations.Count()));
    for (const auto &kv : rations)
        keys.push_back(kv.first);
    for (const QString &key : keys) {
        bool remove = false;
        if (!trap.step([&] {
                const auto &ration = rations.Item(key);
                remove = ration && fails(figures(*ration));
            }))
            return;
        if (remove && !trap.step([&] { rations.Remove(key); }))
            return;
    }
}

void clsRationFilters::FilterApplyBoundaries(RationDictionary &rations) const
{
    ErrorTrap trap(kModule, QStringLiteral("FilterApplyBoundaries"));
    BoundarySettings b;
    // A failing read, such as a non-numeric stored text, skips every boundary test.
    if (!trap.step([&] { b = boundaries(); }))
        return;
    if (b.deactivate == 1)
        return;
    if (b.energyApply)
        FilterApplyBoundariesEnergy(rations, b);
    if (b.proteinApply)
        FilterApplyBoundariesProtein(rations, b);
    if (b.caPApply)
        FilterApplyBoundariesCaP(rations, b);
}

void clsRationFilters::FilterApplyBalanced(RationDictionary &rations) const
{
    // Balanced: supply and requirement agree to the hundredth, as two-decimal
    // texts. A ration whose supply or requirement is unknown cannot be shown
    // as balanced (two empty texts would otherwise compare equal).
    auto differs = [](const OptDouble &supply, const OptDouble &req) {
        // Example: supply 2.004 against requirement 2.001 both give "2.00", so the ration stays.
        // Supply 2.02 gives "2.02", so it is removed.
        if (!supply || !req)
            return true;
        return VbFormat::Format(*supply, QStringLiteral("0.00")) != VbFormat::Format(*req, QStringLiteral("0.00"));
    };
    removeWhere(rations, QStringLiteral("FilterApplyBalanced"),
                [&](const RationFigures &f) { return differs(f.em, f.eAdj) || differs(f.cp, f.pAdj); });
}

void clsRationFilters::FilterApplyAllSelectedTypesOnly(RationDictionary &rations) const
{
    // Compares against the count held when the filter starts. Rations with any other number of
    // feeds are removed.
    const qint16 wanted = m_nbOfSelectedFeed;
    removeWhere(rations, QStringLiteral("FilterApplyAllSelectedTypesOnly"),
                [wanted](const RationFigures &f) { return f.feedCount != wanted; });
}

namespace {
// A supply outside [req x min/100, req x max/100]; an absent supply counts as
// 0, an absent requirement sets no bound.
bool outside(const OptDouble &supply, const OptDouble &req, double minPerc, double maxPerc)
{
    // Example: requirement 2.0 with min 90 and max 150 gives the range [1.8, 3.0]. Supply 1.7 is
    // outside, and so is an absent supply (0).
    if (!req)
        return false;
    const double s = supply.value_or(0.0);
    const double low = *req * (minPerc / 100.0);
    const double high = *req * (maxPerc / 100.0);
    return s < low || s > high;
}
} // namespace

void clsRationFilters::FilterApplyBoundariesEnergy(RationDictionary &rations, const BoundarySettings &b) const
{
    removeWhere(rations, QStringLiteral("FilterApplyBoundariesEnergy"),
                [&](const RationFigures &f) { return outside(f.em, f.eAdj, b.energyMin, b.energyMax); });
}

void clsRationFilters::FilterApplyBoundariesProtein(RationDictionary &rations, const BoundarySettings &b) const
{
    removeWhere(rations, QStringLiteral("FilterApplyBoundariesProtein"),
                [&](const RationFigures &f) { return outside(f.cp, f.pAdj, b.proteinMin, b.proteinMax); });
}

void clsRationFilters::FilterApplyBoundariesCaP(RationDictionary &rations, const BoundarySettings &b) const
{
    // Unlike energy and protein, the Ca:P bounds are plain ratios, not percentages of a
    // requirement. A ration without a Ca:P is removed.
    removeWhere(rations, QStringLiteral("FilterApplyBoundariesCaP"), [&](const RationFigures &f) {
        return !f.caP || *f.caP < b.caPMin || *f.caP > b.caPMax;
    });
}

void clsRationFilters::FilterApplyLeastCost(RationDictionary &rations) const
{
    const QString procedure = QStringLiteral("FilterApplyLeastCost");
    // Each cost is rounded to two decimals (3.125 becomes 3.13) before it is compared, so costs
    // differing only beyond the cent tie and all of them stay.
    Money least = Money::fromRaw(9999990000LL);  // 999999.00
    // First pass: drop the rations without a cost, find the least rounded cost.
    removeWhere(rations, procedure, [&](const RationFigures &f) {
        if (!f.cost)
            return true;
        const Money c = roundedCost(*f.cost);
        if (c < least)
            least = c;
        return false;
    });
    // Second pass: every ration at the least rounded cost stays (ties too).
    removeWhere(rations, procedure,
                [&](const RationFigures &f) { return !f.cost || roundedCost(*f.cost) != least; });
}

// An empty or single-ration set is left as it is. Otherwise rations are removed in visiting order
// until the last one remains.
void clsRationFilters::KeepLastOnly(RationDictionary &rations)
{
    std::vector<QString> keys;
    for (const auto &kv : rations)
        keys.push_back(kv.first);
    for (const QString &key : keys) {
        if (rations.Count() <= 1)
            break;
        rations.Remove(key);
    }
}
