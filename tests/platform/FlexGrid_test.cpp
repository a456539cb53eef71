/*
 * Exercises FlexGrid and its FlexGridModel: shape, column keys and twip widths, texts and styles
 * that follow moved columns, number formats under two locales, and outline blocks folded under a
 * node row. It also covers deferred redraw, mouse hit tests, scrolling, and the editing and
 * navigation signals through which a handler changes keys, refuses an edit or refuses a move. Spy
 * records the arguments of each signal emission, and shapeResults builds the layout of two heading
 * rows and two head columns that most tests start from. Tests that hit-test, scroll or edit show
 * the grid and process events first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLocale>
#include <QMouseEvent>

#include <tuple>
#include <vector>

#include "platform/FlexGrid.h"

namespace {

// Records the arguments of each emission of a signal.
template <typename... Args>
struct Spy
{
    // Argument types are decayed, so a signal passing const QPoint & stores its own QPoint in each
    // tuple.
    std::vector<std::tuple<std::decay_t<Args>...>> calls;
    template <typename Obj, typename Sig>
    Spy(Obj *o, Sig sig)
    {
        // The emitting object is also the context object, so the connection ends when that object
        // is destroyed.
        QObject::connect(o, sig, o, [this](Args... a) { calls.emplace_back(a...); });
    }
    int count() const { return int(calls.size()); }
};

// A grid shaped like a results grid: two heading rows, two head columns, keyed data columns.
void shapeResults(FlexGrid &g, const QStringList &keys)
{
    // Both rows become fixed headings, so the grid starts with no data rows and the first AddItem
    // lands on row 2.
    g.setCols(int(keys.size()));
    g.setRows(2);
    g.setFixedCols(2);
    g.setFixedRows(2);
    for (int c = 0; c < keys.size(); ++c) {
        g.setColKey(c, keys[c]);
        // Widths are in twips: 3000 for each of the two head columns and 800 for each keyed data
        // column.
        g.setColWidth(c, c < 2 ? 3000 : 800);
    }
}

} // namespace

TEST(FlexGrid, ShapeKeysAndWidthsInTwips)
{
    FlexGrid g;
    shapeResults(g, {"Tree", "Desc", "CP", "CPFeed"});
    EXPECT_EQ(g.Cols(), 4);
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.ColIndex("CPFeed"), 3);
    EXPECT_EQ(g.ColIndex("DP"), -1);
    EXPECT_EQ(g.ColIndex(""), -1);
    EXPECT_EQ(g.ColWidth(2), 800);
    // Odd twips survive even when they do not map to whole pixels.
    g.setColWidth(2, 817);
    EXPECT_EQ(g.ColWidth(2), 817);
}

TEST(FlexGrid, CellsFollowTheirColumnWhenMovedAndDrop)
{
    FlexGrid g;
    shapeResults(g, {"Tree", "Desc", "A", "B", "C"});
    const int r = g.AddItem();
    EXPECT_EQ(r, 2);
    EXPECT_EQ(g.Row(), 2);
    g.setTextMatrix(r, g.ColIndex("A"), "1");
    g.setTextMatrix(r, g.ColIndex("B"), "2");
    g.setTextMatrix(r, g.ColIndex("C"), "3");
    // Moving column A from 2 to 4 shifts B and C one place left, to 2 and 3, and their keys and
    // cells move with them.
    g.setColPosition(g.ColIndex("A"), 4);
    EXPECT_EQ(g.ColKey(4), "A");
    EXPECT_EQ(g.ColIndex("B"), 2);
    EXPECT_EQ(g.TextMatrix(r, 4), "1");
    EXPECT_EQ(g.TextMatrix(r, 2), "2");
    // Dropping the last column drops its cells; a new column starts empty.
    g.setCols(4);
    EXPECT_EQ(g.ColIndex("A"), -1);
    g.setCols(5);
    EXPECT_EQ(g.ColKey(4), "");
    EXPECT_EQ(g.TextMatrix(r, 4), "");
    EXPECT_EQ(g.TextMatrix(r, 3), "3");
}

TEST(FlexGrid, OverwritingCellsKeepsTexts)
{
    FlexGridModel m;
    m.setCols(3);
    m.setRows(3);
    for (int i = 0; i < 500; ++i) {
        m.setText(1, 1, QString("value %1 with some length").arg(i));
        m.setText(1, 2, QString::number(i));
        m.setText(2, 1, i % 2 ? QString() : QString("é%1").arg(i));
    }
    EXPECT_EQ(m.text(1, 1), "value 499 with some length");
    EXPECT_EQ(m.text(1, 2), "499");
    EXPECT_EQ(m.text(2, 1), "");
    EXPECT_LT(m.approximateBytes(), 20000);
    // Every kind of text reads back as written (number texts are stored packed).
    const QStringList texts = {"0.529109860844106", "-1,5E+15", "7", "e", "12|Forage|User", "Coût ($/kg)",
                               "1.2.3", "0.00", "Ration 3", QString(70000, '9'), "5a", "_"};
    for (const QString &t : texts) {
        m.setText(2, 2, t);
        EXPECT_EQ(m.text(2, 2), t);
        EXPECT_EQ(m.text(1, 2), "499");
    }
}

TEST(FlexGrid, NumberFormatShowsNumericTextsOnly)
{
    QLocale::setDefault(QLocale::c());
    FlexGrid g;
    shapeResults(g, {"Tree", "Desc", "CP"});
    const int r = g.AddItem();
    g.setColFormat(2, "0.00");
    struct Case { const char *text; const char *shown; };
    // 2.005 shows as 2.01 although the nearest double lies just below 2.005. -0.001 rounds to 0.00
    // with no minus sign. Non-numeric and empty texts are shown as stored.
    const Case cases[] = {{"3.14159", "3.14"}, {"12.5", "12.50"}, {"_", "_"}, {"", ""},
                          {"-0.001", "0.00"}, {"1e-5", "0.00"}, {"2.005", "2.01"}, {"-2.5", "-2.50"}};
    for (const Case &c : cases) {
        g.setTextMatrix(r, 2, c.text);
        EXPECT_EQ(g.DisplayText(r, 2), c.shown) << c.text;
        EXPECT_EQ(g.TextMatrix(r, 2), c.text);
    }
    // In 0.0##### the 0 after the point is a decimal that is always shown, and each # is one more
    // decimal shown only when needed, up to six. So 7.123456789 rounds to 7.123457, and 12 gets
    // its one required decimal as 12.0.
    EXPECT_EQ(FlexGridModel::formatNumber(7.123456789, "0.0#####"), "7.123457");
    EXPECT_EQ(FlexGridModel::formatNumber(12.5, "0.0#####"), "12.5");
    EXPECT_EQ(FlexGridModel::formatNumber(12, "0.0#####"), "12.0");
    EXPECT_EQ(FlexGridModel::formatNumber(2.6, "0"), "3");
    // Headings are never formatted.
    g.setTextMatrix(0, 2, "2004");
    EXPECT_EQ(g.DisplayText(0, 2), "2004");
}

TEST(FlexGrid, NumbersReadBackInEitherSeparator)
{
    // Under a French default locale, both comma and dot parse as the decimal separator, while
    // formatting writes the locale's comma.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(FlexGridModel::parseNumber("1,25"), 1.25);
    EXPECT_EQ(FlexGridModel::parseNumber("1.25"), 1.25);
    EXPECT_FALSE(FlexGridModel::parseNumber("_").has_value());
    EXPECT_EQ(FlexGridModel::formatNumber(1.256, "0.00"), "1,26");
    QLocale::setDefault(QLocale::c());
}

TEST(FlexGrid, OutlineNodesCollapseTheirBlockOnly)
{
    FlexGrid g;
    shapeResults(g, {"Tree", "Desc", "A"});
    g.resize(600, 400);
    Spy<int, bool> spy(&g, &FlexGrid::afterCollapse);
    // Two blocks of four rows: a node then three rows.
    for (int b = 0; b < 2; ++b) {
        const int n = g.AddItem();
        g.setIsSubtotal(n, true);
        for (int i = 0; i < 3; ++i)
            g.AddItem();
    }
    // Rows 0 and 1 are headings, node 2 heads rows 3 to 5, and node 6 heads rows 7 to 9. Folding
    // node 6 hides rows 7 to 9 only, leaving the node itself and the first block shown.
    g.setIsCollapsed(6, true);
    EXPECT_TRUE(g.IsCollapsed(6));
    EXPECT_EQ(spy.count(), 1);
    g.setIsCollapsed(6, true); // no change, no event
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(g.isRowHidden(7));
    EXPECT_TRUE(g.isRowHidden(9));
    EXPECT_FALSE(g.isRowHidden(6));
    EXPECT_FALSE(g.isRowHidden(3));
    // rowFolded reports the model's folded state: true for a row under the folded node, false in
    // the open block.
    EXPECT_TRUE(g.gridModel()->rowFolded(8));
    EXPECT_FALSE(g.gridModel()->rowFolded(4));
    g.setIsCollapsed(6, false);
    EXPECT_FALSE(g.isRowHidden(7));
    // A plain row cannot collapse.
    g.setIsCollapsed(3, true);
    EXPECT_FALSE(g.IsCollapsed(3));
}

TEST(FlexGrid, RedrawOffDefersViewUpdatesButKeepsData)
{
    FlexGrid g;
    shapeResults(g, {"Tree", "Desc", "A"});
    g.setRedraw(false);
    for (int i = 0; i < 100; ++i) {
        const int r = g.AddItem();
        g.setTextMatrix(r, 2, QString::number(i));
        if (i % 10 == 0)
            g.setIsSubtotal(r, true);
    }
    // Nodes were set on every tenth added row, that is rows 2, 12, 22 and so on. Folding row 2
    // therefore hides rows 3 to 11 and leaves node 12 shown.
    g.setIsCollapsed(2, true);
    // The row count and the model grow at once while redraw is off; the hidden rows are checked
    // only once redraw is back on.
    EXPECT_EQ(g.Rows(), 102);
    EXPECT_EQ(g.model()->rowCount(), 102);
    g.setRedraw(true);
    EXPECT_TRUE(g.isRowHidden(5));
    EXPECT_FALSE(g.isRowHidden(12));
    EXPECT_EQ(g.TextMatrix(101, 2), "99");
}

TEST(FlexGrid, StylesRowDataAndClear)
{
    FlexGrid g;
    shapeResults(g, {"Tree", "Desc", "A", "B"});
    // The tab-separated text fills the columns from 0 in order: 1, Hay, 2.5 and 3.
    const int r = g.AddItem("1\tHay\t2.5\t3");
    EXPECT_EQ(g.TextMatrix(r, 1), "Hay");
    EXPECT_EQ(g.TextMatrix(r, 3), "3");
    g.setRowData(r, "12|Forage|User");
    g.setCellBold(r, 1, true);
    g.setCellForeColor(r, 2, Qt::red);
    QPixmap pm(16, 16);
    pm.fill(Qt::green);
    g.setCellPicture(r, 1, pm);
    // Sets a black top border of width 1 on row r across columns 0 to 3; it is read back below
    // through the model's cell style for column 3.
    g.setRangeBorderTop(r, 0, r, 3, Qt::black, 1);
    EXPECT_TRUE(g.CellBold(r, 1));
    EXPECT_TRUE(g.CellHasPicture(r, 1));
    EXPECT_EQ(g.CellForeColor(r, 2), QColor(Qt::red));
    EXPECT_EQ(g.gridModel()->cellStyle(r, 3).borderTopWidth, 1);
    EXPECT_EQ(g.RowData(r), "12|Forage|User");
    // Styles follow moved columns.
    g.setColPosition(2, 3);
    EXPECT_EQ(g.CellForeColor(r, 3), QColor(Qt::red));
    // Clearing the scrollable part empties the texts and styles of the data columns but keeps the
    // fixed head columns.
    g.Clear(FlexGrid::ClearWhere::Scrollable);
    EXPECT_EQ(g.TextMatrix(r, 3), "");
    EXPECT_EQ(g.TextMatrix(r, 1), "Hay"); // head column kept
    EXPECT_FALSE(g.CellForeColor(r, 3).isValid());
}

TEST(FlexGrid, PointerCellAndContextClick)
{
    FlexGrid g;
    shapeResults(g, {"Tree", "Desc", "A", "B"});
    // Narrow head columns keep the data columns inside the 500-pixel width.
    g.setColWidth(0, 300);
    g.setColWidth(1, 600);
    for (int i = 0; i < 5; ++i)
        g.AddItem(QString("%1\trow").arg(i));
    g.resize(500, 300);
    g.show();
    QApplication::processEvents();
    Spy<Qt::MouseButton, Qt::KeyboardModifiers, const QPoint &> spy(&g, &FlexGrid::mouseDownEvent);
    // A point in the first data column, third data row.
    const QRect cell = g.visualRect(g.model()->index(4, 2));
    const QPoint vp = cell.center();
    QMouseEvent press(QEvent::MouseButtonPress, vp, g.viewport()->mapToGlobal(vp), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &press);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(std::get<0>(spy.calls[0]), Qt::RightButton);
    // The right-button press is reported through mouseDownEvent, and MouseRow and MouseCol record
    // the cell under the pointer.
    EXPECT_EQ(g.MouseRow(), 4);
    EXPECT_EQ(g.MouseCol(), 2);
    // cellAt takes points in the grid's own coordinates, so the viewport point is mapped first.
    const QPoint gp = g.viewport()->mapTo(&g, vp);
    EXPECT_EQ(g.cellAt(gp), qMakePair(4, 2));
    // The fixed heading and head cells are found too.
    const int x0 = g.frameWidth() + 2;
    const int y0 = g.frameWidth() + 2;
    EXPECT_EQ(g.cellAt(QPoint(x0, y0)), qMakePair(0, 0));
    EXPECT_EQ(g.cellAt(QPoint(gp.x(), y0)).first, 0);
    EXPECT_EQ(g.cellAt(QPoint(x0, gp.y())), qMakePair(4, 0));
}

TEST(FlexGrid, TopRowScrolls)
{
    FlexGrid g;
    shapeResults(g, {"Tree", "Desc", "A"});
    g.setRedraw(false);
    for (int i = 0; i < 200; ++i)
        g.AddItem(QString::number(i));
    g.setRedraw(true);
    g.resize(400, 200);
    g.show();
    QApplication::processEvents();
    Spy<int, int, int, int> spy(&g, &FlexGrid::afterScroll);
    // The first top row is 2, the first row below the fixed headings.
    EXPECT_EQ(g.TopRow(), 2);
    g.setTopRow(50);
    EXPECT_EQ(g.TopRow(), 50);
    ASSERT_GE(spy.count(), 1);
    // The third argument of afterScroll carries the new top row.
    EXPECT_EQ(std::get<2>(spy.calls.back()), 50);
}

TEST(FlexGrid, EditingEventsFilterKeysAndValidate)
{
    FlexGrid g;
    g.setCols(5);
    g.setRows(3);
    g.setFixedRows(1);
    g.setFixedCols(2);
    g.setEditable(true);
    g.resize(500, 300);
    g.show();
    QApplication::processEvents();
    // Digits pass, 'x' is dropped, ',' becomes '.'; the edit is validated before it is stored.
    QObject::connect(&g, &FlexGrid::keyPressEdit, &g, [](int, int, int *key) {
        if (*key == 'x')
            *key = 0;
        else if (*key == ',')
            *key = '.';
    });
    int downs = 0;
    // keyDownEdit fires for each of the four keys typed below, the dropped x included, so downs
    // reaches 4 before Return.
    QObject::connect(&g, &FlexGrid::keyDownEdit, &g, [&](int, int, int *) { ++downs; });
    // validateEdit may cancel the edit, which keeps the old cell text, or rewrite the text before
    // it is stored.
    QObject::connect(&g, &FlexGrid::validateEdit, &g, [](int, int, QString *text, bool *cancel) {
        if (*text == "9")
            *cancel = true;
        *text = text->trimmed();
    });
    int edits = 0;
    QObject::connect(&g, &FlexGrid::afterEdit, &g, [&](int r, int c) {
        EXPECT_EQ(r, 2);
        EXPECT_EQ(c, 3);
        ++edits;
    });
    auto type = [&](QWidget *w, int key, const QString &text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
    };
    const QModelIndex idx = g.model()->index(2, 3);
    g.setCurrentIndex(idx);
    g.edit(idx);
    QWidget *editor = g.indexWidget(idx);
    ASSERT_NE(editor, nullptr);
    // Starts from an empty editor, whatever text it opened with.
    static_cast<QLineEdit *>(editor)->clear();
    type(editor, Qt::Key_1, "1");
    type(editor, Qt::Key_X, "x");
    type(editor, Qt::Key_Comma, ",");
    type(editor, Qt::Key_5, "5");
    EXPECT_EQ(g.EditText(), "1.5");
    EXPECT_EQ(downs, 4);
    // Return ends the edit, and events are processed before the cell is read.
    type(editor, Qt::Key_Return, "\r");
    QApplication::processEvents();
    EXPECT_EQ(g.TextMatrix(2, 3), "1.5");
    EXPECT_EQ(edits, 1);
    // A refused edit keeps the cell as it was.
    g.edit(idx);
    editor = g.indexWidget(idx);
    ASSERT_NE(editor, nullptr);
    static_cast<QLineEdit *>(editor)->setText("9");
    type(editor, Qt::Key_Return, "\r");
    QApplication::processEvents();
    EXPECT_EQ(g.TextMatrix(2, 3), "1.5");
    EXPECT_EQ(edits, 1);
    // A grid that is not editable opens no editor.
    g.setEditable(false);
    g.edit(g.model()->index(2, 4));
    EXPECT_EQ(g.indexWidget(g.model()->index(2, 4)), nullptr);
}

TEST(FlexGrid, CurrentCellChangeCanBeRefused)
{
    FlexGrid g;
    g.setCols(4);
    g.setRows(4);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.resize(400, 300);
    g.show();
    QApplication::processEvents();
    g.setCurrentIndex(g.model()->index(1, 1));
    // The handler is connected after the first move, so only the later moves can be refused.
    bool refuse = true;
    QObject::connect(&g, &FlexGrid::beforeRowColChange, &g,
                     [&](int, int, int, int newCol, bool *cancel) { *cancel = refuse && newCol == 3; });
    g.setCurrentIndex(g.model()->index(2, 3));
    // The refused move to column 3 leaves the current cell at (1, 1).
    EXPECT_EQ(g.currentIndex(), g.model()->index(1, 1));
    g.setCurrentIndex(g.model()->index(2, 2));
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 2);
}

TEST(FlexGrid, DraggedHeadingMovesTheColumnAndItsCells)
{
    FlexGrid g;
    shapeResults(g, {"Tree", "Desc", "A", "B", "C"});
    const int r = g.AddItem("1\tx\ta\tb\tc");
    g.resize(600, 300);
    g.show();
    QApplication::processEvents();
    Spy<int, int> spy(&g, &FlexGrid::afterMoveColumn);
    // Dragging heading 2 to position 4 moves column A and its cells, giving the order Tree, Desc,
    // B, C, A. afterMoveColumn fires once.
    g.horizontalHeader()->moveSection(2, 4);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(g.ColKey(4), "A");
    EXPECT_EQ(g.TextMatrix(r, 4), "a");
    EXPECT_EQ(g.TextMatrix(r, 2), "b");
    // The header keeps showing columns in model order.
    EXPECT_EQ(g.horizontalHeader()->visualIndex(4), 4);
    // A head column cannot be dragged, nor can a column be dropped among them.
    g.horizontalHeader()->moveSection(3, 1);
    // The move of column 3 to position 1, among the head columns, is undone: no signal fires and C
    // stays at 3.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(g.ColKey(3), "C");
}

TEST(FlexGrid, TopRowSkipsCollapsedRows)
{
    FlexGrid g;
    shapeResults(g, {"Tree", "Desc", "A"});
    g.setRedraw(false);
    for (int b = 0; b < 50; ++b) {
        // Fifty blocks of six rows each: a node holding the block number, then five rows. The
        // first node is row 2.
        g.setIsSubtotal(g.AddItem(QString::number(b)), true);
        for (int i = 0; i < 5; ++i)
            g.AddItem(QString::number(b));
    }
    g.setRedraw(true);
    g.resize(400, 200);
    g.show();
    QApplication::processEvents();
    g.setIsCollapsed(2, true); // first block folded: rows 3 to 7 hidden
    g.setTopRow(20);
    EXPECT_EQ(g.TopRow(), 20);
    g.setTopRow(5); // a hidden row cannot be the top row
    EXPECT_EQ(g.TopRow(), 20);
}

TEST(FlexGrid, KeyDownSeesTabBeforeTheFocusMoves)
{
    QWidget w;
    // The grid shares its window with a line edit, so a Tab it does not handle has another control
    // to move the focus to.
    auto *g = new FlexGrid(&w);
    auto *other = new QLineEdit(&w);
    other->move(0, 300);
    w.resize(400, 400);
    w.show();
    QApplication::processEvents();
    g->setFocus();
    bool stop = true;
    int tabs = 0;
    QObject::connect(g, &FlexGrid::keyDownEvent, g, [&](int key, Qt::KeyboardModifiers, bool *handled) {
        if (key == Qt::Key_Tab) {
            ++tabs;
            *handled = stop;
        }
    });
    // Both Tabs are sent to the grid directly, and keyDownEvent fires for each, whether or not the
    // handler marks it handled.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(g, &tab);
    EXPECT_EQ(tabs, 1);
    QKeyEvent tab2(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    stop = false;
    QApplication::sendEvent(g, &tab2);
    EXPECT_EQ(tabs, 2);
}

TEST(FlexGrid, HeadColumnResizedByDraggingItsHeadingEdge)
{
    FlexGrid g;
    shapeResults(g, {"Tree", "Desc", "A"});
    g.resize(800, 300);
    g.show();
    QApplication::processEvents();
    // The corner holds the headings of the head columns.
    QWidget *corner = g.childAt(QPoint(g.frameWidth() + 5, g.frameWidth() + 5));
    ASSERT_NE(corner, nullptr);
    // The test takes the right edge of column 0 in the corner to lie 3000 twips, in pixels, from
    // the corner's left.
    const int edge = FlexGrid::twipsToPixels(3000);
    auto send = [&](QEvent::Type t, int x, Qt::MouseButtons b) {
        QMouseEvent e(t, QPointF(x, 5), corner->mapToGlobal(QPointF(x, 5)), Qt::LeftButton, b, Qt::NoModifier);
        QApplication::sendEvent(corner, &e);
    };
    send(QEvent::MouseButtonPress, edge, Qt::LeftButton);
    send(QEvent::MouseMove, edge + 20, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, edge + 20, Qt::NoButton);
    // Dragging that edge 20 pixels right sets column 0 to the twips of edge + 20 pixels and leaves
    // column 1 at 3000.
    EXPECT_EQ(g.ColWidth(0), FlexGrid::pixelsToTwips(edge + 20));
    EXPECT_EQ(g.ColWidth(1), 3000);
}

TEST(FlexGrid, EditorOpenedAndEndedByCode)
{
    FlexGrid g;
    g.setCols(4);
    g.setRows(3);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setEditable(true);
    g.resize(400, 300);
    g.show();
    QApplication::processEvents();
    g.setTextMatrix(2, 2, "12.50");
    std::vector<bool> modified;
    QObject::connect(&g, &FlexGrid::afterEdit, &g, [&](int, int) { modified.push_back(g.EditModified()); });
    // Down arrow replaced by Home; letters dropped at key-down pass through as characters.
    QObject::connect(&g, &FlexGrid::keyDownEdit, &g, [](int, int, int *key) {
        if (*key == Qt::Key_Down)
            *key = Qt::Key_Home;
    });
    auto type = [&](int key, const QString &text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(g.indexWidget(g.model()->index(2, 2)), &press);
    };
    g.setRow(2);
    g.setCol(2);
    // EditCell opens the editor on the current cell, which setRow and setCol chose above.
    g.EditCell();
    ASSERT_NE(g.indexWidget(g.model()->index(2, 2)), nullptr);
    // The whole text is selected, ready to be typed over.
    EXPECT_EQ(g.EditSelStart(), 0);
    EXPECT_EQ(g.EditSelLength(), 5);
    // Ended without a change: the text stays, and the edit is not marked modified.
    g.FinishEditing();
    QApplication::processEvents();
    EXPECT_EQ(g.indexWidget(g.model()->index(2, 2)), nullptr);
    // FinishEditing commits and fires afterEdit once, with EditModified false because nothing was
    // typed.
    ASSERT_EQ(modified.size(), 1u);
    EXPECT_FALSE(modified[0]);
    EXPECT_EQ(g.TextMatrix(2, 2), "12.50");
    // Typed, then a replaced key moves the caret home before the next character.
    g.EditCell();
    // Typing 3 replaces the selected 12.50. The Down key becomes Home and moves the caret to 0, so
    // the 1 is inserted there, giving 13 with the caret at 1 and nothing selected.
    type(Qt::Key_3, "3");
    type(Qt::Key_Down);
    type(Qt::Key_1, "1");
    EXPECT_EQ(g.EditText(), "13");
    EXPECT_EQ(g.EditSelLength(), 0);
    EXPECT_EQ(g.EditSelStart(), 1);
    g.FinishEditing();
    QApplication::processEvents();
    EXPECT_EQ(g.TextMatrix(2, 2), "13");
    ASSERT_EQ(modified.size(), 2u);
    EXPECT_TRUE(modified[1]);
    // Nothing to end, and a grid that is not editable opens nothing.
    g.FinishEditing();
    EXPECT_EQ(modified.size(), 2u);
    g.setEditable(false);
    g.EditCell();
    EXPECT_EQ(g.indexWidget(g.model()->index(2, 2)), nullptr);
}

TEST(FlexGrid, RefusedCellStaysRefusedOnDoubleClick)
{
    FlexGrid g;
    g.setCols(4);
    g.setRows(3);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.resize(400, 300);
    g.show();
    QApplication::processEvents();
    g.setCurrentIndex(g.model()->index(1, 1));
    QObject::connect(&g, &FlexGrid::beforeRowColChange, &g,
                     [](int, int, int, int newCol, bool *cancel) { *cancel = newCol == 3; });
    int dbl = 0;
    QObject::connect(&g, &FlexGrid::dblClick, &g, [&] { ++dbl; });
    const QPoint p = g.visualRect(g.model()->index(2, 3)).center();
    // A press, then a double-click, on (2, 3). The press's move is refused, yet dblClick still
    // fires once and the current cell stays (1, 1).
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick}) {
        QMouseEvent e(t, QPointF(p), QPointF(g.viewport()->mapToGlobal(p)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(g.viewport(), &e);
    }
    EXPECT_EQ(dbl, 1);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
}
