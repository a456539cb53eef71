#include "platform/FlexRowStore.h"

#include <QHash>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/VbFormat.h"

// A cell is eight bytes. All bits 0: empty. The positive quiet-NaN space
// (top sixteen bits 0x7FF8 to 0x7FFF) holds the other kinds, which no stored
// number can take (only finite numbers are stored):
//   0x7FF8           the number 0
//   0x7FF9 + offset  a text entry in the row block's text area
//   0x7FFA..0x7FFF   a text of 1 to 6 Latin-1 characters, in the cell itself
// Any other pattern is a finite double.
//
// A text entry is a 32-bit length field and the text: either UTF-8 (length =
// bytes) or, for number texts, two characters a byte from "0123456789.,-Ee+"
// (top bit set, length = characters).

namespace {

constexpr uint64_t kZero = uint64_t(0x7FF8) << 48;
constexpr uint64_t kTextRef = uint64_t(0x7FF9) << 48;
constexpr uint16_t kInlineTag = 0x7FFA;   // + length - 1
constexpr uint32_t kPacked = 0x80000000u;

inline uint16_t tagOf(uint64_t c) { return uint16_t(c >> 48); }
inline bool isNumber(uint64_t c) { return c == kZero || (c != 0 && (tagOf(c) < 0x7FF8 || tagOf(c) > 0x7FFF)); }
inline bool isTextRef(uint64_t c) { return tagOf(c) == 0x7FF9; }
inline bool isInline(uint64_t c) { return tagOf(c) >= kInlineTag && tagOf(c) <= 0x7FFF; }
inline uint32_t refOffset(uint64_t c) { return uint32_t(c & 0xFFFFFFFFu); }

inline uint64_t encodeNumber(double v)
{
    return v == 0 ? kZero : std::bit_cast<uint64_t>(v);
}
inline double decodeNumber(uint64_t c) { return c == kZero ? 0.0 : std::bit_cast<double>(c); }

// A text of at most six Latin-1 characters in a cell; 0 when it does not fit.
uint64_t encodeInline(const QString &t)
{
    const qsizetype n = t.size();
    if (n < 1 || n > 6)
        return 0;
    uint64_t c = uint64_t(kInlineTag + n - 1) << 48;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ch = t.at(i).unicode();
        if (ch > 0xFF)
            return 0;
        c |= uint64_t(ch) << (8 * i);
    }
    return c;
}

QString decodeInline(uint64_t c)
{
    const int n = tagOf(c) - kInlineTag + 1;
    QString s(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        s[i] = QChar(char16_t((c >> (8 * i)) & 0xFF));
    return s;
}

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

// The bytes of a text entry (after its length field) and the length field.
uint32_t encodeText(const QString &t, std::string &out)
{
    out.clear();
    const qsizetype n = t.size();
    const char16_t *u = reinterpret_cast<const char16_t *>(t.constData());
    bool ascii = true;
    if (n <= 0xFFFF) {
        out.resize(size_t((n + 1) / 2));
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
            out[size_t(i / 2)] = char((hi << 4) | lo);
        }
        if (i >= n)
            return uint32_t(n) | kPacked;
    }
    for (qsizetype i = 0; i < n && ascii; ++i)
        ascii = u[i] < 0x80;
    if (ascii) {
        out.resize(size_t(n));
        for (qsizetype i = 0; i < n; ++i)
            out[size_t(i)] = char(u[i]);
        return uint32_t(n);
    }
    const QByteArray utf8 = t.toUtf8();
    out.assign(utf8.constData(), size_t(utf8.size()));
    return uint32_t(utf8.size());
}

uint32_t entryBytes(uint32_t lengthField)
{
    return 4 + ((lengthField & kPacked) ? ((lengthField & ~kPacked) + 1) / 2 : lengthField);
}

QString decodeText(const char *entry)
{
    uint32_t len = 0;
    std::memcpy(&len, entry, 4);
    const char *p = entry + 4;
    if (!(len & kPacked))
        return QString::fromUtf8(p, qsizetype(len));
    const uint32_t n = len & ~kPacked;
    QString s(qsizetype(n), Qt::Uninitialized);
    QChar *out = s.data();
    for (uint32_t i = 0; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(p[i / 2]);
        out[i] = QLatin1Char(kNibbleChars[(i % 2) ? (b & 0x0F) : (b >> 4)]);
    }
    return s;
}

} // namespace

struct FlexRowStore::Block
{
    uint32_t refs;
    uint32_t hash;
    uint32_t textUsed;
    uint32_t textCap;
    uint32_t garbage;
    uint32_t rowData;   // offset + 1 of the row data's entry; 0 = none
    uint16_t cells;     // column ids 1 .. cells
    uint8_t unused[6];

    uint64_t *cellData() { return reinterpret_cast<uint64_t *>(this + 1); }
    const uint64_t *cellData() const { return reinterpret_cast<const uint64_t *>(this + 1); }
    char *text() { return reinterpret_cast<char *>(cellData() + cells); }
    const char *text() const { return reinterpret_cast<const char *>(cellData() + cells); }
    size_t bytes() const { return sizeof(Block) + size_t(cells) * 8 + textCap; }

    static Block *make(uint16_t cells, uint32_t textCap)
    {
        void *p = std::malloc(sizeof(Block) + size_t(cells) * 8 + textCap);
        if (!p)
            throw std::bad_alloc();
        auto *b = static_cast<Block *>(p);
        std::memset(b, 0, sizeof(Block) + size_t(cells) * 8);
        b->refs = 1;
        b->cells = cells;
        b->textCap = textCap;
        return b;
    }
};
static_assert(sizeof(FlexRowStore::Block) == 32, "cells follow the header 8-aligned");

namespace {

struct StyledCell
{
    uint16_t id;
    uint16_t style;
};

} // namespace

struct FlexRowStore::Styles
{
    uint32_t refs;
    uint32_t hash;
    uint16_t count;
    uint16_t cap;
    uint8_t unused[4];

    StyledCell *items() { return reinterpret_cast<StyledCell *>(this + 1); }
    const StyledCell *items() const { return reinterpret_cast<const StyledCell *>(this + 1); }
    size_t bytes() const { return sizeof(Styles) + size_t(cap) * sizeof(StyledCell); }

    static Styles *make(uint16_t cap)
    {
        void *p = std::malloc(sizeof(Styles) + size_t(cap) * sizeof(StyledCell));
        if (!p)
            throw std::bad_alloc();
        auto *s = static_cast<Styles *>(p);
        std::memset(s, 0, sizeof(Styles));
        s->refs = 1;
        s->cap = cap;
        return s;
    }
};

namespace {

template <typename T>
void drop(T *&p)
{
    if (p && --p->refs == 0)
        std::free(p);
    p = nullptr;
}

} // namespace

bool FlexRowStore::equal(const Block &a, const Block &b)
{
    return a.cells == b.cells && a.textUsed == b.textUsed && a.rowData == b.rowData
        && std::memcmp(a.cellData(), b.cellData(), size_t(a.cells) * 8) == 0
        && std::memcmp(a.text(), b.text(), a.textUsed) == 0;
}

bool FlexRowStore::equal(const Styles &a, const Styles &b)
{
    return a.count == b.count && std::memcmp(a.items(), b.items(), size_t(a.count) * sizeof(StyledCell)) == 0;
}

FlexRowStore::~FlexRowStore()
{
    for (Row &r : m_rows)
        release(r);
    for (Block *&b : m_recentBlocks)
        drop(b);
    for (Styles *&s : m_recentStyles)
        drop(s);
}

// ---------------------------------------------------------------- rows

void FlexRowStore::release(Row &r)
{
    drop(r.block);
    drop(r.styles);
}

void FlexRowStore::resize(int n)
{
    n = std::max(n, 0);
    if (size_t(n) < m_rows.size()) {
        for (size_t i = size_t(n); i < m_rows.size(); ++i)
            release(m_rows[i]);
        m_rows.resize(size_t(n));
    } else {
        m_rows.resize(size_t(n));
    }
    m_count = n;
}

void FlexRowStore::append()
{
    // Rows are mostly filled one after the other: the row before is complete.
    if (!m_rows.empty())
        finish(m_rows.back());
    m_rows.emplace_back();
    ++m_count;
}

void FlexRowStore::insert(int row)
{
    row = std::clamp(row, 0, count());
    m_rows.insert(m_rows.begin() + row, Row());
    ++m_count;
}

void FlexRowStore::erase(int row)
{
    if (row < 0 || row >= count())
        return;
    release(m_rows[size_t(row)]);
    m_rows.erase(m_rows.begin() + row);
    --m_count;
}

// ---------------------------------------------------------------- blocks

FlexRowStore::Block &FlexRowStore::ownBlock(Row &r, uint16_t cells, uint32_t textBytes)
{
    Block *b = r.block;
    if (b && b->refs == 1 && b->cells >= cells && b->textCap - b->textUsed >= textBytes)
        return *b;
    uint16_t newCells = b ? std::max(b->cells, cells) : cells;
    // A new block, or one that must widen, gets room for every column at
    // once; a complete row gives back what it did not use.
    if (!b || b->cells < cells)
        newCells = uint16_t(std::max<int>(newCells, std::min(m_columnIds - 1, 0xFFFF)));
    const uint32_t used = b ? b->textUsed : 0;
    uint32_t cap = b ? b->textCap : 0;
    if (cap - used < textBytes || cap == 0)
        cap = std::max({used + textBytes, cap * 2, textBytes ? m_textHint : 0u});

    Block *n = nullptr;
    if (b && b->refs == 1) {
        // Our own block grows in place; a wider cell area moves the texts up.
        const uint16_t oldCells = b->cells;
        void *p = std::realloc(b, sizeof(Block) + size_t(newCells) * 8 + cap);
        if (!p)
            throw std::bad_alloc();
        n = static_cast<Block *>(p);
        if (newCells > oldCells) {
            char *oldText = reinterpret_cast<char *>(n->cellData() + oldCells);
            std::memmove(reinterpret_cast<char *>(n->cellData() + newCells), oldText, n->textUsed);
            std::memset(n->cellData() + oldCells, 0, size_t(newCells - oldCells) * 8);
            n->cells = newCells;
        }
        n->textCap = cap;
    } else {
        // New, or shared: a copy of our own.
        n = Block::make(newCells, cap);
        if (b) {
            std::memcpy(n->cellData(), b->cellData(), size_t(b->cells) * 8);
            std::memcpy(n->text(), b->text(), b->textUsed);
            n->textUsed = b->textUsed;
            n->garbage = b->garbage;
            n->rowData = b->rowData;
            drop(b);
        }
    }
    r.block = n;
    return *n;
}

uint64_t FlexRowStore::cell(const Row &r, int id) const
{
    if (id == 0)
        return r.head;
    const Block *b = r.block;
    return b && id <= b->cells ? b->cellData()[id - 1] : 0;
}

uint64_t *FlexRowStore::cellSlot(Row &r, int id, uint32_t textBytes)
{
    if (id == 0) {
        if (textBytes)
            ownBlock(r, 0, textBytes);
        return &r.head;
    }
    return &ownBlock(r, uint16_t(id), textBytes).cellData()[id - 1];
}

// Counts an overwritten text of the row's own block towards its compaction
// (a shared block is never written; its copy is compacted when the row is complete).
void FlexRowStore::forget(Row &r, uint64_t old)
{
    if (isTextRef(old) && r.block && r.block->refs == 1) {
        uint32_t len = 0;
        std::memcpy(&len, r.block->text() + refOffset(old), 4);
        r.block->garbage += entryBytes(len);
    }
}

void FlexRowStore::putText(Row &r, int id, const QString &text)
{
    if (const uint64_t small = encodeInline(text)) {
        uint64_t *slot = cellSlot(r, id, 0);
        forget(r, *slot);
        *slot = small;
        return;
    }
    static thread_local std::string bytes;
    const uint32_t len = encodeText(text, bytes);
    const uint32_t need = 4 + uint32_t(bytes.size());
    uint64_t *slot = cellSlot(r, id, need);
    forget(r, *slot);
    Block &b = *r.block;
    char *at = b.text() + b.textUsed;
    std::memcpy(at, &len, 4);
    std::memcpy(at + 4, bytes.data(), bytes.size());
    *slot = kTextRef | b.textUsed;
    b.textUsed += need;
}

// Rewrites a block's texts without the overwritten ones, and, when
// shrinking, drops empty trailing cells and spare room.
void FlexRowStore::compact(Row &r, bool shrink)
{
    Block *b = r.block;
    if (!b || b->refs != 1)
        return;
    static thread_local std::string text;
    text.clear();
    auto move = [&](uint64_t &c) {
        if (!isTextRef(c))
            return;
        const char *entry = b->text() + refOffset(c);
        uint32_t len = 0;
        std::memcpy(&len, entry, 4);
        const uint32_t at = uint32_t(text.size());
        text.append(entry, entryBytes(len));
        c = kTextRef | at;
    };
    move(r.head);
    uint16_t cells = b->cells;
    for (uint16_t i = 0; i < b->cells; ++i)
        move(b->cellData()[i]);
    if (b->rowData) {
        uint64_t c = kTextRef | (b->rowData - 1);
        move(c);
        b->rowData = refOffset(c) + 1;
    }
    if (shrink)
        while (cells > 0 && b->cellData()[cells - 1] == 0)
            --cells;
    std::memcpy(reinterpret_cast<char *>(b->cellData() + cells), text.data(), text.size());
    b->cells = cells;
    b->textUsed = uint32_t(text.size());
    b->garbage = 0;
    const size_t need = sizeof(Block) + size_t(cells) * 8 + b->textUsed;
    if (shrink || b->bytes() > need + 64) {
        b->textCap = b->textUsed;
        if (void *p = std::realloc(b, need))
            r.block = static_cast<Block *>(p);
        else
            b->textCap = uint32_t(b->bytes() - sizeof(Block) - size_t(cells) * 8);
    }
}

void FlexRowStore::finish(Row &r)
{
    if (r.block && r.block->refs == 1) {
        Block *b = r.block;
        uint16_t used = b->cells;
        while (used > 0 && b->cellData()[used - 1] == 0)
            --used;
        // Room left unused is given back when it is worth a copy.
        const size_t spare = size_t(b->cells - used) * 8 + (b->textCap - b->textUsed);
        if (b->garbage)
            compact(r, true);
        else if (spare >= 64)
            trim(r, used);
        b = r.block;
        if (b->cells == 0 && b->textUsed == 0 && b->rowData == 0) {
            drop(r.block);
        } else {
            m_textHint = std::clamp(b->textUsed, 32u, 1024u);
            b->hash = uint32_t(qHashBits(b->cellData(), size_t(b->cells) * 8, b->textUsed)
                               ^ qHashBits(b->text(), b->textUsed, b->rowData));
            share(r.block, m_recentBlocks);
        }
    }
    if (r.styles && r.styles->refs == 1) {
        Styles *s = r.styles;
        std::sort(s->items(), s->items() + s->count,
                  [](const StyledCell &a, const StyledCell &b) { return a.id < b.id; });
        s->hash = uint32_t(qHashBits(s->items(), size_t(s->count) * sizeof(StyledCell), s->count));
        share(r.styles, m_recentStyles);
    }
}

// A complete row's block takes the place of an equal one of a recent row, or
// becomes the recent one for its hash: rows that repeat every few rows (the
// same levels under every ration) share one block. The table holds a
// reference to each block in it, so a block it holds is never written.
template <typename T, size_t N>
void FlexRowStore::share(T *&mine, std::array<T *, N> &recent)
{
    T *&slot = recent[mine->hash % N];
    if (slot && slot->hash == mine->hash && equal(*slot, *mine)) {
        ++slot->refs;
        drop(mine);
        mine = slot;
        return;
    }
    drop(slot);
    slot = mine;
    ++mine->refs;
}

// Drops a block's empty trailing cells and spare room (its texts move down).
void FlexRowStore::trim(Row &r, uint16_t cells)
{
    Block *b = r.block;
    if (cells < b->cells) {
        std::memmove(reinterpret_cast<char *>(b->cellData() + cells), b->text(), b->textUsed);
        b->cells = cells;
    }
    b->textCap = b->textUsed;
    // A fresh block of the right size rather than a shrinking realloc: the
    // wide one goes back whole and serves the next row.
    void *p = std::malloc(b->bytes());
    if (!p)
        return;
    std::memcpy(p, b, b->bytes());
    std::free(b);
    r.block = static_cast<Block *>(p);
}

// ---------------------------------------------------------------- cells

bool FlexRowStore::isEmpty(int row, int id) const { return cell(m_rows[size_t(row)], id) == 0; }

QString FlexRowStore::text(int row, int id) const
{
    const Row &r = m_rows[size_t(row)];
    const uint64_t c = cell(r, id);
    if (c == 0)
        return {};
    if (isNumber(c))
        return VbFormat::Str15(decodeNumber(c));
    if (isInline(c))
        return decodeInline(c);
    return decodeText(r.block->text() + refOffset(c));
}

std::optional<double> FlexRowStore::number(int row, int id) const
{
    const uint64_t c = cell(m_rows[size_t(row)], id);
    if (!isNumber(c))
        return std::nullopt;
    return decodeNumber(c);
}

QString FlexRowStore::storedText(int row, int id) const
{
    const Row &r = m_rows[size_t(row)];
    const uint64_t c = cell(r, id);
    if (isInline(c))
        return decodeInline(c);
    if (isTextRef(c))
        return decodeText(r.block->text() + refOffset(c));
    return {};
}

void FlexRowStore::setText(int row, int id, const QString &text)
{
    if (text.isEmpty()) {
        clear(row, id);
        return;
    }
    Row &r = m_rows[size_t(row)];
    putText(r, id, text);
    const Block *b = r.block;
    if (b && b->garbage > 256 && b->garbage * 2 > b->textUsed)
        compact(r, false);
}

void FlexRowStore::setNumber(int row, int id, double value)
{
    Row &r = m_rows[size_t(row)];
    // The common case: a cell of the row's own block.
    if (Block *b = r.block; id > 0 && b && b->refs == 1 && id <= b->cells) {
        uint64_t &c = b->cellData()[id - 1];
        if (isTextRef(c))
            forget(r, c);
        c = encodeNumber(value);
        return;
    }
    uint64_t *slot = cellSlot(r, id, 0);
    forget(r, *slot);
    *slot = encodeNumber(value);
}

void FlexRowStore::clear(int row, int id)
{
    Row &r = m_rows[size_t(row)];
    if (cell(r, id) == 0)
        return;
    uint64_t *slot = cellSlot(r, id, 0);
    forget(r, *slot);
    *slot = 0;
}

void FlexRowStore::clearColumn(int id)
{
    if (id == 0) {
        for (int row = 0; row < count(); ++row)
            clear(row, id);
        return;
    }
    // Rows that share a block go on sharing one copy without the cell. Each
    // old block is held until the end, so no new block takes its address.
    std::unordered_map<Block *, Block *> cleared;
    for (Row &r : m_rows) {
        Block *b = r.block;
        if (!b || id > b->cells || b->cellData()[id - 1] == 0)
            continue;
        if (b->refs == 1) {
            forget(r, b->cellData()[id - 1]);
            b->cellData()[id - 1] = 0;
            continue;
        }
        const auto found = cleared.find(b);
        if (found != cleared.end()) {
            ++found->second->refs;
            drop(r.block);
            r.block = found->second;
            continue;
        }
        ++b->refs;
        ownBlock(r, 0, 0);
        r.block->cellData()[id - 1] = 0;
        cleared.emplace(b, r.block);
    }
    for (auto &entry : cleared) {
        Block *old = entry.first;
        drop(old);
    }
}

// ---------------------------------------------------------------- row data

QString FlexRowStore::rowData(int row) const
{
    const Block *b = m_rows[size_t(row)].block;
    return b && b->rowData ? decodeText(b->text() + b->rowData - 1) : QString();
}

void FlexRowStore::setRowData(int row, const QString &data)
{
    Row &r = m_rows[size_t(row)];
    if (data.isEmpty()) {
        if (r.block && r.block->rowData) {
            Block &b = ownBlock(r, 0, 0);
            forget(r, kTextRef | (b.rowData - 1));
            b.rowData = 0;
        }
        return;
    }
    static thread_local std::string bytes;
    const uint32_t len = encodeText(data, bytes);
    const uint32_t need = 4 + uint32_t(bytes.size());
    Block &b = ownBlock(r, 0, need);
    if (b.rowData)
        forget(r, kTextRef | (b.rowData - 1));
    char *at = b.text() + b.textUsed;
    std::memcpy(at, &len, 4);
    std::memcpy(at + 4, bytes.data(), bytes.size());
    b.rowData = b.textUsed + 1;
    b.textUsed += need;
}

// ---------------------------------------------------------------- styles

FlexRowStore::Styles &FlexRowStore::ownStyles(Row &r, uint16_t extra)
{
    Styles *s = r.styles;
    if (s && s->refs == 1 && s->cap - s->count >= extra)
        return *s;
    const uint16_t count = s ? s->count : 0;
    const uint16_t cap = uint16_t(std::min<int>(0xFFFF, std::max<int>({count + extra, s ? s->cap * 2 : 0, 4})));
    Styles *n = Styles::make(cap);
    if (s) {
        std::memcpy(n->items(), s->items(), size_t(count) * sizeof(StyledCell));
        n->count = count;
        drop(s);
    }
    r.styles = n;
    return *n;
}

uint16_t FlexRowStore::style(int row, int id) const
{
    const Styles *s = m_rows[size_t(row)].styles;
    if (!s)
        return 0;
    for (uint16_t i = 0; i < s->count; ++i)
        if (s->items()[i].id == id)
            return s->items()[i].style;
    return 0;
}

void FlexRowStore::setStyle(int row, int id, uint16_t styleIndex)
{
    Row &r = m_rows[size_t(row)];
    int at = -1;
    if (const Styles *s = r.styles)
        for (uint16_t i = 0; i < s->count; ++i)
            if (s->items()[i].id == id) {
                at = i;
                break;
            }
    if (at >= 0) {
        if (r.styles->items()[at].style == styleIndex)
            return;
        Styles &s = ownStyles(r, 0);
        if (styleIndex == 0) {
            s.items()[at] = s.items()[s.count - 1];
            --s.count;
            if (s.count == 0)
                drop(r.styles);
        } else {
            s.items()[at].style = styleIndex;
        }
        return;
    }
    if (styleIndex == 0)
        return;
    Styles &s = ownStyles(r, 1);
    s.items()[s.count++] = StyledCell{uint16_t(id), styleIndex};
}

void FlexRowStore::setStyles(int row, const int *ids, const uint16_t *styles, int n)
{
    Row &r = m_rows[size_t(row)];
    // The row's other styles, then the given ones (as one new block when any changes).
    const Styles *old = r.styles;
    bool changed = false;
    for (int i = 0; i < n && !changed; ++i)
        changed = style(row, ids[i]) != styles[i];
    if (!changed)
        return;
    std::vector<StyledCell> kept;
    if (old)
        for (uint16_t k = 0; k < old->count; ++k) {
            const StyledCell &c = old->items()[k];
            if (std::find(ids, ids + n, int(c.id)) == ids + n)
                kept.push_back(c);
        }
    for (int i = 0; i < n; ++i)
        if (styles[i] != 0)
            kept.push_back(StyledCell{uint16_t(ids[i]), styles[i]});
    drop(r.styles);
    if (kept.empty())
        return;
    Styles *s = Styles::make(uint16_t(std::min<size_t>(kept.size(), 0xFFFF)));
    s->count = s->cap;
    std::memcpy(s->items(), kept.data(), size_t(s->count) * sizeof(StyledCell));
    r.styles = s;
}

void FlexRowStore::clearColumnStyles(int id)
{
    // Rows that share their styles go on sharing one copy without the cell's
    // (none when it was the only one). Each old block is held until the end.
    std::unordered_map<Styles *, Styles *> cleared;
    for (int row = 0; row < count(); ++row) {
        Row &r = m_rows[size_t(row)];
        Styles *s = r.styles;
        if (!s || style(row, id) == 0)
            continue;
        if (s->refs == 1) {
            setStyle(row, id, 0);
            continue;
        }
        const auto found = cleared.find(s);
        if (found != cleared.end()) {
            Styles *copy = found->second;
            if (copy)
                ++copy->refs;
            drop(r.styles);
            r.styles = copy;
            continue;
        }
        ++s->refs;
        setStyle(row, id, 0);
        cleared.emplace(s, r.styles);
    }
    for (auto &entry : cleared) {
        Styles *old = entry.first;
        drop(old);
    }
}

// ---------------------------------------------------------------- memory

qint64 FlexRowStore::approximateBytes() const
{
    qint64 n = qint64(m_rows.size() * sizeof(Row));
    std::unordered_set<const void *> seen;
    for (const Row &r : m_rows) {
        if (r.block && seen.insert(r.block).second)
            n += qint64(r.block->bytes());
        if (r.styles && seen.insert(r.styles).second)
            n += qint64(r.styles->bytes());
    }
    return n;
}
