// The six tabs written from a real balance of master-database feeds, laid out
// as the results panel lays them out. Set RUVANTA_SCREENSHOT_DIR to keep a
// picture of each tab.

#include "RowsFixture.h"

#include "formulation/clsNRCEngineSheep.h"
#include "foundation/IProgress.h"
#include "platform/FlexGrid.h"
#include "results/ResultsGridLayout.h"
#include "results/ctlNRCGridRation.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>

using namespace rowstest;

namespace {

class RealBalanceRows : public RowsTest
{
protected:
    // Looks up a master-database feed by its English name and loads its row.
    std::shared_ptr<clsFeedSheep> loaded(const QString &name) const
    {
        auto f = std::make_shared<clsFeedSheep>();
        f->setFeedID(s_db->feedIdByName(name));
        f->Load();
        return f;
    }
};

TEST_F(RealBalanceRows, SixTabsAfterABalance)
{
    auto animal = std::make_shared<clsNRCSheep>();
    animal->setAnimalID("Ewe");
    animal->setStageID("Maint");
    animal->setWeightID("W50");
    animal->Load();
    // Stops the test if the ewe maintenance row is missing.
    ASSERT_TRUE(animal->RowFound());

    auto forages = std::make_shared<clsNRCEngineSheep::CandidateDict>();
    for (const char *name : {"Wheat straw", "Legume hay, mid-maturity"}) {
        auto f = loaded(name);
        forages->Add(f->FeedID(), f);
    }
    auto energy = std::make_shared<clsNRCEngineSheep::CandidateDict>();
    auto barley = loaded("Barley grain, dry, ground");
    energy->Add(barley->FeedID(), barley);
    auto protein = std::make_shared<clsNRCEngineSheep::CandidateDict>();
    auto soy = loaded("Soybean meal, solvent 48CP");
    protein->Add(soy->FeedID(), soy);
    // Limestone is fixed at 0.02 DM under the Mineral kind; the other feeds are candidates for
    // balancing.
    auto fix = std::make_shared<clsNRCEngineSheep::FixDict>();
    auto lime = loaded("Limestone");
    lime->setQtyDM(0.02);
    fix->Add("Mineral", lime);

    clsNRCEngineSheep engine;
    engine.setProgressFactory([] { return std::make_unique<NullProgress>(); });
    engine.setAnimal(animal);
    engine.setForageFlt(forages);
    engine.setEnergyFlt(energy);
    engine.setProteinFlt(protein);
    engine.setFeedFix(fix);
    const auto rations = engine.Balance();
    ASSERT_GT(rations->Count(), 0);
    // Both forages are balanced, each in rations of its own.
    for (const auto &kv : *forages) {
        bool balanced = false;
        for (const auto &r : *rations)
            balanced = balanced || r.first.startsWith(QStringLiteral("Forage-Flt%1|").arg(kv.first));
        EXPECT_TRUE(balanced) << kv.second->Descs("English").toStdString();
    }

    // Six grids laid out from the stored (default) layouts.
    std::vector<std::unique_ptr<FlexGrid>> grids;
    for (int t = 0; t < 6; ++t)
        grids.push_back(std::make_unique<FlexGrid>());
    // Maps tabs 1 to 6 to grids 0 to 5; other numbers give no grid.
    ResultsGridLayout layout([&](int t) { return t >= 1 && t <= 6 ? grids[size_t(t - 1)].get() : nullptr; });
    // No range check here, so only tabs 1 to 6 may be passed.
    RationBlockRows rows([&](qint16 t) { return grids[size_t(t - 1)]->gridModel(); });
    for (qint16 t = 1; t <= 6; ++t) {
        rows.GridResultClear(t);
        layout.LayoutLoadGrid(t);
        layout.InitGridResults(t);
    }
    int number = 0;
    std::vector<int> headings;
    for (const auto &kv : *rations) {
        ++number;
        // A ration's heading row is the main grid's row count before its block is written.
        headings.push_back(grids[0]->Rows());
        for (qint16 t = 1; t <= 6; ++t)
            rows.WriteRationBlock(t, number, *kv.second);
    }
    // Clearing turned redraw off; it is turned back on once all blocks are written.
    for (auto &g : grids)
        g->setRedraw(true);

    // Every tab has the same blocks; every supply row's dry matter is the intake.
    for (qint16 t = 1; t <= 6; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(grids[size_t(t - 1)]->Rows(), grids[0]->Rows());
        for (int h : headings)
            EXPECT_TRUE(grids[size_t(t - 1)]->IsSubtotal(h));
    }
    FlexGridModel &main = *grids[0]->gridModel();
    FlexGridModel &energyTab = *grids[1]->gridModel();
    number = 0;
    for (const auto &kv : *rations) {
        // Heading + 1 + the feed count gives the supply row; the requirement row follows it.
        const int supply = headings[size_t(number++)] + 1 + int(kv.second->FeedCount());
        EXPECT_EQ(main.text(supply, 1), "Supply");
        EXPECT_CELL(main, supply, "DM", kv.second->Intake());
        EXPECT_CELL(main, supply + 1, "DM", animal->DMIAdj());
        // A ration of three floating feeds meets the energy requirement.
        if (kv.second->FltFeeds()->Count() == 3)
            EXPECT_NEAR(num(energyTab, supply + 2, "EM").value_or(99), 0, 0.01);
    }
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("\n").toStdString();

    // The same rations through the results panel: its six grids get the same blocks.
    {
        // Filtering the backup and displaying must give the panel the same rations and, on every
        // tab, the same cell texts as the grids written by hand.
        ctlNRCGridRation panel;
        panel.setProgressFactory([] { return std::make_unique<NullProgress>(); });
        panel.resize(1200, 700);
        panel.setRations(rations);
        panel.FilterRationsBackup();
        panel.DisplayRations();
        const auto shown = panel.FilteredRations();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->Count(), rations->Count());
        for (int t = 1; t <= 6; ++t) {
            FlexGrid *pg = panel.gridResult(t);
            ASSERT_NE(pg, nullptr);
            EXPECT_EQ(pg->Rows(), grids[0]->Rows()) << t;
            for (int r = 0; r < pg->Rows(); ++r)
                for (int c = 0; c < pg->Cols(); ++c)
                    ASSERT_EQ(pg->TextMatrix(r, c), grids[size_t(t - 1)]->TextMatrix(r, c)) << t << " " << r << " " << c;
        }
        // Pictures of the panel are saved only when the screenshot directory variable is set.
        const QString panelDir = qEnvironmentVariable("RUVANTA_SCREENSHOT_DIR");
        if (!panelDir.isEmpty()) {
            panel.show();
            for (int t = 0; t < 6; ++t) {
                panel.tabRation()->setCurrentIndex(t);
                QApplication::processEvents();
                panel.grab().save(QDir(panelDir).filePath(QStringLiteral("panel-%1.png").arg(t + 1)));
            }
        }
    }
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("\n").toStdString();

    const QString dir = qEnvironmentVariable("RUVANTA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QTabWidget tabs;
    const char *names[] = {"Main", "Energy", "Protein", "Mineral", "Oligo", "Vitamin"};
    for (int t = 0; t < 6; ++t)
        tabs.addTab(grids[size_t(t)].release(), names[t]);
    tabs.resize(1200, 700);
    tabs.show();
    for (int t = 0; t < 6; ++t) {
        tabs.setCurrentIndex(t);
        QApplication::processEvents();
        tabs.grab().save(QDir(dir).filePath(QStringLiteral("rows-%1-%2.png").arg(t + 1).arg(names[t])));
    }
}

} // namespace
