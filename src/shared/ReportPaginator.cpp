#include "shared/ReportPaginator.h"

#include <QAbstractTextDocumentLayout>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

#include "platform/TextTableGeometry.h"

namespace {

// Layout positions are whole 64ths of a pixel; anything closer is the same place.
constexpr double kSame = 0.01;
// Pages are laid again after their blocks are split, in case a split moved
// anything; a split keeps every line where it was, so one round settles it.
constexpr int kMaxRounds = 6;

struct Line
{
    double top = 0;
    double bottom = 0;
};

// A piece of the body that a page holds whole, or splits only between its
// lines when it is taller than a page: a line of a paragraph, a table row.
struct Unit
{
    double top = 0;
    double bottom = 0;
    bool keepWithNext = false;
    QTextTable *table = nullptr;  // a body row of a table with heading rows
    QList<Line> lines;
};

struct Heading
{
    double top = 0;
    double bottom = 0;
};

QList<Line> blockLines(const QTextDocument &doc, const QTextBlock &block)
{
    QList<Line> out;
    const QTextLayout *layout = block.layout();
    if (!block.isVisible() || !layout)
        return out;
    const QRectF rect = doc.documentLayout()->blockBoundingRect(block);
    const double origin = rect.top() - layout->boundingRect().top();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        out.append({origin + line.y(), origin + line.y() + line.height()});
    }
    if (out.isEmpty() && rect.height() > 0)
        out.append({rect.top(), rect.bottom()});
    return out;
}

// Every line between two document positions, nested tables' included.
QList<Line> linesBetween(const QTextDocument &doc, int first, int last)
{
    QList<Line> out;
    for (QTextBlock b = doc.findBlock(first); b.isValid() && b.position() <= last; b = b.next())
        out += blockLines(doc, b);
    return out;
}

// The body's pieces in reading order, and how they fill pages.
class PageFiller
{
public:
    PageFiller(const QTextDocument &doc, double pageHeight) : m_doc(doc), m_pageHeight(pageHeight) { collect(); }

    QList<ReportPaginator::Page> pages() const;

private:
    void collect();
    void addBlock(const QTextBlock &block);
    void addFrame(QTextFrame *frame);
    void addTable(QTextTable *table);
    // Where a page that shows unit u from 'from' on can end inside it, at
    // 'limit' at the lowest: the lowest line top that cuts no line of the
    // unit and leaves a whole line above it; none when no such place is.
    std::optional<double> splitInside(const Unit &u, double from, double limit) const;
    double headingHeight(const Unit &u) const;

    const QTextDocument &m_doc;
    double m_pageHeight;
    QList<Unit> m_units;
    QHash<QTextTable *, Heading> m_headings;
};

void PageFiller::collect()
{
    QTextFrame *root = m_doc.rootFrame();
    bool afterFrame = false;
    for (auto it = root->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *frame = it.currentFrame()) {
            if (auto *table = qobject_cast<QTextTable *>(frame))
                addTable(table);
            else
                addFrame(frame);
            afterFrame = true;
            continue;
        }
        // The empty block that always follows a table is laid over the
        // table's foot, and draws nothing.
        const QTextBlock block = it.currentBlock();
        if (!(afterFrame && block.length() <= 1))
            addBlock(block);
        afterFrame = false;
    }
}

void PageFiller::addBlock(const QTextBlock &block)
{
    const QList<Line> lines = blockLines(m_doc, block);
    const int n = int(lines.size());
    const bool heading = block.blockFormat().headingLevel() > 0;
    for (int i = 0; i < n; ++i) {
        Unit u;
        u.top = lines[i].top;
        u.bottom = lines[i].bottom;
        u.lines = {lines[i]};
        // A heading stays with what it heads; a paragraph leaves neither its
        // first line alone at a page's foot nor its last alone at the top.
        u.keepWithNext = heading || (i < n - 1 && (i == 0 || i >= n - 2));
        m_units.append(u);
    }
}

void PageFiller::addFrame(QTextFrame *frame)
{
    Unit u;
    u.lines = linesBetween(m_doc, frame->firstPosition(), frame->lastPosition());
    const QRectF rect = m_doc.documentLayout()->frameBoundingRect(frame);
    u.top = rect.top();
    u.bottom = rect.bottom();
    if (u.bottom > u.top)
        m_units.append(u);
}

void PageFiller::addTable(QTextTable *table)
{
    const int rows = table->rows();
    const int columns = table->columns();
    const int headingRows = std::clamp(table->format().headerRowCount(), 0, std::max(0, rows - 1));
    int r = 0;
    while (r < rows) {
        // Rows that a cell spans together go together.
        int last = r;
        for (int g = r; g <= last; ++g)
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = table->cellAt(g, c);
                last = std::max(last, cell.row() + cell.rowSpan() - 1);
            }
        Unit u;
        u.top = std::numeric_limits<double>::max();
        u.bottom = std::numeric_limits<double>::lowest();
        int cellsInFirstRow = 0;
        for (int g = r; g <= last; ++g)
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = table->cellAt(g, c);
                if (cell.row() != g || cell.column() != c)
                    continue;
                if (g == r)
                    ++cellsInFirstRow;
                const QRectF rect = TableCellRect(m_doc, table, cell);
                u.top = std::min(u.top, rect.top());
                u.bottom = std::max(u.bottom, rect.bottom());
                u.lines += linesBetween(m_doc, cell.firstPosition(), cell.lastPosition());
            }
        if (u.bottom < u.top)
            u.top = u.bottom = 0;
        const bool heading = r < headingRows;
        // A row that is one cell across the whole table heads the rows below it.
        const bool section = last == r && cellsInFirstRow == 1 && columns > 1 && last < rows - 1;
        u.keepWithNext = heading || section;
        if (!heading && headingRows > 0)
            u.table = table;
        if (heading) {
            Heading &h = m_headings[table];
            if (r == 0)
                h.top = u.top;
            h.bottom = u.bottom;
        }
        m_units.append(u);
        r = last + 1;
    }
}

double PageFiller::headingHeight(const Unit &u) const
{
    if (!u.table)
        return 0;
    const auto it = m_headings.constFind(u.table);
    const double height = it == m_headings.constEnd() ? 0 : it->bottom - it->top;
    // A heading that would fill most of every page is not worth repeating.
    return height < m_pageHeight / 2 ? height : 0;
}

std::optional<double> PageFiller::splitInside(const Unit &u, double from, double limit) const
{
    std::optional<double> best;
    for (const Line &candidate : u.lines) {
        const double y = candidate.top;
        if (y > limit + kSame || (best && y <= *best))
            continue;
        const bool cuts = std::any_of(u.lines.cbegin(), u.lines.cend(), [y](const Line &l) {
            return l.top < y - kSame && l.bottom > y + kSame;
        });
        // At least one whole line above it, or the page would hold nothing.
        const bool holds = std::any_of(u.lines.cbegin(), u.lines.cend(), [from, y](const Line &l) {
            return l.top >= from - kSame && l.bottom <= y + kSame;
        });
        if (!cuts && holds)
            best = y;
    }
    return best;
}

QList<ReportPaginator::Page> PageFiller::pages() const
{
    QList<ReportPaginator::Page> out;
    const double end = std::max(m_doc.size().height(), m_units.isEmpty() ? 0.0 : m_units.last().bottom);
    const int n = int(m_units.size());
    int i = 0;          // the first unit not yet placed whole
    double resume = -1; // where unit i goes on when a page ended inside it
    do {
        ReportPaginator::Page page;
        const bool first = out.isEmpty();
        double start = 0;
        double bodyY = 0;
        if (!first && i < n) {
            const Unit &u = m_units[i];
            start = resume >= 0 ? resume : u.top;
            // A table that goes on from the page before repeats its heading rows.
            if (const double height = headingHeight(u); height > 0) {
                const Heading h = m_headings.value(u.table);
                page.append({h.top, h.bottom, 0});
                bodyY = height;
            }
        }
        const double limit = start + m_pageHeight - bodyY;
        int j = i;
        while (j < n && m_units[j].bottom <= limit + kSame)
            ++j;
        double bottom;
        if (j == n) {
            bottom = std::max(end, start);
            i = n;
        } else if (j == i) {
            // Not even the first piece fits: it is taller than a page. A line
            // taller than the page itself is cut, as nothing else can be done.
            bottom = splitInside(m_units[i], start, limit).value_or(limit);
            resume = bottom;
        } else {
            int k = j;
            while (k > i + 1 && m_units[k - 1].keepWithNext)
                --k;
            if (m_units[k - 1].keepWithNext)
                k = j;  // a chain longer than the page: the page breaks where it is full
            const Unit &next = m_units[j];
            const bool tallerThanAPage = next.bottom - next.top > m_pageHeight - headingHeight(next) + kSame;
            if (k == j && tallerThanAPage) {
                // A piece that cannot fit on any page starts here rather than
                // leaving this page's foot empty.
                const std::optional<double> split = splitInside(next, next.top, limit);
                bottom = split.value_or(m_units[j - 1].bottom);
                i = j;
                resume = split.value_or(-1);
            } else {
                bottom = m_units[k - 1].bottom;
                i = k;
                resume = -1;
            }
        }
        page.append({start, bottom, bodyY});
        out.append(page);
    } while (i < n);
    return out;
}

// Where the pages start inside a block: the document position of the line
// each starts at.
QList<int> cutsInsideBlocks(const QTextDocument &doc, const QList<ReportPaginator::Page> &pages)
{
    QList<int> out;
    for (int p = 1; p < pages.size(); ++p) {
        const double y = pages[p].last().top;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            const QList<Line> lines = blockLines(doc, b);
            if (lines.size() < 2 || lines.first().top >= y - kSame || lines.last().bottom <= y + kSame)
                continue;
            for (int l = 1; l < lines.size(); ++l) {
                if (lines[l].top >= y - kSame) {
                    out.append(b.position() + b.layout()->lineAt(l).textStart());
                    break;
                }
            }
        }
    }
    return out;
}

// Makes one block two where one of its lines starts, to the eye the same:
// both parts keep the block's format, less the margins and indent that would
// open a gap, and a line break that ended the line above goes.
void splitBlockAt(QTextDocument &doc, int pos)
{
    const QTextBlock block = doc.findBlock(pos);
    QTextBlockFormat upper = block.blockFormat();
    QTextBlockFormat lower = upper;
    upper.setBottomMargin(0);
    lower.setTopMargin(0);
    lower.setTextIndent(0);
    QTextCursor cursor(&doc);
    cursor.setPosition(block.position());
    cursor.setBlockFormat(upper);
    if (pos > block.position() && doc.characterAt(pos - 1) == QChar::LineSeparator) {
        cursor.setPosition(pos - 1);
        cursor.setPosition(pos, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        --pos;
    }
    cursor.setPosition(pos);
    cursor.insertBlock(lower, cursor.charFormat());
}

} // namespace

QList<ReportPaginator::Page> ReportPaginator::Paginate(QTextDocument &document, double pageHeight)
{
    // A page that holds nothing cannot be filled: everything on one.
    if (pageHeight < 1)
        return {{{0, document.size().height(), 0}}};
    QList<Page> pages;
    for (int round = 0;; ++round) {
        pages = PageFiller(document, pageHeight).pages();
        QList<int> cuts = cutsInsideBlocks(document, pages);
        if (cuts.isEmpty() || round == kMaxRounds)
            break;
        // From the end, so that each split leaves the positions of the others be.
        std::sort(cuts.begin(), cuts.end(), std::greater<int>());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        for (int pos : cuts)
            splitBlockAt(document, pos);
    }
    return pages;
}
