/*
 * Builds the results grids' right-click menu as plain data in m_popup and carries out the choice.
 * MouseDown rebuilds the menu on each right-click: a remove entry for the clicked column, an add
 * sub-menu of the tab's hidden catalogue columns, then restore-defaults. It shows the menu through
 * showMenu or a QMenu and passes the chosen entry to ToolClick. ToolClick dispatches on category
 * and id to InsertColumn, RemoveColumn or the restore path, each of which saves the new layout
 * through the layout's settings object. Risky steps run through ErrorTrap::step, and most methods
 * stop at its first false result.
 */
#include "results/ResultsColumnChooser.h"

#include <QAction>
#include <QMenu>

#include "foundation/ErrorTrap.h"
#include "platform/FlexGrid.h"
#include "results/ResultsColumnCatalog.h"
#include "results/ResultsGridLayout.h"

namespace {
const QString kModule = QStringLiteral("ctlNRCGridRation");
}

// Searches direct children only, so an entry inside the add sub-menu is not found from the top
// menu; with duplicate ids the first wins.
const ChooserEntry *ChooserEntry::find(const QString &entryId) const
{
    for (const ChooserEntry &e : entries)
        if (e.id == entryId)
            return &e;
    return nullptr;
}

// Building the empty "Popup" tool here makes Popup() readable before any right-click.
ResultsColumnChooser::ResultsColumnChooser(ResultsGridLayout &layout) : m_layout(layout)
{
    CreateCategoryPopup();
}

// Replaces m_popup as a whole, dropping any entries from an earlier build.
void ResultsColumnChooser::CreateCategoryPopup()
{
    m_popup = ChooserEntry();
    m_popup.id = QStringLiteral("Popup");
    m_popup.kind = ChooserEntry::PopupMenu;
    m_popup.caption = m_popup.id;
}

bool ResultsColumnChooser::MouseDown(int iGrid, Qt::MouseButton button, Qt::MouseButtons buttons,
                                     const QPoint &globalPos)
{
    // Any other button held together with the right one, such as left plus right, cancels the
    // menu.
    if (button != Qt::RightButton || buttons != Qt::MouseButtons(Qt::RightButton))
        return false;
    FlexGrid *g = m_layout.grid(iGrid);
    if (!g)
        return false;
    ErrorTrap trap(kModule, QStringLiteral("gridResult_MouseDown"));
    // The row under the pointer plays no part: headings and rows give the same menu.
    int col = -1;
    // MouseCol gives -1 off the columns; col then stays -1 and BuildMenu offers no remove entry.
    trap.step([&] {
        col = g->MouseCol();
        if (col >= 0)
            g->setCol(col);
    });
    BuildMenu(iGrid, col);
    m_lastGrid = iGrid;
    const ChooserEntry *chosen = nullptr;
    trap.step([&] { chosen = showMenu ? showMenu(m_popup, globalPos) : execMenu(m_popup, globalPos); });
    if (chosen) {
        // Entries live in m_popup, which a choice may rebuild: act on a copy.
        const ChooserEntry entry = *chosen;
        // The choice acts on the selected tab's grid as the selectedGrid hook reports it, which
        // need not be the grid clicked.
        ToolClick(entry, selectedGrid ? selectedGrid() : iGrid);
    }
    return true;
}

// Order is fixed: remove entry when the column can go, add sub-menu when any column is hidden,
// restore always last. A right-click on "Tree" (column 0) gives only the last two.
const ChooserEntry &ResultsColumnChooser::BuildMenu(int iGrid, int iSelColIndex)
{
    m_popup.entries.clear();
    AddColToRemove(iGrid, iSelColIndex);
    AddColToAdd(iGrid);
    ChooserEntry restore;
    restore.id = QStringLiteral("COL_RESTORE_DEFAULT");
    restore.caption = m_layout.ResGet(253);
    m_popup.entries.push_back(restore);
    return m_popup;
}

void ResultsColumnChooser::AddColToRemove(int iGrid, int iSelColIndex)
{
    FlexGrid *g = m_layout.grid(iGrid);
    // "Tree" and "Desc" (and no column at all) cannot be hidden.
    if (!g || iSelColIndex < 2 || iSelColIndex >= g->Cols())
        return;
    ErrorTrap trap(kModule, QStringLiteral("AddColToRemove"));
    trap.step([&] {
        ChooserEntry e;
        e.id = QStringLiteral("COL_REMOVE");
        // The caption joins the remove text with both heading rows of the column. The tag keeps
        // the column key, not its position, so RemoveColumn finds the column even after the user
        // moved it.
        e.caption = m_layout.ResGet(283) + ' ' + g->TextMatrix(0, iSelColIndex) + ' ' + g->TextMatrix(1, iSelColIndex);
        e.tag = g->ColKey(iSelColIndex);
        m_popup.entries.push_back(e);
    });
}

// COL_ADD is pushed first so AddMissingColumn can find it. A failing context step or key step
// leaves it with fewer or no entries, and an empty one is popped at the end.
void ResultsColumnChooser::AddColToAdd(int iGrid)
{
    ErrorTrap trap(kModule, QStringLiteral("AddColToAdd"));
    ChooserEntry sub;
    sub.id = QStringLiteral("COL_ADD");
    sub.kind = ChooserEntry::SubMenu;
    sub.caption = m_layout.ResGet(75);
    m_popup.entries.push_back(sub);

    const ResultsColumnCatalog::Tab *tab = ResultsColumnCatalog::TabOfGrid(iGrid);
    FlexGrid *g = m_layout.grid(iGrid);
    if (tab && g) {
        // The tab's missing-columns builder: its hidden columns in the tab's menu order.
        ErrorTrap builder(kModule, QStringLiteral("AddMissingColumns%1").arg(QLatin1String(tab->key)));
        ResultsColumnCatalog::Context ctx;
        if (builder.step([&] { ctx = m_layout.context(); })) {
            for (const QString &key : tab->menuOrder) {
                const bool ok = builder.step([&] {
                    const ResultsColumnCatalog::Column *c = ResultsColumnCatalog::FindColumn(*tab, key);
                    // A column is offered only when its catalogue entry template exists and the
                    // grid lacks the key.
                    if (c && c->entry && g->ColIndex(key) < 0)
                        AddMissingColumn(key, ResultsColumnCatalog::Expand(c->entry, ctx));
                });
                if (!ok)
                    break;
            }
        }
    }
    trap.step([&] {
        if (!m_popup.entries.empty() && m_popup.entries.back().id == QLatin1String("COL_ADD")
            && m_popup.entries.back().entries.empty())
            m_popup.entries.pop_back();
    });
}

// Appends to the first COL_ADD entry. Without one the entry is dropped. The key becomes the id and
// "ColToAdd" the category ToolClick dispatches on.
void ResultsColumnChooser::AddMissingColumn(const QString &key, const QString &caption)
{
    for (ChooserEntry &e : m_popup.entries) {
        if (e.id != QLatin1String("COL_ADD"))
            continue;
        ChooserEntry add;
        add.id = key;
        add.caption = caption;
        add.category = QStringLiteral("ColToAdd");
        e.entries.push_back(add);
        return;
    }
}

void ResultsColumnChooser::ToolClick(const ChooserEntry &entry, int selectedGrid)
{
    ErrorTrap trap(kModule, QStringLiteral("PopUp_ToolClick"));
    if (entry.category == QLatin1String("ColToAdd")) {
        InsertColumn(entry.id, selectedGrid);
        return;
    }
    // The add sub-menu itself has category "General" and id "COL_ADD", so it falls through both
    // tests and does nothing.
    if (entry.category != QLatin1String("General"))
        return;
    if (entry.id == QLatin1String("COL_REMOVE")) {
        RemoveColumn(entry.tag, selectedGrid);
        return;
    }
    if (entry.id != QLatin1String("COL_RESTORE_DEFAULT"))
        return;
    const ResultsColumnCatalog::Tab *tab = ResultsColumnCatalog::TabOfGrid(selectedGrid);
    FlexGrid *g = m_layout.grid(selectedGrid);
    if (!tab || !g)
        return;
    const QString tabKey = QString::fromLatin1(tab->key);
    // Deleting first makes the reload read the catalogue defaults. Saving last writes that default
    // layout back explicitly.
    if (!trap.step([&] { m_layout.settings().DeleteSettingGridCols(tabKey); }))
        return;
    m_layout.LayoutLoadGrid(selectedGrid);
    if (!trap.step([&] { redraw(selectedGrid); }))
        return;
    trap.step([&] { m_layout.settings().LayoutSaveGrid(*g); });
}

void ResultsColumnChooser::RemoveColumn(const QString &sColKey, int iGrid)
{
    FlexGrid *g = m_layout.grid(iGrid);
    if (sColKey.isEmpty() || !g)
        return;
    ErrorTrap trap(kModule, QStringLiteral("RemoveColumn"));
    const int col = g->ColIndex(sColKey);
    // Only a data column can go; "Tree" and "Desc" stay.
    if (col < 2)
        return;
    if (!trap.step([&] {
            // The column is put last and then the last column dropped, leaving the rest in order.
            // No redraw follows, as the grid already lacks the column.
            g->setColPosition(col, g->Cols() - 1);
            g->setCols(g->Cols() - 1);
        }))
        return;
    trap.step([&] { m_layout.settings().LayoutSaveGrid(*g); });
}

void ResultsColumnChooser::InsertColumn(const QString &sColKey, int iGrid)
{
    FlexGrid *g = m_layout.grid(iGrid);
    const ResultsColumnCatalog::Tab *tab = ResultsColumnCatalog::TabOfGrid(iGrid);
    // Only a column of the tab's catalogue that the grid does not show can come back.
    if (!g || !tab || !ResultsColumnCatalog::FindColumn(*tab, sColKey) || g->ColIndex(sColKey) >= 0)
        return;
    ErrorTrap trap(kModule, QStringLiteral("InsertColumn"));
    // Redraw stays off while the column is appended with its key and a width of 1000 twips. It is
    // switched back on along every path, the failing one included.
    if (!trap.step([&] {
            g->setRedraw(false);
            g->setCols(g->Cols() + 1);
            g->setColKey(g->Cols() - 1, sColKey);
            g->setColWidth(g->Cols() - 1, 1000);
        })) {
        g->setRedraw(true);
        return;
    }
    // Saving comes before the redraw because the fallback redraw reloads the stored layout, and an
    // unsaved column would vanish there.
    if (trap.step([&] { m_layout.settings().LayoutSaveGrid(*g); }))
        trap.step([&] { redraw(iGrid); });
    g->setRedraw(true);
}

void ResultsColumnChooser::redraw(int iGrid)
{
    if (displayRations) {
        displayRations(iGrid);
        return;
    }
    // InitGridResults runs after the reload and cuts the grid to its two heading rows.
    m_layout.LayoutLoadGrid(iGrid);
    m_layout.InitGridResults(iGrid);
}

// Mirrors one level of sub-menus; deeper entries are not shown. The returned pointer points into
// menu.entries, or is nullptr when the menu is dismissed.
const ChooserEntry *ResultsColumnChooser::execMenu(const ChooserEntry &menu, const QPoint &globalPos)
{
    QMenu qm;
    std::vector<std::pair<QAction *, const ChooserEntry *>> map;
    for (const ChooserEntry &e : menu.entries) {
        if (e.kind == ChooserEntry::SubMenu) {
            QMenu *sub = qm.addMenu(e.caption);
            for (const ChooserEntry &s : e.entries)
                map.emplace_back(sub->addAction(s.caption), &s);
        } else {
            map.emplace_back(qm.addAction(e.caption), &e);
        }
    }
    QAction *chosen = qm.exec(globalPos);
    for (const auto &[action, entry] : map)
        if (action == chosen)
            return entry;
    return nullptr;
}
