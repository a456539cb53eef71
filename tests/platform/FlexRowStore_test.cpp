// The grid's compact rows: every kind of cell reads back as written, and rows
// that share their storage once complete never see each other's later edits.
#include <gtest/gtest.h>

#include <QStringList>

#include "platform/FlexGridModel.h"
#include "platform/VbFormat.h"

namespace {

constexpr int kCols = 8;

std::unique_ptr<FlexGridModel> grid(int rows)
{
    auto g = std::make_unique<FlexGridModel>();
    g->setCols(kCols);
    g->setFixedRows(1);
    g->setRows(1);
    for (int i = 0; i < rows; ++i)
        g->addRow();
    return g;
}

// One row of every kind of content: a number in the first column, a long
// name, short texts, numbers, a number text, row data and styles.
void writeLevelRow(FlexGridModel &g, int row, double first)
{
    g.setNumber(row, 0, first);
    g.setText(row, 1, "Requirements");
    g.setText(row, 2, "_");
    g.setNumber(row, 3, 2.5);
    g.setNumber(row, 4, 0.0);
    g.setText(row, 5, "0.123456789012345");
    g.setNumber(row, 6, -1234.5678);
    g.setRowData(row, "12|Forage|User");
    FlexCellStyle bold;
    bold.bold = true;
    g.setCellStyle(row, 1, bold);
    FlexCellStyle line;
    line.borderTopColor = Qt::black;
    line.borderTopWidth = 1;
    for (int c = 2; c < kCols; ++c)
        g.setCellStyle(row, c, line);
}

QStringList texts(const FlexGridModel &g, int row)
{
    QStringList out;
    for (int c = 0; c < g.cols(); ++c)
        out << g.text(row, c);
    out << g.rowData(row) << QString::number(g.cellStyle(row, 1).bold) << QString::number(g.cellStyle(row, 3).borderTopWidth);
    return out;
}

} // namespace

TEST(FlexRowStore, EveryKindOfCellReadsBack)
{
    auto g = grid(2);
    const QStringList values = {"",     "_",        "Idéal", "Ideal!", "Minimum", "Идеал", "0.123456789012345",
                                "-1E-05", "12|Forage", QString(300, QChar('x'))};
    for (int i = 0; i < values.size(); ++i) {
        const int col = i % kCols;
        g->setText(1, col, values[i]);
        EXPECT_EQ(g->text(1, col), values[i]) << i;
        EXPECT_EQ(g->isEmpty(1, col), values[i].isEmpty()) << i;
    }
    for (double v : {0.0, -0.0, 1.0, -2.75, 1e-300, 4.9e-324, 1.7976931348623157e308, 0.1 + 0.2}) {
        g->setNumber(1, 3, v);
        EXPECT_EQ(g->text(1, 3), VbFormat::Str15(v));
        EXPECT_EQ(g->value(1, 3), VbFormat::TryParse(VbFormat::Str15(v)));
    }
    g->setText(1, 0, "A long first-column title");
    EXPECT_EQ(g->text(1, 0), "A long first-column title");
    g->setNumber(1, 0, 7);
    EXPECT_EQ(g->text(1, 0), "7");
    // Overwritten many times, the others stay.
    g->setText(1, 1, "keep");
    for (int i = 0; i < 500; ++i)
        g->setText(1, 2, QString("text number %1").arg(i));
    EXPECT_EQ(g->text(1, 2), "text number 499");
    EXPECT_EQ(g->text(1, 1), "keep");
    EXPECT_EQ(g->text(1, 0), "7");
}

TEST(FlexRowStore, EqualCompleteRowsShareAndStayIndependent)
{
    auto g = grid(0);
    for (int i = 1; i <= 40; ++i) {
        g->addRow();
        writeLevelRow(*g, g->rows() - 1, i);
    }
    g->addRow();   // the last level row is complete too
    const qint64 shared = g->approximateBytes();
    auto separate = grid(0);
    for (int i = 1; i <= 40; ++i) {
        separate->addRow();
        writeLevelRow(*separate, separate->rows() - 1, i);
        separate->setText(separate->rows() - 1, 7, QString::number(i));   // every row its own
    }
    separate->addRow();
    EXPECT_LT(shared * 2, separate->approximateBytes());

    const QStringList before = texts(*g, 5);
    // Edits on one row of the shared ones, of every kind.
    g->setNumber(3, 3, 99);
    g->setText(3, 1, "Edited title");
    g->setText(3, 2, QString());
    g->setRowData(3, "40|Energy|Default");
    FlexCellStyle plain;
    g->setCellStyle(3, 1, plain);
    g->setCellStyle(3, 3, plain);
    g->setNumber(4, 0, 1000);
    EXPECT_EQ(texts(*g, 5), before);
    for (int r = 5; r <= 40; ++r) {
        EXPECT_EQ(g->text(r, 3), "2.5") << r;
        EXPECT_EQ(g->text(r, 0), QString::number(r)) << r;
        EXPECT_EQ(g->rowData(r), "12|Forage|User") << r;
    }
    EXPECT_EQ(g->text(3, 3), "99");
    EXPECT_EQ(g->text(3, 1), "Edited title");
    EXPECT_TRUE(g->isEmpty(3, 2));
    EXPECT_EQ(g->rowData(3), "40|Energy|Default");
    EXPECT_FALSE(g->cellStyle(3, 1).bold);
    EXPECT_EQ(g->cellStyle(3, 3).borderTopWidth, 0);
    EXPECT_TRUE(g->cellStyle(4, 1).bold);
    EXPECT_EQ(g->text(4, 0), "1000");
    EXPECT_EQ(g->text(4, 1), "Requirements");
}

TEST(FlexRowStore, RowsAndColumnsComeAndGoWithTheirCells)
{
    auto g = grid(0);
    for (int i = 1; i <= 6; ++i) {
        g->addRow();
        writeLevelRow(*g, g->rows() - 1, i);
    }
    g->addRow();
    // A row put between shared ones, and one taken out.
    g->insertRowAt(3);
    EXPECT_TRUE(g->isEmpty(3, 1));
    g->setText(3, 1, "Inserted");
    g->removeRowAt(5);
    EXPECT_EQ(g->text(3, 1), "Inserted");
    EXPECT_EQ(g->text(4, 0), "3");
    EXPECT_EQ(g->text(5, 0), "5");
    // A column moved keeps its cells; a dropped column's cells do not come
    // back in the column that takes its place.
    g->moveColumn(3, 6);
    EXPECT_EQ(g->text(2, 6), "2.5");
    EXPECT_EQ(g->text(2, 3), "0");
    g->setCols(kCols - 1);
    g->setCols(kCols);
    for (int r = 1; r < g->rows(); ++r)
        EXPECT_TRUE(g->isEmpty(r, kCols - 1)) << r;
    EXPECT_EQ(g->text(2, 6), "2.5");
    g->setRows(2);
    EXPECT_EQ(g->rows(), 2);
    EXPECT_EQ(g->text(1, 1), "Requirements");
    g->addRow();
    EXPECT_TRUE(g->isEmpty(2, 1));
}

// Dropping a column of a long grid whose rows share their storage: the other
// cells stay, the rows go on sharing, and a column that takes the dropped
// one's place starts empty.
TEST(FlexRowStore, ADroppedColumnLeavesSharedRowsSharing)
{
    auto g = grid(0);
    for (int i = 1; i <= 500; ++i) {
        g->addRow();
        writeLevelRow(*g, g->rows() - 1, i);
    }
    g->addRow();
    const qint64 before = g->approximateBytes();
    g->moveColumn(6, kCols - 1);   // the column of -1234.5678 goes last, then away
    g->setCols(kCols - 1);
    EXPECT_LT(g->approximateBytes(), before + 4096);
    for (int r = 1; r <= 500; ++r) {
        ASSERT_EQ(g->text(r, 0), QString::number(r));
        ASSERT_EQ(g->text(r, 3), "2.5");
        ASSERT_EQ(g->text(r, 1), "Requirements");
        ASSERT_TRUE(g->cellStyle(r, 1).bold);
    }
    g->setCols(kCols);
    for (int r = 1; r <= 500; ++r) {
        ASSERT_TRUE(g->isEmpty(r, kCols - 1));
        ASSERT_EQ(g->cellStyle(r, kCols - 1).borderTopWidth, 0);
    }
    // One row edited afterwards leaves the others as they were.
    g->setNumber(7, 3, 8);
    EXPECT_EQ(g->text(8, 3), "2.5");
}
