/*
 * Google Test cases check how the feed library window shows a feed: the fields shown or read-only
 * for a new, a published, a user and a ration feed, the creation line under several locales, dry
 * matter rounded to two decimals, the as-fed values after a dry matter change, and the cost per kg
 * or per lb. FeedDisplay adds nothing to FeedLibraryTest. Each case writes rows with addFeed() or
 * db.exec(), opens the window with open(), and compares what is shown with what stored() reads
 * back.
 */
#include "FeedLibraryFixture.h"

#include "feed_library/nutrient_tabs/mdlCtlShared.h"
#include "support/DateCases.h"

using namespace feedlib;

namespace {

class FeedDisplay : public FeedLibraryTest
{
};

} // namespace

TEST_F(FeedDisplay, LooksOfTheNewThePublishedTheUserAndTheRationFeed)
{
    const qint32 user = addFeed("Forage", "User", "Oat hay", 88, "2024-03-05T10:30:00.000");
    const qint32 ration = addFeed("Forage", "Ration", "Oat hay, ration copy");
    const qint32 published = db.feedIdByName("Alfalfa meal");
    // Only the published feed gets an IFN, so only its display has lblIFN to show.
    db.exec("UPDATE tbFeedNRC SET IFN = '1-00-023' WHERE FeedID = ?", {published});
    caller->rationOpen = true;
    caller->rationName = "Spring.rvr";
    struct Case
    {
        const char *what;
        qint32 id;         // 0: New
        bool ifn, cost, date, include;
        const char *tabMode;
        bool saveEnabled;
    };
    // Only the published feed is locked: it hides cost and date, shows its IFN and disables Save.
    const Case cases[] = {
        {"new", 0, false, true, false, false, "Edit", true},
        {"published", published, true, false, false, true, "Locked", false},
        {"user", user, false, true, true, true, "Edit", true},
        {"ration", ration, false, true, true, true, "Edit", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        closeWindow();
        open("Forage", c.id ? key(c.id, "Forage") : QString(), c.id != 0);
        if (!c.id) {
            click("New");
            EXPECT_EQ(w().EditMode(), "AddNew");
            EXPECT_EQ(w().cboDesc()->ItemCount(), 0);
            EXPECT_EQ(shownName(), "");
            EXPECT_DOUBLE_EQ(w().spnDMPerc()->value(), 100);
            EXPECT_DOUBLE_EQ(w().spnCost()->value(), 0);
            EXPECT_TRUE(w().chkActivateFeed()->isChecked());  // hidden, and a new feed is stored active
        } else {
            ASSERT_EQ(shownKey(), key(c.id, "Forage"));
        }
        EXPECT_EQ(w().lblIFN()->isVisible(), c.ifn);
        for (QWidget *f : {static_cast<QWidget *>(w().lblCost()), static_cast<QWidget *>(w().spnCost()),
                           static_cast<QWidget *>(w().spnRefusal())})
            EXPECT_EQ(f->isVisible(), c.cost) << f->objectName().toStdString();
        EXPECT_EQ(w().lblDateCreated()->isVisible(), c.date);
        EXPECT_EQ(w().chkActivateFeed()->isVisible(), c.include);
        // The dry matter is read-only only for the published feed.
        EXPECT_EQ(w().spnDMPerc()->isReadOnly(), c.id == published);
        // Only a new feed's name is typed in the list's box.
        EXPECT_EQ(w().cboDesc()->lineEdit()->isReadOnly(), c.id != 0);
        for (const char *t : {"mctlEnergy", "mctlProtein", "mctlMineral", "mctlOligo", "mctlVitamin"})
            EXPECT_EQ(w().NutrientTab(t)->DisplayMode(), c.tabMode) << t;
        EXPECT_EQ(enabled("Save"), c.saveEnabled);
        // New is disabled only while a new feed is already being added.
        EXPECT_EQ(enabled("New"), c.id != 0);
    }
    // The creation date and the international number follow their captions.
    closeWindow();
    open("Forage", key(user, "Forage"), true);
    EXPECT_TRUE(w().lblDateCreated()->text().startsWith("Created on "));
    // The stored date is in 2024, so "24" appears in the line whatever the date format.
    EXPECT_TRUE(w().lblDateCreated()->text().contains("24")) << w().lblDateCreated()->text().toStdString();
    closeWindow();
    open("Forage", key(published, "Forage"), true);
    EXPECT_EQ(w().lblIFN()->text(), "International Number: 1-00-023");
}

// The creation line under each system locale and language: a system
// without regional settings writes the date as the program's language does,
// so a French screen names no English month; the time in its tooltip
// follows the same locale.
TEST_F(FeedDisplay, CreationDateUnderEachSystemLocaleAndLanguage)
{
    // Every case uses the same stored creation moment; each DateCase supplies the system locale,
    // the language, the expected date text and the locale of the tooltip time.
    const qint32 id = addFeed("Forage", "User", "Oat hay", 88, ruvtest::kCreated.toString(Qt::ISODateWithMs));
    for (const ruvtest::DateCase &c : ruvtest::kDateCases) {
        SCOPED_TRACE(ruvtest::describe(c));
        LocaleScope locale{QLocale(QString::fromLatin1(c.system))};
        clsGlobal().setLanguage(QString::fromLatin1(c.language));
        // The window is reopened so that the line is built under this round's locale and language.
        closeWindow();
        open("Forage", key(id, "Forage"), true);
        const bool french = QLatin1String(c.language) == QLatin1String("French");
        const QString line = w().lblDateCreated()->text();
        EXPECT_EQ(line, (french ? QStringLiteral("Créé le ") : QStringLiteral("Created on ")) + QLatin1String(c.date));
        EXPECT_EQ(w().lblDateCreated()->toolTip(),
                  QLocale(QString::fromLatin1(c.timeLocale)).toString(ruvtest::kCreated.time(), QLocale::ShortFormat));
        if (french)
            EXPECT_FALSE(ruvtest::namesAnEnglishMonth(line)) << line.toStdString();
    }
}

TEST_F(FeedDisplay, DryMatterShowsTwoDecimalsAndAnUntouchedFeedAsksNothing)
{
    const qint32 alfalfa = db.feedIdByName("Alfalfa meal");
    // The published dry matter is 90.749; the screen and the feed both hold 90.75, yet the feed
    // counts as unchanged.
    ASSERT_DOUBLE_EQ(stored(alfalfa, "DMPerc").toDouble(), 90.749);
    open("Forage", key(alfalfa, "Forage"), true);
    EXPECT_EQ(w().spnDMPerc()->text(), "90.75");
    EXPECT_DOUBLE_EQ(w().CurrentFeed()->DMPerc(), 90.75);
    EXPECT_FALSE(w().CurrentFeed()->DataHasChanged());
    const qint32 user = addFeed("Forage", "User", "Beet pulp, ours", 22.346);
    open("Forage", key(user, "Forage"), true);
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_EQ(w().spnDMPerc()->text(), "22.35");
    // Moving away asks nothing: rounding for display is not a change.
    click("MoveFirst");
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(FeedDisplay, ChangedDryMatterRefreshesTheAsFedValuesOfEveryTab)
{
    const qint32 id = addFeed("Protein", "User", "Soy meal, ours", 90);
    // CP and Ca are on a dry basis; at DM 50 their as-fed values are 50 × 50 / 100 = 25.00 and 0.4
    // × 0.5 = 0.20.
    db.exec("UPDATE tbFeedNRC SET CP = 50, Ca = 0.4 WHERE FeedID = ?", {id});
    open("Protein", key(id, "Protein"), true);
    // With the Energy tab selected, the protein and mineral tabs are not on show when the dry
    // matter changes.
    w().SelectTab("mctlEnergy");
    setDM(50);
    EXPECT_DOUBLE_EQ(w().CurrentFeed()->DMPerc(), 50);
    // The protein and mineral tabs are not shown; their as-fed values follow.
    FlexGrid *protein = w().NutrientTab("mctlProtein")->Grid();
    FlexGrid *mineral = w().NutrientTab("mctlMineral")->Grid();
    EXPECT_EQ(protein->TextMatrix(1, mdlCtlShared::ColAsFed), "25.00");
    EXPECT_EQ(mineral->TextMatrix(1, mdlCtlShared::ColAsFed), "0.20");
}

TEST_F(FeedDisplay, CostPerKgOrPerLbAndUntouchedValuesSavedUnchanged)
{
    const qint32 id = addFeed("Energy", "User", "Barley, ours", 88);
    // The stored cost 10000 is 1.00 per kg.
    db.exec("UPDATE tbFeedNRC SET Cost = 10000, DE = 3.5 WHERE FeedID = ?", {id});
    clsGlobal().setUnitFeedQty("US");
    open("Energy", key(id, "Energy"), true);
    // 1.00 per kg shows as 0.45 per lb.
    EXPECT_EQ(w().spnCost()->text(), "0.45");
    // In US units the maximum is 45 per lb, against 99 per kg in metric units.
    EXPECT_TRUE(w().lblUnitCost()->text().endsWith("/lb"));
    EXPECT_DOUBLE_EQ(w().spnCost()->maximum(), 45);

    // Another field edited and saved: the cost and the per-lb DE stay as stored.
    setDM(80);
    // Only the dry matter changed, so the cost and DE rows keep their stored values.
    click("Save");
    EXPECT_EQ(stored(id, "Cost").toLongLong(), 10000);
    EXPECT_DOUBLE_EQ(stored(id, "DE").toDouble(), 3.5);
    EXPECT_DOUBLE_EQ(stored(id, "DMPerc").toDouble(), 80);

    // A cost typed as 0.45 per lb is stored per kg.
    w().spnCost()->setValue(0.46);
    // The value is moved to 0.46 first so that 0.45 is a real change; 0.45 per lb is about 0.9921
    // per kg, so 9921 is stored.
    w().spnCost()->setValue(0.45);
    click("Save");
    EXPECT_EQ(stored(id, "Cost").toLongLong(), 9921);
    // One notification per save.
    EXPECT_EQ(caller->calls.size(), 2);

    // Metric units: the cost goes to the field and back unchanged.
    db.exec("UPDATE tbFeedNRC SET Cost = 12345 WHERE FeedID = ?", {id});
    // The cost is reset to 12345, which shows as 1.23 per kg.
    clsGlobal().setUnitFeedQty("Metric");
    closeWindow();
    open("Energy", key(id, "Energy"), true);
    EXPECT_EQ(w().spnCost()->text(), "1.23");
    EXPECT_DOUBLE_EQ(w().spnCost()->maximum(), 99);
    setDM(81);
    click("Save");
    // The untouched cost keeps 12345 even though only 1.23 was shown.
    EXPECT_EQ(stored(id, "Cost").toLongLong(), 12345);
    w().spnCost()->setValue(2.5);
    click("Save");
    // 2.5 per kg is stored as 25000.
    EXPECT_EQ(stored(id, "Cost").toLongLong(), 25000);
}

TEST_F(FeedDisplay, ANewFeedIsTypedInTheListAndStoredAsAnActiveUserFeed)
{
    clsGlobal().setFeedFilter("User");
    addFeed("Forage", "User", "Barley hay, ours");
    open("Forage");
    click("New");
    w().cboDesc()->setEditText("Meadow hay");
    typeInTab("mctlEnergy", 3, "2.1");    // ME: required
    typeInTab("mctlProtein", 1, "9.5");   // CP: required
    setDM(87);
    click("Save");
    // The French name defaults to the English one for a feed typed on screen.
    const QVariant id = db.scalar("SELECT FeedID FROM tbFeedDescNRC WHERE \"Desc\" = 'Meadow hay' AND LanguageID = 'English'");
    ASSERT_TRUE(id.isValid()) << dialogs.messages().join(" / ").toStdString();
    EXPECT_EQ(db.scalar("SELECT \"Desc\" FROM tbFeedDescNRC WHERE FeedID = ? AND LanguageID = 'French'", {id}).toString(),
              "Meadow hay");
    EXPECT_EQ(stored(id.toInt(), "FeedType").toString(), "Forage");
    EXPECT_EQ(stored(id.toInt(), "Filter").toString(), "User");
    EXPECT_EQ(stored(id.toInt(), "IsActive").toInt(), 1);
    EXPECT_DOUBLE_EQ(stored(id.toInt(), "EM").toDouble(), 2.1);
    // The list is loaded again with the new feed selected and shown as stored.
    EXPECT_EQ(w().EditMode(), "Edit");
    // The list is reloaded with the new feed among the User feeds, in name order.
    EXPECT_EQ(listTexts(), (QStringList{"Barley hay, ours", "Meadow hay"}));
    EXPECT_EQ(w().cboDesc()->SelectedKey(), key(id.toInt(), "Forage"));
    EXPECT_EQ(caller->calls, QStringList{"AddNew(" + key(id.toInt(), "Forage") + ",User,Meadow hay)"});
    // Saved again it is an edit.
    setDM(86);
    // The second save of the same feed is notified as Edit, not AddNew.
    click("Save");
    EXPECT_EQ(caller->calls.last(), "Edit(" + key(id.toInt(), "Forage") + ",User,Meadow hay)");
}
