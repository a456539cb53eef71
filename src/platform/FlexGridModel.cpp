#include "platform/FlexGridModel.h"

#include <QFont>
#include <QLocale>

#include "platform/VbFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Cell texts are stored in the row's buffer either as UTF-8 or, for the
// number texts that fill most cells, packed two characters per byte.
namespace {

constexpr uint32_t kPacked = 0x80000000u;
// A number cell: the double's eight bytes in the buffer.
constexpr uint32_t kNumber = 0x40000000u;
constexpr char kNibbleChars[] = "0123456789.,-Ee+";

struct NibbleTable
{
    int8_t v[128];
    constexpr NibbleTable() : v()
    {
        for (int i = 0; i < 128; ++i)
            v[i] = -1;
        for (int i = 0; i < 16; ++i)
            v[int(kNibbleChars[i])] = int8_t(i);
    }
};
constexpr NibbleTable kNibbles;

// Appends the text to buf; returns the length field (characters | kPacked, or UTF-8 bytes).
uint32_t appendCellText(std::string &buf, const QString &t)
{
    const qsizetype n = t.size();
    const char16_t *u = reinterpret_cast<const char16_t *>(t.constData());
    const size_t start = buf.size();
    if (n <= 0xFFFF) {
        // Packed: stop at the first character outside the number alphabet.
        buf.resize(start + size_t((n + 1) / 2));
        char *out = buf.data() + start;
        qsizetype i = 0;
        for (; i < n; i += 2) {
            const char16_t a = u[i];
            const char16_t b = i + 1 < n ? u[i + 1] : u'0';
            if (a >= 128 || b >= 128)
                break;
            const int hi = kNibbles.v[a];
            const int lo = kNibbles.v[b];
            if ((hi | lo) < 0)
                break;
            out[i / 2] = char((hi << 4) | lo);
        }
        if (i >= n)
            return uint32_t(n) | kPacked;
        buf.resize(start);
    }
    bool ascii = true;
    for (qsizetype i = 0; i < n && ascii; ++i)
        ascii = u[i] < 0x80;
    if (ascii) {
        buf.resize(start + size_t(n));
        char *out = buf.data() + start;
        for (qsizetype i = 0; i < n; ++i)
            out[i] = char(u[i]);
        return uint32_t(n);
    }
    const QByteArray utf8 = t.toUtf8();
    buf.append(utf8.constData(), size_t(utf8.size()));
    return uint32_t(utf8.size());
}

uint32_t storedBytes(uint32_t len)
{
    if (len & kNumber)
        return sizeof(double);
    return (len & kPacked) ? ((len & ~kPacked) + 1) / 2 : len;
}

double readCellNumber(const std::string &buf, uint32_t off)
{
    double v = 0;
    std::memcpy(&v, buf.data() + off, sizeof v);
    return v;
}

QString readCellText(const std::string &buf, uint32_t off, uint32_t len)
{
    if (len & kNumber)
        return VbFormat::Str15(readCellNumber(buf, off));
    if (!(len & kPacked))
        return QString::fromUtf8(buf.data() + off, qsizetype(len));
    const uint32_t n = len & ~kPacked;
    QString s(qsizetype(n), Qt::Uninitialized);
    QChar *out = s.data();
    for (uint32_t i = 0; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(buf[off + i / 2]);
        out[i] = QLatin1Char(kNibbleChars[(i % 2) ? (b & 0x0F) : (b >> 4)]);
    }
    return s;
}

} // namespace

bool FlexCellStyle::operator==(const FlexCellStyle &o) const
{
    return bold == o.bold && fontSize == o.fontSize && foreColor == o.foreColor
        && backColor == o.backColor && alignment == o.alignment && pictureId == o.pictureId
        && pictureAlignment == o.pictureAlignment && borderTopColor == o.borderTopColor
        && borderTopWidth == o.borderTopWidth && borderBottomColor == o.borderBottomColor
        && borderBottomWidth == o.borderBottomWidth && borderRightColor == o.borderRightColor
        && borderRightWidth == o.borderRightWidth;
}

FlexGridModel::FlexGridModel(QObject *parent) : QAbstractTableModel(parent)
{
    m_styleTable.push_back(FlexCellStyle());
    // A new grid, like the control it stands for, has 2 columns and 2 rows with one fixed each.
    setCols(2);
    setRows(2);
}

FlexGridModel::~FlexGridModel() = default;

// ---------------------------------------------------------------- Qt model

int FlexGridModel::rowCount(const QModelIndex &parent) const
{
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
        return QVariant::fromValue(s.alignment ? s.alignment : colAlignment(c));
    }
    case Qt::FontRole: {
        const FlexCellStyle s = cellStyle(r, c);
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
        return id >= 0 ? QVariant(picture(id)) : QVariant();
    }
    case BorderTopRole: {
        const FlexCellStyle s = cellStyle(r, c);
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
    if (index.row() >= m_fixedRows && index.column() >= m_fixedCols && colEditable(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

// ---------------------------------------------------------------- shape

void FlexGridModel::rowsShapeChanged()
{
    if (!m_redraw) {
        m_dirtyWhileOff = true;
        return;
    }
    beginResetModel();
    endResetModel();
    emit shapeChanged();
}

void FlexGridModel::setRows(int n)
{
    n = std::max(n, 0);
    if (n <= m_fixedRows)
        m_anyNode = false;
    if (n == rows())
        return;
    if (m_redraw && n > rows()) {
        beginInsertRows({}, rows(), n - 1);
        m_rows.resize(size_t(n));
        endInsertRows();
        emit shapeChanged();
        return;
    }
    if (m_redraw && n < rows()) {
        beginRemoveRows({}, n, rows() - 1);
        m_rows.resize(size_t(n));
        endRemoveRows();
        emit shapeChanged();
        return;
    }
    m_rows.resize(size_t(n));
    m_dirtyWhileOff = true;
}

int FlexGridModel::newColumnId()
{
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
        for (Row &r : m_rows) {
            if (size_t(id) < r.cells.size()) {
                r.garbage += storedBytes(r.cells[size_t(id)].len);
                r.cells[size_t(id)] = CellRef();
            }
            r.styles.erase(std::remove_if(r.styles.begin(), r.styles.end(),
                                          [id](const StyledCell &s) { return s.colId == id; }),
                           r.styles.end());
        }
        m_freeIds.push_back(id);
        m_cols.pop_back();
        m_keyIndex.clear();
        ++m_keyRevision;
    }
    while (cols() < n) {
        FlexColumnInfo ci;
        ci.id = newColumnId();
        m_cols.push_back(ci);
        m_keyIndex.clear();
        ++m_keyRevision;
    }
    rowsShapeChanged();
}

void FlexGridModel::setFixedRows(int n)
{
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
    // Rows are mostly filled one after the other: the row before is done, so
    // its buffer gives back what it reserved beyond its texts.
    if (r > 0) {
        Row &prev = m_rows.back();
        if (prev.garbage)
            compactRow(prev);
        if (prev.buf.capacity() > prev.buf.size() + prev.buf.size() / 4 + 64)
            prev.buf.shrink_to_fit();
    }
    if (m_redraw)
        beginInsertRows({}, r, r);
    m_rows.emplace_back();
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
    row = std::clamp(row, 0, rows());
    if (m_redraw)
        beginInsertRows({}, row, row);
    m_rows.insert(m_rows.begin() + row, Row());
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
    m_rows.erase(m_rows.begin() + row);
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
    to = std::clamp(to, 0, cols() - 1);
    if (from == to)
        return;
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
    const Row &r = rowAt(row);
    const size_t id = size_t(colId(col));
    if (id >= r.cells.size() || r.cells[id].len == 0)
        return {};
    return readCellText(r.buf, r.cells[id].off, r.cells[id].len);
}

void FlexGridModel::compactRow(Row &r)
{
    std::string fresh;
    fresh.reserve(r.buf.size() - r.garbage);
    for (CellRef &c : r.cells) {
        if (c.len == 0)
            continue;
        const uint32_t off = uint32_t(fresh.size());
        fresh.append(r.buf, c.off, storedBytes(c.len));
        c.off = off;
    }
    r.buf = std::move(fresh);
    r.garbage = 0;
}

void FlexGridModel::setText(int row, int col, const QString &t)
{
    if (!inRange(row, col))
        return;
    Row &r = rowAt(row);
    const size_t id = size_t(colId(col));
    if (id >= r.cells.size()) {
        if (t.isEmpty())
            return;
        r.cells.resize(std::max(size_t(m_nextId), id + 1));
    }
    CellRef &c = r.cells[id];
    if (c.len != 0)
        r.garbage += storedBytes(c.len);
    if (t.isEmpty()) {
        c = CellRef();
    } else {
        if (r.buf.capacity() == 0)
            r.buf.reserve(m_bufHint);
        c.off = uint32_t(r.buf.size());
        c.len = appendCellText(r.buf, t);
        // The size of a filled row guides the first reservation of the next one.
        if (r.buf.size() > m_bufHint && r.buf.size() <= 4096)
            m_bufHint = r.buf.size();
    }
    if (r.garbage > 256 && r.garbage * 2 > r.buf.size())
        compactRow(r);
    cellChanged(row, col);
}

void FlexGridModel::setNumber(int row, int col, double value)
{
    if (!std::isfinite(value)) {
        setText(row, col, VbFormat::Str15(value));
        return;
    }
    if (!inRange(row, col))
        return;
    // Either zero reads "0", which reads back as +0.
    if (value == 0)
        value = 0.0;
    Row &r = rowAt(row);
    const size_t id = size_t(colId(col));
    if (id >= r.cells.size())
        r.cells.resize(std::max(size_t(m_nextId), id + 1));
    CellRef &c = r.cells[id];
    if (c.len != 0)
        r.garbage += storedBytes(c.len);
    if (r.buf.capacity() == 0)
        r.buf.reserve(m_bufHint);
    c.off = uint32_t(r.buf.size());
    c.len = kNumber | sizeof value;
    r.buf.append(reinterpret_cast<const char *>(&value), sizeof value);
    if (r.buf.size() > m_bufHint && r.buf.size() <= 4096)
        m_bufHint = r.buf.size();
    if (r.garbage > 256 && r.garbage * 2 > r.buf.size())
        compactRow(r);
    cellChanged(row, col);
}

bool FlexGridModel::isEmpty(int row, int col) const
{
    if (!inRange(row, col))
        return true;
    const Row &r = rowAt(row);
    const size_t id = size_t(colId(col));
    return id >= r.cells.size() || r.cells[id].len == 0;
}

void FlexGridModel::cellChanged(int row, int col)
{
    if (!m_redraw) {
        m_dirtyWhileOff = true;
        return;
    }
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i);
}

QString FlexGridModel::displayText(int row, int col) const
{
    if (row >= m_fixedRows && inRange(row, col) && !m_cols[size_t(col)].format.isEmpty()) {
        const Row &r = rowAt(row);
        const size_t id = size_t(colId(col));
        // A number is formatted as its text would read back, without the text.
        if (id < r.cells.size() && (r.cells[id].len & kNumber)) {
            const double x = readCellNumber(r.buf, r.cells[id].off);
            if (const auto v = VbFormat::Str15Value(x))
                return formatNumber(*v, m_cols[size_t(col)].format);
            return VbFormat::Str15(x);
        }
    }
    const QString t = text(row, col);
    if (t.isEmpty() || row < m_fixedRows)
        return t;
    const QString &f = m_cols[size_t(col)].format;
    if (f.isEmpty())
        return t;
    const auto v = parseNumber(t);
    return v ? formatNumber(*v, f) : t;
}

std::optional<double> FlexGridModel::value(int row, int col) const
{
    if (!inRange(row, col))
        return std::nullopt;
    const Row &r = rowAt(row);
    const size_t id = size_t(colId(col));
    if (id >= r.cells.size() || r.cells[id].len == 0)
        return std::nullopt;
    const CellRef &c = r.cells[id];
    if (c.len & kNumber)
        return VbFormat::Str15Value(readCellNumber(r.buf, c.off));
    return parseNumber(readCellText(r.buf, c.off, c.len));
}

std::optional<double> FlexGridModel::parseNumber(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const auto v = VbFormat::TryParse(text, QLocale());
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
    row1 = std::max(row1, 0);
    col1 = std::max(col1, 0);
    row2 = std::min(row2, rows() - 1);
    col2 = std::min(col2, cols() - 1);
    const bool wasOn = m_redraw;
    m_redraw = false;
    for (int r = row1; r <= row2; ++r) {
        Row &rw = rowAt(r);
        for (int c = col1; c <= col2; ++c) {
            const size_t id = size_t(colId(c));
            if (clearText && id < rw.cells.size() && rw.cells[id].len) {
                rw.garbage += storedBytes(rw.cells[id].len);
                rw.cells[id] = CellRef();
            }
            if (clearStyles) {
                rw.styles.erase(std::remove_if(rw.styles.begin(), rw.styles.end(),
                                               [id](const StyledCell &s) { return s.colId == id; }),
                                rw.styles.end());
            }
        }
        if (rw.garbage == rw.buf.size()) {
            rw.buf.clear();
            rw.garbage = 0;
        }
    }
    m_redraw = wasOn;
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
    if (key.isEmpty())
        return -1;
    // The row writers look a key up for every cell: keep a map, rebuilt after any change of keys.
    if (m_keyIndex.isEmpty()) {
        for (int i = int(m_cols.size()) - 1; i >= 0; --i)
            if (!m_cols[size_t(i)].key.isEmpty())
                m_keyIndex.insert(m_cols[size_t(i)].key, i);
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
    return m_mergeMode != 0 && col >= 0 && col < cols() && m_cols[size_t(col)].merge;
}

void FlexGridModel::setMergeCol(int col, bool merge)
{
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
    return row >= 0 && row < rows() ? rowAt(row).rowData : QString();
}

void FlexGridModel::setRowData(int row, const QString &data)
{
    if (row >= 0 && row < rows())
        rowAt(row).rowData = data;
}

int FlexGridModel::rowHeightTwips(int row) const
{
    return row >= 0 && row < rows() ? rowAt(row).heightTwips : 0;
}

void FlexGridModel::setRowHeightTwips(int row, int twips)
{
    if (row < 0 || row >= rows())
        return;
    rowAt(row).heightTwips = uint16_t(std::clamp(twips, 0, 65535));
    if (m_redraw)
        emit shapeChanged();
    else
        m_dirtyWhileOff = true;
}

bool FlexGridModel::rowHidden(int row) const
{
    return row >= 0 && row < rows() && rowAt(row).hidden;
}

void FlexGridModel::setRowHidden(int row, bool hidden)
{
    if (row < 0 || row >= rows() || rowAt(row).hidden == hidden)
        return;
    rowAt(row).hidden = hidden;
    if (m_redraw)
        emit outlineChanged(row);
    else
        m_dirtyWhileOff = true;
}

bool FlexGridModel::mergeRow(int row) const
{
    return m_mergeMode != 0 && row >= 0 && row < rows() && rowAt(row).merge;
}

void FlexGridModel::setMergeRow(int row, bool merge)
{
    if (row >= 0 && row < rows())
        rowAt(row).merge = merge;
}

bool FlexGridModel::isNode(int row) const
{
    return row >= 0 && row < rows() && rowAt(row).node;
}

void FlexGridModel::setNode(int row, bool node, int level)
{
    if (row < 0 || row >= rows())
        return;
    rowAt(row).node = node;
    m_anyNode = m_anyNode || node;
    rowAt(row).level = uint8_t(std::clamp(level, 0, 255));
    if (!node)
        rowAt(row).collapsed = false;
}

int FlexGridModel::outlineLevel(int row) const
{
    return row >= 0 && row < rows() ? rowAt(row).level : 0;
}

bool FlexGridModel::isCollapsed(int row) const
{
    return row >= 0 && row < rows() && rowAt(row).node && rowAt(row).collapsed;
}

bool FlexGridModel::setCollapsed(int row, bool collapsed)
{
    if (!isNode(row) || rowAt(row).collapsed == collapsed)
        return false;
    rowAt(row).collapsed = collapsed;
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
    int level = rowAt(row).node ? rowAt(row).level : 256;
    for (int r = row - 1; r >= 0 && level > 0; --r) {
        const Row &p = rowAt(r);
        if (!p.node || p.level >= level)
            continue;
        if (p.collapsed)
            return true;
        level = p.level;
    }
    return false;
}

// ---------------------------------------------------------------- styles

uint16_t FlexGridModel::styleIndex(const FlexCellStyle &s)
{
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
    const Row &r = rowAt(row);
    const uint16_t id = uint16_t(colId(col));
    for (const StyledCell &s : r.styles)
        if (s.colId == id)
            return m_styleTable[s.styleIdx];
    return {};
}

void FlexGridModel::setCellStyle(int row, int col, const FlexCellStyle &style)
{
    if (!inRange(row, col))
        return;
    Row &r = rowAt(row);
    const uint16_t id = uint16_t(colId(col));
    const uint16_t idx = style.isPlain() ? 0 : styleIndex(style);
    auto it = std::find_if(r.styles.begin(), r.styles.end(),
                           [id](const StyledCell &s) { return s.colId == id; });
    if (it != r.styles.end()) {
        if (idx == 0)
            r.styles.erase(it);
        else
            it->styleIdx = idx;
    } else if (idx != 0) {
        r.styles.push_back({id, idx});
    }
    cellChanged(row, col);
}

int FlexGridModel::addPicture(const QPixmap &pixmap)
{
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
    qint64 n = qint64(m_rows.capacity() * sizeof(Row));
    for (const Row &r : m_rows) {
        n += qint64(r.cells.capacity() * sizeof(CellRef));
        n += qint64(r.buf.capacity());
        n += qint64(r.styles.capacity() * sizeof(StyledCell));
        n += r.rowData.capacity() * 2;
    }
    return n;
}
