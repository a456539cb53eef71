#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include "platform/Twips.h"

TEST(Twips, FourteenHundredFortyPerLogicalInch)
{
    const QScreen *sc = QGuiApplication::primaryScreen();
    ASSERT_NE(sc, nullptr);
    const double dpi = sc->logicalDotsPerInchX();
    EXPECT_DOUBLE_EQ(Twips::TwipsPerPixelX(sc), 1440.0 / dpi);
    EXPECT_EQ(Twips::ToPixelsX(1440, sc), qRound(dpi));
    EXPECT_EQ(Twips::FromPixelsX(qRound(dpi), sc), qRound(qRound(dpi) * 1440.0 / dpi));
    for (int px : {0, 1, 17, 640, 1920, -35})
        EXPECT_EQ(Twips::ToPixelsX(Twips::FromPixelsX(px, sc), sc), px);
    for (int px : {0, 1, 17, 480, 1080, -35})
        EXPECT_EQ(Twips::ToPixelsY(Twips::FromPixelsY(px, sc), sc), px);
}

TEST(Twips, At96DpiAPixelIsFifteenTwips)
{
    const QScreen *sc = QGuiApplication::primaryScreen();
    if (qRound(sc->logicalDotsPerInchX()) != 96)
        GTEST_SKIP() << "screen is not at 96 dpi";
    EXPECT_EQ(Twips::FromPixelsX(100, sc), 1500);
    EXPECT_EQ(Twips::ToPixelsY(4500, sc), 300);
}
