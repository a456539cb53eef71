/*
 * Shows a FlexGridModel as a spreadsheet-like grid with fixed heading rows and columns, using
 * sizes in twips. The view hides the model's fixed rows and columns and draws them in other
 * widgets: the horizontal header draws the fixed rows, the vertical header draws the fixed
 * columns, and a corner widget draws where the two meet. The delegate draws the scrollable cells,
 * and all of them paint through paintCell. syncFromModel copies hidden states and sizes from the
 * model to the view. m_syncing stops the view's own reactions (current change, section move and
 * resize) from feeding back. The current cell is kept in m_row and m_col apart from the view's
 * current index, and handlers can refuse a change through beforeRowColChange.
 */
#include "platform/FlexGrid.h"
#include "platform/ReadableColors.h"

#include "platform/Twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

namespace {

const QColor kFixedBack(0xe4, 0xe4, 0xe4);
const QColor kGridLine(0xc0, 0xc0, 0xc0);

// Draws one cell of the grid (fixed or not) in a rectangle: background,
// picture, text and borders, from the model's roles.
void paintCell(QPainter *p, const QRect &rect, const FlexGridModel *m, int row, int col,
               const QFont &baseFont, const QPalette &pal, bool fixed, const QString &textOverride = {},
               const QRect &textRect = {})
{
    const FlexCellStyle s = m->cellStyle(row, col);
    p->save();
    // The cell's own colour wins. Otherwise fixed cells get the light grey and scrollable ones the
    // palette's base colour.
    const QColor back = s.backColor.isValid() ? s.backColor : (fixed ? kFixedBack : pal.base().color());
    p->fillRect(rect, back);
    QRect tr = textRect.isValid() ? textRect : rect;
    // The text keeps a 2-pixel margin on each side.
    tr.adjust(2, 0, -2, 0);
    if (s.pictureId >= 0) {
        const QPixmap pm = m->picture(s.pictureId);
        if (!pm.isNull()) {
            // A picture is never drawn larger than the cell less 2 pixels each way. It is always
            // centred vertically.
            const QSize sz = pm.deviceIndependentSize().toSize().boundedTo(rect.size() - QSize(2, 2));
            QRect pr(QPoint(), sz);
            const Qt::Alignment a = s.pictureAlignment;
            pr.moveTop(rect.top() + (rect.height() - sz.height()) / 2);
            if (a & Qt::AlignRight)
                pr.moveRight(rect.right() - 1);
            else if (a & Qt::AlignHCenter)
                pr.moveLeft(rect.left() + (rect.width() - sz.width()) / 2);
            else
                pr.moveLeft(rect.left() + 1);
            p->drawPixmap(pr, pm);
            // Only a left-aligned picture pushes the text, which then starts 3 pixels past the
            // picture. For example, rect.left 100 with a 16-pixel picture at 101 gives pr.right
            // 116, so the text starts at 119.
            if (!(a & (Qt::AlignRight | Qt::AlignHCenter)))
                tr.setLeft(std::max(tr.left(), pr.right() + 3));
        }
    }
    QFont f = baseFont;
    if (s.bold)
        f.setBold(true);
    if (s.fontSize > 0)
        f.setPointSize(s.fontSize);
    p->setFont(f);
    QColor pen = s.foreColor.isValid() ? s.foreColor : pal.text().color();
    // A greyed grid keeps its texts readable on its own cell colours.
    if (pal.currentColorGroup() == QPalette::Disabled)
        pen = ReadableColors::ReadableOn(pen, back);
    p->setPen(pen);
    // A zero cell alignment means none was set, so the column's alignment applies.
    const Qt::Alignment a = s.alignment ? s.alignment : m->colAlignment(col);
    // A null override means the model's text. An empty but non-null override, as merged fixed
    // cells pass, draws nothing.
    const QString t = textOverride.isNull() ? m->displayText(row, col) : textOverride;
    // The clip keeps a wider textRect, such as a merged span, from painting outside this cell's
    // own piece.
    p->setClipRect(rect);
    p->drawText(tr, int(a), t);
    // Borders go over the text, inside the cell: the top one from the top edge down, the bottom
    // and right ones inward from their edges. For example, a bottom width of 2 on a rect whose
    // bottom is 19 fills rows 18 and 19.
    if (s.borderTopColor.isValid() && s.borderTopWidth > 0)
        p->fillRect(QRect(rect.left(), rect.top(), rect.width(), s.borderTopWidth), s.borderTopColor);
    if (s.borderBottomColor.isValid() && s.borderBottomWidth > 0)
        p->fillRect(QRect(rect.left(), rect.bottom() - s.borderBottomWidth + 1, rect.width(),
                          s.borderBottomWidth), s.borderBottomColor);
    if (s.borderRightColor.isValid() && s.borderRightWidth > 0)
        p->fillRect(QRect(rect.right() - s.borderRightWidth + 1, rect.top(), s.borderRightWidth, rect.height()),
                    s.borderRightColor);
    p->restore();
}

} // namespace

// ---------------------------------------------------------------- delegate

// Paints the scrollable cells with the grid's own look and feeds the editing events.
class FlexGridDelegate : public QStyledItemDelegate
{
public:
    explicit FlexGridDelegate(FlexGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &idx) const override
    {
        const FlexGridModel *m = m_grid->gridModel();
        paintCell(p, opt.rect, m, idx.row(), idx.column(), opt.font, opt.palette, false);
        // The focus frame is drawn only while the grid itself has the focus and its
        // focus-rectangle setting is on.
        if (opt.state & QStyle::State_HasFocus && m_grid->hasFocus() && m_grid->m_focusRect) {
            p->save();
            QPen pen(opt.palette.highlight().color());
            pen.setWidth(1);
            p->setPen(pen);
            p->drawRect(opt.rect.adjusted(0, 0, -1, -1));
            p->restore();
        }
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &idx) const override
    {
        // The new editor is recorded in the grid, and its modified flag is reset. The row and
        // column are stored as properties because the key filter and FinishEditing only have the
        // editor object to go by.
        auto *e = new QLineEdit(parent);
        e->setFrame(false);
        e->setAlignment(m_grid->gridModel()->colAlignment(idx.column()));
        // The editor takes the cell's own background, not the grid's.
        const QColor back = m_grid->gridModel()->cellStyle(idx.row(), idx.column()).backColor;
        if (back.isValid()) {
            QPalette pal = e->palette();
            pal.setColor(QPalette::Base, back);
            e->setPalette(pal);
        }
        // The delegate filters its own editor's keys, so the grid's key handlers see them before
        // QStyledItemDelegate's own handling.
        e->installEventFilter(const_cast<FlexGridDelegate *>(this));
        e->setProperty("flexRow", idx.row());
        e->setProperty("flexCol", idx.column());
        m_grid->m_editor = e;
        m_grid->m_editModified = false;
        return e;
    }

    void setEditorData(QWidget *editor, const QModelIndex &idx) const override
    {
        // The editor starts from the cell's TextMatrix value.
        static_cast<QLineEdit *>(editor)->setText(m_grid->TextMatrix(idx.row(), idx.column()));
    }

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &idx) const override
    {
        auto *le = static_cast<QLineEdit *>(editor);
        QString t = le->text();
        // Read before the handlers run, so EditText-style readers can tell typed changes from
        // untouched text.
        m_grid->m_editModified = le->isModified();
        bool cancel = false;
        // Handlers may rewrite the text through the pointer or set cancel. A cancelled edit writes
        // nothing and raises no afterEdit.
        emit m_grid->validateEdit(idx.row(), idx.column(), &t, &cancel);
        if (cancel)
            return;
        m_grid->setTextMatrix(idx.row(), idx.column(), t);
        emit m_grid->afterEdit(idx.row(), idx.column());
    }

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (ev->type() == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(ev);
            // The substitute key sent below comes back through this filter. It skips the handlers
            // so they neither see it twice nor substitute again.
            if (m_replaying)
                return QStyledItemDelegate::eventFilter(obj, ev);
            int code = ke->key();
            const int pressed = code;
            emit m_grid->keyDownEdit(obj->property("flexRow").toInt(), obj->property("flexCol").toInt(), &code);
            // Printable means the event's first text character is printable.
            const bool printable = !ke->text().isEmpty() && ke->text().at(0).isPrint();
            // A key code set to 0 is dropped, unless it types a character (the key-press filter decides those).
            if (code == 0 && !printable)
                return true;
            // The handler turned the key into another code. A new KeyPress with that code and the
            // original modifiers goes to the editor at once, and the original is consumed. The new
            // event carries no text.
            if (code != 0 && code != pressed) {
                // Another key stands in for the one pressed: it reaches the editor as if typed.
                QKeyEvent other(QEvent::KeyPress, code, ke->modifiers());
                m_replaying = true;
                QCoreApplication::sendEvent(obj, &other);
                m_replaying = false;
                return true;
            }
            // keyPressEdit gets the character code: 0 swallows the character, and any other change
            // inserts that character at the cursor instead. For example, a typed 'a' (97) changed
            // to 65 inserts 'A'.
            if (printable) {
                int key = ke->text().at(0).unicode();
                const int orig = key;
                emit m_grid->keyPressEdit(obj->property("flexRow").toInt(), obj->property("flexCol").toInt(), &key);
                if (key == 0)
                    return true;
                if (key != orig) {
                    if (auto *le = qobject_cast<QLineEdit *>(obj))
                        le->insert(QString(QChar(key)));
                    return true;
                }
            }
        }
        // Keys left unchanged go on to the base delegate's filter, which handles Tab, Enter and
        // Escape for the editor.
        return QStyledItemDelegate::eventFilter(obj, ev);
    }

private:
    FlexGrid *m_grid;
    bool m_replaying = false;
};

// ---------------------------------------------------------------- headers

// The horizontal header draws the fixed rows over each scrollable column; the
// vertical header draws the fixed columns beside each scrollable row, with the
// outline buttons of node rows in column 0.
class FlexGridHeader : public QHeaderView
{
public:
    FlexGridHeader(Qt::Orientation o, FlexGrid *grid) : QHeaderView(o, grid), m_grid(grid)
    {
        // Interactive sections let the user drag column widths. Clicks are not given to the header
        // as section clicks, and a minimum size of 0 allows zero-width sections.
        setSectionResizeMode(QHeaderView::Interactive);
        setHighlightSections(false);
        setSectionsClickable(false);
        setMinimumSectionSize(0);
    }

    QSize sizeHint() const override
    {
        // The horizontal header is as tall as all fixed rows; the vertical header is as wide as
        // all fixed columns.
        QSize s = QHeaderView::sizeHint();
        if (orientation() == Qt::Horizontal)
            s.setHeight(m_grid->fixedRowsHeight());
        else
            s.setWidth(m_grid->fixedColsWidth());
        return s;
    }

protected:
    void paintSection(QPainter *p, const QRect &rect, int logical) const override
    {
        const FlexGridModel *m = m_grid->gridModel();
        if (orientation() == Qt::Horizontal) {
            // Each scrollable column's section stacks every fixed row from the top, at rowHeightPx
            // heights.
            int y = rect.top();
            for (int r = 0; r < m->fixedRows() && r < m->rows(); ++r) {
                const int h = m_grid->rowHeightPx(r);
                QRect cell(rect.left(), y, rect.width(), h);
                QRect textRect = cell;
                QString text;
                // The span grows left and right while neighbours show the same text, are not
                // hidden and are not fixed columns. For example, if columns 3, 4 and 5 all read
                // "Protein", painting 4 gives c1 3 and c2 5. textRect then covers all three, and
                // each piece draws the whole text clipped to itself, so the text shows once across
                // the span.
                if (m->mergeRow(r)) {
                    // Equal neighbouring texts show as one cell: draw the whole span's text clipped to this piece.
                    text = m->displayText(r, logical);
                    int c1 = logical, c2 = logical;
                    while (c1 - 1 >= m->fixedCols() && !isSectionHidden(c1 - 1) && m->displayText(r, c1 - 1) == text)
                        --c1;
                    while (c2 + 1 < m->cols() && !isSectionHidden(c2 + 1) && m->displayText(r, c2 + 1) == text)
                        ++c2;
                    if (c1 != c2 && !text.isEmpty()) {
                        const int x1 = sectionViewportPosition(c1);
                        const int x2 = sectionViewportPosition(c2) + sectionSize(c2);
                        textRect = QRect(x1, y, x2 - x1, h);
                    }
                }
                paintCell(p, cell, m, r, logical, m_grid->font(), m_grid->palette(), true, QString(), textRect);
                p->save();
                p->setPen(kGridLine);
                p->drawLine(cell.bottomLeft(), cell.bottomRight());
                // The dividing line on the right is left out when the next column continues the
                // same non-empty text, so the span looks like one cell.
                const bool mergedRight = m->mergeRow(r) && logical + 1 < m->cols()
                    && !m->displayText(r, logical).isEmpty()
                    && m->displayText(r, logical + 1) == m->displayText(r, logical);
                if (!mergedRight)
                    p->drawLine(cell.topRight(), cell.bottomRight());
                p->restore();
                y += h;
            }
        } else {
            int x = rect.left();
            // Each scrollable row's section draws the visible fixed columns from left to right.
            for (int c = 0; c < m->fixedCols() && c < m->cols(); ++c) {
                if (m->colHidden(c))
                    continue;
                const int w = m_grid->colWidthPx(c);
                QRect cell(x, rect.top(), w, rect.height());
                // When the row above (itself scrollable) shows the same non-empty text, the cell
                // draws an empty override. Only the first row of a run then shows the text.
                const bool mergedUp = m->mergeCol(c) && logical - 1 >= m->fixedRows()
                    && !m->displayText(logical, c).isEmpty()
                    && m->displayText(logical - 1, c) == m->displayText(logical, c);
                // Column 0 leaves room for the outline buttons when the grid has nodes.
                QRect textRect = cell;
                // 14 pixels are kept clear in column 0 for the outline button.
                if (c == 0 && m->hasNodes())
                    textRect.setLeft(cell.left() + 14);
                paintCell(p, cell, m, logical, c, m_grid->font(), m_grid->palette(), true,
                          mergedUp ? QString("") : QString(), textRect);
                if (c == 0 && m->isNode(logical))
                    paintOutlineButton(p, cell, m->isCollapsed(logical));
                p->save();
                p->setPen(kGridLine);
                p->drawLine(cell.topRight(), cell.bottomRight());
                // The bottom line is left out when the next row continues the same text.
                const bool mergedDown = m->mergeCol(c) && logical + 1 < m->rows()
                    && !m->displayText(logical, c).isEmpty()
                    && m->displayText(logical + 1, c) == m->displayText(logical, c);
                if (!mergedDown)
                    p->drawLine(cell.bottomLeft(), cell.bottomRight());
                p->restore();
                x += w;
            }
        }
    }

    void mousePressEvent(QMouseEvent *e) override
    {
        // Positions are mapped to grid coordinates, the frame that all the grid's pointer signals
        // use.
        const QPoint gp = mapTo(m_grid, e->position().toPoint());
        if (orientation() == Qt::Vertical && e->button() == Qt::LeftButton) {
            const int row = logicalIndexAt(e->position().toPoint());
            const QRect btn = outlineButtonRect(row);
            // A left click on a node's outline button only toggles its collapsed state: no
            // mouseDownEvent, and the current cell stays.
            if (row >= 0 && m_grid->gridModel()->isNode(row) && btn.contains(e->position().toPoint())) {
                m_grid->setIsCollapsed(row, !m_grid->IsCollapsed(row));
                return;
            }
        }
        m_grid->notePointer(gp);
        emit m_grid->mouseDownEvent(e->button(), e->modifiers(), gp);
        // A left click in the fixed columns makes that row current. setRow and setCol set
        // m_syncing while moving the view, so no beforeRowColChange is raised. With a fixed
        // column, only m_row and m_col change, and the view's current index stays where it was.
        if (orientation() == Qt::Vertical && e->button() == Qt::LeftButton) {
            const auto cell = m_grid->cellAt(gp);
            if (cell.first >= 0 && cell.second >= 0) {
                m_grid->setRow(cell.first);
                m_grid->setCol(cell.second);
            }
            return;
        }
        // The header gets left presses only when columns may be moved, to start a drag. Otherwise
        // the press stops here after the signal.
        if (orientation() == Qt::Horizontal && m_grid->m_allowMove && e->button() == Qt::LeftButton)
            QHeaderView::mousePressEvent(e);
    }

    void mouseMoveEvent(QMouseEvent *e) override
    {
        const QPoint gp = mapTo(m_grid, e->position().toPoint());
        m_grid->notePointer(gp);
        emit m_grid->mouseMoveEvent(e->buttons(), e->modifiers(), gp);
        // The base handler still runs so that section resizing and moving drags follow the
        // pointer.
        QHeaderView::mouseMoveEvent(e);
    }

    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        m_grid->notePointer(mapTo(m_grid, e->position().toPoint()));
        emit m_grid->dblClick();
    }

    bool viewportEvent(QEvent *e) override
    {
        // Headers show the grid's single tooltip text. An empty text hides any tip, and the event
        // is consumed either way.
        if (e->type() == QEvent::ToolTip) {
            auto *he = static_cast<QHelpEvent *>(e);
            if (m_grid->ToolTipText().isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(he->globalPos(), m_grid->ToolTipText(), this);
            return true;
        }
        return QHeaderView::viewportEvent(e);
    }

private:
    // In header viewport coordinates, this must match paintOutlineButton for hits to land on the
    // drawn button. The side is the row height less 6, kept within 5 to 9 pixels: a 20-pixel row
    // gives 9, a 10-pixel row gives 5. The button sits 3 pixels from the left and is centred
    // vertically.
    QRect outlineButtonRect(int row) const
    {
        const int h = sectionSize(row);
        const int sz = std::min(9, std::max(5, h - 6));
        return QRect(3, sectionViewportPosition(row) + (h - sz) / 2, sz, sz);
    }

    void paintOutlineButton(QPainter *p, const QRect &cell, bool collapsed) const
    {
        const int sz = std::min(9, std::max(5, cell.height() - 6));
        QRect b(cell.left() + 3, cell.top() + (cell.height() - sz) / 2, sz, sz);
        p->save();
        p->setPen(Qt::darkGray);
        p->setBrush(Qt::white);
        p->drawRect(b);
        p->setPen(Qt::black);
        const int cy = b.center().y();
        // The horizontal stroke is always drawn, making a minus. A collapsed node adds the
        // vertical stroke, making a plus.
        p->drawLine(b.left() + 2, cy, b.right() - 2, cy);
        if (collapsed)
            p->drawLine(b.center().x(), b.top() + 2, b.center().x(), b.bottom() - 2);
        p->restore();
    }

    FlexGrid *m_grid;
};

// The top-left corner: fixed rows over fixed columns.
class FlexGridCorner : public QWidget
{
public:
    explicit FlexGridCorner(FlexGrid *grid) : QWidget(grid), m_grid(grid) { setMouseTracking(true); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const FlexGridModel *m = m_grid->gridModel();
        // top holds running row tops. For example, heights 20 and 25 give {0, 20, 45}, so any run
        // r..r2 spans top[r] to top[r2+1].
        const int nRows = std::min(m->fixedRows(), m->rows());
        std::vector<int> top(size_t(nRows) + 1, 0);
        for (int r = 0; r < nRows; ++r)
            top[size_t(r) + 1] = top[size_t(r)] + m_grid->rowHeightPx(r);
        int x = 0;
        for (int c = 0; c < m->fixedCols() && c < m->cols(); ++c) {
            if (m->colHidden(c))
                continue;
            const int w = m_grid->colWidthPx(c);
            for (int r = 0; r < nRows;) {
                // Equal heading texts down a merged column show as one cell.
                int r2 = r;
                const QString t = m->displayText(r, c);
                // In a merged column, a run of equal non-empty headings is drawn as one tall cell.
                // Rows 0 and 1 both reading "Feed" give one cell 45 pixels high with the heights
                // above.
                while (m->mergeCol(c) && !t.isEmpty() && r2 + 1 < nRows && m->displayText(r2 + 1, c) == t)
                    ++r2;
                const QRect cell(x, top[size_t(r)], w, top[size_t(r2) + 1] - top[size_t(r)]);
                paintCell(&p, cell, m, r, c, m_grid->font(), m_grid->palette(), true);
                p.setPen(kGridLine);
                p.drawLine(cell.topRight(), cell.bottomRight());
                p.drawLine(cell.bottomLeft(), cell.bottomRight());
                // Drawing goes on after the run just drawn.
                r = r2 + 1;
            }
            x += w;
        }
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        const QPoint p = e->position().toPoint();
        // The right edge of a head column's heading can be dragged to resize the column.
        if (e->button() == Qt::LeftButton && (m_resizeCol = edgeAt(p.x())) >= 0) {
            // m_resizeFrom is the column's left edge, so the new width is the pointer's x less it.
            // For example, a column at 0, 80 wide, pressed at 81 gives 1; moving to 121 gives 120
            // pixels.
            m_resizeFrom = p.x() - m_grid->colWidthPx(m_resizeCol);
            return;
        }
        const QPoint gp = mapTo(m_grid, p);
        m_grid->notePointer(gp);
        emit m_grid->mouseDownEvent(e->button(), e->modifiers(), gp);
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        const QPoint p = e->position().toPoint();
        if (m_resizeCol >= 0 && (e->buttons() & Qt::LeftButton)) {
            // Widths never go below 4 pixels. The width is stored in twips, and syncFromModel
            // resizes the headers and corner to match.
            const int px = std::max(4, p.x() - m_resizeFrom);
            m_grid->setColWidth(m_resizeCol, FlexGrid::pixelsToTwips(px));
            m_grid->syncFromModel();
            return;
        }
        // The split cursor over a heading edge shows that it can be dragged.
        setCursor(edgeAt(p.x()) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
        const QPoint gp = mapTo(m_grid, p);
        m_grid->notePointer(gp);
        emit m_grid->mouseMoveEvent(e->buttons(), e->modifiers(), gp);
    }
    // Any release ends a resize.
    void mouseReleaseEvent(QMouseEvent *) override { m_resizeCol = -1; }
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::ToolTip) {
            if (!m_grid->ToolTipText().isEmpty())
                QToolTip::showText(static_cast<QHelpEvent *>(e)->globalPos(), m_grid->ToolTipText(), this);
            else
                QToolTip::hideText();
            return true;
        }
        return QWidget::event(e);
    }

private:
    // The head column whose right edge is within 3 pixels of x, or -1.
    int edgeAt(int x) const
    {
        const FlexGridModel *m = m_grid->gridModel();
        // right accumulates the right edges of the visible head columns, and the first within 3
        // pixels wins. For example, widths 80 and 60 give edges 80 and 140, so x 138 gives column
        // 1.
        int right = 0;
        for (int c = 0; c < m->fixedCols() && c < m->cols(); ++c) {
            if (m->colHidden(c))
                continue;
            right += m_grid->colWidthPx(c);
            if (std::abs(x - right) <= 3)
                return c;
        }
        return -1;
    }

    FlexGrid *m_grid;
    int m_resizeCol = -1;
    int m_resizeFrom = 0;
};

// ---------------------------------------------------------------- grid

FlexGrid::FlexGrid(QWidget *parent)
    : QTableView(parent), m_model(new FlexGridModel(this))
{
    // The custom headers replace the default ones before the model is set.
    m_hHeader = new FlexGridHeader(Qt::Horizontal, this);
    m_vHeader = new FlexGridHeader(Qt::Vertical, this);
    setHorizontalHeader(m_hHeader);
    setVerticalHeader(m_vHeader);
    m_corner = new FlexGridCorner(this);
    // The corner button is disabled because FlexGridCorner covers that area.
    setCornerButtonEnabled(false);
    setModel(m_model);
    setItemDelegate(new FlexGridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Editing starts on a double-click, the edit key or any typed key. The edit override still
    // refuses all of these on a grid that is not editable.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    m_hHeader->setMouseTracking(true);
    m_vHeader->setMouseTracking(true);
    setWordWrap(false);
    // Tab leaves the grid for the next control.
    setTabKeyNavigation(false);
    setGridStyle(Qt::SolidLine);
    // Vertical scrolling is by row, so setTopRow can set the bar to a count of shown rows.
    // Horizontal scrolling is by pixel, so setLeftCol can use section positions.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Movable sections let the user drag columns. headerSectionMoved turns each drag into a column
    // move in the model.
    m_hHeader->setSectionsMovable(true);
    // Row heights come only from the model, never from dragging.
    m_vHeader->setSectionResizeMode(QHeaderView::Fixed);
    m_vHeader->setDefaultSectionSize(defaultRowHeightPx());

    connect(m_model, &FlexGridModel::shapeChanged, this, &FlexGrid::syncFromModel);
    connect(m_model, &FlexGridModel::modelReset, this, &FlexGrid::syncFromModel);
    // Inserted rows are applied one by one instead of re-syncing the whole grid.
    connect(m_model, &FlexGridModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        for (int r = first; r <= last; ++r)
            applyRowToView(r);
    });
    connect(m_model, &FlexGridModel::outlineChanged, this, [this](int row) { applyOutlineFrom(row); });
    // While drawing is off nothing is painted; turning it on paints once.
    connect(m_model, &FlexGridModel::redrawChanged, this, [this](bool on) {
        viewport()->setUpdatesEnabled(on);
        m_hHeader->viewport()->setUpdatesEnabled(on);
        m_vHeader->viewport()->setUpdatesEnabled(on);
        m_corner->setUpdatesEnabled(on);
        if (on) {
            viewport()->update();
            m_hHeader->viewport()->update();
            m_vHeader->viewport()->update();
            m_corner->update();
        }
    });
    // Header moves and resizes are copied back into the model.
    connect(m_hHeader, &QHeaderView::sectionMoved, this, &FlexGrid::headerSectionMoved);
    connect(m_hHeader, &QHeaderView::sectionResized, this, &FlexGrid::onSectionResized);
    // The first sync applies the model's starting shape.
    syncFromModel();
}

FlexGrid::~FlexGrid() = default;

// Widths use the horizontal conversions of Twips, heights the vertical ones.
int FlexGrid::twipsToPixels(int twips)
{
    return Twips::ToPixelsX(twips);
}

int FlexGrid::pixelsToTwips(int px)
{
    return Twips::FromPixelsX(px);
}

int FlexGrid::twipsToPixelsY(int twips)
{
    return Twips::ToPixelsY(twips);
}

int FlexGrid::pixelsToTwipsY(int px)
{
    return Twips::FromPixelsY(px);
}

int FlexGrid::defaultRowHeightPx() const
{
    // The default row height is the larger of the minimum height and the font height plus 4
    // pixels. A 16-pixel font with no minimum gives 20.
    return std::max(twipsToPixelsY(m_rowHeightMinTwips), fontMetrics().height() + 4);
}

int FlexGrid::rowHeightPx(int row) const
{
    const int t = m_model->rowHeightTwips(row);
    // An explicit height (above 0) is raised to the minimum. Zero or less means the default
    // height.
    return t > 0 ? std::max(twipsToPixelsY(t), twipsToPixelsY(m_rowHeightMinTwips)) : defaultRowHeightPx();
}

int FlexGrid::colWidthPx(int col) const
{
    return twipsToPixels(m_model->colWidth(col));
}

// Hidden fixed rows take no room in the header height.
int FlexGrid::fixedRowsHeight() const
{
    int h = 0;
    for (int r = 0; r < m_model->fixedRows() && r < m_model->rows(); ++r)
        if (!m_model->rowHidden(r))
            h += rowHeightPx(r);
    return h;
}

int FlexGrid::fixedColsWidth() const
{
    int w = 0;
    for (int c = 0; c < m_model->fixedCols() && c < m_model->cols(); ++c)
        if (!m_model->colHidden(c))
            w += colWidthPx(c);
    return w;
}

void FlexGrid::applyRowToView(int r)
{
    // Fixed rows are always hidden in the view because the header draws them. Hidden rows and rows
    // folded under a collapsed node are hidden too.
    const bool hide = r < m_model->fixedRows() || m_model->rowHidden(r) || m_model->rowFolded(r);
    if (isRowHidden(r) != hide)
        QTableView::setRowHidden(r, hide);
    const int t = m_model->rowHeightTwips(r);
    // Only explicit heights are pushed. Other rows keep the header's default section size.
    if (t > 0 && !hide)
        m_vHeader->resizeSection(r, rowHeightPx(r));
}

void FlexGrid::applyOutlineFrom(int row)
{
    // Nothing is applied while the model's drawing is off.
    if (!m_model->redraw())
        return;
    // Only the rows under the node (up to the next node of the same or a lower level) can change.
    const int level = m_model->isNode(row) ? m_model->outlineLevel(row) : -1;
    applyRowToView(row);
    for (int r = row + 1; r < m_model->rows(); ++r) {
        if (level >= 0 && m_model->isNode(r) && m_model->outlineLevel(r) <= level)
            break;
        if (level < 0)
            break;
        applyRowToView(r);
    }
    m_vHeader->viewport()->update();
}

void FlexGrid::syncFromModel()
{
    // m_syncing stops re-entry. The resizes below raise sectionResized, and onSectionResized
    // returns while the flag is set, so screen pixels are not written back as twips.
    if (!m_model->redraw() || m_syncing)
        return;
    m_syncing = true;
    // The default section size is set first, so rows without an explicit height follow a change of
    // font or minimum height.
    m_vHeader->setDefaultSectionSize(defaultRowHeightPx());
    for (int c = 0; c < m_model->cols(); ++c) {
        // Fixed columns are hidden in the view because the vertical header draws them. Widths are
        // converted from twips and applied only where they differ.
        const bool hide = c < m_model->fixedCols() || m_model->colHidden(c);
        if (isColumnHidden(c) != hide)
            QTableView::setColumnHidden(c, hide);
        if (!hide && m_hHeader->sectionSize(c) != colWidthPx(c))
            m_hHeader->resizeSection(c, colWidthPx(c));
    }
    // After a reset every row is shown at the default height: hide or size only those that differ.
    bool anyFolded = false;
    // Once a collapsed row has been seen, rowFolded is asked for that row and every later one.
    // Rows above the first collapsed node are never treated as folded, and a grid with nothing
    // collapsed never asks.
    for (int r = 0; r < m_model->rows(); ++r) {
        if (m_model->isCollapsed(r))
            anyFolded = true;
        const bool hide = r < m_model->fixedRows() || m_model->rowHidden(r) || (anyFolded && m_model->rowFolded(r));
        if (isRowHidden(r) != hide)
            QTableView::setRowHidden(r, hide);
        if (m_model->rowHeightTwips(r) > 0 && !hide)
            m_vHeader->resizeSection(r, rowHeightPx(r));
    }
    m_syncing = false;
    // Geometry is updated after the sizes change, so the header bands and the corner follow the
    // fixed rows and columns.
    updateGeometries();
    m_hHeader->viewport()->update();
    m_vHeader->viewport()->update();
    m_corner->update();
    viewport()->update();
}

void FlexGrid::updateGeometries()
{
    // Header sizes follow the fixed rows and columns.
    const int hh = fixedRowsHeight();
    const int vw = fixedColsWidth();
    // The header sizes are fixed only when they differ, to avoid needless relayouts.
    if (m_hHeader->minimumHeight() != hh || m_hHeader->maximumHeight() != hh)
        m_hHeader->setFixedHeight(hh);
    if (m_vHeader->minimumWidth() != vw || m_vHeader->maximumWidth() != vw)
        m_vHeader->setFixedWidth(vw);
    // A header with no fixed rows or columns is hidden.
    m_hHeader->setVisible(hh > 0);
    m_vHeader->setVisible(vw > 0);
    QTableView::updateGeometries();
    // m_corner may still be null if this runs before the constructor creates it.
    if (m_corner) {
        // The corner sits inside the frame over the top-left meeting of the headers and is raised
        // above them.
        m_corner->setGeometry(frameWidth(), frameWidth(), vw, hh);
        m_corner->setVisible(vw > 0 && hh > 0);
        m_corner->raise();
        m_corner->update();
    }
}

void FlexGrid::setFixedRows(int n)
{
    m_model->setFixedRows(n);
    syncFromModel();
}

void FlexGrid::setFixedCols(int n)
{
    m_model->setFixedCols(n);
    syncFromModel();
}

int FlexGrid::AddItem(const QString &tabSeparated)
{
    // A new row is appended, and its tab-separated parts fill the columns from 0. Parts beyond the
    // last column are ignored: "Hay\t12\t3" on a two-column grid sets columns 0 and 1. An empty
    // string adds a blank row.
    const int r = m_model->addRow();
    if (!tabSeparated.isEmpty()) {
        const QStringList parts = tabSeparated.split('\t');
        for (int c = 0; c < parts.size() && c < Cols(); ++c)
            m_model->setText(r, c, parts[c]);
    }
    // The new row becomes m_row without moving the view's current index.
    m_row = r;
    return r;
}

void FlexGrid::Clear(ClearWhere where, ClearWhat what)
{
    // Formatting clears styles only and Text clears text only; any other choice clears both.
    const bool text = what != ClearWhat::Formatting;
    const bool styles = what != ClearWhat::Text;
    // Ranges are inclusive, so R and C are the last row and column indices.
    const int fr = FixedRows(), fc = FixedCols(), R = Rows() - 1, C = Cols() - 1;
    switch (where) {
    case ClearWhere::Everywhere:
        m_model->clearRange(0, 0, R, C, text, styles);
        // Clearing the whole grid's text also clears each row's row data.
        if (text)
            for (int r = 0; r <= R; ++r)
                m_model->setRowData(r, QString());
        break;
    case ClearWhere::Scrollable:
        m_model->clearRange(fr, fc, R, C, text, styles);
        break;
    case ClearWhere::FixedRows:
        m_model->clearRange(0, 0, fr - 1, C, text, styles);
        break;
    case ClearWhere::FixedCols:
        m_model->clearRange(0, 0, R, fc - 1, text, styles);
        break;
    }
    // The headers and corner draw the fixed cells themselves, so they are repainted here.
    m_hHeader->viewport()->update();
    m_vHeader->viewport()->update();
    m_corner->update();
}

void FlexGrid::setRow(int row)
{
    m_row = row;
    // m_row is always stored. The view's current index moves only when both row and column are
    // scrollable and drawing is on, and m_syncing keeps currentChanged from raising events for
    // this move.
    if (row >= FixedRows() && row < Rows() && m_col >= FixedCols() && m_col < Cols() && m_model->redraw()) {
        m_syncing = true;
        setCurrentIndex(m_model->index(row, m_col));
        m_syncing = false;
    }
}

void FlexGrid::setCol(int col)
{
    m_col = col;
    if (m_row >= FixedRows() && m_row < Rows() && col >= FixedCols() && col < Cols() && m_model->redraw()) {
        m_syncing = true;
        setCurrentIndex(m_model->index(m_row, col));
        m_syncing = false;
    }
}

void FlexGrid::setCellBold(int row, int col, bool bold)
{
    m_model->editCellStyle(row, col, [&](FlexCellStyle &s) { s.bold = bold; });
}

void FlexGrid::setCellFontSize(int row, int col, int points)
{
    m_model->editCellStyle(row, col, [&](FlexCellStyle &s) { s.fontSize = points; });
}

void FlexGrid::setCellForeColor(int row, int col, const QColor &c)
{
    m_model->editCellStyle(row, col, [&](FlexCellStyle &s) { s.foreColor = c; });
}

void FlexGrid::setCellBackColor(int row, int col, const QColor &c)
{
    m_model->editCellStyle(row, col, [&](FlexCellStyle &s) { s.backColor = c; });
}

void FlexGrid::setCellAlignment(int row, int col, Qt::Alignment a)
{
    m_model->editCellStyle(row, col, [&](FlexCellStyle &s) { s.alignment = a; });
}

void FlexGrid::setCellPicture(int row, int col, const QPixmap &pixmap, Qt::Alignment a)
{
    // A null pixmap clears the picture (id -1). Otherwise the model stores the pixmap and the cell
    // refers to it by id.
    const int id = pixmap.isNull() ? -1 : m_model->addPicture(pixmap);
    m_model->editCellStyle(row, col, [&](FlexCellStyle &s) {
        s.pictureId = id;
        s.pictureAlignment = a;
    });
}

template <typename F>
static void forRange(FlexGridModel *m, int r1, int c1, int r2, int c2, F &&f)
{
    // The corners may come in any order and are clamped to the grid. (5,3)-(2,1) on a 4-row,
    // 3-column grid gives rows 2 to 3 and columns 1 to 2. A range wholly outside leaves r1 above
    // r2, and nothing is edited.
    if (r1 > r2)
        std::swap(r1, r2);
    if (c1 > c2)
        std::swap(c1, c2);
    r1 = std::max(r1, 0);
    c1 = std::max(c1, 0);
    r2 = std::min(r2, m->rows() - 1);
    c2 = std::min(c2, m->cols() - 1);
    for (int r = r1; r <= r2; ++r)
        m->editRowStyle(r, c1, c2, f);
}

void FlexGrid::setRangeBold(int r1, int c1, int r2, int c2, bool bold)
{
    forRange(m_model, r1, c1, r2, c2, [&](FlexCellStyle &s) { s.bold = bold; });
}

void FlexGrid::setRangeForeColor(int r1, int c1, int r2, int c2, const QColor &col)
{
    forRange(m_model, r1, c1, r2, c2, [&](FlexCellStyle &s) { s.foreColor = col; });
}

void FlexGrid::setRangeBackColor(int r1, int c1, int r2, int c2, const QColor &col)
{
    forRange(m_model, r1, c1, r2, c2, [&](FlexCellStyle &s) { s.backColor = col; });
}

void FlexGrid::setRangeBorderTop(int r1, int c1, int r2, int c2, const QColor &col, int width)
{
    forRange(m_model, r1, c1, r2, c2, [&](FlexCellStyle &s) {
        // A width of 0 or less clears both the colour and the width, so paintCell draws no top
        // border.
        s.borderTopColor = width > 0 ? col : QColor();
        s.borderTopWidth = std::max(width, 0);
    });
}

void FlexGrid::setRangeBorderRight(int r1, int c1, int r2, int c2, const QColor &col, int width)
{
    forRange(m_model, r1, c1, r2, c2, [&](FlexCellStyle &s) {
        s.borderRightColor = width > 0 ? col : QColor();
        s.borderRightWidth = std::max(width, 0);
    });
}

void FlexGrid::setRangeFontSize(int r1, int c1, int r2, int c2, int points)
{
    forRange(m_model, r1, c1, r2, c2, [&](FlexCellStyle &s) { s.fontSize = points; });
}

void FlexGrid::setRangeAlignment(int r1, int c1, int r2, int c2, Qt::Alignment a)
{
    forRange(m_model, r1, c1, r2, c2, [&](FlexCellStyle &s) { s.alignment = a; });
}

QString FlexGrid::EditText() const
{
    // The text is empty when no editor has been opened.
    return m_editor ? m_editor->text() : QString();
}

int FlexGrid::EditSelStart() const
{
    if (!m_editor)
        return 0;
    // This is the selection's start, or the caret position when nothing is selected.
    return m_editor->hasSelectedText() ? m_editor->selectionStart() : m_editor->cursorPosition();
}

int FlexGrid::EditSelLength() const
{
    return m_editor && m_editor->hasSelectedText() ? int(m_editor->selectedText().size()) : 0;
}

void FlexGrid::EditCell()
{
    // Only an editable grid with a scrollable current cell opens an editor.
    if (!m_editable || m_row < FixedRows() || m_row >= Rows() || m_col < FixedCols() || m_col >= Cols())
        return;
    const QModelIndex idx = m_model->index(m_row, m_col);
    // The view's current index is moved quietly, so no row or column change events are raised.
    if (currentIndex() != idx) {
        m_syncing = true;
        setCurrentIndex(idx);
        m_syncing = false;
    }
    scrollTo(idx);
    // edit() returns true once an editor is open. createEditor has then set m_editor, whose whole
    // text is selected.
    if (edit(idx, QAbstractItemView::AllEditTriggers, nullptr) && m_editor)
        m_editor->selectAll();
}

void FlexGrid::FinishEditing()
{
    QLineEdit *e = m_editor;
    // The editor may be closed already and waiting for deletion: only an open one is ended.
    if (!e || indexWidget(m_model->index(e->property("flexRow").toInt(), e->property("flexCol").toInt())) != e)
        return;
    // The data is committed before closing, so setModelData runs validateEdit and afterEdit.
    commitData(e);
    closeEditor(e, QAbstractItemDelegate::NoHint);
}

void FlexGrid::setGridBackColor(const QColor &c)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, c);
    // The Window colour is set too, so the area outside the cells matches. Auto-fill makes the
    // viewport paint it.
    pal.setColor(QPalette::Window, c);
    setPalette(pal);
    viewport()->setAutoFillBackground(true);
}

void FlexGrid::setRangeBorderBottom(int r1, int c1, int r2, int c2, const QColor &col, int width)
{
    forRange(m_model, r1, c1, r2, c2, [&](FlexCellStyle &s) {
        s.borderBottomColor = width > 0 ? col : QColor();
        s.borderBottomWidth = std::max(width, 0);
    });
}

int FlexGrid::RowHeight(int row) const
{
    const int t = m_model->rowHeightTwips(row);
    // The result is in twips: an explicit height is raised to the minimum, and the default is
    // converted from pixels.
    return t > 0 ? std::max(t, m_rowHeightMinTwips) : pixelsToTwipsY(defaultRowHeightPx());
}

void FlexGrid::setRowHeight(int row, int twips)
{
    m_model->setRowHeightTwips(row, twips);
}

void FlexGrid::setRowHeightMin(int twips)
{
    // Negative minimums count as 0. The sync then re-sizes every row to the new minimum.
    m_rowHeightMinTwips = std::max(0, twips);
    syncFromModel();
}

void FlexGrid::setIsCollapsed(int row, bool collapsed)
{
    // afterCollapse is raised only when the model reports a change.
    if (m_model->setCollapsed(row, collapsed))
        emit afterCollapse(row, collapsed);
}

int FlexGrid::TopRow() const
{
    // This is the row at the viewport's top edge. An empty viewport gives the first scrollable
    // row.
    const int r = rowAt(0);
    return r >= 0 ? r : FixedRows();
}

void FlexGrid::setTopRow(int row)
{
    // Rows that are fixed, out of range or hidden cannot become the top row.
    if (row < FixedRows() || row >= Rows() || isRowHidden(row))
        return;
    // The scroll bar counts the rows shown: the row's place among them.
    int shownBefore = 0;
    // For example, with row 0 fixed (hidden in the view), row 1 shown, row 2 hidden and row 3
    // shown, setTopRow(4) counts rows 1 and 3 and scrolls to 2.
    for (int r = 0; r < row; ++r)
        if (!isRowHidden(r))
            ++shownBefore;
    verticalScrollBar()->setValue(std::min(shownBefore, verticalScrollBar()->maximum()));
}

int FlexGrid::LeftCol() const
{
    const int c = columnAt(0);
    return c >= 0 ? c : FixedCols();
}

void FlexGrid::setLeftCol(int col)
{
    if (col < FixedCols() || col >= Cols())
        return;
    // With per-pixel horizontal scrolling, the column's section position is the scroll value.
    horizontalScrollBar()->setValue(m_hHeader->sectionPosition(col));
}

void FlexGrid::setToolTipText(const QString &t)
{
    m_toolTip = t;
    // A cleared text also hides any tip already showing.
    if (t.isEmpty())
        QToolTip::hideText();
}

void FlexGrid::setGridFontSize(int points)
{
    m_fontSize = points;
    // The grid's own font changes, so row heights are re-derived by the sync.
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
    syncFromModel();
}

QPair<int, int> FlexGrid::cellAt(const QPoint &gp) const
{
    int row = -1, col = -1;
    pointerAt(gp, &row, &col);
    return {row, col};
}

void FlexGrid::pointerAt(const QPoint &gp, int *row, int *col) const
{
    *row = -1;
    *col = -1;
    // gp is in grid coordinates. The fixed-row band starts at the frame, and points above or left
    // of it give -1.
    const int top = frameWidth();
    const int left = frameWidth();
    const int hh = m_hHeader->isVisible() ? m_hHeader->height() : 0;
    const int vw = m_vHeader->isVisible() ? m_vHeader->width() : 0;
    // Row
    if (gp.y() >= top && gp.y() < top + hh) {
        // In the header band the visible fixed rows are walked by height. Below it, rowAt finds
        // the scrollable row in viewport coordinates, or -1 past the last row.
        int y = top;
        for (int r = 0; r < FixedRows() && r < Rows(); ++r) {
            if (m_model->rowHidden(r))
                continue;
            const int h = rowHeightPx(r);
            if (gp.y() < y + h) {
                *row = r;
                break;
            }
            y += h;
        }
    } else if (gp.y() >= top + hh) {
        *row = rowAt(gp.y() - viewport()->y());
    }
    // Column
    if (gp.x() >= left && gp.x() < left + vw) {
        // Columns are found the same way: visible fixed columns are walked by width, then columnAt
        // finds scrollable ones.
        int x = left;
        for (int c = 0; c < FixedCols() && c < Cols(); ++c) {
            if (m_model->colHidden(c))
                continue;
            const int w = colWidthPx(c);
            if (gp.x() < x + w) {
                *col = c;
                break;
            }
            x += w;
        }
    } else if (gp.x() >= left + vw) {
        *col = columnAt(gp.x() - viewport()->x());
    }
}

void FlexGrid::notePointer(const QPoint &gp)
{
    // Every press and move records the pointer's cell in m_mouseRow and m_mouseCol, so handlers
    // can read where the pointer is.
    pointerAt(gp, &m_mouseRow, &m_mouseCol);
}

void FlexGrid::mousePressEvent(QMouseEvent *e)
{
    const QPoint gp = viewport()->mapTo(this, e->position().toPoint());
    notePointer(gp);
    emit mouseDownEvent(e->button(), e->modifiers(), gp);
    // Only the left button reaches QTableView, so right and middle clicks neither move the current
    // cell nor start editing.
    if (e->button() == Qt::LeftButton)
        QTableView::mousePressEvent(e);
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent *e)
{
    const QPoint gp = viewport()->mapTo(this, e->position().toPoint());
    notePointer(gp);
    // A double-click on a scrollable row asks beforeRowColChange again. In a fixed column, the
    // current column is kept. Only m_row and m_col change here, not the view.
    if (m_mouseRow >= FixedRows() && m_mouseCol >= 0) {
        // The press before made the cell current unless the owner refused it: ask again.
        const int newCol = m_mouseCol >= FixedCols() ? m_mouseCol : m_col;
        bool cancel = false;
        if (m_mouseRow != m_row || newCol != m_col)
            emit beforeRowColChange(m_row, m_col, m_mouseRow, newCol, &cancel);
        if (!cancel) {
            m_row = m_mouseRow;
            m_col = newCol;
        }
    }
    emit dblClick();
    // The base double-click, which opens the editor, runs only on an editable grid.
    if (m_editable)
        QTableView::mouseDoubleClickEvent(e);
}

bool FlexGrid::event(QEvent *e)
{
    // Every key reaches the key-down handlers first, Tab included (which would
    // otherwise move the focus before any key handler sees it).
    if (e->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(e);
        bool handled = false;
        // A handler that sets handled consumes the key before QTableView or focus handling sees
        // it.
        emit keyDownEvent(ke->key(), ke->modifiers(), &handled);
        if (handled) {
            e->accept();
            return true;
        }
    }
    return QTableView::event(e);
}

void FlexGrid::scrollContentsBy(int dx, int dy)
{
    // afterScroll carries the old and new top row and left column. It is raised only when one of
    // them changes, not on every pixel of scrolling.
    QTableView::scrollContentsBy(dx, dy);
    const int top = TopRow();
    const int left = LeftCol();
    if (top != m_lastTop || left != m_lastLeft) {
        const int ot = m_lastTop, ol = m_lastLeft;
        m_lastTop = top;
        m_lastLeft = left;
        emit afterScroll(ot, ol, top, left);
    }
}

bool FlexGrid::viewportEvent(QEvent *e)
{
    // Pointer moves are seen here: the signal of that name stands for the event handler.
    if (e->type() == QEvent::MouseMove) {
        auto *me = static_cast<QMouseEvent *>(e);
        const QPoint gp = viewport()->mapTo(this, me->position().toPoint());
        notePointer(gp);
        emit mouseMoveEvent(me->buttons(), me->modifiers(), gp);
    }
    if (e->type() == QEvent::ToolTip) {
        auto *he = static_cast<QHelpEvent *>(e);
        // The viewport shows the grid's single tooltip text. An empty text hides the tip, and the
        // event is consumed either way.
        if (m_toolTip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(he->globalPos(), m_toolTip, viewport());
        return true;
    }
    return QTableView::viewportEvent(e);
}

void FlexGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // Moves made by the grid itself (under m_syncing) and invalid indexes raise nothing.
    if (m_syncing || !current.isValid())
        return;
    const int oldRow = m_row, oldCol = m_col;
    bool cancel = false;
    emit beforeRowColChange(oldRow, oldCol, current.row(), current.column(), &cancel);
    // A refused change puts the view back on the previous index under m_syncing, so no second
    // event is raised, and m_row and m_col keep their old values.
    if (cancel) {
        m_syncing = true;
        if (previous.isValid())
            setCurrentIndex(previous);
        m_syncing = false;
        return;
    }
    m_row = current.row();
    m_col = current.column();
    emit afterRowColChange(oldRow, oldCol, m_row, m_col);
}

bool FlexGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!m_editable)
        return false;
    return QTableView::edit(index, trigger, event);
}

void FlexGrid::headerSectionMoved(int logical, int oldVisual, int newVisual)
{
    Q_UNUSED(logical);
    // The header move is undone, and nothing more happens, when it came from the undo itself.
    if (m_syncing)
        return;
    // Columns move in the model, not only on screen: put the header back, then move the data.
    m_syncing = true;
    // The section is moved back so that visual and logical order stay the same. The column's data
    // then moves in the model instead.
    m_hHeader->moveSection(newVisual, oldVisual);
    m_syncing = false;
    // A move into or out of the fixed columns is undone and not applied.
    if (newVisual < FixedCols() || oldVisual < FixedCols())
        return;
    m_model->moveColumn(oldVisual, newVisual);
    syncFromModel();
    emit afterMoveColumn(newVisual, newVisual);
}

void FlexGrid::onSectionResized(int logical, int, int newSize)
{
    if (m_syncing || logical < 0 || logical >= Cols())
        return;
    // A width that still shows the same pixels is not written back, so rounding from pixels to
    // twips does not alter the stored twips.
    if (newSize == colWidthPx(logical))
        return; // unchanged on screen: keep the exact twips
    // m_syncing is set while the model changes: if the change leads back to syncFromModel, it
    // returns at once, and the header is not resized during the drag.
    m_syncing = true;
    m_model->setColWidth(logical, pixelsToTwips(newSize));
    m_syncing = false;
}
