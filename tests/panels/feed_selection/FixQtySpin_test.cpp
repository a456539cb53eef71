/*
 * Checks that a FixQtySpin accepts every typed test number with either decimal separator: the
 * parsed value equals the number, and the text shows it with the separator that was typed.
 */
#include <gtest/gtest.h>

#include "panels/feed_selection/FixQtySpin.h"
#include "support/TypedNumbers.h"

TEST(FixQtySpin, TypedQuantitiesTakeEitherSeparatorAsTheDecimalOne)
{
    // The quantity field keeps its own decimals.
    ruvtest::TypeEveryNumber<FixQtySpin>(std::nullopt,
        [](ruvtest::TypingWindow<FixQtySpin> &f, const ruvtest::TypedNumber &n, const QString &point) {
            ASSERT_TRUE(f.spin->Number());
            EXPECT_DOUBLE_EQ(*f.spin->Number(), n.value);
            EXPECT_EQ(f.spin->Text(), QString::number(n.value).replace(".", point));
        });
}
