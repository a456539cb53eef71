#pragma once

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

#include "feed_library/nutrient_tabs/NutrientRowDef.h"
#include "foundation/clsGlobal.h"
#include "foundation/clsUnits.h"
#include "platform/Optional.h"

class clsFeedSheep;
class FlexGrid;

// One nutrient tab of the feed library window: a five-column grid (name,
// abbreviation, value on a 100 % dry-matter basis, value as fed, unit) over
// the rows of its definition. The five tabs (energy, protein, minerals,
// trace minerals, vitamins) are this class with their own rows, and the
// window drives every one of them through the same public members only:
//
//   create the tab                      lays out its grid and writes its texts
//   setFeed(feed); DisplayFeed()        shows a feed (its DMPerc set first)
//   setDisplayMode(m); RefreshDisplay() "Edit" or "Locked"
//   feed->setDMPerc(d); RefreshDMPerc() the as-fed column follows the dry matter
//   RefreshOptions()                    after a change of language or unit system
//   ValidateOnSave()                    before a save; false: message shown,
//                                       failing cell in edit (bring the tab to the front)
//   SaveGUIToObject(feed)               collects the values into the feed
//
// Values are shown per lb where the row says so and feed quantities are in US
// units. The tab remembers the unit system its figures are shown in and the
// rows the user edited: an untouched row gives back the feed's value as it
// was shown, unchanged; an edited row gives back its figure converted from
// the unit it was typed in.
class ctlNutrientTab : public QWidget
{
    Q_OBJECT
public:
    ~ctlNutrientTab() override;

    // Rewrites the headings, names, abbreviations and unit texts in the current
    // language and unit systems, and shows the figures in the current feed
    // quantity unit system (edited figures are carried over, converted).
    void RefreshOptions();
    // The feed shown, edited and converted with (shared with the window); shows nothing.
    void setFeed(std::shared_ptr<clsFeedSheep> feed);
    const std::shared_ptr<clsFeedSheep> &Feed() const { return mFeed; }
    // Checks every row in order; at the first invalid one shows the
    // invalid-value message, puts that row's dry-matter cell into edit and
    // returns false. An edit in progress is ended first.
    bool ValidateOnSave();
    // Writes the rows' values into objFeed (dry-matter basis, metric); an
    // edit in progress is ended first.
    void SaveGUIToObject(clsFeedSheep &objFeed);
    // Shows the feed's values, then its as-fed column.
    void DisplayFeed();
    // Recomputes every as-fed cell from its dry-matter cell and the feed's
    // DMPerc by the nutrient's as-fed rule (feedNutrientAsFedShown, which the
    // feed report prints too: a share of another nutrient, DP or lignin, shows
    // its dry-matter value), and leaves the current cell on the last row's
    // as-fed cell.
    void RefreshDMPerc();
    // Applies the stored display mode ("Edit" or "Locked"; other text does nothing).
    void RefreshDisplay();
    // Empties the value and unit cells.
    void ClearGrid();
    // Stores "Edit" or "Locked"; the look changes at the next RefreshDisplay.
    void setDisplayMode(const QString &mode);
    QString DisplayMode() const { return mDisplayMode; }

    // The tab's name for the error reporter ("ctlEnergyNRC", ...).
    QString ModuleName() const;
    // The grid (the window gives it the focus; tests type into it).
    FlexGrid *Grid() const { return mGrid; }

    // The whole grid, every row and column shown.
    QSize sizeHint() const override;

protected:
    ctlNutrientTab(const NutrientTabDef &def, QWidget *parent);

private:
    enum class UnitSys { Metric, US };

    void UserControl_Initialize();
    void GetLabels();
    QString ResGet(int id) const;
    void Grid_BeforeSelChange(int oldRow, int oldCol, int newRow, int newCol, bool *cancel);
    void Grid_KeyDownEdit(int row, int col, int *key);
    void Grid_KeyPressEdit(int row, int col, int *key);
    void Grid_AfterEdit(int row, int col);
    void Grid_MouseMove();

    QString Language() const;
    UnitSys FeedQtyUnit() const;
    QString UnitText(const NutrientRowDef &row) const;
    QString RowName(const NutrientRowDef &row) const;
    OptDouble Shown(const NutrientRowDef &row, const OptDouble &metric, UnitSys unit) const;
    OptDouble Stored(const NutrientRowDef &row, const OptDouble &shown, UnitSys unit) const;
    void ShowRowValue(int index);
    // The feed's dry matter (% as fed); 100 without a feed.
    double DMPerc() const;
    void FitColumns();
    int RowCount() const { return int(mDef.rows.size()); }

    const NutrientTabDef &mDef;
    clsGlobal mGlobal;
    clsUnits mUnits;
    std::shared_ptr<clsFeedSheep> mFeed;
    QString mDisplayMode;
    int mTipRow = 0;
    int mTipCol = 0;
    // The unit system the figures of per-kg rows are shown in.
    UnitSys mShownUnit = UnitSys::Metric;
    // Per row: the value (metric) an untouched row stands for, and whether the user edited it.
    std::vector<OptDouble> mRowValue;
    std::vector<bool> mRowEdited;
    FlexGrid *mGrid = nullptr;
};
