/*
 * Tests mdlRationSignature::Build, which turns a sheep ration into one '|'-separated text so that
 * two rations can be compared as strings. The fixture stores the text of a reference ration with
 * two fixed feeds and one floating feed, built under English and metric settings, in `before`.
 * Each test builds a fresh ration, edits it or changes a setting, and compares the new text with
 * `before`. Together the tests pin down the field count, the rounding of each value, which fields
 * count as a change, and that language and units are read at each call.
 */
#include <gtest/gtest.h>

#include "feeds/clsFeedSheep.h"
#include "formulation/clsNRCSheep.h"
#include "formulation/clsRationSheep.h"
#include "foundation/clsGlobal.h"
#include "main_window/mdlRationSignature.h"
#include "support/TestEnv.h"

namespace {

// Builds a feed with every tested field set; all three feeds share id 7, so only their type and
// descriptions differ.
std::shared_ptr<clsFeedSheep> feed(const QString &type, const QString &english, const QString &french)
{
    auto f = std::make_shared<clsFeedSheep>();
    f->setFeedID(7);
    f->setFilter("Ration");
    f->setFeedType(type);
    f->setDescs("English", english);
    f->setDescs("French", french);
    // The quantities carry five decimals so that the rounding cases can move a digit below the
    // precision the signature keeps; the expected prefix shows PropIntake as 0.6173 and DMPerc as
    // 88.12.
    f->setQtyDM(1.23456);
    f->setPropIntake(0.61728);
    f->setDMPerc(88.123);
    f->setRefusal(5);
    f->setCost(Money::fromRaw(1234));
    f->setCP(12.345);
    f->setEM(2.5);
    f->setMemo(QStringLiteral("note"));
    return f;
}

// Mineral is added before Energy, and the expected prefix starts with Mineral, so fixed feeds
// appear in the order they were added.
std::shared_ptr<clsRationSheep> ration()
{
    auto r = std::make_shared<clsRationSheep>();
    r->Animal()->setAnimalID("Ewe");
    r->Animal()->setStageID("Maint");
    r->Animal()->setWeightID("W50");
    r->FixFeeds()->Add("Mineral", feed("Mineral", "Salt", "Sel"));
    r->FixFeeds()->Add("Energy", feed("Energy", "Barley", "Orge"));
    r->FltFeeds()->Add("Forage", feed("Forage", "Hay", "Foin"));
    return r;
}

class RationSignature : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings are cleared first, and Build reads language and feed units from clsGlobal at
        // each call, so the reference must be taken only after both are set.
        ruvtest::TestEnv::clearSettings();
        clsGlobal g;
        g.setLanguage("English");
        g.setUnitFeedQty("Metric");
        before = mdlRationSignature::Build(*ration());
    }
    QString before;
};

} // namespace

TEST_F(RationSignature, ThirtyNineFieldsPerFeed)
{
    EXPECT_TRUE(before.startsWith("|Ration|Mineral|Salt|0.6173|88.12|5|"));
    // Each field is preceded by one '|': three feeds of 39 fields give 117 separators.
    EXPECT_EQ(before.count('|'), 3 * 39);
    clsGlobal g;
    g.setUnitFeedQty("Other");  // neither metric nor US: the seven unit fields are left out
    // Without the seven unit fields each feed keeps 32 fields, so 3 × 32 = 96 separators.
    EXPECT_EQ(mdlRationSignature::Build(*ration()).count('|'), 3 * 32);
}

TEST_F(RationSignature, WhatCountsAsAChange)
{
    struct Case
    {
        const char *what;
        std::function<void(clsRationSheep &)> edit;
        bool changed;
    };
    // The Mineral fixed feed is the first feed written into the signature.
    auto first = [](clsRationSheep &r) { return r.FixFeeds()->Item("Mineral"); };
    // A change in the fifth decimal of QtyDM or PropIntake, or the third decimal of CP, stays
    // below the rounding and gives the same text. TDN and DE are never set by feed(), so setting
    // them to 0 is written like their absence. Feed id, animal weight and ration name are not part
    // of the text. The memo case counts as a change because the reference memo is "note".
    const Case cases[] = {
        {"nothing", [](clsRationSheep &) {}, false},
        {"quantity changed", [&](clsRationSheep &r) { first(r)->setQtyDM(1.3); }, true},
        {"fifth decimal of QtyDM", [&](clsRationSheep &r) { first(r)->setQtyDM(1.23459); }, false},
        {"fifth decimal of PropIntake", [&](clsRationSheep &r) { first(r)->setPropIntake(0.61731); }, false},
        {"third decimal of CP", [&](clsRationSheep &r) { first(r)->setCP(12.3449); }, false},
        {"second decimal of CP", [&](clsRationSheep &r) { first(r)->setCP(12.36); }, true},
        {"absent to 0", [&](clsRationSheep &r) { first(r)->setTDN(0.0); }, false},
        {"absent DE to 0", [&](clsRationSheep &r) { first(r)->setDE(0.0); }, false},
        {"memo", [&](clsRationSheep &r) { first(r)->setMemo(QStringLiteral("other")); }, true},
        {"absent memo equals empty", [&](clsRationSheep &r) {
             for (auto &kv : *r.FixFeeds()) kv.second->setMemo(std::nullopt);
             for (auto &kv : *r.FltFeeds()) kv.second->setMemo(std::nullopt);
         }, true},
        {"fixed feeds in another order", [](clsRationSheep &r) {
             // The new dictionary holds the same feed objects added in reverse order, so only the
             // order differs.
             auto d = std::make_shared<clsRationSheep::FeedDict>();
             d->Add("Energy", r.FixFeeds()->Item("Energy"));
             d->Add("Mineral", r.FixFeeds()->Item("Mineral"));
             r.setFixFeeds(d);
         }, true},
        {"feed ids, animal and name", [&](clsRationSheep &r) {
             first(r)->setFeedID(99);
             r.Animal()->setWeightID("W60");
             r.setRationName("Other.rvr");
         }, false},
        {"filter", [&](clsRationSheep &r) { first(r)->setFilter("User"); }, true},
    };
    // Each case starts from a fresh ration so that edits from earlier cases never add up.
    for (const Case &c : cases) {
        auto r = ration();
        c.edit(*r);
        // A case passes when "the text differs from before" matches its changed flag.
        EXPECT_EQ(mdlRationSignature::Build(*r) != before, c.changed) << c.what;
    }
    // An absent memo and an empty one give the same field.
    auto a = ration(), b = ration();
    // Only the fixed feeds differ, a with no memo and b with an empty one; the floating feed keeps
    // "note" in both, so equal texts show that the two memo states are written alike.
    for (auto *r : {a.get(), b.get()})
        for (auto &kv : *r->FixFeeds())
            kv.second->setMemo(r == a.get() ? std::optional<QString>() : std::optional<QString>(QString()));
    EXPECT_EQ(mdlRationSignature::Build(*a), mdlRationSignature::Build(*b));
}

TEST_F(RationSignature, LanguageAndUnitsAreReadAtTheCall)
{
    clsGlobal g;
    g.setLanguage("French");
    // Switching to French changes the text, because feed descriptions follow the language in force
    // at the call.
    EXPECT_NE(mdlRationSignature::Build(*ration()), before);
    g.setLanguage("English");
    g.setUnitFeedQty("US");
    EXPECT_NE(mdlRationSignature::Build(*ration()), before);
    g.setUnitFeedQty("Metric");
    // Back on English and metric, the text equals the reference again, so no earlier call leaves
    // state behind.
    EXPECT_EQ(mdlRationSignature::Build(*ration()), before);
    // A ration without feeds gives the empty text.
    EXPECT_EQ(mdlRationSignature::Build(clsRationSheep()), QString());
}
