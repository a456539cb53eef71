// The main road end to end, offscreen, on the whole published library: the
// master database with every feed active, Ewe / maintenance / 50 kg, the
// three floating slots on "All", Balance, and the results panel showing every
// candidate with the filter "All" (boundaries off), through the real main
// window, panels, progress windows and engine. Reports the time of the
// Balance command, rations per second and the peak resident memory (VmHWM),
// then, for comparison, the engine alone on the same selection.
//
// Run it pinned to one core, once per process (the peak is the process's):
//   taskset -c 2 build/bench/main_road_bench
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include "ProgramParts.h"
#include "formulation/clsNRCEngineSheep.h"
#include "foundation/IProgress.h"
#include "foundation/clsGlobal.h"
#include "platform/MemoryTuning.h"
#include "main_window/frmMain.h"
#include "panels/feed_selection/ctlFeedSelect.h"
#include "platform/DialogService.h"
#include "platform/FlexGrid.h"
#include "platform/FlexGridModel.h"
#include "platform/ImageCombo.h"
#include "platform/ToolBarSet.h"
#include "results/clsGlobalResults.h"
#include "shared/IAnimalPanel.h"
#include "shared/IResultsPanel.h"

namespace {

// Answers every box without showing it (Ignore for a failure report) and
// counts them: a run that raised one is no clean measure.
class CountingDialogs : public DialogService
{
public:
    int MsgBox(const QString &prompt, int buttons, const QString &title, QWidget *) override
    {
        ++boxes;
        std::fprintf(stderr, "box: %s: %s\n", qPrintable(title), qPrintable(prompt));
        return (buttons & 7) == vb::vbAbortRetryIgnore ? vb::vbIgnore : vb::vbOK;
    }
    QString InputBox(const QString &, const QString &, const QString &, QWidget *) override { return {}; }
    FileDialogResult ShowOpen(const FileDialogOptions &) override { return {}; }
    FileDialogResult ShowSave(const FileDialogOptions &) override { return {}; }
    QString BrowseFolder(const QString &, const QString &, QWidget *) override { return {}; }
    int boxes = 0;
};

// Peak resident set of the process, in MB.
double peakResidentMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

struct Env
{
    QTemporaryDir home;
    std::unique_ptr<QApplication> app;
    CountingDialogs dialogs;
    QString dbPath;

    Env()
    {
        MemoryTuning::KeepFreedMemory();   // as the program sets its heap up
        for (const char *var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            qputenv(var, home.path().toUtf8());
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "main_road_bench";
        static char *argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        QCoreApplication::setOrganizationName("Tarnholm");
        QCoreApplication::setApplicationName("Ruvanta");
        QSettings::setDefaultFormat(QSettings::IniFormat);
        DialogService::setInstance(&dialogs);
        RegisterProgramParts();

        // The published library, every feed active.
        dbPath = home.path() + "/library.rvd";
        QFile::copy(QStringLiteral(RUVANTA_BENCH_APP_DIR "/DB/Sheep.mdb"), dbPath);
        QFile::setPermissions(dbPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench_setup");
            db.setDatabaseName(dbPath);
            db.open();
            QSqlQuery(db).exec("UPDATE tbFeedNRC SET IsActive = 1");
            db.close();
        }
        QSqlDatabase::removeDatabase("bench_setup");

        clsGlobal g;
        g.setAppPath(QStringLiteral(RUVANTA_BENCH_APP_DIR));
        g.setDatabasePathAndName(dbPath);
        g.setLanguage("English");
        g.setAnimalID("Ewe");
        g.setStageID("Maint");
        g.setWeightID("W50");
        g.setIncludeMultiFeed("1");   // the slots offer "All"
        g.setTransitionOnBalance("None");
        g.setTransitionOnFileOp("None");
        // Every candidate shown: the filter "All" and no boundaries.
        g.setDeactivateBoundaries(1);
        clsGlobalResults().setRationFilter("All");
        // Another language and unit system on demand ("French:US"), for the digests.
        const QStringList look = qEnvironmentVariable("RUVANTA_BENCH_LOOK").split(QLatin1Char(':'));
        if (look.size() == 2) {
            g.setLanguage(look[0]);
            g.setUnitFeedQty(look[1]);
            g.setUnitNutrientQty(look[1]);
            g.setUnitAnimalWeight(look[1]);
        }
    }
};

Env &env()
{
    static Env e;
    return e;
}

void BM_MainRoadAllFeeds(benchmark::State &state)
{
    Env &e = env();
    frmMain w;
    w.Display();
    w.resize(1200, 800);
    QApplication::processEvents();
    auto *feed = dynamic_cast<ctlFeedSelect *>(w.ctlFeed());
    if (!feed) {
        state.SkipWithError("no feed selection panel");
        return;
    }
    for (int slot : {2, 4, 6}) {
        if (!feed->cboFeed(slot)->SelectKey("All")) {
            state.SkipWithError("a slot has no \"All\" entry");
            return;
        }
        feed->cboFeed_Click(qint16(slot));
    }
    QAction *balance = w.Toolbar()->Tool("Balance");

    qint64 shown = 0;
    for (auto _ : state) {
        w.ToolCategoryEngine(balance);
        const auto rations = w.ctlResults()->FilteredRations();
        shown = rations ? rations->Count() : 0;
    }
    const double peak = peakResidentMB();
    // What the six grids hold (the model's own count, without the allocator's overhead).
    double gridBytes = 0;
    for (const FlexGrid *g : w.ctlResults()->widget()->findChildren<FlexGrid *>())
        gridBytes += double(g->gridModel()->approximateBytes());

    state.counters["rations"] = double(shown);
    state.counters["rations/s"] = benchmark::Counter(double(shown) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peak;
    state.counters["grids_MB"] = gridBytes / (1024.0 * 1024.0);
    state.counters["boxes"] = e.dialogs.boxes;
    if (w.Mode() != QLatin1String("Result"))
        state.SkipWithError("the main window did not reach the results");

    // On demand, a digest of everything the six grids show (texts as stored
    // and as shown, row data, styles), to compare two builds' displays.
    if (qEnvironmentVariableIsSet("RUVANTA_BENCH_DIGEST")) {
        const auto grids = w.ctlResults()->widget()->findChildren<FlexGrid *>();
        for (const FlexGrid *g : grids) {
            const FlexGridModel *m = g->gridModel();
            QCryptographicHash hash(QCryptographicHash::Sha256);
            for (int r = 0; r < m->rows(); ++r) {
                hash.addData(m->rowData(r).toUtf8());
                for (int c = 0; c < m->cols(); ++c) {
                    const FlexCellStyle st = m->cellStyle(r, c);
                    hash.addData(QStringLiteral("\x1f%1\x1e%2\x1e%3%4%5%6").arg(m->text(r, c), m->displayText(r, c))
                                     .arg(int(st.bold)).arg(st.pictureId).arg(st.borderTopWidth)
                                     .arg(st.foreColor.isValid() ? st.foreColor.name() : QString())
                                     .toUtf8());
                }
                hash.addData("\n");
            }
            std::printf("digest %s rows %d width %d: %s\n", qPrintable(g->objectName()), m->rows(), g->ColWidth(1),
                        hash.result().toHex().constData());
        }
        QCryptographicHash keys(QCryptographicHash::Sha256);
        for (const auto &kv : *w.ctlResults()->FilteredRations())
            keys.addData((kv.first + QLatin1Char('\n')).toUtf8());
        std::printf("digest keys: %s\n", keys.result().toHex().constData());
    }

    // The engine alone on the panel's selection, for the share of the total.
    clsNRCEngineSheep engine;
    engine.setProgressFactory([] { return std::make_unique<NullProgress>(); });
    engine.setAnimal(w.ctlAnimal()->Animal());
    engine.setForageFlt(feed->ForageFlt());
    engine.setEnergyFlt(feed->EnergyFlt());
    engine.setProteinFlt(feed->ProteinFlt());
    engine.setFeedFix(feed->FeedFix());
    QElapsedTimer t;
    t.start();
    const auto alone = engine.Balance();
    state.counters["engine_s"] = double(t.nsecsElapsed()) / 1e9;
    state.counters["engine_rations"] = double(alone->Count());

    w.setTag("UnloadFromAbort");
    w.close();
    QApplication::processEvents();
}
BENCHMARK(BM_MainRoadAllFeeds)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
