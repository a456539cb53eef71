// Writing candidate rations into the six results grids with the row writers:
// blocks of three floating feeds and a fixed mineral on the default layouts,
// as a large balancing leaves them. Settings go to a temporary folder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "feeds/clsFeedSheep.h"
#include "formulation/clsNRCSheep.h"
#include "formulation/clsRationSheep.h"
#include "foundation/clsGlobal.h"
#include "platform/FlexGridModel.h"
#include "platform/MemoryTuning.h"
#include "results/ResultsColumnCatalog.h"
#include "results/rows/RationBlockRows.h"

namespace {

// The environment is set only while no application exists yet, before it is built, so settings and
// data land in the temporary folder; later calls return the same static application.
QApplication &app()
{
    // Constructed before the application, so it is destroyed after it.
    static QTemporaryDir home;
    static int argc = 1;
    static char name[] = "results_rows_bench";
    static char *argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        MemoryTuning::KeepFreedMemory();   // as the program sets its heap up
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    }
    static QApplication a(argc, argv);
    return a;
}

// An empty model laid out as one results tab from the catalog: one column per catalog entry with
// its key and format, and two fixed rows and columns.
std::unique_ptr<FlexGridModel> tabGrid(int tab)
{
    auto g = std::make_unique<FlexGridModel>();
    const auto *t = ResultsColumnCatalog::TabOfGrid(tab);
    g->setCols(int(t->columns.size()));
    g->setFixedRows(2);
    g->setFixedCols(2);
    g->setRows(2);
    for (const auto &c : t->columns) {
        g->setColKey(c.index, QString::fromLatin1(c.key));
        g->setColFormat(c.index, QString::fromLatin1(c.format));
    }
    return g;
}

std::shared_ptr<clsFeedSheep> feed(qint32 id, const QString &type, double qty, double prop)
{
    auto f = std::make_shared<clsFeedSheep>();
    f->setFeedID(id);
    f->setFeedType(type);
    f->setFilter("Default");
    f->setDMPerc(88.5);
    f->setQtyDM(qty);
    f->setPropIntake(prop);
    f->setDescs("English", QStringLiteral("Feed %1").arg(id));
    f->setDescs("French", QStringLiteral("Aliment %1").arg(id));
    // Every nutrient is 1.25 plus the ID modulo 7: ID 100 gives 1.25 + 2 = 3.25.
    for (FeedNutrient n : AllFeedNutrients)
        f->setNutrient(n, 1.25 + id % 7);
    return f;
}

void BM_WriteRations(benchmark::State &state)
{
    app();
    clsGlobal g;
    g.setLanguage("English");
    g.setUnitFeedQty("Metric");
    g.setUnitNutrientQty("US");
    const int count = int(state.range(0));
    auto animal = std::make_shared<clsNRCSheep>();
    std::vector<std::shared_ptr<clsRationSheep>> rations;
    // Built once outside the timed loop; each ration has its own forage ID 100 + i, while the
    // energy, protein and mineral feeds share IDs.
    for (int i = 0; i < count; ++i) {
        auto r = std::make_shared<clsRationSheep>();
        r->setAnimal(animal);
        auto fix = std::make_shared<clsRationSheep::FeedDict>();
        fix->Add("Mineral", feed(1, "Mineral", 0.02, 0.01));
        auto flt = std::make_shared<clsRationSheep::FeedDict>();
        flt->Add("Forage", feed(100 + i, "Forage", 1.1, 0.55));
        flt->Add("Energy", feed(2, "Energy", 0.6, 0.3));
        flt->Add("Protein", feed(3, "Protein", 0.28, 0.14));
        r->setFixFeeds(fix);
        r->setFltFeeds(flt);
        rations.push_back(r);
    }
    for (auto _ : state) {
        // Six fresh models each iteration, so every pass writes into empty grids.
        std::unique_ptr<FlexGridModel> grids[6];
        for (int t = 0; t < 6; ++t)
            grids[t] = tabGrid(t + 1);
        // The writer asks for grids by tab number 1 to 6; the lambda maps that to array index t -
        // 1.
        RationBlockRows rows([&](qint16 t) { return grids[t - 1].get(); });
        rows.setPictureSource([](const QString &) { QPixmap p(16, 16); p.fill(Qt::gray); return p; });
        for (qint16 t = 1; t <= 6; ++t)
            rows.GridResultClear(t);
        // As the results panel's display does.
        rows.BeginDisplay();
        // Each ration is written to all six tabs, with ration numbers starting at 1.
        for (int i = 0; i < count; ++i)
            for (qint16 t = 1; t <= 6; ++t)
                rows.WriteRationBlock(t, i + 1, *rations[size_t(i)]);
        rows.EndDisplay();
        benchmark::DoNotOptimize(grids[5]->rows());
    }
    // Items are rations, so the reported rate is rations per second.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_WriteRations)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
