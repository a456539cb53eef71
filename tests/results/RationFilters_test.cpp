/*
 * Tests the ration filters without a real balance: each case makes empty ration objects, serves
 * their figures and boundary settings through the filter's callbacks, applies one filter key and
 * checks which rations are left, by name and place. Further tests cover keeping only the last
 * ration, reading stored boundaries from the settings (defaults, a decimal comma, a limit that is
 * no number) and the list of keys with their text ids.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "formulation/clsRationSheep.h"
#include "foundation/clsGlobal.h"
#include "results/clsRationFilters.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

namespace {

// One candidate of a case: its figures and whether the filter keeps it.
struct Candidate
{
    RationFigures figures;
    bool kept;
};

// The defaults make a ration that passes everything but what a case varies: cost 1.0, three feeds,
// Ca:P 2.0, and an energy target of 2.0 and protein target of 100 against which em and cp are
// compared.
RationFigures fig(OptDouble em, OptDouble cp, OptDouble cost = 1.0, qint16 feeds = 3, OptDouble caP = 2.0,
                  OptDouble eAdj = 2.0, OptDouble pAdj = 100.0)
{
    RationFigures f;
    f.em = em;
    f.cp = cp;
    f.cost = cost;
    f.feedCount = feeds;
    f.caP = caP;
    f.eAdj = eAdj;
    f.pAdj = pAdj;
    return f;
}

// Only the deactivate flag is set; the "boundaries off" case shows that this alone keeps a ration
// with no figures at all.
BoundarySettings noBounds()
{
    BoundarySettings b;
    b.deactivate = 1;
    return b;
}

// Protein and Ca:P are switched off so only energy decides; with the default target of 2.0, the
// bounds 90 and 150 become 1.8 and 3.0.
BoundarySettings energyOnly(double min, double max)
{
    BoundarySettings b;
    b.energyApply = true;
    b.proteinApply = false;
    b.caPApply = false;
    b.energyMin = min;
    b.energyMax = max;
    return b;
}

// Ca:P bounds are absolute ratios, not percentages of a target.
BoundarySettings caPOnly(double min, double max)
{
    BoundarySettings b;
    b.energyApply = false;
    b.proteinApply = false;
    b.caPApply = true;
    b.caPMin = min;
    b.caPMax = max;
    return b;
}

struct FilterCase
{
    const char *name;
    const char *key;
    BoundarySettings bounds;
    qint16 nbSelected;
    std::vector<Candidate> candidates;
};

// Runs a key over the candidates (figures served by ration object) and
// returns which candidates are left, by their place.
std::vector<bool> run(const FilterCase &c)
{
    // Names R0, R1 and so on follow the candidate's place, so survivors can be mapped back to the
    // expected flags.
    RationDictionary rations;
    std::map<const clsRationSheep *, RationFigures> figures;
    for (size_t i = 0; i < c.candidates.size(); ++i) {
        auto r = std::make_shared<clsRationSheep>();
        // Figures are keyed by object address; figures.at throws if the filter asks for a ration
        // this function did not create.
        figures[r.get()] = c.candidates[i].figures;
        rations.Add(QString("R%1").arg(i), r);
    }
    clsRationFilters filters;
    // Both callbacks capture locals by reference, so they are valid only for the Apply call below.
    filters.figures = [&](const clsRationSheep &r) { return figures.at(&r); };
    filters.boundaries = [&] { return c.bounds; };
    filters.setFilterNbOfSelectedFeed(c.nbSelected);
    filters.Apply(QString::fromLatin1(c.key), rations);
    std::vector<bool> kept;
    // A ration the filter removed no longer exists under its name, which turns into false here.
    for (size_t i = 0; i < c.candidates.size(); ++i)
        kept.push_back(rations.Exists(QString("R%1").arg(i)));
    return kept;
}

} // namespace

TEST(RationFilters, CasesOfEachFilterKey)
{
    ruvtest::ScriptedDialogs dialogs;  // any failure box fails the test
    // The last case uses a lowercase key, which matches no filter, so even a ration out of the
    // energy bounds stays.
    const std::vector<FilterCase> cases = {
        // Energy bounds 90-150 % of 2.0 Mcal: 1.8 and 3.0 are on the bounds and stay.
        {"energy bounds inclusive", "All", energyOnly(90, 150), 3,
         {{fig(1.8, 100), true}, {fig(1.79, 100), false}, {fig(3.0, 100), true}, {fig(3.01, 100), false},
          {fig(std::nullopt, 100), false}, {fig(2.5, 100, 1, 3, 2, std::nullopt), true}}},
        {"all with boundaries off keeps everything", "All", noBounds(), 3,
         {{fig(0.1, 1), true}, {fig(std::nullopt, std::nullopt, std::nullopt, 1, std::nullopt), true}}},
        // Balanced: 2.354 and 2.349 both read 2.35; 2.356 reads 2.36.
        {"balanced to the hundredth", "Balanced", noBounds(), 3,
         {{fig(2.354, 100, 1, 3, 2, 2.349), true},
          {fig(2.356, 100, 1, 3, 2, 2.349), false},
          {fig(2.0, 100.004), true},
          {fig(2.0, 100.006), false},
          {fig(std::nullopt, 100, 1, 3, 2, std::nullopt), false}}},
        {"all selected feeds", "AllSelFeed", noBounds(), 3,
         {{fig(2, 100, 1, 3), true}, {fig(2, 100, 1, 2), false}, {fig(2, 100, 1, 4), false}}},
        // Costs rounded to two decimals: ties stay, no cost goes.
        {"least cost ties", "LeastCost", noBounds(), 3,
         {{fig(2, 100, 1.23), true}, {fig(2, 100, 1.23), true}, {fig(2, 100, 1.24), false},
          {fig(2, 100, std::nullopt), false}}},
        {"least cost after rounding", "LeastCost", noBounds(), 3,
         {{fig(2, 100, 1.234), true}, {fig(2, 100, 1.231), true}, {fig(2, 100, 1.236), false}}},
        {"least cost above the start value keeps none", "LeastCost", noBounds(), 3,
         {{fig(2, 100, 1000000.0), false}}},
        // The balanced filter runs first: the cheaper unbalanced ration goes.
        {"least cost balanced", "LeastCostBalanced", noBounds(), 3,
         {{fig(2.5, 100, 0.5), false}, {fig(2.0, 100, 0.9), true}, {fig(2.0, 100, 1.2), false},
          {fig(2.0, 100, std::nullopt), false}}},
        {"least cost after boundaries", "LeastCost", energyOnly(90, 150), 3,
         {{fig(1.0, 100, 0.1), false}, {fig(2.0, 100, 0.5), true}}},
        // Ca:P 1.5-6 inclusive; no ratio (no phosphorus) always goes.
        {"ca:p bounds", "All", caPOnly(1.5, 6), 3,
         {{fig(2, 100, 1, 3, 1.5), true}, {fig(2, 100, 1, 3, 6.0), true}, {fig(2, 100, 1, 3, 1.49), false},
          {fig(2, 100, 1, 3, 6.01), false}, {fig(2, 100, 1, 3, std::nullopt), false}}},
        {"a key of no filter keeps everything", "allselfeed", energyOnly(90, 150), 3,
         {{fig(0.1, 100, 1, 1), true}}},
    };
    // Each case is checked on its own; the case name on failure tells which one broke.
    for (const FilterCase &c : cases) {
        std::vector<bool> expected;
        for (const Candidate &cand : c.candidates)
            expected.push_back(cand.kept);
        EXPECT_EQ(run(c), expected) << c.name;
    }
    // No case may show a message box.
    EXPECT_TRUE(dialogs.calls().empty());
}

// proteinApply is not set, so the case relies on the struct's default turning protein bounds on;
// with a target of 100, 90 and 150 stay while 89.99 and 150.01 go.
TEST(RationFilters, ProteinBoundUsesThePercentageOfTheRequirement)
{
    BoundarySettings b;
    b.energyApply = false;
    b.caPApply = false;
    b.proteinMin = 90;
    b.proteinMax = 150;
    const FilterCase c{"protein", "All", b, 3,
                       {{fig(2, 90, 1, 3, 2, 2, 100), true},
                        {fig(2, 89.99, 1, 3, 2, 2, 100), false},
                        {fig(2, 150, 1, 3, 2, 2, 100), true},
                        {fig(2, 150.01, 1, 3, 2, 2, 100), false}}};
    EXPECT_EQ(run(c), (std::vector<bool>{true, false, true, false}));
}

// The ration added last, C, is the one kept; an empty dictionary stays empty.
TEST(RationFilters, KeepLastOnlyLeavesTheLastCandidate)
{
    RationDictionary rations;
    auto third = std::make_shared<clsRationSheep>();
    rations.Add("A", std::make_shared<clsRationSheep>());
    rations.Add("B", std::make_shared<clsRationSheep>());
    rations.Add("C", third);
    clsRationFilters::KeepLastOnly(rations);
    ASSERT_EQ(rations.Count(), 1);
    EXPECT_EQ(rations.Item("C"), third);

    RationDictionary empty;
    clsRationFilters::KeepLastOnly(empty);
    EXPECT_EQ(empty.Count(), 0);
}

TEST(RationFilters, StoredBoundariesAreReadAtEachFiltering)
{
    // Cleared settings make Read return the defaults checked below.
    ruvtest::TestEnv::clearSettings();
    clsGlobal g;
    // A fresh store gives the defaults.
    BoundarySettings b = BoundarySettings::Read(g);
    EXPECT_EQ(b.deactivate, 0);
    EXPECT_TRUE(b.energyApply);
    EXPECT_TRUE(b.proteinApply);
    EXPECT_FALSE(b.caPApply);
    EXPECT_EQ(b.energyMin, 90);
    EXPECT_EQ(b.caPMin, 1.5);
    EXPECT_EQ(b.caPMax, 6);

    // A value written with a decimal comma still reads.
    g.setCaPMin(QString("1,7"));
    // "0" is read as false for an apply flag.
    g.setEnergyApply(QString("0"));
    b = BoundarySettings::Read(g);
    EXPECT_DOUBLE_EQ(b.caPMin, 1.7);
    EXPECT_FALSE(b.energyApply);

    // A stored limit that is no number is reported under the filter's name,
    // and the candidates stay.
    g.setEnergyApply(QString("1"));
    g.setEnergyMin(QString("abc"));
    ruvtest::ScriptedDialogs dialogs;
    // The scripted answer lets the error box return Ignore instead of failing the test.
    dialogs.defaultMsgBox(vb::vbIgnore);
    clsRationFilters filters;
    RationDictionary rations;
    rations.Add("A", std::make_shared<clsRationSheep>());
    // Boundaries come from the stored settings here, since no boundaries callback is set on this
    // filter object.
    filters.FilterApplyBoundaries(rations);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().front().contains("FilterApplyBoundaries"));
    EXPECT_EQ(rations.Count(), 1);
    // Cleared again so the bad limit does not reach later tests.
    ruvtest::TestEnv::clearSettings();
}

TEST(RationFilters, KeysAndTexts)
{
    EXPECT_EQ(clsRationFilters::Keys(),
              (QStringList{"All", "Balanced", "AllSelFeed", "LeastCost", "LeastCostBalanced"}));
    // An unknown key gives text id 0.
    EXPECT_EQ(clsRationFilters::TextId("LeastCostBalanced"), 104);
    EXPECT_EQ(clsRationFilters::TextId("None"), 0);
}
