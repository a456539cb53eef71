/*
 * Builds the main window's menu bar and three toolbars through the ToolBarSet m_toolbar, taking
 * the pictures from m_graphic. Create runs four steps in a fixed order. First the bars are
 * declared and placed. Then the tools are created by string id and given categories and pictures.
 * Then those tools are inserted into menus and bars. Last, captions and tooltips come from the
 * bilingual text table. Each step finds bars and tools by the ids that earlier steps gave them, so
 * the order cannot change, and the captions follow the program's language at the moment GetLabels
 * runs.
 */
#include "main_window/clsToolbarMain.h"

#include "platform/TextTable.h"

#include <QAction>
#include <QHash>
#include <QToolBar>

#include "foundation/clsGlobal.h"
#include "platform/ToolBarSet.h"

namespace {

using Text = TextEntry;

// clang-format off
const Text kTexts[] = {
    {1,   "&Tools",                          "&Outils"},
    {2,   "&Preferences...",                 "&Préférences..."},
    {3,   "&Extension Specialist",           "&Expert Conseil"},
    {5,   "Save &As...",                     "Sau&vegarder sous..."},
    {8,   "&Help",                           "&Aide"},
    {16,  "&Close",                          "&Fermer"},
    {18,  "&Balance",                        "For&muler"},
    {19,  "Forage",                          "Fourrage"},
    {24,  "Mineral",                         "Minéral"},
    {27,  "&Open",                           "&Ouvrir"},
    {28,  "Protein",                         "Protéine"},
    {29,  "&File",                           "&Fichier"},
    {30,  "&Save",                           "&Sauvegarder"},
    {31,  "&Select",                         "&Sélectionner"},
    {32,  "&Exit",                           "Sorti&e"},
    {151, "Balance Ration     F12",          "Formuler ration     F12"},
    {153, "Forages   Ctrl+F",                "Fourrages   Ctrl+F"},
    {237, "&Print Preview",                  "&Aperçu avant impression"},
    {254, "&Ruvanta Help Topics",            "Rubriques d'Aide &Ruvanta"},
    {266, "Select Feed     F11",             "Sélectionner les aliments     F11"},
    {277, "Energy Supplement",               "Supplément énergétique"},
    {280, "Energy Supplements   Ctrl+E",     "Suppléments énergétiques   Ctrl+E"},
    {281, "Mineral Supplements   Ctrl+M",    "Suppléments minéraux   Ctrl+M"},
    {282, "Protein Supplements   Ctrl+P",    "Suppléments protéiques   Ctrl+P"},
};

// What GetLabels sets, in order: tool, caption text (0 none), suffix, tooltip text (0 none).
struct Label
{
    // The ToolBarSet id of the tool that receives the labels.
    const char *tool;
    // The kTexts id of the caption; 0 leaves the caption untouched.
    int caption;
    // Appended only to a non-empty caption: "&Open" with "..." becomes "&Open...".
    const char *suffix;
    // The kTexts id of the tooltip; 0 sets none.
    int tooltip;
};
// Every non-zero id here must exist in kTexts. Several tooltips carry a shortcut in their text, so
// in English the Select tool's tooltip reads "Select Feed     F11" rather than its caption.
const Label kLabels[] = {
    {"File",         29,  "",    0},
    {"Open",         27,  "...", 27},
    {"Close",        16,  "",    16},
    {"Save",         30,  "",    30},
    {"SaveAs",       5,   "",    5},
    {"PrintPreview", 237, "",    237},
    {"Exit",         32,  "",    0},
    {"Select",       31,  "",    266},
    {"Balance",      18,  "",    151},
    {"Help",         8,   "",    0},
    {"HelpTopics",   254, "",    254},
    {"Tools",        1,   "",    0},
    {"Options",      2,   "",    0},
    {"Expert",       3,   "",    3},
    {"Forage",       19,  "",    153},
    {"Energy",       277, "",    280},
    {"Protein",      28,  "",    282},
    {"Mineral",      24,  "",    281},
};
// clang-format on

} // namespace

QString clsToolbarMain::ResGet(int id)
{
    // The language is read on each call, not kept; in any other language the lookup gives empty
    // text, which GetLabels then sets as the caption without its suffix.
    const QString language = clsGlobal().Language();
    return TextTableGet(kTexts, id, language);
}

void clsToolbarMain::Create()
{
    CreateToolbars();
    CreateTools();
    FillToolbars();
    GetLabels();
}

void clsToolbarMain::CreateToolbars()
{
    // MenuBar is the only bar of the menu-bar kind. PlaceBar puts it at 1, 1 and the File, Feed
    // and Engine toolbars at 2, 1 to 2, 3.
    m_toolbar->AddBar(QStringLiteral("MenuBar"), ToolBarSet::BarMenuBar);
    m_toolbar->AddBar(QStringLiteral("File"), ToolBarSet::BarToolbar);
    m_toolbar->AddBar(QStringLiteral("Feed"), ToolBarSet::BarToolbar);
    m_toolbar->AddBar(QStringLiteral("Engine"), ToolBarSet::BarToolbar);
    m_toolbar->PlaceBar(QStringLiteral("MenuBar"), 1, 1);
    m_toolbar->PlaceBar(QStringLiteral("File"), 2, 1);
    m_toolbar->PlaceBar(QStringLiteral("Feed"), 2, 2);
    m_toolbar->PlaceBar(QStringLiteral("Engine"), 2, 3);
    // The feed and engine tools show their captions beside their pictures.
    m_toolbar->setBarStyle(QStringLiteral("Feed"), Qt::ToolButtonTextBesideIcon);
    m_toolbar->setBarStyle(QStringLiteral("Engine"), Qt::ToolButtonTextBesideIcon);
}

// Every tool starts visible. Pictures are set only when a key is given, and the disabled picture
// always comes from the File list, whatever list the normal picture uses.
void clsToolbarMain::addTool(const QString &id, int kind, const QString &category, const QString &list,
                             const QString &key, const QString &disabledKey)
{
    m_toolbar->AddTool(id, kind);
    m_toolbar->setCategory(id, category);
    m_toolbar->setVisible(id, true);
    if (!key.isEmpty()) {
        const QIcon picture = m_graphic.GetPicture(list, key);
        const QIcon disabled = disabledKey.isEmpty() ? QIcon() : m_graphic.GetPicture(QStringLiteral("File"), disabledKey);
        m_toolbar->setPictures(id, picture, disabled);
    }
}

void clsToolbarMain::CreateTools()
{
    CreateToolsFile();
    CreateToolsTools();
    CreateToolsHelp();
    CreateToolsFeed();
    CreateToolsEngine();
    CreateToolsPopup();
}

void clsToolbarMain::CreateToolsFile()
{
    const QString file = QStringLiteral("File");
    // A menu is a tool of kind ToolMenu with an empty category; its items are inserted later, by
    // FillFileMenuAndBar.
    addTool(file, ToolBarSet::ToolMenu, {});
    addTool(QStringLiteral("Open"), ToolBarSet::ToolButton, file, file, QStringLiteral("Open"), QStringLiteral("OpenDisabled"));
    addTool(QStringLiteral("New"), ToolBarSet::ToolButton, file, file, QStringLiteral("New"), QStringLiteral("NewDisabled"));
    addTool(QStringLiteral("Blend"), ToolBarSet::ToolButton, file, file, QStringLiteral("Blend"), QStringLiteral("BlendDisabled"));
    // Close, SaveAs and Exit pass no key, so addTool sets no pictures for them.
    addTool(QStringLiteral("Close"), ToolBarSet::ToolButton, file);
    addTool(QStringLiteral("Save"), ToolBarSet::ToolButton, file, file, QStringLiteral("Save"), QStringLiteral("SaveDisabled"));
    addTool(QStringLiteral("SaveAs"), ToolBarSet::ToolButton, file);
    addTool(QStringLiteral("PrintPreview"), ToolBarSet::ToolButton, file, file, QStringLiteral("PrintPreview"),
            QStringLiteral("PrintPreviewDisabled"));
    addTool(QStringLiteral("Exit"), ToolBarSet::ToolButton, file);
}

void clsToolbarMain::CreateToolsTools()
{
    const QString tools = QStringLiteral("Tools");
    addTool(tools, ToolBarSet::ToolMenu, {});
    addTool(QStringLiteral("Options"), ToolBarSet::ToolButton, tools);
    // Expert belongs to the Tools category but takes both of its pictures from the File list.
    addTool(QStringLiteral("Expert"), ToolBarSet::ToolButton, tools, QStringLiteral("File"), QStringLiteral("Expert"),
            QStringLiteral("ExpertDisabled"));
    m_toolbar->setGroup(QStringLiteral("Options"), QStringLiteral("Options"));
    m_toolbar->setGroup(QStringLiteral("Expert"), QStringLiteral("Options"));
}

void clsToolbarMain::CreateToolsHelp()
{
    addTool(QStringLiteral("Help"), ToolBarSet::ToolMenu, {});
    // The help picture comes from the Others list with the key Help, and there is no disabled
    // picture.
    addTool(QStringLiteral("HelpTopics"), ToolBarSet::ToolButton, QStringLiteral("Help"), QStringLiteral("Others"),
            QStringLiteral("Help"));
}

void clsToolbarMain::CreateToolsFeed()
{
    // The four feed tools use their own names as ids and as picture keys in the Feed list, with no
    // disabled picture.
    for (const char *t : {"Forage", "Energy", "Protein", "Mineral"})
        addTool(QString::fromLatin1(t), ToolBarSet::ToolButton, QStringLiteral("Feed"), QStringLiteral("Feed"),
                QString::fromLatin1(t));
}

void clsToolbarMain::CreateToolsEngine()
{
    const QString file = QStringLiteral("File");
    addTool(QStringLiteral("Select"), ToolBarSet::ToolButton, QStringLiteral("Engine"), file, QStringLiteral("Select"),
            QStringLiteral("SelectDisabled"));
    addTool(QStringLiteral("Balance"), ToolBarSet::ToolButton, QStringLiteral("Engine"), file,
            QStringLiteral("Balance"), QStringLiteral("BalanceDisabled"));
}

void clsToolbarMain::CreateToolsPopup()
{
    addTool(QStringLiteral("Popup"), ToolBarSet::ToolMenu, {});
    // addTool has just made the popup visible, so it is hidden here; nothing in this class inserts
    // it into a bar.
    m_toolbar->setVisible(QStringLiteral("Popup"), false);
}

void clsToolbarMain::FillToolbars()
{
    FillFileMenuAndBar();
    FillToolsMenu();
    FillHelpMenu();
    FillFeedBar();
    FillEngineBar();
}

void clsToolbarMain::FillFileMenuAndBar()
{
    const QString file = QStringLiteral("File");
    // SeparatorID is the id passed to InsertMenuItem and InsertTool below for each separator.
    const QString sep = QString::fromLatin1(ToolBarSet::SeparatorID);
    m_toolbar->InsertTool(QStringLiteral("MenuBar"), file);
    // Insertion at a position moves the items from there one place down.
    m_toolbar->InsertMenuItem(file, QStringLiteral("Open"), 1);
    m_toolbar->InsertMenuItem(file, QStringLiteral("Close"), 2);
    m_toolbar->InsertMenuItem(file, QStringLiteral("Save"), 3);
    m_toolbar->InsertMenuItem(file, QStringLiteral("SaveAs"), 4);
    m_toolbar->InsertMenuItem(file, QStringLiteral("PrintPreview"), 5);
    m_toolbar->InsertMenuItem(file, QStringLiteral("Exit"), 6);
    // The separators go in after the six items. Inserting at 5 gives Open, Close, Save, SaveAs,
    // separator, PrintPreview, Exit; inserting at 7 then lands between PrintPreview and Exit. The
    // menu so has a separator before PrintPreview and another before Exit.
    m_toolbar->InsertMenuItem(file, sep, 5);
    m_toolbar->InsertMenuItem(file, sep, 7);

    // The File toolbar also holds Expert and HelpTopics, which belong to other menus. Its two
    // separators go in last, so their positions count the tools already placed.
    m_toolbar->InsertTool(file, QStringLiteral("Open"), 1);
    m_toolbar->InsertTool(file, QStringLiteral("Save"), 2);
    m_toolbar->InsertTool(file, QStringLiteral("PrintPreview"), 7);
    m_toolbar->InsertTool(file, QStringLiteral("Expert"), 8);
    m_toolbar->InsertTool(file, QStringLiteral("HelpTopics"), 9);
    m_toolbar->InsertTool(file, sep, 3);
    m_toolbar->InsertTool(file, sep, 6);
}

void clsToolbarMain::FillToolsMenu()
{
    const QString tools = QStringLiteral("Tools");
    m_toolbar->InsertTool(QStringLiteral("MenuBar"), tools);
    m_toolbar->InsertMenuItem(tools, QStringLiteral("Options"), 1);
    // Inserting Expert at 1 after Options pushes Options down, so the Tools menu reads Expert,
    // then Options.
    m_toolbar->InsertMenuItem(tools, QStringLiteral("Expert"), 1);
}

void clsToolbarMain::FillHelpMenu()
{
    m_toolbar->InsertTool(QStringLiteral("MenuBar"), QStringLiteral("Help"));
    m_toolbar->InsertMenuItem(QStringLiteral("Help"), QStringLiteral("HelpTopics"));
}

void clsToolbarMain::FillFeedBar()
{
    // Each feed tool goes into the Feed bar, which clsToolbarMain::CreateToolbars set to show
    // captions beside pictures.
    for (const char *t : {"Forage", "Energy", "Protein", "Mineral"})
        m_toolbar->InsertTool(QStringLiteral("Feed"), QString::fromLatin1(t));
}

void clsToolbarMain::FillEngineBar()
{
    m_toolbar->InsertTool(QStringLiteral("Engine"), QStringLiteral("Select"));
    m_toolbar->InsertTool(QStringLiteral("Engine"), QStringLiteral("Balance"));
}

void clsToolbarMain::GetLabels()
{
    // For Open, caption 27 gives "&Open", the suffix turns it into "&Open...", and tooltip 27 sets
    // "&Open" as the tooltip.
    for (const Label &l : kLabels) {
        const QString id = QString::fromLatin1(l.tool);
        if (l.caption) {
            const QString caption = ResGet(l.caption);
            // The dots follow a caption only when there is one.
            m_toolbar->setCaption(id, caption.isEmpty() ? caption : caption + QString::fromLatin1(l.suffix));
        }
        // Tooltip 0 leaves a tool without one, as for File, Exit, Help, Tools and Options.
        if (l.tooltip)
            m_toolbar->setToolTip(id, ResGet(l.tooltip));
    }
}
