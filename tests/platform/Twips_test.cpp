/*
 * Checks conversions between twips and pixels at 1440 twips per logical inch of the primary
 * screen, both ways and on each axis. Values survive a round trip, negative ones included. Layout
 * sizes grow with a wide layout font, while screen positions keep the plain scale.
 */
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>
#include <QFont>

#include "platform/Twips.h"

TEST(Twips, FourteenHundredFortyPerLogicalInch)
{
    const QScreen *sc = QGuiApplication::primaryScreen();
    ASSERT_NE(sc, nullptr);
    const double dpi = sc->logicalDotsPerInchX();
    EXPECT_DOUBLE_EQ(Twips::TwipsPerPixelX(sc), 1440.0 / dpi);
    EXPECT_EQ(Twips::ToPixelsX(1440, sc), qRound(dpi));
    // FromPixelsX rounds; at 96 dpi, 96 px gives 96 × 1440 / 96 = 1440 twips.
    EXPECT_EQ(Twips::FromPixelsX(qRound(dpi), sc), qRound(qRound(dpi) * 1440.0 / dpi));
    for (int px : {0, 1, 17, 640, 1920, -35})
        EXPECT_EQ(Twips::ToPixelsX(Twips::FromPixelsX(px, sc), sc), px);
    for (int px : {0, 1, 17, 480, 1080, -35})
        EXPECT_EQ(Twips::ToPixelsY(Twips::FromPixelsY(px, sc), sc), px);
}

TEST(Twips, At96DpiAPixelIsFifteenTwips)
{
    const QScreen *sc = QGuiApplication::primaryScreen();
    // Only at 96 dpi is a pixel exactly 1440 / 96 = 15 twips, so 100 px makes 1500 twips and 4500
    // twips make 300 px.
    if (qRound(sc->logicalDotsPerInchX()) != 96)
        GTEST_SKIP() << "screen is not at 96 dpi";
    EXPECT_EQ(Twips::FromPixelsX(100, sc), 1500);
    EXPECT_EQ(Twips::ToPixelsY(4500, sc), 300);
}

namespace {
// Restores the design scale after a test that lays out for a font.
struct LayoutFontGuard
{
    // Being a destructor, this runs even when an assertion ends the test early, so a failure never
    // leaves the wide font's scale in place for later tests.
    ~LayoutFontGuard()
    {
        QFont tiny = QGuiApplication::font();
        tiny.setPointSizeF(1);
        Twips::SetLayoutFont(tiny);
    }
};
} // namespace

TEST(Twips, TwipsGrowWithAFontWiderThanTheDesignFont)
{
    LayoutFontGuard guard;
    const QScreen *sc = QGuiApplication::primaryScreen();
    QFont narrow = QGuiApplication::font();
    narrow.setPointSizeF(4);
    QFont wide = QGuiApplication::font();
    wide.setPointSizeF(16);
    // A narrow font keeps the design sizes; a wide one scales by its letters and lines.
    EXPECT_DOUBLE_EQ(Twips::FontScaleX(narrow), 1.0);
    EXPECT_DOUBLE_EQ(Twips::FontScaleY(narrow), 1.0);
    EXPECT_GT(Twips::FontScaleX(wide), 1.5);
    EXPECT_GT(Twips::FontScaleY(wide), 1.5);

    const int before = Twips::ToPixelsX(3000, sc);
    const int beforeY = Twips::ToPixelsY(3000, sc);
    Twips::SetLayoutFont(wide);
    EXPECT_DOUBLE_EQ(Twips::ScaleX(), Twips::FontScaleX(wide));
    // The pixel results are rounded integers, so they can differ from the scaled value by up to
    // one.
    EXPECT_NEAR(Twips::ToPixelsX(3000, sc), before * Twips::ScaleX(), 1.0);
    EXPECT_NEAR(Twips::ToPixelsY(3000, sc), beforeY * Twips::ScaleY(), 1.0);
    // Stored twips read back to the same pixels under the same font.
    for (int px : {0, 1, 17, 640, 1920})
        EXPECT_EQ(Twips::ToPixelsX(Twips::FromPixelsX(px, sc), sc), px);
    for (int px : {0, 1, 17, 480, 1080})
        EXPECT_EQ(Twips::ToPixelsY(Twips::FromPixelsY(px, sc), sc), px);

    // A place on the screen stays where it is.
    EXPECT_EQ(Twips::ScreenToPixelsX(15000, sc), qRound(15000 * sc->logicalDotsPerInchX() / 1440));
    EXPECT_EQ(Twips::ScreenFromPixelsY(Twips::ScreenToPixelsY(9000, sc), sc), Twips::ScreenFromPixelsY(qRound(9000 * sc->logicalDotsPerInchY() / 1440), sc));

    // Setting the narrow font again returns the scale to 1, and the pixels to their earlier value.
    Twips::SetLayoutFont(narrow);
    EXPECT_EQ(Twips::ToPixelsX(3000, sc), before);
}
