/*
 * Checks the sheep ration's sums over its fixed and floating feed dictionaries. The ration holds
 * the dictionaries and feeds through shared pointers, so later changes to a feed show in the next
 * sum, and two rations can share one dictionary. Most sums are optional and skip feeds that lack a
 * value. The as-fed sums divide by dry matter and throw on a zero. The protein deficiency is
 * computed only from the floating feeds.
 */
#include <gtest/gtest.h>

#include "FormulationFixture.h"
#include "formulation/clsRationSheep.h"

using namespace formtest;
using FN = FeedNutrient;

namespace {

// Sets the dry-matter quantity and the intake share, then returns the same pointer, so a feed can
// be built and placed in a dictionary in one expression.
std::shared_ptr<clsFeedSheep> withQty(std::shared_ptr<clsFeedSheep> f, double qtyDM, double propIntake)
{
    f->setQtyDM(qtyDM);
    f->setPropIntake(propIntake);
    return f;
}

// Builds a shared dictionary keyed by feed type. The ration keeps this pointer, not a copy of the
// feeds.
clsRationSheep::FeedDictPtr dict(std::initializer_list<std::pair<QString, std::shared_ptr<clsFeedSheep>>> feeds)
{
    auto d = std::make_shared<clsRationSheep::FeedDict>();
    for (const auto &p : feeds)
        d->Add(p.first, p.second);
    return d;
}

using OptSum = OptDouble (clsRationSheep::*)() const;

} // namespace

TEST(RationSheep, NewRation)
{
    clsRationSheep r;
    EXPECT_EQ(r.FeedCount(), 0);
    EXPECT_FALSE(r.CaP());
    EXPECT_EQ(r.FixFeeds()->Count(), 0);
    // The fixed dictionary is created once and then kept, so repeated calls return the same
    // object.
    EXPECT_EQ(r.FixFeeds().get(), r.FixFeeds().get());  // created once and kept
    EXPECT_EQ(r.FltFeeds()->Count(), 0);
    for (double v : {r.Intake(), r.IntakeAboveFix(), r.FixProp(), r.FltProp(), r.AboveFixE(), r.AboveFixP()})
        EXPECT_EQ(v, 0);
    ASSERT_TRUE(r.Animal());
    EXPECT_TRUE(r.Animal()->AnimalID().isEmpty());
    EXPECT_TRUE(r.RationName().isEmpty());
    // After clearing, FixFeeds still returns a dictionary. A cleared animal stays null.
    r.setFixFeeds(nullptr);
    EXPECT_TRUE(r.FixFeeds());
    r.setAnimal(nullptr);
    EXPECT_FALSE(r.Animal());
}

TEST(RationSheep, EmptyRationSums)
{
    clsRationSheep r;
    // On an empty ration every optional sum returns no value.
    const OptSum sums[] = {
        &clsRationSheep::SumConcTDN, &clsRationSheep::SumConcEM, &clsRationSheep::SumConcCP,
        &clsRationSheep::SumConcVitD, &clsRationSheep::SumCaP, &clsRationSheep::SumQtyCost,
        &clsRationSheep::SumQtyEM, &clsRationSheep::SumQtyCP, &clsRationSheep::SumQtyDP,
        &clsRationSheep::SumQtyLi, &clsRationSheep::SumQtyTQS, &clsRationSheep::SumDMPerc,
        &clsRationSheep::SumTQSProp, &clsRationSheep::SumDMProp, &clsRationSheep::SumQtyRefusal,
        &clsRationSheep::SumQtyDM, &clsRationSheep::SumConcCost, &clsRationSheep::SumConcRefusal,
    };
    for (OptSum s : sums)
        EXPECT_FALSE((r.*s)());
    // These return plain numbers, so an empty ration reads 0.
    EXPECT_EQ(r.SumRefusalAdj(), 0.0);
    EXPECT_EQ(r.SumQtyEnergyFlt(), 0);
    EXPECT_EQ(r.SumQtyProteinFlt(), 0);
    EXPECT_EQ(r.SumConcProteinFlt(), 0);
}

TEST(RationSheep, SumsSkipAbsentValues)
{
    clsRationSheep r;
    auto a = withQty(feed(1, "Forage", 2.0, 15), 2, 1);
    a->setCo(0.4);
    r.setFixFeeds(dict({{"Forage", a}}));
    // CP sums use a factor of 10 per dry-matter unit and percent: 2 × 15 × 10 = 300.
    EXPECT_EQ(r.SumQtyCP(), 300.0);
    EXPECT_EQ(r.SumConcCP(), 15.0);
    EXPECT_FALSE(r.SumQtyCa());
    EXPECT_FALSE(r.SumConcCa());

    auto b = withQty(feed(2, "Energy", 3.0, 10), 1, 0.5);
    r.setFltFeeds(dict({{"Energy", b}}));
    EXPECT_DOUBLE_EQ(*r.SumQtyCo(), 0.8);  // only the forage has cobalt
    EXPECT_DOUBLE_EQ(*r.SumConcCo(), 0.4);
    // Daily EM covers fixed and floating feeds: 2 × 2.0 + 1 × 3.0 = 7.
    EXPECT_DOUBLE_EQ(*r.SumQtyEM(), 7.0);
    EXPECT_DOUBLE_EQ(r.SumQtyEnergyFlt(), 3.0);  // the fixed feed never counts
    EXPECT_EQ(r.FeedCount(), 2);

    // A floating feed without EM adds 0 to the floating energy and is skipped
    // by the daily EM.
    b->setEM(std::nullopt);
    EXPECT_DOUBLE_EQ(r.SumQtyEnergyFlt(), 0.0);
    EXPECT_DOUBLE_EQ(*r.SumQtyEM(), 4.0);

    // Generic sums agree with the named ones.
    EXPECT_EQ(r.SumQty(FN::CP), r.SumQtyCP());
    // The generic FN-keyed sums must match the named getters for each nutrient tried.
    EXPECT_EQ(r.SumConc(FN::Co), r.SumConcCo());
    EXPECT_EQ(r.SumQty(FN::Co), r.SumQtyCo());
}

TEST(RationSheep, DigestibleProteinAndLigninAreSharesOfAnotherValue)
{
    clsRationSheep r;
    auto f = withQty(feed(1, "Forage", 2.0, 20), 1, 1);
    // DP is a percentage of the CP amount: 1 × 20 × 10 = 200 CP, and 60% of it is 120.
    f->setDP(60);
    r.setFixFeeds(dict({{"Forage", f}}));
    EXPECT_DOUBLE_EQ(*r.SumQtyDP(), 120.0);
    f->setCP(std::nullopt);
    ASSERT_TRUE(r.SumQtyDP());  // an untested absent CP counts as 0
    EXPECT_EQ(*r.SumQtyDP(), 0.0);

    auto g = withQty(feed(2, "Forage", 2.0, 20), 2, 1);
    // Lignin is a percentage of NDF: 2 × 40 × 10 = 800, and 10% of it is 80.
    g->setLi(10);
    g->setNDF(40);
    r.setFixFeeds(dict({{"Forage", g}}));
    EXPECT_DOUBLE_EQ(*r.SumQtyLi(), 80.0);
    EXPECT_EQ(r.SumQty(FN::Li), r.SumQtyLi());
}

TEST(RationSheep, AsFedCostAndRefusal)
{
    clsRationSheep r;
    // With DM 50% and 100%, 1 unit of dry matter each is 2 + 1 = 3 as fed. The DM percentage is
    // weighted by as-fed shares 2/3 and 1/3. Costs apply to as-fed amounts: 0.1 × 2 + 0.4 × 1 =
    // 0.6, over 3 as fed.
    auto a = withQty(feed(1, "Forage", 2.0, 10, 50), 1, 0.5);
    auto b = withQty(feed(2, "Energy", 3.0, 10, 100), 1, 0.5);
    a->setCost(0.1);
    b->setCost(0.4);
    r.setFixFeeds(dict({{"Forage", a}, {"Energy", b}}));
    EXPECT_DOUBLE_EQ(*r.SumQtyTQS(), 3.0);
    EXPECT_NEAR(*r.SumDMPerc(), 50.0 * 2 / 3 + 100.0 / 3, 1e-12);
    EXPECT_NEAR(*r.SumTQSProp(), 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(*r.SumDMProp(), 1.0);
    EXPECT_DOUBLE_EQ(*r.SumQtyDM(), 2.0);
    EXPECT_NEAR(*r.SumQtyCost(), 0.1 * 2 + 0.4 * 1, 1e-12);
    EXPECT_NEAR(*r.SumConcCost(), 0.6 / 3, 1e-12);

    clsRationSheep one;
    auto c = withQty(feed(3, "Forage", 2.0, 10, 50), 1.5, 1);
    // 1.5 units at 50% DM is 3 as fed. A 10% refusal is 0.3, and the adjusted total is 3 + 0.3.
    c->setRefusal(10);
    one.setFixFeeds(dict({{"Forage", c}}));
    EXPECT_NEAR(*one.SumQtyRefusal(), 0.3, 1e-12);
    EXPECT_NEAR(*one.SumRefusalAdj(), 3.3, 1e-12);
    EXPECT_NEAR(*one.SumConcRefusal(), 10.0, 1e-12);
}

TEST(RationSheep, AsFedSumsFailWithoutDryMatter)
{
    clsRationSheep r;
    // A feed at 0% dry matter makes every as-fed conversion throw.
    r.setFixFeeds(dict({{"Forage", withQty(feed(1, "Forage", 2.0, 10, 0), 1, 1)}}));
    EXPECT_ANY_THROW(r.SumQtyTQS());
    EXPECT_ANY_THROW(r.SumQtyCost());
    clsRationSheep z;
    // A zero quantity gives an as-fed total of 0, and the proportions divide by it.
    z.setFixFeeds(dict({{"Forage", withQty(feed(1, "Forage", 2.0, 10, 50), 0, 1)}}));
    EXPECT_ANY_THROW(z.SumTQSProp());  // an as-fed total of 0
    EXPECT_DOUBLE_EQ(*z.SumQtyTQS(), 0.0);
}

TEST(RationSheep, CalciumPhosphorusRatios)
{
    struct Row
    {
        OptDouble ca, p;
        OptDouble cap, sumCaP;
    };
    // CaP needs both values. SumCaP counts an absent Ca as 0 but still needs a nonzero P.
    const Row rows[] = {
        {0.8, 0.4, 2.0, 2.0},
        {std::nullopt, 0.4, std::nullopt, 0.0},  // the two definitions differ here only
        {0.8, 0.0, std::nullopt, std::nullopt},
        {0.8, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Row &row : rows) {
        clsRationSheep r;
        auto f = withQty(feed(1, "Forage", 2.0, 10), 1, 1);
        f->setCa(row.ca);
        f->setP(row.p);
        r.setFixFeeds(dict({{"Forage", f}}));
        EXPECT_EQ(r.CaP(), row.cap);
        EXPECT_EQ(r.SumCaP(), row.sumCaP);
    }
}

TEST(RationSheep, SharedFixedFeedsAreSeenByEveryRation)
{
    auto fixed = dict({{"Forage", withQty(feed(1, "Forage", 2.0, 10), 1, 0.5)}});
    clsRationSheep a, b;
    a.setFixFeeds(fixed);
    b.setFixFeeds(fixed);
    // The change goes through the shared dictionary: both rations now see 2 × 2.0 EM.
    fixed->Item("Forage")->setQtyDM(2);
    EXPECT_DOUBLE_EQ(*a.SumQtyEM(), 4.0);
    EXPECT_DOUBLE_EQ(*b.SumQtyEM(), 4.0);
}

TEST(RationSheep, ProteinDeficiency)
{
    clsRationSheep r;
    r.setIntakeAboveFix(2);
    r.setFltFeeds(dict({{"Forage", withQty(feed(1, "Forage", 2.0, 10), 0, 0.5)},
                        {"Energy", withQty(feed(2, "Energy", 3.0, 12), 0, 0.3)}}));
    // A need of 300 over 2 units above the fixed feeds is 0.15 per unit. The floating shares give
    // 0.5 × 10% + 0.3 × 12%.
    EXPECT_NEAR(r.CPDefficiency(300), 0.15 - (0.05 + 0.036), 1e-15);
    r.setIntakeAboveFix(0);
    // A zero intake above the fixed feeds throws, and so does a floating set with no "Energy"
    // feed.
    EXPECT_ANY_THROW(r.CPDefficiency(300));
    clsRationSheep noEnergy;
    noEnergy.setIntakeAboveFix(2);
    noEnergy.setFltFeeds(dict({{"Forage", withQty(feed(1, "Forage", 2.0, 10), 0, 0.5)}}));
    EXPECT_ANY_THROW(noEnergy.CPDefficiency(300));
    // The failed lookup adds no entry to the floating dictionary.
    EXPECT_EQ(noEnergy.FltFeeds()->Count(), 1);
}
