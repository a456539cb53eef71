#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QString>
#include <QVector>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/FlexRowStore.h"

// Look of one cell beyond its text. Cells share styles through a small table,
// so a grid of millions of cells keeps one 16-bit index per styled cell.
struct FlexCellStyle
{
    bool bold = false;
    int fontSize = 0;                 // points; 0 = the grid's own size
    QColor foreColor;                 // invalid = the grid's own colour
    QColor backColor;                 // invalid = the grid's own colour
    Qt::Alignment alignment;          // 0 = the column's alignment
    int pictureId = -1;               // index in the model's picture table
    Qt::Alignment pictureAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor borderTopColor;            // invalid = no top border
    int borderTopWidth = 0;           // pixels
    QColor borderBottomColor;
    int borderBottomWidth = 0;
    QColor borderRightColor;
    int borderRightWidth = 0;

    bool operator==(const FlexCellStyle &o) const;
    bool isPlain() const { return *this == FlexCellStyle(); }
};

// One grid column: its key, width in twips, display format and alignment.
struct FlexColumnInfo
{
    int id = 0;                       // stable id of the column's cells in each row
    QString key;
    int widthTwips = 1000;
    QString format;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool hidden = false;
    bool merge = false;               // equal neighbouring cells down this column show as one
    bool editable = true;
};

// The data behind a FlexGrid: cells, per-cell styles, row data and outline
// nodes, kept compactly by FlexRowStore (numbers as numbers, short texts in
// the cell, equal complete rows sharing their storage). Column positions map
// to stable column ids, so moving or dropping a column never touches the
// rows. Positions and rows count from 0 and include the fixed ones.
class FlexGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Roles beyond Qt's own that the grid's painters read.
    enum Role {
        RawTextRole = Qt::UserRole + 1,   // the stored text, before the column format
        PictureRole,
        BorderTopRole,                    // QPair packed as QVariantList{colour, width}
        BorderBottomRole,
        BoldRole,
    };

    explicit FlexGridModel(QObject *parent = nullptr);
    ~FlexGridModel() override;

    // --- Qt model ---
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // --- shape ---
    int rows() const { return m_store.count(); }
    void setRows(int n);
    int cols() const { return int(m_cols.size()); }
    void setCols(int n);
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int n);
    int fixedCols() const { return m_fixedCols; }
    void setFixedCols(int n);
    int addRow();                              // appends an empty row, returns its index
    void insertRowAt(int row);
    void removeRowAt(int row);
    void moveColumn(int from, int to);         // the column and its cells go to position 'to'

    // --- text ---
    QString text(int row, int col) const;
    void setText(int row, int col, const QString &text);
    // Stores a finite number. Its text is the plain text of the number with at
    // most 15 significant digits in the user's decimal notation (what
    // VbFormat::Str15 writes), made only when the text is asked for, so a
    // grid of numbers is filled without formatting any of them.
    void setNumber(int row, int col, double value);
    bool isEmpty(int row, int col) const;
    // The cell as shown: numeric text through the column's number format.
    QString displayText(int row, int col) const;
    // The cell read as a number ('.' or the locale's separator); absent when not numeric.
    std::optional<double> value(int row, int col) const;
    // Clears text and/or styles of a block of cells (inclusive bounds).
    void clearRange(int row1, int col1, int row2, int col2, bool text, bool styles);

    // --- columns ---
    const FlexColumnInfo &column(int col) const { return m_cols[size_t(col)]; }
    QString colKey(int col) const;
    void setColKey(int col, const QString &key);
    int colIndex(const QString &key) const;    // -1 when no column holds the key
    // Changes whenever a column key or position may have changed (keys set,
    // columns added, removed or moved): positions found by key stay valid
    // while it reads the same.
    quint64 keyRevision() const { return m_keyRevision; }
    int colWidth(int col) const;               // twips
    void setColWidth(int col, int twips);
    QString colFormat(int col) const;
    void setColFormat(int col, const QString &format);
    Qt::Alignment colAlignment(int col) const;
    void setColAlignment(int col, Qt::Alignment a);
    bool colHidden(int col) const;
    void setColHidden(int col, bool hidden);
    bool mergeCol(int col) const;
    void setMergeCol(int col, bool merge);
    bool colEditable(int col) const;
    void setColEditable(int col, bool editable);

    // --- rows ---
    QString rowData(int row) const;
    void setRowData(int row, const QString &data);
    int rowHeightTwips(int row) const;         // 0 = the grid's default height
    void setRowHeightTwips(int row, int twips);
    bool rowHidden(int row) const;
    void setRowHidden(int row, bool hidden);
    int mergeMode() const { return m_mergeMode; }
    void setMergeMode(int mode) { m_mergeMode = mode; }
    bool mergeRow(int row) const;
    void setMergeRow(int row, bool merge);
    bool isNode(int row) const;                // an outline heading row
    bool hasNodes() const { return m_anyNode; }
    void setNode(int row, bool node, int level = 0);
    int outlineLevel(int row) const;
    bool isCollapsed(int row) const;
    // Collapses or expands a node; the rows below it up to the next node of the
    // same or a lower level are hidden or shown. Returns true when the state changed.
    bool setCollapsed(int row, bool collapsed);
    // True when a collapsed node above hides the row.
    bool rowFolded(int row) const;

    // --- styles ---
    FlexCellStyle cellStyle(int row, int col) const;
    void setCellStyle(int row, int col, const FlexCellStyle &style);
    template <typename F> void editCellStyle(int row, int col, F &&edit)
    {
        FlexCellStyle s = cellStyle(row, col);
        edit(s);
        setCellStyle(row, col, s);
    }
    // The same over the cells of one row from col1 to col2; cells that share
    // a look are worked out once.
    template <typename F> void editRowStyle(int row, int col1, int col2, F &&edit)
    {
        if (row < 0 || row >= rows())
            return;
        col1 = std::max(col1, 0);
        col2 = std::min(col2, cols() - 1);
        if (col1 > col2)
            return;
        std::vector<int> ids;
        ids.reserve(size_t(col2 - col1 + 1));
        for (int c = col1; c <= col2; ++c)
            ids.push_back(colId(c));
        uint16_t from[8], to[8];
        int known = 0;
        m_store.mapStyles(row, ids.data(), int(ids.size()), [&](uint16_t old) {
            for (int k = 0; k < known; ++k)
                if (from[k] == old)
                    return to[k];
            FlexCellStyle s = m_styleTable[old];
            edit(s);
            const uint16_t idx = s.isPlain() ? 0 : styleIndex(s);
            if (known < 8) {
                from[known] = old;
                to[known++] = idx;
            }
            return idx;
        });
        for (int c = col1; c <= col2; ++c)
            cellChanged(row, c);
    }
    int addPicture(const QPixmap &pixmap);     // returns its id for FlexCellStyle::pictureId
    QPixmap picture(int id) const;

    // --- drawing ---
    // While off, changes emit no signals; turning it on again resets the views once.
    bool redraw() const { return m_redraw; }
    void setRedraw(bool on);

    // Grid-wide number formatting hook (decimal separator of the user's locale).
    static QString formatNumber(double v, const QString &format);
    static std::optional<double> parseNumber(const QString &text);

    // Rough memory held by the cells, for the benchmark.
    qint64 approximateBytes() const;

signals:
    void shapeChanged();          // rows or columns added, removed, moved, hidden or resized
    void outlineChanged(int row); // a node collapsed or expanded
    void redrawChanged(bool on);

private:
    int colId(int col) const { return m_cols[size_t(col)].id; }
    int newColumnId();
    uint16_t styleIndex(const FlexCellStyle &s);
    void cellChanged(int row, int col)
    {
        if (m_redraw)
            emitCellChanged(row, col);
        else
            m_dirtyWhileOff = true;
    }
    void emitCellChanged(int row, int col);
    void rowsShapeChanged();
    bool inRange(int row, int col) const { return row >= 0 && col >= 0 && row < rows() && col < cols(); }

    FlexRowStore m_store;
    std::vector<FlexColumnInfo> m_cols;
    std::vector<int> m_freeIds;
    int m_nextId = 0;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    std::vector<FlexCellStyle> m_styleTable;   // index 0 = plain
    std::vector<QPixmap> m_pictures;
    bool m_redraw = true;
    bool m_dirtyWhileOff = false;
    int m_mergeMode = 0;
    bool m_anyNode = false;
    size_t m_lastStyle = 0;
    mutable QHash<QString, int> m_keyIndex;   // key -> first position; empty = to rebuild
    quint64 m_keyRevision = 0;
};
