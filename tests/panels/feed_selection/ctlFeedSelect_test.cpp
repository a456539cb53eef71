/*
 * Tests the feed selection panel, which has seven slots. Odd slots 1, 3, 5 and 7 are fixed and
 * have a quantity field and a unit label; even slots 2, 4 and 6 are floating and may offer an
 * "All" item. Each test builds a panel with makePanel after setting the shared clsGlobal options,
 * fills the slot boxes with InitFeedCbos, and picks keys with choose. It then checks the check
 * step (ValidFeedSelection), the hand-over into FeedFix and the floating dictionaries
 * (GetSelectedFeeds), or the Handle* notifications. Messages, failures and wait dialogs go to the
 * fixture's recorders.
 */
#include "FeedSelectFixture.h"

#include "feed_library/frmFeedLibrary.h"
#include "feeds/clsFeedSheep.h"
#include "platform/Failure.h"
#include "foundation/HelpContexts.h"
#include "shared/IFeedLibrary.h"
#include "shared/mdlPanelFactory.h"
#include "panels/feed_selection/FixQtySpin.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "support/TypedNumbers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <cmath>

using namespace feedseltest;

namespace {

// Sets only the fields that the panel reads back from a stored dictionary entry: the ID, the type,
// the dry-matter percentage and the dry-matter quantity in kg.
std::shared_ptr<clsFeedSheep> feedWith(qint32 id, const QString &type, double dm, double qtyDM)
{
    auto f = std::make_shared<clsFeedSheep>();
    f->setFeedID(id);
    f->setFeedType(type);
    f->setDMPerc(dm);
    f->setQtyDM(qtyDM);
    return f;
}

} // namespace

// ---------------------------------------------------------------- texts and layout

TEST_F(FeedSelectTest, CaptionsFollowLanguageAndFeedUnits)
{
    // Each case pairs a language and a unit system with the expected group captions, the caption
    // shared by the fixed forage, energy and protein slots, and the mineral slot's caption.
    struct Case
    {
        const char *language;
        const char *units;
        QStringList groups;
        QString fix;
        QString mineral;
    };
    // With the unknown language every text comes back empty but the unit suffix remains. This
    // shows that the suffix follows the unit setting, not the language texts.
    const Case cases[] = {
        {"English", "US", {"Forages", "Energy supplements", "Protein supplements", "Mineral supplements"}, "Fix (lb)", "Fix (on)"},
        {"French", "Metric",
         {"Fourrages", "Suppléments énergétiques", "Suppléments protéiques", "Suppléments minéraux"}, "Fixe (kg)", "Fixe (g)"},
        {"Klingon", "Metric", {"", "", "", ""}, " (kg)", " (g)"},
    };
    // The settings are written before makePanel and nothing is refreshed afterwards, so the
    // captions checked here are the ones the panel sets when it is created.
    for (const Case &c : cases) {
        clsGlobal g;
        g.setLanguage(QString::fromLatin1(c.language));
        g.setUnitFeedQty(QString::fromLatin1(c.units));
        ctlFeedSelect &p = makePanel();
        SCOPED_TRACE(c.language);
        // The group labels are numbered 1 to 4, one per feed type, not per slot.
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(p.lblFeed(i)->text(), c.groups.at(i - 1));
        // The fixed forage, energy and protein slots share one bulk unit. The mineral slot 7 uses
        // its own, smaller unit.
        for (int s : {1, 3, 5})
            EXPECT_EQ(p.lblFixUnit(s)->text(), c.fix);
        EXPECT_EQ(p.lblFixUnit(7)->text(), c.mineral);
    }
    // Sets the language back to English, because the last case left the shared setting on the
    // unknown language.
    clsGlobal().setLanguage(QStringLiteral("English"));
    // ResGet reads a panel text by its number. Text 310 is the prompt that ValidFeedSelection
    // shows later for a fix-only choice.
    EXPECT_EQ(makePanel().ResGet(310),
              "You have selected only fix feed.  Enter the desired quantity for at least one of these feeds.");
    // An id that yields no text returns an empty QString instead of failing.
    EXPECT_EQ(panel->ResGet(1), QString());
}

TEST_F(FeedSelectTest, ResizeRuleKeepsValuesAtTheRightOfAWidePanel)
{
    // LayoutFor is a pure function of the panel width in twips, so no widget is needed.
    const auto narrow = ctlFeedSelect::LayoutFor(10400);
    EXPECT_EQ(narrow.valuesLeft, 8380);
    EXPECT_EQ(narrow.fixQtyLeft, 7465);
    EXPECT_EQ(narrow.feedWidth, 7330);
    EXPECT_EQ(narrow.slotWidth, 6880);
    EXPECT_EQ(narrow.buttonLeft, 6955);
    // Widening by 1600 twips moves each measure by 1590, so the gaps stay fixed: valuesLeft stays
    // 915 past fixQtyLeft, feedWidth stays 450 above slotWidth, and buttonLeft stays 75 past
    // slotWidth.
    const auto wide = ctlFeedSelect::LayoutFor(12000);
    EXPECT_EQ(wide.valuesLeft, 9970);
    EXPECT_EQ(wide.fixQtyLeft, 9055);
    EXPECT_EQ(wide.feedWidth, 8920);
    EXPECT_EQ(wide.slotWidth, 8470);
    EXPECT_EQ(wide.buttonLeft, 8545);
}

TEST_F(FeedSelectTest, SlotTypesAndKeys)
{
    // Slot indexes 0 and 8 lie outside the seven slots and give an empty type. Mineral appears
    // only once because it has no floating slot.
    const char *types[] = {"", "Forage", "Forage", "Energy", "Energy", "Protein", "Protein", "Mineral", ""};
    for (int s = 0; s <= 8; ++s)
        EXPECT_EQ(ctlFeedSelect::GetFeedTypeFromIndex(qint16(s)), QString::fromLatin1(types[s]));
    // Starting both at -1 shows whether GetIndexFromFeedType wrote each out-parameter.
    qint16 fix = -1, flt = -1;
    ctlFeedSelect::GetIndexFromFeedType("Mineral", fix, flt);
    EXPECT_EQ(fix, 7);
    EXPECT_EQ(flt, -1);   // left as it was
    ctlFeedSelect::GetIndexFromFeedType("Protein", fix, flt);
    EXPECT_EQ(fix, 5);
    EXPECT_EQ(flt, 6);
    QString id, type;
    // Item keys have the form FeedID|FeedType. SplitFeedKey cuts at the bar, and a key without
    // one, such as "None", throws Failure.
    ctlFeedSelect::SplitFeedKey("12|Forage", id, type);
    EXPECT_EQ(id, "12");
    EXPECT_EQ(type, "Forage");
    EXPECT_THROW(ctlFeedSelect::SplitFeedKey("None", id, type), Failure);
}

// ---------------------------------------------------------------- lists

TEST_F(FeedSelectTest, EachSlotKindListsNoneAllThenFeedsByName)
{
    ctlFeedSelect &p = makePanel();
    p.InitFeedCbos();
    // activeNames gives the fixture's active feed names of a type in the order the panel is
    // expected to list them.
    const QStringList forages = activeNames("Forage", true);
    ASSERT_EQ(forages.size(), 12);
    // Fixed slots list None and then the feeds. Floating slots put the All item second, before the
    // same feeds.
    EXPECT_EQ(texts(p.cboFeed(1)), QStringList{"(None)"} + forages);
    EXPECT_EQ(texts(p.cboFeed(2)), (QStringList{"(None)", "(All forages)"} + forages));
    EXPECT_EQ(texts(p.cboFeed(4)).mid(0, 2), (QStringList{"(None)", "(All energy supplements)"}));
    EXPECT_EQ(texts(p.cboFeed(6)).mid(0, 2), (QStringList{"(None)", "(All protein supplements)"}));
    EXPECT_EQ(texts(p.cboFeed(7)), QStringList{"(None)"} + activeNames("Mineral", true));
    // Item indexes are 1-based: item 1 is None in every slot.
    EXPECT_EQ(p.cboFeed(7)->ItemKey(1), "None");
    EXPECT_EQ(p.cboFeed(2)->ItemKey(2), "All");
    // Every feed item is keyed FeedID|FeedType and shows its library picture.
    const QString k = p.cboFeed(3)->ItemKey(2);
    EXPECT_TRUE(k.endsWith("|Energy")) << k.toStdString();
    // Pictures are chosen per feed: a library energy feed gets its own picture, while the None
    // item uses the type's plain picture.
    EXPECT_EQ(p.cboFeed(3)->ItemImage(2), 14);   // EnergyNRC
    EXPECT_EQ(p.cboFeed(3)->ItemImage(1), 2);    // plain Energy picture on None
    // Nothing chosen yet: every slot on None, values rows empty, buttons off.
    for (int s = 1; s <= 7; ++s) {
        // No dictionary has been handed in yet, so InitFeedCbos leaves each slot on None, and each
        // "..." button stays off because there is no feed to show.
        EXPECT_EQ(p.cboFeed(s)->SelectedKey(), "None");
        EXPECT_FALSE(p.cmdShowFeed(s)->isEnabled());
    }
    EXPECT_FALSE(p.spnFixQty(1)->isEnabled());
}

TEST_F(FeedSelectTest, FrenchListsAndAllItems)
{
    clsGlobal().setLanguage("French");
    ctlFeedSelect &p = makePanel();
    p.InitFeedCbos();
    EXPECT_EQ(p.cboFeed(2)->ItemText(1), "(Aucun)");
    EXPECT_EQ(p.cboFeed(2)->ItemText(2), "(Tous les fourrages)");
    EXPECT_EQ(p.cboFeed(4)->ItemText(2), "(Tous les suppléments énergétiques)");
    EXPECT_EQ(p.cboFeed(6)->ItemText(2), "(Tous les suppléments protéiques)");
}

TEST_F(FeedSelectTest, NamesSortByLocaleIgnoringCaseAndAccents)
{
    // The database orders names by bytes: "Éteule" would come after "Zebra"
    // and "apple" after "Zebra" too.
    clsGlobal().setIncludeNRCForage("0");
    // With library forages excluded, slot 1 lists only these four user feeds, so the whole list
    // can be compared.
    addFeed("Forage", "User", "Zebra grass", 90);
    addFeed("Forage", "User", "apple pomace", 90);
    addFeed("Forage", "User", "Éteule", 90);
    addFeed("Forage", "User", "Avoine", 90);
    ctlFeedSelect &p = makePanel();
    p.InitFeedCbos();
    // The order ignores case and accents: apple, Avoine, Éteule, Zebra. Byte order would put both
    // lower-case and accented names last.
    EXPECT_EQ(texts(p.cboFeed(1)), (QStringList{"(None)", "apple pomace", "Avoine", "Éteule", "Zebra grass"}));
}

TEST_F(FeedSelectTest, IncludeSettingsMultiFeedAndRationFeeds)
{
    clsGlobal g;
    // With library minerals excluded, slot 7 can hold only the user salt.
    g.setIncludeNRCMineral("0");
    // With MultiFeed off, no floating slot gets an All item.
    g.setIncludeMultiFeed("0");
    const qint32 salt = addFeed("Mineral", "User", "My salt", 100);
    addFeed("Forage", "Ration", "B hay", 90);
    addFeed("Forage", "Ration", "A hay", 90);
    ctlFeedSelect &p = makePanel();
    p.InitFeedCbos();
    EXPECT_EQ(keys(p.cboFeed(7)), (QStringList{"None", key(salt, "Mineral")}));
    EXPECT_EQ(p.cboFeed(7)->ItemImage(2), 4);   // plain Mineral picture of a user feed
    // Ration feeds on top, in reverse order of name, with their picture.
    const QStringList forage = texts(p.cboFeed(1));
    EXPECT_EQ(forage.mid(0, 3), (QStringList{"(None)", "(Ration) B hay", "(Ration) A hay"}));
    // activeNames also returns the two ration hays, so the negative lookahead removes exactly
    // those two names before the rest is compared.
    EXPECT_EQ(forage.mid(3), activeNames("Forage", true).filter(QRegularExpression("^(?!A hay$|B hay$)")));
    EXPECT_EQ(p.cboFeed(1)->ItemImage(2), 5);
    // No All item while MultiFeed is off, and none while ration feeds are listed.
    EXPECT_FALSE(p.cboFeed(4)->HasKey("All"));
    // Turning MultiFeed on needs a new InitFeedCbos before the All items change.
    g.setIncludeMultiFeed("1");
    p.InitFeedCbos();
    // The forage floating slot still has no All item because ration forages are in its list. The
    // energy slot has none, so it gets one.
    EXPECT_FALSE(p.cboFeed(2)->HasKey("All"));
    EXPECT_TRUE(p.cboFeed(4)->HasKey("All"));
    // A type without feeds lists None alone, and no All item.
    db->exec("UPDATE tbFeedNRC SET IsActive = 0 WHERE FeedType = 'Protein'");
    // After the library protein rows are deactivated, no protein feed is left, so slot 6 holds
    // None alone.
    p.InitFeedCbos();
    EXPECT_EQ(keys(p.cboFeed(6)), QStringList{"None"});
}

TEST_F(FeedSelectTest, SlotsSelectFromTheDictionaries)
{
    ctlFeedSelect &p = makePanel();
    p.InitFeedCbos();
    // Two forages in a floating dictionary: the first one is selected, not All.
    const QString first = p.cboFeed(2)->ItemKey(5);
    const QString second = p.cboFeed(2)->ItemKey(3);
    auto forage = std::make_shared<FeedFltDictionary>();
    // The FeedID is the part of the key before the bar.
    forage->Add(first.section('|', 0, 0).toInt(), feedWith(first.section('|', 0, 0).toInt(), "Forage", 90, 0));
    forage->Add(second.section('|', 0, 0).toInt(), feedWith(second.section('|', 0, 0).toInt(), "Forage", 90, 0));
    p.setForageFlt(forage);
    // A fixed mineral no longer listed falls back to None; a listed energy feed is selected.
    auto fix = std::make_shared<FeedFixDictionary>();
    // ID 99999 is not in the mineral list, so slot 7 cannot select it.
    fix->Add("Mineral", feedWith(99999, "Mineral", 100, 0.01));
    const QString energy = p.cboFeed(3)->ItemKey(2);
    fix->Add("Energy", feedWith(energy.section('|', 0, 0).toInt(), "Energy", 90, 0.9));
    p.setFeedFix(fix);
    p.InitFeedCbos();
    EXPECT_EQ(p.cboFeed(2)->SelectedKey(), first);
    EXPECT_EQ(p.cboFeed(7)->SelectedKey(), "None");
    EXPECT_EQ(p.cboFeed(3)->SelectedKey(), energy);
    // The field shows the as-fed quantity: 0.9 kg DM / (90 / 100) = 1.0.
    EXPECT_DOUBLE_EQ(p.spnFixQty(3)->value(), 1.0);   // 0.9 kg DM at 90 %
    EXPECT_TRUE(p.spnFixQty(3)->isEnabled());
    EXPECT_TRUE(p.cmdShowFeed(3)->isEnabled());
    EXPECT_EQ(p.cboFeed(1)->SelectedKey(), "None");
    // All four absent again: None everywhere.
    p.setForageFlt(nullptr);
    p.setFeedFix(nullptr);
    p.InitFeedCbos();
    for (int s = 1; s <= 7; ++s)
        EXPECT_EQ(p.cboFeed(s)->SelectedKey(), "None");
}

// ---------------------------------------------------------------- selection check

TEST_F(FeedSelectTest, SelectionCheckMessages)
{
    ctlFeedSelect &p = makePanel();
    p.InitFeedCbos();
    // With every slot on None the check fails with one OK-only box, under the application title
    // and the selection-check help context.
    EXPECT_FALSE(p.ValidFeedSelection());
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].prompt, "Select at least one type of feed.");
    EXPECT_EQ(dialogs.messages()[0].title, "Ruvanta");
    EXPECT_EQ(dialogs.messages()[0].buttons, vb::vbOKOnly);
    EXPECT_EQ(dialogs.messages()[0].helpContext, HelpContext::FeedSelectionCheck);

    // A forage and a mineral fixed feed both at quantity 0 give the second prompt instead of the
    // first.
    choose(1, p.cboFeed(1)->ItemKey(2));
    choose(7, p.cboFeed(7)->ItemKey(2));
    EXPECT_FALSE(p.ValidFeedSelection());
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[1].prompt,
              "You have selected only fix feed.  Enter the desired quantity for at least one of these feeds.");
    EXPECT_EQ(dialogs.messages()[1].helpContext, HelpContext::FeedSelectionCheck);

    // One fixed quantity above zero is enough to pass.
    p.spnFixQty(1)->setValue(2.5);
    EXPECT_TRUE(p.ValidFeedSelection());
    p.spnFixQty(1)->setValue(0);
    // The fixed quantity is back at 0, but a floating energy feed passes the check on its own.
    choose(4, p.cboFeed(4)->ItemKey(3));
    EXPECT_TRUE(p.ValidFeedSelection());   // a floating feed needs no quantity
    // Passing checks add no box, so the count stays at 2.
    EXPECT_EQ(dialogs.messages().size(), 2u);
}

// ---------------------------------------------------------------- hand-over

TEST_F(FeedSelectTest, HandOverConvertsFixedQuantitiesToKgDryMatter)
{
    const qint32 hay = addFeed("Forage", "User", "Hay 88", 88);
    const qint32 hay90 = addFeed("Forage", "User", "Hay 90", 90);
    const qint32 mix = addFeed("Mineral", "User", "Mix 98", 98);
    const qint32 salt = addFeed("Mineral", "User", "Salt 100", 100);
    struct Case
    {
        const char *units;
        qint32 forage;
        double forageQty;
        double forageDM;
        qint32 mineral;
        double mineralQty;
        double mineralDM;
    };
    // Metric: 2.5 kg × 0.88 = 2.2 kg DM, and 50 g × 0.98 / 1000 = 0.049 kg. US: 10 lb × 0.90 = 9
    // lb, divided by 2.20462 lb per kg, gives 4.08233 kg. The mineral unit is 1 / 0.0352739907 g
    // at 100 % DM, then / 1000 for kg.
    const Case cases[] = {
        {"Metric", hay, 2.5, 2.2, mix, 50, 0.049},
        {"US", hay90, 10, 9 / 2.20462262184878, salt, 1, 1 / 0.0352739907229404 / 1000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.units);
        // Units are set before makePanel, so the fixed fields take their values in that unit.
        clsGlobal().setUnitFeedQty(c.units);
        ctlFeedSelect &p = makePanel();
        p.InitFeedCbos();
        choose(1, key(c.forage, "Forage"));
        choose(7, key(c.mineral, "Mineral"));
        choose(3, p.cboFeed(3)->ItemKey(2));   // chosen, but with quantity 0: not handed over
        p.spnFixQty(1)->setValue(c.forageQty);
        p.spnFixQty(7)->setValue(c.mineralQty);
        ASSERT_TRUE(p.GetSelectedFeeds());
        ASSERT_TRUE(p.FeedFix());
        // Fixed entries are keyed by type name. Energy is missing because its quantity is 0.
        EXPECT_EQ(p.FeedFix()->Keys(), (std::vector<QString>{"Forage", "Mineral"}));
        EXPECT_NEAR(p.FeedFix()->Item("Forage")->QtyDM(), c.forageDM, 1e-12);
        EXPECT_NEAR(p.FeedFix()->Item("Mineral")->QtyDM(), c.mineralDM, 1e-12);
        // No floating slot was chosen, so no forage floating dictionary is made.
        EXPECT_FALSE(p.ForageFlt());
        // The energy slot on quantity 0 does not count, which leaves the forage and the mineral.
        EXPECT_EQ(p.NbOfSelectedFeed(), 2);
        // Shown back in the slot's unit, the typed quantity comes again.
        p.spnFixQty(1)->setValue(0);
        // DisplayFixQties recomputes the field from the stored dry matter and the DM percentage,
        // turning the kg of DM back into the typed unit.
        p.DisplayFixQties(1);
        EXPECT_NEAR(p.spnFixQty(1)->value(), c.forageQty, 1e-9);
    }
    // Checks the conversion factors in the US case against rounded kg values.
    EXPECT_NEAR(cases[1].forageDM, 4.08233, 1e-5);
    EXPECT_NEAR(cases[1].mineralDM, 0.02835, 1e-5);
}

TEST_F(FeedSelectTest, AllSlotLoadsEveryListedFeedInNameOrder)
{
    ctlFeedSelect &p = makePanel();
    p.InitFeedCbos();
    // The All item in slot 2 stands for every forage then listed.
    choose(2, "All");
    const qint32 limestone = db->feedIdByName("Limestone");
    choose(7, key(limestone, "Mineral"));
    p.spnFixQty(7)->setValue(40);
    ASSERT_TRUE(p.GetSelectedFeeds());
    ASSERT_TRUE(p.ForageFlt());
    QStringList loaded;
    // Iterating the dictionary gives the feeds in the order the test expects: the listed name
    // order.
    for (const auto &kv : *p.ForageFlt())
        loaded << kv.second->Descs("English");
    EXPECT_EQ(loaded, activeNames("Forage", true));
    // The All slot counts as one selection, whatever the number of forages it loads, plus the
    // fixed mineral.
    EXPECT_EQ(p.NbOfSelectedFeed(), 2);
    // With the library forages excluded, only the user's are loaded.
    clsGlobal().setIncludeNRCForage("0");
    // Library forages are excluded, so after the new InitFeedCbos the All item covers this single
    // user forage.
    const qint32 mine = addFeed("Forage", "User", "My hay", 85);
    p.InitFeedCbos();   // the hand-over's first forage is gone from the list
    choose(2, "All");
    ASSERT_TRUE(p.GetSelectedFeeds());
    // The All slot reads only feeds in the current list, not the whole database.
    EXPECT_EQ(p.ForageFlt()->Keys(), std::vector<qint32>{mine});
}

TEST_F(FeedSelectTest, WaitingDialogOnlyAboveTenItems)
{
    clsGlobal().setIncludeNRCForage("0");
    // Eight user forages plus None and All give exactly ten items.
    for (int i = 0; i < 8; ++i)
        addFeed("Forage", "User", QStringLiteral("Forage %1").arg(i), 90);
    ctlFeedSelect &p = makePanel();
    p.InitFeedCbos();
    choose(2, "All");
    ASSERT_EQ(p.cboFeed(2)->ItemCount(), 10);
    ASSERT_TRUE(p.GetSelectedFeeds());
    // Ten items stay at the threshold, so no wait dialog is shown.
    EXPECT_EQ(progressLog->waits, 0);
    EXPECT_EQ(p.ForageFlt()->Count(), 8);

    // A ninth forage makes eleven items, one above the threshold. The count that decides is the
    // slot's item count, not the number of feeds.
    addFeed("Forage", "User", "Forage 8", 90);
    p.InitFeedCbos();
    choose(2, "All");
    ASSERT_EQ(p.cboFeed(2)->ItemCount(), 11);
    ASSERT_TRUE(p.GetSelectedFeeds());
    EXPECT_EQ(progressLog->waits, 1);
    EXPECT_EQ(p.ForageFlt()->Count(), 9);
}

TEST_F(FeedSelectTest, CancelKeepsWhatWasLoadedAndSaysNothing)
{
    ctlFeedSelect &p = makePanel();
    p.InitFeedCbos();
    choose(2, "All");
    // Cancel is read once before slot 1, once before slot 2, then per feed.
    progressLog->cancelAfterReads = 5;
    // A cancel makes GetSelectedFeeds return false.
    EXPECT_FALSE(p.GetSelectedFeeds());
    ASSERT_TRUE(p.ForageFlt());
    // The three forages loaded before the cancel stay in ForageFlt.
    EXPECT_EQ(p.ForageFlt()->Count(), 3);
    // A cancel shows no box of any kind.
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(FeedSelectTest, DeletedFeedIsReportedNotDroppedSilently)
{
    const qint32 gone = addFeed("Energy", "User", "Vanished oats", 88);
    ctlFeedSelect &p = makePanel();
    p.InitFeedCbos();
    choose(4, key(gone, "Energy"));
    // The feed stays in slot 4's list but is gone from the database, so only the hand-over can
    // notice.
    db->exec("DELETE FROM tbFeedNRC WHERE FeedID = ?", {gone});
    // The missing feed is not put in an energy dictionary. Since nothing else is chosen, there is
    // no ration to balance.
    EXPECT_FALSE(p.GetSelectedFeeds());
    EXPECT_FALSE(p.EnergyFlt());
    const auto msgs = dialogs.messages();
    // The first box names the vanished feed. The second is the general no-ration prompt, and both
    // use the same help context.
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_TRUE(msgs[0].prompt.contains("no longer in the feed database")) << msgs[0].prompt.toStdString();
    EXPECT_TRUE(msgs[0].prompt.contains("Vanished oats"));
    EXPECT_EQ(msgs[1].prompt, "No possible ration.\n\nSUGGESTIONS:\t1- Select other feed\n\t\t2- Diminish the filter restrictions");
    EXPECT_EQ(msgs[0].helpContext, HelpContext::NoPossibleRation);
    EXPECT_EQ(msgs[1].helpContext, HelpContext::NoPossibleRation);

    // With another feed chosen the balancing goes on, after the notice.
    dialogs.boxes.clear();
    // A protein floating feed gives the hand-over something to work with, so it returns true after
    // showing only the deletion notice.
    choose(6, p.cboFeed(6)->ItemKey(3));
    EXPECT_TRUE(p.GetSelectedFeeds());
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].prompt.contains("Vanished oats"));
}

// ---------------------------------------------------------------- display

TEST_F(FeedSelectTest, FixedQuantityShownFromDryMatter)
{
    ctlFeedSelect &p = makePanel();
    p.InitFeedCbos();
    const QString mineral = p.cboFeed(7)->ItemKey(2);
    const QString forage = p.cboFeed(1)->ItemKey(2);
    auto fix = std::make_shared<FeedFixDictionary>();
    // Forage: 1.8 kg DM / 0.90 = 2 kg. Mineral: 0.05 kg DM / 0.95 = 0.0526316 kg, shown as 52.6316
    // g in Metric.
    fix->Add("Forage", feedWith(forage.section('|', 0, 0).toInt(), "Forage", 90, 1.8));
    fix->Add("Mineral", feedWith(mineral.section('|', 0, 0).toInt(), "Mineral", 95, 0.05));
    p.setFeedFix(fix);
    p.InitFeedCbos();
    struct Case
    {
        const char *units;
        double forage;
        double mineral;
    };
    // US: 2 kg × 2.20462 = 4.40925. The mineral's 52.6316 g × 0.0352740 = 1.85653.
    for (const Case &c : {Case{"Metric", 2, 52.631578947368}, Case{"US", 4.40924524369756, 1.856525827523}}) {
        clsGlobal().setUnitFeedQty(c.units);
        // HandleRefreshFeedQtyUnitSys recomputes both fields from the stored dry matter in the new
        // unit, so the same values convert again on each pass.
        p.HandleRefreshFeedQtyUnitSys();
        EXPECT_NEAR(p.spnFixQty(1)->value(), c.forage, 1e-9) << c.units;
        EXPECT_NEAR(p.spnFixQty(7)->value(), c.mineral, 1e-9) << c.units;
    }
    EXPECT_EQ(p.lblFixUnit(7)->text(), "Fix (on)");
    clsGlobal().setUnitFeedQty("Metric");

    // Another forage chosen: the stored one's quantity; None: 0 and disabled.
    choose(1, p.cboFeed(1)->ItemKey(3));
    // The stored quantity belongs to the type, not the feed ID, so another forage in slot 1 still
    // shows 2.
    EXPECT_DOUBLE_EQ(p.spnFixQty(1)->value(), 2);
    // None empties the field and turns off its unit label and the "..." button.
    choose(1, "None");
    EXPECT_DOUBLE_EQ(p.spnFixQty(1)->value(), 0);
    EXPECT_FALSE(p.spnFixQty(1)->isEnabled());
    EXPECT_FALSE(p.lblFixUnit(1)->isEnabled());
    EXPECT_FALSE(p.cmdShowFeed(1)->isEnabled());
    // Choosing the stored forage again brings its quantity back from the dictionary.
    choose(1, forage);
    EXPECT_DOUBLE_EQ(p.spnFixQty(1)->value(), 2);

    // No energy feed stored: the typed number stays.
    choose(3, p.cboFeed(3)->ItemKey(2));
    // No energy entry is stored, so switching the feed leaves nothing to load and the typed value
    // remains.
    p.spnFixQty(3)->setValue(1.5);
    choose(3, p.cboFeed(3)->ItemKey(3));
    EXPECT_DOUBLE_EQ(p.spnFixQty(3)->value(), 1.5);
}

TEST_F(FeedSelectTest, ZeroDryMatterShowsNoQuantityInsteadOfDividingByZero)
{
    const qint32 water = addFeed("Mineral", "User", "Water", 0);
    ctlFeedSelect &p = makePanel();
    auto fix = std::make_shared<FeedFixDictionary>();
    // A stored mineral with DM 0 would need a division by zero to get its as-fed quantity.
    fix->Add("Mineral", feedWith(water, "Mineral", 0, 0));
    p.setFeedFix(fix);
    p.InitFeedCbos();
    ASSERT_EQ(p.cboFeed(7)->SelectedKey(), key(water, "Mineral"));
    // The field is left blank instead, with no number and no failure recorded.
    EXPECT_EQ(p.spnFixQty(7)->Text(), QString());
    EXPECT_FALSE(p.spnFixQty(7)->Number());
    EXPECT_TRUE(dialogs.failures().isEmpty());
    // An empty field counts as no quantity in the check.
    EXPECT_TRUE(p.FixValueTotalIsZero());
}

TEST_F(FeedSelectTest, ValuesRowShowsEnergyAndProtein)
{
    // The two extra numbers are the feed's values that the grid shows. Bare grain is added without
    // them.
    const qint32 id = addFeed("Energy", "User", "Test grain", 88, 2.65, 0.0);
    const qint32 bare = addFeed("Energy", "User", "Bare grain", 88);
    ctlFeedSelect &p = makePanel();
    p.InitFeedCbos();
    choose(4, key(id, "Energy"));
    FlexGrid *g = p.gridFeed();
    // Slot s writes grid row 2 × s − 1, so slot 4 uses row 7.
    EXPECT_EQ(g->TextMatrix(7, 0), "2.65");
    EXPECT_EQ(g->TextMatrix(7, 1), "0");
    EXPECT_TRUE(p.cmdShowFeed(4)->isEnabled());
    clsGlobal().setUnitFeedQty("US");
    p.HandleRefreshFeedQtyUnitSys();
    // In US units the first column is recomputed: 2.65 / 2.20462 ≈ 1.20, shown as 1.2. The second
    // column does not change.
    EXPECT_EQ(g->TextMatrix(7, 0), "1.2");
    EXPECT_EQ(g->TextMatrix(7, 1), "0");
    // A feed without values leaves its cells empty. The All item clears both cells and turns the
    // button off because it names no single feed.
    choose(4, key(bare, "Energy"));   // absent values: empty cells
    EXPECT_EQ(g->TextMatrix(7, 0), "");
    choose(4, "All");
    EXPECT_EQ(g->TextMatrix(7, 0), "");
    EXPECT_EQ(g->TextMatrix(7, 1), "");
    EXPECT_FALSE(p.cmdShowFeed(4)->isEnabled());
}

TEST_F(FeedSelectTest, KeySearchFromTheTopOfTheList)
{
    // With library energy feeds excluded, the list holds exactly the two user feeds, one
    // capitalised and one not.
    clsGlobal().setIncludeNRCEnergy("0");
    const qint32 barley = addFeed("Energy", "User", "Barley", 88, 2.7, 11.0);
    addFeed("Energy", "User", "beet pulp", 90, 2.2, 9.0);
    ctlFeedSelect &p = makePanel();
    p.InitFeedCbos();
    ASSERT_EQ(texts(p.cboFeed(3)), (QStringList{"(None)", "Barley", "beet pulp"}));
    int ch = 'b';
    // The letter search ignores case, selects the first match from the top, fills the values row
    // of slot 3 (row 5), and consumes the key by setting it to 0.
    p.cboFeed_KeyPress(3, ch);
    EXPECT_EQ(ch, 0);
    EXPECT_EQ(p.cboFeed(3)->SelectedKey(), key(barley, "Energy"));
    EXPECT_EQ(p.gridFeed()->TextMatrix(5, 0), "2.7");
    // Pressing 'b' again still gives Barley, not beet pulp: each search starts from the top rather
    // than after the current item.
    ch = 'b';
    p.cboFeed_KeyPress(3, ch);
    EXPECT_EQ(p.cboFeed(3)->SelectedKey(), key(barley, "Energy"));
    // Characters that start no feed name, including the '(' of "(None)", change nothing.
    for (int c : {int('('), int(0xE9), int(' ')}) {
        p.cboFeed(3)->SelectKey("None");
        p.cboFeed_KeyPress(3, c);
        EXPECT_EQ(p.cboFeed(3)->SelectedKey(), "None");
    }
    // These key-down codes are consumed, so the box does not act on them.
    for (int code : {46, 8, 27, 65}) {
        int k = code;
        p.cboFeed_KeyDown(3, k);
        EXPECT_EQ(k, 0) << code;
    }
    // These codes come back unchanged, so the box handles them normally.
    for (int code : {38, 40, 33, 34, 36, 35, 115, 13}) {
        int k = code;
        p.cboFeed_KeyDown(3, k);
        EXPECT_EQ(k, code);
    }
}

// A feed chosen in a slot box by its letter, by the Down arrow or by a click
// in the open list: the slot shows it the same way each time. A fixed slot's
// quantity field comes on with the quantity of the last hand-over, takes a
// typed quantity, and the hand-over carries the feed with it.
TEST_F(FeedSelectTest, EveryWayOfChoosingAFeedReadiesTheSlot)
{
    clsGlobal().setIncludeNRCForage("0");
    const qint32 hay = addFeed("Forage", "User", "Quack grass hay", 90, 2.1, 9.0);
    const QString hayKey = key(hay, "Forage");
    enum class Way { Letter, Down, Click };
    struct Case
    {
        const char *name;
        int slot;
        Way way;
    };
    const Case cases[] = {
        {"fixed, letter", 1, Way::Letter}, {"fixed, Down", 1, Way::Down},     {"fixed, click", 1, Way::Click},
        {"floating, letter", 2, Way::Letter}, {"floating, Down", 2, Way::Down}, {"floating, click", 2, Way::Click},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new panel for each case keeps one case's typed quantity out of the next.
        ctlFeedSelect &p = makePanel();
        // The last hand-over gave the hay 1.8 kg of dry matter (2 kg as fed);
        // both forage slots are now back on None.
        auto fix = std::make_shared<FeedFixDictionary>();
        // 1.8 kg DM at 90 % is the 2 kg as fed that the fixed field must show.
        fix->Add("Forage", feedWith(hay, "Forage", 90, 1.8));
        p.setFeedFix(fix);
        p.InitFeedCbos();
        choose(1, "None");
        choose(2, "None");
        ASSERT_FALSE(p.spnFixQty(1)->isEnabled());
        // The panel is shown and activated so that real key and mouse events reach the focused
        // box.
        p.show();
        p.activateWindow();
        ImageCombo *cbo = p.cboFeed(c.slot);
        cbo->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), cbo);

        switch (c.way) {
        case Way::Letter:
            QTest::keyClick(QApplication::focusWidget(), 'q');
            break;
        case Way::Down:
            // A floating slot lists its All item first.
            for (int i = 0; i < (c.slot == 2 ? 2 : 1); ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            break;
        case Way::Click: {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);   // opens the list
            QApplication::processEvents();
            ASSERT_TRUE(cbo->view()->isVisible());
            QAbstractItemView *list = cbo->view();
            // FindKey is 1-based and model rows are 0-based, hence the −1.
            const QRect item = list->visualRect(list->model()->index(cbo->FindKey(hayKey) - 1, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
            QApplication::processEvents();
            break;
        }
        }
        ASSERT_EQ(cbo->SelectedKey(), hayKey);
        // Each slot writes grid row 2 × slot − 1.
        const int row = 2 * c.slot - 1;
        EXPECT_EQ(p.gridFeed()->TextMatrix(row, 0), "2.1");
        EXPECT_EQ(p.gridFeed()->TextMatrix(row, 1), "9.0");
        EXPECT_TRUE(p.cmdShowFeed(c.slot)->isEnabled());

        if (c.slot == 1) {
            EXPECT_TRUE(p.spnFixQty(1)->isEnabled());
            EXPECT_TRUE(p.lblFixUnit(1)->isEnabled());
            // However the feed was chosen, the fixed field loads the stored quantity: 1.8 / 0.90 =
            // 2.
            EXPECT_DOUBLE_EQ(p.spnFixQty(1)->value(), 2);
            // The helper types the text and then moves focus away, so the field commits the value
            // before it is read.
            ruvtest::TypeAndLeave(p.spnFixQty(1), "3");
            EXPECT_DOUBLE_EQ(p.spnFixQty(1)->value(), 3);
        } else {
            EXPECT_FALSE(p.spnFixQty(1)->isEnabled());
        }
        dialogs.boxes.clear();
        EXPECT_TRUE(p.ValidFeedSelection());
        ASSERT_TRUE(p.GetSelectedFeeds());
        EXPECT_TRUE(dialogs.boxes.empty());
        if (c.slot == 1) {
            ASSERT_TRUE(p.FeedFix() && p.FeedFix()->Exists("Forage"));
            EXPECT_EQ(p.FeedFix()->Item("Forage")->FeedID(), hay);
            EXPECT_NEAR(p.FeedFix()->Item("Forage")->QtyDM(), 2.7, 1e-9);   // 3 kg as fed at 90 %
            EXPECT_FALSE(p.ForageFlt());
        } else {
            ASSERT_TRUE(p.ForageFlt());
            EXPECT_EQ(p.ForageFlt()->Keys(), (std::vector<qint32>{hay}));
            // Only the floating slot was used, so no fixed dictionary is made.
            EXPECT_FALSE(p.FeedFix());
        }
    }
}

// ---------------------------------------------------------------- notifications

TEST_F(FeedSelectTest, AddedFeedGoesToItsSortedPlace)
{
    // Library forages are excluded so the whole list can be compared exactly.
    clsGlobal().setIncludeNRCForage("0");
    const qint32 alfalfa = addFeed("Forage", "User", "Alfalfa hay", 90);
    addFeed("Forage", "User", "Corn silage", 35);
    ctlFeedSelect &p = makePanel();
    p.InitFeedCbos();
    ASSERT_EQ(texts(p.cboFeed(2)), (QStringList{"(None)", "(All forages)", "Alfalfa hay", "Corn silage"}));
    // HandleAdd takes the key, the feed's filter and its name, and inserts the feed into both
    // forage slots at its sorted place.
    p.HandleAdd("9001|Forage", "User", "barley straw");
    p.HandleAdd("9002|Forage", "Default", "Wheat straw");
    // A name equal apart from case goes before the listed "Corn silage".
    p.HandleAdd("9003|Forage", "User", "CORN SILAGE");
    const QStringList expected{"(None)", "(All forages)", "Alfalfa hay", "barley straw", "CORN SILAGE", "Corn silage",
                               "Wheat straw"};
    EXPECT_EQ(texts(p.cboFeed(2)), expected);
    EXPECT_EQ(texts(p.cboFeed(1)), QStringList{"(None)"} + expected.mid(2));
    // A feed added with the Default filter gets the library picture instead of the user one.
    EXPECT_EQ(p.cboFeed(1)->ItemImage(p.cboFeed(1)->FindKey("9002|Forage")), 13);   // library picture
    EXPECT_TRUE(dialogs.failures().isEmpty());
    // A key already listed is a failure, reported.
    p.HandleAdd(key(alfalfa, "Forage"), "User", "Alfalfa hay");
    // A key that is already listed is recorded as a failure instead of being added twice.
    EXPECT_FALSE(dialogs.failures().isEmpty());
}

TEST_F(FeedSelectTest, AddedFeedBringsTheAllItemToAnEmptyFloatingSlot)
{
    clsGlobal().setIncludeNRCProtein("0");
    ctlFeedSelect &p = makePanel();
    p.InitFeedCbos();
    ASSERT_EQ(keys(p.cboFeed(6)), QStringList{"None"});
    // The first protein feed also brings the All item to slot 6, because the type now has feeds.
    // The slot's selection stays on None.
    p.HandleAdd("77|Protein", "User", "Lupins");
    EXPECT_EQ(keys(p.cboFeed(6)), (QStringList{"None", "All", "77|Protein"}));
    EXPECT_EQ(keys(p.cboFeed(5)), (QStringList{"None", "77|Protein"}));
    EXPECT_EQ(p.cboFeed(6)->SelectedKey(), "None");
}

TEST_F(FeedSelectTest, RemovedRenamedAndEditedFeeds)
{
    ctlFeedSelect &p = makePanel();
    p.InitFeedCbos();
    const QString shown2 = p.cboFeed(2)->ItemKey(3);
    const QString shown1 = p.cboFeed(1)->ItemKey(4);
    choose(2, shown2);
    choose(1, shown1);
    // Removing the feed shown in slot 2 takes it out of both forage slots. Slot 2 drops to None,
    // with an empty values row and the button off.
    p.HandleRemove(shown2);
    EXPECT_EQ(p.cboFeed(2)->SelectedKey(), "None");
    EXPECT_FALSE(p.cmdShowFeed(2)->isEnabled());
    EXPECT_EQ(p.gridFeed()->TextMatrix(3, 0), "");
    EXPECT_EQ(p.cboFeed(1)->SelectedKey(), shown1);
    // Slot 1 keeps its own selection but no longer lists the removed feed.
    EXPECT_FALSE(p.cboFeed(1)->HasKey(shown2));

    // A mineral renamed: slot 7 alone changes.
    const QString salt = p.cboFeed(7)->ItemKey(2);
    // Only the item's text changes, and no failure is recorded.
    p.HandleRename(salt, "Table salt");
    EXPECT_EQ(p.cboFeed(7)->ItemText(2), "Table salt");
    EXPECT_TRUE(dialogs.failures().isEmpty());

    // An edited feed shown in slots 3 and 4: values again, the fixed slot's name read again.
    const QString energy = p.cboFeed(3)->ItemKey(3);
    choose(3, energy);
    choose(4, energy);
    const int id = energy.section('|', 0, 0).toInt();
    // The database changes behind the panel. HandleEdit must read the feed again.
    db->exec("UPDATE tbFeedNRC SET EM = 3.5, CP = 12 WHERE FeedID = ?", {id});
    db->exec("UPDATE tbFeedDescNRC SET \"Desc\" = 'Renamed grain' WHERE FeedID = ? AND LanguageID = 'English'", {id});
    const QString oldText = p.cboFeed(4)->SelectedText();
    // Both slots showing the feed get new values (rows 5 and 7). Only the fixed slot 3 takes the
    // new name; floating slot 4 keeps the old text.
    p.HandleEdit(energy);
    EXPECT_EQ(p.gridFeed()->TextMatrix(5, 0), "3.5");
    EXPECT_EQ(p.gridFeed()->TextMatrix(7, 1), "12.0");
    EXPECT_EQ(p.cboFeed(3)->SelectedText(), "Renamed grain");
    EXPECT_EQ(p.cboFeed(4)->SelectedText(), oldText);

    // A key without a bar is reported.
    p.HandleRemove("None");
    // A key without a bar fails in the split and is reported.
    EXPECT_FALSE(dialogs.failures().isEmpty());
}

TEST_F(FeedSelectTest, LanguageSwitchKeepsEverySelectionIncludingAll)
{
    ctlFeedSelect &p = makePanel();
    p.InitFeedCbos();
    choose(2, "All");
    const QString energy = p.cboFeed(3)->ItemKey(2);
    choose(3, energy);
    clsGlobal().setLanguage("French");
    // HandleRefreshLanguage rebuilds the texts but keeps each selected key, including All, which
    // now shows the French text.
    p.HandleRefreshLanguage();
    EXPECT_EQ(p.cboFeed(2)->SelectedKey(), "All");
    EXPECT_EQ(p.cboFeed(2)->SelectedText(), "(Tous les fourrages)");
    EXPECT_EQ(p.cboFeed(3)->SelectedKey(), energy);
    EXPECT_EQ(p.lblFeed(1)->text(), "Fourrages");
    EXPECT_TRUE(dialogs.failures().isEmpty());
}

TEST_F(FeedSelectTest, RefreshOfATypeReselectsFromTheLastHandOver)
{
    ctlFeedSelect &p = makePanel();
    p.InitFeedCbos();
    const QString handed = p.cboFeed(2)->ItemKey(4);
    choose(2, handed);
    // This hand-over stores the forage that HandleRefresh selects again below.
    ASSERT_TRUE(p.GetSelectedFeeds());
    choose(2, p.cboFeed(2)->ItemKey(5));   // changed since the hand-over
    // The key has an empty ID part and names only the type to refresh. The forage slots are
    // refilled and reselected from the last hand-over, not from the changed choice.
    p.HandleRefresh("|Forage");
    EXPECT_EQ(p.cboFeed(2)->SelectedKey(), handed);
    // The include switch drops the library forages: back to None.
    clsGlobal().setIncludeNRCForage("0");
    // With library forages excluded, the handed-over feed is no longer listed, so slot 2 falls
    // back to None and slot 1 has only None.
    p.HandleRefresh("|Forage");
    EXPECT_EQ(p.cboFeed(2)->SelectedKey(), "None");
    EXPECT_EQ(keys(p.cboFeed(1)), QStringList{"None"});
}

// ---------------------------------------------------------------- "..." button

namespace {
// Records what the panel hands the feed library. It is shared so the test can read it after the
// factory has given the library away.
struct LibraryLog
{
    QString type, key, name;
    bool explicitly = false, rationOpen = true;
    int displays = 0;
};
// Stands in for the library window and records the calls made through IFeedLibrary.
class RecordingLibrary : public IFeedLibrary
{
public:
    explicit RecordingLibrary(std::shared_ptr<LibraryLog> log) : m_log(std::move(log)) {}
    void setCalledFeedType(const QString &t) override { m_log->type = t; }
    void setCalledSelectedFeedKey(const QString &k) override { m_log->key = k; }
    void setCalledExplicitly(bool e) override { m_log->explicitly = e; }
    void setRationIsOpen(bool o) override { m_log->rationOpen = o; }
    void setRationName(const QString &n) override { m_log->name = n; }
    void setCaller(IMainWindow *) override {}
    void Display() override { ++m_log->displays; }
    // An empty key is returned, so nothing comes back into the panel from this library.
    QString SelectedFeedKey() override { return {}; }
    bool IsLoaded() const override { return true; }
    void RefreshFeedList() override {}
    void RefreshOptions() override {}

private:
    std::shared_ptr<LibraryLog> m_log;
};
} // namespace

TEST_F(FeedSelectTest, ShowFeedOpensTheLibraryOnTheSlotsFeedWithItsFilter)
{
    auto log = std::make_shared<LibraryLog>();
    int created = 0;
    // Counts each call to the creator so the test can show that one library serves both clicks.
    mdlPanelFactory::setFeedLibraryCreator([log, &created] {
        ++created;
        return std::make_unique<RecordingLibrary>(log);
    });
    const qint32 ration = addFeed("Protein", "Ration", "Ration meal", 90);
    ctlFeedSelect &p = makePanel();
    p.InitFeedCbos();
    choose(5, key(ration, "Protein"));
    p.cmdShowFeed_Click(5);
    // The click also writes the feed's filter and type into the shared settings: "Ration" for the
    // ration meal.
    EXPECT_EQ(clsGlobal().FeedFilter(), "Ration");
    EXPECT_EQ(clsGlobal().FeedType(), "Protein");
    EXPECT_EQ(log->type, "Protein");
    EXPECT_EQ(log->key, key(ration, "Protein"));
    EXPECT_TRUE(log->explicitly);
    EXPECT_FALSE(log->rationOpen);   // no main window around the panel
    choose(3, p.cboFeed(3)->ItemKey(2));
    p.cmdShowFeed_Click(3);
    // A library energy feed sets the Default filter.
    EXPECT_EQ(clsGlobal().FeedFilter(), "Default");
    EXPECT_EQ(log->displays, 2);
    EXPECT_EQ(created, 1);   // the launcher is kept
    // Clears the creator so later tests do not get this recording library.
    mdlPanelFactory::setFeedLibraryCreator({});
}

TEST_F(FeedSelectTest, ShowFeedButtonReachesTheFeedLibraryWindowOnThatFeed)
{
    const qint32 ration = addFeed("Protein", "Ration", "Ration meal", 90, 2.0, 40.0);
    ctlFeedSelect &p = makePanel();
    p.InitFeedCbos();
    choose(5, key(ration, "Protein"));
    p.cmdShowFeed_Click(5);
    // With no creator set, the click opens the feed library window, which Current returns.
    frmFeedLibrary *library = frmFeedLibrary::Current();
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->isVisible());
    EXPECT_EQ(library->LoadedFeedType(), "Protein");
    EXPECT_EQ(library->SelectedFeedKey(), key(ration, "Protein"));
    // No ration file is open around this panel: the ration's view is not
    // offered, the feed is shown among all feeds.
    EXPECT_EQ(library->ShownFilter(), "All");
    // The test deletes the window itself so it does not outlive this test.
    delete library;
}

TEST_F(FeedSelectTest, LongNameGetsATooltipUntilThePanelWidens)
{
    // The name is repeated until it cannot fit in the slot at 10000 twips.
    const QString longName = QString("Very long forage name ").repeated(8).trimmed();
    const qint32 id = addFeed("Forage", "User", longName, 90);
    ctlFeedSelect &p = makePanel();
    // At this width the long name does not fit, so choosing it sets the tooltip to the full name.
    p.resize(Twips::ToPixelsX(10000), p.height());
    p.InitFeedCbos();
    choose(1, key(id, "Forage"));
    EXPECT_EQ(p.cboFeed(1)->toolTip(), longName);
    choose(1, p.cboFeed(1)->ItemKey(3));
    // A name that fits clears the tooltip.
    EXPECT_EQ(p.cboFeed(1)->toolTip(), QString());
    choose(1, key(id, "Forage"));
    // Wide enough for the whole name: the resize takes the tooltip away.
    p.resize(Twips::ToPixelsX(40000), p.height());
    p.UserControl_Resize();   // a hidden widget gets its resize event only when shown
    // After the widening and the explicit resize call, the name fits and the tooltip is removed.
    EXPECT_EQ(p.cboFeed(1)->toolTip(), QString());
}
