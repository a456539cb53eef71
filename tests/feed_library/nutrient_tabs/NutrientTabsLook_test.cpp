/*
 * Loads published feeds from a temporary feed database onto every nutrient tab. It does this in
 * English and French, in metric and US units and in both display modes. For each combination it
 * checks that every value shown has its as-fed value and that every cell's text fits its row
 * height and column width. When the environment variable RUVANTA_SHOTS_NUTRIENT_TABS names a
 * folder, it also saves a picture of each combination there.
 */
#include "NutrientTabFixture.h"

#include <QDir>
#include <QFontMetrics>

#include "support/TempFeedDb.h"

using namespace nutrienttabs;
using namespace mdlCtlShared;

namespace {

// Published feeds of the master database, by English name: a forage with
// energy, fibre, protein and minerals, and a premix with the three vitamins.
const char *const kForage = "Alfalfa meal";
const char *const kPremix = "VitTM Premix, generic";

// Points the feed database setting at a temporary database and adds a loader for feeds by their
// English name and a check that no text is cut off.
class NutrientTabsLook : public TabFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp clears every setting, so the database path must be set after it runs.
        TabFixture::SetUp();
        // Fresh settings: the temporary database is the feed database again.
        clsGlobal().setDatabasePathAndName(db.path());
    }

    std::shared_ptr<clsFeedSheep> load(const char *englishName)
    {
        // Desc is quoted as an identifier. The lookup only matches the English description row of
        // each feed.
        const QVariant id = db.scalar("SELECT FeedID FROM tbFeedDescNRC WHERE LanguageID = 'English' AND \"Desc\" = ?",
                                      {QString::fromLatin1(englishName)});
        EXPECT_TRUE(id.isValid()) << englishName << " is not in the master database";
        auto feed = std::make_shared<clsFeedSheep>();
        feed->setFeedID(id.toInt());
        feed->Load();
        // The "Default" filter marks the feed as published, as the test expects.
        EXPECT_EQ(feed->Filter(), "Default") << englishName;
        return feed;
    }

    // Every text of the grid fits its cell.
    void expectNothingCut(const QString &what)
    {
        QFont bold = grid().font();
        bold.setBold(true);
        for (int r = 0; r < grid().Rows(); ++r) {
            // Row heights are in twips; each row must be at least one line of the grid's font
            // high.
            const int height = FlexGrid::twipsToPixels(grid().RowHeight(r));
            EXPECT_GE(height, grid().fontMetrics().height()) << what.toStdString() << " row " << r;
            for (int c = 0; c < grid().Cols(); ++c) {
                // Bold cells are measured in a bold copy of the grid's font, since bold text runs
                // wider.
                const QFontMetrics fm(grid().CellBold(r, c) ? bold : grid().font());
                // 4 pixels are added as slack to the text's width before it is compared with the
                // column width.
                const int need = fm.horizontalAdvance(grid().DisplayText(r, c)) + 4;
                EXPECT_LE(need, FlexGrid::twipsToPixels(grid().ColWidth(c)))
                    << what.toStdString() << ": '" << grid().DisplayText(r, c).toStdString() << "'";
            }
        }
        // The host shows the whole grid.
        EXPECT_GE(host->width(), tab->sizeHint().width());
        // The host window must be at least the tab's size hint, so no part of the grid is
        // off-screen.
        EXPECT_GE(host->height(), tab->sizeHint().height());
    }

    ruvtest::TempFeedDb db;
};

} // namespace

TEST_F(NutrientTabsLook, PublishedFeedsOnEveryTabInBothLanguagesAndUnitSystems)
{
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    // An empty variable means no pictures: the checks still run, and the picture step is skipped.
    const QString shots = qEnvironmentVariable("RUVANTA_SHOTS_NUTRIENT_TABS");
    if (!shots.isEmpty())
        QDir().mkpath(shots);
    // Indexed by the Tab value, so the order must match the enum: Energy, Protein, Mineral, Oligo,
    // Vitamin.
    const char *const names[] = {"energy", "protein", "mineral", "oligo", "vitamin"};
    for (const char *language : {"English", "French"}) {
        LocaleScope locale(localeFor(language));
        for (const char *units : {"Metric", "US"}) {
            // Feed and nutrient quantities are set to the same system.
            settings(language, units, units);
            for (const char *mode : {"Edit", "Locked"}) {
                for (const Tab t : {Energy, Protein, Mineral, Oligo, Vitamin}) {
                    const QString what = QString("%1-%2-%3-%4").arg(names[t], language, units, mode);
                    SCOPED_TRACE(what.toStdString());
                    open(t);
                    // The vitamin tab gets the premix, because the forage carries no vitamins to
                    // show.
                    auto feed = load(t == Vitamin ? kPremix : kForage);
                    tab->setFeed(feed);
                    tab->DisplayFeed();
                    tab->setDisplayMode(mode);
                    tab->RefreshDisplay();
                    // The sizes are applied again after the mode refresh, whose texts can change
                    // the tab's size hint.
                    host->resize(tab->sizeHint());
                    tab->resize(tab->sizeHint());
                    QApplication::processEvents();
                    // The feed's values are shown, each with its as-fed value.
                    int shown = 0;
                    // Row 0 is the header. In each value row the as-fed cell is filled exactly
                    // when the dry-matter cell is.
                    for (int r = 1; r < grid().Rows(); ++r) {
                        EXPECT_EQ(cell(r, ColAsFed).isEmpty(), cell(r, ColDM).isEmpty()) << r;
                        shown += cell(r, ColDM).isEmpty() ? 0 : 1;
                    }
                    // At least one value must show; otherwise the fitting check would only measure
                    // empty cells.
                    EXPECT_GT(shown, 0);
                    expectNothingCut(what);
                    if (shots.isEmpty())
                        continue;
                    if (QString(mode) == "Edit") {
                        // The edit look with a cell being typed into.
                        grid().setFocus();
                        // The 1 is typed without Enter, so the editor is still open in the
                        // picture.
                        type(2, ColDM, "1", false);
                    }
                    host->grab().save(QDir(shots).filePath(what + ".png"));
                }
            }
        }
    }
}
