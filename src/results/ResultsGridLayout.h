#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "results/ResultsColumnCatalog.h"
#include "results/clsGlobalResults.h"

class FlexGrid;

// Lays the six results grids out from their stored layouts: columns by
// stored position with their widths, formats and keys, the two heading rows
// (names and units in the current language and unit systems), the heading
// style and the options every results grid shares. The results panel owns
// the grids and hands them over by number (1 to 6).
class ResultsGridLayout
{
public:
    using GridFn = std::function<FlexGrid *(int iGrid)>;
    using TextFn = std::function<QString(int id)>;

    // resGet: the panel's text table; by default the catalogue's texts in the
    // language stored at the moment of each call.
    // locale: where the currency symbol comes from (the user's, by default).
    explicit ResultsGridLayout(GridFn grids, TextFn resGet = {}, const QLocale &locale = QLocale::system());

    // Runs the tab loader of grid 1 to 6; any other number does nothing.
    void LayoutLoadGrid(int iGrid);
    void LayoutLoadGridMain() { loadTab(1); }
    void LayoutLoadGridEnergy() { loadTab(2); }
    void LayoutLoadGridProtein() { loadTab(3); }
    void LayoutLoadGridMineral() { loadTab(4); }
    void LayoutLoadGridOligo() { loadTab(5); }
    void LayoutLoadGridVitamin() { loadTab(6); }

    // Applies one stored column text to a grid: the column at its index gets
    // the format, width and key.
    void Initcolumn(int iGrid, const QString &setting);
    // Row 0 bold and centred (16 points over "Desc", 8 elsewhere); row 1 centred.
    void FormatHeaders(int iGrid);
    // The options every results grid shares: two heading rows, two head
    // columns, outline, user-movable data columns, alignments.
    void InitGridResults(int iIndex);

    // Widths of texts in the grids' fonts, measured once for all the grids
    // of a display (the six grids repeat each other's titles and names).
    class TextWidths
    {
    public:
        int width(const QFont &base, bool bold, int pointSize, const QString &text);

    private:
        struct Variant
        {
            QFont font;
            bool bold;
            int pointSize;
            QFontMetrics metrics;
            QHash<QString, int> widths;
        };
        std::vector<std::unique_ptr<Variant>> m_variants;
    };

    // After the rows are written: the feed column grows until its longest
    // text shows whole, to at most maxPixels; it never narrows. True when a
    // text reached that limit (a name may still be cut).
    static bool FitFeedNames(FlexGrid &g, int maxPixels, TextWidths *widths = nullptr);
    // Pixels a column needs to show both its headings whole.
    static int HeadingWidth(const FlexGrid &g, int col);
    // Inner margin of a cell, each side, pixels.
    static constexpr int CellMargin = 2;

    // The explanation shown on the unit heading of some columns; empty for the others.
    QString GetUnitToolTip(const QString &key) const;

    // The values that heading and entry texts read, taken now.
    ResultsColumnCatalog::Context context() const;
    QString ResGet(int id) const;
    FlexGrid *grid(int iGrid) const { return m_grids ? m_grids(iGrid) : nullptr; }
    const clsGlobalResults &settings() const { return m_global; }

private:
    void loadTab(int iGrid);
    static void FitHeadings(FlexGrid &g, const ResultsColumnCatalog::Tab &tab);

    GridFn m_grids;
    TextFn m_resGet;
    // The panel's settings object: its currency symbol is the one of its creation.
    clsGlobalResults m_global;
};
