#include "results/clsGlobalResults.h"

#include <QSet>

#include "foundation/ErrorTrap.h"
#include "foundation/mdlRegistry.h"
#include "platform/FlexGrid.h"
#include "results/ResultsColumnCatalog.h"

namespace {

QString sectionOf(const QString &tabKey)
{
    return QStringLiteral("Results\\") + tabKey;
}

// A whole number that fits in 16 bits, written with digits only (and a sign).
std::optional<int> int16Field(const QString &s)
{
    bool ok = false;
    const int v = s.toInt(&ok);
    if (!ok || v < -32768 || v > 32767)
        return std::nullopt;
    return v;
}

} // namespace

GridSettings clsGlobalResults::GetGridSettings(const QString &tabKey) const
{
    GridSettings settings;
    const ResultsColumnCatalog::Tab *tab = ResultsColumnCatalog::TabOfKey(tabKey);
    if (!tab)
        return settings;
    ErrorTrap trap(QStringLiteral("clsGlobal"), QStringLiteral("GetGrid%1Settings").arg(tabKey));
    const QString section = sectionOf(tabKey);
    bool exists = false;
    if (!trap.step([&] { exists = mdlRegistry::RegKeyExists(AppName(), section); }))
        return settings;
    for (const ResultsColumnCatalog::Column &c : tab->columns) {
        const QString key = QString::fromLatin1(c.key);
        // "Tree" and "Desc" are always read (and written back when missing);
        // a data column of an existing layout only when it has a value.
        const bool always = !exists || c.index < 2;
        bool ok = trap.step([&] {
            if (!always && !mdlRegistry::RegValueExists(AppName(), section, key))
                return;
            const QString text = mdlRegistry::GetRegValue(AppName(), section, key,
                                                          ResultsColumnCatalog::DefaultSetting(c));
            settings.Set(key, text);
        });
        if (!ok)
            return settings;
    }
    return settings;
}

void clsGlobalResults::LayoutSaveGrid(const FlexGrid &grid) const
{
    ErrorTrap trap(QStringLiteral("clsGlobal"), QStringLiteral("LayoutSaveGrid"));
    const QString tag = grid.Tag();
    const ResultsColumnCatalog::Tab *tab = ResultsColumnCatalog::TabOfKey(tag);
    // A grid that was never laid out carries no keys: saving it would only
    // wipe the stored layout.
    if (!tab || grid.ColIndex(QStringLiteral("Tree")) < 0 || grid.ColIndex(QStringLiteral("Desc")) < 0)
        return;
    DeleteSettingGridCols(tag);
    const QString section = sectionOf(tag);
    QSet<QString> saved;
    for (int i = 0; i < grid.Cols(); ++i) {
        const QString key = grid.ColKey(i);
        // A key twice in the grid is stored once, at its first position.
        if (key.isEmpty() || !ResultsColumnCatalog::FindColumn(*tab, key) || saved.contains(key))
            continue;
        saved.insert(key);
        const bool ok = trap.step([&] {
            // Widths beyond 16 bits would not read back: keep them in range.
            const int width = std::clamp(grid.ColWidth(i), 0, 32767);
            const QString text = QStringLiteral("%1|%2|%3|%4")
                                     .arg(grid.ColIndex(key))
                                     .arg(width)
                                     .arg(StoredFormat(key, grid.ColFormat(i)), key);
            mdlRegistry::SaveRegValue(AppName(), section, key, text, mdlRegistry::REG_SZ);
        });
        if (!ok)
            return;
    }
}

QString clsGlobalResults::StoredFormat(const QString &key, const QString &shownFormat)
{
    // "Tree" and "Desc" show no number format; a data column without one (a
    // column just added) takes two decimals.
    if (!shownFormat.isEmpty() || key == QLatin1String("Tree") || key == QLatin1String("Desc"))
        return shownFormat;
    return QStringLiteral("0.00");
}

void clsGlobalResults::DeleteSettingGridCols(const QString &sGrid) const
{
    // Only a results tab's own layout can go, whatever text the caller passes.
    if (!ResultsColumnCatalog::TabOfKey(sGrid))
        return;
    try {
        mdlRegistry::DeleteRegKey(AppName(), QStringLiteral("Results"), sGrid);
    } catch (...) {
    }
}

bool clsGlobalResults::LayoutIsSound(const GridSettings &settings)
{
    const int n = int(settings.Count());
    if (n < 2 || !settings.Exists(QStringLiteral("Tree")) || !settings.Exists(QStringLiteral("Desc")))
        return false;
    QSet<int> seen;
    for (const auto &kv : settings) {
        const QStringList f = kv.second.split('|');
        if (f.size() != 4)
            return false;
        const auto index = int16Field(f[0]);
        const auto width = int16Field(f[1]);
        if (!index || !width || *index < 0 || *index >= n || *width < 0 || seen.contains(*index))
            return false;
        seen.insert(*index);
        for (const QChar ch : f[2])
            if (!QStringLiteral("0#.,").contains(ch))
                return false;
        if (f[3] != kv.first)
            return false;
        if ((f[3] == QLatin1String("Tree") && *index != 0) || (f[3] == QLatin1String("Desc") && *index != 1))
            return false;
    }
    return true;
}

QString clsGlobalResults::RationFilter() const
{
    return mdlRegistry::GetRegValue(AppName(), QStringLiteral("Results"), QStringLiteral("Filter"),
                                    QStringLiteral("AllSelFeed"));
}

void clsGlobalResults::setRationFilter(const QString &value) const
{
    mdlRegistry::SaveRegValue(AppName(), QStringLiteral("Results"), QStringLiteral("Filter"), value, mdlRegistry::REG_SZ);
}
