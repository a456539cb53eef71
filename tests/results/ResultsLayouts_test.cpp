/*
 * Tests how the six results grids store, restore and present their column layouts. Each layout is
 * kept as one settings value per column under "Results\<tab>", in the form
 * "index|width|format|key". The fixture builds six FlexGrids tagged with the tab keys, a
 * ResultsGridLayout that reaches them through grid(i), and a ResultsColumnChooser over that
 * layout. display(i) repeats the clear, load, init order the display driver uses. Settings are
 * cleared before each test, so the first read of a tab starts from nothing and writes that tab's
 * defaults.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QApplication>
#include <QMouseEvent>

#include <array>
#include <memory>

#include "foundation/clsGlobal.h"
#include "foundation/mdlRegistry.h"
#include "platform/FlexGrid.h"
#include "results/ResultsColumnCatalog.h"
#include "results/ResultsColumnChooser.h"
#include "results/ResultsGridLayout.h"
#include "results/ResultsToolTip.h"
#include "results/clsGlobalResults.h"
#include "support/TestEnv.h"

namespace {

const char *kTabKeys[] = {"Main", "Energy", "Protein", "Mineral", "Oligo", "Vitamin"};

// Reads the raw stored text of one column's value. An absent value is not told apart from an empty
// one here; storedExists is used for that.
QString stored(const QString &tab, const QString &key)
{
    return mdlRegistry::GetRegValue(clsGlobal::AppName(), "Results\\" + tab, key);
}

bool storedExists(const QString &tab, const QString &key)
{
    return mdlRegistry::RegValueExists(clsGlobal::AppName(), "Results\\" + tab, key);
}

// Plants a hand-made value as a string, so a test can give a layout to LayoutLoadGrid before the
// first display.
void store(const QString &tab, const QString &key, const QString &text)
{
    mdlRegistry::SaveRegValue(clsGlobal::AppName(), "Results\\" + tab, key, text, mdlRegistry::REG_SZ);
}

// The six results grids of a panel, with the layout, chooser and tooltips over them.
class ResultsLayouts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without this, a layout saved by an earlier test would be loaded instead of the defaults
        // the expectations are written against.
        ruvtest::TestEnv::clearSettings();
        setSettings("English", "Metric", "Metric");
        for (int i = 0; i < 6; ++i) {
            grids[size_t(i)] = std::make_unique<FlexGrid>();
            grids[size_t(i)]->setTag(kTabKeys[i]);
        }
        // The US English locale supplies the "$" seen in the cost headings. The currency test
        // swaps in the C locale to get headings with no currency.
        layout = std::make_unique<ResultsGridLayout>([this](int i) { return grid(i); }, ResultsGridLayout::TextFn(),
                                                     QLocale(QLocale::English, QLocale::UnitedStates));
        // The chooser is built over *layout. Whenever layout is replaced, the chooser has to be
        // rebuilt after it, as the currency test does.
        chooser = std::make_unique<ResultsColumnChooser>(*layout);
    }

    // The clsGlobal object is thrown away, but the next display reads the new language and units.
    // Each case can therefore switch settings and simply redisplay.
    static void setSettings(const QString &language, const QString &feedUnits, const QString &nutrientUnits)
    {
        clsGlobal g;
        g.setLanguage(language);
        g.setUnitFeedQty(feedUnits);
        g.setUnitNutrientQty(nutrientUnits);
    }

    // Maps the one-based tab numbers used by the layout onto the array. Any other number gives
    // null, which LayoutLoadGrid(0) and LayoutLoadGrid(7) are expected to ignore.
    FlexGrid *grid(int i) { return i >= 1 && i <= 6 ? grids[size_t(i - 1)].get() : nullptr; }

    // What the display driver does before writing rows.
    void display(int i)
    {
        // LayoutLoadGrid sets the columns from the stored layout, and InitGridResults then writes
        // the headings by column key. The load has to come first so the headings land over the
        // right columns.
        grid(i)->Clear();
        layout->LayoutLoadGrid(i);
        layout->InitGridResults(i);
    }

    // Includes column 0 (Tree). row() starts at column 1, so a heading row begins with the Desc
    // heading, for example "Feed".
    QStringList keys(int i)
    {
        QStringList out;
        for (int c = 0; c < grid(i)->Cols(); ++c)
            out << grid(i)->ColKey(c);
        return out;
    }
    QStringList row(int i, int r)
    {
        QStringList out;
        for (int c = 1; c < grid(i)->Cols(); ++c)
            out << grid(i)->TextMatrix(r, c);
        return out;
    }
    // Returns the captions of the "Add column" submenu of the menu built over column col. The list
    // is empty when the menu has no such submenu, which happens when every column is shown. The
    // default column 1 is Desc.
    QStringList entries(int i, int col = 1)
    {
        QStringList out;
        const ChooserEntry &menu = chooser->BuildMenu(i, col);
        if (const ChooserEntry *add = menu.find("COL_ADD"))
            for (const ChooserEntry &e : add->entries)
                out << e.caption;
        return out;
    }

    std::array<std::unique_ptr<FlexGrid>, 6> grids;
    std::unique_ptr<ResultsGridLayout> layout;
    std::unique_ptr<ResultsColumnChooser> chooser;
};

} // namespace

// Column counts per tab, with sample default values. Tree and Desc carry an empty format, and the
// data columns carry their own decimals and widths.
TEST_F(ResultsLayouts, FirstReadOfEveryTabWritesItsDefaults)
{
    struct Case { const char *tab; int count; const char *key; const char *text; };
    const Case cases[] = {
        {"Main", 12, "DM", "2|1000|0.00|DM"},         {"Main", 12, "RefFeed", "10|1000|0.0|RefFeed"},
        {"Main", 12, "Tree", "0|3000||Tree"},         {"Energy", 17, "StarchFeed", "16|800|0.0|StarchFeed"},
        {"Energy", 17, "Fat", "14|800|0.00|Fat"},     {"Protein", 6, "DP", "4|800|0.0|DP"},
        {"Protein", 6, "Desc", "1|3000||Desc"},       {"Mineral", 19, "Ca", "2|700|0.000|Ca"},
        {"Mineral", 19, "CaP", "6|700|0.0|CaP"},      {"Mineral", 19, "AshFeed", "18|700|0.0|AshFeed"},
        {"Oligo", 20, "FFeed", "13|700|0.000|FFeed"}, {"Oligo", 20, "Co", "2|700|0.00|Co"},
        {"Vitamin", 8, "VitEFeed", "7|1000|0.00|VitEFeed"},
    };
    clsGlobalResults g;
    for (const Case &c : cases) {
        // On a tab with nothing stored, the read returns the defaults and also writes them. Later
        // cases for the same tab then read them back from the store.
        const GridSettings s = g.GetGridSettings(c.tab);
        EXPECT_EQ(s.Count(), c.count) << c.tab;
        EXPECT_EQ(s.Item(c.key), c.text) << c.tab << " " << c.key;
        EXPECT_EQ(stored(c.tab, c.key), c.text) << c.tab << " " << c.key;
        // The collection keeps catalogue order.
        EXPECT_EQ(s.Keys().front(), "Tree");
        EXPECT_EQ(s.Keys()[1], "Desc");
    }
    // A tab name outside the catalogue yields an empty collection rather than defaults.
    EXPECT_EQ(g.GetGridSettings("Nothing").Count(), 0);
}

TEST_F(ResultsLayouts, SavedLayoutsKeepTheirFormatsFromOneDisplayToTheNext)
{
    // Grid 4 is the Mineral tab, where Ca has three decimals by default.
    display(4);
    FlexGrid &g = *grid(4);
    const int ca = g.ColIndex("Ca");
    ASSERT_GE(ca, 2);
    ASSERT_EQ(g.ColFormat(ca), "0.000");
    // Two save-and-redisplay rounds show that the format does not drift, for instance to the
    // two-decimal fallback, after more than one reload.
    for (int round = 0; round < 2; ++round) {
        layout->settings().LayoutSaveGrid(g);
        display(4);
        // Rows 0 and 1 are the fixed heading rows, so row 2 is the first data row. Column 0 there
        // holds the ration number.
        g.setRows(3);
        g.setTextMatrix(2, 0, "1");
        g.setTextMatrix(2, ca, "0.123456");
        // The ration number stays a whole number, three decimals stay three.
        EXPECT_EQ(g.gridModel()->displayText(2, 0), "1") << "display " << round + 2;
        // "0.123456" shown through format "0.000" is rounded to three decimals, giving "0.123".
        EXPECT_EQ(g.gridModel()->displayText(2, ca), "0.123") << "display " << round + 2;
    }
    // A data column shown without a format is stored with two decimals.
    g.setColFormat(ca, QString());
    layout->settings().LayoutSaveGrid(g);
    EXPECT_EQ(stored("Mineral", "Ca").section('|', 2, 2), "0.00");
}

TEST_F(ResultsLayouts, ProteinTabLoadsSavesAndReloads)
{
    display(3);
    FlexGrid &g = *grid(3);
    EXPECT_EQ(keys(3), QStringList({"Tree", "Desc", "CP", "CPFeed", "DP", "DPFeed"}));
    // Widths are in twips. The head columns are 3000 wide and the protein columns 800.
    const int widths[] = {3000, 3000, 800, 800, 800, 800};
    const char *formats[] = {"", "", "0.00", "0.00", "0.0", "0.0"};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(g.ColWidth(c), widths[c]);
        EXPECT_EQ(g.ColFormat(c), formats[c]);
    }
    // Two fixed rows hold the names and the units, and two fixed columns hold Tree and Desc.
    // Rows() equal to 2 means no data rows have been written yet.
    EXPECT_EQ(g.FixedRows(), 2);
    EXPECT_EQ(g.FixedCols(), 2);
    EXPECT_EQ(g.Rows(), 2);

    layout->settings().LayoutSaveGrid(g);
    // Each column keeps the format it is shown with.
    const char *saved[][2] = {{"Tree", "0|3000||Tree"}, {"Desc", "1|3000||Desc"}, {"CP", "2|800|0.00|CP"},
                              {"CPFeed", "3|800|0.00|CPFeed"}, {"DP", "4|800|0.0|DP"}, {"DPFeed", "5|800|0.0|DPFeed"}};
    for (const auto &s : saved)
        EXPECT_EQ(stored("Protein", s[0]), s[1]);

    display(3);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(g.ColFormat(c), formats[c]);
    // A width the user dragged (any twips value) reads back as saved.
    g.setColWidth(3, 1234);
    layout->settings().LayoutSaveGrid(g);
    display(3);
    EXPECT_EQ(g.ColWidth(3), 1234);
}

TEST_F(ResultsLayouts, StoredPositionsAndMissingValues)
{
    // CPFeed stored left of CP; DP hidden; Desc missing (written back).
    store("Protein", "Tree", "0|3000||Tree");
    store("Protein", "CP", "3|800|0.00|CP");
    store("Protein", "CPFeed", "2|800|0.00|CPFeed");
    store("Protein", "DPFeed", "4|900|0.0|DPFeed");
    // Columns are ordered by stored index, so CPFeed (2) comes before CP (3). DP has no value and
    // stays hidden. Desc is added at its default place, so DPFeed ends up at column 4 with its
    // stored 900 twips.
    display(3);
    EXPECT_EQ(keys(3), QStringList({"Tree", "Desc", "CPFeed", "CP", "DPFeed"}));
    EXPECT_EQ(grid(3)->ColWidth(4), 900);
    EXPECT_EQ(stored("Protein", "Desc"), "1|3000||Desc");
    // A hidden column is not written back, even though the missing Desc value is.
    EXPECT_FALSE(storedExists("Protein", "DP"));
    // Headings are written by key, so they follow the columns.
    EXPECT_EQ(row(3, 0), QStringList({"Feed", "CP", "CP", "DP"}));
    EXPECT_EQ(row(3, 1), QStringList({"Feed", "(%DM)", "(g)", "(%DM)"}));

    // Only Tree and Desc: two columns, no data heading.
    clsGlobalResults().DeleteSettingGridCols("Vitamin");
    store("Vitamin", "Tree", "0|3000||Tree");
    store("Vitamin", "Desc", "1|3000||Desc");
    display(6);
    EXPECT_EQ(keys(6), QStringList({"Tree", "Desc"}));
    // With only the head columns shown, the submenu lists all six Vitamin data columns: the eight
    // defaults less Tree and Desc.
    EXPECT_EQ(entries(6).size(), 6);

    // LayoutLoadGrid ignores grid numbers outside 1 to 6.
    layout->LayoutLoadGrid(0);
    layout->LayoutLoadGrid(7);
}

TEST_F(ResultsLayouts, DamagedLayoutFallsBackToTheTabDefaults)
{
    // Each damaged value is planted over an otherwise valid four-column layout. Any one of them
    // makes the whole stored layout be rejected, not just that column.
    const char *damaged[][2] = {
        {"CP", "x|800|0.00|CP"},       // index not a number
        {"CP", "2|wide|0.00|CP"},      // width not a number
        {"CP", "2|99999|0.00|CP"},     // width beyond 16 bits
        {"CP", "2|-5|0.00|CP"},        // negative width
        {"CP", "3|800|0.00|CP"},       // same index as CPFeed
        {"CP", "9|800|0.00|CP"},       // index beyond the columns
        {"CP", "2|800|0.00|Foo"},      // a key the value does not name
        {"CP", "2|800"},               // fields missing
        {"CP", "2|800|0.00|CP|x"},     // fields too many
        {"Tree", "4|3000||Tree"},      // the head column out of place
        {"CP", "2|800|abc|CP"},        // not a number format
    };
    for (const auto &d : damaged) {
        clsGlobalResults().DeleteSettingGridCols("Protein");
        store("Protein", "Tree", "0|3000||Tree");
        store("Protein", "Desc", "1|3000||Desc");
        store("Protein", "CP", "2|800|0.00|CP");
        store("Protein", "CPFeed", "3|800|0.00|CPFeed");
        store("Protein", d[0], d[1]);
        display(3);
        // The fallback is the full six-column default, including DP and DPFeed, which were never
        // stored in this setup.
        EXPECT_EQ(keys(3), QStringList({"Tree", "Desc", "CP", "CPFeed", "DP", "DPFeed"})) << d[1];
        // Column 4 is DP, which takes its default one-decimal format.
        EXPECT_EQ(grid(3)->ColFormat(4), "0.0") << d[1];
        // The damaged layout is replaced by the defaults.
        EXPECT_EQ(stored("Protein", "CP"), "2|800|0.00|CP") << d[1];
        EXPECT_EQ(stored("Protein", "DP"), "4|800|0.0|DP") << d[1];
    }
}

TEST_F(ResultsLayouts, SavingAGridNeverLaidOutKeepsTheStoredLayout)
{
    // Energy has a stored layout and Main has none. The six grids have never been laid out.
    store("Energy", "Tree", "0|3000||Tree");
    store("Energy", "Desc", "1|3000||Desc");
    store("Energy", "EM", "2|900|0.00|EM");
    clsGlobalResults g;
    // Saving grids that have no loaded columns must neither overwrite Energy nor create a key for
    // any other tab.
    for (int i = 1; i <= 6; ++i)
        g.LayoutSaveGrid(*grid(i));
    EXPECT_EQ(stored("Energy", "EM"), "2|900|0.00|EM");
    EXPECT_TRUE(mdlRegistry::RegKeyExists(clsGlobal::AppName(), "Results\\Energy"));
    EXPECT_FALSE(mdlRegistry::RegKeyExists(clsGlobal::AppName(), "Results\\Main"));
    // A grid whose tag is no results tab saves nothing either.
    display(2);
    grid(2)->setTag("..\\Preferences");
    g.LayoutSaveGrid(*grid(2));
    EXPECT_EQ(stored("Energy", "EM"), "2|900|0.00|EM");
    // A column without a key is not saved.
    grid(2)->setTag("Energy");
    // Blanking EM's key makes EM's old value disappear after the save. The save therefore rewrites
    // the tab's values from the grid, rather than only adding to them.
    grid(2)->setColKey(2, "");
    g.LayoutSaveGrid(*grid(2));
    EXPECT_FALSE(storedExists("Energy", "EM"));
    EXPECT_EQ(stored("Energy", "Desc"), "1|3000||Desc");
}

TEST_F(ResultsLayouts, HeadingStyle)
{
    // Grid 1 is the Main tab.
    display(1);
    const FlexGridModel *m = grid(1)->gridModel();
    for (int c = 0; c < grid(1)->Cols(); ++c) {
        EXPECT_TRUE(m->cellStyle(0, c).bold);
        // In the name row, column 1 (Desc) uses 16 points and every other column 8.
        EXPECT_EQ(m->cellStyle(0, c).fontSize, c == 1 ? 16 : 8);
        EXPECT_FALSE(m->cellStyle(1, c).bold);
        // The units row is plain and centred in every column.
        EXPECT_EQ(m->cellStyle(1, c).alignment, Qt::AlignHCenter | Qt::AlignVCenter);
    }
    // Data columns are right-aligned and the Desc column is left-aligned.
    EXPECT_EQ(grid(1)->ColAlignment(5), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(grid(1)->ColAlignment(1), Qt::AlignLeft | Qt::AlignVCenter);
}

TEST_F(ResultsLayouts, HeadingsAndEntriesInEveryLanguageAndUnitSystem)
{
    struct Case {
        int grid;
        const char *language, *feed, *nutrient;
        QStringList row0, row1, entries;
    };
    // An empty row0 leaves the names row unchecked. In the German cases, names and the Desc texts
    // come out empty while unit brackets and unit systems remain, such as "(%)" and "()".
    const Case cases[] = {
        {2, "French", "Metric", "Metric",
         {"Aliments", "TDN", "TDN", "ED", "ED", "EM", "EM", "ADF", "ADF", "NDF", "NDF", "Lignine", "Lignine", "Gras",
          "Gras", "Amidon"},
         {"Aliments", "(g)", "(%MS)", "(Mcal)", "(Mcal/kg)", "(Mcal)", "(Mcal/kg)", "(g)", "(%MS)", "(g)", "(%MS)",
          "(g)", "(%MS)", "(g)", "(%MS)", "(%HCNS)"},
         {}},
        {2, "English", "US", "US", {}, {"Feed", "(on)", "(%DM)", "(Mcal)", "(Mcal/lb)", "(Mcal)", "(Mcal/lb)", "(on)",
          "(%DM)", "(on)", "(%DM)", "(on)", "(%DM)", "(on)", "(%DM)", "(%NSC)"}, {}},
        {2, "German", "Metric", "Metric", {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
         {"", "(g)", "(%)", "(Mcal)", "(Mcal/kg)", "(Mcal)", "(Mcal/kg)", "(g)", "(%)", "(g)", "(%)", "(g)", "(%)",
          "(g)", "(%)", "()"}, {}},
        {3, "French", "Metric", "Metric", {"Aliments", "PB", "PB", "PD", "PD"},
         {"Aliments", "(g)", "(%MS)", "(g)", "(%MS)"}, {}},
        {1, "French", "Metric", "Metric", {"Aliments", "100%MS", "100%MS", "TQS", "TQS", "TQS", "Coût", "Coût",
          "Refus", "Refus", "Refus"},
         {"Aliments", "(kg)", "(%)", "(%MS)", "(kg)", "(%)", "($)", "($/kg)", "(kg)", "(%)", "Qtés à servir (kg)"}, {}},
        {1, "English", "US", "Metric", {},
         {"Feed", "(lb)", "(%)", "(%DM)", "(lb)", "(%)", "($)", "($/lb)", "(lb)", "(%)", "Qty to serve (lb)"}, {}},
        {1, "German", "Metric", "Metric", {}, {"", "(kg)", "(%)", "(%)", "(kg)", "(%)", "($)", "($/kg)", "(kg)", "(%)",
          " (kg)"}, {}},
        {4, "French", "Metric", "US", {"Aliments", "Ca", "Ca", "P", "P", "Ca:P", "Mg", "Mg", "K", "K", "S", "S", "Cl",
          "Cl", "Na", "Na", "Cendre", "Cendre"},
         {"Aliments", "(on)", "(%MS)", "(on)", "(%MS)", "(:1)", "(on)", "(%MS)", "(on)", "(%MS)", "(on)", "(%MS)",
          "(on)", "(%MS)", "(on)", "(%MS)", "(on)", "(%MS)"}, {}},
        {5, "English", "Metric", "US", {}, {"Feed", "(on)", "(ppm)", "(on)", "(ppm)", "(on)", "(ppm)", "(on)", "(ppm)",
          "(on)", "(ppm)", "(on)", "(ppm)", "(on)", "(ppm)", "(on)", "(ppm)", "(on)", "(ppm)"}, {}},
        {6, "French", "Metric", "US", {"Aliments", "Provit.A", "Provit.A", "Vit.D2", "Vit.D2", "Vit.E", "Vit.E"},
         {"Aliments", "(UI)", "(UI/kg)", "(UI)", "(UI/kg)", "(UI)", "(UI/kg)"}, {}},
        {6, "English", "US", "Metric", {}, {"Feed", "(IU)", "(IU/lb)", "(IU)", "(IU/lb)", "(IU)", "(IU/lb)"}, {}},
    };
    // The same grid is redisplayed for each case, so each heading row is rebuilt from the language
    // and units set just before.
    for (const Case &c : cases) {
        setSettings(c.language, c.feed, c.nutrient);
        display(c.grid);
        const QString what = QString("%1 %2 %3 %4").arg(c.grid).arg(c.language, c.feed, c.nutrient);
        if (!c.row0.isEmpty())
            EXPECT_EQ(row(c.grid, 0), c.row0) << what.toStdString();
        EXPECT_EQ(row(c.grid, 1), c.row1) << what.toStdString();
    }
}

// A locale that names no currency (C): the cost headings carry no empty
// brackets, in the grid or in the "Add column" entries.
TEST_F(ResultsLayouts, CostHeadingsWithoutACurrency)
{
    // The layout is rebuilt with the C locale, and the chooser is rebuilt after it because it
    // refers to the layout it was made over.
    setSettings("French", "Metric", "Metric");
    layout = std::make_unique<ResultsGridLayout>([this](int i) { return grid(i); }, ResultsGridLayout::TextFn(),
                                                 QLocale::c());
    chooser = std::make_unique<ResultsColumnChooser>(*layout);
    display(1);
    // Cost shows an empty unit and CostFeed shows "/kg", not "()" and "(/kg)".
    EXPECT_EQ(row(1, 1), QStringList({"Aliments", "(kg)", "(%)", "(%MS)", "(kg)", "(%)", "", "/kg", "(kg)", "(%)",
                                      "Qtés à servir (kg)"}));
    // Hiding every data column makes the submenu list every Main column, including both cost
    // entries.
    clsGlobalResults().DeleteSettingGridCols("Main");
    store("Main", "Tree", "0|3000||Tree");
    store("Main", "Desc", "1|3000||Desc");
    display(1);
    // Entries join the name and the unit with a space. The quantity-to-serve entry shows its unit
    // without brackets: "Qtés à servir kg".
    EXPECT_EQ(entries(1), QStringList({"MS (kg)", "MS (%)", "MS (%)", "TQS (kg)", "TQS (%)", "Coût", "Coût /kg",
                                       "Refus (kg)", "Refus (%)", "Qtés à servir kg"}));
}

TEST_F(ResultsLayouts, AddColumnEntriesPerTab)
{
    // Leaves only the head columns, so the "Add column" submenu lists every data column of the tab
    // in catalogue order.
    auto hideAllData = [&](const QString &tab) {
        clsGlobalResults().DeleteSettingGridCols(tab);
        store(tab, "Tree", "0|3000||Tree");
        store(tab, "Desc", "1|3000||Desc");
    };
    struct Case { int grid; const char *tab, *language, *feed, *nutrient; QStringList entries; };
    const Case cases[] = {
        {1, "Main", "French", "Metric", "Metric", {"MS (kg)", "MS (%)", "MS (%)", "TQS (kg)", "TQS (%)", "Coût ($)",
          "Coût ($/kg)", "Refus (kg)", "Refus (%)", "Qtés à servir kg"}},
        {1, "Main", "English", "US", "US", {"DM (lb)", "DM (%)", "DM (%)", "As Fed (lb)", "As Fed (%)", "Cost ($)",
          "Cost ($/lb)", "Refusal (lb)", "Refusal (%)", "Qty to serve lb"}},
        {2, "Energy", "French", "Metric", "Metric", {"TDN (g)", "TDN (%MS)", "DE (Mcal)", "DE (Mcal/kg)", "ME (Mcal)",
          "ME (Mcal/kg)", "ADF (g)", "ADF (%MS)", "NDF (g)", "NDF (%MS)", "Lignin (g)", "Lignin (%NDF)", "Fat (g)",
          "Fat (%MS)", "Starch (%HCNS)"}},
        {2, "Energy", "Spanish", "US", "US", {"TDN (on)", "TDN (%)", "DE (Mcal)", "DE (Mcal/lb)", "ME (Mcal)",
          "ME (Mcal/lb)", "ADF (on)", "ADF (%)", "NDF (on)", "NDF (%)", "Lignin (on)", "Lignin (%)", "Fat (on)",
          "Fat (%)", "Starch (%)"}},
        {3, "Protein", "French", "Metric", "Metric", {"CP (g)", "CP (%MS)", "DP (g)", "DP (%PB)"}},
        {3, "Protein", "English", "Metric", "US", {"CP (on)", "CP (%DM)", "DP (on)", "DP (%CP)"}},
        {4, "Mineral", "French", "Metric", "Metric", {"Ca (g)", "Ca (%MS)", "P (g)", "P (%MS)", "Ca:P", "Mg (g)",
          "Mg (%MS)", "Cl (g)", "Cl (%MS)", "K (g)", "K (%MS)", "S (g)", "S (%MS)", "Na (g)", "Na (%MS)", "Ash (g)",
          "Ash (%MS)"}},
        {5, "Oligo", "English", "Metric", "US", {"Cu (on)", "Cu (ppm)", "Mo (on)", "Mo (ppm)", "Se (on)", "Se (ppm)",
          "I (on)", "I (ppm)", "F (on)", "F (ppm)", "Fe (on)", "Fe (ppm)", "Co (on)", "Co (ppm)", "Mn (on)",
          "Mn (ppm)", "Zn (on)", "Zn (ppm)"}},
        {6, "Vitamin", "French", "US", "Metric", {"Provit.A (UI)", "Provit.A (UI/lb)", "Vit.D2 (UI)",
          "Vit.D2 (UI/lb)", "Vit.E (UI)", "Vit.E (UI/lb)"}},
    };
    for (const Case &c : cases) {
        setSettings(c.language, c.feed, c.nutrient);
        hideAllData(c.tab);
        display(c.grid);
        // Language and the two unit systems both change the entries. For example, Protein shows
        // "DP (%PB)" in French and "DP (%CP)" in English.
        EXPECT_EQ(entries(c.grid), c.entries) << c.tab << " " << c.language;
    }
    // Mineral with Ca and P shown: the other fifteen, chlorine before potassium.
    setSettings("English", "Metric", "Metric");
    hideAllData("Mineral");
    store("Mineral", "Ca", "2|700|0.000|Ca");
    store("Mineral", "P", "3|700|0.000|P");
    display(4);
    // Mineral has seventeen data columns, so with Ca and P shown fifteen remain. The list then
    // starts with the Ca and P percentage columns.
    const QStringList e = entries(4);
    ASSERT_EQ(e.size(), 15);
    EXPECT_EQ(e.mid(0, 6), QStringList({"Ca (%DM)", "P (%DM)", "Ca:P", "Mg (g)", "Mg (%DM)", "Cl (g)"}));
    // Both "DM (%)" entries insert their own column.
    hideAllData("Main");
    display(1);
    // Entries 1 and 2 share the caption "DM (%)". Only their ids, "DMProp" and "DM%", tell them
    // apart when one is chosen.
    const ChooserEntry *add = chooser->BuildMenu(1, 1).find("COL_ADD");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->entries[1].id, "DMProp");
    EXPECT_EQ(add->entries[2].id, "DM%");
    EXPECT_EQ(add->entries[2].category, "ColToAdd");
}

TEST_F(ResultsLayouts, ChooserHidesAddsAndRestores)
{
    display(3);
    FlexGrid &g = *grid(3);
    // The menu over DP: hide entry, no "Add column" (every column shown), restore.
    const ChooserEntry &menu = chooser->BuildMenu(3, g.ColIndex("DP"));
    ASSERT_EQ(menu.entries.size(), 2u);
    EXPECT_EQ(menu.entries[0].id, "COL_REMOVE");
    EXPECT_EQ(menu.entries[0].caption, "Hide column DP (g)");
    EXPECT_EQ(menu.entries[0].tag, "DP");
    EXPECT_EQ(menu.entries[1].id, "COL_RESTORE_DEFAULT");
    EXPECT_EQ(menu.entries[1].caption, "Restore all columns");
    // Over "Desc" or beside every column: restore alone.
    EXPECT_EQ(chooser->BuildMenu(3, 1).entries.size(), 1u);
    EXPECT_EQ(chooser->BuildMenu(3, -1).entries.size(), 1u);

    // Hide DP.
    const ChooserEntry hide = chooser->BuildMenu(3, g.ColIndex("DP")).entries[0];
    // Hiding takes effect at once: the grid loses DP, DP's stored value is removed, and DPFeed is
    // stored at index 4.
    chooser->ToolClick(hide, 3);
    EXPECT_EQ(keys(3), QStringList({"Tree", "Desc", "CP", "CPFeed", "DPFeed"}));
    EXPECT_FALSE(storedExists("Protein", "DP"));
    EXPECT_EQ(stored("Protein", "DPFeed"), "4|800|0.0|DPFeed");
    EXPECT_EQ(entries(3), QStringList({"DP (g)"}));
    // Redisplaying loads the saved layout, so DP stays hidden.
    display(3);
    EXPECT_EQ(keys(3), QStringList({"Tree", "Desc", "CP", "CPFeed", "DPFeed"}));

    // Add it back: last, 1000 twips, two decimals, with its headings.
    const ChooserEntry addDp = *chooser->BuildMenu(3, 1).find("COL_ADD")->find("DP");
    // An added column goes last with 1000 twips and format "0.00", not its 800 and "0.0" defaults.
    // It gets its headings and is stored at once.
    chooser->ToolClick(addDp, 3);
    EXPECT_EQ(g.ColIndex("DP"), 5);
    EXPECT_EQ(g.ColWidth(5), 1000);
    EXPECT_EQ(g.ColFormat(5), "0.00");
    EXPECT_EQ(g.TextMatrix(0, 5), "DP");
    EXPECT_EQ(stored("Protein", "DP"), "5|1000|0.00|DP");
    EXPECT_TRUE(g.Redraw());

    // Move CP to the end, then restore: defaults back in place and stored.
    g.setColPosition(2, 5);
    chooser->ToolClick(chooser->BuildMenu(3, 1).entries.back(), 3);
    // Restore brings back the default order and widths and stores them, so DP is again
    // "4|800|0.0|DP".
    EXPECT_EQ(keys(3), QStringList({"Tree", "Desc", "CP", "CPFeed", "DP", "DPFeed"}));
    EXPECT_EQ(g.ColWidth(4), 800);
    EXPECT_EQ(stored("Protein", "DP"), "4|800|0.0|DP");

    // French hide caption.
    setSettings("French", "Metric", "Metric");
    display(3);
    EXPECT_EQ(chooser->BuildMenu(3, g.ColIndex("DP")).entries[0].caption, "Cacher la colonne PD (g)");
}

TEST_F(ResultsLayouts, ChooserOpensOnTheRightButtonAloneAndActsOnTheSelectedTab)
{
    display(2);
    display(3);
    int shown = 0;
    // The three hooks stand in for the popup menu, the ration redraw and the query for the current
    // tab. showMenu returns the COL_REMOVE entry if there is one, and null otherwise.
    chooser->showMenu = [&](const ChooserEntry &menu, const QPoint &) -> const ChooserEntry * {
        ++shown;
        return menu.find("COL_REMOVE");
    };
    int redrawn = 0;
    chooser->displayRations = [&](int) { ++redrawn; };
    chooser->selectedGrid = [] { return 3; };
    // Only the right button pressed alone opens the menu. Left, middle, and right held with left
    // all return false and show nothing.
    EXPECT_FALSE(chooser->MouseDown(3, Qt::LeftButton, Qt::LeftButton, {}));
    EXPECT_FALSE(chooser->MouseDown(3, Qt::MiddleButton, Qt::MiddleButton, {}));
    EXPECT_FALSE(chooser->MouseDown(3, Qt::RightButton, Qt::RightButton | Qt::LeftButton, {}));
    EXPECT_EQ(shown, 0);
    // A right-click with the pointer over nothing: restore alone; choosing nothing changes nothing.
    EXPECT_TRUE(chooser->MouseDown(3, Qt::RightButton, Qt::RightButton, {}));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(grid(3)->Cols(), 6);
    // Unknown or sub-menu choices do nothing.
    ChooserEntry other;
    other.id = "COL_ADD";
    other.kind = ChooserEntry::SubMenu;
    chooser->ToolClick(other, 3);
    other.category = "Other";
    other.id = "COL_REMOVE";
    other.tag = "CP";
    chooser->ToolClick(other, 3);
    EXPECT_EQ(grid(3)->Cols(), 6);
    EXPECT_EQ(redrawn, 0);
}

TEST_F(ResultsLayouts, ToolTips)
{
    // The C locale makes "." the decimal point when the tooltip texts are parsed.
    QLocale::setDefault(QLocale::c());
    struct Case { const char *text, *format, *tip; };
    // A tip appears only when the text has more decimals than the format shows, and it is cut to
    // six decimals. "7.123456789" becomes "7.123457", while "12.5" under "0.00" and "2" give
    // nothing.
    const Case cases[] = {
        {"3.14159", "0.00", "3.14159"}, {"7.123456789", "0.00", "7.123457"}, {"12.5", "0.00", ""},
        {"3.14159", "", ""},            {"abc", "0.00", ""},                {"2", "0.00", ""},
        {"0.000529109860844106", "0.00", "0.000529"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResultsToolTip::ValueToolTip(c.text, c.format), c.tip) << c.text;

    display(1);
    display(2);
    ResultsToolTip tips(*layout);
    FlexGrid &g = *grid(1);
    const int r = g.AddItem();
    g.setTextMatrix(r, g.ColIndex("DM"), "3.14159");
    // Column 1 is Desc, a text column, so even numeric text gives no tooltip there.
    g.setTextMatrix(r, 1, "3.14159");
    // On the units row, some columns carry an explanation as their tooltip. DM carries none, and
    // the name row gives none.
    EXPECT_EQ(tips.CellToolTip(g, 1, g.ColIndex("RefAdj")), "Quantity adjusted for refusal (as fed)");
    EXPECT_EQ(tips.CellToolTip(g, 1, g.ColIndex("DMProp")), "Proportion of the 100%DM ration");
    EXPECT_EQ(tips.CellToolTip(g, 0, g.ColIndex("RefAdj")), "");
    EXPECT_EQ(tips.CellToolTip(g, 1, g.ColIndex("DM")), "");
    EXPECT_EQ(tips.CellToolTip(g, r, g.ColIndex("DM")), "3.14159");
    EXPECT_EQ(tips.CellToolTip(g, r, 1), "");
    // The tooltip object was built in English but answers in French without a redisplay, so the
    // language is read when the tip is asked for.
    setSettings("French", "Metric", "Metric");
    EXPECT_EQ(tips.CellToolTip(*grid(2), 1, grid(2)->ColIndex("StarchFeed")),
              "Pourcentage des hydrates de carbone non structurels");
    EXPECT_EQ(layout->GetUnitToolTip("CP"), "");
}

TEST_F(ResultsLayouts, ToolTipChangesOnlyWhenThePointerEntersAnotherCell)
{
    display(1);
    FlexGrid &g = *grid(1);
    const int r = g.AddItem();
    g.setTextMatrix(r, g.ColIndex("DM"), "1.23456");
    // The grid is sized, shown and given an event pass so that visualRect returns real cell
    // positions for the mouse events.
    g.resize(900, 300);
    g.show();
    QApplication::processEvents();
    ResultsToolTip tips(*layout);
    // Sends a real move event to the viewport before calling MouseMove, so the tooltip code finds
    // the cell under the pointer.
    auto moveTo = [&](int row, int col) {
        const QRect rect = g.visualRect(g.model()->index(row, col));
        const QPoint vp = rect.center();
        QMouseEvent move(QEvent::MouseMove, vp, g.viewport()->mapToGlobal(vp), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(g.viewport(), &move);
        tips.MouseMove(g);
    };
    moveTo(r, g.ColIndex("DM"));
    EXPECT_EQ(g.ToolTipText(), "1.23456");
    // The last cell is remembered; here, the data row just added.
    EXPECT_EQ(tips.LastRow(), r);
    // Within the same cell the tooltip is left as it is.
    g.setToolTipText("kept");
    moveTo(r, g.ColIndex("DM"));
    EXPECT_EQ(g.ToolTipText(), "kept");
    // Entering another cell recomputes the tip. TQS on this row holds no text, so the tip becomes
    // empty.
    moveTo(r, g.ColIndex("TQS"));
    EXPECT_EQ(g.ToolTipText(), "");
}
