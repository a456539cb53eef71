/*
 * Tests that SmallVector<QString, 3> keeps its elements through copies, moves, assignments, growth
 * and clear. The sizes 0, 2, 3, 4 and 40 cover empty, below, at, just past and far past the 3
 * given as its template size.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "platform/SmallVector.h"

namespace {

QStringList items(const SmallVector<QString, 3> &v)
{
    QStringList out;
    for (const QString &s : v)
        out << s;
    return out;
}

} // namespace

// Inside itself or on the heap, a copy, a move and a growth keep every element.
TEST(SmallVector, KeepsItsElementsThroughCopiesMovesAndGrowth)
{
    for (int n : {0, 2, 3, 4, 40}) {
        SmallVector<QString, 3> v;
        QStringList expected;
        for (int i = 0; i < n; ++i) {
            v.push_back(QString("item %1").arg(i));
            expected << QString("item %1").arg(i);
        }
        if (n > 0)
            v.push_back(v[0]);   // an element of its own, across a growth
        if (n > 0)
            expected << expected[0];
        EXPECT_EQ(items(v), expected) << n;
        SmallVector<QString, 3> copy(v);
        SmallVector<QString, 3> moved(std::move(copy));
        EXPECT_EQ(items(moved), expected) << n;
        // The copy that was moved from is expected to be empty.
        EXPECT_TRUE(copy.empty());
        SmallVector<QString, 3> assigned;
        assigned.push_back("old");
        // Assigning over a vector that holds "old" replaces its contents entirely.
        assigned = moved;
        EXPECT_EQ(items(assigned), expected) << n;
        assigned = std::move(moved);
        EXPECT_EQ(items(assigned), expected) << n;
        assigned.clear();
        EXPECT_TRUE(assigned.empty());
        assigned.push_back("again");
        EXPECT_EQ(items(assigned), QStringList{"again"});
        // With a single element, at(1) is out of range and throws std::out_of_range.
        EXPECT_THROW(assigned.at(1), std::out_of_range);
    }
}
