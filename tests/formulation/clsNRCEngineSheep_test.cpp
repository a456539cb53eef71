/*
 * Tests the NRC sheep engine's Balance. It walks the forage, energy and protein candidates and
 * builds single, pair and triple rations. Each ration key joins "Type-FltID|" for its floating
 * feeds and then "Type-FixID|" for the fixed ones. The tests check the Pearson shares, the
 * fine-tune, the walk order, the progress steps and cancellation. EngineTest skips when the shared
 * feed database failed to build. Its RecordingDialogs answers failure boxes with Ignore, so a
 * failing step cannot block a test.
 */
#include <gtest/gtest.h>

#include "FormulationFixture.h"
#include "formulation/clsRationSheep.h"
#include "foundation/clsGlobal.h"
#include "foundation/frmProgress.h"
#include "support/FeedDbSuite.h"

#include <QTimer>

using namespace formtest;
using RationDict = clsNRCEngineSheep::RationDict;

// A tolerance of 5e-7 means the values agree to six decimals.
#define EXPECT_6DP(actual, expected) EXPECT_NEAR((actual), (expected), 5e-7)

namespace {

// Keys come out in the dictionary's iteration order, which the tests compare with the engine's
// walk order.
std::vector<QString> keysOf(const RationDict &d)
{
    std::vector<QString> out;
    for (const auto &e : d)
        out.push_back(e.first);
    return out;
}

class EngineTest : public ruvtest::FeedDbSuite
{
protected:
    void SetUp() override
    {
        if (!s_db->isValid())
            GTEST_SKIP() << s_db->error().toStdString();
    }

    // Each stage is a requirement row of its own, so tests that change adjusters use their own
    // stage names.
    std::shared_ptr<clsNRCSheep> animal(OptDouble dmi, OptDouble em, OptDouble cp, const QString &stage = "S1")
    {
        return formtest::animal(*s_db, stage, dmi, em, cp);
    }

    // Balances with a recording progress display.
    std::shared_ptr<RationDict> balance(clsNRCEngineSheep &engine, int cancelAtPoll = -1)
    {
        // A fresh log for each balance keeps counts from an earlier call out of the checks. The
        // member keeps it readable after Balance returns.
        log = std::make_shared<ProgressLog>();
        log->cancelAtPoll = cancelAtPoll;
        // The factory captures a copy of the pointer, so every progress object the engine creates
        // writes to this same log.
        auto l = log;
        engine.setProgressFactory([l] { return std::make_unique<RecordingProgress>(l); });
        return engine.Balance();
    }

    std::shared_ptr<ProgressLog> log;
    RecordingDialogs dialogs;
};

// Finds the floating feed of the given type in the ration stored under key.
const clsFeedSheep &flt(const RationDict &d, const QString &key, const QString &type)
{
    return *d.Item(key)->FltFeeds()->Item(type);
}

} // namespace

// The shares are s1 = (v2 - target) / (v2 - v1) and s2 = (target - v1) / (v2 - v1). For target 2
// with 1.8 and 3.0 that gives 1.0/1.2 and 0.2/1.2, and 1.8 × 0.8333 + 3.0 × 0.1667 = 2.0. A
// refused row expects s1 and s2 still at -1, so Pearson leaves its outputs untouched when it
// fails.
TEST(EnginePearson, SharesOnlyWhenTheTargetLiesStrictlyBetween)
{
    struct Row
    {
        double target, v1, v2;
        bool ok;
        double s1, s2;
    };
    const Row rows[] = {
        {2.0, 1.8, 3.0, true, 1.0 / 1.2, 0.2 / 1.2},
        {2.0, 3.0, 1.8, true, 0.2 / 1.2, 1.0 / 1.2},
        {2.0, 2.0, 3.0, false, -1, -1},  // target equal to a value
        {2.0, 1.8, 2.0, false, -1, -1},
        {2.0, 2.5, 3.0, false, -1, -1},  // both above
        {2.0, 1.0, 1.5, false, -1, -1},  // both below
        {0.12, 0.10, 0.45, true, 0.33 / 0.35, 0.02 / 0.35},
    };
    for (const Row &r : rows) {
        double s1 = -1, s2 = -1;
        EXPECT_EQ(clsNRCEngineSheep::Pearson(r.target, r.v1, r.v2, s1, s2), r.ok) << r.target << " " << r.v1;
        EXPECT_NEAR(s1, r.s1, 1e-12);
        EXPECT_NEAR(s2, r.s2, 1e-12);
        // PearsonPossible only compares sides. A value equal to the target, as in the third row,
        // passes it while Pearson still refuses.
        EXPECT_EQ(clsNRCEngineSheep::PearsonPossible(r.target, r.v1, r.v2), (r.v1 > r.target) != (r.v2 > r.target));
    }
    double s1 = 0, s2 = 0;
    ASSERT_TRUE(clsNRCEngineSheep::Pearson(2.0, 1.8, 3.0, s1, s2));
    EXPECT_6DP(s1, 0.833333);
    EXPECT_6DP(s2, 0.166667);
}

// The count follows f × (1 + e × (1 + p)), with an empty category dropped from the chain. 2, 2, 1
// gives 2 × (1 + 2 × 2) = 10, and 2, 0, 3 gives 2 × (1 + 3) = 8.
TEST(EngineSteps, CombinationCountIs64Bit)
{
    struct Row
    {
        qint64 f, e, p, steps;
    };
    const Row rows[] = {
        {2, 2, 1, 10}, {2, 0, 3, 8}, {0, 3, 2, 9}, {0, 0, 5, 5}, {4, 0, 0, 4}, {0, 0, 0, 0},
        {2000, 2000, 2000, 2000LL * (1 + 2000LL * 2001)},
    };
    for (const Row &r : rows)
        EXPECT_EQ(clsNRCEngineSheep::PossibleCombinations(r.f, r.e, r.p), r.steps);
    // 2000 of each gives about 8e9 steps, past what a 32-bit count holds.
    EXPECT_GT(clsNRCEngineSheep::PossibleCombinations(2000, 2000, 2000), qint64(INT32_MAX));
}

TEST_F(EngineTest, TwoFeedsOnEnergyDensity)
{
    clsNRCEngineSheep e;
    e.setAnimal(animal(2, 4, 240));
    e.setForageFlt(candidates({feed(1, "Forage", 1.8, 10)}));
    e.setEnergyFlt(candidates({feed(2, "Energy", 3.0, 9)}));
    auto result = balance(e);
    ASSERT_EQ(keysOf(*result), (std::vector<QString>{"Forage-Flt1|", "Forage-Flt1|Energy-Flt2|"}));
    const QString pair = "Forage-Flt1|Energy-Flt2|";
    EXPECT_6DP(flt(*result, pair, "Forage").PropIntake(), 0.833333);
    EXPECT_6DP(flt(*result, pair, "Energy").PropIntake(), 0.166667);
    EXPECT_6DP(flt(*result, pair, "Forage").QtyDM(), 1.666667);
    EXPECT_6DP(flt(*result, pair, "Energy").QtyDM(), 0.333333);
    EXPECT_6DP(*result->Item(pair)->SumQtyEM(), 4.0);
    // The single takes all the intake.
    EXPECT_DOUBLE_EQ(flt(*result, "Forage-Flt1|", "Forage").QtyDM(), 2.0);
    EXPECT_DOUBLE_EQ(flt(*result, "Forage-Flt1|", "Forage").PropIntake(), 1.0);
    // No box was shown, so no step reported a failure.
    EXPECT_TRUE(dialogs.prompts.empty());
}

// Energy 1.9 lies below the 2.0 needed, on the same side as the forage's 1.5. That pair is dropped
// and only the one with 3.0 is kept.
TEST_F(EngineTest, PairOnEnergyFailsWhenBothValuesLieOnOneSide)
{
    clsNRCEngineSheep e;
    e.setAnimal(animal(2, 4, 100));
    e.setForageFlt(candidates({feed(1, "Forage", 1.5, 10)}));
    e.setEnergyFlt(candidates({feed(2, "Energy", 1.9, 9), feed(3, "Energy", 3.0, 9)}));
    auto result = balance(e);
    EXPECT_EQ(keysOf(*result), (std::vector<QString>{"Forage-Flt1|", "Forage-Flt1|Energy-Flt3|"}));
}

// The fine-tune stops after five iterations here. With no fixed feeds, each proportion of intake
// is the quantity over the 2 kg.
TEST_F(EngineTest, ThreeFeedsFineTuneToSixDecimals)
{
    clsNRCEngineSheep e;
    e.setAnimal(animal(2, 4, 240));
    e.setForageFlt(candidates({feed(1, "Forage", 1.8, 10)}));
    e.setEnergyFlt(candidates({feed(2, "Energy", 3.0, 9)}));
    e.setProteinFlt(candidates({feed(3, "Protein", 2.8, 45)}));
    auto result = balance(e);
    const QString triple = "Forage-Flt1|Energy-Flt2|Protein-Flt3|";
    ASSERT_EQ(keysOf(*result), (std::vector<QString>{"Forage-Flt1|", "Forage-Flt1|Energy-Flt2|", triple}));
    EXPECT_EQ(e.LastFineTuneIterations(), 5);
    const struct
    {
        const char *type;
        double qty;
    } expected[] = {{"Forage", 1.646512}, {"Energy", 0.232558}, {"Protein", 0.120930}};
    for (const auto &x : expected) {
        const clsFeedSheep &f = flt(*result, triple, x.type);
        EXPECT_6DP(f.QtyDM(), x.qty) << x.type;
        EXPECT_6DP(f.PropIntake(), x.qty / 2) << x.type;
    }
    const clsRationSheep &r = *result->Item(triple);
    EXPECT_6DP(*r.SumQtyEM(), 4.0);
    EXPECT_NEAR(*r.SumQtyCP(), 240.0, 0.05);
    EXPECT_6DP(r.SumQtyEnergyFlt(), 4.0);
}

// The fixed 0.5 kg is 0.25 of the 2 kg intake. It takes 1.0 off the EM target (4 becomes 3) and 60
// off the protein target (240 becomes 180). Each floating quantity is the triple's quantity
// without the fixed feed, times 0.75; for the forage, 1.646512 × 0.75 = 1.234884.
TEST_F(EngineTest, ThreeFeedsBesideAFixedFeed)
{
    clsNRCEngineSheep e;
    e.setAnimal(animal(2, 4, 240));
    auto fix = feed(9, "Forage", 2.0, 12);
    fix->setQtyDM(0.5);
    e.setFeedFix(fixedFeeds({fix}));
    e.setForageFlt(candidates({feed(1, "Forage", 1.8, 10)}));
    e.setEnergyFlt(candidates({feed(2, "Energy", 3.0, 9)}));
    e.setProteinFlt(candidates({feed(3, "Protein", 2.8, 45)}));
    auto result = balance(e);
    const QString triple = "Forage-Flt1|Energy-Flt2|Protein-Flt3|Forage-Fix9|";
    ASSERT_TRUE(result->Exists(triple)) << keysOf(*result).size();
    const clsRationSheep &r = *result->Item(triple);
    EXPECT_DOUBLE_EQ(r.FltProp(), 0.75);
    EXPECT_DOUBLE_EQ(r.FixProp(), 0.25);
    EXPECT_DOUBLE_EQ(r.IntakeAboveFix(), 1.5);
    EXPECT_DOUBLE_EQ(r.AboveFixE(), 3.0);
    EXPECT_DOUBLE_EQ(r.AboveFixP(), 180.0);
    EXPECT_6DP(flt(*result, triple, "Forage").QtyDM(), 1.234884);
    EXPECT_6DP(flt(*result, triple, "Energy").QtyDM(), 0.174419);
    EXPECT_6DP(flt(*result, triple, "Protein").QtyDM(), 0.090698);
    EXPECT_6DP(r.SumQtyEnergyFlt(), 3.0);
    // Every ration shares the caller's fixed dictionary and records.
    EXPECT_EQ(r.FixFeeds()->Item("Forage").get(), fix.get());
    // The engine writes the proportion onto the caller's fixed record: 0.5 / 2.
    EXPECT_DOUBLE_EQ(fix->PropIntake(), 0.25);
}

// Each forage comes first, then its pair with each energy feed, each pair followed by its triple.
// setPossibleCombo gives the progress maximum of 10. Each combination adds one refresh step and
// one poll.
TEST_F(EngineTest, WalkOrderAndProgressSteps)
{
    clsNRCEngineSheep e;
    e.setAnimal(animal(2, 4, 240));
    auto forages = candidates({feed(1, "Forage", 1.8, 10), feed(2, "Forage", 1.9, 11)});
    e.setForageFlt(forages);
    e.setEnergyFlt(candidates({feed(3, "Energy", 3.0, 9), feed(4, "Energy", 3.1, 10)}));
    e.setProteinFlt(candidates({feed(5, "Protein", 2.8, 45)}));
    e.setPossibleCombo(clsNRCEngineSheep::PossibleCombinations(2, 2, 1));
    auto result = balance(e);
    EXPECT_EQ(keysOf(*result), (std::vector<QString>{
                                   "Forage-Flt1|", "Forage-Flt1|Energy-Flt3|", "Forage-Flt1|Energy-Flt3|Protein-Flt5|",
                                   "Forage-Flt1|Energy-Flt4|", "Forage-Flt1|Energy-Flt4|Protein-Flt5|", "Forage-Flt2|",
                                   "Forage-Flt2|Energy-Flt3|", "Forage-Flt2|Energy-Flt3|Protein-Flt5|",
                                   "Forage-Flt2|Energy-Flt4|", "Forage-Flt2|Energy-Flt4|Protein-Flt5|"}));
    EXPECT_EQ(log->type, "Engine");
    EXPECT_EQ(log->max, 10);
    EXPECT_EQ(log->value, 10);
    EXPECT_EQ(log->polls, 10);
    EXPECT_TRUE(log->released);
    EXPECT_FALSE(e.CancelledByUser());
    // The caller's candidates are never written.
    for (const auto &f : *forages) {
        EXPECT_EQ(f.second->QtyDM(), 0);
        EXPECT_EQ(f.second->PropIntake(), 0);
    }
    // Each ration refers to the animal it was given.
    EXPECT_EQ(result->Item("Forage-Flt2|")->Animal().get(), result->Item("Forage-Flt1|")->Animal().get());
}

// Cancel is read at the poll before a combination is built. Poll 9's ration is missing, and only
// the eight built combinations were counted.
TEST_F(EngineTest, CancelKeepsWhatWasBuilt)
{
    clsNRCEngineSheep e;
    e.setAnimal(animal(2, 4, 240));
    e.setForageFlt(candidates({feed(1, "Forage", 1.8, 10), feed(2, "Forage", 1.9, 11)}));
    e.setEnergyFlt(candidates({feed(3, "Energy", 3.0, 9), feed(4, "Energy", 3.1, 10)}));
    e.setProteinFlt(candidates({feed(5, "Protein", 2.8, 45)}));
    // Polls: 1 A, 2 A+C, 3 A+C+P, 4 A+D, 5 A+D+P, 6 B, 7 B+C, 8 B+C+P, 9 B+D.
    auto result = balance(e, 9);
    EXPECT_EQ(keysOf(*result), (std::vector<QString>{
                                   "Forage-Flt1|", "Forage-Flt1|Energy-Flt3|", "Forage-Flt1|Energy-Flt3|Protein-Flt5|",
                                   "Forage-Flt1|Energy-Flt4|", "Forage-Flt1|Energy-Flt4|Protein-Flt5|", "Forage-Flt2|",
                                   "Forage-Flt2|Energy-Flt3|", "Forage-Flt2|Energy-Flt3|Protein-Flt5|"}));
    EXPECT_TRUE(e.CancelledByUser());
    EXPECT_EQ(log->value, 8);
    EXPECT_TRUE(log->released);

    // Cancelled before the first combination: an empty result, never none.
    clsNRCEngineSheep e2;
    e2.setAnimal(animal(2, 4, 240));
    e2.setForageFlt(candidates({feed(1, "Forage", 1.8, 10)}));
    auto none = balance(e2, 1);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->Count(), 0);
    EXPECT_TRUE(e2.CancelledByUser());
}

// When the fixed feeds reach or pass the intake, the floating walk is skipped. The single ration's
// intake is the fixed total, 2.5 or 2.0, and each fixed feed's proportion is its quantity over
// that total.
TEST_F(EngineTest, FixedFeedsFillingTheIntakeGiveOneRation)
{
    for (double second : {1.0, 0.5}) {  // 2.5 kg above, then 2.0 kg equal to the intake
        clsNRCEngineSheep e;
        e.setAnimal(animal(2, 4, 240));
        auto hay = feed(7, "Forage", 1.8, 10);
        hay->setQtyDM(1.5);
        auto mineral = feed(8, "Mineral", std::nullopt, std::nullopt);
        mineral->setQtyDM(second);
        e.setFeedFix(fixedFeeds({hay, mineral}));
        e.setForageFlt(candidates({feed(1, "Forage", 1.8, 10)}));
        e.setEnergyFlt(candidates({feed(2, "Energy", 3.0, 9)}));
        auto result = balance(e);
        ASSERT_EQ(keysOf(*result), (std::vector<QString>{"Forage-Fix7|Mineral-Fix8|"}));
        const clsRationSheep &r = *result->Item("Forage-Fix7|Mineral-Fix8|");
        const double intake = 1.5 + second;
        EXPECT_DOUBLE_EQ(r.Intake(), second == 1.0 ? 2.5 : 2.0);
        EXPECT_EQ(r.IntakeAboveFix(), 0);
        EXPECT_EQ(r.FltProp(), 0);
        EXPECT_DOUBLE_EQ(r.FixProp(), 1.0);
        EXPECT_DOUBLE_EQ(hay->PropIntake(), 1.5 / intake);
        EXPECT_DOUBLE_EQ(mineral->PropIntake(), second / intake);
        EXPECT_EQ(r.FltFeeds()->Count(), 0);
    }
}

// The hay's 0.5 kg already carries 5 EM against a target of 4. The remainders above the fixed
// feeds stop at zero.
TEST_F(EngineTest, NoFloatingCategoryGivesTheFixedRationOnly)
{
    clsNRCEngineSheep e;
    e.setAnimal(animal(2, 4, 240));
    auto hay = feed(7, "Forage", 10.0, 60);  // more energy and protein than required
    hay->setQtyDM(0.5);
    e.setFeedFix(fixedFeeds({hay}));
    auto result = balance(e);
    ASSERT_EQ(keysOf(*result), (std::vector<QString>{"Forage-Fix7|"}));
    const clsRationSheep &r = *result->Item("Forage-Fix7|");
    EXPECT_DOUBLE_EQ(r.Intake(), 2.0);
    EXPECT_DOUBLE_EQ(r.IntakeAboveFix(), 1.5);
    EXPECT_DOUBLE_EQ(r.FltProp(), 0.75);
    EXPECT_EQ(r.AboveFixE(), 0);  // never negative
    EXPECT_EQ(r.AboveFixP(), 0);

    // Nothing at all: the empty-keyed ration of no feeds.
    clsNRCEngineSheep empty;
    empty.setAnimal(animal(2, 4, 240));
    auto nothing = balance(empty);
    EXPECT_EQ(keysOf(*nothing), (std::vector<QString>{""}));
}

// With only protein candidates, each single takes the 1.6 kg left above the fixed 0.4 kg. Its
// share of the floating intake stays 0.
TEST_F(EngineTest, OnlyProteinCandidatesGiveSingles)
{
    clsNRCEngineSheep e;
    e.setAnimal(animal(2, 4, 240));
    auto fix = feed(9, "Mineral", std::nullopt, std::nullopt);
    fix->setQtyDM(0.4);
    e.setFeedFix(fixedFeeds({fix}));
    e.setProteinFlt(candidates({feed(5, "Protein", 2.8, 45), feed(6, "Protein", 2.6, 40)}));
    auto result = balance(e);
    ASSERT_EQ(keysOf(*result), (std::vector<QString>{"Protein-Flt5|Mineral-Fix9|", "Protein-Flt6|Mineral-Fix9|"}));
    for (const auto &r : *result) {
        const clsFeedSheep &p = *r.second->FltFeeds()->Items().front();
        EXPECT_DOUBLE_EQ(p.QtyDM(), 1.6);
        EXPECT_DOUBLE_EQ(p.PropIntake(), 1.6 / 2.0);
        EXPECT_EQ(p.PropFltIntake(), 0);
    }
}

// The energy adjuster of 150 is set in the program's settings and put back to 100 afterwards, so
// later tests see the default. Forage 1 at 2.5 meets the table density of 2.0, so its pairs and
// triples are skipped. They still add their 1 + 2 × (1 + 1) = 5 steps to the progress, but add no
// polls.
TEST_F(EngineTest, SingleMeetingTheTableGetsNoPairEvenAboveAdjustedTargets)
{
    clsGlobal g;
    g.setAdjuster("E", "Test", "Rich", 150);
    clsNRCEngineSheep e;
    e.setAnimal(animal(2, 4, 240, "Rich"));
    e.setForageFlt(candidates({feed(1, "Forage", 2.5, 15), feed(2, "Forage", 1.8, 10)}));
    e.setEnergyFlt(candidates({feed(3, "Energy", 3.0, 9), feed(4, "Energy", 3.4, 9)}));
    e.setProteinFlt(candidates({feed(5, "Protein", 2.8, 45)}));
    auto result = balance(e);
    g.setAdjuster("E", "Test", "Rich", 100);
    ASSERT_GE(result->Count(), 2);
    EXPECT_EQ(keysOf(*result)[0], "Forage-Flt1|");
    EXPECT_EQ(keysOf(*result)[1], "Forage-Flt2|");
    EXPECT_EQ(log->value, 10);  // the skipped pairs and triples still count
    EXPECT_EQ(log->polls, 2 + 2 + 2 * 1);  // two singles, the second forage's pairs and triples
}

TEST_F(EngineTest, ForageWithProteinIsBalancedOnProtein)
{
    clsNRCEngineSheep e;
    e.setAnimal(animal(2, 4, 240));
    e.setForageFlt(candidates({feed(1, "Forage", 1.8, 10)}));
    e.setProteinFlt(candidates({feed(5, "Protein", 2.8, 45)}));
    auto result = balance(e);
    const QString pair = "Forage-Flt1|Protein-Flt5|";
    ASSERT_TRUE(result->Exists(pair));
    EXPECT_6DP(flt(*result, pair, "Forage").PropIntake(), 0.942857);
    EXPECT_6DP(flt(*result, pair, "Protein").PropIntake(), 0.057143);
    EXPECT_NEAR(*result->Item(pair)->SumQtyCP(), 240.0, 1e-9);
}

// An adjuster of 80 lowers the target to 192. The pair already carries more than that, so the
// triple's protein share would be negative and the triple is dropped. The polls count that
// attempt.
TEST_F(EngineTest, TripleWithoutProteinShareFallsOntoItsPair)
{
    // The protein adjuster lowers the target below what forage and energy
    // carry, while the table protein still asks for the triples.
    clsGlobal g;
    g.setAdjuster("P", "Test", "LowP", 80);
    clsNRCEngineSheep e;
    e.setAnimal(animal(2, 4, 240, "LowP"));
    e.setForageFlt(candidates({feed(1, "Forage", 1.8, 10)}));
    e.setEnergyFlt(candidates({feed(2, "Energy", 3.0, 9)}));
    e.setProteinFlt(candidates({feed(3, "Protein", 2.8, 45)}));
    auto result = balance(e);
    g.setAdjuster("P", "Test", "LowP", 100);
    EXPECT_EQ(keysOf(*result), (std::vector<QString>{"Forage-Flt1|", "Forage-Flt1|Energy-Flt2|"}));
    EXPECT_EQ(log->polls, 3);  // the triple was tried and dropped
}

// The forage's 2.2 already lies above the 2.0 needed, so the pair fails. The protein feed is
// balanced with the forage alone, and the ration is keyed without the energy feed.
TEST_F(EngineTest, TripleOfAFailedPairIsAddedUnderThePairsKey)
{
    // Both EM values above the density needed: the pair fails, the forage
    // takes the whole floating part and the energy feed leaves the triple.
    clsNRCEngineSheep e;
    e.setAnimal(animal(2, 4, 240));
    e.setForageFlt(candidates({feed(1, "Forage", 2.2, 10)}));
    e.setEnergyFlt(candidates({feed(2, "Energy", 3.0, 9)}));
    e.setProteinFlt(candidates({feed(3, "Protein", 2.8, 45)}));
    auto result = balance(e);
    EXPECT_EQ(keysOf(*result), (std::vector<QString>{"Forage-Flt1|", "Forage-Flt1|Protein-Flt3|"}));
    const clsFeedSheep &p = flt(*result, "Forage-Flt1|Protein-Flt3|", "Protein");
    EXPECT_GT(p.QtyDM(), 0);
}

TEST_F(EngineTest, ProteinFeedThatCannotCloseTheGapGivesNoTriple)
{
    // Target 0.12 of the floating dry matter: a protein feed of 11 % would
    // need a share above 1, one of 5 % (below the forage's 10 %) a share
    // below 0; one of exactly 12 % would take the whole floating part and
    // divide by zero on the next step. None is added, nothing is reported,
    // and the walk goes on to the next protein feed.
    clsNRCEngineSheep e;
    e.setAnimal(animal(2, 4, 240));
    e.setForageFlt(candidates({feed(1, "Forage", 1.8, 10)}));
    e.setEnergyFlt(candidates({feed(2, "Energy", 3.0, 9)}));
    e.setProteinFlt(candidates({feed(3, "Protein", 2.8, 11), feed(4, "Protein", 2.8, 5),
                                feed(6, "Protein", 2.5, 12), feed(5, "Protein", 2.8, 45)}));
    auto result = balance(e);
    EXPECT_EQ(keysOf(*result), (std::vector<QString>{"Forage-Flt1|", "Forage-Flt1|Energy-Flt2|",
                                                     "Forage-Flt1|Energy-Flt2|Protein-Flt5|"}));
    for (const auto &r : *result)
        for (const auto &f : *r.second->FltFeeds()) {
            EXPECT_GE(f.second->QtyDM(), 0);
            EXPECT_GE(f.second->PropIntake(), 0);
        }
    EXPECT_TRUE(dialogs.prompts.empty());
    // The six steps are one single, one pair and the four triples tried.
    EXPECT_EQ(log->value, 6);
}

// The cap stops the fine-tune at 2000 iterations. The two floating quantities still add up to the
// 2 kg intake.
TEST_F(EngineTest, FineTuneStopsAfter2000Iterations)
{
    // The best case never improves, so the history is cleared at every
    // iteration and no energy value repeats.
    clsNRCEngineSheep e;
    e.setAnimal(animal(2, 3.2, 386));
    e.setForageFlt(candidates({feed(1, "Forage", 1.4, 13)}));
    e.setEnergyFlt(candidates({feed(2, "Energy", 3.3, 9)}));
    e.setProteinFlt(candidates({feed(3, "Protein", 3.9, 21)}));
    auto result = balance(e);
    EXPECT_EQ(e.LastFineTuneIterations(), 2000);
    ASSERT_TRUE(result->Exists("Forage-Flt1|Protein-Flt3|"));
    EXPECT_6DP(flt(*result, "Forage-Flt1|Protein-Flt3|", "Forage").QtyDM(), 0.425);
    EXPECT_6DP(flt(*result, "Forage-Flt1|Protein-Flt3|", "Protein").QtyDM(), 1.575);
}

// The floating feed is a distinct copy. It carries the descriptions, cost, nutrients, refusal, dry
// matter, memo and filter, but not the IFN. Fixed feeds follow the floating ones in the key.
TEST_F(EngineTest, CombinationKeyAndCopiedValues)
{
    clsNRCEngineSheep e;
    e.setAnimal(animal(2, 4, 240));
    auto mineral = feed(3, "Mineral", std::nullopt, std::nullopt);
    mineral->setQtyDM(0.02);
    e.setFeedFix(fixedFeeds({mineral}));
    auto hay = feed(12, "Forage", 1.8, 10, 88);
    hay->setDescs("English", "Hay");
    hay->setDescs("French", "Foin");
    hay->setCost(0.125);
    hay->setCa(0.5);
    hay->setRefusal(5);
    hay->setIFN("1-00-000");
    hay->setMemo(QString("note"));
    hay->setFilter("User");
    e.setForageFlt(candidates({hay}));
    e.setEnergyFlt(candidates({feed(40, "Energy", 3.0, 9)}));
    auto result = balance(e);
    ASSERT_TRUE(result->Exists("Forage-Flt12|Energy-Flt40|Mineral-Fix3|"));
    const clsFeedSheep &c = flt(*result, "Forage-Flt12|Energy-Flt40|Mineral-Fix3|", "Forage");
    EXPECT_NE(&c, hay.get());
    EXPECT_EQ(c.Descs("English"), "Hay");
    EXPECT_EQ(c.Descs("French"), "Foin");
    EXPECT_EQ(c.Cost(), Money::fromDouble(0.125));
    EXPECT_EQ(c.Ca(), 0.5);
    EXPECT_EQ(c.Refusal(), 5);
    EXPECT_EQ(c.DMPerc(), 88);
    EXPECT_EQ(c.Memo(), QString("note"));
    EXPECT_EQ(c.Filter(), "User");
    EXPECT_TRUE(c.IFN().isEmpty());
}

// A missing EM requirement shows a failure box that names SetReqAboveFix. The recording dialogs
// answer it with Ignore, the walk goes on, and the energy left above the fixed feeds is 0.
TEST_F(EngineTest, NullEnergyRequirementIsReportedOnce)
{
    clsNRCEngineSheep e;
    e.setAnimal(animal(2, std::nullopt, 240));
    e.setForageFlt(candidates({feed(1, "Forage", 1.8, 10)}));
    e.setEnergyFlt(candidates({feed(2, "Energy", 3.0, 9)}));
    auto result = balance(e);
    EXPECT_TRUE(dialogs.reported("SetReqAboveFix"));
    ASSERT_GE(result->Count(), 1);
    EXPECT_EQ(result->Item("Forage-Flt1|")->AboveFixE(), 0);
}

// This test uses the program's own progress window, not a recording one. The queued timer fires
// only when the walk lets events run, and its click cancels before any ration is added. Balance
// closes the window before it returns.
TEST_F(EngineTest, CancelButtonOfTheProgressWindowStopsTheWalk)
{
    clsNRCEngineSheep e;  // the program's own progress window
    e.setAnimal(animal(2, 4, 240));
    e.setForageFlt(candidates({feed(1, "Forage", 1.8, 10), feed(2, "Forage", 1.9, 11)}));
    e.setEnergyFlt(candidates({feed(3, "Energy", 3.0, 9), feed(4, "Energy", 3.1, 10)}));
    e.setProteinFlt(candidates({feed(5, "Protein", 2.8, 45)}));
    e.setPossibleCombo(40);  // above the window's threshold, so it is shown
    bool shown = false;
    // The click waits in the event queue until the walk lets events run.
    QTimer::singleShot(0, [&] {
        if (frmProgress *w = frmProgress::existing()) {
            shown = w->isVisible();
            w->cmdCancel_Click();
        }
    });
    auto result = e.Balance();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(e.CancelledByUser());
    EXPECT_EQ(result->Count(), 0);
    EXPECT_EQ(frmProgress::existing(), nullptr);  // closed on the way out
}
