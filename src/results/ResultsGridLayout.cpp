/*
 * Lays out each results grid from the layout stored for its tab. loadTab takes a text and unit
 * context once and reads the stored settings, falling back to defaults when LayoutIsSound rejects
 * them. It then clears and resizes the grid, places each column at its stored index through
 * Initcolumn, writes both heading rows by key, styles them and widens columns still at their
 * default width. Texts come from the injected resGet or else from the catalogue. After rows are
 * written, FitFeedNames widens the feed column, measuring through TextWidths, which caches font
 * metrics and widths so several grids can share one measurement set.
 */
#include "results/ResultsGridLayout.h"

#include <QFontMetrics>
#include <algorithm>

#include "foundation/ErrorTrap.h"
#include "platform/FlexGrid.h"
#include "platform/FlexGridModel.h"

ResultsGridLayout::ResultsGridLayout(GridFn grids, TextFn resGet, const QLocale &locale)
    : m_grids(std::move(grids)), m_resGet(std::move(resGet)), m_global(locale)
{
}

QString ResultsGridLayout::ResGet(int id) const
{
    if (m_resGet)
        return m_resGet(id);
    return ResultsColumnCatalog::ResGet(id, clsGlobal().Language());
}

// Units and currency are copied into the context here, so every template expanded from one context
// uses one set of values.
ResultsColumnCatalog::Context ResultsGridLayout::context() const
{
    ResultsColumnCatalog::Context ctx;
    // The language is read once here too, so one load shows one language.
    if (m_resGet) {
        ctx.text = m_resGet;
    } else {
        const QString language = m_global.Language();
        ctx.text = [language](int id) { return ResultsColumnCatalog::ResGet(id, language); };
    }
    ctx.unitFeedQty = m_global.UnitFeedQty();
    ctx.unitNutrientQty = m_global.UnitNutrientQty();
    ctx.currencySymbol = m_global.CurrencySymbol();
    return ctx;
}

void ResultsGridLayout::LayoutLoadGrid(int iGrid)
{
    if (iGrid >= 1 && iGrid <= 6)
        loadTab(iGrid);
}

void ResultsGridLayout::loadTab(int iGrid)
{
    const ResultsColumnCatalog::Tab *tab = ResultsColumnCatalog::TabOfGrid(iGrid);
    FlexGrid *g = grid(iGrid);
    if (!tab || !g)
        return;
    const QString tabKey = QString::fromLatin1(tab->key);
    ErrorTrap trap(QStringLiteral("ctlNRCGridRation"), QStringLiteral("LayoutLoadGrid") + tabKey);

    ResultsColumnCatalog::Context ctx;
    if (!trap.step([&] { ctx = context(); }))
        return;

    GridSettings settings;
    if (!trap.step([&] { settings = m_global.GetGridSettings(tabKey); }))
        return;
    // A damaged stored layout gives way to the tab's defaults (written back),
    // rather than leaving columns unset or outside the grid.
    if (!clsGlobalResults::LayoutIsSound(settings)) {
        if (!trap.step([&] {
                m_global.DeleteSettingGridCols(tabKey);
                settings = m_global.GetGridSettings(tabKey);
            }))
            return;
        // Nothing has been cleared yet, so when even the defaults fail the grid keeps its previous
        // layout.
        if (!clsGlobalResults::LayoutIsSound(settings))
            return;
    }

    // Old keys are blanked so none from the previous layout survives at a position. LayoutIsSound
    // guarantees n distinct indices in 0..n-1, so each column then gets exactly one setting.
    if (!trap.step([&] {
            g->Clear();
            for (int c = 0; c < g->Cols(); ++c)
                g->setColKey(c, QString());
            g->setCols(int(settings.Count()));
        }))
        return;
    // The order of settings does not matter, since each lands at its own stored index.
    for (const auto &kv : settings)
        Initcolumn(iGrid, kv.second);

    // Heading texts are written by key, so they follow a moved column.
    for (int row = 0; row < 2; ++row) {
        for (const ResultsColumnCatalog::Column &c : tab->columns) {
            const char *templ = row == 0 ? c.heading : c.unit;
            if (!templ)
                continue;
            const bool ok = trap.step([&] {
                const int col = g->ColIndex(QString::fromLatin1(c.key));
                if (col >= 0)
                    g->setTextMatrix(row, col, ResultsColumnCatalog::Expand(templ, ctx));
            });
            // A failed heading write returns before FormatHeaders and FitHeadings run.
            if (!ok)
                return;
        }
    }
    FormatHeaders(iGrid);
    trap.step([&] { FitHeadings(*g, *tab); });
}

// Example: a name 40 px wide and a unit 55 px wide need 55 + 2 × 2 = 59 px.
int ResultsGridLayout::HeadingWidth(const FlexGrid &g, int col)
{
    // As the headings are drawn: names bold (16 points over the feeds, 8
    // elsewhere), units in the grid's font, each inside the cell's margins.
    QFont name = g.font();
    name.setBold(true);
    name.setPointSize(col == 1 ? 16 : 8);
    const int nameWidth = QFontMetrics(name).horizontalAdvance(g.TextMatrix(0, col));
    const int unitWidth = QFontMetrics(g.font()).horizontalAdvance(g.TextMatrix(1, col));
    return std::max(nameWidth, unitWidth) + 2 * CellMargin;
}

// Finds the variant for this base font, weight and size, or creates it with its metrics. Each text
// is measured once per variant and then read from the hash. A pointSize of 0 or less keeps the
// base font's size.
int ResultsGridLayout::TextWidths::width(const QFont &base, bool bold, int pointSize, const QString &text)
{
    Variant *v = nullptr;
    for (const auto &candidate : m_variants)
        if (candidate->bold == bold && candidate->pointSize == pointSize && candidate->font == base) {
            v = candidate.get();
            break;
        }
    if (!v) {
        QFont f = base;
        f.setBold(bold);
        if (pointSize > 0)
            f.setPointSize(pointSize);
        m_variants.push_back(std::make_unique<Variant>(Variant{base, bold, pointSize, QFontMetrics(f), {}}));
        v = m_variants.back().get();
    }
    const auto it = v->widths.constFind(text);
    if (it != v->widths.cend())
        return *it;
    const int w = v->metrics.horizontalAdvance(text);
    v->widths.insert(text, w);
    return w;
}

bool ResultsGridLayout::FitFeedNames(FlexGrid &g, int maxPixels, TextWidths *widths)
{
    const int desc = g.ColIndex(QStringLiteral("Desc"));
    if (desc < 0)
        return false;
    TextWidths own;
    TextWidths &measure = widths ? *widths : own;
    const FlexGridModel *m = g.gridModel();
    const QFont font = g.font();
    const int shown = FlexGrid::twipsToPixels(g.ColWidth(desc));
    // The cap is never below the current width, so the column can only widen. Example: 120 px
    // shown, maxPixels 200, widest 150 gives 150 and false; widest 260 gives 200 and true. With
    // 250 shown, widest 260 changes nothing but returns true.
    const int cap = std::max(shown, maxPixels);
    QHash<int, int> pictureWidths;
    int widest = 0;
    // Once a text reaches the cap the column's width is settled.
    for (int r = g.FixedRows(); r < g.Rows() && widest < cap; ++r) {
        const FlexCellStyle st = m->cellStyle(r, desc);
        int w = measure.width(font, st.bold, st.fontSize, m->displayText(r, desc)) + 2 * CellMargin;
        // A cell picture adds its width plus a 3 px gap; each picture id is measured once per
        // call.
        if (st.pictureId >= 0) {
            auto it = pictureWidths.constFind(st.pictureId);
            if (it == pictureWidths.cend())
                it = pictureWidths.insert(st.pictureId,
                                          m->picture(st.pictureId).deviceIndependentSize().toSize().width());
            w += *it + 3;
        }
        widest = std::max(widest, w);
    }
    const int wanted = std::min(widest, cap);
    if (wanted > shown)
        g.setColWidth(desc, FlexGrid::pixelsToTwips(wanted));
    return widest >= cap;
}

void ResultsGridLayout::FitHeadings(FlexGrid &g, const ResultsColumnCatalog::Tab &tab)
{
    // A column at its default width grows until its headings show whole; a
    // width the user chose stays as it is.
    for (int c = 1; c < g.Cols(); ++c) {
        const ResultsColumnCatalog::Column *col = ResultsColumnCatalog::FindColumn(tab, g.ColKey(c));
        if (!col || g.ColWidth(c) != col->width)
            continue;
        const int needed = FlexGrid::pixelsToTwips(HeadingWidth(g, c));
        if (needed > g.ColWidth(c))
            g.setColWidth(c, needed);
    }
}

void ResultsGridLayout::Initcolumn(int iGrid, const QString &setting)
{
    FlexGrid *g = grid(iGrid);
    if (!g)
        return;
    ErrorTrap trap(QStringLiteral("ctlNRCGridRation"), QStringLiteral("Initcolumn"));
    const QStringList f = setting.split('|');
    // Example: "1|3000||Desc" splits into four fields, one an empty format, and gives column 1 a
    // width of 3000 twips with key "Desc". A wrong field count or a non-number changes nothing.
    if (f.size() != 4)
        return;
    bool okIndex = false, okWidth = false;
    const int index = f[0].toInt(&okIndex);
    const int width = f[1].toInt(&okWidth);
    // Columns are addressed by position: a setting lands at its stored index.
    if (!okIndex || !okWidth || index < 0 || index >= g->Cols() || width < 0)
        return;
    trap.step([&] {
        // The current cell moves to row 0 of that column as well.
        g->setRow(0);
        g->setCol(index);
        g->setColFormat(index, f[2]);
        g->setColWidth(index, width);
        g->setColKey(index, f[3]);
    });
}

void ResultsGridLayout::FormatHeaders(int iGrid)
{
    FlexGrid *g = grid(iGrid);
    if (!g)
        return;
    ErrorTrap trap(QStringLiteral("ctlNRCGridRation"), QStringLiteral("FormatHeaders"));
    trap.step([&] {
        const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
        for (int c = 0; c < g->Cols(); ++c) {
            g->gridModel()->editCellStyle(0, c, [&](FlexCellStyle &s) {
                s.alignment = centre;
                s.bold = true;
                // Only the name cell of column 1 gets 16 points, matching the size HeadingWidth
                // measures it with.
                s.fontSize = c == 1 ? 16 : 8;
            });
            g->gridModel()->editCellStyle(1, c, [&](FlexCellStyle &s) {
                s.alignment = centre;
                s.bold = false;
            });
        }
    });
}

void ResultsGridLayout::InitGridResults(int iIndex)
{
    FlexGrid *g = grid(iIndex);
    if (!g)
        return;
    ErrorTrap trap(QStringLiteral("ctlNRCGridRation"), QStringLiteral("InitGridResults"));
    trap.step([&] {
        g->setFrameShape(QFrame::NoFrame);
        // Two rows leave only the headings, dropping every data row. "Desc" is left-aligned with
        // no number format, and data columns are right-aligned.
        g->setRows(2);
        g->setFixedCols(2);
        g->setFixedRows(2);
        g->setRowHeightMin(285);
        g->setAllowUserMoveColumns(true);
        for (int c = 2; c < g->Cols(); ++c)
            g->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        if (g->Cols() > 1) {
            g->setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
            g->setColFormat(1, QString());
        }
    });
}

QString ResultsGridLayout::GetUnitToolTip(const QString &key) const
{
    // An id of 0 means the key has no unit tooltip.
    const int id = ResultsColumnCatalog::UnitToolTipId(key);
    return id ? ResGet(id) : QString();
}
