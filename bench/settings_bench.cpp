// Settings are read at every use, also once per row while the results are
// written: a read must stay in the order of a microsecond. Number formatting
// runs once per grid cell.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "foundation/clsGlobal.h"
#include "platform/VbFormat.h"

namespace {

QCoreApplication &app()
{
    // A private settings folder: the benchmark never touches the user's settings.
    static QTemporaryDir dir;
    static bool env = [] {
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
        return true;
    }();
    Q_UNUSED(env);
    static int argc = 1;
    static char name[] = "settings_bench";
    static char *argv[] = {name, nullptr};
    static QCoreApplication a(argc, argv);
    QCoreApplication::setOrganizationName("Tarnholm");
    QCoreApplication::setApplicationName("Ruvanta");
    return a;
}

void BM_ReadSetting(benchmark::State &state)
{
    app();
    clsGlobal g;
    for (int i = 0; i < 40; ++i)
        g.setAdjuster("E", "Ewe", QString("Stage%1").arg(i), 100);
    for (auto _ : state)
        benchmark::DoNotOptimize(g.UnitFeedQty());
}
BENCHMARK(BM_ReadSetting);

void BM_WriteSetting(benchmark::State &state)
{
    app();
    clsGlobal g;
    int i = 0;
    for (auto _ : state)
        g.setFeedFilter((++i & 1) ? "User" : "All");
}
BENCHMARK(BM_WriteSetting);

void BM_FormatNumber(benchmark::State &state)
{
    const QLocale fr(QLocale::French, QLocale::France);
    double v = 0.0;
    for (auto _ : state) {
        v += 1.2345;
        benchmark::DoNotOptimize(VbFormat::Format(v, "0.0#", fr));
    }
}
BENCHMARK(BM_FormatNumber);

} // namespace
