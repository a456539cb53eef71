/*
 * Sets a grid's tooltip from the cell under the pointer. Unit headings in row 1 get the catalogue
 * explanation, and data cells get a fuller value when the column format shortens the number. Row 0
 * and the "Tree" and "Desc" columns get none.
 */
#include "results/ResultsToolTip.h"

#include "platform/FlexGrid.h"
#include "results/ResultsGridLayout.h"

void ResultsToolTip::MouseMove(FlexGrid &grid)
{
    // A tooltip failure never reaches the user: every step goes on regardless.
    const int row = grid.MouseRow();
    const int col = grid.MouseCol();
    if (row == m_lastRow && col == m_lastCol)
        return;
    // Clearing first means a CellToolTip that throws leaves no stale tooltip from the previous
    // cell.
    grid.setToolTipText(QString());
    m_lastRow = row;
    m_lastCol = col;
    try {
        grid.setToolTipText(CellToolTip(grid, row, col));
    } catch (...) {
    }
}

QString ResultsToolTip::CellToolTip(const FlexGrid &grid, int row, int col) const
{
    if (col < 2 || row < 1)
        return {};
    if (row == 1)
        return m_layout.GetUnitToolTip(grid.ColKey(col));
    return ValueToolTip(grid.TextMatrix(row, col), grid.ColFormat(col));
}

QString ResultsToolTip::ValueToolTip(const QString &text, const QString &format)
{
    if (format.isEmpty())
        return {};
    const auto v = FlexGridModel::parseNumber(text);
    if (!v)
        return {};
    const QString shown = FlexGridModel::formatNumber(*v, format);
    if (shown == text || shown.size() >= text.size())
        return {};
    return FlexGridModel::formatNumber(*v, QStringLiteral("0.0#####"));
}
