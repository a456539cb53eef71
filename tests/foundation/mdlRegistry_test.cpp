/*
 * Tests the settings wrapper that offers registry-style calls over an INI QSettings store. It
 * covers reading with and without a default, typed writes, nested sections named with backslashes,
 * existence checks, deletes, and the file written on flush. Each test starts from cleared
 * settings, and raw() opens the same store directly, so a test can check or plant what lies under
 * the wrapper.
 */
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

#include "foundation/mdlRegistry.h"
#include "platform/Failure.h"
#include "support/TestEnv.h"

using namespace mdlRegistry;

namespace {

// The application name passed as the first argument of every registry call.
const QString App = "Ruvanta";

class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { ruvtest::TestEnv::clearSettings(); }
    // Opens the store the wrapper uses, by INI format, user scope and the two names, bypassing the
    // wrapper.
    QSettings raw() { return QSettings(QSettings::IniFormat, QSettings::UserScope, "Tarnholm", "Ruvanta"); }
};

TEST_F(RegistryTest, ReadWithDefaultWritesTheDefaultBackAsText)
{
    EXPECT_FALSE(RegValueExists(App, "Preferences", "Language"));
    // Reading a missing value with a default returns the default and also stores it as text.
    EXPECT_EQ(GetRegValue(App, "Preferences", "Language", "French"), "French");
    EXPECT_TRUE(RegValueExists(App, "Preferences", "Language"));
    EXPECT_EQ(raw().value("Preferences/Language").toString(), "French");
    // From then on the stored text is returned, not the default.
    SaveRegValue(App, "Preferences", "Language", "English");
    EXPECT_EQ(GetRegValue(App, "Preferences", "Language", "French"), "English");
}

TEST_F(RegistryTest, ReadWithoutDefaultOnMissingValueGivesEmptyTextAndWritesNothing)
{
    EXPECT_EQ(GetRegValue(App, "Paths and Files", "ApplicationPath"), "");
    EXPECT_FALSE(RegValueExists(App, "Paths and Files", "ApplicationPath"));
}

TEST_F(RegistryTest, NestedSectionsAndTypes)
{
    // Backslash-separated sections become nested groups; REG_SZ stores the number as text and
    // REG_DWORD as an integer.
    SaveRegValue(App, "Animal\\Adjusters\\Lamb\\Maint", "E", 105, REG_SZ);
    SaveRegValue(App, "Animal\\Adjusters\\Lamb\\Maint", "Count", 5, REG_DWORD);
    EXPECT_EQ(GetRegValue(App, "Animal\\Adjusters\\Lamb\\Maint", "E"), "105");
    EXPECT_EQ(GetRegValue(App, "Animal\\Adjusters\\Lamb\\Maint", "Count"), "5");  // integer reads as its digits
    QVariant v;
    // The raw query returns a status code and puts the stored value in v; the DWORD comes back as
    // an int.
    EXPECT_EQ(QueryRegValueEx(RegKey{App, "Animal\\Adjusters\\Lamb\\Maint"}, "Count", v), ERROR_SUCCESS);
    EXPECT_EQ(v.typeId(), QMetaType::Int);
    EXPECT_EQ(QueryRegValueEx(RegKey{App, "Animal\\Adjusters\\Lamb\\Maint"}, "Nope", v), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(RegKeyExists(App, "Animal\\Adjusters\\Lamb\\Maint"));
    // A parent section exists as soon as one of its subsections does.
    EXPECT_TRUE(RegKeyExists(App, "Animal\\Adjusters"));
    EXPECT_FALSE(RegKeyExists(App, "Animal\\Adjusters\\Ewe"));
}

TEST_F(RegistryTest, ValueOfAnotherTypeReadsEmptyAndIsNotOverwritten)
{
    {
        QSettings s = raw();
        // A byte array is not a type the wrapper reads as a value.
        s.setValue("Results/Main", QByteArray("\x01\x02", 2));
    }
    QVariant v = "unchanged";
    // The query reports another type and leaves v as it was.
    EXPECT_EQ(QueryRegValueEx(RegKey{App, "Results"}, "Main", v), ERROR_OTHER_TYPE);
    EXPECT_EQ(v.toString(), "unchanged");
    // Unlike a missing value, a value of another type gives empty text and the default is neither
    // returned nor written.
    EXPECT_EQ(GetRegValue(App, "Results", "Main", "default"), "");
    EXPECT_FALSE(RegValueExists(App, "Results", "Main"));
    EXPECT_EQ(raw().value("Results/Main").toByteArray(), QByteArray("\x01\x02", 2));
}

TEST_F(RegistryTest, NumbersAreStoredLocaleNeutral)
{
    // 1.5 is stored and read back with a dot, whatever decimal separator the locale uses.
    EXPECT_EQ(GetRegValue(App, "Boundaries", "CaPMin", 1.5), "1.5");
    SaveRegValue(App, "Boundaries", "CaPMax", 6.25);
    EXPECT_EQ(GetRegValue(App, "Boundaries", "CaPMax"), "6.25");
}

TEST_F(RegistryTest, EmptyTextIsAValue)
{
    // Empty text counts as a stored value, so the default is not used.
    SaveRegValue(App, "Preferences", "Empty", "");
    EXPECT_TRUE(RegValueExists(App, "Preferences", "Empty"));
    EXPECT_EQ(GetRegValue(App, "Preferences", "Empty", "default"), "");
}

TEST_F(RegistryTest, TestsCreateNothingAndDeletesOfMissingNamesChangeNothing)
{
    // Existence checks on missing paths must not create any group.
    EXPECT_FALSE(RegValueExists(App, "Nowhere\\Deep", "X"));
    EXPECT_FALSE(RegKeyExists(App, "Nowhere\\Deep"));
    EXPECT_FALSE(RegKeyExists(App, "Nowhere"));
    SaveRegValue(App, "Results\\Energy", "Cols", "a|b");
    DeleteRegValue(App, "Results\\Energy", "Missing");
    DeleteRegValue(App, "Missing\\Section", "Missing");
    DeleteRegKey(App, "Results", "Missing");
    DeleteRegKey(App, "Missing", "Missing");
    EXPECT_EQ(GetRegValue(App, "Results\\Energy", "Cols"), "a|b");
    // Only the one group written exists, so neither the checks nor the deletes of missing names
    // added anything.
    EXPECT_TRUE(raw().childGroups() == QStringList{"Results"});
}

TEST_F(RegistryTest, DeleteValueAndKey)
{
    SaveRegValue(App, "Results\\Energy", "Cols", "a|b");
    SaveRegValue(App, "Results\\Energy", "Widths", "1|2");
    SaveRegValue(App, "Results\\Protein", "Cols", "c");
    DeleteRegValue(App, "Results\\Energy", "Widths");
    EXPECT_FALSE(RegValueExists(App, "Results\\Energy", "Widths"));
    EXPECT_TRUE(RegValueExists(App, "Results\\Energy", "Cols"));
    // Deleting a key removes the subsection with all its values; its sibling stays.
    DeleteRegKey(App, "Results", "Energy");
    EXPECT_FALSE(RegKeyExists(App, "Results\\Energy"));
    EXPECT_FALSE(RegValueExists(App, "Results\\Energy", "Cols"));
    EXPECT_TRUE(RegValueExists(App, "Results\\Protein", "Cols"));
}

TEST_F(RegistryTest, DwordWriteOfTextThatIsNoNumberFailsInTheCaller)
{
    // The write throws Failure to the caller and stores nothing.
    EXPECT_THROW(SaveRegValue(App, "X", "N", "abc", REG_DWORD), Failure);
    EXPECT_FALSE(RegValueExists(App, "X", "N"));
    // Any other type writes nothing.
    SaveRegValue(App, "X", "N", "abc", 3);
    EXPECT_FALSE(RegValueExists(App, "X", "N"));
}

TEST_F(RegistryTest, TextThatLooksSpecialRoundTrips)
{
    // Texts an INI store could read back differently: a value in QSettings' @ByteArray form, a
    // comma, backslashes, an accented letter and outer spaces.
    const QStringList texts = {"@ByteArray(dword:5)", "a, b", "C:\\Data\\", "Proc\u00e9dure", " spaced "};
    for (const QString &t : texts) {
        SaveRegValue(App, "Preferences", "T", t);
        EXPECT_EQ(GetRegValue(App, "Preferences", "T"), t);
    }
}

} // namespace

namespace {

TEST_F(RegistryTest, FlushWritesTheValuesToTheUsersIniFile)
{
    SaveRegValue(App, "Paths and Files", "Rations", "/home/u/rations/");
    // Flush writes the store to disk before the file is read below.
    Flush();
    const QString file = QSettings(QSettings::IniFormat, QSettings::UserScope, "Tarnholm", "Ruvanta").fileName();
    // The file must lie under the test environment's root folder, not in the user's own settings.
    EXPECT_TRUE(file.startsWith(ruvtest::TestEnv::root())) << file.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // QSettings writes the spaces of a group name as %20 in the INI file.
    EXPECT_TRUE(text.contains("[Paths%20and%20Files]")) << text.toStdString();
    EXPECT_TRUE(text.contains("Rations=/home/u/rations/")) << text.toStdString();
}

} // namespace
