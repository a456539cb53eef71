#include <gtest/gtest.h>

#include "platform/Dictionary.h"

TEST(Dictionary, KeepsInsertionOrderThroughRemovalsAndCompaction)
{
    Dictionary<QString, int> d;
    for (int i = 0; i < 100; ++i)
        d.Add(QString::number(i), i);
    for (int i = 0; i < 100; i += 3)
        d.Remove(QString::number(i));
    for (int i = 0; i < 100; i += 3)
        EXPECT_FALSE(d.Exists(QString::number(i)));
    int expected = 1;
    for (const auto &kv : d) {
        if (expected % 3 == 0)
            ++expected;
        EXPECT_EQ(kv.second, expected);
        EXPECT_EQ(d.Item(kv.first), expected);
        ++expected;
    }
    EXPECT_EQ(d.Count(), 66);
    EXPECT_EQ(d.at(0).second, 1);
    d.Set("new", 7);
    EXPECT_EQ(d.Keys().back(), "new");
}

TEST(Dictionary, DuplicateAddAndMissingKeyFail)
{
    Dictionary<QString, int> d;
    d.Add("a", 1);
    EXPECT_THROW(d.Add("a", 2), std::logic_error);
    EXPECT_THROW(d.Item("b"), std::out_of_range);
    EXPECT_THROW(d.Remove("b"), std::out_of_range);
    EXPECT_FALSE(d.value("b").has_value());
}
