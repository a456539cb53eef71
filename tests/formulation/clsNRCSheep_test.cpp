/*
 * Checks the sheep requirement record against the test feed database: loading one row by animal,
 * stage and weight ID, what an unloaded or unmatched record reads as, nutrient levels derived from
 * the adjusted intake, and localized labels. Every test starts with a valid database and English
 * selected. Teardown puts the DMI, E and P adjusters of the "Test"/"Lv" group back to 100, so a
 * test that changes them cannot leak into the next one. Prompts and reported failures go to the
 * recording dialogs, which tests inspect afterwards.
 */
#include <gtest/gtest.h>

#include "FormulationFixture.h"
#include "foundation/clsGlobal.h"
#include "support/FeedDbSuite.h"

using namespace formtest;

namespace {

class RequirementTest : public ruvtest::FeedDbSuite
{
protected:
    void SetUp() override
    {
        // Without a usable database each test is skipped with the database's error text instead of
        // failing.
        if (!s_db->isValid())
            GTEST_SKIP() << s_db->error().toStdString();
        clsGlobal().setLanguage("English");
    }
    void TearDown() override
    {
        clsGlobal g;
        // Setting 100 undoes any change: the adjuster test shows that 110 scales the intake by
        // 1.1, so 100 leaves values as loaded.
        for (const char *type : {"DMI", "E", "P"})
            g.setAdjuster(type, "Test", "Lv", 100);
    }
    // Collects prompts and reported failures; tests that check it is empty prove that nothing was
    // shown.
    RecordingDialogs dialogs;
};

} // namespace

TEST_F(RequirementTest, LoadsTheMasterRowOfEweAtMaintenance)
{
    clsNRCSheep r;
    r.setAnimalID("Ewe");
    r.setStageID("Maint");
    r.setWeightID("W50");
    r.Load();
    ASSERT_TRUE(r.RowFound());
    EXPECT_DOUBLE_EQ(r.DMI(), 1.0);
    EXPECT_EQ(r.ADG(), "10");
    EXPECT_EQ(r.EM(), 2.0);
    EXPECT_EQ(r.CP(), 95.0);
    EXPECT_EQ(r.Ca(1), 2.0);
    EXPECT_EQ(r.P(1), 1.8);
    EXPECT_EQ(r.VitA(0), 2350.0);
    EXPECT_EQ(r.VitE(3), 15.0);
    EXPECT_DOUBLE_EQ(r.Weight(), 50);
}

// No Load call: table values and the adjusted intake read as 0 or absent, with no prompt.
TEST_F(RequirementTest, NeverLoadedRecord)
{
    clsNRCSheep r;
    EXPECT_EQ(r.DMI(), 0);
    EXPECT_EQ(r.DMIAdj(), 0);
    EXPECT_EQ(r.EAdj(), 0.0);
    EXPECT_EQ(r.PAdj(), 0.0);
    EXPECT_FALSE(r.DE());
    EXPECT_FALSE(r.EM());
    EXPECT_FALSE(r.CP());
    EXPECT_TRUE(r.ADG().isEmpty());
    EXPECT_FALSE(r.RowFound());
    EXPECT_EQ(r.Ca(0), 0.0);     // computed levels follow the 0 intake
    EXPECT_FALSE(r.Ca(1));       // table levels are absent
    EXPECT_FALSE(r.VitA(1));
    // VitD level 1 reads 555 even without a loaded row, so it does not come from the table.
    EXPECT_EQ(r.VitD(1), 555.0);
}

TEST_F(RequirementTest, LevelsAtAnAdjustedIntakeOf1Point5)
{
    // Intake 1.5, energy 2.0 and protein 95 come back unchanged as DMIAdj, EAdj and PAdj, and 4.4
    // and 3.3 as Ca and P at level 1.
    auto r = animal(*s_db, "Lv", 1.5, 2.0, 95, 4.4, 3.3);
    struct Row
    {
        const char *nutrient;
        qint16 level;
        OptDouble expected;
    };
    // Level 0 scales with the intake, so Ca 3.0 at 1.5 is 2.0 per unit. Mo and F give one value at
    // every level, even -1 and 4, and VitA and VitE also answer outside 0 to 3. Ca, P, Na, Fe and
    // VitD have gaps, written as std::nullopt.
    const Row rows[] = {
        {"Ca", 0, 3.0}, {"Ca", 1, 4.4}, {"Ca", 2, 15.0}, {"Ca", 3, 30.0}, {"Ca", 4, std::nullopt}, {"Ca", -1, std::nullopt},
        {"P", 0, 2.4}, {"P", 1, 3.3}, {"P", 2, 10.5}, {"P", 3, std::nullopt},
        {"Mg", 1, 3.0}, {"Mg", 4, std::nullopt}, {"K", 3, 45.0}, {"S", 2, 3.9},
        {"Na", 0, 1.35}, {"Na", 3, std::nullopt},
        {"Co", 3, 15.0}, {"Cu", 3, 37.5}, {"Se", 1, 0.45}, {"I", 3, 75.0},
        {"Fe", 0, 45.0}, {"Fe", 2, std::nullopt}, {"Fe", 3, 750.0},
        {"Mn", 3, 1500.0}, {"Zn", 1, 52.5},
        {"Mo", 0, 7.5}, {"Mo", 3, 7.5}, {"Mo", 4, 7.5}, {"Mo", -1, 7.5},
        {"F", 1, 225.0}, {"F", 3, 225.0}, {"F", 4, 225.0},
        {"VitA", 4, 2350.0}, {"VitE", -1, 15.0},
        {"VitD", 0, 275.0}, {"VitD", 1, 555.0}, {"VitD", 2, 666.0}, {"VitD", 3, std::nullopt}, {"VitD", 4, std::nullopt},
    };
    for (const Row &row : rows) {
        const OptDouble got = r->Level(row.nutrient, row.level);
        // Presence is asserted first, so a row with a missing value stops before it is
        // dereferenced.
        ASSERT_EQ(got.has_value(), row.expected.has_value()) << row.nutrient << " " << row.level;
        if (got)
            EXPECT_NEAR(*got, *row.expected, 1e-9) << row.nutrient << " " << row.level;
    }
    // Named getters give the same answer as Level. An unknown nutrient name gives no value and
    // does not fail.
    EXPECT_EQ(r->Cu(3), r->Level("Cu", 3));
    EXPECT_FALSE(r->Level("Xx", 1));
}

TEST_F(RequirementTest, AdjustersAreReadAtEveryCall)
{
    auto r = animal(*s_db, "Lv", 1.5, 2.0, 95);
    EXPECT_DOUBLE_EQ(r->DMIAdj(), 1.5);
    EXPECT_EQ(r->EAdj(), 2.0);
    EXPECT_EQ(r->PAdj(), 95.0);
    const double ca0 = *r->Ca(0);
    clsGlobal g;
    // The adjuster is a percentage read on each call: 110 turns DMIAdj 1.5 into 1.65 without
    // reloading.
    g.setAdjuster("DMI", "Test", "Lv", 110);
    EXPECT_DOUBLE_EQ(r->DMIAdj(), 1.5 * 1.1);
    g.setAdjuster("DMI", "Test", "Lv", 120);
    // At 120, computed levels follow: Zn level 2 is 1.5 × 1.2 × 250.
    EXPECT_NEAR(*r->Ca(0), ca0 * 1.2, 1e-12);
    EXPECT_NEAR(*r->Zn(2), 1.5 * 1.2 * 250, 1e-9);
    EXPECT_EQ(r->Ca(1), 2.0);  // table levels do not follow the intake
    EXPECT_EQ(r->VitD(1), 555.0);
    // The E adjuster at 90 gives EAdj 1.8, while EM keeps its table value 2.0.
    g.setAdjuster("E", "Test", "Lv", 90);
    EXPECT_DOUBLE_EQ(*r->EAdj(), 2.0 * 0.9);
    EXPECT_EQ(r->EM(), 2.0);
}

TEST_F(RequirementTest, NullEnergyGivesAbsentAdjustedEnergy)
{
    // A null energy leaves only EAdj absent. Intake and protein still adjust, and nothing is
    // reported.
    auto r = animal(*s_db, "Lv", 1.5, std::nullopt, 95);
    EXPECT_FALSE(r->EM());
    EXPECT_FALSE(r->EAdj());
    EXPECT_DOUBLE_EQ(r->DMIAdj(), 1.5);
    EXPECT_EQ(r->PAdj(), 95.0);
    EXPECT_TRUE(dialogs.prompts.empty());
}

TEST_F(RequirementTest, NullIntakeIsReportedAndReadsAsZero)
{
    // A null intake is reported under "DMIAdj[Property Get]" and reads as 0, so intake-based
    // levels such as Mg 1 become 0.
    auto r = animal(*s_db, "Lv", std::nullopt, 2.0, 95);
    EXPECT_EQ(r->DMIAdj(), 0);
    EXPECT_TRUE(dialogs.reported("DMIAdj[Property Get]"));
    EXPECT_EQ(r->Mg(1), 0.0);
}

TEST_F(RequirementTest, LoadWithoutRowForgetsThePreviousAnimal)
{
    auto r = animal(*s_db, "Lv", 1.5, 2.0, 95);
    ASSERT_TRUE(r->RowFound());
    // Reloading with a stage that has no row clears every field of the previous animal, with no
    // prompt.
    r->setStageID("NoSuchStage");
    r->Load();
    EXPECT_FALSE(r->RowFound());
    EXPECT_EQ(r->DMI(), 0);
    EXPECT_FALSE(r->EM());
    EXPECT_FALSE(r->Ca(1));
    EXPECT_TRUE(r->ADG().isEmpty());
    EXPECT_TRUE(dialogs.prompts.empty());
}

TEST_F(RequirementTest, IdsAreBoundNotJoinedIntoTheQuery)
{
    clsNRCSheep r;
    // The quote and OR text are matched literally as an ID, so no row is found and no error is
    // raised.
    r.setAnimalID("Ewe' OR '1'='1");
    r.setStageID("Maint");
    r.setWeightID("W50");
    r.Load();
    EXPECT_FALSE(r.RowFound());
    EXPECT_TRUE(dialogs.prompts.empty());
}

TEST_F(RequirementTest, Weight)
{
    clsNRCSheep r;
    // W10 reads 10 and W100 reads 100. An empty weight ID reads 0 and reports the failure.
    r.setWeightID("W10");
    EXPECT_EQ(r.Weight(), 10);
    r.setWeightID("W100");
    EXPECT_EQ(r.Weight(), 100);
    EXPECT_TRUE(dialogs.prompts.empty());
    r.setWeightID("");
    EXPECT_EQ(r.Weight(), 0);
    EXPECT_TRUE(dialogs.reported("Weight[Property Get]"));
}

TEST_F(RequirementTest, Labels)
{
    // An unknown ID gives an empty label. A stage label can depend on the current animal ID:
    // EweLamb and Ewe name different lambing-rate ranges. German has no labels, so both getters
    // return empty strings.
    clsNRCSheep r;
    clsGlobal g;
    EXPECT_EQ(r.AnimalLabel("EweLamb"), "Ewe Lamb");
    EXPECT_EQ(r.AnimalLabel("Ram"), "");
    EXPECT_EQ(r.StageLabel("LateGest130"), "Last 4 weeks gestation (130-150% lambing rate expected)");
    r.setAnimalID("EweLamb");
    EXPECT_EQ(r.StageLabel("LateGest130"), "Last 4 weeks gestation (130-175% lambing rate expected)");
    EXPECT_EQ(r.StageLabel("ReplRam"), "Replacement ram lamb");
    g.setLanguage("French");
    EXPECT_EQ(r.AnimalLabel("EweLamb"), "Agnelle");
    EXPECT_EQ(r.StageLabel("LateGest130"),
              QString::fromUtf8("Dernières 4 semaines de gestation (taux de prolificité prévu 130-175%)"));
    EXPECT_EQ(r.StageLabel("Finishing"), QString::fromUtf8("A l'engraissement (4 à 7 mois)"));
    r.setAnimalID("Ewe");
    EXPECT_EQ(r.StageLabel("LateGest130"),
              QString::fromUtf8("Dernières 4 semaines de gestation (taux de prolificité prévu 130-150%)"));
    g.setLanguage("German");
    EXPECT_EQ(r.AnimalLabel("Ewe"), "");
    EXPECT_EQ(r.StageLabel("Maint"), "");
    g.setLanguage("English");
}
