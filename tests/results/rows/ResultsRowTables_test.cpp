/*
 * Checks, tab by tab, the cells that the results row writers put into a grid laid out like a
 * results tab: feed rows, ration supply (Total) rows, requirement rows and the minimum, maximum
 * and toxic level rows. Each test builds feeds and a requirement row with the fixture, assembles a
 * ration, picks the unit settings and calls writeRow. Each writeRow call adds a fresh grid row, so
 * one grid collects several rows and the returned indices keep them apart. Expected numbers are
 * worked from the inputs, in kilograms of dry matter and percentages of dry matter, then converted
 * with LB for feed quantities and OZ for nutrient amounts under US units. The unrecognised unit
 * names tried here leave the mass cells empty, and a zero divisor leaves its cell empty without
 * raising a box.
 */
#include "RowsFixture.h"

#include "foundation/clsUnits.h"

using namespace rowstest;
using Kind = ResultsRowTables::RowKind;

namespace {

// Pounds per kilogram and ounces per gram. Under US units, kilogram quantities scale by LB,
// per-kilogram concentrations and costs divide by LB, and gram or milligram amounts scale by OZ.
constexpr double LB = clsUnits::LbPerKg;
constexpr double OZ = clsUnits::OzPerGram;

// Adds nothing to the fixture; it only gives these tests their own suite name.
class TabRowsTest : public RowsTest
{
};

// ---------------------------------------------------------------- "Main" ---

TEST_F(TabRowsTest, QuantitiesFeedRowInBothUnitSystems)
{
    // 1.8 kg of dry matter at 90 % DM is 2 kg as fed (TQS). A 10 % refusal of that is 0.2, and the
    // refusal-adjusted offer is 2.2. A cost of 0.25 per as-fed kilogram gives 0.5, and the 0.75
    // share of intake shows as DMProp 75.
    auto f = feed(1, "Forage", 1.8, 0.75, 90);
    f->setRefusal(10);
    f->setCost(Money::fromDouble(0.25));
    auto other = feed(2, "Energy", 0.6, 0.25, 100);
    auto r = ration(makeAnimal(), {}, {f, other});

    struct Case
    {
        const char *unit;
        double dm, tqs, costFeed, ref, refAdj;
    };
    // The US case multiplies each kilogram quantity by LB and divides the per-kilogram cost by it.
    // Cost stays 0.5 in both cases because a total in money does not depend on the mass unit.
    for (const Case &c : {Case{"Metric", 1.8, 2, 0.25, 0.2, 2.2},
                          Case{"US", 1.8 * LB, 2 * LB, 0.25 / LB, 0.2 * LB, 2.2 * LB}}) {
        SCOPED_TRACE(c.unit);
        // Only the feed-quantity setting varies here; nutrient units stay metric.
        units(c.unit, "Metric");
        auto g = tabGrid(1);
        const int row = writeRow(*g, 1, Kind::Feed, *r, f.get());
        EXPECT_CELL(*g, row, "DM", c.dm);
        EXPECT_CELL(*g, row, "DMProp", 75);
        EXPECT_CELL(*g, row, "DM%", 90);
        EXPECT_CELL(*g, row, "TQS", c.tqs);
        EXPECT_CELL(*g, row, "Cost", 0.5);
        EXPECT_CELL(*g, row, "CostFeed", c.costFeed);
        EXPECT_CELL(*g, row, "Ref", c.ref);
        EXPECT_CELL(*g, row, "RefFeed", 10);
        EXPECT_CELL(*g, row, "RefAdj", c.refAdj);
        // The feed row sets whole-number refusal rates and three-decimal refusals.
        EXPECT_EQ(g->colFormat(g->colIndex("RefFeed")), "0");
        EXPECT_EQ(g->colFormat(g->colIndex("Ref")), "0.000");
        EXPECT_EQ(g->colFormat(g->colIndex("RefAdj")), "0.000");
    }
}

TEST_F(TabRowsTest, QuantitiesSupplyAndRequirementRows)
{
    auto a = feed(1, "Forage", 1.8, 0.75, 90);
    a->setCost(Money::fromDouble(0.25));
    a->setRefusal(10);
    auto b = feed(2, "Energy", 0.6, 0.25, 100);
    b->setCost(Money::fromDouble(0.5));
    auto r = ration(makeAnimal(), {}, {a, b});
    auto g = tabGrid(1);
    // The Total row sums both feeds. DM is 1.8 + 0.6 = 2.4. TQS is 2 + 0.6 = 2.6, since the second
    // feed is 100 % DM. Cost is 0.25 × 2 + 0.5 × 0.6 = 0.8. Ref is 0.2, from the only feed with a
    // refusal, and RefAdj is 2.6 + 0.2 = 2.8.
    const int total = writeRow(*g, 1, Kind::Total, *r);
    EXPECT_CELL(*g, total, "DM", 2.4);
    EXPECT_CELL(*g, total, "TQS", 2.6);
    EXPECT_CELL(*g, total, "DMProp", 100);
    EXPECT_CELL(*g, total, "TQSProp", 100);
    EXPECT_CELL(*g, total, "Cost", 0.8);
    EXPECT_CELL(*g, total, "Ref", 0.2);
    EXPECT_CELL(*g, total, "RefAdj", 2.8);
    // The supply row keeps the layout's formats.
    EXPECT_EQ(g->colFormat(g->colIndex("RefFeed")), "0.0");

    // The requirement row fills only DM, with the 1.5 kg intake of the default AnimalRow; every
    // other quantity column stays empty.
    const int req = writeRow(*g, 1, Kind::Req, *r);
    EXPECT_CELL(*g, req, "DM", 1.5);
    for (const char *k : {"DMProp", "DM%", "TQS", "TQSProp", "Cost", "CostFeed", "Ref", "RefFeed", "RefAdj"})
        EXPECT_EMPTY(*g, req, k);
}

TEST_F(TabRowsTest, QuantitiesWithAnUnknownUnitAndARemovedColumn)
{
    // Lower-case "metric" is not a recognised feed-quantity unit. The cells holding masses or
    // per-mass costs therefore stay empty, while the proportions and DM % are still written.
    units("metric", "Metric");
    auto f = feed(1, "Forage", 1.8, 1, 90);
    auto r = ration(makeAnimal(), {f}, {});
    // Cost is removed as the column chooser would remove it, so colIndex gives -1 and the writer
    // must still fill the remaining columns.
    auto g = tabGrid(1, {"Cost"});
    const int row = writeRow(*g, 1, Kind::Feed, *r, f.get());
    for (const char *k : {"DM", "TQS", "CostFeed", "Ref", "RefAdj"})
        EXPECT_EMPTY(*g, row, k);
    EXPECT_CELL(*g, row, "DMProp", 100);
    EXPECT_CELL(*g, row, "DM%", 90);
    EXPECT_EQ(g->colIndex("Cost"), -1);
    // Under the unknown unit, Ref keeps "0.00" instead of the "0.000" that a known unit sets,
    // while RefFeed still gets whole numbers.
    EXPECT_EQ(g->colFormat(g->colIndex("Ref")), "0.00");
    EXPECT_EQ(g->colFormat(g->colIndex("RefFeed")), "0");
}

// ------------------------------------------------------------- "Energy" ---

TEST_F(TabRowsTest, EnergyFeedRow)
{
    // At 1.5 kg DM: DE is 1.5 × 3.2 = 4.8 and EM is 1.5 × 2.6 = 3.9. TDN is 1.5 kg × 70 % = 1050 g
    // and NDF is 1.5 kg × 40 % = 600 g. Lignin is 8 % of that NDF, or 48 g.
    auto f = feed(1, "Forage", 1.5);
    f->setDE(3.2);
    f->setEM(2.6);
    f->setTDN(70);
    f->setNDF(40);
    f->setLi(8);
    auto r = ration(makeAnimal(), {}, {f});

    units("Metric", "Metric");
    auto g = tabGrid(2);
    int row = writeRow(*g, 2, Kind::Feed, *r, f.get());
    EXPECT_CELL(*g, row, "DE", 4.8);
    EXPECT_CELL(*g, row, "EM", 3.9);
    EXPECT_CELL(*g, row, "TDN", 1050);
    EXPECT_CELL(*g, row, "Li", 48);
    EXPECT_CELL(*g, row, "DEFeed", 3.2);
    EXPECT_CELL(*g, row, "EMFeed", 2.6);
    EXPECT_CELL(*g, row, "NDF", 600);
    EXPECT_EMPTY(*g, row, "ADF");
    EXPECT_EMPTY(*g, row, "ADFFeed");
    EXPECT_EMPTY(*g, row, "StarchFeed");

    // US nutrient units turn grams into ounces, so TDN is 1050 × OZ and Li is 48 × OZ. US feed
    // units give per-pound concentrations, such as 3.2 / LB. The energy amount DE stays 4.8, and
    // the percentage TDNFeed stays 70.
    units("US", "US");
    row = writeRow(*g, 2, Kind::Feed, *r, f.get());
    EXPECT_CELL(*g, row, "DE", 4.8);
    EXPECT_CELL(*g, row, "TDN", 37.0376902590874);
    EXPECT_CELL(*g, row, "Li", 1.69315155470114);
    EXPECT_CELL(*g, row, "DEFeed", 3.2 / LB);
    EXPECT_CELL(*g, row, "TDNFeed", 70);

    // Lignin without NDF counts the NDF as 0.
    auto noNdf = feed(2, "Energy", 1.0);
    // Li of 5 % over an NDF taken as 0 comes out 0, yet LiFeed still shows the 5 %. This feed has
    // no DE, so both DE cells stay empty.
    noNdf->setLi(5);
    units("Metric", "Metric");
    row = writeRow(*g, 2, Kind::Feed, *r, noNdf.get());
    EXPECT_CELL(*g, row, "Li", 0);
    EXPECT_CELL(*g, row, "LiFeed", 5);
    EXPECT_EMPTY(*g, row, "NDF");
    EXPECT_EMPTY(*g, row, "DE");
    EXPECT_EMPTY(*g, row, "DEFeed");
}

TEST_F(TabRowsTest, EnergyRequirementRowUsesTheTableDEAndTheAdjustedME)
{
    AnimalRow ar;
    ar.stage = "Energy";
    ar.dmi = 1.6;
    ar.de = 4;
    ar.em = 3;
    // An energy adjuster of 110 for this animal and stage raises EM from 3 to 3.3 but leaves DE at
    // the table's 4.
    clsGlobal().setAdjuster("E", "RowsTest", "Energy", 110);
    auto r = ration(makeAnimal(ar), {}, {feed(1, "Forage", 1.6)});
    auto g = tabGrid(2);
    int row = writeRow(*g, 2, Kind::Req, *r);
    EXPECT_CELL(*g, row, "DE", 4);
    EXPECT_CELL(*g, row, "EM", 3.3);
    // Concentrations divide by the 1.6 kg intake: DEFeed is 4 / 1.6 = 2.5 and EMFeed is 3.3 / 1.6
    // = 2.0625.
    EXPECT_CELL(*g, row, "DEFeed", 2.5);
    EXPECT_CELL(*g, row, "EMFeed", 2.0625);
    for (const char *k : {"TDN", "TDNFeed", "ADF", "ADFFeed", "NDF", "NDFFeed", "Li", "LiFeed", "Fat", "FatFeed",
                          "StarchFeed"})
        EXPECT_EMPTY(*g, row, k);

    units("US", "US");
    row = writeRow(*g, 2, Kind::Req, *r);
    EXPECT_CELL(*g, row, "DEFeed", 2.5 / LB);
    EXPECT_CELL(*g, row, "EMFeed", 2.0625 / LB);

    // An unknown feed-quantity unit empties the per-mass concentrations but not the DE amount.
    units("other", "Metric");
    row = writeRow(*g, 2, Kind::Req, *r);
    EXPECT_CELL(*g, row, "DE", 4);
    EXPECT_EMPTY(*g, row, "DEFeed");
    EXPECT_EMPTY(*g, row, "EMFeed");
}

// ------------------------------------------------------------ "Protein" ---

TEST_F(TabRowsTest, ProteinRows)
{
    auto f = feed(1, "Protein", 1.5);
    f->setCP(12);
    f->setDP(70);
    auto noCp = feed(2, "Energy", 1.0);
    noCp->setDP(60);
    AnimalRow ar;
    ar.stage = "Protein";
    ar.dmi = 2;
    ar.cp = 200;
    auto r = ration(makeAnimal(ar), {}, {f, noCp});
    auto g = tabGrid(3);

    int row = writeRow(*g, 3, Kind::Feed, *r, f.get());
    EXPECT_CELL(*g, row, "CPFeed", 12);
    EXPECT_CELL(*g, row, "DPFeed", 70);
    // CP is 1.5 kg × 12 % = 180 g, and DP is 70 % of it, or 126 g.
    EXPECT_CELL(*g, row, "CP", 180);
    EXPECT_CELL(*g, row, "DP", 126);
    row = writeRow(*g, 3, Kind::Feed, *r, noCp.get());
    EXPECT_EMPTY(*g, row, "CP");
    EXPECT_EMPTY(*g, row, "CPFeed");
    // Without CP, the CP cells stay empty, yet DP is written as 0 beside its 60 %.
    EXPECT_CELL(*g, row, "DP", 0);
    EXPECT_CELL(*g, row, "DPFeed", 60);
    row = writeRow(*g, 3, Kind::Req, *r);
    // The requirement of 200 g of CP at a 2 kg intake gives 200 / 2000 × 100 = 10 %. DP has no
    // requirement, so its cells stay empty.
    EXPECT_CELL(*g, row, "CPFeed", 10);
    EXPECT_CELL(*g, row, "CP", 200);
    EXPECT_EMPTY(*g, row, "DP");
    EXPECT_EMPTY(*g, row, "DPFeed");

    // US nutrient units convert the gram amounts by OZ; the percentage CPFeed is unchanged.
    units("Metric", "US");
    row = writeRow(*g, 3, Kind::Feed, *r, f.get());
    EXPECT_CELL(*g, row, "CP", 180 * OZ);
    EXPECT_CELL(*g, row, "DP", 126 * OZ);
    EXPECT_CELL(*g, row, "CPFeed", 12);
    row = writeRow(*g, 3, Kind::Req, *r);
    EXPECT_CELL(*g, row, "CP", 200 * OZ);
    EXPECT_CELL(*g, row, "CPFeed", 10);

    // With an unknown nutrient unit, the supply row leaves the gram amounts empty but still writes
    // CPFeed.
    units("Metric", "Other");
    row = writeRow(*g, 3, Kind::Total, *r);
    EXPECT_EMPTY(*g, row, "CP");
    EXPECT_EMPTY(*g, row, "DP");
    EXPECT_FALSE(txt(*g, row, "CPFeed").isEmpty());
}

// ------------------------------------------------------------ "Mineral" ---

TEST_F(TabRowsTest, MineralsFeedAndSupplyRowsWithTheCaPRatios)
{
    // Feed a gives 1.2 kg × 0.35 % = 4.2 g Ca and 2.4 g P. Feed b gives 0.8 kg × 0.8 % = 6.4 g Ca
    // and 2.4 g P. The per-feed Ca:P ratios are 0.35 / 0.2 and 0.8 / 0.3.
    auto a = feed(1, "Forage", 1.2, 0.6);
    a->setCa(0.35);
    a->setP(0.2);
    a->setS(0.2);
    auto b = feed(2, "Energy", 0.8, 0.4);
    b->setCa(0.8);
    b->setP(0.3);
    auto r = ration(makeAnimal(), {}, {a, b});
    auto g = tabGrid(4);

    const int ra = writeRow(*g, 4, Kind::Feed, *r, a.get());
    const int rb = writeRow(*g, 4, Kind::Feed, *r, b.get());
    const int total = writeRow(*g, 4, Kind::Total, *r);
    EXPECT_CELL(*g, ra, "Ca", 4.2);
    EXPECT_CELL(*g, rb, "Ca", 6.4);
    EXPECT_CELL(*g, ra, "CaP", 1.75);
    EXPECT_CELL(*g, rb, "CaP", 2.66666666666667);
    // The totals are taken over 2.0 kg DM. Ca of 10.6 g is 0.53 %, P of 4.8 g is 0.24 %, and Ca:P
    // is 10.6 / 4.8.
    EXPECT_CELL(*g, total, "Ca", 10.6);
    EXPECT_CELL(*g, total, "CaFeed", 0.53);
    EXPECT_CELL(*g, total, "P", 4.8);
    EXPECT_CELL(*g, total, "PFeed", 0.24);
    EXPECT_CELL(*g, total, "CaP", 2.20833333333333);
    // Only the feeds with a value count; none with a value gives empty cells.
    EXPECT_CELL(*g, total, "S", 2.4);
    // SFeed divides feed a's 2.4 g of S by the whole ration's 2 kg, not by feed a's own 1.2 kg,
    // which gives 0.12 %.
    EXPECT_CELL(*g, total, "SFeed", 0.12);
    EXPECT_EMPTY(*g, total, "Na");
    EXPECT_EMPTY(*g, total, "NaFeed");
    EXPECT_EMPTY(*g, rb, "S");
    EXPECT_EMPTY(*g, rb, "SFeed");

    units("Metric", "US");
    auto one = feed(3, "Forage", 1.5);
    one->setCa(0.8);
    one->setP(0);
    // 1.5 kg × 0.8 % = 12 g of Ca, shown in ounces as 12 × OZ. P set to 0 gives zero cells but an
    // empty Ca:P, since that ratio would divide by 0.
    const int row = writeRow(*g, 4, Kind::Feed, *r, one.get());
    EXPECT_CELL(*g, row, "Ca", 0.423287888675285);
    EXPECT_CELL(*g, row, "CaFeed", 0.8);
    EXPECT_CELL(*g, row, "P", 0);
    EXPECT_CELL(*g, row, "PFeed", 0);
    EXPECT_EMPTY(*g, row, "CaP");
}

TEST_F(TabRowsTest, MineralLevelRowsAtAnIntakeOfOneAndAHalfKilograms)
{
    AnimalRow ar;
    ar.stage = "Minerals";
    ar.dmi = 1.5;
    ar.ca = 3;
    ar.p = 2.4;
    auto r = ration(makeAnimal(ar), {}, {feed(1, "Forage", 1.5)});
    auto g = tabGrid(4);
    // Four rows for the same ration: minimum, ideal (Req), maximum and toxic levels.
    const int mn = writeRow(*g, 4, Kind::Minimum, *r);
    const int id = writeRow(*g, 4, Kind::Req, *r);
    const int mx = writeRow(*g, 4, Kind::Maximum, *r);
    const int tx = writeRow(*g, 4, Kind::Toxic, *r);

    struct Conc
    {
        const char *key;
        double min, ideal, max;
        std::optional<double> toxic;
    };
    // The ideal Ca and P come from the requirement row over the 1.5 kg intake: 3 / 1500 × 100 =
    // 0.2 % and 2.4 / 1500 × 100 = 0.16 %. The other levels are fixed percentages, and P and Na
    // have no toxic level.
    const double caIdeal = 3 / 1500.0 * 100, pIdeal = 2.4 / 1500.0 * 100;
    for (const Conc &c : {Conc{"CaFeed", 0.2, caIdeal, 1, 2}, Conc{"PFeed", 0.16, pIdeal, 0.7, {}},
                          Conc{"MgFeed", 0.1, 0.2, 0.25, 0.4}, Conc{"KFeed", 0.3, 0.5, 0.8, 3},
                          Conc{"SFeed", 0.15, 0.2, 0.26, 0.4}, Conc{"NaFeed", 0.09, 0.15, 0.2, {}}}) {
        SCOPED_TRACE(c.key);
        EXPECT_CELL(*g, mn, c.key, c.min);
        EXPECT_CELL(*g, id, c.key, c.ideal);
        EXPECT_CELL(*g, mx, c.key, c.max);
        if (c.toxic)
            EXPECT_CELL(*g, tx, c.key, *c.toxic);
        else
            EXPECT_EMPTY(*g, tx, c.key);
    }
    // Amounts are the percentage times the intake. Mg minimum is 0.1 % of 1.5 kg = 1.5 g, and K
    // toxic is 3 % of 1.5 kg = 45 g. The ideal Ca amount is the requirement's 3 g.
    EXPECT_CELL(*g, mn, "Mg", 1.5);
    EXPECT_CELL(*g, tx, "K", 45);
    EXPECT_CELL(*g, id, "Ca", 3);
    for (const char *k : {"CaP", "Cl", "ClFeed", "Ash", "AshFeed"})
        EXPECT_EMPTY(*g, id, k);

    units("Metric", "US");
    const int us = writeRow(*g, 4, Kind::Minimum, *r);
    // In US nutrient units the 1.5 g of Mg becomes 1.5 × OZ, while MgFeed stays a percentage.
    EXPECT_CELL(*g, us, "Mg", 0.0529109860844106);
    EXPECT_CELL(*g, us, "MgFeed", 0.1);

    units("Metric", "metric");
    const int other = writeRow(*g, 4, Kind::Minimum, *r);
    // Lower-case "metric" as the nutrient unit empties the amount but leaves the percentage.
    EXPECT_EMPTY(*g, other, "Mg");
    EXPECT_CELL(*g, other, "MgFeed", 0.1);
}

TEST_F(TabRowsTest, IdealCalciumFollowsTheTableNotTheIntakeAdjuster)
{
    AnimalRow ar;
    ar.stage = "Calcium";
    ar.dmi = 1.2;
    ar.ca = 3;
    auto r = ration(makeAnimal(ar), {}, {feed(1, "Forage", 1.2)});
    auto g = tabGrid(4);
    int row = writeRow(*g, 4, Kind::Req, *r);
    // 3 g over a 1.2 kg intake is 0.25 %.
    EXPECT_CELL(*g, row, "CaFeed", 0.25);
    // A DMI adjuster of 120 raises the intake to 1.44 kg while the table's 3 g of Ca stays, so the
    // ideal falls to 3 / 1440 × 100. The fixed Mg level of 0.2 % is unaffected.
    clsGlobal().setAdjuster("DMI", "RowsTest", "Calcium", 120);
    row = writeRow(*g, 4, Kind::Req, *r);
    EXPECT_CELL(*g, row, "CaFeed", 3 / 1440.0 * 100);
    EXPECT_CELL(*g, row, "MgFeed", 0.2);
}

// -------------------------------------------------------------- "Oligo" ---

TEST_F(TabRowsTest, TraceMineralFeedAndSupplyRows)
{
    // Trace minerals are in mg per kg DM. Feed a gives 1.0 × 10 = 10 mg of Cu and feed b gives 0.5
    // × 4 = 2 mg. The total of 12 mg over 1.5 kg is 8 mg/kg.
    auto a = feed(1, "Forage", 1.0, 2.0 / 3);
    a->setCu(10);
    a->setZn(0);
    auto b = feed(2, "Energy", 0.5, 1.0 / 3);
    b->setCu(4);
    auto r = ration(makeAnimal(), {}, {a, b});
    auto g = tabGrid(5);
    int ra = writeRow(*g, 5, Kind::Feed, *r, a.get());
    int rb = writeRow(*g, 5, Kind::Feed, *r, b.get());
    int total = writeRow(*g, 5, Kind::Total, *r);
    EXPECT_CELL(*g, ra, "Cu", 10);
    EXPECT_CELL(*g, rb, "Cu", 2);
    EXPECT_CELL(*g, total, "Cu", 12);
    EXPECT_CELL(*g, total, "CuFeed", 8);
    // Zn set to 0 on feed a writes zeros. Feed b never had Zn set, so its cells stay empty, and
    // since no feed carries Mo, the supply row's Mo cells stay empty.
    EXPECT_CELL(*g, ra, "Zn", 0);
    EXPECT_CELL(*g, ra, "ZnFeed", 0);
    EXPECT_EMPTY(*g, rb, "Zn");
    EXPECT_EMPTY(*g, rb, "ZnFeed");
    EXPECT_EMPTY(*g, total, "Mo");
    EXPECT_EMPTY(*g, total, "MoFeed");

    units("Metric", "US");
    ra = writeRow(*g, 5, Kind::Feed, *r, a.get());
    rb = writeRow(*g, 5, Kind::Feed, *r, b.get());
    total = writeRow(*g, 5, Kind::Total, *r);
    // US nutrient units take milligrams to ounces: 10 mg is 0.01 g, times OZ.
    EXPECT_CELL(*g, ra, "Cu", 0.000352739907229404);
    EXPECT_CELL(*g, rb, "Cu", 0.0000705479814458808);
    EXPECT_CELL(*g, total, "Cu", 0.000423287888675285);
    EXPECT_CELL(*g, ra, "CuFeed", 10);

    auto one = feed(3, "Forage", 1.5);
    one->setCu(10);
    const int row = writeRow(*g, 5, Kind::Feed, *r, one.get());
    EXPECT_CELL(*g, row, "Cu", 0.000529109860844106);
    // 15 mg in ounces shows as "0.00" under the column's display format, while the stored value
    // keeps full precision.
    EXPECT_EQ(g->displayText(row, g->colIndex("Cu")), "0.00");
}

TEST_F(TabRowsTest, TraceMineralLevelRows)
{
    auto r = ration(makeAnimal(), {}, {feed(1, "Forage", 1.5)});
    auto g = tabGrid(5);
    const int mn = writeRow(*g, 5, Kind::Minimum, *r);
    const int id = writeRow(*g, 5, Kind::Req, *r);
    const int mx = writeRow(*g, 5, Kind::Maximum, *r);
    const int tx = writeRow(*g, 5, Kind::Toxic, *r);
    // Per-kilogram levels times the 1.5 kg intake: Cu ideal 10 gives 15 mg, and Mo toxic 5 gives
    // 7.5 mg.
    EXPECT_CELL(*g, id, "CuFeed", 10);
    EXPECT_CELL(*g, id, "Cu", 15);
    EXPECT_CELL(*g, tx, "MoFeed", 5);
    EXPECT_CELL(*g, tx, "FFeed", 150);
    EXPECT_CELL(*g, tx, "Mo", 7.5);
    EXPECT_CELL(*g, mn, "CoFeed", 0.07);
    EXPECT_CELL(*g, mn, "FeFeed", 30);
    // Fe has no maximum, and Mo and F have only a toxic level, so those cells stay empty on the
    // other rows.
    EXPECT_EMPTY(*g, mx, "Fe");
    EXPECT_EMPTY(*g, mx, "FeFeed");
    for (int row : {mn, id, mx})
        for (const char *k : {"Mo", "MoFeed", "F", "FFeed"})
            EXPECT_EMPTY(*g, row, k);
    // The toxic row fills all eighteen cells.
    for (int c = 2; c < g->cols(); ++c)
        EXPECT_FALSE(g->text(tx, c).isEmpty()) << g->colKey(c).toStdString();

    units("Metric", "US");
    const int us = writeRow(*g, 5, Kind::Req, *r);
    // In US units the Cu amount of 15 mg converts to ounces, while the per-kilogram level stays
    // 10.
    EXPECT_CELL(*g, us, "Cu", 0.000529109860844106);
    EXPECT_CELL(*g, us, "CuFeed", 10);
}

// ------------------------------------------------------------ "Vitamin" ---

TEST_F(TabRowsTest, VitaminRows)
{
    // 0.8 kg at 500 per kg gives VitA 400. VitD set to 0 writes zeros, while VitE, never set,
    // stays empty on both the feed row and the supply row.
    auto f = feed(1, "Forage", 0.8);
    f->setVitA(500);
    f->setVitD(0);
    auto r = ration(makeAnimal(), {}, {f});
    auto g = tabGrid(6);
    int row = writeRow(*g, 6, Kind::Feed, *r, f.get());
    EXPECT_CELL(*g, row, "VitA", 400);
    EXPECT_CELL(*g, row, "VitAFeed", 500);
    EXPECT_CELL(*g, row, "VitD", 0);
    EXPECT_CELL(*g, row, "VitDFeed", 0);
    EXPECT_EMPTY(*g, row, "VitE");
    EXPECT_EMPTY(*g, row, "VitEFeed");
    const int total = writeRow(*g, 6, Kind::Total, *r);
    EXPECT_EMPTY(*g, total, "VitE");
    EXPECT_EMPTY(*g, total, "VitEFeed");

    const int mn = writeRow(*g, 6, Kind::Minimum, *r);
    const int id = writeRow(*g, 6, Kind::Req, *r);
    const int mx = writeRow(*g, 6, Kind::Maximum, *r);
    // VitD levels are fixed amounts, and their concentrations divide by the 1.5 kg intake: 275 /
    // 1.5, 555 / 1.5 = 370 and 666 / 1.5 = 444. The ideal VitA of 2350 and VitE of 15 (15 / 1.5 =
    // 10) come from the default AnimalRow.
    EXPECT_CELL(*g, mn, "VitD", 275);
    EXPECT_CELL(*g, id, "VitD", 555);
    EXPECT_CELL(*g, mx, "VitD", 666);
    EXPECT_CELL(*g, mn, "VitDFeed", 183.333333333333);
    EXPECT_CELL(*g, id, "VitDFeed", 370);
    EXPECT_CELL(*g, mx, "VitDFeed", 444);
    EXPECT_CELL(*g, id, "VitA", 2350);
    EXPECT_CELL(*g, id, "VitEFeed", 10);
    EXPECT_EMPTY(*g, mn, "VitA");

    // Only the feed-quantity setting changes this tab.
    units("US", "Metric");
    row = writeRow(*g, 6, Kind::Feed, *r, f.get());
    EXPECT_CELL(*g, row, "VitA", 400);
    EXPECT_CELL(*g, row, "VitAFeed", 500 / LB);
    // The per-pound concentration 500 / LB shows as "226.80" with two decimals. Below it, the
    // minimum VitD of 183.33 per kilogram shows as "83.16" per pound, while the amount stays 275.
    EXPECT_EQ(g->displayText(row, g->colIndex("VitAFeed")), "226.80");
    const int usMin = writeRow(*g, 6, Kind::Minimum, *r);
    EXPECT_EQ(g->displayText(usMin, g->colIndex("VitDFeed")), "83.16");
    EXPECT_CELL(*g, usMin, "VitD", 275);
    // The reverse setting leaves VitAFeed at its metric 500.
    units("Metric", "US");
    row = writeRow(*g, 6, Kind::Feed, *r, f.get());
    EXPECT_CELL(*g, row, "VitAFeed", 500);
}

TEST_F(TabRowsTest, RequirementWithoutVitaminAGivesEmptyCells)
{
    AnimalRow ar;
    ar.stage = "NoVitA";
    // A requirement row with NULL VitA empties both VitA cells but not the fixed VitD level.
    ar.vitA = std::nullopt;
    auto r = ration(makeAnimal(ar), {}, {feed(1, "Forage", 1.5)});
    auto g = tabGrid(6);
    const int row = writeRow(*g, 6, Kind::Req, *r);
    EXPECT_EMPTY(*g, row, "VitA");
    EXPECT_EMPTY(*g, row, "VitAFeed");
    EXPECT_CELL(*g, row, "VitD", 555);
}

// ------------------------------------------------------ zero divisors ---

// A feed of 0 % dry matter, a ration with no dry matter and an animal with no
// intake leave the cells that divide by them empty: no infinity, no error box
// (the fixture fails on any box).
TEST_F(TabRowsTest, ZeroDivisorsLeaveTheCellEmptyWithoutAnErrorBox)
{
    // A feed of 0 % dry matter leaves every as-fed value uncomputable. TQS, TQSProp, Cost and the
    // refusals stay empty, while DM, DMProp and the feed's own unit cost are still written.
    auto wet = feed(1, "Forage", 1.0, 1, 0);
    wet->setCost(Money::fromDouble(0.3));
    wet->setRefusal(5);
    auto r = ration(makeAnimal(), {}, {wet});
    auto g = tabGrid(1);
    int row = writeRow(*g, 1, Kind::Feed, *r, wet.get());
    for (const char *k : {"TQS", "TQSProp", "Cost", "Ref", "RefAdj"})
        EXPECT_EMPTY(*g, row, k);
    EXPECT_CELL(*g, row, "DM", 1);
    EXPECT_CELL(*g, row, "DMProp", 100);
    EXPECT_CELL(*g, row, "CostFeed", 0.3);
    row = writeRow(*g, 1, Kind::Total, *r);
    // The supply row also leaves DM%, CostFeed and RefFeed empty; only DM is written.
    for (const char *k : {"TQS", "TQSProp", "DM%", "Cost", "CostFeed", "Ref", "RefFeed", "RefAdj"})
        EXPECT_EMPTY(*g, row, k);
    EXPECT_CELL(*g, row, "DM", 1);

    // A feed of 0 kg makes the ration's dry matter 0, so the proportions that divide by it stay
    // empty.
    auto none = feed(2, "Forage", 0.0, 0, 90);
    auto empty = ration(makeAnimal(), {}, {none});
    row = writeRow(*g, 1, Kind::Feed, *empty, none.get());
    EXPECT_EMPTY(*g, row, "DMProp");
    EXPECT_EMPTY(*g, row, "TQSProp");

    AnimalRow ar;
    ar.stage = "NoIntake";
    ar.dmi = 0;
    auto starved = ration(makeAnimal(ar), {}, {feed(3, "Forage", 1.0)});
    // With an intake of 0, the listed requirement concentrations on tabs 2 to 6 must stay empty.
    // Each tab gets its own fresh grid from tabGrid.
    const std::vector<std::pair<int, QStringList>> concentrations = {
        {2, {"DEFeed", "EMFeed"}},
        {3, {"CPFeed"}},
        {4, {"CaFeed", "PFeed", "MgFeed", "KFeed", "SFeed", "NaFeed"}},
        {5, {"CoFeed", "CuFeed", "SeFeed", "IFeed", "FeFeed", "MnFeed", "ZnFeed"}},
        {6, {"VitAFeed", "VitDFeed", "VitEFeed"}},
    };
    for (const auto &[tab, keys] : concentrations) {
        auto tg = tabGrid(tab);
        const int req = writeRow(*tg, tab, Kind::Req, *starved);
        for (const QString &key : keys)
            EXPECT_EQ(tg->text(req, tg->colIndex(key)), QString()) << "tab " << tab << " " << key.toStdString();
    }
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("\n").toStdString();
}

} // namespace
