#pragma once

#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

class ResultsGridLayout;

// One tool of the results grids' pop-up menu: the menu itself, a sub-menu or a command.
struct ChooserEntry
{
    enum Kind { PopupMenu, SubMenu, Command };

    QString id;
    Kind kind = Command;
    QString category = QStringLiteral("General");
    QString caption;
    QString tag;
    std::vector<ChooserEntry> entries;

    const ChooserEntry *find(const QString &entryId) const;
};

// The column chooser of the results grids: a right-click builds a menu to
// hide the column under the pointer, add back a hidden column of the tab, or
// restore the tab's default columns; each change is stored at once.
// The menu is plain data (Popup()), so it can be read without showing it.
class ResultsColumnChooser
{
public:
    explicit ResultsColumnChooser(ResultsGridLayout &layout);

    // Creates the "Popup" menu tool.
    void CreateCategoryPopup();
    // The mouse went down on grid iGrid: with the right button alone, rebuilds
    // the menu for the column under the pointer, shows it at globalPos and
    // carries the choice out. Returns whether the menu was built.
    bool MouseDown(int iGrid, Qt::MouseButton button, Qt::MouseButtons buttons, const QPoint &globalPos);
    // The menu's entries for a column position of a grid (what MouseDown shows).
    const ChooserEntry &BuildMenu(int iGrid, int iSelColIndex);

    void AddColToRemove(int iGrid, int iSelColIndex);
    void AddColToAdd(int iGrid);
    void AddMissingColumn(const QString &key, const QString &caption);
    // The user chose an entry; the grid acted upon is that of the selected tab.
    void ToolClick(const ChooserEntry &entry, int selectedGrid);
    void RemoveColumn(const QString &sColKey, int iGrid);
    void InsertColumn(const QString &sColKey, int iGrid);

    const ChooserEntry &Popup() const { return m_popup; }

    // Draws the rations of one grid again (the panel's display of that grid).
    // Without it, the grid is laid out again and keeps its heading rows only.
    std::function<void(int iGrid)> displayRations;
    // Shows the menu and returns the chosen entry (nullptr: none). By default a QMenu at the pointer.
    std::function<const ChooserEntry *(const ChooserEntry &menu, const QPoint &globalPos)> showMenu;
    // The grid number of the selected tab at the moment of a choice; by default the grid clicked.
    std::function<int()> selectedGrid;

private:
    void redraw(int iGrid);
    static const ChooserEntry *execMenu(const ChooserEntry &menu, const QPoint &globalPos);

    ResultsGridLayout &m_layout;
    ChooserEntry m_popup;
    int m_lastGrid = 0;
};
