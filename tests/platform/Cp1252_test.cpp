/*
 * Checks the Cp1252 codec both ways. All 256 byte values decode to one character each and encode
 * back unchanged, and single bytes map to and from fixed code points. Characters the code page
 * cannot hold encode to a replacement byte, '?' unless another is given.
 */
#include <gtest/gtest.h>

#include "platform/Cp1252.h"

TEST(Cp1252, EveryByteDecodesAndEncodesBack)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = Cp1252::decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Cp1252::encode(text), all);
    EXPECT_TRUE(Cp1252::canEncode(text));
}

TEST(Cp1252, UpperHalfDiffersFromLatin1)
{
    const std::pair<unsigned char, char16_t> cases[] = {
        {0x80, 0x20AC}, {0x85, 0x2026}, {0x8C, 0x0152}, {0x92, 0x2019}, {0x93, 0x201C}, {0x96, 0x2013},
        {0x9C, 0x0153}, {0x9F, 0x0178}, {0x81, 0x0081}, {0xE9, 0x00E9}, {0xA0, 0x00A0}, {0x41, 0x0041},
    };
    // The last four pairs keep the byte's own value as the code point; the others map to a
    // different one.
    for (const auto &[byte, ch] : cases) {
        EXPECT_EQ(Cp1252::decode(QByteArray(1, char(byte))), QString(QChar(ch))) << int(byte);
        EXPECT_EQ(Cp1252::encode(QString(QChar(ch))), QByteArray(1, char(byte))) << int(byte);
    }
}

TEST(Cp1252, CharactersOutsideThePageBecomeTheReplacement)
{
    EXPECT_EQ(Cp1252::encode(QStringLiteral("a\u0100b\u4E2D")), QByteArray("a?b?"));
    // A character beyond the basic plane is one replacement, not two.
    EXPECT_EQ(Cp1252::encode(QStringLiteral("x\U0001F411y"), '_'), QByteArray("x_y"));
    EXPECT_FALSE(Cp1252::canEncode(QStringLiteral("\u0100")));
}
