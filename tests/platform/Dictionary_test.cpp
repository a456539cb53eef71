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

// A small dictionary searches in order; one that grows past a few keys
// switches to hashed look-ups. Every size on either side gives the same answers.
TEST(Dictionary, SmallAndLargeLookupsAgree)
{
    for (int n : {1, 2, 8, 9, 10, 40}) {
        Dictionary<QString, int> d;
        for (int i = 0; i < n; ++i)
            d.Add(QString::number(i), i);
        EXPECT_THROW(d.Add(QString::number(n - 1), 0), std::logic_error) << n;
        d.Remove(QString::number(0));
        EXPECT_FALSE(d.Exists("0")) << n;
        for (int i = 1; i < n; ++i) {
            EXPECT_TRUE(d.Exists(QString::number(i))) << n;
            EXPECT_EQ(d.Item(QString::number(i)), i) << n;
        }
        d.Set("0", 99);  // back, at the end
        EXPECT_EQ(d.Keys().back(), "0");
        EXPECT_EQ(d.Item("0"), 99);
        EXPECT_EQ(d.Count(), n);
        // Emptied and refilled past the threshold.
        for (const QString &k : d.Keys())
            d.Remove(k);
        EXPECT_EQ(d.Count(), 0);
        for (int i = 0; i < 12; ++i)
            d.Add(QString("k%1").arg(i), i);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(d.Item(QString("k%1").arg(i)), i) << n;
        EXPECT_FALSE(d.Exists("0"));
    }
}

// TryAdd adds a new key and leaves an existing one as it was, on either side
// of the hashing threshold; a reserved dictionary answers as a grown one.
TEST(Dictionary, TryAddKeepsTheFirstValueAndReserveChangesNoAnswer)
{
    for (int reserve : {0, 4, 100}) {
        Dictionary<QString, int> d;
        d.Reserve(reserve);
        for (int i = 0; i < 20; ++i) {
            EXPECT_TRUE(d.TryAdd(QString::number(i), i)) << reserve;
            EXPECT_FALSE(d.TryAdd(QString::number(i / 2), -1)) << reserve;
        }
        EXPECT_EQ(d.Count(), 20);
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(d.Item(QString::number(i)), i) << reserve;
        EXPECT_EQ(d.Keys().front(), "0");
        EXPECT_EQ(d.Keys().back(), "19");
        d.Remove("5");
        EXPECT_TRUE(d.TryAdd("5", 55));
        EXPECT_EQ(d.Keys().back(), "5");
        EXPECT_THROW(d.Add("5", 0), std::logic_error);
        EXPECT_EQ(d.Item("5"), 55);
    }
}
