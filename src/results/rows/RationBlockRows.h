#pragma once

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "results/rows/ResultsRowTables.h"

class FlexGridModel;
class clsFeedSheep;
class clsRationSheep;

// The rows of the results panel's six grids: every candidate ration as one
// block of rows per tab (heading, one row per feed, supply, then the rows that
// set the supply against the animal), the cancel row and the clearing of a
// grid. Works on the grid models only, so it runs without a window.
//
// How the results panel (ctlNRCGridRation) uses it:
//
//   RationBlockRows rows([this](qint16 tab) { return gridResult(tab)->gridModel(); },
//                        [this](int id) { return ResGet(id); });
//   rows.setCurrentCellHandler([this](qint16 tab, int row, int col) {
//       gridResult(tab)->setRow(row); gridResult(tab)->setCol(col); });   // optional
//   for each grid g: rows.GridResultClear(g); lay the columns out ...
//   rows.BeginDisplay();
//   for each ration (number n from 1), for each grid g:
//       rows.WriteRationBlock(g, n, ration);
//   when cancelled: rows.GridCancelBalanceMsg(g) on each grid;
//   rows.EndDisplay();
//   then switch each grid's drawing back on (model->setRedraw(true)).
//
// WriteRationBlock adds, in order: heading, the fixed feeds, the floating
// feeds, supply, then on tabs 1-3 requirement, difference, blank, blank; on
// tabs 4-5 minimum, ideal, maximum, toxic; on tab 6 minimum, ideal, maximum,
// blank. Every block has (feeds + 6) rows on every tab, so a ration's heading
// row has the same number in all six grids. The single row operations are
// public too, for a driver that wants its own order.
//
// Tabs: 1 "Main", 2 "Energy", 3 "Protein", 4 "Mineral", 5 "Oligo", 6 "Vitamin".
// Columns are found by key ("Tree", "Desc", "DM", "CaFeed", ...): a column
// the user removed from the layout is skipped. Cells hold numbers at full
// precision (their text has 15 digits at most); the column's format shows
// them rounded. Failures go to the error reporter under "ctlNRCGridRation"
// and the operation's name.
//
// Between BeginDisplay and EndDisplay the language, the unit settings, the
// row titles and each animal's requirement figures are read once, not at
// every row: the display lets window events run only between rations, and
// a change of settings starts a display of its own. Outside a display every
// row reads them afresh. The columns found for each key are kept as long as
// the grid's keys do not change.
class RationBlockRows
{
public:
    using GridFn = std::function<FlexGridModel *(qint16 tab)>;
    using TextFn = std::function<QString(int id)>;
    using PictureFn = std::function<QPixmap(const QString &imageKey)>;
    using CurrentCellFn = std::function<void(qint16 tab, int row, int col)>;
    using RowKind = ResultsRowTables::RowKind;

    // resGet: the panel's text table (by default RowText in the stored language).
    explicit RationBlockRows(GridFn grids, TextFn resGet = {});

    // Feed pictures by image key ("Forage", "ForageNRC", "ForageR"...); by
    // default the "Feed" list of the picture library.
    void setPictureSource(PictureFn pictures) { m_pictures = std::move(pictures); }
    // Told each time an operation moves the grid's current cell.
    void setCurrentCellHandler(CurrentCellFn handler) { m_currentCell = std::move(handler); }

    // A display of many rations begins and ends (see above).
    void BeginDisplay();
    void EndDisplay();

    // The whole block of one ration on one tab.
    void WriteRationBlock(qint16 tab, qint32 rationNumber, const clsRationSheep &ration);
    // The same on a single grid model, for callers with one grid.
    static void WriteRationBlock(FlexGridModel &grid, qint16 tab, qint32 rationNumber, const clsRationSheep &ration);
    // Rows a ration's block has on every tab.
    static int BlockRowCount(const clsRationSheep &ration);

    // --- row operations (each adds its row at the end and makes it current) ---
    void GridResultClear(qint16 tab);
    void GridAddRationNumber(qint16 tab, qint32 rationNumber, const QString &rationName);
    void GridAddFeed(qint16 tab, const clsRationSheep &ration, qint32 rationNumber, const clsFeedSheep &feed,
                     const QString &feedRole);
    void GridAddTotal(qint16 tab, const clsRationSheep &ration, qint32 rationNumber);
    void GridAddReq(qint16 tab, const clsRationSheep &ration, qint32 rationNumber);
    void GridAddMinimum(qint16 tab, const clsRationSheep &ration, qint32 rationNumber);
    void GridAddMaximum(qint16 tab, const clsRationSheep &ration, qint32 rationNumber);
    void GridAddToxic(qint16 tab, const clsRationSheep &ration, qint32 rationNumber);
    void GridAddDifference(qint16 tab, qint32 rationNumber);
    void GridAddBlank(qint16 tab, qint32 rationNumber);
    void GridCancelBalanceMsg(qint16 tab);
    // Writes "_" into the keyed column of the current (last) row when the grid has it.
    void SetCellToUnderscore(const QString &colKey, const QString &tab);

    // The tab writer of a row kind on the grid's current (last) row: fills the
    // row's value cells and nothing else. False when the user chose to leave.
    bool RunTabWriter(qint16 tab, RowKind kind, const clsRationSheep &ration, const clsFeedSheep *feed);

    // The heading text of a ration: its file name less the extension, or
    // "Ration n" for a ration without a file.
    QString RationHeading(qint32 rationNumber, const QString &rationName) const;
    // The row titles of the block in "French" or "English" (empty otherwise).
    static QString RowText(int id, const QString &language);
    // The picture key of a feed by its filter; empty when it has none.
    static QString FeedPictureKey(const QString &filter, const QString &feedType);

private:
    // The positions of the columns a grid's rows write, found once for the
    // grid's present keys.
    struct GridColumns
    {
        QPointer<FlexGridModel> model;
        quint64 revision = 0;
        int tree = -1;
        int desc = -1;
        // Per row table: its rules' columns in writing order, then its "_" marks.
        std::unordered_map<const ResultsRowTables::RowTable *, std::pair<std::vector<int>, std::vector<int>>> tables;
    };
    enum class UnitSystem { Metric, US, Other };
    static UnitSystem unitSystem(const QString &setting);
    // A feed row's row data and picture.
    struct FeedRowInfo
    {
        static constexpr int Unknown = -2;
        QString feedType;
        QString filter;
        QString rowData;
        QString pictureKey;
        std::array<int, 7> pictures{Unknown, Unknown, Unknown, Unknown, Unknown, Unknown, Unknown};   // by tab
    };
    // What a display reads once.
    struct Display
    {
        QHash<qint32, FeedRowInfo> feeds;
        QString language;
        UnitSystem feedQty = UnitSystem::Other;
        UnitSystem nutrientQty = UnitSystem::Other;
        std::map<int, QString> titles;
        std::vector<std::pair<std::shared_ptr<const clsNRCSheep>, std::unique_ptr<ResultsRowTables::AnimalFigures>>>
            animals;
    };

    FlexGridModel *grid(qint16 tab) const;
    QString ResGet(int id) const;
    QString Language() const;
    GridColumns &columns(FlexGridModel &g);
    const std::pair<std::vector<int>, std::vector<int>> &tableColumns(FlexGridModel &g,
                                                                      const ResultsRowTables::RowTable &table);
    ResultsRowTables::AnimalFigures *displayFigures(const clsRationSheep &ration);
    static FeedRowInfo feedRowInfo(const clsFeedSheep &feed);
    FeedRowInfo *displayFeedInfo(const clsFeedSheep &feed);
    int addRow(FlexGridModel &g, qint32 rationNumber, const QString &title);
    void notifyCurrent(qint16 tab, int row, int col) const;
    void topLine(FlexGridModel &g, int row, int width) const;
    void levelRow(qint16 tab, RowKind kind, int titleId, const char *procedure, const clsRationSheep &ration,
                  qint32 rationNumber);
    int pictureId(FlexGridModel &g, const QString &key);

    GridFn m_grids;
    TextFn m_resGet;
    PictureFn m_pictures;
    CurrentCellFn m_currentCell;
    // One stored picture per grid and key, so feed rows share it.
    std::map<std::pair<FlexGridModel *, QString>, std::pair<QPointer<FlexGridModel>, int>> m_pictureIds;
    std::unordered_map<const FlexGridModel *, GridColumns> m_columns;
    GridColumns *m_lastColumns = nullptr;
    std::unique_ptr<Display> m_display;   // set between BeginDisplay and EndDisplay
};
