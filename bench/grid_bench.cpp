// Filling a results grid: 10,000 rations of 9 rows on 82 columns, the
// largest view the program shows. Reports the fill time and the memory the
// grid holds (resident growth and the model's own count).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLocale>

#include <memory>

#include "platform/FlexGrid.h"

namespace {

QApplication &app()
{
    static int argc = 1;
    static char name[] = "grid_bench";
    static char *argv[] = {name, nullptr};
    if (!QApplication::instance())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication a(argc, argv);
    return a;
}

qint64 residentBytes()
{
    QFile f("/proc/self/statm");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLongLong() * 4096 : 0;
}

// One ration block as the row writers lay it out: a bold heading node, feed
// rows with row data and a picture, supply, requirement, min/max and difference rows.
void fillGrid(FlexGrid &g, int rations, int rowsPerRation, int cols, const QPixmap &pic, bool byKey = false)
{
    g.setRedraw(false);
    g.setCols(cols);
    g.setFixedCols(2);
    g.setRows(2);
    g.setFixedRows(2);
    for (int c = 0; c < cols; ++c) {
        g.setColKey(c, QStringLiteral("K%1").arg(c));
        g.setColWidth(c, c < 2 ? 3000 : 800);
        g.setColFormat(c, c < 2 ? QString() : QStringLiteral("0.00"));
    }
    // The writers' number texts (full precision, 15 digits) are made once, so
    // the measure is the grid's own work.
    static const QStringList texts = [] {
        QStringList t;
        const QLocale loc;
        double v = 0.123456789012345;
        for (int i = 0; i < 4093; ++i) {
            v = v * 1.37 + 0.0137;
            if (v > 1000)
                v -= 999.87654321;
            t << loc.toString(v, 'g', 15);
        }
        return t;
    }();
    int next = 0;
    QStringList keys;
    for (int c = 0; c < cols; ++c)
        keys << QStringLiteral("K%1").arg(c);
    for (int n = 1; n <= rations; ++n) {
        for (int k = 0; k < rowsPerRation; ++k) {
            const int r = g.AddItem();
            g.setTextMatrix(r, 0, QString::number(n));
            if (k == 0) {
                g.setTextMatrix(r, 1, QStringLiteral("Ration %1").arg(n));
                g.setIsSubtotal(r, true);
                g.setRangeBold(r, 0, r, cols - 1, true);
                continue;
            }
            g.setTextMatrix(r, 1, QStringLiteral("Feed row %1").arg(k));
            if (k <= 3) {
                g.setRowData(r, QStringLiteral("%1|Forage|User").arg(k));
                g.setCellPicture(r, 1, pic);
            }
            // The row writers address every cell by its column key.
            for (int c = 2; c < cols; ++c) {
                g.setTextMatrix(r, byKey ? g.ColIndex(keys[c]) : c, texts[next]);
                next = next + 1 == texts.size() ? 0 : next + 1;
            }
            if (k == 4)
                g.setRangeBorderTop(r, 0, r, cols - 1, Qt::black, 1);
            if (k == rowsPerRation - 1)
                g.setCellForeColor(r, 5, Qt::red);
        }
    }
    g.setRedraw(true);
}

void BM_FillResultsGrid(benchmark::State &state)
{
    app();
    const int rations = int(state.range(0));
    const bool byKey = state.range(1) != 0;
    QPixmap pic(16, 16);
    pic.fill(Qt::darkGreen);
    qint64 heldBytes = 0;
    qint64 modelBytes = 0;
    for (auto _ : state) {
        const qint64 before = residentBytes();
        auto g = std::make_unique<FlexGrid>();
        g->resize(1200, 800);
        fillGrid(*g, rations, 9, 82, pic, byKey);
        benchmark::DoNotOptimize(g->Rows());
        heldBytes = std::max(heldBytes, residentBytes() - before);
        modelBytes = g->gridModel()->approximateBytes();
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rations) * 9;
    state.counters["cells"] = double(rations) * 9 * 82;
    state.counters["resident_MB"] = double(heldBytes) / (1024.0 * 1024.0);
    state.counters["model_MB"] = double(modelBytes) / (1024.0 * 1024.0);
}
// Second argument 1: every cell found through its column key, as the row writers do.
BENCHMARK(BM_FillResultsGrid)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Painting the visible part of a full grid: only the cells on screen are formatted.
void BM_PaintFullGrid(benchmark::State &state)
{
    app();
    QPixmap pic(16, 16);
    pic.fill(Qt::darkGreen);
    FlexGrid g;
    g.resize(1200, 800);
    fillGrid(g, 10000, 9, 82, pic);
    QImage img(g.size(), QImage::Format_ARGB32);
    int top = 2;
    for (auto _ : state) {
        top = (top + 997) % (g.Rows() - 100) + 2;
        g.setTopRow(top);
        g.render(&img);
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(BM_PaintFullGrid)->Unit(benchmark::kMillisecond);

} // namespace
