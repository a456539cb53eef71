#pragma once

#include <QString>

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>
#include <array>

// The rows of a FlexGridModel: cells addressed by row and column id (a
// column's stable id, not its position), per-cell style indexes, row data and
// the row's outline and display attributes.
//
// Built for grids of hundreds of thousands of rows whose rows repeat:
// - a cell is eight bytes: a number, a text of up to six Latin-1 characters,
//   or a reference to a longer text kept with the row;
// - the cells of a row beyond the first column id live in one block with
//   their texts and the row data; the styles of a row in another. Once a row
//   is complete (a next row is appended) it shares each block with a recent
//   complete row that holds an equal one, and a shared block is copied before
//   it is written. Rows that repeat every few rows and differ only in their
//   first cell (a ration number beside the same requirement figures) hold
//   one block.
class FlexRowStore
{
public:
    FlexRowStore() = default;
    ~FlexRowStore();
    FlexRowStore(const FlexRowStore &) = delete;
    FlexRowStore &operator=(const FlexRowStore &) = delete;

    int count() const { return m_count; }
    void resize(int n);
    void append();
    void insert(int row);
    void erase(int row);
    // Columns that exist: a new block gets room for this many ids at once.
    void setColumnIds(int n) { m_columnIds = n; }

    // --- cells ---
    bool isEmpty(int row, int id) const;
    QString text(int row, int id) const;
    // The stored number of a number cell; nothing for an empty or text cell.
    std::optional<double> number(int row, int id) const;
    // The text of a text cell; a null text for an empty or number cell.
    QString storedText(int row, int id) const;
    void setText(int row, int id, const QString &text);   // an empty text empties the cell
    void setNumber(int row, int id, double value);        // finite values only
    void clear(int row, int id);
    void clearColumn(int id);

    // --- row data ---
    QString rowData(int row) const;
    void setRowData(int row, const QString &data);

    // --- styles: an index into the model's style table, 0 = plain ---
    uint16_t style(int row, int id) const;
    void setStyle(int row, int id, uint16_t styleIndex);
    // Gives each of the n column ids the style map(its present style).
    template <typename Map> void mapStyles(int row, const int *ids, int n, Map &&map)
    {
        std::vector<uint16_t> now(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            now[size_t(i)] = map(style(row, ids[i]));
        setStyles(row, ids, now.data(), n);
    }
    void setStyles(int row, const int *ids, const uint16_t *styles, int n);
    void clearColumnStyles(int id);

    // --- row attributes ---
    uint16_t heightTwips(int row) const { return m_rows[size_t(row)].heightTwips; }
    void setHeightTwips(int row, uint16_t h) { m_rows[size_t(row)].heightTwips = h; }
    uint8_t level(int row) const { return m_rows[size_t(row)].level; }
    void setLevel(int row, uint8_t l) { m_rows[size_t(row)].level = l; }
    bool flag(int row, uint8_t f) const { return m_rows[size_t(row)].flags & f; }
    void setFlag(int row, uint8_t f, bool on)
    {
        uint8_t &flags = m_rows[size_t(row)].flags;
        flags = on ? uint8_t(flags | f) : uint8_t(flags & ~f);
    }
    static constexpr uint8_t Node = 1, Collapsed = 2, Hidden = 4, Merge = 8;

    // Memory held by the rows, each shared block counted once.
    qint64 approximateBytes() const;

    struct Block;
    struct Styles;

private:
    struct Row
    {
        uint64_t head = 0;          // the cell of column id 0
        Block *block = nullptr;     // cells of ids 1 and up, texts, row data
        Styles *styles = nullptr;
        uint16_t heightTwips = 0;
        uint8_t level = 0;
        uint8_t flags = 0;
    };
    static bool equal(const Block &a, const Block &b);
    static bool equal(const Styles &a, const Styles &b);
    template <typename T, size_t N>
    void share(T *&mine, std::array<T *, N> &recent);

    uint64_t cell(const Row &r, int id) const;
    uint64_t *cellSlot(Row &r, int id, uint32_t textBytes);
    void forget(Row &r, uint64_t old);
    void putText(Row &r, int id, const QString &text);
    Block &ownBlock(Row &r, uint16_t cells, uint32_t textBytes);
    Styles &ownStyles(Row &r, uint16_t extra);
    void compact(Row &r, bool shrink);
    void trim(Row &r, uint16_t cells);
    void finish(Row &r);
    void release(Row &r);

    std::deque<Row> m_rows;
    int m_count = 0;   // m_rows.size(), asked for at every cell
    int m_columnIds = 0;
    uint32_t m_textHint = 32;
    // Blocks of recent complete rows, by hash, each holding a reference.
    std::array<Block *, 1024> m_recentBlocks{};
    std::array<Styles *, 256> m_recentStyles{};
};
