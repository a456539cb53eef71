#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>

#include "platform/FlexGrid.h"
#include "platform/ReadableColors.h"

using ReadableColors::ContrastRatio;
using ReadableColors::ReadableOn;

TEST(ReadableColors, GreyedTextsMoveJustFarEnoughToBeRead)
{
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
    struct Case
    {
        QColor text, back;
        bool changes;
    };
    const Case cases[] = {
        {QColor(0xbe, 0xbe, 0xbe), QColor(0xc8, 0xc8, 0xc8), true},   // greyed text on a grey cell
        {QColor(0xbe, 0xbe, 0xbe), QColor(0xef, 0xef, 0xef), true},   // greyed label on a window
        {QColor(0x40, 0x40, 0x40), QColor(0x30, 0x30, 0x30), true},   // on a dark background: lighter
        {QColor(Qt::black), QColor(0xc8, 0xc8, 0xc8), false},         // already readable
        {QColor(Qt::red), QColor(Qt::white), true},                   // pure red reads at 4.0 only
    };
    for (const Case &c : cases) {
        const QColor r = ReadableOn(c.text, c.back);
        EXPECT_GE(ContrastRatio(r, c.back), ReadableColors::MinRatio) << c.text.name().toStdString();
        EXPECT_EQ(r != c.text, c.changes) << c.text.name().toStdString();
        // No further than needed: still lighter than black on a light background.
        if (c.changes && c.back.lightness() > 128)
            EXPECT_LT(ContrastRatio(r, c.back), 8.0) << c.text.name().toStdString();
    }
    QPalette p;
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xbe, 0xbe, 0xbe));
    p.setColor(QPalette::Disabled, QPalette::Window, QColor(0xef, 0xef, 0xef));
    ReadableColors::MakeDisabledTextsReadable(p);
    EXPECT_GE(ContrastRatio(p.color(QPalette::Disabled, QPalette::WindowText), p.color(QPalette::Disabled, QPalette::Window)),
              ReadableColors::MinRatio);
}

TEST(ReadableColors, ADisabledGridDrawsItsUnitTextsReadably)
{
    // A unit text on the grey of a requirement grid, the grid greyed as in the result mode.
    QPalette greyed = QApplication::palette();
    greyed.setColor(QPalette::Disabled, QPalette::Text, QColor(0xc0, 0xc0, 0xc0));
    const QColor back(0xc8, 0xc8, 0xc8);
    FlexGrid g;
    g.setPalette(greyed);
    g.setRows(1);
    g.setCols(1);
    g.setColWidth(0, 1500);
    g.setRowHeight(0, 400);
    g.setTextMatrix(0, 0, "(Mcal/lb)");
    g.setCellBackColor(0, 0, back);
    g.resize(200, 60);
    g.setEnabled(false);
    const QImage img = g.grab().toImage();
    double best = 1.0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.lightness() < back.lightness())
                best = std::max(best, ContrastRatio(c, back));
        }
    EXPECT_GE(best, ReadableColors::MinRatio - 0.05);
}
