#pragma once

#include <QString>

#include "foundation/clsGlobal.h"
#include "platform/Dictionary.h"

class FlexGrid;

// One column's stored layout texts ("index|width|format|key"), keyed by
// column key, in catalogue order.
using GridSettings = Dictionary<QString, QString>;

// The settings facade with the results-grid layout members: one stored layout
// per results tab under Results\<tab key>, one text value per shown column.
class clsGlobalResults : public clsGlobal
{
public:
    using clsGlobal::clsGlobal;

    // The six readers: the tab's stored layout, or its defaults written back
    // when the tab has none. A data column without a stored value is hidden.
    GridSettings GetGridMainSettings() const { return GetGridSettings(QStringLiteral("Main")); }
    GridSettings GetGridEnergySettings() const { return GetGridSettings(QStringLiteral("Energy")); }
    GridSettings GetGridProteinSettings() const { return GetGridSettings(QStringLiteral("Protein")); }
    GridSettings GetGridMineralSettings() const { return GetGridSettings(QStringLiteral("Mineral")); }
    GridSettings GetGridOligoSettings() const { return GetGridSettings(QStringLiteral("Oligo")); }
    GridSettings GetGridVitaminSettings() const { return GetGridSettings(QStringLiteral("Vitamin")); }
    // The reader of any tab key; empty for a key that is no results tab.
    GridSettings GetGridSettings(const QString &tabKey) const;

    // Replaces the stored layout of the grid's tab (its Tag) by the grid's
    // present columns, each with the format it is shown with. A grid that was
    // never laid out (no "Tree" and "Desc" columns) or whose tag is no results
    // tab leaves the stored layout alone.
    void LayoutSaveGrid(const FlexGrid &grid) const;
    // The format stored for a column shown with a format: its own; two
    // decimals for a data column that has none.
    static QString StoredFormat(const QString &key, const QString &shownFormat);
    // Deletes the stored layout of a tab; never fails.
    void DeleteSettingGridCols(const QString &sGrid) const;

    // The selected ration filter key, value Filter of section Results; default "AllSelFeed".
    QString RationFilter() const;
    void setRationFilter(const QString &value) const;

    // Whether a settings collection can be laid out as it stands: four fields
    // each, whole 16-bit index and width, width not negative, the positions
    // 0 to n-1 each once, "Tree" at 0 and "Desc" at 1, each text's key its
    // value's name, a plain number format.
    static bool LayoutIsSound(const GridSettings &settings);
};
