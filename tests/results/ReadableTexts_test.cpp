// Laid out for the font in use (as the program does at start-up), the French
// boundaries dialog, the results headings and the filter list show each text
// whole, in metric and in US units.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

#include <array>
#include <memory>

#include "foundation/clsGlobal.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "platform/Twips.h"
#include "results/ResultsGridLayout.h"
#include "results/clsBoundaries.h"
#include "results/ctlNRCGridRation.h"
#include "results/frmBoundaries.h"
#include "support/TestEnv.h"

namespace {

const char *kTabKeys[] = {"Main", "Energy", "Protein", "Mineral", "Oligo", "Vitamin"};

// The width a caption takes on screen (a mnemonic's "&" is not drawn).
int textWidth(const QFont &font, QString text)
{
    text.remove(QLatin1Char('&'));
    return QFontMetrics(font).horizontalAdvance(text);
}

class ReadableTexts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ruvtest::TestEnv::clearSettings();
        clsGlobal().setLanguage("French");
        Twips::SetLayoutFont(QApplication::font());
    }
    void TearDown() override
    {
        if (frmBoundaries *f = frmBoundaries::Current())
            f->close();
        QApplication::processEvents();
        // Back to the design scale for the other tests of the program.
        QFont tiny = QApplication::font();
        tiny.setPointSizeF(1);
        Twips::SetLayoutFont(tiny);
    }
};

TEST_F(ReadableTexts, BoundariesDialogInFrench)
{
    QObject caller;
    clsBoundaries b;
    b.setCallerForm(&caller);
    b.Show();
    frmBoundaries *f = frmBoundaries::Current();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lblNutrient(1)->text(), QString::fromUtf8("Bornes de PROTÉINE des rations"));
    int checked = 0;
    for (const QLabel *l : f->findChildren<QLabel *>()) {
        if (l->text().isEmpty())
            continue;
        EXPECT_LE(textWidth(l->font(), l->text()), l->contentsRect().width()) << l->text().toStdString();
        EXPECT_LE(l->geometry().right(), f->width()) << l->text().toStdString();
        ++checked;
    }
    for (const QAbstractButton *btn : f->findChildren<QAbstractButton *>()) {
        // A button or check box wants room for its text, its frame or box and margins.
        EXPECT_LE(btn->sizeHint().width(), btn->width()) << btn->text().toStdString();
        EXPECT_LE(btn->geometry().right(), f->width()) << btn->text().toStdString();
        ++checked;
    }
    EXPECT_GE(checked, 17);  // 11 labels, 4 check boxes, 5 buttons, less the unit labels' repeats
}

TEST_F(ReadableTexts, ResultsHeadingsFitTheirDefaultColumns)
{
    for (const char *units : {"Metric", "US"}) {
        clsGlobal g;
        g.setUnitFeedQty(units);
        g.setUnitNutrientQty(units);
        std::array<std::unique_ptr<FlexGrid>, 6> grids;
        for (int i = 0; i < 6; ++i) {
            grids[size_t(i)] = std::make_unique<FlexGrid>();
            grids[size_t(i)]->setTag(kTabKeys[i]);
        }
        ResultsGridLayout layout([&](int i) { return i >= 1 && i <= 6 ? grids[size_t(i - 1)].get() : nullptr; });
        for (int i = 1; i <= 6; ++i) {
            FlexGrid &grid = *grids[size_t(i - 1)];
            grid.Clear();
            layout.LayoutLoadGrid(i);
            layout.InitGridResults(i);
            ASSERT_GT(grid.Cols(), 2) << kTabKeys[i - 1];
            for (int c = 1; c < grid.Cols(); ++c) {
                const int room = FlexGrid::twipsToPixels(grid.ColWidth(c)) - 4;  // a cell's inner margins
                for (int row = 0; row < 2; ++row) {
                    const QString text = grid.TextMatrix(row, c);
                    QFont font = grid.font();
                    // Names: bold, 16 points over the feeds, 8 elsewhere; units: the grid's font.
                    if (row == 0) {
                        font.setBold(true);
                        font.setPointSize(c == 1 ? 16 : 8);
                    }
                    EXPECT_LE(textWidth(font, text), room)
                        << units << " " << kTabKeys[i - 1] << " " << text.toStdString();
                }
            }
        }
    }
}

TEST_F(ReadableTexts, FilterListShowsEachEntryWhole)
{
    ctlNRCGridRation panel;
    ImageCombo *list = panel.cboFilters();
    ASSERT_EQ(list->ItemCount(), 5);
    EXPECT_EQ(list->ItemText(3), QString::fromUtf8("Afficher seulement les rations incluant tous les aliments sélectionnés"));
    // The closed box holds its longest entry.
    EXPECT_LE(list->sizeHint().width(), list->width());
}

} // namespace
