/*
 * Checks what clsToolbarMain builds into a ToolBarSet on a bare QMainWindow: the tools' IDs and
 * categories in creation order, which tools stand on each bar and in each menu, their captions and
 * tooltips in English and French, and that one action serves every place a tool stands. Each test
 * starts from settings cleared by ToolbarMain::SetUp, sets the language it needs, and only then
 * builds a fresh Built.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "foundation/clsGlobal.h"
#include "main_window/clsToolbarMain.h"
#include "platform/ToolBarSet.h"
#include "support/TestEnv.h"

namespace {

// Holds one built toolbar. The window is declared before the set, so it exists when the set is
// given it as parent; setToolbar is called before Create, which builds into that set.
struct Built
{
    QMainWindow window;
    ToolBarSet *set = new ToolBarSet(&window);
    clsToolbarMain toolbar;
    Built()
    {
        toolbar.setToolbar(set);
        toolbar.Create();
    }
    // Lists a menu's entries by their shown text, a separator as "-", so the language tables below
    // compare whole menus, ampersands included.
    QStringList menuTexts(const QString &menu) const
    {
        QStringList out;
        for (QAction *a : set->Menu(menu)->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
};

class ToolbarMain : public ::testing::Test
{
protected:
    void SetUp() override { ruvtest::TestEnv::clearSettings(); }
    void language(const QString &l) { clsGlobal().setLanguage(l); }
};

} // namespace

TEST_F(ToolbarMain, ToolsInCreationOrderWithCategories)
{
    Built b;
    const QStringList ids = {"File",    "Open",     "New",    "Blend",  "Close",   "Save",    "SaveAs",
                             "PrintPreview", "Exit", "Tools", "Options", "Expert", "Help",   "HelpTopics",
                             "Forage",  "Energy",   "Protein", "Mineral", "Select", "Balance", "Popup"};
    EXPECT_EQ(b.set->ToolIDs(), ids);
    // Aligned by index with ids, 21 each: the menu-bar entries File (0), Tools (9) and Help (12)
    // and the hidden Popup (20) have no category.
    const QStringList categories = {"", "File", "File", "File", "File", "File", "File", "File", "File", "",
                                    "Tools", "Tools", "", "Help", "Feed", "Feed", "Feed", "Feed", "Engine",
                                    "Engine", ""};
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ToolBarSet::Category(b.set->Tool(ids[i])), categories[i]) << ids[i].toStdString();
    // Popup is created but never shown; Open carries an icon while Close has none.
    EXPECT_FALSE(b.set->Tool("Popup")->isVisible());
    EXPECT_TRUE(b.set->Tool("Forage")->isVisible());
    EXPECT_FALSE(b.set->Tool("Open")->icon().isNull());
    EXPECT_TRUE(b.set->Tool("Close")->icon().isNull());
}

TEST_F(ToolbarMain, BarsAndMenusInOrder)
{
    Built b;
    EXPECT_EQ(b.set->BarContents("MenuBar"), QStringList({"File", "Tools", "Help"}));
    EXPECT_EQ(b.set->BarContents("File"),
              QStringList({"Open", "Save", "separator", "PrintPreview", "Expert", "separator", "HelpTopics"}));
    EXPECT_EQ(b.set->BarContents("Feed"), QStringList({"Forage", "Energy", "Protein", "Mineral"}));
    EXPECT_EQ(b.set->BarContents("Engine"), QStringList({"Select", "Balance"}));
    EXPECT_EQ(b.set->MenuContents("File"),
              QStringList({"Open", "Close", "Save", "SaveAs", "separator", "PrintPreview", "separator", "Exit"}));
    EXPECT_EQ(b.set->MenuContents("Tools"), QStringList({"Expert", "Options"}));
    EXPECT_EQ(b.set->MenuContents("Help"), QStringList({"HelpTopics"}));
    // Popup exists as a menu with no entries.
    EXPECT_TRUE(b.set->MenuContents("Popup").isEmpty());

    // New, Blend and Popup stand nowhere; the window's menu bar shows the three menus.
    for (const char *bar : {"MenuBar", "File", "Feed", "Engine"})
        for (const char *hidden : {"New", "Blend", "Popup"})
            EXPECT_FALSE(b.set->BarContents(bar).contains(hidden));
    // Read from the window's own menu bar rather than from the set, to show that the three menus
    // reached the window.
    QStringList menuBar;
    for (QAction *a : b.window.menuBar()->actions())
        menuBar << ToolBarSet::ToolID(a);
    EXPECT_EQ(menuBar, QStringList({"File", "Tools", "Help"}));

    // The three toolbars share one row, in the order File, Feed, Engine.
    const QToolBar *file = b.set->Bar("File"), *feed = b.set->Bar("Feed"), *engine = b.set->Bar("Engine");
    // File sits in the top area, and no break before Feed or before Engine keeps both on File's
    // row; the const_cast is there only because QMainWindow takes non-const pointers.
    EXPECT_EQ(b.window.toolBarArea(const_cast<QToolBar *>(file)), Qt::TopToolBarArea);
    EXPECT_FALSE(b.window.toolBarBreak(const_cast<QToolBar *>(feed)));
    EXPECT_FALSE(b.window.toolBarBreak(const_cast<QToolBar *>(engine)));
}

TEST_F(ToolbarMain, MenuTextsInBothLanguages)
{
    struct Lang
    {
        const char *language;
        QStringList menuBar, file, tools, help;
    };
    const Lang langs[] = {
        {"English",
         {"&File", "&Tools", "&Help"},
         {"&Open...", "&Close", "&Save", "Save &As...", "-", "&Print Preview", "-", "&Exit"},
         {"&Extension Specialist", "&Preferences..."},
         {"&Ruvanta Help Topics"}},
        {"French",
         {"&Fichier", "&Outils", "&Aide"},
         {"&Ouvrir...", "&Fermer", "&Sauvegarder", "Sau&vegarder sous...", "-", "&Aperçu avant impression", "-",
          "Sorti&e"},
         {"&Expert Conseil", "&Préférences..."},
         {"Rubriques d'Aide &Ruvanta"}},
    };
    for (const Lang &l : langs) {
        // The language is set before each Built, so each pass builds anew under that language.
        language(l.language);
        Built b;
        QStringList menuBar;
        for (QAction *a : b.window.menuBar()->actions())
            menuBar << a->text();
        EXPECT_EQ(menuBar, l.menuBar) << l.language;
        EXPECT_EQ(b.menuTexts("File"), l.file) << l.language;
        EXPECT_EQ(b.menuTexts("Tools"), l.tools) << l.language;
        EXPECT_EQ(b.menuTexts("Help"), l.help) << l.language;
    }
}

TEST_F(ToolbarMain, ToolCaptionsAndTooltips)
{
    language("English");
    Built b;
    struct Row
    {
        const char *tool, *caption, *tip;
    };
    const Row rows[] = {
        {"Open", "&Open...", "Open"},
        {"Select", "&Select", "Select Feed     F11"},
        {"Balance", "&Balance", "Balance Ration     F12"},
        {"Forage", "Forage", "Forages   Ctrl+F"},
        {"Energy", "Energy Supplement", "Energy Supplements   Ctrl+E"},
        {"Protein", "Protein", "Protein Supplements   Ctrl+P"},
        {"Mineral", "Mineral", "Mineral Supplements   Ctrl+M"},
        {"Expert", "&Extension Specialist", "Extension Specialist"},
        {"HelpTopics", "&Ruvanta Help Topics", "Ruvanta Help Topics"},
    };
    for (const Row &r : rows) {
        // Both sides are compared as QString, so the accented French texts below are read as
        // UTF-8.
        EXPECT_EQ(b.set->Tool(r.tool)->text(), QString::fromUtf8(r.caption)) << r.tool;
        EXPECT_EQ(b.set->Tool(r.tool)->toolTip(), QString::fromUtf8(r.tip)) << r.tool;
    }

    // A second GetLabels after a change of language relabels and adds nothing.
    language("French");
    // Only the texts change: 8 File menu entries, 7 File bar entries and 21 tools, the same counts
    // as in the English layout above.
    b.toolbar.GetLabels();
    EXPECT_EQ(b.set->Tool("Energy")->text(), QString::fromUtf8("Supplément énergétique"));
    EXPECT_EQ(b.set->Tool("Balance")->toolTip(), "Formuler ration     F12");
    EXPECT_EQ(b.set->MenuContents("File").size(), 8);
    EXPECT_EQ(b.set->BarContents("File").size(), 7);
    EXPECT_EQ(b.set->ToolIDs().size(), 21);
}

TEST_F(ToolbarMain, OtherLanguageLeavesEveryLabelEmpty)
{
    // A language with no text of its own gets empty captions and no fallback to English.
    language("German");
    Built b;
    for (const char *t : {"File", "Open", "Close", "Exit", "Select", "Balance", "Tools", "Options", "Expert", "Help",
                          "HelpTopics", "Forage", "Energy", "Protein", "Mineral"})
        EXPECT_TRUE(b.set->Tool(t)->text().isEmpty()) << t;
    // The string lookup answers empty under that language too.
    EXPECT_TRUE(clsToolbarMain::ResGet(27).isEmpty());
}

TEST_F(ToolbarMain, SharedToolDisablesEveryInstance)
{
    Built b;
    // Disabled by tool ID on the set; the check then goes through the action found in the Tools
    // menu, not through the set.
    b.set->setEnabled("Expert", false);
    // One action stands in the Tools menu and on the File bar.
    QAction *inMenu = nullptr;
    for (QAction *a : b.set->Menu("Tools")->actions())
        if (ToolBarSet::ToolID(a) == "Expert")
            inMenu = a;
    ASSERT_NE(inMenu, nullptr);
    EXPECT_FALSE(inMenu->isEnabled());
    // The very same QAction pointer stands on the File bar, so the single setEnabled reached both
    // places.
    EXPECT_TRUE(b.set->Bar("File")->actions().contains(inMenu));
}
