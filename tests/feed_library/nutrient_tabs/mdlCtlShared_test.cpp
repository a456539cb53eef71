#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include "feed_library/nutrient_tabs/mdlCtlShared.h"
#include "platform/FlexGrid.h"
#include "support/LocaleScope.h"

using namespace mdlCtlShared;

namespace {

using ruvtest::LocaleScope;

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kFrench(QLocale::French, QLocale::France);

} // namespace

TEST(NutrientGrid, LayoutAndLooks)
{
    LocaleScope locale(kEnglish);
    FlexGrid g;
    InitGrid(4, g);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.Cols(), 5);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 2);
    const int widths[] = {2200, 600, 1000, 1000, 1000};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(g.ColWidth(c), widths[c]) << c;
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(g.RowHeight(r), 400) << r;
    EXPECT_EQ(g.ColAlignment(ColDM), Qt::AlignCenter);
    EXPECT_TRUE(g.CellBold(0, ColDM));
    EXPECT_TRUE(g.CellBold(0, ColAsFed));
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), ColAsFed);
    EXPECT_TRUE(g.Editable());
    // The dry-matter cell has a line under it and one towards the as-fed cell, which has only the one under it.
    const FlexCellStyle dm = g.gridModel()->cellStyle(2, ColDM);
    const FlexCellStyle asFed = g.gridModel()->cellStyle(2, ColAsFed);
    EXPECT_EQ(dm.borderBottomWidth, 1);
    EXPECT_EQ(dm.borderRightWidth, 1);
    EXPECT_EQ(asFed.borderBottomWidth, 1);
    EXPECT_EQ(asFed.borderRightWidth, 0);

    RefreshDisplayLocked(g);
    EXPECT_FALSE(g.Editable());
    const QColor locked = g.gridModel()->cellStyle(1, ColDM).backColor;
    RefreshDisplayEdit(g);
    EXPECT_TRUE(g.Editable());
    const QColor edit = g.gridModel()->cellStyle(1, ColAsFed).backColor;
    EXPECT_NE(locked, edit);
    EXPECT_EQ(edit, QGuiApplication::palette().color(QPalette::Base));
    // Labels, units and headings keep the button face whatever the look.
    EXPECT_EQ(g.gridModel()->cellStyle(2, ColUnit).backColor, g.gridModel()->cellStyle(0, ColDM).backColor);
    EXPECT_NE(g.gridModel()->cellStyle(2, ColUnit).backColor, edit);
}

TEST(NutrientGrid, AfterEditKeepsTheDryMatterCellTheMasterValue)
{
    struct Case
    {
        const char *locale;
        double dmPerc;
        int col;            // the cell typed into
        const char *typed;
        const char *dm;     // texts of the two cells afterwards
        const char *asFed;
    };
    const Case cases[] = {
        {"en", 80, ColDM, "12.3", "12.30", "9.84"},
        // An as-fed figure keeps its text; the column format shows it with two decimals.
        {"en", 80, ColAsFed, "10", "12.50", "10"},
        // The as-fed value comes from the rounded dry-matter value (1.01 x 0.4, not 1.014 x 0.4).
        {"en", 40, ColDM, "1.014", "1.01", "0.40"},
        {"en", 88, ColDM, "-2", "-2.00", "-1.76"},
        {"fr", 80, ColDM, "12,3", "12,30", "9,84"},
        {"fr", 80, ColAsFed, "10", "12,50", "10"},
        // Text that is no number empties both cells, whichever was edited.
        {"en", 80, ColDM, "", "", ""},
        {"en", 80, ColAsFed, "", "", ""},
        {"en", 80, ColDM, "-", "", ""},
        {"en", 80, ColAsFed, "-", "", ""},
        {"en", 80, ColDM, "1-2", "", ""},
        {"fr", 80, ColAsFed, "1-2", "", ""},
    };
    for (const Case &c : cases) {
        LocaleScope locale(QString::fromLatin1(c.locale) == "fr" ? kFrench : kEnglish);
        FlexGrid g;
        InitGrid(3, g);
        g.setColFormat(ColDM, ValueFormat);
        g.setColFormat(ColAsFed, ValueFormat);
        g.setTextMatrix(2, ColDM, "7.00");
        g.setTextMatrix(2, ColAsFed, "5.60");
        g.setTextMatrix(2, c.col, QString::fromUtf8(c.typed));
        g.setRow(2);
        g.setCol(c.col);
        GridAfterEdit(c.dmPerc, g);
        const QString what = QString("%1 %2 in col %3").arg(c.locale, c.typed).arg(c.col);
        EXPECT_EQ(g.TextMatrix(2, ColDM), QString::fromUtf8(c.dm)) << what.toStdString();
        EXPECT_EQ(g.TextMatrix(2, ColAsFed), QString::fromUtf8(c.asFed)) << what.toStdString();
        if (c.col == ColAsFed && *c.asFed)
            EXPECT_EQ(g.DisplayText(2, ColAsFed), QLocale().toString(10.0, 'f', 2)) << what.toStdString();
    }
}

TEST(NutrientGrid, KeyPressFilterTakesDigitsMinusAndOneSeparator)
{
    struct Case
    {
        QChar separator;
        const char *text;   // what the character is typed into
        int key;
        int gives;          // 0: dropped
    };
    // Either '.' or ',' is the decimal separator and goes in as the locale's
    // own: dropping the other one would join the digits around it, so 150,75
    // typed under a '.' locale used to be kept as 15075.
    const Case cases[] = {
        {'.', "12", '.', '.'},
        {'.', "12", ',', '.'},
        {'.', "1.2", '.', 0},       // a second separator
        {'.', "1.2", ',', 0},
        {'.', "", '7', '7'},
        {'.', "1", 'a', 0},
        {'.', "1", 'E', 0},
        {'.', "1", ' ', 0},
        {'.', "1", 8, 8},           // backspace
        {'.', "1", 13, 13},         // enter
        {'.', "1", 27, 0},          // escape
        {'.', "1", 9, 0},           // other control characters
        {',', "12", '.', ','},
        {',', "12", ',', ','},
        {',', "1,2", ',', 0},
        {',', "1,2", '.', 0},
        {',', "-", '-', '-'},       // minus signs pass anywhere, any number of times
        {',', "1-", '-', '-'},
    };
    for (const Case &c : cases) {
        const int got = ValidateKeyAsciiNumeric(QString::fromLatin1(c.text), c.key, c.separator);
        EXPECT_EQ(got, c.gives) << "'" << c.text << "' + " << c.key << " with " << c.separator.toLatin1();
    }
    // Without a separator given, the user's locale decides.
    LocaleScope locale(kFrench);
    EXPECT_EQ(ValidateKeyAsciiNumeric("1", ','), ',');
    EXPECT_EQ(ValidateKeyAsciiNumeric("1", '.'), ',');
}

TEST(NutrientGrid, KeyDownFilterPassesOnlyEditingKeys)
{
    const int pass[] = {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right,
                        Qt::Key_Home, Qt::Key_End, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_F1,
                        Qt::Key_Return, Qt::Key_Enter};
    for (int k : pass)
        EXPECT_EQ(ValidateKeyCodeNumeric(k), k) << k;
    // Characters are decided by the key-press filter; everything else is dropped.
    const int drop[] = {Qt::Key_0, Qt::Key_Minus, Qt::Key_Period, Qt::Key_A, Qt::Key_Escape, Qt::Key_F2,
                        Qt::Key_PageUp, Qt::Key_Insert, Qt::Key_Space};
    for (int k : drop)
        EXPECT_EQ(ValidateKeyCodeNumeric(k), 0) << k;
}

TEST(NutrientGrid, ValueChecksWithInclusiveBounds)
{
    struct Case
    {
        bool mandatory;
        const char *text;
        double min, max;
        bool valid;
    };
    const Case cases[] = {
        {false, "", 0, 100, true},
        {false, "   ", 0, 100, true},
        {false, "0", 0, 100, true},
        {false, "100", 0, 100, true},
        {false, "100.01", 0, 100, false},
        {false, "-0.01", 0, 100, false},
        {false, "abc", 0, 100, false},
        {false, "1-2", 0, 100, false},
        {true, "", 0.01, 10, false},
        {true, "  ", 0.01, 10, false},
        {true, "0", 0.01, 10, false},
        {true, "0.01", 0.01, 10, true},
        {true, "10", 0.01, 10, true},
        {true, "10.01", 0.01, 10, false},
        {true, "x", 0.01, 10, false},
    };
    for (const Case &c : cases) {
        const QString t = QString::fromLatin1(c.text);
        const bool got = c.mandatory ? ValidMandatoryNumeric(t, c.min, c.max) : ValidFacultativeNumeric(t, c.min, c.max);
        EXPECT_EQ(got, c.valid) << (c.mandatory ? "mandatory '" : "optional '") << c.text << "'";
    }
    // An absent number, and bounds not given.
    EXPECT_TRUE(ValidFacultativeNumeric(OptDouble(), 0.0, 100.0));
    EXPECT_FALSE(ValidMandatoryNumeric(OptDouble(), 0.0, 100.0));
    EXPECT_TRUE(ValidMandatoryNumeric(OptDouble(-1e9)));
    EXPECT_FALSE(ValidFacultativeNumeric(OptDouble(-0.5), 0.0));
    // The user's separator reads as a number.
    LocaleScope locale(kFrench);
    EXPECT_TRUE(ValidMandatoryNumeric(QStringLiteral("0,01"), 0.01, 10.0));
    EXPECT_FALSE(ValidMandatoryNumeric(QStringLiteral("10,01"), 0.01, 10.0));

    EXPECT_FALSE(ValidMandatoryAlpha("   "));
    EXPECT_FALSE(ValidMandatoryAlpha(""));
    EXPECT_TRUE(ValidMandatoryAlpha(" a "));
}
