// The as-fed rule on the tabs: lignin (a share of NDF) and digestible protein
// (a share of crude protein) read the same as fed as on a dry-matter basis,
// whatever the dry matter; their neighbours, amounts per weight of dry
// matter, follow it. And where a refresh of the as-fed column leaves the
// current cell on every tab.
#include "NutrientTabFixture.h"

using namespace nutrienttabs;
using namespace mdlCtlShared;

namespace {

class NutrientTabsAsFed : public TabFixture
{
};

// A row of a tab with its stored value, as the tab shows it.
struct RowCase
{
    Tab tab;
    FeedNutrient nutrient;
    int row;
    double stored;
    const char *dm;   // the dry-matter cell
};

// Dry matter (100, 90.75, 40) × lignin on the energy tab and digestible
// protein on the protein tab × an edit in each value column, then a change of
// dry matter: the as-fed cell shows the dry-matter value, an as-fed edit sets
// the dry-matter value to the typed figure, and the dry matter changes nothing.
TEST_F(NutrientTabsAsFed, SharesOfAnotherNutrientReadTheSameAsFed)
{
    const RowCase rows[] = {
        {Energy, FeedNutrient::Li, 4, 17.62, "17.62"},
        {Protein, FeedNutrient::DP, 2, 65.5, "65.50"},
    };
    const double dryMatters[] = {100, 90.75, 40};
    for (const RowCase &r : rows) {
        for (double dmPerc : dryMatters) {
            SCOPED_TRACE(QString("tab %1 row %2 at %3 % DM").arg(int(r.tab)).arg(r.row).arg(dmPerc).toStdString());
            LocaleScope locale(localeFor("English"));
            open(r.tab);
            auto feed = show("Forage", dmPerc, {{r.nutrient, r.stored}});
            EXPECT_EQ(cell(r.row, ColDM), r.dm);
            EXPECT_EQ(cell(r.row, ColAsFed), r.dm);

            // Typed in the dry-matter column: the as-fed cell repeats the rounded figure.
            type(r.row, ColDM, "12.344");
            EXPECT_EQ(cell(r.row, ColDM), "12.34");
            EXPECT_EQ(cell(r.row, ColAsFed), "12.34");
            tab->SaveGUIToObject(*feed);
            EXPECT_EQ(feed->Nutrient(r.nutrient), OptDouble(12.34));

            // Typed in the as-fed column: the typed figure is the dry-matter
            // value (two decimals), not divided by the dry matter.
            type(r.row, ColAsFed, "11.456");
            EXPECT_EQ(cell(r.row, ColAsFed), "11.456");
            EXPECT_EQ(cell(r.row, ColDM), "11.46");
            tab->SaveGUIToObject(*feed);
            EXPECT_EQ(feed->Nutrient(r.nutrient), OptDouble(11.46));

            // A change of dry matter alone leaves both cells as they are.
            for (double other : dryMatters) {
                feed->setDMPerc(other);
                tab->RefreshDMPerc();
                EXPECT_EQ(cell(r.row, ColDM), "11.46") << other;
                EXPECT_EQ(cell(r.row, ColAsFed), "11.46") << other;
            }
            // Shown again from the feed, at the last dry matter.
            tab->DisplayFeed();
            EXPECT_EQ(cell(r.row, ColDM), "11.46");
            EXPECT_EQ(cell(r.row, ColAsFed), "11.46");
        }
    }
}

// The case: lignin 17.62 %NDF at 90.75 % dry matter reads 17.62 as
// fed, not 15.99, while NDF beside it (an amount of the feed) follows the dry matter.
TEST_F(NutrientTabsAsFed, LigninOfAPublishedFeedAsFed)
{
    LocaleScope locale(localeFor("English"));
    open(Energy);
    show("Forage", 90.75, {{FeedNutrient::Li, 17.62}, {FeedNutrient::NDF, 40}});
    EXPECT_EQ(cell(4, ColAsFed), "17.62");
    EXPECT_EQ(cell(6, ColAsFed), "36.30");
}

// A negative digestible protein (down to -5 is allowed) is no amount of the
// feed either: -2.00 reads -2.00 as fed at 88 % dry matter, not -1.76.
TEST_F(NutrientTabsAsFed, NegativeDigestibleProteinAsFed)
{
    LocaleScope locale(localeFor("English"));
    open(Protein);
    show("Forage", 88, {{FeedNutrient::CP, 2}, {FeedNutrient::DP, -2}});
    EXPECT_EQ(cell(1, ColAsFed), "1.76");
    EXPECT_EQ(cell(2, ColDM), "-2.00");
    EXPECT_EQ(cell(2, ColAsFed), "-2.00");
}

// The neighbouring rows, amounts per weight of dry matter, keep following the
// dry matter in both edit columns and on a change of dry matter: the rule
// tells the rows apart, not the tab.
TEST_F(NutrientTabsAsFed, AmountsOfTheFeedFollowTheDryMatter)
{
    struct Case
    {
        RowCase row;
        double dmPerc;
        const char *asFed;          // the stored value as fed
        const char *typedAsFed;     // typed in the as-fed column ...
        const char *dmOfTyped;      // ... gives this dry-matter value
    };
    const Case cases[] = {
        {{Energy, FeedNutrient::NDF, 6, 40, "40.00"}, 100, "40.00", "20", "20.00"},
        {{Energy, FeedNutrient::NDF, 6, 40, "40.00"}, 90.75, "36.30", "18.15", "20.00"},
        {{Energy, FeedNutrient::NDF, 6, 40, "40.00"}, 40, "16.00", "8", "20.00"},
        {{Protein, FeedNutrient::CP, 1, 20, "20.00"}, 100, "20.00", "10", "10.00"},
        {{Protein, FeedNutrient::CP, 1, 20, "20.00"}, 90.75, "18.15", "9.075", "10.00"},
        {{Protein, FeedNutrient::CP, 1, 20, "20.00"}, 40, "8.00", "4", "10.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("tab %1 row %2 at %3 % DM").arg(int(c.row.tab)).arg(c.row.row).arg(c.dmPerc).toStdString());
        LocaleScope locale(localeFor("English"));
        open(c.row.tab);
        auto feed = show("Forage", 100, {{c.row.nutrient, c.row.stored}});
        EXPECT_EQ(cell(c.row.row, ColAsFed), c.row.dm);
        feed->setDMPerc(c.dmPerc);
        tab->RefreshDMPerc();
        EXPECT_EQ(cell(c.row.row, ColDM), c.row.dm);
        EXPECT_EQ(cell(c.row.row, ColAsFed), c.asFed);
        type(c.row.row, ColAsFed, c.typedAsFed);
        EXPECT_EQ(cell(c.row.row, ColDM), c.dmOfTyped);
        type(c.row.row, ColDM, c.row.dm);
        EXPECT_EQ(cell(c.row.row, ColAsFed), c.asFed);
    }
}

// The as-fed cell comes from the figures shown: the dry-matter cell's two
// decimals (per lb where the row is per lb) and the dry matter to two
// decimals; the feed report prints the same computation. Shown from the
// feed, typed into the dry-matter cell and refreshed after a change of dry
// matter, it reads the same, a half rounding away from zero.
TEST_F(NutrientTabsAsFed, AsFedComesFromTheShownFigures)
{
    struct Case
    {
        Tab tab;
        FeedNutrient nutrient;
        int row;
        const char *feedQty;
        double stored, dmPerc;
        const char *dm, *asFed;
    };
    const Case cases[] = {
        {Energy, FeedNutrient::ADF, 5, "Metric", 31.656, 33.657, "31.66", "10.66"},  // not 31.656 x 33.657 %: 10.65
        {Energy, FeedNutrient::ADF, 5, "Metric", 2.186, 31.275, "2.19", "0.69"},    // 2.19 x 31.28 %, not 31.275 %
        {Energy, FeedNutrient::ADF, 5, "Metric", 2.05, 50, "2.05", "1.03"},         // 1.0249999... in binary
        {Energy, FeedNutrient::DE, 2, "US", 2.636, 31.275, "1.20", "0.38"},         // 1.20 Mcal/lb x 31.28 %
        {Vitamin, FeedNutrient::VitE, 3, "US", 4.52, 50, "2.05", "1.03"},           // 2.05 IU/lb x 50 %
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(feedNutrientInfo(c.nutrient).member) + " " + c.feedQty);
        LocaleScope locale(localeFor("English"));
        settings("English", c.feedQty, "Metric");
        open(c.tab);
        auto feed = show("Forage", c.dmPerc, {{c.nutrient, c.stored}});
        EXPECT_EQ(cell(c.row, ColDM), c.dm);
        EXPECT_EQ(cell(c.row, ColAsFed), c.asFed);
        type(c.row, ColDM, c.dm);
        EXPECT_EQ(cell(c.row, ColAsFed), c.asFed) << "typed";
        feed->setDMPerc(100);
        tab->RefreshDMPerc();
        EXPECT_EQ(cell(c.row, ColAsFed), c.dm) << "at 100 %";
        feed->setDMPerc(c.dmPerc);
        tab->RefreshDMPerc();
        EXPECT_EQ(cell(c.row, ColAsFed), c.asFed) << "refreshed";
    }
}

// After a change of dry matter alone, every tab leaves its current cell on
// the last row's as-fed cell, wherever it was, in both looks; so does showing
// a feed, which refreshes the as-fed column too.
TEST_F(NutrientTabsAsFed, RefreshLeavesTheCurrentCellOnTheLastAsFedCell)
{
    LocaleScope locale(localeFor("English"));
    for (size_t i = 0; i < NutrientTabCatalog().size(); ++i) {
        for (const char *mode : {"Edit", "Locked"}) {
            SCOPED_TRACE(std::string(NutrientTabCatalog()[i].instanceName) + " " + mode);
            open(Tab(i));
            auto feed = show("Forage", 90.75);
            tab->setDisplayMode(mode);
            tab->RefreshDisplay();
            const int last = grid().Rows() - 1;
            auto expectLastAsFed = [&](const char *after) {
                EXPECT_EQ(grid().Row(), last) << after;
                EXPECT_EQ(grid().Col(), ColAsFed) << after;
                EXPECT_EQ(grid().currentIndex(), grid().model()->index(last, ColAsFed)) << after;
            };
            auto moveAway = [&] {
                grid().setRow(1);
                grid().setCol(ColDM);
                ASSERT_EQ(grid().currentIndex(), grid().model()->index(1, ColDM));
            };

            moveAway();
            feed->setDMPerc(40);
            tab->RefreshDMPerc();
            expectLastAsFed("RefreshDMPerc");

            moveAway();
            tab->DisplayFeed();
            expectLastAsFed("DisplayFeed");
        }
    }
}

} // namespace
