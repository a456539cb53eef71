/*
 * Checks clsGlobal, which reads and writes each setting straight through the per-user INI store.
 * Each getter stores its default on its first read, numbers are stored locale-neutral, and
 * instances see each other's writes at once. GlobalTest clears the store before every test and
 * reads raw keys through stored(), which reports an absent key with a marker instead of an empty
 * string. The tests cover defaults, locale-derived values, per-animal adjusters, the boundary
 * reset, failures when parsing integers, folder paths, help and filter texts that depend on the
 * language, and saving and restoring window geometry in twips.
 */
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>

#include "foundation/clsGlobal.h"
#include "foundation/mdlRegistry.h"
#include "platform/Failure.h"
#include "platform/Twips.h"
#include "platform/VbFormat.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

namespace {

class GlobalTest : public ::testing::Test
{
protected:
    // Each test starts from an empty store, so a getter's first read is the one that writes its
    // default.
    void SetUp() override { ruvtest::TestEnv::clearSettings(); }
    static QString stored(const QString &key)
    {
        // Opens the INI scope that the tests compare against. A '/' in the key separates sections,
        // so 'Boundaries/CaPMin' is the value CaPMin in the section Boundaries. The marker tells a
        // key that was never written apart from one stored as empty text.
        QSettings s(QSettings::IniFormat, QSettings::UserScope, "Tarnholm", "Ruvanta");
        return s.contains(key) ? s.value(key).toString() : QStringLiteral("<missing>");
    }
};

// One row of the default table: a label for failure output, a reader that calls the getter, the
// raw key the read should write, and the default text it should return.
struct Setting
{
    const char *member;
    // Getters that return QString bind directly as member pointers. Integer getters are wrapped in
    // lambdas that format with QString::number, so every row compares as text.
    std::function<QString(const clsGlobal &)> read;
    const char *key;  // INI key: section path with '/', then the value name
    const char *def;
};

TEST_F(GlobalTest, EverySettingReadsItsDefaultAndWritesItBack)
{
    // A French locale measures in metric, so the three unit rows expect 'Metric' as their default.
    const QLocale metric(QLocale::French, QLocale::France);
    // The Adjuster key nests animal and stage as sections under Animal/Adjusters, and the nutrient
    // letter is the value name.
    const Setting settings[] = {
        {"DeactivateBoundaries", [](const clsGlobal &g) { return QString::number(g.DeactivateBoundaries()); },
         "Boundaries/DeactivateBoundaries", "0"},
        {"EnergyApply", &clsGlobal::EnergyApply, "Boundaries/EnergyApply", "1"},
        {"EnergyMin", &clsGlobal::EnergyMin, "Boundaries/EnergyMin", "90"},
        {"EnergyMax", &clsGlobal::EnergyMax, "Boundaries/EnergyMax", "150"},
        {"ProteinApply", &clsGlobal::ProteinApply, "Boundaries/ProteinApply", "1"},
        {"ProteinMin", &clsGlobal::ProteinMin, "Boundaries/ProteinMin", "90"},
        {"ProteinMax", &clsGlobal::ProteinMax, "Boundaries/ProteinMax", "150"},
        {"CaPApply", &clsGlobal::CaPApply, "Boundaries/CaPApply", "0"},
        {"CaPMin", &clsGlobal::CaPMin, "Boundaries/CaPMin", "1.5"},
        {"CaPMax", &clsGlobal::CaPMax, "Boundaries/CaPMax", "6"},
        {"FeedType", &clsGlobal::FeedType, "FeedLibrary/FeedType", "Forage"},
        {"FeedFilter", &clsGlobal::FeedFilter, "FeedLibrary/FeedFilter", "All"},
        {"SelectedBlendNRC", [](const clsGlobal &g) { return QString::number(g.SelectedBlendNRC()); },
         "FeedLibrary/SelectedBlend", "0"},
        {"AnimalID", &clsGlobal::AnimalID, "Animal/AnimalID", "Ewe"},
        {"StageID", &clsGlobal::StageID, "Animal/StageID", "Maint"},
        {"WeightID", &clsGlobal::WeightID, "Animal/WeightID", "W50"},
        {"IncludeNRCForage", &clsGlobal::IncludeNRCForage, "Preferences/Include/NRCForage", "1"},
        {"IncludeNRCEnergy", &clsGlobal::IncludeNRCEnergy, "Preferences/Include/NRCEnergy", "1"},
        {"IncludeNRCProtein", &clsGlobal::IncludeNRCProtein, "Preferences/Include/NRCProtein", "1"},
        {"IncludeNRCMineral", &clsGlobal::IncludeNRCMineral, "Preferences/Include/NRCMineral", "1"},
        {"IncludeMultiFeed", &clsGlobal::IncludeMultiFeed, "Preferences/Include/MultiFeed", "0"},
        {"UnitAnimalWeight", &clsGlobal::UnitAnimalWeight, "Preferences/Units/AnimalWeight", "Metric"},
        {"UnitFeedQty", &clsGlobal::UnitFeedQty, "Preferences/Units/FeedQty", "Metric"},
        {"UnitNutrientQty", &clsGlobal::UnitNutrientQty, "Preferences/Units/NutrientQty", "Metric"},
        {"Language", &clsGlobal::Language, "Preferences/Language", "French"},
        {"CurrentReqSys", &clsGlobal::CurrentReqSys, "Preferences/CurrentReqSys", "NRC"},
        {"TransitionOnFileOp", &clsGlobal::TransitionOnFileOp, "Preferences/TransitionOnFileOp", "ssCoverDown"},
        {"TransitionOnBalance", &clsGlobal::TransitionOnBalance, "Preferences/TransitionOnBalance",
         "ssRandomBarsHorizontal"},
        {"Expert", &clsGlobal::Expert, "Expert/Selected", "Brivo"},
        {"Adjuster", [](const clsGlobal &g) { return QString::number(g.Adjuster("E", "Lamb", "Maint")); },
         "Animal/Adjusters/Lamb/Maint/E", "100"},
    };
    // One instance serves all rows. For each row the key must be absent before the read, the read
    // must return the default, and the same default must be in the store afterwards.
    const clsGlobal g(metric);
    for (const Setting &s : settings) {
        EXPECT_EQ(stored(s.key), "<missing>") << s.member;
        EXPECT_EQ(s.read(g), s.def) << s.member;
        EXPECT_EQ(stored(s.key), s.def) << s.member;
    }
}

TEST_F(GlobalTest, LocaleValuesAndUnitDefaults)
{
    // A US locale yields the US system, '.' and '$'. The unit getters take the locale's system as
    // their default and store it, as the FeedQty key shows.
    const clsGlobal us(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.MesurmentSystem(), "US");
    EXPECT_EQ(us.DecimalSeparator(), ".");
    EXPECT_EQ(us.CurrencySymbol(), "$");
    EXPECT_EQ(us.UnitAnimalWeight(), "US");
    EXPECT_EQ(us.UnitFeedQty(), "US");
    EXPECT_EQ(us.UnitNutrientQty(), "US");
    EXPECT_EQ(stored("Preferences/Units/FeedQty"), "US");

    // Cleared so that the German instance does not pick up the 'US' units just stored.
    ruvtest::TestEnv::clearSettings();
    const clsGlobal de(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(de.MesurmentSystem(), "Metric");
    EXPECT_EQ(de.DecimalSeparator(), ",");
    EXPECT_EQ(de.CurrencySymbol(), QString::fromUtf8("€"));
    EXPECT_EQ(de.UnitNutrientQty(), "Metric");
    // The UK measures in metric here.
    EXPECT_EQ(clsGlobal(QLocale(QLocale::English, QLocale::UnitedKingdom)).MesurmentSystem(), "Metric");
    // A stored choice wins over the locale.
    EXPECT_EQ(clsGlobal(QLocale(QLocale::English, QLocale::UnitedStates)).UnitNutrientQty(), "Metric");
}

TEST_F(GlobalTest, NumbersStayReadableAcrossALocaleChange)
{
    // Under a comma locale the default is stored locale-neutral...
    clsGlobal de(QLocale(QLocale::German, QLocale::Germany));
    // '1.5' comes back with a point even under a German locale, so the default is not run through
    // locale formatting.
    EXPECT_EQ(de.CaPMin(), "1.5");
    EXPECT_EQ(stored("Boundaries/CaPMin"), "1.5");
    // ...a value typed as locale text is stored neutral too...
    de.setCaPMax(QStringLiteral("4,75"));
    // '4,75' is parsed as a German number, 4.75, and written back with a point.
    EXPECT_EQ(stored("Boundaries/CaPMax"), "4.75");
    // ...and text stored by older versions in either form reads as the same number.
    mdlRegistry::SaveRegValue("Ruvanta", "Boundaries", "EnergyMin", "92,5");
    // A US instance reads the comma text written through mdlRegistry, and VbFormat::CDbl turns
    // both forms into the same double. The CaPMax and CaPMin reads also see values stored through
    // the German instance.
    clsGlobal us(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_DOUBLE_EQ(VbFormat::CDbl(us.EnergyMin()), 92.5);
    EXPECT_DOUBLE_EQ(VbFormat::CDbl(us.CaPMax()), 4.75);
    EXPECT_DOUBLE_EQ(VbFormat::CDbl(de.CaPMin()), 1.5);
    // Numbers given as numbers.
    us.setProteinMax(145.5);
    EXPECT_EQ(us.ProteinMax(), "145.5");
    us.setEnergyApply(0);
    EXPECT_EQ(us.EnergyApply(), "0");
    // Text that is no number is stored as given.
    us.setEnergyMax(QStringLiteral("n/a"));
    EXPECT_EQ(us.EnergyMax(), "n/a");
}

TEST_F(GlobalTest, AdjustersAreKeptPerAnimalAndStage)
{
    clsGlobal g;
    // An adjuster that was never set reads as 100 and writes that 100 to the store.
    EXPECT_EQ(g.Adjuster("E", "Lamb", "Maint"), 100);
    EXPECT_EQ(stored("Animal/Adjusters/Lamb/Maint/E"), "100");
    // Setting Ewe/Lact/P affects only that triple. A fresh instance reads 110, while the same
    // nutrient for another animal or another stage keeps 100.
    g.setAdjuster("P", "Ewe", "Lact", 110);
    EXPECT_EQ(clsGlobal().Adjuster("P", "Ewe", "Lact"), 110);
    EXPECT_EQ(g.Adjuster("P", "Lamb", "Maint"), 100);
    EXPECT_EQ(g.Adjuster("P", "Ewe", "Maint"), 100);
    EXPECT_EQ(stored("Animal/Adjusters/Ewe/Lact/P"), "110");
}

TEST_F(GlobalTest, DeleteSettingBoundariesRestoresEveryDefault)
{
    clsGlobal g;
    // Every boundary value is moved off its default, and Language, which lives in another section,
    // serves as a control.
    g.setDeactivateBoundaries(1);
    g.setEnergyApply(0);
    g.setEnergyMin(80);
    g.setEnergyMax(200);
    g.setProteinApply(0);
    g.setProteinMin(70);
    g.setProteinMax(175);
    g.setCaPApply(1);
    g.setCaPMin(2);
    g.setCaPMax(7);
    g.setLanguage("English");
    // Removes the Boundaries values, so the next read of each one falls back to its default.
    g.DeleteSettingBoundaries();
    EXPECT_EQ(g.DeactivateBoundaries(), 0);
    EXPECT_EQ(g.EnergyApply(), "1");
    EXPECT_EQ(g.EnergyMin(), "90");
    EXPECT_EQ(g.EnergyMax(), "150");
    EXPECT_EQ(g.ProteinApply(), "1");
    EXPECT_EQ(g.ProteinMin(), "90");
    EXPECT_EQ(g.ProteinMax(), "150");
    EXPECT_EQ(g.CaPApply(), "0");
    EXPECT_EQ(g.CaPMin(), "1.5");
    EXPECT_EQ(g.CaPMax(), "6");
    EXPECT_EQ(g.Language(), "English");  // other sections untouched
    g.DeleteSettingBoundaries();          // values already missing: nothing happens
    g.DeleteSettingBoundaries();
}

TEST_F(GlobalTest, InstancesAgreeBecauseNothingIsCached)
{
    // Two instances share one store. A write through a is visible to b immediately, for both text
    // and integer settings.
    clsGlobal a, b;
    EXPECT_EQ(b.Language(), "French");
    a.setLanguage("English");
    EXPECT_EQ(b.Language(), "English");
    a.setFeedFilter("User");
    EXPECT_EQ(b.FeedFilter(), "User");
    a.setSelectedBlendNRC(2);
    EXPECT_EQ(b.SelectedBlendNRC(), 2);
}

TEST_F(GlobalTest, IntegerSettingsFailOnTextThatIsNoWholeNumber)
{
    struct Case
    {
        const char *text;
        qint32 number;  // 0 = reads fine
        // The expected result when number is 0.
        qint16 value;
    };
    // '2.5' reads as 2 and '-3' as -3. '40000' is above the qint16 maximum of 32767 and fails with
    // a different number than the two texts that are not numbers, the empty text included.
    const Case cases[] = {{"abc", 13, 0}, {"", 13, 0}, {"40000", 6, 0}, {"1", 0, 1}, {"2.5", 0, 2}, {"-3", 0, -3}};
    clsGlobal g;
    for (const Case &c : cases) {
        // Each case overwrites the stored text before the read, so no value carries over from the
        // previous case.
        mdlRegistry::SaveRegValue("Ruvanta", "Boundaries", "DeactivateBoundaries", QString::fromLatin1(c.text));
        if (c.number == 0) {
            EXPECT_EQ(g.DeactivateBoundaries(), c.value) << c.text;
        } else {
            // A failing read must throw Failure with the expected number. Reaching ADD_FAILURE
            // means the bad text was accepted.
            try {
                g.DeactivateBoundaries();
                ADD_FAILURE() << "no failure for " << c.text;
            } catch (const Failure &f) {
                EXPECT_EQ(f.number, c.number) << c.text;
            }
        }
    }
}

TEST_F(GlobalTest, PathsFollowTheApplicationAndDataFolders)
{
    clsGlobal g;
    // Before any application folder is stored the derived paths are relative.
    EXPECT_EQ(g.AppPath(), "");
    EXPECT_EQ(g.RptPath(), "Rpts/");
    // Unlike the other getters, reading AppPath does not store a default, so the key is still
    // absent afterwards.
    EXPECT_FALSE(mdlRegistry::RegValueExists("Ruvanta", "Paths and Files", "ApplicationPath"));

    // setAppPath appends the missing slash before storing, and RptPath is AppPath followed by
    // 'Rpts/'.
    g.setAppPath("/opt/prog");
    EXPECT_EQ(stored("Paths and Files/ApplicationPath"), "/opt/prog/");
    EXPECT_EQ(g.AppPath(), "/opt/prog/");
    EXPECT_EQ(g.RptPath(), "/opt/prog/Rpts/");

    // Writable files go to the user's data folder, not the program's.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/";
    // DataPath is static and ends in '/'. It lies under TestEnv's root, so the test writes nothing
    // into a real user folder.
    EXPECT_EQ(clsGlobal::DataPath(), data);
    EXPECT_TRUE(data.startsWith(ruvtest::TestEnv::root()));
    // Reading DatabasePathAndName and FilePath stores their defaults. The stored Rations folder
    // has no trailing slash, yet FilePath returns it with one.
    EXPECT_EQ(g.DatabasePathAndName(), data + "Ruvanta.rvd");
    EXPECT_EQ(stored("Paths and Files/DatabasePathAndName"), data + "Ruvanta.rvd");
    EXPECT_EQ(g.FilePath(), data + "Rations/");
    EXPECT_EQ(stored("Paths and Files/Rations"), data + "Rations");
    // RptDatabasePathAndName is static and is derived from DataPath as well.
    EXPECT_EQ(clsGlobal::RptDatabasePathAndName(), data + "Report.mdb");

    // setFilePath stores the folder in its slash-terminated form.
    g.setFilePath("/home/u/rations");
    EXPECT_EQ(stored("Paths and Files/Rations"), "/home/u/rations/");
    EXPECT_EQ(g.FilePath(), "/home/u/rations/");
    // A database path names a file, so it is kept as given, with no slash added.
    g.setDatabasePathAndName("/home/u/feeds.rvd");
    EXPECT_EQ(g.DatabasePathAndName(), "/home/u/feeds.rvd");

    g.setCurrentVersion("1.0.0");
    EXPECT_EQ(g.CurrentVersion(), "1.0.0");
}

TEST_F(GlobalTest, InsureTrailingSlash)
{
    // The slash is added only when it is missing. Empty input stays empty instead of becoming '/',
    // which would name the filesystem root.
    const std::pair<const char *, const char *> cases[] = {
        {"/data", "/data/"}, {"/data/", "/data/"}, {"", ""}, {"rel", "rel/"}};
    for (const auto &[in, out] : cases)
        EXPECT_EQ(clsGlobal::InsureTrailingSlash(in), out) << in;
}

TEST_F(GlobalTest, HelpFileAndFiltersFollowTheLanguage)
{
    clsGlobal g;
    // Given with its slash already, so HelpFile joins 'Help/' directly after it.
    g.setAppPath("/opt/prog/");
    EXPECT_EQ(g.HelpFile(), "/opt/prog/Help/Ruvantafr.chm");  // French by default
    EXPECT_EQ(g.DatabaseFilterPrompt(), QString::fromUtf8("Bases de données Ruvanta (*.rvd)|*.rvd"));
    EXPECT_EQ(g.FileFilterPrompt(), "Fichiers Ruvanta (*.rvr)|*.rvr");
    g.setLanguage("English");
    EXPECT_EQ(g.HelpFile(), "/opt/prog/Help/Ruvantaen.chm");
    EXPECT_EQ(g.DatabaseFilterPrompt(), "Ruvanta databases (*.rvd)|*.rvd");
    EXPECT_EQ(g.FileFilterPrompt(), "Ruvanta files (*.rvr)|*.rvr");
    g.setLanguage("english");  // exact comparison
    // A language name that is not recognised gives an empty help file and empty filters; there is
    // no fallback to either language.
    EXPECT_EQ(g.HelpFile(), "");
    EXPECT_EQ(g.DatabaseFilterPrompt(), "");
    EXPECT_EQ(g.FileFilterPrompt(), "");
}

// Adds the primary screen, whose geometry and DPI produce the expected twip and pixel numbers.
class FormPositionTest : public GlobalTest
{
protected:
    QScreen *screen() { return QGuiApplication::primaryScreen(); }
};

TEST_F(FormPositionTest, FirstLoadTakesDefaultSizeAndCentresTheWindowAsItWas)
{
    QWidget w;
    w.setObjectName("frmBoundaries");
    w.resize(400, 300);
    const QScreen *sc = screen();
    // Centring uses the widget's size before the resize: half the screen width in twips minus half
    // of 400 pixels in twips, rounded by CLng. For example, a 1920-pixel screen at 96 dpi is 28800
    // twips and 400 pixels is 6000 twips, so left = 14400 - 3000 = 11400.
    const qint32 expLeft =
        VbFormat::CLng(Twips::FromPixelsX(sc->geometry().width(), sc) / 2.0 - Twips::FromPixelsX(400, sc) / 2.0);
    const qint32 expTop =
        VbFormat::CLng(Twips::FromPixelsY(sc->geometry().height(), sc) / 2.0 - Twips::FromPixelsY(300, sc) / 2.0);
    clsGlobal g;
    // With no stored position, the default size of 6000 x 4500 twips is both stored and applied,
    // along with the centred place.
    g.SetFormPosition(&w, 6000, 4500);
    EXPECT_EQ(stored("FormPositions/frmBoundaries/Width"), "6000");
    EXPECT_EQ(stored("FormPositions/frmBoundaries/Height"), "4500");
    EXPECT_EQ(stored("FormPositions/frmBoundaries/Left"), QString::number(expLeft));
    EXPECT_EQ(stored("FormPositions/frmBoundaries/Top"), QString::number(expTop));
    EXPECT_EQ(w.width(), Twips::ToPixelsX(6000, sc));
    EXPECT_EQ(w.height(), Twips::ToPixelsY(4500, sc));
    EXPECT_EQ(w.x(), Twips::ToPixelsX(expLeft, sc));
    EXPECT_EQ(w.y(), Twips::ToPixelsY(expTop, sc));
}

TEST_F(FormPositionTest, StoredPositionIsAppliedUnchangedEvenOffTheScreen)
{
    // mdlRegistry takes the section path with a backslash, and these values are read back through
    // the slash-separated FormPositions keys.
    for (const auto &[k, v] : {std::pair{"Left", "-30000"}, {"Top", "90000"}, {"Width", "3000"}, {"Height", "1500"}})
        mdlRegistry::SaveRegValue("Ruvanta", "FormPositions\\frmMemo", k, v);
    QWidget w;
    w.setObjectName("frmMemo");
    // The stored geometry wins over the default size, and nothing moves it back onto the screen,
    // so -30000 and 90000 twips are converted unchanged.
    clsGlobal().SetFormPosition(&w, 6000, 4500);
    const QScreen *sc = screen();
    EXPECT_EQ(w.x(), Twips::ToPixelsX(-30000, sc));
    EXPECT_EQ(w.y(), Twips::ToPixelsY(90000, sc));
    EXPECT_EQ(w.width(), Twips::ToPixelsX(3000, sc));
    EXPECT_EQ(w.height(), Twips::ToPixelsY(1500, sc));
}

TEST_F(FormPositionTest, UnderAWideFontThePlaceStaysAndTheSizeFollowsTheFont)
{
    // Resets the layout font to a 1-point font on every exit from the test, so the wide font does
    // not carry into later tests.
    struct DesignScaleAfter
    {
        ~DesignScaleAfter()
        {
            QFont tiny = QGuiApplication::font();
            tiny.setPointSizeF(1);
            Twips::SetLayoutFont(tiny);
        }
    } restore;
    // With a 16-point layout font, positions still convert at plain DPI (twips times dpi divided
    // by 1440), while the width comes out larger than that plain conversion.
    QFont wide = QGuiApplication::font();
    wide.setPointSizeF(16);
    Twips::SetLayoutFont(wide);
    const QScreen *sc = screen();
    for (const auto &kv : {std::pair{"Left", "1500"}, {"Top", "3000"}, {"Width", "6000"}, {"Height", "4500"}})
        mdlRegistry::SaveRegValue("Ruvanta", "FormPositions\\frmMemo", kv.first, kv.second);
    QWidget w;
    w.setObjectName("frmMemo");
    clsGlobal g;
    g.SetFormPosition(&w, 6000, 4500);
    // For example, 1500 twips at 96 dpi is 100 pixels.
    EXPECT_EQ(w.x(), qRound(1500 * sc->logicalDotsPerInchX() / 1440));
    EXPECT_EQ(w.y(), qRound(3000 * sc->logicalDotsPerInchY() / 1440));
    EXPECT_GT(w.width(), qRound(6000 * sc->logicalDotsPerInchX() / 1440));
    // Saved and read back: the same pixels.
    const QRect before = w.geometry();
    g.SaveFormPosition(&w);
    QWidget again;
    again.setObjectName("frmMemo");
    g.SetFormPosition(&again, 6000, 4500);
    EXPECT_EQ(again.geometry(), before);
}

TEST_F(FormPositionTest, SaveWritesWholeTwipsAndSkipsAMinimisedWindow)
{
    QWidget w;
    w.setObjectName("frmExpert");
    w.resize(300, 200);
    w.move(30, 45);
    clsGlobal g;
    // The values are stored as whole twips, taken from Twips::FromPixels on the widget's own
    // screen.
    g.SaveFormPosition(&w);
    const QScreen *sc = Twips::ScreenOf(&w);
    EXPECT_EQ(stored("FormPositions/frmExpert/Left"), QString::number(Twips::FromPixelsX(30, sc)));
    EXPECT_EQ(stored("FormPositions/frmExpert/Top"), QString::number(Twips::FromPixelsY(45, sc)));
    EXPECT_EQ(stored("FormPositions/frmExpert/Width"), QString::number(Twips::FromPixelsX(300, sc)));
    EXPECT_EQ(stored("FormPositions/frmExpert/Height"), QString::number(Twips::FromPixelsY(200, sc)));

    // A minimised window is not saved, so the 10 x 10 resize does not overwrite the width stored
    // earlier.
    w.setWindowState(Qt::WindowMinimized);
    w.resize(10, 10);
    g.SaveFormPosition(&w);
    EXPECT_EQ(stored("FormPositions/frmExpert/Width"), QString::number(Twips::FromPixelsX(300, sc)));

    // Round trip: the next load puts the window back where it was.
    QWidget again;
    again.setObjectName("frmExpert");
    // The stored geometry overrides the 100 x 100 default and gives back the original pixels
    // exactly.
    g.SetFormPosition(&again, 100, 100);
    EXPECT_EQ(again.width(), 300);
    EXPECT_EQ(again.height(), 200);
    EXPECT_EQ(again.x(), 30);
    EXPECT_EQ(again.y(), 45);
}

TEST_F(FormPositionTest, AMaximisedWindowStoresItsMaximisedBounds)
{
    QWidget w;
    w.setObjectName("frmFeedLibrary");
    w.resize(200, 150);
    // The maximised size appears only after events are processed. A platform that keeps the
    // 200-pixel width cannot show the case, so the test is skipped.
    w.showMaximized();
    QCoreApplication::processEvents();
    if (w.width() <= 200)
        GTEST_SKIP() << "this platform does not maximise windows";
    // The stored size is the maximised one, not the 200 x 150 the widget had before.
    clsGlobal().SaveFormPosition(&w);
    const QScreen *sc = Twips::ScreenOf(&w);
    EXPECT_EQ(stored("FormPositions/frmFeedLibrary/Width"), QString::number(Twips::FromPixelsX(w.width(), sc)));
    EXPECT_EQ(stored("FormPositions/frmFeedLibrary/Height"), QString::number(Twips::FromPixelsY(w.height(), sc)));
}

TEST_F(FormPositionTest, AMissingWindowIsReportedAsAFailure)
{
    // ScriptedDialogs answers the error reporter's box with Cancel instead of showing it.
    ruvtest::ScriptedDialogs dialogs;
    dialogs.answerMsgBox(vb::vbCancel);
    // A null widget does not escape as a crash. The failure is reported in exactly one box that
    // names the procedure and the module.
    clsGlobal().SetFormPosition(nullptr, 100, 100);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(QString::fromUtf8("Procédure: SetFormPosition")));
    EXPECT_TRUE(dialogs.messages()[0].contains("Module: clsGlobal"));
}

} // namespace
