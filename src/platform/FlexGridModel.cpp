/*
 * Adapts a compact row store to Qt's table model. Each grid position maps to a column id kept in
 * m_cols, and every cell read or write goes through that id into FlexRowStore, so moving or
 * dropping a column reorders only the column list. Cell looks are interned in a style table whose
 * index 0 is the plain look. Pictures sit in a separate list that styles refer to by position.
 * Most mutators either emit the fine-grained Qt signal or, while redraw is off, only set
 * m_dirtyWhileOff; setRedraw(true) then issues one model reset and shapeChanged. Column-key
 * lookups use a hash that is cleared on any key or position change, and m_keyRevision counts those
 * changes.
 */
#include "platform/FlexGridModel.h"

#include <QFont>
#include <QLocale>

#include "platform/VbFormat.h"

#include <algorithm>
#include <cmath>


// isPlain compares against a default-constructed style through this operator, so every field a
// default style sets must appear here.
bool FlexCellStyle::operator==(const FlexCellStyle &o) const
{
    // The plain fields first: they tell most styles apart without a colour.
    return bold == o.bold && fontSize == o.fontSize && pictureId == o.pictureId && alignment == o.alignment
        && pictureAlignment == o.pictureAlignment && borderTopWidth == o.borderTopWidth
        && borderBottomWidth == o.borderBottomWidth && borderRightWidth == o.borderRightWidth
        && foreColor == o.foreColor && backColor == o.backColor && borderTopColor == o.borderTopColor
        && borderBottomColor == o.borderBottomColor && borderRightColor == o.borderRightColor;
}

FlexGridModel::FlexGridModel(QObject *parent) : QAbstractTableModel(parent)
{
    // Index 0 must be the plain style before any cell is styled. The store reports 0 for a cell
    // without an entry, and cellStyle reads m_styleTable[0] for it.
    m_styleTable.push_back(FlexCellStyle());
    // A new grid, like the control it stands for, has 2 columns and 2 rows with one fixed each.
    setCols(2);
    setRows(2);
}

FlexGridModel::~FlexGridModel() = default;

// ---------------------------------------------------------------- Qt model

int FlexGridModel::rowCount(const QModelIndex &parent) const
{
    // A table model has no children: any valid parent yields no rows or columns.
    return parent.isValid() ? 0 : rows();
}

int FlexGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : cols();
}

QVariant FlexGridModel::data(const QModelIndex &index, int role) const
{
    const int r = index.row();
    const int c = index.column();
    if (!inRange(r, c))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(r, c);
    case Qt::EditRole:
    case RawTextRole:
        return text(r, c);
    case Qt::TextAlignmentRole: {
        const FlexCellStyle s = cellStyle(r, c);
        // An alignment of 0 defers to the column, so a styled cell still follows later
        // setColAlignment calls.
        return QVariant::fromValue(s.alignment ? s.alignment : colAlignment(c));
    }
    case Qt::FontRole: {
        const FlexCellStyle s = cellStyle(r, c);
        // With neither bold nor a size, no font is returned and the view's own font applies.
        if (!s.bold && s.fontSize <= 0)
            return {};
        QFont f;
        f.setBold(s.bold);
        if (s.fontSize > 0)
            f.setPointSize(s.fontSize);
        return f;
    }
    case BoldRole:
        return cellStyle(r, c).bold;
    case Qt::ForegroundRole: {
        const QColor col = cellStyle(r, c).foreColor;
        return col.isValid() ? QVariant(col) : QVariant();
    }
    case Qt::BackgroundRole: {
        const QColor col = cellStyle(r, c).backColor;
        return col.isValid() ? QVariant(col) : QVariant();
    }
    case PictureRole: {
        const int id = cellStyle(r, c).pictureId;
        // A pictureId of -1 means no picture; an id past the list gives a null QPixmap from
        // picture().
        return id >= 0 ? QVariant(picture(id)) : QVariant();
    }
    case BorderTopRole: {
        const FlexCellStyle s = cellStyle(r, c);
        // A border is reported only with both a valid colour and a positive width. For example,
        // width 2 with an invalid colour yields nothing.
        if (!s.borderTopColor.isValid() || s.borderTopWidth <= 0)
            return {};
        return QVariantList{s.borderTopColor, s.borderTopWidth};
    }
    case BorderBottomRole: {
        const FlexCellStyle s = cellStyle(r, c);
        if (!s.borderBottomColor.isValid() || s.borderBottomWidth <= 0)
            return {};
        return QVariantList{s.borderBottomColor, s.borderBottomWidth};
    }
    default:
        return {};
    }
}

bool FlexGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only EditRole writes. The value is stored as text even when it looks numeric, and value()
    // parses it on reading.
    if (role != Qt::EditRole || !inRange(index.row(), index.column()))
        return false;
    setText(index.row(), index.column(), value.toString());
    return true;
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex &index) const
{
    if (!inRange(index.row(), index.column()))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Fixed rows and columns are never editable, whatever the column's flag. With one fixed row
    // and one fixed column, cell (0,3) is selectable but not editable.
    if (index.row() >= m_fixedRows && index.column() >= m_fixedCols && colEditable(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

// ---------------------------------------------------------------- shape

void FlexGridModel::rowsShapeChanged()
{
    // With redraw off the change is only remembered; turning redraw on later performs the single
    // reset.
    if (!m_redraw) {
        m_dirtyWhileOff = true;
        return;
    }
    // A full reset is used because a moved column or a changed fixed count can affect every index.
    beginResetModel();
    endResetModel();
    emit shapeChanged();
}

void FlexGridModel::setRows(int n)
{
    n = std::max(n, 0);
    // With no rows beyond the fixed ones, no row can be a data node, so hasNodes is cleared here.
    if (n <= m_fixedRows)
        m_anyNode = false;
    if (n == rows())
        return;
    // With redraw on, growing or shrinking sends insert or remove signals around the store change.
    // With redraw off, the store is resized silently and only marked dirty.
    if (m_redraw && n > rows()) {
        beginInsertRows({}, rows(), n - 1);
        m_store.resize(n);
        endInsertRows();
        emit shapeChanged();
        return;
    }
    if (m_redraw && n < rows()) {
        beginRemoveRows({}, n, rows() - 1);
        m_store.resize(n);
        endRemoveRows();
        emit shapeChanged();
        return;
    }
    m_store.resize(n);
    m_dirtyWhileOff = true;
}

int FlexGridModel::newColumnId()
{
    // Ids of dropped columns are reused last-in-first-out before a fresh one is taken, so every id
    // stays below m_nextId.
    if (!m_freeIds.empty()) {
        const int id = m_freeIds.back();
        m_freeIds.pop_back();
        return id;
    }
    return m_nextId++;
}

void FlexGridModel::setCols(int n)
{
    n = std::max(n, 0);
    if (n == cols())
        return;
    while (cols() > n) {
        // The dropped column's cells go with it; its id may serve a new column.
        const int id = m_cols.back().id;
        // The cells and styles are cleared before the id goes to the free list, so a later column
        // that reuses the id starts empty.
        m_store.clearColumn(id);
        m_store.clearColumnStyles(id);
        m_freeIds.push_back(id);
        m_cols.pop_back();
        m_keyIndex.clear();
        ++m_keyRevision;
    }
    while (cols() < n) {
        FlexColumnInfo ci;
        ci.id = newColumnId();
        // m_nextId is one past the largest id handed out; three columns give 3. ownBlock sizes new
        // row blocks from this bound.
        m_store.setColumnIds(m_nextId);
        m_cols.push_back(ci);
        m_keyIndex.clear();
        ++m_keyRevision;
    }
    rowsShapeChanged();
}

void FlexGridModel::setFixedRows(int n)
{
    // Negative counts become 0. The value is not limited to rows().
    m_fixedRows = std::max(0, n);
    rowsShapeChanged();
}

void FlexGridModel::setFixedCols(int n)
{
    m_fixedCols = std::max(0, n);
    rowsShapeChanged();
}

int FlexGridModel::addRow()
{
    const int r = rows();
    if (m_redraw)
        beginInsertRows({}, r, r);
    // append also finishes the previous last row. That may compact its storage and share it with
    // an equal recent row, so rows filled in order stay compact.
    m_store.append();
    if (m_redraw) {
        endInsertRows();
        emit shapeChanged();
    } else {
        m_dirtyWhileOff = true;
    }
    return r;
}

void FlexGridModel::insertRowAt(int row)
{
    // The position may equal rows(), which appends; -5 becomes 0.
    row = std::clamp(row, 0, rows());
    if (m_redraw)
        beginInsertRows({}, row, row);
    m_store.insert(row);
    if (m_redraw) {
        endInsertRows();
        emit shapeChanged();
    } else {
        m_dirtyWhileOff = true;
    }
}

void FlexGridModel::removeRowAt(int row)
{
    if (row < 0 || row >= rows())
        return;
    if (m_redraw)
        beginRemoveRows({}, row, row);
    m_store.erase(row);
    if (m_redraw) {
        endRemoveRows();
        emit shapeChanged();
    } else {
        m_dirtyWhileOff = true;
    }
}

void FlexGridModel::moveColumn(int from, int to)
{
    if (from < 0 || from >= cols())
        return;
    // The target is clamped to the last position: with 4 columns, moveColumn(0, 10) moves column 0
    // to position 3.
    to = std::clamp(to, 0, cols() - 1);
    if (from == to)
        return;
    // Only the column record moves. Its id keeps naming the same cells in every row, so no row is
    // rewritten.
    FlexColumnInfo ci = m_cols[size_t(from)];
    m_cols.erase(m_cols.begin() + from);
    m_cols.insert(m_cols.begin() + to, ci);
    m_keyIndex.clear();
    ++m_keyRevision;
    rowsShapeChanged();
}

// ---------------------------------------------------------------- text


QString FlexGridModel::text(int row, int col) const
{
    if (!inRange(row, col))
        return {};
    return m_store.text(row, colId(col));
}

void FlexGridModel::setText(int row, int col, const QString &t)
{
    if (!inRange(row, col))
        return;
    m_store.setText(row, colId(col), t);
    cellChanged(row, col);
}

void FlexGridModel::setNumber(int row, int col, double value)
{
    // Non-finite values never reach the store's number encoding, whose NaN patterns mark other
    // cell kinds. They are stored as the text Str15 gives them.
    if (!std::isfinite(value)) {
        setText(row, col, VbFormat::Str15(value));
        return;
    }
    if (!inRange(row, col))
        return;
    // Either zero reads "0", which reads back as +0.
    m_store.setNumber(row, m_cols[size_t(col)].id, value == 0 ? 0.0 : value);
    cellChanged(row, col);
}

bool FlexGridModel::isEmpty(int row, int col) const
{
    // A position outside the grid counts as empty.
    return !inRange(row, col) || m_store.isEmpty(row, colId(col));
}

void FlexGridModel::emitCellChanged(int row, int col)
{
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i);
}

QString FlexGridModel::displayText(int row, int col) const
{
    if (!inRange(row, col))
        return {};
    const int id = colId(col);
    const QString &f = m_cols[size_t(col)].format;
    // Fixed rows are headers and are shown as stored, without the column format.
    if (row >= m_fixedRows && !f.isEmpty()) {
        // A number is formatted as its text reads back, without making the text.
        if (const auto x = m_store.number(row, id)) {
            // When Str15Value yields no value, the plain Str15 text is shown unformatted.
            if (const auto v = VbFormat::Str15Value(*x))
                return formatNumber(*v, f);
            return VbFormat::Str15(*x);
        }
    }
    const QString t = m_store.text(row, id);
    if (t.isEmpty() || row < m_fixedRows || f.isEmpty())
        return t;
    // A text cell is formatted only when it parses as a finite number. For example, "abc" under
    // format "0.00" is shown as "abc".
    const auto v = parseNumber(t);
    return v ? formatNumber(*v, f) : t;
}

std::optional<double> FlexGridModel::value(int row, int col) const
{
    if (!inRange(row, col))
        return std::nullopt;
    const int id = colId(col);
    // An empty cell has no value rather than 0.
    if (m_store.isEmpty(row, id))
        return std::nullopt;
    if (const auto x = m_store.number(row, id))
        return VbFormat::Str15Value(*x);
    // Number cells were handled above, so only a text cell reaches storedText here.
    return parseNumber(m_store.storedText(row, id));
}

std::optional<double> FlexGridModel::parseNumber(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const auto v = VbFormat::TryParse(text, QLocale());
    // Infinity or NaN parsed from text is treated as not numeric, matching the rule that only
    // finite numbers are stored.
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

QString FlexGridModel::formatNumber(double v, const QString &format)
{
    return VbFormat::Format(v, format, QLocale());
}

void FlexGridModel::clearRange(int row1, int col1, int row2, int col2, bool clearText, bool clearStyles)
{
    // Bounds are clamped to the grid: on 10 rows, clearRange(-3, 0, 100, 1) visits rows 0 to 9 of
    // columns 0 and 1. A reversed range visits nothing.
    row1 = std::max(row1, 0);
    col1 = std::max(col1, 0);
    row2 = std::min(row2, rows() - 1);
    col2 = std::min(col2, cols() - 1);
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c) {
            if (clearText)
                m_store.clear(r, colId(c));
            if (clearStyles)
                m_store.setStyle(r, colId(c), 0);
        }
    // With redraw on and a non-empty block, one dataChanged covers the whole block. In any other
    // case only the dirty flag is set.
    if (m_redraw && row1 <= row2 && col1 <= col2)
        emit dataChanged(index(row1, col1), index(row2, col2));
    else
        m_dirtyWhileOff = true;
}

// ---------------------------------------------------------------- columns

QString FlexGridModel::colKey(int col) const
{
    return col >= 0 && col < cols() ? m_cols[size_t(col)].key : QString();
}

void FlexGridModel::setColKey(int col, const QString &key)
{
    if (col < 0 || col >= cols())
        return;
    m_cols[size_t(col)].key = key;
    m_keyIndex.clear();
    ++m_keyRevision;
}

int FlexGridModel::colIndex(const QString &key) const
{
    // An empty key never matches, even though every column's key starts empty.
    if (key.isEmpty())
        return -1;
    // The row writers look a key up for every cell: keep a map, rebuilt after any change of keys.
    if (m_keyIndex.isEmpty()) {
        // The map is filled from the last position backwards, so lower positions overwrite higher
        // ones. A key held by several columns therefore maps to its first position.
        for (int i = int(m_cols.size()) - 1; i >= 0; --i)
            if (!m_cols[size_t(i)].key.isEmpty())
                m_keyIndex.insert(m_cols[size_t(i)].key, i);
        // With no keyed column the map stays empty and is rebuilt on each call.
        if (m_keyIndex.isEmpty())
            return -1;
    }
    return m_keyIndex.value(key, -1);
}

int FlexGridModel::colWidth(int col) const
{
    return col >= 0 && col < cols() ? m_cols[size_t(col)].widthTwips : 0;
}

void FlexGridModel::setColWidth(int col, int twips)
{
    // Negative or unchanged widths are ignored and emit nothing.
    if (col < 0 || col >= cols() || twips < 0 || m_cols[size_t(col)].widthTwips == twips)
        return;
    m_cols[size_t(col)].widthTwips = twips;
    if (m_redraw)
        emit shapeChanged();
    else
        m_dirtyWhileOff = true;
}

QString FlexGridModel::colFormat(int col) const
{
    return col >= 0 && col < cols() ? m_cols[size_t(col)].format : QString();
}

void FlexGridModel::setColFormat(int col, const QString &format)
{
    if (col < 0 || col >= cols() || m_cols[size_t(col)].format == format)
        return;
    m_cols[size_t(col)].format = format;
    // Every row of the column is reported changed, since its display text depends on the format.
    if (m_redraw && rows() > 0)
        emit dataChanged(index(0, col), index(rows() - 1, col));
    else
        m_dirtyWhileOff = true;
}

Qt::Alignment FlexGridModel::colAlignment(int col) const
{
    return col >= 0 && col < cols() ? m_cols[size_t(col)].alignment : Qt::Alignment();
}

void FlexGridModel::setColAlignment(int col, Qt::Alignment a)
{
    if (col < 0 || col >= cols())
        return;
    m_cols[size_t(col)].alignment = a;
    if (m_redraw && rows() > 0)
        emit dataChanged(index(0, col), index(rows() - 1, col));
    else
        m_dirtyWhileOff = true;
}

bool FlexGridModel::colHidden(int col) const
{
    return col >= 0 && col < cols() && m_cols[size_t(col)].hidden;
}

void FlexGridModel::setColHidden(int col, bool hidden)
{
    if (col < 0 || col >= cols() || m_cols[size_t(col)].hidden == hidden)
        return;
    m_cols[size_t(col)].hidden = hidden;
    if (m_redraw)
        emit shapeChanged();
    else
        m_dirtyWhileOff = true;
}

bool FlexGridModel::mergeCol(int col) const
{
    // Column merge flags count only while the merge mode is non-zero. The flags themselves survive
    // mode changes.
    return m_mergeMode != 0 && col >= 0 && col < cols() && m_cols[size_t(col)].merge;
}

void FlexGridModel::setMergeCol(int col, bool merge)
{
    // Neither this nor setColEditable emits a signal or marks the model dirty.
    if (col >= 0 && col < cols())
        m_cols[size_t(col)].merge = merge;
}

bool FlexGridModel::colEditable(int col) const
{
    return col >= 0 && col < cols() && m_cols[size_t(col)].editable;
}

void FlexGridModel::setColEditable(int col, bool editable)
{
    if (col >= 0 && col < cols())
        m_cols[size_t(col)].editable = editable;
}

// ---------------------------------------------------------------- rows

QString FlexGridModel::rowData(int row) const
{
    return row >= 0 && row < rows() ? m_store.rowData(row) : QString();
}

void FlexGridModel::setRowData(int row, const QString &data)
{
    if (row >= 0 && row < rows())
        m_store.setRowData(row, data);
}

int FlexGridModel::rowHeightTwips(int row) const
{
    return row >= 0 && row < rows() ? m_store.heightTwips(row) : 0;
}

void FlexGridModel::setRowHeightTwips(int row, int twips)
{
    if (row < 0 || row >= rows())
        return;
    // The store keeps 16 bits, so the height is clamped: 70000 becomes 65535 and -1 becomes 0, the
    // default height.
    m_store.setHeightTwips(row, uint16_t(std::clamp(twips, 0, 65535)));
    if (m_redraw)
        emit shapeChanged();
    else
        m_dirtyWhileOff = true;
}

bool FlexGridModel::rowHidden(int row) const
{
    return row >= 0 && row < rows() && m_store.flag(row, FlexRowStore::Hidden);
}

void FlexGridModel::setRowHidden(int row, bool hidden)
{
    if (row < 0 || row >= rows() || m_store.flag(row, FlexRowStore::Hidden) == hidden)
        return;
    m_store.setFlag(row, FlexRowStore::Hidden, hidden);
    // Hiding a row is reported as an outline change, not a shape change.
    if (m_redraw)
        emit outlineChanged(row);
    else
        m_dirtyWhileOff = true;
}

bool FlexGridModel::mergeRow(int row) const
{
    return m_mergeMode != 0 && row >= 0 && row < rows() && m_store.flag(row, FlexRowStore::Merge);
}

void FlexGridModel::setMergeRow(int row, bool merge)
{
    if (row >= 0 && row < rows())
        m_store.setFlag(row, FlexRowStore::Merge, merge);
}

bool FlexGridModel::isNode(int row) const
{
    return row >= 0 && row < rows() && m_store.flag(row, FlexRowStore::Node);
}

void FlexGridModel::setNode(int row, bool node, int level)
{
    if (row < 0 || row >= rows())
        return;
    m_store.setFlag(row, FlexRowStore::Node, node);
    // hasNodes is only switched on here. Clearing a node's flag leaves it set until the rows
    // shrink to the fixed ones.
    m_anyNode = m_anyNode || node;
    // The store keeps the level in 8 bits, so it is clamped to 0..255.
    m_store.setLevel(row, uint8_t(std::clamp(level, 0, 255)));
    // Clearing the collapse flag with the node flag means a row made a node again starts expanded.
    if (!node)
        m_store.setFlag(row, FlexRowStore::Collapsed, false);
}

int FlexGridModel::outlineLevel(int row) const
{
    return row >= 0 && row < rows() ? m_store.level(row) : 0;
}

bool FlexGridModel::isCollapsed(int row) const
{
    return row >= 0 && row < rows() && m_store.flag(row, FlexRowStore::Node)
        && m_store.flag(row, FlexRowStore::Collapsed);
}

bool FlexGridModel::setCollapsed(int row, bool collapsed)
{
    // Non-node rows and unchanged states return false without any signal.
    if (!isNode(row) || m_store.flag(row, FlexRowStore::Collapsed) == collapsed)
        return false;
    m_store.setFlag(row, FlexRowStore::Collapsed, collapsed);
    if (m_redraw)
        emit outlineChanged(row);
    else
        m_dirtyWhileOff = true;
    return true;
}

bool FlexGridModel::rowFolded(int row) const
{
    if (row < 0 || row >= rows())
        return false;
    // Walk up through the nodes that hold the row; any collapsed one folds it.
    int level = m_store.flag(row, FlexRowStore::Node) ? m_store.level(row) : 256;
    // The walk stops at level 0, because no node can hold a level-0 row.
    for (int r = row - 1; r >= 0 && level > 0; --r) {
        if (!m_store.flag(r, FlexRowStore::Node) || m_store.level(r) >= level)
            continue;
        if (m_store.flag(r, FlexRowStore::Collapsed))
            return true;
        level = m_store.level(r);
    }
    return false;
}

// ---------------------------------------------------------------- styles

uint16_t FlexGridModel::styleIndex(const FlexCellStyle &s)
{
    // The last index found is tried first, so runs of cells given the same look skip the linear
    // search.
    if (m_lastStyle < m_styleTable.size() && m_styleTable[m_lastStyle] == s)
        return uint16_t(m_lastStyle);
    for (size_t i = 0; i < m_styleTable.size(); ++i)
        if (m_styleTable[i] == s)
            return uint16_t(m_lastStyle = i);
    if (m_styleTable.size() >= 65535)
        return 0; // the table is full: fall back to the plain look rather than fail
    m_styleTable.push_back(s);
    m_lastStyle = m_styleTable.size() - 1;
    return uint16_t(m_lastStyle);
}

FlexCellStyle FlexGridModel::cellStyle(int row, int col) const
{
    if (!inRange(row, col))
        return {};
    // An unstyled cell reads index 0, the plain style.
    return m_styleTable[m_store.style(row, colId(col))];
}

void FlexGridModel::setCellStyle(int row, int col, const FlexCellStyle &style)
{
    if (!inRange(row, col))
        return;
    // A plain style is stored as 0, which removes the cell's entry from its row instead of adding
    // to the table.
    m_store.setStyle(row, colId(col), style.isPlain() ? 0 : styleIndex(style));
    cellChanged(row, col);
}

int FlexGridModel::addPicture(const QPixmap &pixmap)
{
    // A pixmap with the same cacheKey returns its existing id. Ids are list positions and no
    // picture is ever removed.
    for (size_t i = 0; i < m_pictures.size(); ++i)
        if (m_pictures[i].cacheKey() == pixmap.cacheKey())
            return int(i);
    m_pictures.push_back(pixmap);
    return int(m_pictures.size() - 1);
}

QPixmap FlexGridModel::picture(int id) const
{
    return id >= 0 && size_t(id) < m_pictures.size() ? m_pictures[size_t(id)] : QPixmap();
}

// ---------------------------------------------------------------- drawing

void FlexGridModel::setRedraw(bool on)
{
    if (on == m_redraw)
        return;
    m_redraw = on;
    // redrawChanged is emitted on every toggle. Turning redraw on resets the views only when
    // changes built up while it was off, and the flag is cleared first.
    emit redrawChanged(on);
    if (on && m_dirtyWhileOff) {
        m_dirtyWhileOff = false;
        beginResetModel();
        endResetModel();
        emit shapeChanged();
    }
}

qint64 FlexGridModel::approximateBytes() const
{
    // The count covers the row vector and each distinct block or style array once. Column records,
    // the style table and pictures are not counted.
    return m_store.approximateBytes();
}
