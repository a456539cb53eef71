/*
 * Builds the feed library's menu bar and toolbars from four tables. First the bands are created
 * and placed, then every tool is created with its category, group and pictures, then the tools are
 * inserted into menus and bands by position, and last they are captioned. Create runs these steps
 * in this order and then unchecks every state button. Captions are cleared when the tools are
 * created and filled only in GetLabels, so the labels follow the language that is current when
 * Create runs.
 */
#include "feed_library/clsToolbarFeedLib.h"

#include <QAction>

#include "foundation/clsGlobal.h"
#include "platform/TextTable.h"
#include "platform/ToolBarSet.h"

namespace {

// clang-format off
const TextEntry kTexts[] = {
    {1,  "Feed",                      "Aliment"},
    {2,  "New",                       "Nouveau"},
    {3,  "Blend",                     "Mélanger"},
    {4,  "Delete",                    "Supprimer"},
    {5,  "Save",                      "Sauvegarder"},
    {6,  "Save As...",                "Sauvegarder sous..."},
    {7,  "Rename...",                 "Renommer..."},
    {8,  "Print preview",             "Aperçu avant impression"},
    {9,  "Exit",                      "Sortie"},
    {14, "Help",                      "Aide"},
    {15, "Ruvanta Help Topics   F1",  "Rubriques d'Aide Ruvanta   F1"},
    {21, "Forage",                    "Fourrage"},
    {22, "Forages",                   "Fourrages"},
    {23, "Energy supplement",         "Supplément énergétique"},
    {24, "Energy supplements",        "Suppléments énergétiques"},
    {25, "Protein supplement",        "Supplément protéique"},
    {26, "Protein supplements",       "Suppléments protéiques"},
    {27, "Mineral",                   "Minéral"},
    {28, "Mineral supplements",       "Suppléments minéraux"},
    {31, "My Feed",                   "Mes aliments"},
    {32, "NRC Feed Library",          "Banque d'aliments NRC"},
    {33, "All Feed",                  "Tous les aliments"},
    {34, "Open ration",               "Ration ouverte"},
};

// Every tool in the order it is created: key, kind, category, group (and
// whether exclusive), pictures (list: normal, down, disabled), caption and
// tooltip text ids (0: none).
struct ToolRow
{
    // Names the tool in every later call to the toolbar set; kPlaces and kStateButtons refer to
    // tools by this key.
    const char *key;
    int kind;
    // The menu or band the tool belongs to; it is empty for the top-level menus.
    const char *category;
    // An empty group means the tool is in no group.
    const char *group;
    // The picture list. When it is empty, no picture is set, even if picture names are given.
    const char *list;
    const char *normal;
    const char *down;
    const char *disabled;
    // Text ids in kTexts; 0 leaves the caption or tooltip unset.
    int caption;
    int tooltip;
};
// Short names for the tool kinds, so that each table row fits on one line.
constexpr int Button = ToolBarSet::ToolButton;
constexpr int State = ToolBarSet::ToolStateButton;
constexpr int DropDown = ToolBarSet::ToolDropDownButton;
constexpr int Label = ToolBarSet::ToolLabel;
constexpr int Menu = ToolBarSet::ToolMenu;
// SaveAs, Rename and Exit have no picture list and so appear only in the File menu. The four
// filter entries have only a down picture, so they show a check mark when selected. The feed types
// take their tooltips from the plural texts.
const ToolRow kTools[] = {
    {"File",         Menu,     "",           "",            "",       "",             "",              "",                     1,  0},
    {"New",          Button,   "File",       "",            "File",   "New",          "",              "NewDisabled",          2,  2},
    {"Blend",        Button,   "File",       "",            "File",   "Blend",        "",              "BlendDisabled",        3,  3},
    {"Delete",       Button,   "File",       "",            "File",   "Delete",       "",              "DeleteDisabled",       4,  4},
    {"Save",         Button,   "File",       "",            "File",   "Save",         "",              "SaveDisabled",         5,  5},
    {"SaveAs",       Button,   "File",       "",            "",       "",             "",              "",                     6,  6},
    {"Rename",       Button,   "File",       "",            "",       "",             "",              "",                     7,  7},
    {"PrintPreview", Button,   "File",       "",            "File",   "PrintPreview", "",              "PrintPreviewDisabled", 8,  8},
    {"Exit",         Button,   "File",       "",            "",       "",             "",              "",                     9,  0},
    {"Help",         Menu,     "",           "",            "",       "",             "",              "",                     14, 0},
    {"HelpTopics",   Button,   "Help",       "",            "Others", "Help",         "",              "",                     15, 15},
    {"Forage",       State,    "Feed",       "FeedType",    "Feed",   "Forage",       "ForageDown",    "ForageDisabled",       21, 22},
    {"Energy",       State,    "Feed",       "FeedType",    "Feed",   "Energy",       "EnergyDown",    "EnergyDisabled",       23, 24},
    {"Protein",      State,    "Feed",       "FeedType",    "Feed",   "Protein",      "ProteinDown",   "ProteinDisabled",      25, 26},
    {"Mineral",      State,    "Feed",       "FeedType",    "Feed",   "Mineral",      "MineralDown",   "MineralDisabled",      27, 28},
    {"FeedFilter",   DropDown, "FeedFilter", "",            "",       "",             "",              "",                     0,  0},
    {"User",         State,    "FeedFilter", "FeedFilters", "Others", "",             "Check",         "",                     31, 0},
    {"Default",      State,    "FeedFilter", "FeedFilters", "Others", "",             "Check",         "",                     32, 0},
    {"All",          State,    "FeedFilter", "FeedFilters", "Others", "",             "Check",         "",                     33, 0},
    {"Ration",       State,    "FeedFilter", "FeedFilters", "Others", "",             "Check",         "",                     34, 0},
    {"Sequence",     Label,    "FeedFilter", "",            "",       "",             "",              "",                     0,  0},
    {"MoveFirst",    Button,   "Navigate",   "Navigate",    "Others", "MoveFirst",    "MoveFirstH",    "MoveFirstD",           0,  0},
    {"MovePrevious", Button,   "Navigate",   "Navigate",    "Others", "MovePrevious", "MovePreviousH", "MovePreviousD",        0,  0},
    {"MoveNext",     Button,   "Navigate",   "Navigate",    "Others", "MoveNext",     "MoveNextH",     "MoveNextD",            0,  0},
    {"MoveLast",     Button,   "Navigate",   "Navigate",    "Others", "MoveLast",     "MoveLastH",     "MoveLastD",            0,  0},
    {"Popup",        Menu,     "",           "",            "",       "",             "",              "",                     0,  0},
};

// The bands, in the order they are built: key, row and place in the row.
struct BandRow
{
    const char *key;
    int kind;
    int row;
    int position;
};
// The menu bar sits alone on row 1; the four toolbars sit side by side on row 2 in this order.
const BandRow kBands[] = {
    {"MenuBar",    ToolBarSet::BarMenuBar, 1, 1},
    {"File",       ToolBarSet::BarToolbar, 2, 1},
    {"Feed",       ToolBarSet::BarToolbar, 2, 2},
    {"FeedFilter", ToolBarSet::BarToolbar, 2, 3},
    {"Navigate",   ToolBarSet::BarToolbar, 2, 4},
};

// Items inserted at positions, in this order (so the separators land
// between the groups): menu or band, tool, position.
struct PlaceRow
{
    bool menu;
    const char *target;
    const char *tool;
    int position;
};
// Inserting at a position pushes later items back. In the File menu, the separator at 7 therefore
// lands before PrintPreview, and the one at 9 lands before Exit. On the File band, the separators
// at 5 and 7 go before PrintPreview and HelpTopics. The Popup tool is never placed by this table.
const PlaceRow kPlaces[] = {
    {false, "MenuBar",    "File",         1},
    {true,  "File",       "New",          1},
    {true,  "File",       "Blend",        2},
    {true,  "File",       "Delete",       3},
    {true,  "File",       "Save",         4},
    {true,  "File",       "SaveAs",       5},
    {true,  "File",       "Rename",       6},
    {true,  "File",       "PrintPreview", 7},
    {true,  "File",       "Exit",         8},
    {true,  "File",       "separator",    7},
    {true,  "File",       "separator",    9},
    {false, "File",       "New",          1},
    {false, "File",       "Blend",        2},
    {false, "File",       "Delete",       3},
    {false, "File",       "Save",         4},
    {false, "File",       "PrintPreview", 5},
    {false, "File",       "HelpTopics",   6},
    {false, "File",       "separator",    5},
    {false, "File",       "separator",    7},
    {false, "MenuBar",    "Help",         2},
    {true,  "Help",       "HelpTopics",   1},
    {false, "Feed",       "Forage",       1},
    {false, "Feed",       "Energy",       2},
    {false, "Feed",       "Protein",      3},
    {false, "Feed",       "Mineral",      4},
    {false, "FeedFilter", "FeedFilter",   1},
    {false, "FeedFilter", "Sequence",     2},
    {false, "Navigate",   "MoveFirst",    1},
    {false, "Navigate",   "MovePrevious", 2},
    {false, "Navigate",   "MoveNext",     3},
    {false, "Navigate",   "MoveLast",     4},
};
// clang-format on

const char *const kStateButtons[] = {"Forage", "Energy", "Protein", "Mineral", "User", "Default", "All", "Ration"};

} // namespace

QString clsToolbarFeedLib::ResGet(int id)
{
    // Looks the text up in the current language on every call.
    return TextTableGet(kTexts, id, clsGlobal().Language());
}

void clsToolbarFeedLib::Create()
{
    // Bands must exist before tools are placed in them, and tools must exist before they are
    // captioned, hence this order of steps.
    CreateToolbars();
    CreateTools();
    FillToolbars();
    GetLabels();
    // Leaves all eight state buttons unchecked after building.
    for (const char *key : kStateButtons)
        m_toolbar->setChecked(QString::fromLatin1(key), false);
}

void clsToolbarFeedLib::CreateToolbars()
{
    for (const BandRow &b : kBands) {
        // Each band is created and then placed on its row at once.
        m_toolbar->AddBar(QString::fromLatin1(b.key), b.kind);
        m_toolbar->PlaceBar(QString::fromLatin1(b.key), b.row, b.position);
    }
    // The feed types show their pictures (their captions are tooltips); the
    // filter band holds captions only.
    m_toolbar->setBarStyle(QStringLiteral("FeedFilter"), Qt::ToolButtonTextOnly);
}

void clsToolbarFeedLib::CreateTools()
{
    for (const ToolRow &t : kTools) {
        const QString key = QString::fromLatin1(t.key);
        m_toolbar->AddTool(key, t.kind);
        // The caption is cleared here; GetLabels fills it in later.
        m_toolbar->setCaption(key, QString());
        m_toolbar->setCategory(key, QString::fromLatin1(t.category));
        if (*t.group)
            m_toolbar->setGroup(key, QString::fromLatin1(t.group));
        const QString list = QString::fromLatin1(t.list);
        // An empty picture name gives an empty icon rather than a lookup in the list.
        auto picture = [&](const char *k) { return *k ? m_graphic.GetPicture(list, QString::fromLatin1(k)) : QIcon(); };
        if (!list.isEmpty()) {
            m_toolbar->setPictures(key, picture(t.normal), picture(t.disabled));
            if (*t.down)
                m_toolbar->setDownPicture(key, picture(t.down));
        }
    }
    // Makes the feed-type group and the filter group exclusive, so at most one button in each can
    // be checked.
    m_toolbar->setGroupPolicy(QString::fromLatin1(FeedTypeGroup), ToolBarSet::GroupPolicy::Exclusive);
    m_toolbar->setGroupPolicy(QString::fromLatin1(FilterGroup), ToolBarSet::GroupPolicy::Exclusive);
    // The filter drop-down opens the Popup menu, to which kPlaces adds no items.
    m_toolbar->setDropDownMenu(QStringLiteral("FeedFilter"), QStringLiteral("Popup"));
}

void clsToolbarFeedLib::FillToolbars()
{
    // Insertions run strictly in table order, which the separator positions depend on.
    for (const PlaceRow &p : kPlaces) {
        if (p.menu)
            m_toolbar->InsertMenuItem(QString::fromLatin1(p.target), QString::fromLatin1(p.tool), p.position);
        else
            m_toolbar->InsertTool(QString::fromLatin1(p.target), QString::fromLatin1(p.tool), p.position);
    }
}

void clsToolbarFeedLib::GetLabels()
{
    for (const ToolRow &t : kTools) {
        const QString key = QString::fromLatin1(t.key);
        // Tools with a zero caption id keep the empty caption: FeedFilter, Sequence, the
        // navigation buttons and Popup.
        if (t.caption)
            m_toolbar->setCaption(key, ResGet(t.caption));
        if (t.tooltip)
            m_toolbar->setToolTip(key, ResGet(t.tooltip));
    }
}
