/*
 * Tests the list of feed names at the top of the library window: which feeds each view (User,
 * Default, All, Ration) lists, their sort order and pictures, the position caption, jumps by first
 * character, which key codes the list passes on, the navigation tools, the save question before
 * leaving a changed feed, and the tooltip for long names. Expected lists are built from the
 * database and sorted here, apart from the window, then compared with the list's texts. The
 * fixture's scripted answers decide each save question: Cancel keeps the feed and its edits, and
 * No leaves without saving.
 */
#include "FeedLibraryFixture.h"

#include <QMenu>

using namespace feedlib;

namespace {

// Adds two helpers that read the list and the database, so expected values need not be typed out.
class FeedList : public FeedLibraryTest
{
protected:
    QList<int> listImages()
    {
        QList<int> out;
        // ItemImage counts from 1 up to ItemCount, while the combo's currentIndex starts at 0.
        for (int i = 1; i <= w().cboDesc()->ItemCount(); ++i)
            out << w().cboDesc()->ItemImage(i);
        return out;
    }
    // The published forages' English names in the list's order.
    QStringList publishedForages()
    {
        QStringList names;
        // Published forages are the feeds with type Forage and filter Default, named in English.
        for (const QVariantList &r : db.rows("SELECT d.\"Desc\" FROM tbFeedNRC f JOIN tbFeedDescNRC d ON d.FeedID = f.FeedID"
                                             " AND d.LanguageID = 'English' WHERE f.FeedType = 'Forage' AND f.Filter = 'Default'"))
            names << r.value(0).toString();
        // The sort ignores case, as the list does, so apple pomace comes before Zebra grass even
        // though lowercase letters follow capitals in a plain comparison.
        std::sort(names.begin(), names.end(),
                  [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
        return names;
    }
};

} // namespace

TEST_F(FeedList, EachViewListsItsFeedsSortedWithTheirOwnPictures)
{
    const qint32 zebra = addFeed("Forage", "User", "Zebra grass");
    const qint32 apple = addFeed("Forage", "User", "apple pomace");
    const qint32 clover = addFeed("Forage", "Ration", "Clover, ration copy");
    const qint32 barley = addFeed("Energy", "Ration", "Barley, ration copy");
    // An open ration on the caller gives the Ration view its feeds and gives the window its ration
    // title.
    caller->rationOpen = true;
    caller->rationName = "Spring.rvr";
    open("Forage");
    // With no view stored, the window starts on All.
    ASSERT_EQ(w().ShownFilter(), "All");

    // All: published, user and ration forages sorted together, each with its own picture.
    QStringList all = publishedForages() + QStringList{"Zebra grass", "apple pomace", "Clover, ration copy"};
    std::sort(all.begin(), all.end(), [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(listTexts(), all);
    const QList<int> images = listImages();
    // A feed's picture reflects both its type and its source, so a user forage, a ration forage
    // and a published forage each get their own number.
    EXPECT_EQ(images.at(all.indexOf("apple pomace")), 1);           // Forage
    EXPECT_EQ(images.at(all.indexOf("Clover, ration copy")), 5);    // ForageR
    EXPECT_EQ(images.at(all.indexOf("Alfalfa meal")), 13);          // ForageNRC
    EXPECT_EQ(checked("All"), true);
    EXPECT_EQ(tool("FeedFilter")->text(), "All Feed");

    // The filter menu offers the four views in its order.
    emit w().Toolbar()->Menu("Popup")->aboutToShow();
    EXPECT_EQ(w().Toolbar()->MenuContents("Popup"), (QStringList{"User", "Default", "All", "Ration"}));

    struct Case
    {
        const char *view;
        QStringList names;
        QString first;
        const char *caption;
    };
    // Each case gives the view, its expected names, the feed shown after switching to it and the
    // filter tool's caption.
    const Case cases[] = {
        {"User", {"apple pomace", "Zebra grass"}, key(apple, "Forage"), "My Feed"},
        {"Default", publishedForages(), key(db.feedIdByName(publishedForages().first()), "Forage"), "NRC Feed Library"},
        {"All", all, key(db.feedIdByName("Alfalfa meal"), "Forage"), "All Feed"},
        {"Ration", {"Barley, ration copy", "Clover, ration copy"}, key(barley, "Energy"), "Open ration"},
    };
    for (const Case &c : cases) {
        click(c.view);
        SCOPED_TRACE(c.view);
        EXPECT_EQ(listTexts(), c.names);
        EXPECT_EQ(w().ShownFilter(), c.view);
        EXPECT_EQ(clsGlobal().FeedFilter(), c.view);
        EXPECT_EQ(tool("FeedFilter")->text(), c.caption);
        EXPECT_EQ(shownKey(), c.first);
        // Every switch of view selects the first entry.
        EXPECT_EQ(w().cboDesc()->currentIndex(), 0);
    }
    // The "Ration" view lists every type; its type tools are disabled, none
    // checked, and the window bears the ration's name.
    EXPECT_EQ(listImages(), (QList<int>{6, 5}));  // EnergyR, ForageR
    for (const char *t : {"Forage", "Energy", "Protein", "Mineral"}) {
        EXPECT_FALSE(enabled(t)) << t;
        EXPECT_FALSE(checked(t)) << t;
    }
    EXPECT_EQ(w().windowTitle(), "Spring.rvr");
    // In the Ration view the position caption says Feed rather than a type name.
    EXPECT_EQ(sequence(), " Feed 1 of 2");
    // Another view lists the type of the feed that was on show (the energy
    // copy): the user has no energy feed, so a new one is started; the type
    // tools come back with that type checked.
    click("User");
    // The user has no energy feed, so the window starts an empty new one.
    EXPECT_EQ(w().EditMode(), "AddNew");
    EXPECT_TRUE(enabled("Forage"));
    EXPECT_TRUE(checked("Energy"));
    EXPECT_EQ(w().windowTitle(), "Energy Supplement");
    click("Forage");
    EXPECT_EQ(shownKey(), key(apple, "Forage"));
    (void)zebra;
    (void)clover;
}

TEST_F(FeedList, EqualNamesShowTheNewestFirstAndAccentsSortWithTheirLetter)
{
    clsGlobal().setFeedFilter("User");
    // Two feeds share a name but have different creation times.
    const qint32 older = addFeed("Forage", "User", "Hay", 90, "2020-01-01T00:00:00.000");
    const qint32 newer = addFeed("Forage", "User", "Hay", 90, "2023-06-01T00:00:00.000");
    addFeed("Forage", "User", QString::fromUtf8("Éteule"));
    addFeed("Forage", "User", "Zebra grass");
    addFeed("Forage", "User", "barley straw");
    open("Forage");
    // É sorts with e, between barley and Hay, and case is ignored.
    EXPECT_EQ(listTexts(), (QStringList{"barley straw", QString::fromUtf8("Éteule"), "Hay", "Hay", "Zebra grass"}));
    // ItemKey counts from 1, so the third entry is the newer Hay and the fourth is the older one.
    EXPECT_EQ(w().cboDesc()->ItemKey(3), key(newer, "Forage"));
    EXPECT_EQ(w().cboDesc()->ItemKey(4), key(older, "Forage"));
}

TEST_F(FeedList, UnknownStoredViewListsAsAllAndTypesAreBoundValues)
{
    clsGlobal().setFeedFilter("Bogus");
    open("Forage");
    // An unknown stored view falls back to All without an error box.
    EXPECT_EQ(w().ShownFilter(), "All");
    EXPECT_EQ(w().cboDesc()->ItemCount(), 87);
    EXPECT_TRUE(dialogs.failureBoxes().isEmpty());
    closeWindow();
    // A type that is text in the query would list every feed; bound, it lists none.
    open("Forage' OR 'a'='a");
    EXPECT_EQ(w().cboDesc()->ItemCount(), 0);
    // With no feed of that type, the window opens on a new feed.
    EXPECT_EQ(w().EditMode(), "AddNew");
    EXPECT_TRUE(dialogs.failureBoxes().isEmpty());
}

TEST_F(FeedList, SequenceCaptions)
{
    clsGlobal().setFeedFilter("User");
    QStringList ids;
    // Two-digit names, Hay 00 to Hay 24, make the name order follow the number.
    for (int i = 0; i < 25; ++i)
        ids << key(addFeed("Forage", "User", QString("Hay %1").arg(i, 2, 10, QChar('0'))), "Forage");
    // ids.at(2) is the third feed, hence the caption 3 of 25.
    open("Forage", ids.at(2), true);
    EXPECT_EQ(sequence(), " Forage 3 of 25");
    clsGlobal().setLanguage("French");
    w().RefreshOptions();
    // After the refresh the same caption appears in French, with de in place of of.
    EXPECT_EQ(sequence(), " Fourrage 3 de 25");
    clsGlobal().setLanguage("English");
    w().RefreshOptions();

    // A new energy feed being added.
    open("Energy");
    click("New");
    EXPECT_EQ(w().EditMode(), "AddNew");
    // Built from text 313, " Adding a new ", followed by the type's name, Energy Supplement.
    EXPECT_EQ(sequence(), " Adding a new Energy Supplement");
    EXPECT_EQ(w().windowTitle(), "Energy Supplement");

    // The second of four feeds of the open ration.
    closeWindow();
    QStringList rations;
    // One ration feed is added for each type, and the Ration view lists all four by name.
    for (const char *t : {"Forage", "Energy", "Protein", "Mineral"})
        rations << key(addFeed(t, "Ration", QString("Ration %1").arg(t)), t);
    caller->rationOpen = true;
    caller->rationName = "Spring.rvr";
    clsGlobal().setFeedFilter("Ration");
    // rations.at(1) is Ration Energy, first in the list; MoveNext then goes to Ration Forage, the
    // second of four.
    open("Energy", rations.at(1), true);
    EXPECT_EQ(listTexts(), (QStringList{"Ration Energy", "Ration Forage", "Ration Mineral", "Ration Protein"}));
    click("MoveNext");
    EXPECT_EQ(sequence(), " Feed 2 of 4");
}

TEST_F(FeedList, FirstCharacterJump)
{
    // The French names, the last argument of addFeed, are the ones the list shows and the jumps
    // match.
    clsGlobal().setLanguage("French");
    clsGlobal().setFeedFilter("User");
    const qint32 avoine = addFeed("Forage", "User", "Oats", 90, "2020-01-01T00:00:00.000", 1, "Avoine");
    const qint32 betterave = addFeed("Forage", "User", "Beet", 90, "2020-01-01T00:00:00.000", 1, "Betterave");
    addFeed("Forage", "User", "Wheat", 90, "2020-01-01T00:00:00.000", 1, QString::fromUtf8("blé"));
    addFeed("Forage", "User", "Stubble", 90, "2020-01-01T00:00:00.000", 1, QString::fromUtf8("Éteule"));
    const qint32 mix = addFeed("Forage", "User", "3-way mix", 90, "2020-01-01T00:00:00.000", 1, "3 fourrages");
    open("Forage", key(avoine, "Forage"), true);
    // Digits sort first, then letters without regard to case, with É after blé.
    ASSERT_EQ(listTexts(), (QStringList{"3 fourrages", "Avoine", "Betterave", QString::fromUtf8("blé"),
                                        QString::fromUtf8("Éteule")}));
    struct Case
    {
        QChar ch;
        int qtKey;
        QString shown;  // key on show afterwards
    };
    // Each case gives the character typed, its key and the feed on show afterwards. From Avoine, b
    // goes to Betterave and a second b stays there. E finds no É, and space and minus match
    // nothing. 3 goes to the mix, and A goes back to Avoine.
    const Case cases[] = {
        {'b', Qt::Key_B, key(betterave, "Forage")},
        {'b', Qt::Key_B, key(betterave, "Forage")},   // the same again: the same feed, blé unreachable
        {'E', Qt::Key_E, key(betterave, "Forage")},   // É is not e
        {' ', Qt::Key_Space, key(betterave, "Forage")},
        {'-', Qt::Key_Minus, key(betterave, "Forage")},
        {'3', Qt::Key_3, key(mix, "Forage")},
        {'A', Qt::Key_A, key(avoine, "Forage")},
    };
    for (const Case &c : cases) {
        typeInList(c.ch, c.qtKey);
        EXPECT_EQ(shownKey(), c.shown) << QString(c.ch).toStdString();
        // The shown name always agrees with the list's selected text.
        EXPECT_EQ(shownName(), w().cboDesc()->SelectedText());
    }
    EXPECT_TRUE(dialogs.calls().empty());

    // Leaving a changed feed by the jump asks first: Cancel stays, No goes.
    setDM(50);
    // Cancel keeps Avoine on show along with its edit of 50.
    dialogs.answerMsgBox(vb::vbCancel);
    typeInList('b', Qt::Key_B);
    EXPECT_EQ(shownKey(), key(avoine, "Forage"));
    EXPECT_DOUBLE_EQ(w().spnDMPerc()->value(), 50);
    dialogs.answerMsgBox(vb::vbNo);
    typeInList('b', Qt::Key_B);
    EXPECT_EQ(shownKey(), key(betterave, "Forage"));
    // Both questions name the feed being left, Avoine, in French.
    EXPECT_EQ(dialogs.messages(),
              QStringList(2, QString::fromUtf8("Sauvegarder les changements à l'aliment Avoine")));
}

TEST_F(FeedList, KeysOfAListWithFeedsMoveOnlyAndAnEmptyListTakesTheNewName)
{
    clsGlobal().setFeedFilter("User");
    addFeed("Forage", "User", "Hay");
    open("Forage");
    struct Case
    {
        int code;
        int expected;
    };
    // With a feed on show, the handler sets codes 65, 33, 115 and 32 to 0 so that they never reach
    // the box, and leaves the other codes as they came.
    const Case cases[] = {{9, 9}, {38, 38}, {40, 40}, {37, 37}, {39, 39}, {36, 36}, {35, 35}, {8, 8},
                          {46, 46}, {112, 112}, {13, 13}, {65, 0}, {33, 0}, {115, 0}, {32, 0}};
    for (const Case &c : cases) {
        int code = c.code;
        w().cboDesc_KeyDown(code);
        EXPECT_EQ(code, c.expected) << c.code;
    }
    // A stored feed's name is not typed over.
    typeInList('Z', Qt::Key_Z);
    // Typing does not change the name of a stored feed.
    EXPECT_EQ(shownName(), "Hay");

    // The add display: every key reaches the box.
    click("New");
    // New empties the list, and from then on every code passes through unchanged.
    ASSERT_EQ(w().cboDesc()->ItemCount(), 0);
    for (const Case &c : cases) {
        int code = c.code;
        w().cboDesc_KeyDown(code);
        EXPECT_EQ(code, c.code);
    }
    w().cboDesc()->setFocus();
    typeInList('O', Qt::Key_O);
    // é is typed as text with no key code.
    typeInList(QChar(0xE9), 0);
    typeInList('-', Qt::Key_Minus);
    // The three characters build the new name in the order they were typed.
    EXPECT_EQ(shownName(), QString::fromUtf8("Oé-"));
}

TEST_F(FeedList, NavigationMovesAndItsToolsFollowThePosition)
{
    clsGlobal().setFeedFilter("User");
    const qint32 a = addFeed("Forage", "User", "A hay");
    const qint32 b = addFeed("Forage", "User", "B hay");
    const qint32 c = addFeed("Forage", "User", "C hay");
    open("Forage");
    struct Case
    {
        const char *tool;
        qint32 shown;
        bool first, previous, next, last;
    };
    // Each case gives the tool clicked, the feed it should show and whether each of the four
    // navigation tools is enabled afterwards.
    const Case cases[] = {
        {"MoveNext", b, true, true, true, true},
        {"MoveLast", c, true, true, false, false},
        {"MovePrevious", b, true, true, true, true},
        {"MoveFirst", a, false, false, true, true},
    };
    // On the first of three feeds, First and Previous start out disabled.
    EXPECT_FALSE(enabled("MoveFirst"));
    EXPECT_FALSE(enabled("MovePrevious"));
    for (const Case &cs : cases) {
        click(cs.tool);
        SCOPED_TRACE(cs.tool);
        EXPECT_EQ(shownKey(), key(cs.shown, "Forage"));
        EXPECT_EQ(enabled("MoveFirst"), cs.first);
        EXPECT_EQ(enabled("MovePrevious"), cs.previous);
        EXPECT_EQ(enabled("MoveNext"), cs.next);
        EXPECT_EQ(enabled("MoveLast"), cs.last);
    }
    // Cancel at the question: no move.
    setDM(40);
    dialogs.answerMsgBox(vb::vbCancel);
    click("MoveNext");
    // The window is still on A after MoveFirst, with the edit of 40 kept.
    EXPECT_EQ(shownKey(), key(a, "Forage"));
    EXPECT_DOUBLE_EQ(w().spnDMPerc()->value(), 40);
    // One feed, and the add display: nothing to move to.
    dialogs.answerMsgBox(vb::vbNo);
    click("New");
    for (const char *t : {"MoveFirst", "MovePrevious", "MoveNext", "MoveLast"})
        EXPECT_FALSE(enabled(t)) << t;
}

TEST_F(FeedList, PickingAFeedConfirmsThenShowsIt)
{
    clsGlobal().setFeedFilter("User");
    const qint32 a = addFeed("Forage", "User", "A hay");
    const qint32 b = addFeed("Forage", "User", "B hay");
    open("Forage");
    setDM(40);
    // Cancel: the list goes back to the feed on show, its edit kept.
    dialogs.answerMsgBox(vb::vbCancel);
    // The list is pointed at B, then the click handler runs as it would for a user's pick.
    w().cboDesc()->SelectKey(key(b, "Forage"));
    w().cboDesc_Click();
    EXPECT_EQ(shownKey(), key(a, "Forage"));
    // On Cancel the list goes back to A.
    EXPECT_EQ(w().cboDesc()->SelectedKey(), key(a, "Forage"));
    EXPECT_DOUBLE_EQ(w().spnDMPerc()->value(), 40);
    // Picking the same feed again asks too, and No reloads it.
    dialogs.answerMsgBox(vb::vbNo);
    w().cboDesc_Click();
    // No reloads A, so the dry matter returns to its stored 90.
    EXPECT_DOUBLE_EQ(w().spnDMPerc()->value(), 90);
    w().cboDesc()->SelectKey(key(b, "Forage"));
    w().cboDesc_Click();
    EXPECT_EQ(shownKey(), key(b, "Forage"));
    // Picking B asks nothing because A was just reloaded, which makes two questions in all.
    EXPECT_EQ(dialogs.calls().size(), 2u);
}

TEST_F(FeedList, ALongNameGetsTheListTooltip)
{
    clsGlobal().setFeedFilter("User");
    // Six copies of the phrase, trimmed, make a name of more than a hundred characters.
    const QString longName = QString("Very long forage name ").repeated(6).trimmed();
    const qint32 id = addFeed("Forage", "User", longName);
    addFeed("Forage", "User", "Short");
    open("Forage", key(id, "Forage"), true);
    // The long name goes into the list's tooltip whole.
    EXPECT_EQ(w().cboDesc()->toolTip(), longName);
    click("MoveFirst");
    EXPECT_EQ(shownName(), "Short");
    // A short name leaves the tooltip empty.
    EXPECT_EQ(w().cboDesc()->toolTip(), QString());
}
