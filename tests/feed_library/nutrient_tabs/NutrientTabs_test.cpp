/*
 * Tests the five nutrient tabs through TabFixture. Values are stored per kg of dry matter, and
 * with US feed quantities some rows show per lb. The tests check that only a cell the user edited
 * goes through that conversion, so untouched values come back exactly as stored. They also cover
 * validation on save and its localised bound messages, the as-fed column, the cell editor's typing
 * rules, the unit column that can never become current, the labels under each language and unit,
 * and the display modes and clearing.
 */
#include "NutrientTabFixture.h"
#include "support/TypedNumbers.h"

#include <cmath>
#include <vector>

using namespace nutrienttabs;
using namespace mdlCtlShared;

namespace {

// The figure shown per lb is the stored per-kg value divided by LB, and a typed per-lb figure is
// stored multiplied by it. For example, 3.01 per kg / LB = 1.365, shown as "1.37".
constexpr double LB = clsUnits::LbPerKg;

// A value for every nutrient whose per-lb figure does not convert back to
// itself: an untouched cell that gave back its two-decimal figure would show.
double awkward(FeedNutrient n) { return 3.01 + int(n); }

// Every nutrient gets an awkward value at 100 % dry matter, so each row is filled and any
// untouched cell that gave back its rounded text would change a value.
std::shared_ptr<clsFeedSheep> awkwardFeed(const QString &type)
{
    auto f = std::make_shared<clsFeedSheep>();
    f->setFeedType(type);
    f->setDMPerc(100);
    for (FeedNutrient n : AllFeedNutrients)
        f->setNutrient(n, awkward(n));
    return f;
}

class NutrientTabs : public TabFixture
{
};

} // namespace

TEST_F(NutrientTabs, InvalidValueMessagesAndBoundsInTabOrder)
{
    struct Cell
    {
        int row;
        const char *text;
    };
    struct Case
    {
        Tab tab;
        const char *language;
        const char *units;      // feed quantities; the bounds apply to the figure as shown
        const char *feedType;
        std::vector<Cell> cells;
        const char *message;    // nullptr: every row passes
        int failingRow;
    };
    // When several cells fail, only the first in row order gets a message box and the focus. For
    // example, DE 11 on row 2 is reported and the 101 on row 5 is not. Bounds apply to the figure
    // as shown: 9.5 passes per kg, but fails per lb against a maximum of 4. The feed type compares
    // exactly: "Mineral" makes metabolizable energy and crude protein optional, while "mineral"
    // does not.
    const Case cases[] = {
        // Energy: DE and ME at most 10 per kg and 4 per lb; ME at least 0.01, optional for a mineral feed.
        {Energy, "English", "Metric", "Forage", {{2, "9.5"}}, nullptr, 0},
        {Energy, "English", "US", "Forage", {{2, "9.5"}},
         "Invalid digestible energy value\r\n\r\nMinimum: 0\r\nMaximum: 4", 2},
        {Energy, "English", "US", "Forage", {{2, "4"}, {3, "4"}}, nullptr, 0},
        {Energy, "English", "Metric", "Forage", {{2, "10.01"}},
         "Invalid digestible energy value\r\n\r\nMinimum: 0\r\nMaximum: 10", 2},
        {Energy, "English", "Metric", "Forage", {{3, ""}},
         "Invalid metabolizable energy value\r\n\r\nMinimum: 0.01\r\nMaximum: 10", 3},
        {Energy, "French", "Metric", "Forage", {{3, ""}},
         "Énergie métabolisable non-valide\r\n\r\nMinimum: 0,01\r\nMaximum: 10", 3},
        {Energy, "English", "Metric", "Forage", {{3, "0"}},
         "Invalid metabolizable energy value\r\n\r\nMinimum: 0.01\r\nMaximum: 10", 3},
        {Energy, "English", "US", "Energy", {{3, "4.5"}},
         "Invalid metabolizable energy value\r\n\r\nMinimum: 0.01\r\nMaximum: 4", 3},
        {Energy, "English", "Metric", "Mineral", {{3, ""}}, nullptr, 0},
        {Energy, "English", "Metric", "Mineral", {{3, "0"}}, nullptr, 0},
        {Energy, "English", "Metric", "Forage", {{3, "0.01"}}, nullptr, 0},
        {Energy, "English", "Metric", "mineral", {{3, ""}},   // the feed type compares exactly
         "Invalid metabolizable energy value\r\n\r\nMinimum: 0.01\r\nMaximum: 10", 3},
        {Energy, "English", "Metric", "Forage", {{2, "11"}, {5, "101"}},
         "Invalid digestible energy value\r\n\r\nMinimum: 0\r\nMaximum: 10", 2},
        {Energy, "English", "Metric", "Forage", {{6, "100.01"}},
         "Invalid neutral detergent fibre value\r\n\r\nMinimum: 0\r\nMaximum: 100", 6},
        {Energy, "French", "Metric", "Forage", {{6, "abc"}},
         "Fibre détergent neutre non-valide\r\n\r\nMinimum: 0\r\nMaximum: 100", 6},
        {Energy, "English", "Metric", "Forage", {{1, ""}, {4, ""}, {7, ""}, {8, "100"}}, nullptr, 0},
        // Protein: CP required from 0.01 to 200 except for a mineral feed; DP optional from -5 to 200.
        {Protein, "English", "Metric", "Forage", {{1, ""}},
         "Invalid crude protein value\r\n\r\nMinimum: 0.01\r\nMaximum: 200", 1},
        {Protein, "French", "Metric", "Forage", {{1, ""}},
         "Protéine brute non-valide\r\n\r\nMinimum: 0,01\r\nMaximum: 200", 1},
        {Protein, "English", "Metric", "Forage", {{1, "0"}},
         "Invalid crude protein value\r\n\r\nMinimum: 0.01\r\nMaximum: 200", 1},
        {Protein, "English", "Metric", "Mineral", {{1, ""}}, nullptr, 0},
        {Protein, "English", "Metric", "Mineral", {{1, "0"}}, nullptr, 0},
        {Protein, "English", "US", "Protein", {{1, "150"}, {2, "-5"}}, nullptr, 0},
        {Protein, "English", "Metric", "Protein", {{1, "200.01"}},
         "Invalid crude protein value\r\n\r\nMinimum: 0.01\r\nMaximum: 200", 1},
        {Protein, "English", "Metric", "Forage", {{2, "200"}}, nullptr, 0},
        {Protein, "English", "Metric", "Forage", {{2, "-5.01"}},
         "Invalid digestible protein value\r\n\r\nMinimum: -5\r\nMaximum: 200", 2},
        {Protein, "French", "Metric", "Forage", {{2, "200.01"}},
         "Protéine digestible non-valide\r\n\r\nMinimum: -5\r\nMaximum: 200", 2},
        {Protein, "English", "Metric", "Forage", {{1, ""}, {2, "300"}},
         "Invalid crude protein value\r\n\r\nMinimum: 0.01\r\nMaximum: 200", 1},
        // Minerals: every row optional, 0 to 100.
        {Mineral, "English", "Metric", "Forage", {{1, "150"}, {8, "200"}},
         "Invalid calcium value\r\n\r\nMinimum: 0\r\nMaximum: 100", 1},
        {Mineral, "French", "Metric", "Forage", {{1, "150"}, {8, "200"}},
         "Calcium non-valide\r\n\r\nMinimum: 0\r\nMaximum: 100", 1},
        {Mineral, "English", "Metric", "Mineral", {{7, "-0.01"}},
         "Invalid sulfur value\r\n\r\nMinimum: 0\r\nMaximum: 100", 7},
        {Mineral, "French", "US", "Mineral", {{7, "-0.01"}}, "Soufre non-valide\r\n\r\nMinimum: 0\r\nMaximum: 100", 7},
        {Mineral, "English", "Metric", "Forage", {{8, "100.01"}},
         "Invalid ash value\r\n\r\nMinimum: 0\r\nMaximum: 100", 8},
        {Mineral, "English", "Metric", "Forage", {{1, "0"}, {2, ""}, {8, "100"}}, nullptr, 0},
        // Trace minerals: every row optional, 0 to 999999, whatever the feed type.
        {Oligo, "English", "Metric", "Forage", {{2, "-1"}},
         "Invalid copper value\r\n\r\nMinimum: 0\r\nMaximum: 999999", 2},
        {Oligo, "French", "Metric", "Forage", {{2, "-1"}}, "Cuivre non-valide\r\n\r\nMinimum: 0\r\nMaximum: 999999", 2},
        {Oligo, "English", "Metric", "Mineral", {{1, "999999.01"}, {9, "-1"}},
         "Invalid cobalt value\r\n\r\nMinimum: 0\r\nMaximum: 999999", 1},
        {Oligo, "English", "US", "Mineral", {{1, "0"}, {9, "999999"}}, nullptr, 0},
        {Oligo, "English", "Metric", "Forage",
         {{1, ""}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {6, ""}, {7, ""}, {8, ""}, {9, ""}}, nullptr, 0},
        // Vitamins: every row optional, 0 to 999999 as shown (per lb in US units).
        {Vitamin, "English", "Metric", "Forage", {{3, "999999.01"}},
         "Invalid vitamin e value\r\n\r\nMinimum: 0\r\nMaximum: 999999", 3},
        {Vitamin, "English", "US", "Mineral", {{3, "999999.01"}},
         "Invalid vitamin e value\r\n\r\nMinimum: 0\r\nMaximum: 999999", 3},
        {Vitamin, "French", "Metric", "Forage", {{3, "-0.01"}},
         "Vitamine E non-valide\r\n\r\nMinimum: 0\r\nMaximum: 999999", 3},
        {Vitamin, "English", "US", "Forage", {{1, "999999"}, {2, "0"}}, nullptr, 0},
        {Vitamin, "English", "Metric", "Forage", {{1, "-1"}},
         "Invalid provitamin a (carotene) value\r\n\r\nMinimum: 0\r\nMaximum: 999999", 1},
        {Vitamin, "French", "US", "Forage", {{1, "-1"}},
         "Provitamine A (Carotène) non-valide\r\n\r\nMinimum: 0\r\nMaximum: 999999", 1},
        {Vitamin, "English", "Metric", "Forage", {{2, "x"}},
         "Invalid vitamin d2 value\r\n\r\nMinimum: 0\r\nMaximum: 999999", 2},
    };
    for (const Case &c : cases) {
        const QString what = QString("tab %1, %2, %3, %4, first cell %5 '%6'")
                                 .arg(int(c.tab))
                                 .arg(c.language, c.units, c.feedType)
                                 .arg(c.cells.front().row)
                                 .arg(QString::fromUtf8(c.cells.front().text));
        SCOPED_TRACE(what.toStdString());
        // The locale decides the decimal separator in the messages (0,01 in French); the language
        // setting decides their words.
        LocaleScope locale(localeFor(c.language));
        settings(c.language, c.units, "Metric");
        open(c.tab);
        // Required rows hold a valid value unless the case says otherwise.
        auto feed = show(c.feedType, 100, {{FeedNutrient::EM, 2.5}, {FeedNutrient::CP, 10}});
        // setTextMatrix writes the text without the cell editor and its key filter, so texts such
        // as "abc" and "x" reach validation unchanged.
        for (const Cell &cell : c.cells)
            grid().setTextMatrix(cell.row, ColDM, QString::fromUtf8(cell.text));
        // Clears the message boxes recorded so far, so that the count below covers this validation
        // only.
        dialogs.clear();
        const bool valid = tab->ValidateOnSave();
        EXPECT_EQ(valid, c.message == nullptr);
        if (!c.message) {
            EXPECT_TRUE(dialogs.messages().isEmpty());
            continue;
        }
        // Exactly one message box, even when more than one cell fails.
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_EQ(dialogs.calls()[0].prompt, QString::fromUtf8(c.message));
        EXPECT_EQ(dialogs.calls()[0].title, "Ruvanta");
        EXPECT_EQ(dialogs.calls()[0].buttons, vb::vbOKOnly);
        // The failing dry-matter cell is current and in edit, its text as the user left it.
        EXPECT_EQ(grid().Row(), c.failingRow);
        EXPECT_EQ(grid().Col(), ColDM);
        ASSERT_NE(editor(c.failingRow, ColDM), nullptr);
        // The editor opens on the failing cell with the text the user left, ready to be corrected.
        EXPECT_EQ(editor(c.failingRow, ColDM)->text(), cell(c.failingRow, ColDM));
        // Nothing reached the feed.
        EXPECT_EQ(feed->EM(), OptDouble(2.5));
    }
}

TEST_F(NutrientTabs, UsRoundTripsConvertOnlyEditedCells)
{
    struct Case
    {
        Tab tab;
        const char *feedQty;
        const char *nutrientQty;
        FeedNutrient nutrient;
        int row;
        double stored;
        const char *shown;
        const char *unit;
        const char *typed;
        double saved;
    };
    const Case cases[] = {
        {Energy, "US", "Metric", FeedNutrient::DE, 2, 3.01, "1.37", "Mcal/lb", "1.37", 1.37 * LB},
        {Energy, "US", "US", FeedNutrient::EM, 3, 2.5, "1.13", "Mcal/lb", "1.2", 1.2 * LB},
        {Energy, "Metric", "US", FeedNutrient::DE, 2, 3.01, "3.01", "Mcal/kg", "3.014", 3.01},
        {Vitamin, "US", "Metric", FeedNutrient::VitA, 1, 1000, "453.59", "IU/lb", "453.59", 453.59 * LB},
        {Vitamin, "US", "Metric", FeedNutrient::VitE, 3, 100, "45.36", "IU/lb", "45.36", 45.36 * LB},
        {Vitamin, "US", "US", FeedNutrient::VitA, 1, 1000, "453.59", "IU/lb", "999999", 999999 * LB},
        {Oligo, "US", "US", FeedNutrient::Cu, 2, 12.5, "12.50", "ppm", "12.50", 12.5},
        {Oligo, "US", "Metric", FeedNutrient::Cu, 2, 12.5, "12.50", "mg/kg", "13", 13},
        {Protein, "US", "US", FeedNutrient::DP, 2, -2, "-2.00", "%CP", "-1", -1},
        {Mineral, "US", "US", FeedNutrient::Ca, 1, 0.8, "0.80", "%DM", "0.85", 0.85},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("tab %1, %2 typed %3").arg(int(c.tab)).arg(c.shown, c.typed).toStdString());
        LocaleScope locale(localeFor("English"));
        settings("English", c.feedQty, c.nutrientQty);
        open(c.tab);
        auto feed = awkwardFeed("Forage");
        feed->setNutrient(c.nutrient, c.stored);
        tab->setFeed(feed);
        tab->DisplayFeed();
        tab->setDisplayMode("Edit");
        tab->RefreshDisplay();
        EXPECT_EQ(cell(c.row, ColDM), c.shown);
        EXPECT_EQ(cell(c.row, ColUnit), c.unit);

        // Collected untouched, every value comes back exactly as stored, also into another record.
        clsFeedSheep other;
        // The record is fresh and holds no value, so an exact match shows that the tab kept the
        // stored value itself instead of reading it back from the rounded cell text.
        tab->SaveGUIToObject(other);
        EXPECT_EQ(other.Nutrient(c.nutrient), OptDouble(c.stored));
        tab->SaveGUIToObject(*feed);
        for (FeedNutrient n : AllFeedNutrients)
            EXPECT_EQ(feed->Nutrient(n), OptDouble(n == c.nutrient ? c.stored : awkward(n))) << feedNutrientInfo(n).member;

        // Typing makes this cell edited: its figure is now converted from the shown unit. The
        // Energy metric case types 3.014, which the cell rounds to 3.01 before it is collected.
        type(c.row, ColDM, c.typed);
        tab->SaveGUIToObject(*feed);
        ASSERT_TRUE(feed->Nutrient(c.nutrient).has_value());
        // Per-lb figures are multiplied back by LB: 1.37 typed becomes 3.0203, not the 3.01 that
        // was stored. ppm, %CP and %DM rows are stored as typed.
        EXPECT_DOUBLE_EQ(*feed->Nutrient(c.nutrient), c.saved);
        for (FeedNutrient n : AllFeedNutrients)
            if (n != c.nutrient)
                EXPECT_EQ(feed->Nutrient(n), OptDouble(awkward(n))) << feedNutrientInfo(n).member;
    }
    // The figures of the round trips.
    EXPECT_NEAR(1.37 * LB, 3.0203, 5e-5);
    // Likewise, 453.59 IU/lb becomes 999.9948 and not 1000, and 45.36 becomes 100.0017. Only an
    // edit may cause that drift.
    EXPECT_NEAR(453.59 * LB, 999.9948, 5e-5);
    EXPECT_NEAR(45.36 * LB, 100.0017, 5e-5);
}

TEST_F(NutrientTabs, ValuesTypedBeforeAUnitChangeAreReadInTheUnitTheyWereTypedIn)
{
    LocaleScope locale(localeFor("English"));
    clsGlobal g;
    // Typed per kg, collected after the setting became US, with or without a refresh of the tab.
    for (const bool refresh : {false, true}) {
        // Each round opens a fresh tab on metric settings.
        settings("English", "Metric", "Metric");
        open(Energy);
        auto feed = awkwardFeed("Forage");
        tab->setFeed(feed);
        tab->DisplayFeed();
        type(2, ColDM, "9.5");
        // The setting changes, but the tab still holds 9.5 as a per-kg figure until it is
        // refreshed.
        g.setUnitFeedQty("US");
        if (refresh) {
            tab->RefreshOptions();
            EXPECT_EQ(cell(2, ColUnit), "Mcal/lb");
            // The refresh converts the typed figure: 9.5 / LB = 4.309, shown as "4.31".
            EXPECT_EQ(cell(2, ColDM), "4.31");
            EXPECT_EQ(cell(3, ColDM), VbFormat::Format(awkward(FeedNutrient::EM) / LB, "0.00", QLocale()));
            // Shown per lb, 9.5 per kg is now above the maximum of 4.
            EXPECT_FALSE(tab->ValidateOnSave());
            // Checked against the per-lb figure it now shows, 4.31 fails the maximum of 4, and
            // there is a single message box.
            ASSERT_EQ(dialogs.messages().size(), 1);
            EXPECT_TRUE(dialogs.messages().front().endsWith("Maximum: 4"));
        } else {
            // Without a refresh the figure is still per kg, and 9.5 is within the maximum of 10.
            EXPECT_TRUE(tab->ValidateOnSave());
        }
        clsFeedSheep collected;
        tab->SaveGUIToObject(collected);
        // Either way 9.5 is collected per kg; the refresh does not turn it into 4.31 × LB.
        EXPECT_DOUBLE_EQ(*collected.DE(), 9.5) << "refresh " << refresh;
        EXPECT_EQ(collected.EM(), OptDouble(awkward(FeedNutrient::EM)));
        dialogs.clear();
    }
    // Typed per lb, collected after the setting became metric.
    settings("English", "US", "Metric");
    // Here the typing is in US units and the setting then changes to metric.
    open(Vitamin);
    auto feed = awkwardFeed("Forage");
    tab->setFeed(feed);
    tab->DisplayFeed();
    type(2, ColDM, "150");
    g.setUnitFeedQty("Metric");
    clsFeedSheep collected;
    tab->SaveGUIToObject(collected);
    // The 150 was typed per lb, so it is collected per kg as 150 × LB, although the setting now
    // says metric.
    EXPECT_DOUBLE_EQ(*collected.VitD(), 150 * LB);
    // Refreshed back and forth, the edited figure is carried over and not converted twice.
    tab->RefreshOptions();
    // Refreshed to metric, the cell shows 150 × LB. Going back to US restores "150.00" and not a
    // figure rounded twice.
    EXPECT_EQ(cell(2, ColUnit), "IU/kg");
    EXPECT_EQ(cell(2, ColDM), VbFormat::Format(150 * LB, "0.00", QLocale()));
    g.setUnitFeedQty("US");
    tab->RefreshOptions();
    EXPECT_EQ(cell(2, ColDM), "150.00");
    tab->SaveGUIToObject(collected);
    EXPECT_DOUBLE_EQ(*collected.VitD(), 150 * LB);
    EXPECT_EQ(collected.VitA(), OptDouble(awkward(FeedNutrient::VitA)));
}

TEST_F(NutrientTabs, AsFedColumnFollowsTheDryMatter)
{
    struct Case
    {
        Tab tab;
        const char *nutrientQty;
        FeedNutrient nutrient;
        int row;
        double value;
        double dmPerc;
        const char *dm;
        const char *asFed;
    };
    const Case cases[] = {
        {Protein, "Metric", FeedNutrient::CP, 1, 2, 88, "2.00", "1.76"},
        {Mineral, "Metric", FeedNutrient::Ca, 1, 0.8, 50, "0.80", "0.40"},
        {Oligo, "Metric", FeedNutrient::Zn, 9, 40, 90, "40.00", "36.00"},
        {Oligo, "US", FeedNutrient::Zn, 9, 40, 90, "40.00", "36.00"},
        {Vitamin, "Metric", FeedNutrient::VitE, 3, 20, 90, "20.00", "18.00"},
        {Energy, "Metric", FeedNutrient::TDN, 1, 64.75, 36.96, "64.75", "23.93"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("tab %1 row %2").arg(int(c.tab)).arg(c.row).toStdString());
        LocaleScope locale(localeFor("English"));
        settings("English", "Metric", c.nutrientQty);
        open(c.tab);
        // At 100 % dry matter the as-fed figure equals the dry-matter one.
        auto feed = show("Forage", 100, {{c.nutrient, c.value}});
        EXPECT_EQ(cell(c.row, ColDM), c.dm);
        EXPECT_EQ(cell(c.row, ColAsFed), c.dm);
        // The window changes the dry matter: only the as-fed column follows.
        feed->setDMPerc(c.dmPerc);
        // The as-fed figure is the dry-matter value × dry matter / 100. For example, TDN 64.75 ×
        // 36.96 / 100 = 23.93; in ppm Zn, 40 × 90 / 100 = 36.00 in either unit system.
        tab->RefreshDMPerc();
        EXPECT_EQ(cell(c.row, ColDM), c.dm);
        EXPECT_EQ(cell(c.row, ColAsFed), c.asFed);
        // Absent values leave both cells empty.
        const int other = c.row == 1 ? 2 : 1;
        // The other row is the one the case left absent: row 2, or row 1 when the case's row is 1.
        EXPECT_EQ(cell(other, ColDM), "");
        EXPECT_EQ(cell(other, ColAsFed), "");
        // A feed shown at that dry matter shows the same.
        tab->DisplayFeed();
        // DisplayFeed reads the feed again at the new dry matter and computes the same as-fed
        // figure.
        EXPECT_EQ(cell(c.row, ColAsFed), c.asFed);
    }
}

TEST_F(NutrientTabs, EditingThroughTheCellEditor)
{
    LocaleScope locale(QLocale(QLocale::French, QLocale::France));
    settings("French", "Metric", "Metric");
    open(Protein);
    // 1.01 × 40 / 100 = 0.404, shown with a comma.
    auto feed = show("Forage", 40, {{FeedNutrient::CP, 1.01}, {FeedNutrient::DP, 5}});
    ASSERT_EQ(cell(1, ColAsFed), "0,40");

    // Only digits, minus signs and one comma are typed; a '.' is a comma here.
    type(1, ColDM, "-12.,5,a", false);
    // The keys of "-12.,5,a" in turn: '-', '1' and '2' are kept; '.' becomes the comma; the next
    // ',' is refused because a comma is already there; '5' is kept; the last ',' and the 'a' are
    // refused.
    EXPECT_EQ(grid().EditText(), "-12,5");
    press(editor(1, ColDM), Qt::Key_Escape);   // escape is dropped: the edit goes on
    ASSERT_NE(editor(1, ColDM), nullptr);
    press(editor(1, ColDM), Qt::Key_Return, "\r");
    QApplication::processEvents();
    EXPECT_EQ(cell(1, ColDM), "-12,50");
    // -12.5 × 40 / 100 = -5, and -12,5 shows as "-12,50".
    EXPECT_EQ(cell(1, ColAsFed), "-5,00");

    // The selected text is replaced: its separator does not count.
    type(1, ColDM, ",5");
    // The opened editor's whole text is selected, so ",5" starts a new number with its own comma
    // and reads 0.5.
    EXPECT_EQ(cell(1, ColDM), "0,50");

    // A figure typed as fed keeps its text; its unrounded value shows as a
    // tooltip. Digestible protein, a share of crude protein, is the same on
    // both bases.
    type(2, ColAsFed, "2,456");
    // Digestible protein typed as fed keeps its three decimals in the cell text. The cell displays
    // it rounded, and the dry-matter cell gets 2.46 without any division by the 40 % dry matter.
    EXPECT_EQ(cell(2, ColAsFed), "2,456");
    EXPECT_EQ(grid().DisplayText(2, ColAsFed), "2,46");
    EXPECT_EQ(cell(2, ColDM), "2,46");
    hover(2, ColAsFed);
    EXPECT_EQ(grid().ToolTipText(), "2,456");
    hover(2, ColDM);
    EXPECT_EQ(grid().ToolTipText(), "");

    // Text that is no number empties the row, which is then collected as absent.
    type(2, ColDM, "");
    // An empty text (Delete on the selected text) empties the dry-matter cell and its as-fed cell.
    EXPECT_EQ(cell(2, ColDM), "");
    EXPECT_EQ(cell(2, ColAsFed), "");
    // A minus sign anywhere but first makes the text no number, so the cell is emptied.
    type(1, ColDM, "1-2");
    EXPECT_EQ(cell(1, ColDM), "");
    tab->SaveGUIToObject(*feed);
    EXPECT_FALSE(feed->CP().has_value());
    EXPECT_FALSE(feed->DP().has_value());
    // Both values were collected as absent, so showing the feed again leaves the rows empty.
    tab->DisplayFeed();
    EXPECT_EQ(cell(1, ColDM), "");
    EXPECT_EQ(cell(2, ColAsFed), "");

    // Validation ends an edit in progress first, keeping what was typed.
    type(1, ColDM, "7", false);
    // The editor is still open with "7". Validation closes it and keeps the 7: as fed that is 7 ×
    // 40 / 100 = 2.80.
    EXPECT_TRUE(tab->ValidateOnSave());
    EXPECT_EQ(editor(1, ColDM), nullptr);
    EXPECT_EQ(cell(1, ColDM), "7,00");
    EXPECT_EQ(cell(1, ColAsFed), "2,80");
    // So does collecting the values.
    type(2, ColAsFed, "1,2", false);
    // The as-fed edit with 1,2 is still open and is committed by the save. Digestible protein is
    // the same on both bases, so it is stored as 1.2.
    tab->SaveGUIToObject(*feed);
    EXPECT_EQ(cell(2, ColDM), "1,20");
    EXPECT_EQ(feed->DP(), OptDouble(1.2));
    EXPECT_EQ(feed->CP(), OptDouble(7.0));
}

TEST_F(NutrientTabs, EitherTypedSeparatorIsTheDecimalOneInEveryLocaleAndLanguage)
{
    // Copper on the trace-mineral tab, where the bounds are too wide to catch
    // a number joined around a dropped separator.
    constexpr int CuRow = 2;
    // At 50 % dry matter a figure typed as fed is half of the dry-matter value, so a separator
    // read the wrong way gives a clearly wrong number.
    constexpr double DM = 50;
    for (const char *language : {"French", "English"})
        for (const char *name : ruvtest::kTypingLocales) {
            LocaleScope locale{QLocale(QString::fromLatin1(name))};
            const QString point = QLocale().decimalPoint();
            // Formats with two decimals and the locale's separator: 1.5 gives "1,50" where the
            // separator is a comma.
            const auto shown = [&](double v) { return QString::number(v, 'f', 2).replace(".", point); };
            settings(language, "Metric", "Metric");
            open(Oligo);
            for (const ruvtest::TypedCellNumber &n : ruvtest::kTypedCellNumbers)
                for (const int col : {ColDM, ColAsFed}) {
                    SCOPED_TRACE(std::string(language) + ", " + name + ", column " + std::to_string(col) +
                                 " typed \"" + n.typed + "\"");
                    auto feed = show("Forage", DM);
                    // Keys arrive through the window, as from a keyboard, so the locale's own key
                    // handling is part of the test.
                    typeKeys(CuRow, col, QString::fromLatin1(n.typed));
                    // Enter closed the editor.
                    ASSERT_EQ(editor(CuRow, col), nullptr);
                    // A dry-matter figure is rewritten with two decimals; an
                    // as-fed one keeps its text, with the locale's separator.
                    const double dm = col == ColDM ? n.value : n.value * 100 / DM;
                    // A figure typed as fed becomes a dry-matter value of value × 100 / 50, twice
                    // what was typed.
                    EXPECT_EQ(cell(CuRow, ColDM), shown(dm));
                    EXPECT_EQ(cell(CuRow, ColAsFed),
                              col == ColDM ? shown(n.value * DM / 100)
                                           : QString::fromLatin1(n.typed).replace(",", point).replace(".", point));
                    tab->SaveGUIToObject(*feed);
                    ASSERT_TRUE(feed->Cu().has_value());
                    // The collected copper must be the dry-matter figure worked out above, within
                    // 1e-9.
                    EXPECT_NEAR(*feed->Cu(), dm, 1e-9);
                }
        }
}

TEST_F(NutrientTabs, ACellOpenedAndLeftUnchangedChangesNothing)
{
    LocaleScope locale(localeFor("English"));
    open(Protein);
    auto feed = show("Forage", 40, {{FeedNutrient::CP, 1.01}});
    ASSERT_EQ(cell(1, ColAsFed), "0.40");
    // Reading 0.40 back would make the dry-matter value 1.00.
    grid().setRow(1);
    // The as-fed cell shows 0.40 for 1.01 at 40 %; read back, it would give 0.40 × 100 / 40 =
    // 1.00.
    grid().setCol(ColAsFed);
    grid().EditCell();
    ASSERT_NE(editor(1, ColAsFed), nullptr);
    // Enter without a keystroke does not count as an edit, so 1.01 stays.
    press(editor(1, ColAsFed), Qt::Key_Return, "\r");
    QApplication::processEvents();
    EXPECT_EQ(cell(1, ColDM), "1.01");
    tab->SaveGUIToObject(*feed);
    EXPECT_EQ(feed->CP(), OptDouble(1.01));
}

TEST_F(NutrientTabs, UnitColumnNeverBecomesTheCurrentCell)
{
    LocaleScope locale(localeFor("English"));
    open(Mineral);
    show("Forage", 100, {{FeedNutrient::Ca, 1}});
    grid().setFocus();
    // The test starts on row 2's as-fed cell, the column just before the unit column, so the Right
    // arrow's next cell would be a unit cell.
    grid().setCurrentIndex(grid().model()->index(2, ColAsFed));
    ASSERT_EQ(grid().Col(), ColAsFed);
    // Arrow key.
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    // The Right arrow is sent to the grid itself, and the current cell does not move onto the unit
    // column.
    QApplication::sendEvent(&grid(), &right);
    EXPECT_EQ(grid().Col(), ColAsFed);
    EXPECT_EQ(grid().currentIndex().column(), ColAsFed);
    // Click and double click.
    const QPoint unit = grid().visualRect(grid().model()->index(3, ColUnit)).center();
    // A click on a unit cell of another row leaves the current cell where it was.
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(unit), QPointF(grid().viewport()->mapToGlobal(unit)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid().viewport(), &click);
    EXPECT_EQ(grid().currentIndex(), grid().model()->index(2, ColAsFed));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(unit), QPointF(grid().viewport()->mapToGlobal(unit)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid().viewport(), &dbl);
    // A double click opens no editor on a unit cell.
    EXPECT_EQ(editor(3, ColUnit), nullptr);
    // Moving elsewhere still works.
    grid().setCurrentIndex(grid().model()->index(3, ColDM));
    // Other cells can still be made current.
    EXPECT_EQ(grid().Row(), 3);
    EXPECT_EQ(grid().Col(), ColDM);
}

TEST_F(NutrientTabs, TextsFollowLanguageAndUnitSettings)
{
    struct Case
    {
        Tab tab;
        const char *language;
        const char *feedQty;
        const char *nutrientQty;
        int row, col;
        const char *text;
    };
    // Labels are chosen per tab: the vitamin tab's header reads "100%DM" and "As Fed", the energy
    // tab's "100% DM" and "As fed". Unit labels follow the feed quantity (Mcal/lb), and the oligo
    // unit follows the nutrient quantity (mg/kg or ppm).
    const Case cases[] = {
        {Energy, "English", "Metric", "Metric", 0, ColDM, "100% DM"},
        {Energy, "English", "Metric", "Metric", 0, ColAsFed, "As fed"},
        {Energy, "English", "Metric", "Metric", 0, ColName, ""},
        {Energy, "English", "Metric", "Metric", 1, ColName, "Total digestible nutrient"},
        {Energy, "English", "Metric", "Metric", 2, ColUnit, "Mcal/kg"},
        {Energy, "English", "Metric", "Metric", 4, ColUnit, "%NDF"},
        {Energy, "English", "Metric", "Metric", 7, ColUnit, "%NSC"},
        {Energy, "English", "Metric", "Metric", 7, ColAbbrev, ""},
        {Energy, "French", "US", "Metric", 0, ColDM, "100% MS"},
        {Energy, "French", "US", "Metric", 0, ColAsFed, "TQS"},
        {Energy, "French", "US", "Metric", 3, ColUnit, "Mcal/lb"},
        {Energy, "French", "US", "Metric", 2, ColAbbrev, "ED"},
        {Energy, "French", "US", "Metric", 4, ColUnit, "%NDF"},
        {Energy, "French", "US", "Metric", 7, ColUnit, "%HCNS"},
        {Energy, "French", "US", "Metric", 8, ColName, "Gras"},
        {Protein, "French", "US", "US", 1, ColAbbrev, "PB"},
        {Protein, "French", "US", "US", 2, ColUnit, "%PB"},
        {Protein, "French", "US", "US", 1, ColUnit, "%MS"},
        {Protein, "English", "US", "US", 2, ColName, "Digestible protein"},
        {Mineral, "English", "Metric", "Metric", 8, ColName, "Ash"},
        {Mineral, "English", "Metric", "Metric", 8, ColAbbrev, ""},
        {Mineral, "French", "US", "US", 3, ColName, "Magnésium"},
        {Mineral, "French", "US", "US", 3, ColAbbrev, "Mg"},
        {Mineral, "French", "US", "US", 1, ColUnit, "%MS"},
        {Oligo, "English", "US", "Metric", 1, ColUnit, "mg/kg"},
        {Oligo, "French", "Metric", "US", 9, ColUnit, "ppm"},
        {Oligo, "French", "Metric", "US", 6, ColName, "Manganèse"},
        {Oligo, "French", "Metric", "US", 6, ColAbbrev, "Mn"},
        {Vitamin, "English", "Metric", "Metric", 0, ColDM, "100%DM"},
        {Vitamin, "English", "Metric", "Metric", 0, ColAsFed, "As Fed"},
        {Vitamin, "English", "Metric", "Metric", 1, ColUnit, "IU/kg"},
        {Vitamin, "English", "Metric", "Metric", 1, ColName, "Provitamin A (Carotene)"},
        {Vitamin, "French", "US", "Metric", 0, ColDM, "100%MS"},
        {Vitamin, "French", "US", "Metric", 3, ColUnit, "UI/lb"},
        {Vitamin, "French", "US", "Metric", 3, ColName, "Vitamine E"},
        {Vitamin, "French", "US", "Metric", 3, ColAbbrev, ""},
    };
    for (const Case &c : cases) {
        // The settings are made before each open, since the tab takes its labels from them when it
        // is created.
        settings(c.language, c.feedQty, c.nutrientQty);
        open(c.tab);
        EXPECT_EQ(cell(c.row, c.col), QString::fromUtf8(c.text))
            << "tab " << c.tab << " " << c.language << " " << c.row << "," << c.col;
    }
    // A change of options relabels at once.
    settings("English", "Metric", "Metric");
    open(Energy);
    settings("French", "US", "US");
    // Without a new tab, RefreshOptions alone relabels the names, the units and the header from
    // the new settings.
    tab->RefreshOptions();
    EXPECT_EQ(cell(1, ColName), "Nutriment digestible total");
    EXPECT_EQ(cell(2, ColUnit), "Mcal/lb");
    EXPECT_EQ(cell(0, ColAsFed), "TQS");
}

TEST_F(NutrientTabs, DisplayModesAndClearing)
{
    LocaleScope locale(localeFor("English"));
    open(Oligo);
    auto feed = show("Forage", 90, {{FeedNutrient::Zn, 40}, {FeedNutrient::Co, 0.1}});
    // Only RefreshDisplay applies the mode, so the grid stays editable until then.
    tab->setDisplayMode("Locked");
    EXPECT_TRUE(grid().Editable());   // the look changes at the next refresh only
    tab->RefreshDisplay();
    EXPECT_FALSE(grid().Editable());
    grid().setRow(1);
    grid().setCol(ColDM);
    // In the locked mode EditCell opens no editor.
    grid().EditCell();
    EXPECT_EQ(editor(1, ColDM), nullptr);
    // A mode name other than "Edit" leaves the grid read-only.
    tab->setDisplayMode("Other");
    tab->RefreshDisplay();
    EXPECT_FALSE(grid().Editable());
    tab->setDisplayMode("Edit");
    tab->RefreshDisplay();
    EXPECT_TRUE(grid().Editable());

    // ClearGrid empties the values and the unit column of rows 1 to 9 but keeps the nutrient
    // names.
    tab->ClearGrid();
    for (int r = 1; r <= 9; ++r) {
        EXPECT_EQ(cell(r, ColDM), "");
        EXPECT_EQ(cell(r, ColAsFed), "");
        EXPECT_EQ(cell(r, ColUnit), "");
        EXPECT_FALSE(cell(r, ColName).isEmpty());
    }
    // Values collected from the cleared grid come back absent.
    tab->SaveGUIToObject(*feed);
    EXPECT_FALSE(feed->Zn().has_value());
    EXPECT_FALSE(feed->Co().has_value());
}
