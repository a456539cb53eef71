// The floating feeds of the candidate rations share their stored values with
// the caller's candidates: an edit on either side must never show on the other.
#include <gtest/gtest.h>

#include "FormulationFixture.h"
#include "formulation/clsRationSheep.h"
#include "support/FeedDbSuite.h"

using namespace formtest;

namespace {

class EngineFeedCopies : public ruvtest::FeedDbSuite
{
protected:
    void SetUp() override
    {
        if (!s_db->isValid())
            GTEST_SKIP() << s_db->error().toStdString();
    }
    RecordingDialogs dialogs;
};

} // namespace

TEST_F(EngineFeedCopies, EditsOnACopyOrACandidateStayOnTheirSide)
{
    auto hay = feed(1, "Forage", 1.8, 10);
    hay->setDescs("English", "Hay");
    hay->setCa(0.5);
    auto straw = feed(2, "Forage", 1.6, 4);
    auto barley = feed(40, "Energy", 3.0, 9);
    auto soy = feed(70, "Protein", 2.8, 45);
    clsNRCEngineSheep e;
    e.setProgressFactory([] { return std::make_unique<NullProgress>(); });
    e.setAnimal(animal(*s_db, "Copies", 2, 4, 240));
    e.setForageFlt(candidates({hay, straw}));
    e.setEnergyFlt(candidates({barley}));
    e.setProteinFlt(candidates({soy}));
    const auto result = e.Balance();
    const QString triple = "Forage-Flt1|Energy-Flt40|Protein-Flt70|";
    const QString pair = "Forage-Flt1|Energy-Flt40|";
    ASSERT_TRUE(result->Exists(triple));
    ASSERT_TRUE(result->Exists(pair));
    clsFeedSheep &inTriple = *result->Item(triple)->FltFeeds()->Item("Forage");
    clsFeedSheep &inPair = *result->Item(pair)->FltFeeds()->Item("Forage");
    const double pairQty = inPair.QtyDM();
    ASSERT_GT(pairQty, 0);

    // A copy edited: the candidate and the other ration's copy keep theirs.
    inTriple.setCa(3);
    inTriple.setDescs("English", "Edited");
    inTriple.setQtyDM(5);
    EXPECT_EQ(hay->Ca(), 0.5);
    EXPECT_EQ(hay->Descs("English"), "Hay");
    EXPECT_EQ(hay->QtyDM(), 0);
    EXPECT_EQ(inPair.Ca(), 0.5);
    EXPECT_EQ(inPair.Descs("English"), "Hay");
    EXPECT_EQ(inPair.QtyDM(), pairQty);

    // The candidate edited (the feed library saved a change): the rations keep what they were built from.
    hay->setEM(2.5);
    hay->setDescs("English", "New hay");
    EXPECT_EQ(inPair.EM(), 1.8);
    EXPECT_EQ(inPair.Descs("English"), "Hay");
    EXPECT_EQ(inTriple.Descs("English"), "Edited");

    // The candidates going away leave every ration's feeds whole.
    e.setForageFlt(nullptr);
    hay.reset();
    EXPECT_EQ(inPair.Descs("English"), "Hay");
    EXPECT_EQ(result->Item(triple)->FltFeeds()->Item("Protein")->CP(), 45);
}
