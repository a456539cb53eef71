/*
 * Checks the organization and application names that the test program's start-up sets.
 */
#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(Smoke, ApplicationNamesAreSet)
{
    EXPECT_EQ(QCoreApplication::organizationName(), "Tarnholm");
    EXPECT_EQ(QCoreApplication::applicationName(), "Ruvanta");
}
