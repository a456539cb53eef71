#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "feeds/clsFeedSheep.h"
#include "foundation/clsDataProvider.h"
#include "platform/Failure.h"
#include "platform/VbFormat.h"
#include "support/TempFeedDb.h"
#include "support/TestEnv.h"

namespace {

// Every named nutrient accessor, to check them against the catalogue.
struct NamedAccessor
{
    FeedNutrient id;
    OptDouble (clsFeedSheep::*get)() const;
    void (clsFeedSheep::*set)(OptDouble);
};

const NamedAccessor kAccessors[] = {
    {FeedNutrient::TDN, &clsFeedSheep::TDN, &clsFeedSheep::setTDN},
    {FeedNutrient::DE, &clsFeedSheep::DE, &clsFeedSheep::setDE},
    {FeedNutrient::EM, &clsFeedSheep::EM, &clsFeedSheep::setEM},
    {FeedNutrient::CP, &clsFeedSheep::CP, &clsFeedSheep::setCP},
    {FeedNutrient::DP, &clsFeedSheep::DP, &clsFeedSheep::setDP},
    {FeedNutrient::ADF, &clsFeedSheep::ADF, &clsFeedSheep::setADF},
    {FeedNutrient::NDF, &clsFeedSheep::NDF, &clsFeedSheep::setNDF},
    {FeedNutrient::Li, &clsFeedSheep::Li, &clsFeedSheep::setLi},
    {FeedNutrient::Ca, &clsFeedSheep::Ca, &clsFeedSheep::setCa},
    {FeedNutrient::P, &clsFeedSheep::P, &clsFeedSheep::setP},
    {FeedNutrient::Mg, &clsFeedSheep::Mg, &clsFeedSheep::setMg},
    {FeedNutrient::Cl, &clsFeedSheep::Cl, &clsFeedSheep::setCl},
    {FeedNutrient::K, &clsFeedSheep::K, &clsFeedSheep::setK},
    {FeedNutrient::Na, &clsFeedSheep::Na, &clsFeedSheep::setNa},
    {FeedNutrient::S, &clsFeedSheep::S, &clsFeedSheep::setS},
    {FeedNutrient::Co, &clsFeedSheep::Co, &clsFeedSheep::setCo},
    {FeedNutrient::Cu, &clsFeedSheep::Cu, &clsFeedSheep::setCu},
    {FeedNutrient::Mo, &clsFeedSheep::Mo, &clsFeedSheep::setMo},
    {FeedNutrient::I, &clsFeedSheep::I, &clsFeedSheep::setI},
    {FeedNutrient::F, &clsFeedSheep::F, &clsFeedSheep::setF},
    {FeedNutrient::Fe, &clsFeedSheep::Fe, &clsFeedSheep::setFe},
    {FeedNutrient::Mn, &clsFeedSheep::Mn, &clsFeedSheep::setMn},
    {FeedNutrient::Se, &clsFeedSheep::Se, &clsFeedSheep::setSe},
    {FeedNutrient::Zn, &clsFeedSheep::Zn, &clsFeedSheep::setZn},
    {FeedNutrient::VitA, &clsFeedSheep::VitA, &clsFeedSheep::setVitA},
    {FeedNutrient::VitD, &clsFeedSheep::VitD, &clsFeedSheep::setVitD},
    {FeedNutrient::VitE, &clsFeedSheep::VitE, &clsFeedSheep::setVitE},
    {FeedNutrient::Starch, &clsFeedSheep::Starch, &clsFeedSheep::setStarch},
    {FeedNutrient::Fat, &clsFeedSheep::Fat, &clsFeedSheep::setFat},
    {FeedNutrient::Ash, &clsFeedSheep::Ash, &clsFeedSheep::setAsh},
};

} // namespace

TEST(FeedRecord, NewRecordHoldsNothing)
{
    clsFeedSheep f;
    EXPECT_EQ(f.FeedID(), 0);
    EXPECT_EQ(f.DMPerc(), 0);
    EXPECT_EQ(f.Cost(), Money());
    EXPECT_EQ(f.Refusal(), 0);
    EXPECT_EQ(f.IsActive(), 0);
    EXPECT_TRUE(f.FeedType().isEmpty());
    EXPECT_TRUE(f.Filter().isEmpty());
    EXPECT_TRUE(f.IFN().isEmpty());
    EXPECT_FALSE(f.DateCreated().isValid());
    EXPECT_FALSE(f.Memo().has_value());
    for (FeedNutrient n : AllFeedNutrients)
        EXPECT_FALSE(f.Nutrient(n).has_value()) << feedNutrientInfo(n).member;
    EXPECT_EQ(f.PropIntake(), 0);
    EXPECT_EQ(f.PropFltIntake(), 0);
    EXPECT_EQ(f.QtyDM(), 0);
    EXPECT_EQ(f.DescLanguages(), (std::vector<QString>{"English", "French"}));
    EXPECT_EQ(f.Descs("English"), "");
    EXPECT_EQ(f.Descs("French"), "");
    EXPECT_TRUE(f.OriginalDataString().isEmpty());
}

TEST(FeedRecord, ReadingAnotherLanguageAddsItAfterTheTwo)
{
    clsFeedSheep f;
    EXPECT_EQ(f.Descs("German"), "");
    EXPECT_EQ(f.Descs("french"), ""); // keys compare exactly
    f.setDescs("French", "Foin");
    EXPECT_EQ(f.DescLanguages(), (std::vector<QString>{"English", "French", "German", "french"}));
    EXPECT_EQ(f.Descs("French"), "Foin");
}

TEST(FeedRecord, NamedNutrientsAndTheCatalogueAgree)
{
    ASSERT_EQ(std::size(kAccessors), size_t(FeedNutrientCount));
    clsFeedSheep f;
    for (const NamedAccessor &a : kAccessors) {
        const double v = 1.0 + int(a.id) * 0.3456;
        (f.*a.set)(v);
        EXPECT_EQ(f.Nutrient(a.id), v) << feedNutrientInfo(a.id).member; // no rounding in the record
        f.setNutrient(a.id, std::nullopt);
        EXPECT_FALSE((f.*a.get)().has_value()) << feedNutrientInfo(a.id).member; // absent stays absent
        (f.*a.set)(0.0);
        EXPECT_EQ((f.*a.get)(), OptDouble(0.0));
        EXPECT_EQ(feedNutrientByMember(QString::fromLatin1(feedNutrientInfo(a.id).member)), a.id);
    }
    EXPECT_EQ(feedNutrientByColumn(u"Lignin"), FeedNutrient::Li);
    EXPECT_FALSE(feedNutrientByColumn(u"Li").has_value());
    EXPECT_FALSE(feedNutrientByMember(u"cp").has_value());
    // The six per-kilogram values are the ones the US unit setting shows per pound.
    int perKg = 0;
    for (const FeedNutrientInfo &n : FeedNutrientTable)
        perKg += n.perKg;
    EXPECT_EQ(perKg, 5); // DE, EM, VitA, VitD, VitE (with Cost, six)
}

// The as-fed rule: digestible protein and lignin, shares of another nutrient
// (CP, NDF), keep their dry-matter value as fed; every other nutrient is an
// amount per weight of dry matter, diluted by the feed's water.
TEST(FeedRecord, AsFedRuleOfTheCatalogue)
{
    for (FeedNutrient n : AllFeedNutrients) {
        SCOPED_TRACE(feedNutrientInfo(n).member);
        const bool share = n == FeedNutrient::DP || n == FeedNutrient::Li;
        EXPECT_EQ(feedNutrientIsShareOfNutrient(n), share);
        for (double dmPerc : {100.0, 90.75, 40.0}) {
            EXPECT_EQ(feedNutrientAsFedPerc(n, dmPerc), share ? 100.0 : dmPerc);
            EXPECT_EQ(feedNutrientAsFed(n, 17.62, dmPerc), OptDouble(share ? 17.62 : 17.62 * dmPerc / 100));
            EXPECT_EQ(feedNutrientAsFed(n, -2.0, dmPerc), OptDouble(share ? -2.0 : -2.0 * dmPerc / 100));
            EXPECT_FALSE(feedNutrientAsFed(n, std::nullopt, dmPerc).has_value());
        }
    }
    static_assert(feedNutrientAsFed(FeedNutrient::Li, 17.62, 90.75) == 17.62);
}

// The as-fed figure the feed library shows (and the feed report prints) is
// worked out from the figures shown beside it: the dry-matter value and the
// dry matter, each to two decimals, halves away from zero; then the as-fed
// rule. Where that parts from the stored values' product, and where the
// product lands on a half, the "0.00" text shows which way it went.
TEST(FeedRecord, AsFedFromTheShownFigures)
{
    struct Case
    {
        FeedNutrient nutrient;
        OptDouble dm;
        double dmPerc;
        const char *asFed;      // "0.00" text; empty for absent
        const char *fromStored; // what the stored figures give
    };
    const Case cases[] = {
        {FeedNutrient::ADF, 31.656, 33.657, "10.66", "10.65"},   // 31.66 x 33.66 %
        {FeedNutrient::Fat, 3.641, 35.848, "1.30", "1.31"},      // 3.64 x 35.85 %
        {FeedNutrient::Fe, 951.066, 90.749, "863.10", "863.08"}, // 951.07 x 90.75 %
        {FeedNutrient::ADF, 2.186, 31.275, "0.69", "0.68"},      // the dry matter a half: 31.28
        {FeedNutrient::ADF, 2.05, 50, "1.03", "1.03"},           // 1.025, below the half in binary
        {FeedNutrient::Fat, 0.25, 50, "0.13", "0.13"},           // 0.125, an exact half
        {FeedNutrient::DP, 65.456, 40, "65.46", "65.46"},        // a share keeps its shown figure
        {FeedNutrient::DP, -2.004, 40, "-2.00", "-2.00"},
        {FeedNutrient::Li, 17.624, 40, "17.62", "17.62"},
        {FeedNutrient::CP, std::nullopt, 40, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(feedNutrientInfo(c.nutrient).member) + " " + c.asFed);
        const QLocale C = QLocale::c();
        EXPECT_EQ(VbFormat::Format(feedNutrientAsFedShown(c.nutrient, c.dm, c.dmPerc), "0.00", C), c.asFed);
        EXPECT_EQ(VbFormat::Format(feedNutrientAsFed(c.nutrient, c.dm, c.dmPerc), "0.00", C), c.fromStored);
        // The nutrient-free form serves an edit of the dry-matter cell.
        if (!feedNutrientIsShareOfNutrient(c.nutrient))
            EXPECT_EQ(feedAsFedShown(c.dm, c.dmPerc), feedNutrientAsFedShown(c.nutrient, c.dm, c.dmPerc));
    }
    // The dry matter as the field shows it, decimal halves away from zero
    // (Qt's own spin box rounding gives 31.27 for 31.275, held as 31.27499...).
    const std::pair<double, double> dryMatters[] = {{33.657, 33.66}, {90.749, 90.75}, {31.275, 31.28},
                                                    {45.625, 45.63}, {88.3, 88.3}};
    for (const auto &d : dryMatters)
        EXPECT_EQ(feedDMPercShown(d.first), d.second) << d.first;
    EXPECT_EQ(feedNutrientAsRead(951.066), OptDouble(951.07));
    EXPECT_FALSE(feedNutrientAsRead(std::nullopt).has_value());
}

TEST(FeedRecord, CalciumToPhosphorus)
{
    struct Case { OptDouble ca, p, cap; };
    const Case cases[] = {
        {0.8, 0.4, 2.0},
        {0.8, std::nullopt, std::nullopt},
        {0.8, 0.0, std::nullopt},
        {0.8, -0.1, std::nullopt},
        {std::nullopt, 0.4, std::nullopt},
        {0.0, 0.3, 0.0},
    };
    for (const Case &c : cases) {
        clsFeedSheep f;
        f.setCa(c.ca);
        f.setP(c.p);
        EXPECT_EQ(f.CaP(), c.cap);
    }
}

TEST(FeedRecord, AsFedQuantityAndShare)
{
    clsFeedSheep f;
    f.setQtyDM(1.5);
    f.setDMPerc(50);
    EXPECT_DOUBLE_EQ(f.QtyTQS(), 3.0);
    f.setDMPerc(100);
    EXPECT_DOUBLE_EQ(f.QtyTQS(), 1.5);

    f.setQtyDM(0.5);
    f.setDMPerc(50);
    EXPECT_DOUBLE_EQ(f.PropTQS(4), 0.25);
    EXPECT_THROW(f.PropTQS(0), Failure);
    f.setDMPerc(0);
    try {
        (void)f.QtyTQS();
        FAIL() << "a dry matter of 0 must fail";
    } catch (const Failure &e) {
        EXPECT_EQ(e.number, 11);
    }
    EXPECT_THROW(f.PropTQS(4), Failure);
}

TEST(FeedRecord, CostKeepsFourDecimals)
{
    clsFeedSheep f;
    f.setCost(0.123456);
    EXPECT_EQ(f.Cost().raw(), 1235);
    f.setCost(-0.00005);
    EXPECT_EQ(f.Cost().raw(), -1);
    f.setCost(OptDouble());
    EXPECT_EQ(f.Cost(), Money());
    f.setCost(Money::fromRaw(42));
    EXPECT_EQ(f.Cost().raw(), 42);
    EXPECT_THROW(f.setCost(std::nan("")), Failure);
    EXPECT_THROW(f.setCost(1e300), Failure);
    EXPECT_EQ(f.Cost().raw(), 42); // a failed write changes nothing
}

TEST(FeedRecord, RecordsAreSharedObjects)
{
    auto feed = std::make_shared<clsFeedSheep>();
    auto other = feed;
    other->setPropIntake(0.25);
    other->setCP(11.0);
    EXPECT_EQ(feed->PropIntake(), 0.25);
    EXPECT_EQ(feed->CP(), OptDouble(11.0));
}

TEST(FeedRecord, EndingARecordClosesAHandedInConnection)
{
    ruvtest::TestEnv::clearSettings();
    ruvtest::TempFeedDb db;
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    auto provider = std::make_shared<clsDataProvider>();
    {
        clsFeedSheep f;
        f.setDataProvider(provider);
        f.setFeedID(1);
        f.Load();
        EXPECT_TRUE(provider->IsConnected());
    }
    EXPECT_FALSE(provider->IsConnected());
    // The caller's next query connects again.
    RowSet rs = provider->GetRecordset("SELECT COUNT(*) AS n FROM tbFeedNRC", 0, true);
    ASSERT_FALSE(rs.isNull());
    EXPECT_GT(rs.Integer("n"), 0);
}
