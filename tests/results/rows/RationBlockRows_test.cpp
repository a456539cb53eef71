/*
 * Tests RationBlockRows, which writes one block of rows per ration into the result grid of each of
 * six tabs. The fixture hands it grids by tab number, a picture source that records keys, and a
 * handler that records the current cell. A block is a heading row marked as a node, one row per
 * feed with fixed feeds first, then five rows. On tabs 1 to 3 those are supply, requirements,
 * difference and two blanks; tabs 4 and 5 show supply and four levels, and tab 6 the same with the
 * last title blank. Tests check titles, row data, borders, colours, "_" where a level is missing,
 * headings from file names, cancel rows, clearing and language.
 */
#include "RowsFixture.h"

#include <QPainter>

using namespace rowstest;

namespace {

class BlockRowsTest : public RowsTest
{
protected:
    // Six grids laid out by default, addressed by tab; pictures recorded by key.
    void SetUp() override
    {
        RowsTest::SetUp();
        // Grids are addressed by tab 1 to 6; entry 0 is left empty, which is why the arrays have
        // seven slots.
        for (int t = 1; t <= 6; ++t)
            grids[t] = tabGrid(t);
    }
    RationBlockRows makeRows()
    {
        // Tabs outside 1 to 6 get no grid.
        RationBlockRows rows([this](qint16 tab) { return tab >= 1 && tab <= 6 ? grids[tab].get() : nullptr; });
        // Each request is logged, and a plain 16-pixel pixmap is returned so tests can count which
        // pictures were asked for.
        rows.setPictureSource([this](const QString &key) {
            pictureKeys << key;
            QPixmap p(16, 16);
            p.fill(Qt::green);
            return p;
        });
        // Keeps the last current cell set per tab; the cancel row resets it to (0, 0).
        rows.setCurrentCellHandler([this](qint16 tab, int row, int col) { current[tab] = {row, col}; });
        return rows;
    }
    FlexGridModel &g(int tab) { return *grids[tab]; }

    std::unique_ptr<FlexGridModel> grids[7];
    QStringList pictureKeys;
    std::pair<int, int> current[7];
};

// Reads the row titles in column 1 of count rows starting at from.
QStringList titles(const FlexGridModel &g, int from, int count)
{
    QStringList out;
    for (int r = from; r < from + count; ++r)
        out << g.text(r, 1);
    return out;
}

// Each block is 1 heading + 2 feeds + 5 result rows = 8 rows. Two blocks follow the two header
// rows, giving 18 rows, with column 0 holding the ration number.
TEST_F(BlockRowsTest, TwoRationsOfTwoFeedsGiveBlocksOfEightRowsOnEveryTab)
{
    auto a = makeAnimal();
    auto r1 = ration(a, {feed(3, "Mineral", 0.1, 0.05)}, {feed(12, "Forage", 1.9, 0.95)});
    // Named "Lambs.rvr", so its heading reads "Lambs".
    auto r2 = ration(a, {}, {feed(12, "Forage", 1.5, 0.75), feed(40, "Energy", 0.5, 0.25)}, "Lambs.rvr");
    RationBlockRows rows = makeRows();
    for (int n = 1; n <= 2; ++n)
        for (qint16 t = 1; t <= 6; ++t)
            rows.WriteRationBlock(t, n, n == 1 ? *r1 : *r2);

    EXPECT_EQ(RationBlockRows::BlockRowCount(*r1), 8);
    const QStringList diff = {"Supply", "Requirements", "Difference", "", ""};
    const QStringList levels = {"Supply", "Minimum", "Ideal", "Maximum", "Toxic"};
    const QStringList vitamins = {"Supply", "Minimum", "Ideal", "Maximum", ""};
    for (int t = 1; t <= 6; ++t) {
        SCOPED_TRACE(t);
        ASSERT_EQ(g(t).rows(), 2 + 16);
        for (int r = 2; r < 18; ++r)
            EXPECT_EQ(g(t).text(r, 0), r < 10 ? "1" : "2");
        EXPECT_TRUE(g(t).isNode(2));
        EXPECT_TRUE(g(t).isNode(10));
        EXPECT_FALSE(g(t).isNode(3));
        EXPECT_EQ(g(t).text(2, 1), "Ration 1");
        EXPECT_EQ(g(t).text(10, 1), "Lambs");
        EXPECT_TRUE(g(t).cellStyle(10, 1).bold);
        // Rows 3 and 4 are the first block's feeds: the fixed mineral comes first, marked "(Fix)".
        EXPECT_EQ(titles(g(t), 3, 2), (QStringList{"(Fix) Feed 3", "Feed 12"}));
        // Rows 13 to 17 are the second block's result rows, after heading 10 and feeds 11 and 12.
        EXPECT_EQ(titles(g(t), 13, 5), t <= 3 ? diff : t == 6 ? vitamins : levels);
        // Heading: a 2-pixel line from the title on; supply: a 1-pixel line.
        EXPECT_EQ(g(t).cellStyle(10, 0).borderTopWidth, 0);
        EXPECT_EQ(g(t).cellStyle(10, 1).borderTopWidth, 2);
        EXPECT_EQ(g(t).cellStyle(10, g(t).cols() - 1).borderTopWidth, 2);
        EXPECT_EQ(g(t).cellStyle(13, 2).borderTopWidth, 1);
        EXPECT_EQ(g(t).cellStyle(13, 2).borderTopColor, QColor(Qt::black));
        // Only feed rows carry row data.
        EXPECT_EQ(g(t).rowData(11), "12|Forage|User");
        EXPECT_EQ(g(t).rowData(12), "40|Energy|User");
        for (int r : {10, 13, 14, 15, 16, 17})
            EXPECT_EQ(g(t).rowData(r), QString());
    }
    // The feed rows of one block already carry values on every tab.
    EXPECT_FALSE(g(1).text(11, g(1).colIndex("DM")).isEmpty());
    EXPECT_FALSE(g(4).text(16, g(4).colIndex("KFeed")).isEmpty());
}

// An empty name gives the numbered heading in the current language, and German, with no text,
// gives " 1". A trailing ".rvr" in any case is stripped; a bare ".rvr" falls back to the numbered
// heading.
TEST_F(BlockRowsTest, RationHeadings)
{
    RationBlockRows rows = makeRows();
    struct Case
    {
        const char *language, *name, *heading;
    };
    for (const Case &c : {Case{"English", "", "Ration 1"}, Case{"French", "", "Ration 1"},
                          Case{"English", "Lambs.rvr", "Lambs"}, Case{"English", "Ewe flushing.rvr", "Ewe flushing"},
                          // Only a final ".rvr" goes, in any letter case; other names show whole.
                          Case{"English", "ewe70", "ewe70"}, Case{"English", "Ewe.RVR", "Ewe"},
                          Case{"English", "a.b", "a.b"}, Case{"English", "ab", "ab"},
                          Case{"French", ".rvr", "Ration 1"},
                          Case{"German", "", " 1"}}) {
        SCOPED_TRACE(c.heading);
        clsGlobal().setLanguage(c.language);
        // Each case appends a heading row, which is then read as the grid's last row.
        rows.GridAddRationNumber(1, 1, c.name);
        EXPECT_EQ(g(1).text(g(1).rows() - 1, 1), c.heading);
    }
}

// A fixed feed shows its description in the current language after "(Fix)", in bold. Picture keys
// are the kind for "User", kind plus "NRC" for "Default" and kind plus "R" for "Ration".
// Lower-case "user" requests no picture, so only three keys appear.
TEST_F(BlockRowsTest, FeedRowTitlesPicturesAndRowData)
{
    auto a = makeAnimal();
    auto user = feed(12, "Forage", 1.0, 0.5, 100, "User");
    user->setDescs("English", "Alfalfa hay");
    user->setDescs("French", "Foin de luzerne");
    auto nrc = feed(7, "Energy", 0.5, 0.25, 100, "Default");
    auto fromFile = feed(8, "Protein", 0.3, 0.15, 100, "Ration");
    auto odd = feed(9, "Mineral", 0.2, 0.1, 100, "user");
    auto r = ration(a, {user}, {nrc, fromFile, odd});
    RationBlockRows rows = makeRows();
    rows.WriteRationBlock(2, 1, *r);
    EXPECT_EQ(g(2).text(3, 1), "(Fix) Alfalfa hay");
    EXPECT_EQ(g(2).rowData(3), "12|Forage|User");
    EXPECT_EQ(g(2).rowData(5), "8|Protein|Ration");
    EXPECT_EQ(pictureKeys, (QStringList{"Forage", "EnergyNRC", "ProteinR"}));
    EXPECT_TRUE(g(2).cellStyle(3, 1).bold);
    EXPECT_GE(g(2).cellStyle(5, 1).pictureId, 0);
    EXPECT_EQ(g(2).cellStyle(6, 1).pictureId, -1);  // a filter of no known kind

    clsGlobal().setLanguage("French");
    // The last argument chooses the prefix: "Fix" adds the French "(Fixe)", and "Flt" adds none.
    rows.GridAddFeed(2, *r, 1, *user, "Fix");
    EXPECT_EQ(g(2).text(g(2).rows() - 1, 1), "(Fixe) Foin de luzerne");
    rows.GridAddFeed(2, *r, 1, *user, "Flt");
    EXPECT_EQ(g(2).text(g(2).rows() - 1, 1), "Foin de luzerne");
    // A second feed row of the same kind reuses the stored picture.
    EXPECT_EQ(pictureKeys.count("Forage"), 1);
}

// The difference row is supply minus requirement, taken from the two rows above. DM gives 2.5 − 3
// = −0.5, shown in red; TQS gives 3 − 2.5 = 0.5 with no colour; equal costs give "0". An empty
// requirement or a "_" leaves the cell empty.
TEST_F(BlockRowsTest, DifferenceRowFromTheTwoRowsAbove)
{
    FlexGridModel &m = g(1);
    const int supply = m.addRow();
    const int req = m.addRow();
    const int dm = m.colIndex("DM"), tqs = m.colIndex("TQS"), cost = m.colIndex("Cost"), ref = m.colIndex("Ref"),
              dmp = m.colIndex("DMProp");
    m.setText(supply, dm, "2.5");
    m.setText(req, dm, "3");
    m.setText(supply, tqs, "3");
    m.setText(req, tqs, "2.5");
    m.setText(supply, cost, "1.2");
    m.setText(req, cost, "1.2");
    m.setText(supply, ref, "4");      // requirement empty
    m.setText(req, dmp, "_");         // not a number
    m.setText(supply, dmp, "1");
    RationBlockRows rows = makeRows();
    rows.GridAddDifference(1, 1);
    const int d = m.rows() - 1;
    EXPECT_EQ(m.text(d, 1), "Difference");
    EXPECT_CELL(m, d, "DM", -0.5);
    EXPECT_EQ(m.cellStyle(d, dm).foreColor, QColor(255, 0, 0));
    EXPECT_CELL(m, d, "TQS", 0.5);
    EXPECT_FALSE(m.cellStyle(d, tqs).foreColor.isValid());
    EXPECT_EQ(m.text(d, cost), "0");
    EXPECT_FALSE(m.cellStyle(d, cost).foreColor.isValid());
    EXPECT_EQ(m.text(d, ref), QString());
    EXPECT_EQ(m.text(d, dmp), QString());
    EXPECT_EQ(m.cellStyle(d, 1).borderTopWidth, 1);
    // Single precision, seven digits.
    m.setText(d - 1, dm, "0.3");   // supply
    m.setText(d, dm, "0.1");       // requirement
    rows.GridAddDifference(1, 1);
    EXPECT_EQ(m.text(m.rows() - 1, dm), "0.2");
}

// Supply of 1.5 at CP 10 gives 150 against a requirement of 300, hence −150. CPFeed's −5 matches
// the same gap as a concentration: 10 against 300 over a DMI of 2.
TEST_F(BlockRowsTest, DifferenceOfAWholeBlockIsRedWhereTheSupplyFallsShort)
{
    AnimalRow ar;
    ar.stage = "Short";
    ar.dmi = 2;
    ar.cp = 300;
    auto f = feed(1, "Forage", 1.5, 1);
    f->setCP(10);
    auto r = ration(makeAnimal(ar), {}, {f});
    RationBlockRows rows = makeRows();
    rows.WriteRationBlock(3, 1, *r);
    // Two header rows, heading, one feed, supply and requirement put the difference on row 6.
    const int diff = 2 + 1 + 1 + 2;
    EXPECT_EQ(g(3).text(diff, 1), "Difference");
    EXPECT_CELL(g(3), diff, "CP", -150);
    EXPECT_EQ(g(3).cellStyle(diff, g(3).colIndex("CP")).foreColor, QColor(255, 0, 0));
    EXPECT_CELL(g(3), diff, "CPFeed", -5);
    EXPECT_EMPTY(g(3), diff, "DP");
}

// Rows 5 to 8 of each level tab show "_" in columns whose level is missing for that row; tab 5's
// last row has a value in every column, and tab 6's last row has no title.
TEST_F(BlockRowsTest, LevelRowsAreMarkedWhereTheyHaveNoLevel)
{
    auto r = ration(makeAnimal(), {}, {feed(1, "Forage", 1.5)});
    RationBlockRows rows = makeRows();
    for (qint16 t = 4; t <= 6; ++t)
        rows.WriteRationBlock(t, 1, *r);
    // Rows: heading 2, feed 3, supply 4, minimum 5, ideal 6, maximum 7, toxic/blank 8.
    for (int row : {5, 6, 7, 8})
        for (const char *k : {"CaP", "Cl", "ClFeed", "Ash", "AshFeed"})
            EXPECT_EQ(txt(g(4), row, k), "_") << k << " row " << row;
    for (const char *k : {"P", "PFeed", "Na", "NaFeed"})
        EXPECT_EQ(txt(g(4), 8, k), "_") << k;
    for (int row : {5, 6, 7})
        for (const char *k : {"Mo", "MoFeed", "F", "FFeed"})
            EXPECT_EQ(txt(g(5), row, k), "_") << k;
    EXPECT_EQ(txt(g(5), 7, "Fe"), "_");
    EXPECT_NE(txt(g(5), 6, "Fe"), "_");
    for (int c = 2; c < g(5).cols(); ++c)
        EXPECT_NE(g(5).text(8, c), "_");
    for (int row : {5, 7})
        for (const char *k : {"VitA", "VitAFeed", "VitE", "VitEFeed"})
            EXPECT_EQ(txt(g(6), row, k), "_") << k;
    for (const char *k : {"VitA", "VitAFeed", "VitE", "VitEFeed"})
        EXPECT_NE(txt(g(6), 6, k), "_") << k;
    EXPECT_EQ(g(6).text(8, 1), QString());
}

TEST_F(BlockRowsTest, AColumnHiddenByTheChooserIsSkipped)
{
    // The list passed to tabGrid hides those columns; writing skips a hidden column, and the other
    // cells still fill without any message.
    grids[4] = tabGrid(4, {"ClFeed", "Ca"});
    grids[1] = tabGrid(1, {"Cost"});
    auto f = feed(1, "Forage", 1.5, 1, 90);
    f->setCa(0.8);
    auto r = ration(makeAnimal(), {}, {f});
    RationBlockRows rows = makeRows();
    rows.WriteRationBlock(4, 1, *r);
    rows.WriteRationBlock(1, 1, *r);
    EXPECT_EQ(g(4).rows(), 2 + 7);
    EXPECT_EQ(g(4).colIndex("ClFeed"), -1);
    EXPECT_EQ(txt(g(4), 5, "Cl"), "_");
    EXPECT_EQ(txt(g(4), 5, "AshFeed"), "_");
    EXPECT_CELL(g(4), 3, "CaFeed", 0.8);
    EXPECT_CELL(g(1), 3, "DM", 1.5);
    EXPECT_CELL(g(1), 3, "TQSProp", 100);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// The cancel row is bold, has no ration number and has a 1-pixel top border. Clearing keeps the
// two header rows and their text, sets merging and turns redraw off; after redraw is on again, a
// block writes as before.
TEST_F(BlockRowsTest, CancelRowAndClearing)
{
    auto r = ration(makeAnimal(), {}, {feed(1, "Forage", 1.5)});
    RationBlockRows rows = makeRows();
    rows.WriteRationBlock(1, 1, *r);
    rows.GridCancelBalanceMsg(1);
    const int last = g(1).rows() - 1;
    EXPECT_EQ(g(1).text(last, 1), "*** CANCELED BY USER ***");
    EXPECT_EQ(g(1).text(last, 0), QString());
    EXPECT_TRUE(g(1).cellStyle(last, 1).bold);
    EXPECT_EQ(g(1).cellStyle(last, 1).borderTopWidth, 1);
    EXPECT_EQ(current[1], std::make_pair(0, 0));
    clsGlobal().setLanguage("French");
    rows.GridCancelBalanceMsg(1);
    EXPECT_EQ(g(1).text(g(1).rows() - 1, 1), "*** ANNULÉ PAR L'USAGER ***");

    g(1).setText(0, 2, "heading");
    rows.GridResultClear(1);
    EXPECT_EQ(g(1).rows(), 2);
    EXPECT_EQ(g(1).text(0, 2), "heading");
    EXPECT_EQ(g(1).mergeMode(), 3);
    EXPECT_TRUE(g(1).mergeRow(0));
    EXPECT_TRUE(g(1).mergeRow(1));
    EXPECT_TRUE(g(1).mergeCol(1));
    // Clearing leaves redraw off, so a caller turns it back on after writing, as the real-balance
    // test does.
    EXPECT_FALSE(g(1).redraw());
    g(1).setRedraw(true);
    rows.WriteRationBlock(1, 1, *r);
    EXPECT_EQ(g(1).rows(), 2 + 7);
}

TEST_F(BlockRowsTest, SingleGridFormForADriverWithOneModel)
{
    auto r = ration(makeAnimal(), {}, {feed(1, "Forage", 1.5), feed(2, "Energy", 0.5)});
    FlexGridModel &m = g(5);
    // The static form writes straight into one model under the given tab and ration number: 1 + 2
    // feeds + 5 = 8 rows, the last titled "Toxic".
    RationBlockRows::WriteRationBlock(m, 5, 3, *r);
    EXPECT_EQ(m.rows(), 2 + 8);
    EXPECT_EQ(m.text(2, 0), "3");
    EXPECT_EQ(m.text(9, 1), "Toxic");
}

} // namespace

namespace {

TEST_F(BlockRowsTest, FrenchRowTitles)
{
    clsGlobal().setLanguage("French");
    auto r = ration(makeAnimal(), {}, {feed(1, "Forage", 1.5)});
    RationBlockRows rows = makeRows();
    rows.WriteRationBlock(1, 1, *r);
    rows.WriteRationBlock(4, 1, *r);
    EXPECT_EQ(titles(g(1), 4, 3), (QStringList{"Apports", "Besoins", "Différence"}));
    EXPECT_EQ(titles(g(4), 4, 5), (QStringList{"Apports", "Minimum", "Idéal", "Maximum", "Toxique"}));
    EXPECT_EQ(g(1).text(3, 1), "Aliment 1");
}

} // namespace
