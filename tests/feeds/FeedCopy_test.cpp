// A copy made with CopyValuesFrom shares the stored values with its source
// until either writes: no write may ever show through the other record.
#include <gtest/gtest.h>

#include <memory>

#include "feeds/clsFeedSheep.h"

namespace {

// Sets every kind of value a feed holds, including IFN and the working quantities, which a copy is
// expected not to take.
std::unique_ptr<clsFeedSheep> fullFeed()
{
    auto f = std::make_unique<clsFeedSheep>();
    f->setFeedID(12);
    f->setFeedType("Forage");
    f->setIsActive(1);
    f->setFilter("Default");
    f->setDMPerc(88.5);
    f->setDateCreated(QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
    f->setRefusal(5);
    f->setCost(0.125);
    // Giving each nutrient 1.5 plus its enum value makes every nutrient distinct, so a value
    // landing in the wrong nutrient would show.
    for (FeedNutrient n : AllFeedNutrients)
        f->setNutrient(n, 1.5 + int(n));
    f->setMemo(QString("note"));
    f->setDescs("English", "Hay");
    f->setDescs("French", "Foin");
    f->setIFN("1-00-000");
    f->setQtyDM(1.2);
    f->setPropIntake(0.6);
    f->setPropFltIntake(0.7);
    return f;
}

// Checks only the values a copy takes, so it fits both the source and its copies; IFN and the
// quantities are checked apart.
void expectValuesOfFullFeed(const clsFeedSheep &f)
{
    EXPECT_EQ(f.FeedID(), 12);
    EXPECT_EQ(f.FeedType(), "Forage");
    EXPECT_EQ(f.IsActive(), 1);
    EXPECT_EQ(f.Filter(), "Default");
    EXPECT_EQ(f.DMPerc(), 88.5);
    EXPECT_EQ(f.DateCreated(), QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
    EXPECT_EQ(f.Refusal(), 5);
    EXPECT_EQ(f.Cost(), Money::fromDouble(0.125));
    for (FeedNutrient n : AllFeedNutrients)
        EXPECT_EQ(f.Nutrient(n), 1.5 + int(n)) << feedNutrientInfo(n).member;
    EXPECT_EQ(f.Memo(), QString("note"));
    EXPECT_EQ(f.Descs("English"), "Hay");
    EXPECT_EQ(f.Descs("French"), "Foin");
}

} // namespace

TEST(FeedCopy, TakesTheStoredValuesButNotIfnQuantitiesOrSnapshot)
{
    const auto source = fullFeed();
    clsFeedSheep copy;
    copy.CopyValuesFrom(*source);
    expectValuesOfFullFeed(copy);
    // IFN, the three working quantities and the snapshot are left at a new record's defaults
    // rather than copied.
    EXPECT_TRUE(copy.IFN().isEmpty());
    EXPECT_EQ(copy.QtyDM(), 0);
    EXPECT_EQ(copy.PropIntake(), 0);
    EXPECT_EQ(copy.PropFltIntake(), 0);
    EXPECT_TRUE(copy.OriginalDataString().isEmpty());
    EXPECT_EQ(copy.DescLanguages(), (std::vector<QString>{"English", "French"}));
}

TEST(FeedCopy, WritesToTheCopyLeaveTheSourceAlone)
{
    const auto source = fullFeed();
    clsFeedSheep copy;
    copy.CopyValuesFrom(*source);
    // Each write below touches a different kind of value, whether quantity, nutrient, flag, text,
    // money, memo or name, so that any kind still shared with the source would show.
    copy.setQtyDM(0.4);
    copy.setPropIntake(0.2);
    copy.setCP(40);
    copy.setNutrient(FeedNutrient::Zn, std::nullopt);
    copy.setFeedID(99);
    copy.setFeedType("Energy");
    copy.setFilter("Ration");
    copy.setDMPerc(50);
    copy.setCost(Money::fromDouble(2));
    copy.setMemo(std::nullopt);
    copy.setDescs("English", "Other");
    EXPECT_EQ(copy.Descs("Spanish"), "");   // reading another language adds it to the copy only

    // After all those writes the source must still hold every value fullFeed gave it.
    expectValuesOfFullFeed(*source);
    EXPECT_EQ(source->IFN(), "1-00-000");
    EXPECT_EQ(source->QtyDM(), 1.2);
    EXPECT_EQ(source->PropIntake(), 0.6);
    EXPECT_EQ(source->DescLanguages(), (std::vector<QString>{"English", "French"}));
    EXPECT_EQ(copy.CP(), 40);
    EXPECT_EQ(copy.Descs("English"), "Other");
}

TEST(FeedCopy, WritesToTheSourceLeaveTheCopiesAlone)
{
    auto source = fullFeed();
    clsFeedSheep first, second;
    first.CopyValuesFrom(*source);
    second.CopyValuesFrom(*source);
    // Writing to the source after two copies were taken must reach neither copy, and a write to
    // one copy must not reach the source.
    source->setEM(9);
    source->setDescs("French", "Paille");
    source->setRefusal(0);
    first.setCa(7);
    expectValuesOfFullFeed(second);
    EXPECT_EQ(first.EM(), 1.5 + int(FeedNutrient::EM));
    EXPECT_EQ(first.Descs("French"), "Foin");
    EXPECT_EQ(first.Refusal(), 5);
    EXPECT_EQ(source->Ca(), 1.5 + int(FeedNutrient::Ca));
    // The source going away leaves the copies whole.
    source.reset();
    // The copy's values outlive the record they were taken from.
    expectValuesOfFullFeed(second);
}

TEST(FeedCopy, NewRecordsShareNothingThatShowsThroughAWrite)
{
    clsFeedSheep a, b;
    a.setCP(12);
    a.setDescs("English", "Oats");
    a.setFeedType("Energy");
    // Two new records built side by side must not see each other's writes, even before either one
    // is ever copied.
    EXPECT_FALSE(b.CP().has_value());
    EXPECT_EQ(b.Descs("English"), "");
    EXPECT_TRUE(b.FeedType().isEmpty());
    clsFeedSheep c;
    EXPECT_FALSE(c.CP().has_value());
    // A new record starts with English and French name slots only.
    EXPECT_EQ(c.DescLanguages(), (std::vector<QString>{"English", "French"}));
}

TEST(FeedCopy, OnlyTheEnglishAndFrenchNamesAreTaken)
{
    auto source = fullFeed();
    // A third-language name on the source is not carried over to the copy.
    source->setDescs("Spanish", "Heno");
    clsFeedSheep copy;
    copy.CopyValuesFrom(*source);
    expectValuesOfFullFeed(copy);
    EXPECT_EQ(copy.DescLanguages(), (std::vector<QString>{"English", "French"}));
    copy.setCP(1);
    EXPECT_EQ(source->CP(), 1.5 + int(FeedNutrient::CP));
    // Reading the source's Spanish name after copying shows the source kept it.
    EXPECT_EQ(source->Descs("Spanish"), "Heno");
}
