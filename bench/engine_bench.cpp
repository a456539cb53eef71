// Balancing an "all feeds" selection: 40 forages x 30 energy supplements x
// 25 protein supplements beside a fixed forage and a fixed mineral, the kind
// of run a library with every feed active gives. Reports combinations per
// second: pairs alone (forage and energy), then the full walk with the
// three-feed fine-tune.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

#include "feeds/clsFeedSheep.h"
#include "formulation/clsNRCEngineSheep.h"
#include "formulation/clsNRCSheep.h"
#include "formulation/clsRationSheep.h"
#include "foundation/IProgress.h"
#include "foundation/clsGlobal.h"
#include "platform/MemoryTuning.h"

namespace {

using Candidates = clsNRCEngineSheep::CandidateDict;
using Fixed = clsNRCEngineSheep::FixDict;

// A private home, settings and feed database, so the benchmark never touches
// the user's own.
struct BenchEnv
{
    QTemporaryDir home;
    std::unique_ptr<QCoreApplication> app;
    std::shared_ptr<clsNRCSheep> animal;

    BenchEnv()
    {
        MemoryTuning::KeepFreedMemory();   // as the program sets its heap up
        // Set before the application object is built and before any settings are read, so settings
        // and data paths resolve under the temporary folder.
        for (const char *var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            qputenv(var, home.path().toUtf8());
        // QCoreApplication keeps references to argc and argv for its whole life, so they are
        // statics that outlive the application object.
        static int argc = 1;
        static char name[] = "engine_bench";
        static char *argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
        QCoreApplication::setOrganizationName("Tarnholm");
        QCoreApplication::setApplicationName("Ruvanta");
        QSettings::setDefaultFormat(QSettings::IniFormat);

        const QString dbPath = home.path() + "/bench.rvd";
        {
            // A named connection, so the setup leaves the default connection untouched.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench_setup");
            db.setDatabaseName(dbPath);
            db.open();
            QSqlQuery q(db);
            // One requirement row keyed Ewe / Maint / W70, the same three keys the animal below is
            // given before Load.
            q.exec("CREATE TABLE Static_NRC_Req (AnimalID TEXT, StageID TEXT, WeightID TEXT, DMI REAL, ADG REAL,"
                   " DE REAL, EM REAL, CP REAL, Ca REAL, P REAL, VitA REAL, VitE REAL)");
            q.exec("INSERT INTO Static_NRC_Req VALUES ('Ewe', 'Maint', 'W70', 2.0, 30, 4.8, 4.0, 240, 2.0, 1.8,"
                   " 2350, 15)");
            db.close();
        }
        // Only after the block has destroyed db and q: removing a connection that is still
        // referenced makes Qt warn.
        QSqlDatabase::removeDatabase("bench_setup");
        clsGlobal().setDatabasePathAndName(dbPath);

        animal = std::make_shared<clsNRCSheep>();
        animal->setAnimalID("Ewe");
        animal->setStageID("Maint");
        animal->setWeightID("W70");
        animal->Load();
    }
};

// Built on first use and kept for the whole process, so the application object, database and
// animal are set up once however many benchmarks run.
BenchEnv &env()
{
    static BenchEnv e;
    return e;
}

// Every feed gets the same cost, Ca and P; only ID, type, energy, protein and dry-matter
// percentage vary between feeds.
std::shared_ptr<clsFeedSheep> makeFeed(qint32 id, const char *type, double em, double cp, double dm)
{
    auto f = std::make_shared<clsFeedSheep>();
    f->setFeedID(id);
    f->setFeedType(type);
    f->setEM(em);
    f->setCP(cp);
    f->setDMPerc(dm);
    f->setCost(0.25);
    f->setCa(0.5);
    f->setP(0.3);
    f->setDescs("English", QStringLiteral("Feed %1").arg(id));
    f->setDescs("French", QStringLiteral("Aliment %1").arg(id));
    return f;
}

// Candidates spread over realistic ranges (deterministic).
std::shared_ptr<Candidates> makeCandidates(int count, int firstID, const char *type, double emLo, double emHi,
                                           double cpLo, double cpHi)
{
    auto d = std::make_shared<Candidates>();
    for (int i = 0; i < count; ++i) {
        // Fractional parts of i times two irrational constants spread values over [0, 1) without
        // randomness: i = 2 gives a = 0.236 and b = 0.828, so a forage with emLo 1.5 and emHi 1.95
        // gets EM 1.5 + 0.236 x 0.45 = 1.606; i = 0 gives the low ends.
        const double a = (i * 0.618033988749895) - int(i * 0.618033988749895);
        const double b = (i * 0.414213562373095) - int(i * 0.414213562373095);
        d->Add(firstID + i, makeFeed(firstID + i, type, emLo + a * (emHi - emLo), cpLo + b * (cpHi - cpLo), 88));
    }
    return d;
}

// Hay at 0.3 and a mineral at 0.02 of dry matter, keyed by feed type; the mineral's EM and CP are
// cleared to absent rather than left at the zero makeFeed set.
std::shared_ptr<Fixed> makeFixed()
{
    auto d = std::make_shared<Fixed>();
    auto hay = makeFeed(9001, "Forage", 1.9, 11, 85);
    hay->setQtyDM(0.3);
    auto mineral = makeFeed(9002, "Mineral", 0, 0, 98);
    mineral->setEM(std::nullopt);
    mineral->setCP(std::nullopt);
    mineral->setQtyDM(0.02);
    d->Add("Forage", hay);
    d->Add("Mineral", mineral);
    return d;
}

void runBalance(benchmark::State &state, bool withProtein)
{
    BenchEnv &e = env();
    // The candidate lists are built outside the timed loop and reused by every iteration, so their
    // construction is not measured.
    auto forages = makeCandidates(40, 1, "Forage", 1.5, 1.95, 7, 16);
    auto energies = makeCandidates(30, 1001, "Energy", 2.8, 3.4, 8, 12);
    // No protein list at all in the pairs run.
    auto proteins = withProtein ? makeCandidates(25, 2001, "Protein", 2.5, 3.1, 35, 50) : nullptr;
    auto fixed = makeFixed();
    qint64 combos = 0;
    qint64 rations = 0;
    for (auto _ : state) {
        // A newly constructed engine each iteration, given the same animal, lists and fixed feeds.
        clsNRCEngineSheep engine;
        engine.setProgressFactory([] { return std::make_unique<NullProgress>(); });
        engine.setAnimal(e.animal);
        engine.setForageFlt(forages);
        engine.setEnergyFlt(energies);
        engine.setProteinFlt(proteins);
        engine.setFeedFix(fixed);
        // The sizes passed here must match the counts the lists were built with; the protein size
        // is 0 for the pairs run.
        const qint64 steps = clsNRCEngineSheep::PossibleCombinations(40, 30, withProtein ? 25 : 0);
        engine.setPossibleCombo(steps);
        auto result = engine.Balance();
        benchmark::DoNotOptimize(result);
        // The combination count is summed as the work done, not the rations produced.
        combos += steps;
        rations += result->Count();
        // Releasing the rations is the results view's business, not the walk's.
        state.PauseTiming();
        result.reset();
        state.ResumeTiming();
    }
    // kIsRate divides the summed combinations by the measured seconds, giving combinations per
    // second over all iterations.
    state.counters["combinations/s"] = benchmark::Counter(double(combos), benchmark::Counter::kIsRate);
    // Rations per balance, averaged over the iterations.
    state.counters["rations"] = benchmark::Counter(double(rations) / double(state.iterations()));
}

void BM_BalancePairs(benchmark::State &state) { runBalance(state, false); }
void BM_BalanceAllFeeds(benchmark::State &state) { runBalance(state, true); }

// The sums a results row reads, over a built three-feed ration.
void BM_RationSums(benchmark::State &state)
{
    BenchEnv &e = env();
    clsNRCEngineSheep engine;
    engine.setProgressFactory([] { return std::make_unique<NullProgress>(); });
    engine.setAnimal(e.animal);
    // Single-candidate lists with equal low and high bounds, so each floating feed has exactly the
    // given energy and protein.
    engine.setForageFlt(makeCandidates(1, 1, "Forage", 1.8, 1.8, 10, 10));
    engine.setEnergyFlt(makeCandidates(1, 1001, "Energy", 3.0, 3.0, 9, 9));
    engine.setProteinFlt(makeCandidates(1, 2001, "Protein", 2.8, 2.8, 45, 45));
    engine.setFeedFix(makeFixed());
    auto result = engine.Balance();
    // back() needs a non-empty list, so the balance must yield at least one ration here.
    const auto ration = result->Items().back();
    for (auto _ : state) {
        // Only the sums are timed; the ration was built once before the loop.
        benchmark::DoNotOptimize(ration->SumQtyEM());
        benchmark::DoNotOptimize(ration->SumQtyCP());
        benchmark::DoNotOptimize(ration->SumQtyCost());
        benchmark::DoNotOptimize(ration->SumConcCost());
        benchmark::DoNotOptimize(ration->SumCaP());
    }
}

} // namespace

BENCHMARK(BM_BalancePairs)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BalanceAllFeeds)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_RationSums);

namespace {
void BM_NewFeedRecord(benchmark::State &state)
{
    // Called only for its set-up, so the application and database exist before timing starts.
    env();
    for (auto _ : state) {
        auto f = std::make_shared<clsFeedSheep>();
        benchmark::DoNotOptimize(f);
    }
}
void BM_NewGlobal(benchmark::State &state)
{
    env();
    for (auto _ : state) {
        // Constructs and destroys one settings object per iteration.
        clsGlobal g;
        benchmark::DoNotOptimize(&g);
    }
}
} // namespace
BENCHMARK(BM_NewFeedRecord);
BENCHMARK(BM_NewGlobal);
