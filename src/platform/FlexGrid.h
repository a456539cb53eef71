#pragma once

#include "platform/FlexGridModel.h"

#include <QLineEdit>
#include <QPointer>
#include <QTableView>

#include <optional>

class FlexGridHeader;
class FlexGridCorner;

// The program's grid: a QTableView over FlexGridModel with fixed (frozen)
// heading rows and head columns, column keys, widths in twips, number formats
// per column, outline nodes, cell styles and pictures, and the events the
// windows handle. Rows and columns count from 0 and include the fixed ones,
// so row 0 is the first heading row and column 0 the first head column.
//
// The fixed rows are drawn by the horizontal header and the fixed columns by
// the vertical header, so they stay in place while the cells scroll.
class FlexGrid : public QTableView
{
    Q_OBJECT
public:
    enum class ClearWhere { Everywhere, Scrollable, FixedRows, FixedCols };
    enum class ClearWhat { Everything, Text, Formatting };

    explicit FlexGrid(QWidget *parent = nullptr);
    ~FlexGrid() override;

    FlexGridModel *gridModel() const { return m_model; }
    using QTableView::edit;

    // --- shape ---
    int Rows() const { return m_model->rows(); }
    void setRows(int n) { m_model->setRows(n); }
    int Cols() const { return m_model->cols(); }
    void setCols(int n) { m_model->setCols(n); }
    int FixedRows() const { return m_model->fixedRows(); }
    void setFixedRows(int n);
    int FixedCols() const { return m_model->fixedCols(); }
    void setFixedCols(int n);
    // Appends a row, fills it from tab-separated text, makes it the current row; returns it.
    int AddItem(const QString &tabSeparated = {});
    void RemoveItem(int row) { m_model->removeRowAt(row); }
    // Moves the column at 'col' to position 'position' (cells go with it).
    void setColPosition(int col, int position) { m_model->moveColumn(col, position); }
    void Clear(ClearWhere where = ClearWhere::Everywhere, ClearWhat what = ClearWhat::Everything);

    // --- current cell ---
    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    QString Text() const { return TextMatrix(m_row, m_col); }
    void setText(const QString &t) { setTextMatrix(m_row, m_col, t); }

    // --- cells ---
    QString TextMatrix(int row, int col) const { return m_model->text(row, col); }
    void setTextMatrix(int row, int col, const QString &t) { m_model->setText(row, col, t); }
    QString DisplayText(int row, int col) const { return m_model->displayText(row, col); }
    std::optional<double> ValueMatrix(int row, int col) const { return m_model->value(row, col); }
    void setCellBold(int row, int col, bool bold);
    bool CellBold(int row, int col) const { return m_model->cellStyle(row, col).bold; }
    void setCellFontSize(int row, int col, int points);
    void setCellForeColor(int row, int col, const QColor &c);
    QColor CellForeColor(int row, int col) const { return m_model->cellStyle(row, col).foreColor; }
    void setCellBackColor(int row, int col, const QColor &c);
    void setCellAlignment(int row, int col, Qt::Alignment a);
    void setCellPicture(int row, int col, const QPixmap &pixmap,
                        Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter);
    bool CellHasPicture(int row, int col) const { return m_model->cellStyle(row, col).pictureId >= 0; }
    // Range forms (inclusive bounds) of the cell styles.
    void setRangeBold(int row1, int col1, int row2, int col2, bool bold);
    void setRangeForeColor(int row1, int col1, int row2, int col2, const QColor &c);
    void setRangeBackColor(int row1, int col1, int row2, int col2, const QColor &c);
    // A line along the top (or bottom) edge of every cell of the range; width in pixels, 0 removes it.
    void setRangeBorderTop(int row1, int col1, int row2, int col2, const QColor &c, int width = 1);
    void setRangeBorderBottom(int row1, int col1, int row2, int col2, const QColor &c, int width = 1);
    void setRangeBorderRight(int row1, int col1, int row2, int col2, const QColor &c, int width = 1);
    void setRangeFontSize(int row1, int col1, int row2, int col2, int points);
    void setRangeAlignment(int row1, int col1, int row2, int col2, Qt::Alignment a);
    // Background of the cells that have none of their own and of the area beyond them.
    void setGridBackColor(const QColor &c);

    // --- columns ---
    QString ColKey(int col) const { return m_model->colKey(col); }
    void setColKey(int col, const QString &key) { m_model->setColKey(col, key); }
    int ColIndex(const QString &key) const { return m_model->colIndex(key); }
    int ColWidth(int col) const { return m_model->colWidth(col); }          // twips
    void setColWidth(int col, int twips) { m_model->setColWidth(col, twips); }
    QString ColFormat(int col) const { return m_model->colFormat(col); }
    void setColFormat(int col, const QString &f) { m_model->setColFormat(col, f); }
    Qt::Alignment ColAlignment(int col) const { return m_model->colAlignment(col); }
    void setColAlignment(int col, Qt::Alignment a) { m_model->setColAlignment(col, a); }
    bool ColHidden(int col) const { return m_model->colHidden(col); }
    void setColHidden(int col, bool h) { m_model->setColHidden(col, h); }
    void setColEditable(int col, bool e) { m_model->setColEditable(col, e); }
    // Equal neighbouring cells show as one: across a row, or down a column,
    // in the rows and columns so marked; mode 0 turns merging off.
    void setMergeCells(int mode) { m_model->setMergeMode(mode); }
    int MergeCells() const { return m_model->mergeMode(); }
    void setMergeRow(int row, bool m) { m_model->setMergeRow(row, m); }
    void setMergeCol(int col, bool m) { m_model->setMergeCol(col, m); }

    // --- rows ---
    QString RowData(int row) const { return m_model->rowData(row); }
    void setRowData(int row, const QString &d) { m_model->setRowData(row, d); }
    int RowHeight(int row) const;                        // twips
    void setRowHeight(int row, int twips);
    int RowHeightMin() const { return m_rowHeightMinTwips; }
    void setRowHeightMin(int twips);
    bool RowHidden(int row) const { return m_model->rowHidden(row); }
    void setRowHidden(int row, bool h) { m_model->setRowHidden(row, h); }
    bool IsSubtotal(int row) const { return m_model->isNode(row); }
    void setIsSubtotal(int row, bool node, int level = 0) { m_model->setNode(row, node, level); }
    bool IsCollapsed(int row) const { return m_model->isCollapsed(row); }
    // Collapses or expands an outline node and raises afterCollapse when the state changed.
    void setIsCollapsed(int row, bool collapsed);

    // --- view ---
    int TopRow() const;
    void setTopRow(int row);
    int LeftCol() const;
    void setLeftCol(int col);
    bool Redraw() const { return m_model->redraw(); }
    void setRedraw(bool on) { m_model->setRedraw(on); }
    // Cell under the pointer as last seen by mouse events (-1 when over no cell).
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }
    // The cell at a point of the grid widget (-1, -1 outside every cell).
    QPair<int, int> cellAt(const QPoint &gridPos) const;
    QString ToolTipText() const { return m_toolTip; }
    void setToolTipText(const QString &t);
    void setEditable(bool e) { m_editable = e; }
    // The text in the cell editor while a cell is being edited.
    QString EditText() const;
    // The selected part of the editor's text (start and length; 0 when no cell is being edited).
    int EditSelStart() const;
    int EditSelLength() const;
    // Whether the user changed the editor's text since it opened (typing, deleting,
    // pasting; typing the same text again counts). Valid until the editor closes,
    // so also in validateEdit and afterEdit.
    bool EditModified() const { return m_editModified; }
    // Opens the editor on the current cell (when the grid and the cell are editable),
    // scrolled into view, with its text selected.
    void EditCell();
    // Ends the edit in progress keeping the text typed, as leaving the cell
    // does (validateEdit and afterEdit run); nothing when no cell is being edited.
    void FinishEditing();
    // Whether the current cell is marked.
    void setFocusRectVisible(bool v) { m_focusRect = v; viewport()->update(); }
    bool Editable() const { return m_editable; }
    // Drag of the data column headings by the user.
    void setAllowUserMoveColumns(bool a) { m_allowMove = a; }
    // The grid's own font size, in points.
    void setGridFontSize(int points);

    // A free text the owner keeps on the grid (the results grids keep their tab key).
    QString Tag() const { return m_tag; }
    void setTag(const QString &t) { m_tag = t; }

    // Pixel size of a number of twips on this screen and back.
    static int twipsToPixels(int twips);
    static int pixelsToTwips(int px);
    // Heights (rows) go by the vertical scale.
    static int twipsToPixelsY(int twips);
    static int pixelsToTwipsY(int px);

signals:
    void afterCollapse(int row, bool collapsed);
    void afterScroll(int oldTopRow, int oldLeftCol, int newTopRow, int newLeftCol);
    void afterMoveColumn(int col, int position);
    void afterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    // Before the current cell changes; set *cancel to keep the current cell.
    void beforeRowColChange(int oldRow, int oldCol, int newRow, int newCol, bool *cancel);
    void dblClick();
    // A key pressed while the grid has the focus (Qt key code; Tab too); set *handled to stop it there.
    void keyDownEvent(int key, Qt::KeyboardModifiers mods, bool *handled);
    void mouseDownEvent(Qt::MouseButton button, Qt::KeyboardModifiers mods, const QPoint &pos);
    // The pointer moved over the grid (cells, headings or head columns); MouseRow/MouseCol are up to date.
    void mouseMoveEvent(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, const QPoint &pos);
    // Editing: the editor's text may be changed or refused (*cancel) before it is stored.
    void validateEdit(int row, int col, QString *text, bool *cancel);
    void afterEdit(int row, int col);
    // A key typed in the cell editor; set *key to 0 to drop it or to another char to replace it.
    void keyPressEdit(int row, int col, int *key);
    // A key pressed in the cell editor (Qt key code); set *key to 0 to drop it
    // or to another key code to press that key instead.
    void keyDownEdit(int row, int col, int *key);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    bool event(QEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *e) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    friend class FlexGridHeader;
    friend class FlexGridCorner;
    friend class FlexGridDelegate;
    void syncFromModel();
    void applyRowToView(int row);
    void applyOutlineFrom(int row);
    int defaultRowHeightPx() const;
    int rowHeightPx(int row) const;
    int colWidthPx(int col) const;
    int fixedRowsHeight() const;
    int fixedColsWidth() const;
    void pointerAt(const QPoint &gridPos, int *row, int *col) const;
    void notePointer(const QPoint &gridPos);
    void headerSectionMoved(int logical, int oldVisual, int newVisual);
    void onSectionResized(int logical, int oldSize, int newSize);

    FlexGridModel *m_model;
    FlexGridHeader *m_hHeader;
    FlexGridHeader *m_vHeader;
    FlexGridCorner *m_corner;
    int m_row = 0;
    int m_col = 0;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    int m_rowHeightMinTwips = 0;
    int m_fontSize = 0;
    QString m_toolTip;
    QString m_tag;
    QPointer<QLineEdit> m_editor;
    bool m_editModified = false;
    bool m_focusRect = true;
    bool m_editable = false;
    bool m_allowMove = true;
    bool m_syncing = false;
    int m_lastTop = 0;
    int m_lastLeft = 0;
};
