#pragma once

#include <QString>

class FlexGrid;
class ResultsGridLayout;

// The tooltips of the results grids, shared by the six grids: the full value
// of a number whose column format hides digits, and the explanation of some
// unit headings. The tooltip changes only when the pointer enters another cell.
class ResultsToolTip
{
public:
    explicit ResultsToolTip(const ResultsGridLayout &layout) : m_layout(layout) {}

    // The pointer moved over a grid (its cell under the pointer is read from the grid).
    void MouseMove(FlexGrid &grid);
    // The tooltip of a cell, whatever cell the pointer was over before.
    QString CellToolTip(const FlexGrid &grid, int row, int col) const;
    // The value tooltip rule: a number whose formatted text is shorter than
    // the text (the format hides digits) shows with up to six decimals.
    static QString ValueToolTip(const QString &text, const QString &format);

    int LastRow() const { return m_lastRow; }
    int LastCol() const { return m_lastCol; }

private:
    const ResultsGridLayout &m_layout;
    int m_lastRow = 0;
    int m_lastCol = 0;
};
