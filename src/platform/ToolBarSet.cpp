/*
 * Keeps a window's tools as QActions in m_tools, keyed by ID, with m_order holding their creation
 * order because the hash has none. Each tool's ID, category, group, kind and pictures ride on the
 * action as dynamic properties, so static readers such as ToolID and Group need only the action.
 * Bars live in m_bars with m_barOrder, and arrangeBars re-adds every toolbar to the window
 * whenever a bar is added or placed. Toolbars and menus both fill through insertInto, which shares
 * the one action wherever a tool stands. Action groups are made lazily, and an unknown ID throws a
 * Failure.
 */
#include "platform/ToolBarSet.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QWidgetAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "platform/Failure.h"

namespace {

// The three picture properties are kept apart from the icon so that each picture setter can
// rebuild the whole icon from all three.
constexpr const char *IdProperty = "ToolID";
constexpr const char *CategoryProperty = "ToolCategory";
constexpr const char *GroupProperty = "ToolGroup";
constexpr const char *KindProperty = "ToolKind";
constexpr const char *PictureProperty = "ToolPicture";
constexpr const char *DownPictureProperty = "ToolDownPicture";
constexpr const char *DisabledPictureProperty = "ToolDisabledPicture";

// A tool that shows its caption as a label on the bars it stands on.
class LabelAction : public QWidgetAction
{
public:
    using QWidgetAction::QWidgetAction;

protected:
    // Qt asks for one widget per toolbar the action is added to; each label then follows the
    // action's later text, enabled and visible changes through the changed signal.
    QWidget *createWidget(QWidget *parent) override
    {
        auto *label = new QLabel(parent);
        label->setObjectName(objectName() + QStringLiteral("Label"));
        label->setTextFormat(Qt::PlainText);
        label->setContentsMargins(6, 0, 6, 0);
        label->setText(text());
        // The label is the connection's context, so a destroyed label drops the connection.
        connect(this, &QAction::changed, label, [this, label] {
            label->setText(text());
            label->setEnabled(isEnabled());
            label->setVisible(isVisible());
        });
        return label;
    }
};

// An empty picture, so a tool whose only picture is its down picture shows
// nothing while it is not checked.
QPixmap blank(const QSize &size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    return pm;
}

// One icon of a tool's three pictures: normal, down (checked) and disabled;
// without a disabled picture the normal one is greyed.
QIcon composeIcon(const QIcon &normal, const QIcon &down, const QIcon &disabled)
{
    QIcon icon;
    // Icons are built at every size either picture offers; for example, a normal picture at 16 and
    // a down picture at 16 and 24 give entries at 16 and 24.
    QList<QSize> sizes = normal.availableSizes();
    for (const QSize &s : down.availableSizes())
        if (!sizes.contains(s))
            sizes << s;
    for (const QSize &s : sizes) {
        const QPixmap off = normal.isNull() ? blank(s) : normal.pixmap(s);
        icon.addPixmap(off, QIcon::Normal, QIcon::Off);
        // The On state is the checked state; without a down picture a checked tool looks the same
        // as an unchecked one.
        icon.addPixmap(down.isNull() ? off : down.pixmap(s), QIcon::Normal, QIcon::On);
        // The picked picture is the explicit disabled picture, else blank when there is no normal
        // picture, else Qt's greyed rendering of the normal one.
        const QPixmap grey = !disabled.isNull() ? disabled.pixmap(s)
                             : normal.isNull()  ? blank(s)
                                                : normal.pixmap(s, QIcon::Disabled);
        icon.addPixmap(grey, QIcon::Disabled, QIcon::Off);
        // The same picture serves both states, so a disabled checked button never shows its down
        // picture.
        icon.addPixmap(grey, QIcon::Disabled, QIcon::On);
    }
    return icon;
}

void applyPictures(QAction *a)
{
    a->setIcon(composeIcon(a->property(PictureProperty).value<QIcon>(), a->property(DownPictureProperty).value<QIcon>(),
                           a->property(DisabledPictureProperty).value<QIcon>()));
}

// Being noreturn lets lookups such as Tool call this with no return after it.
[[noreturn]] void missing(const QString &what, const QString &id)
{
    throw Failure(FailureCode::InvalidCall, QStringLiteral("%1 \"%2\" does not exist").arg(what, id),
                  QStringLiteral("ToolBarSet"));
}

// A caption without its access-key marker: "&&" stays one "&".
QString withoutAccessKey(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Example: "Save && E&xit" becomes "Save & Exit"; a lone "&" at the end is dropped.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&'))
                out += QLatin1Char('&'), ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

} // namespace

ToolBarSet::ToolBarSet(QMainWindow *window) : QObject(window), m_window(window) {}

QAction *ToolBarSet::AddTool(const QString &id, int kind)
{
    // The separator ID is reserved because insertInto reads it as a request for a fresh separator,
    // not a tool.
    if (m_tools.contains(id) || id == QLatin1String(SeparatorID))
        throw Failure(FailureCode::KeyExists, QStringLiteral("Tool \"%1\" exists already").arg(id),
                      QStringLiteral("ToolBarSet"));
    // Tools are parented to the window, so they outlive every bar and menu they stand on, and
    // ClearMenu never deletes them.
    QAction *a = kind == ToolLabel ? new LabelAction(m_window) : new QAction(m_window);
    // Until setCaption is called, the caption reads as the ID.
    a->setText(id);
    a->setObjectName(id);
    a->setProperty(IdProperty, id);
    a->setProperty(CategoryProperty, QString());
    a->setProperty(KindProperty, kind);
    a->setIconVisibleInMenu(true);
    // Drop-down buttons get their menu later through setDropDownMenu; plain buttons and labels
    // need nothing more here.
    if (kind == ToolStateButton) {
        a->setCheckable(true);
    } else if (kind == ToolMenu) {
        auto *menu = new QMenu(m_window);
        menu->setObjectName(id + QStringLiteral("Menu"));
        a->setMenu(menu);
    } else if (kind == ToolSeparator) {
        a->setSeparator(true);
    }
    // One action backs every instance, so a click anywhere emits ToolClick once; for a checkable
    // action Qt flips the checked state before triggered fires.
    connect(a, &QAction::triggered, this, [this, a] { emit ToolClick(a); });
    m_tools.insert(id, a);
    // Creation order drives ToolIDs, actionGroup's membership order and which tool CheckedTool
    // finds first.
    m_order << id;
    return a;
}

QAction *ToolBarSet::Tool(const QString &id) const
{
    // A missing key gives nullptr, which turns into a Failure below.
    QAction *a = m_tools.value(id);
    if (!a)
        missing(QStringLiteral("Tool"), id);
    return a;
}

// Separators made by insertInto carry the separator ID here; an action from elsewhere gives an
// empty ID.
QString ToolBarSet::ToolID(const QAction *tool) { return tool ? tool->property(IdProperty).toString() : QString(); }

QString ToolBarSet::Category(const QAction *tool)
{
    return tool ? tool->property(CategoryProperty).toString() : QString();
}

void ToolBarSet::setCategory(const QString &id, const QString &category)
{
    Tool(id)->setProperty(CategoryProperty, category);
}

void ToolBarSet::setPictures(const QString &id, const QIcon &picture, const QIcon &disabledPicture)
{
    QAction *a = Tool(id);
    a->setProperty(PictureProperty, picture);
    a->setProperty(DisabledPictureProperty, disabledPicture);
    applyPictures(a);
}

void ToolBarSet::setDownPicture(const QString &id, const QIcon &picture)
{
    QAction *a = Tool(id);
    a->setProperty(DownPictureProperty, picture);
    applyPictures(a);
}

void ToolBarSet::setVisible(const QString &id, bool visible) { Tool(id)->setVisible(visible); }
void ToolBarSet::setEnabled(const QString &id, bool enabled) { Tool(id)->setEnabled(enabled); }
bool ToolBarSet::isEnabled(const QString &id) const { return Tool(id)->isEnabled(); }
void ToolBarSet::setCaption(const QString &id, const QString &caption) { Tool(id)->setText(caption); }
// Only the tooltip is stripped; the caption keeps its access-key marker.
void ToolBarSet::setToolTip(const QString &id, const QString &tip) { Tool(id)->setToolTip(withoutAccessKey(tip)); }
void ToolBarSet::setGroup(const QString &id, const QString &group)
{
    QAction *a = Tool(id);
    // The group name stays on the action even when no QActionGroup exists yet, so actionGroup can
    // gather members later.
    const QString previous = a->property(GroupProperty).toString();
    // Leaving a group takes the tool out of that group's exclusion; setting the same group again
    // keeps it in.
    if (QActionGroup *old = m_groups.value(previous); old && previous != group)
        old->removeAction(a);
    a->setProperty(GroupProperty, group);
    if (QActionGroup *g = m_groups.value(group))
        g->addAction(a);
}

QString ToolBarSet::Group(const QAction *tool) { return tool ? tool->property(GroupProperty).toString() : QString(); }

// A group's QActionGroup comes into being only when a policy is set; it is parented to this object
// and collects the tools already named for the group.
QActionGroup *ToolBarSet::actionGroup(const QString &group)
{
    QActionGroup *g = m_groups.value(group);
    if (g)
        return g;
    g = new QActionGroup(this);
    g->setObjectName(group);
    m_groups.insert(group, g);
    // Example: tools A, B, C created in that order, with A and C in "view", join the new group as
    // A then C.
    for (const QString &id : m_order)
        if (Group(m_tools.value(id)) == group)
            g->addAction(m_tools.value(id));
    return g;
}

namespace {
// Each group policy and the action group's exclusion policy that makes it.
const std::pair<ToolBarSet::GroupPolicy, QActionGroup::ExclusionPolicy> kPolicies[] = {
    {ToolBarSet::GroupPolicy::Independent, QActionGroup::ExclusionPolicy::None},
    {ToolBarSet::GroupPolicy::Exclusive, QActionGroup::ExclusionPolicy::Exclusive},
    {ToolBarSet::GroupPolicy::ExclusiveOptional, QActionGroup::ExclusionPolicy::ExclusiveOptional},
};
} // namespace

void ToolBarSet::setGroupPolicy(const QString &group, GroupPolicy policy)
{
    // QActionGroup's None policy is the independent one, so setting Independent still creates the
    // group.
    QActionGroup *g = actionGroup(group);
    for (const auto &p : kPolicies)
        if (p.first == policy)
            g->setExclusionPolicy(p.second);
}

ToolBarSet::GroupPolicy ToolBarSet::groupPolicy(const QString &group) const
{
    // A group whose policy was never set has no action group: independent.
    if (const QActionGroup *g = m_groups.value(group))
        for (const auto &p : kPolicies)
            if (p.second == g->exclusionPolicy())
                return p.first;
    // An exclusion policy missing from the table also reads as independent.
    return GroupPolicy::Independent;
}

void ToolBarSet::setChecked(const QString &id, bool checked)
{
    QAction *a = Tool(id);
    // Only state buttons are checkable, so checking any other kind is a failure rather than being
    // silently ignored.
    if (!a->isCheckable())
        throw Failure(FailureCode::InvalidCall, QStringLiteral("\"%1\" is not a state button").arg(id),
                      QStringLiteral("ToolBarSet"));
    // QAction::setChecked does not emit triggered, so no ToolClick follows; in an exclusive group
    // the QActionGroup unchecks the others.
    a->setChecked(checked);
}

bool ToolBarSet::isChecked(const QString &id) const { return Tool(id)->isChecked(); }

QString ToolBarSet::CheckedTool(const QString &group) const
{
    // The first checked tool in creation order wins; in an independent group several may be
    // checked. An empty group name matches every ungrouped tool.
    for (const QString &id : m_order) {
        const QAction *a = m_tools.value(id);
        if (Group(a) == group && a->isCheckable() && a->isChecked())
            return id;
    }
    return {};
}

void ToolBarSet::setDropDownMenu(const QString &dropDownId, const QString &menuToolId)
{
    QAction *a = Tool(dropDownId);
    // The drop-down shares the menu tool's own QMenu; Menu throws when that tool has no menu.
    QMenu *menu = Menu(menuToolId);
    a->setMenu(menu);
    // aboutToShow fires before the menu opens, which gives the window time to fill it in its
    // ToolDropDown handler.
    connect(menu, &QMenu::aboutToShow, this, [this, a] { emit ToolDropDown(a); });
    // A bar it already stands on shows the arrow beside the button part.
    for (const BarInfo &info : std::as_const(m_bars))
        if (info.toolbar)
            if (auto *button = qobject_cast<QToolButton *>(info.toolbar->widgetForAction(a)))
                button->setPopupMode(QToolButton::MenuButtonPopup);
}

// A menu-bar bar gets no toolbar and uses the window's own menu bar when tools are inserted.
void ToolBarSet::AddBar(const QString &id, int kind)
{
    if (m_bars.contains(id))
        throw Failure(FailureCode::KeyExists, QStringLiteral("Bar \"%1\" exists already").arg(id),
                      QStringLiteral("ToolBarSet"));
    BarInfo info;
    info.kind = kind;
    if (kind != BarMenuBar) {
        info.toolbar = new QToolBar(id, m_window);
        info.toolbar->setObjectName(id + QStringLiteral("Bar"));
        // Bars start at 16-pixel pictures only, fixed in place, until setBarStyle changes the
        // style.
        info.toolbar->setIconSize(QSize(16, 16));
        info.toolbar->setMovable(false);
        info.toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    m_bars.insert(id, info);
    // The bar order breaks ties in arrangeBars among bars with the same row and position.
    m_barOrder << id;
    arrangeBars();
}

void ToolBarSet::PlaceBar(const QString &id, int row, int position)
{
    auto it = m_bars.find(id);
    if (it == m_bars.end())
        missing(QStringLiteral("Bar"), id);
    // Rows and positions are not checked; an unplaced bar keeps 0 and 0 and sorts before every
    // placed bar.
    it->row = row;
    it->position = position;
    arrangeBars();
}

QToolBar *ToolBarSet::Bar(const QString &id) const
{
    auto it = m_bars.constFind(id);
    if (it == m_bars.cend())
        missing(QStringLiteral("Bar"), id);
    // For a menu-bar bar this is nullptr, which setBarStyle skips.
    return it->toolbar;
}

void ToolBarSet::setBarStyle(const QString &id, Qt::ToolButtonStyle style)
{
    if (QToolBar *tb = Bar(id))
        tb->setToolButtonStyle(style);
}

// Toolbars go to the top area row by row, each row in position order.
void ToolBarSet::arrangeBars()
{
    // Menu-bar bars have no toolbar and are left out. The stable sort keeps creation order among
    // equal places; for example, A at (1,2), B at (1,1) and C at (2,1) go B, A, then a break, then
    // C.
    std::vector<QString> bars;
    for (const QString &id : m_barOrder)
        if (m_bars.value(id).toolbar)
            bars.push_back(id);
    std::stable_sort(bars.begin(), bars.end(), [this](const QString &a, const QString &b) {
        const BarInfo &x = m_bars[a], &y = m_bars[b];
        return std::pair(x.row, x.position) < std::pair(y.row, y.position);
    });
    // Every toolbar is taken out first so the re-adding below sets the full order; removeToolBar
    // hides a toolbar, hence the show after each add.
    for (const QString &id : bars)
        m_window->removeToolBar(m_bars[id].toolbar);
    int lastRow = -1;
    for (const QString &id : bars) {
        const BarInfo &info = m_bars[id];
        // A break goes only between rows, never before the first bar.
        if (lastRow != -1 && info.row != lastRow)
            m_window->addToolBarBreak(Qt::TopToolBarArea);
        m_window->addToolBar(Qt::TopToolBarArea, info.toolbar);
        info.toolbar->show();
        lastRow = info.row;
    }
}

void ToolBarSet::insertInto(QWidget *target, const QString &toolId, int position)
{
    QAction *item = nullptr;
    // Each separator is a new action owned by its bar or menu, which lets ClearMenu delete it
    // while tools stay.
    if (toolId == QLatin1String(SeparatorID)) {
        item = new QAction(target);
        item->setSeparator(true);
        item->setProperty(IdProperty, QString::fromLatin1(SeparatorID));
    } else {
        item = Tool(toolId);
    }
    const QList<QAction *> present = target->actions();
    // Position p inserts before the p-th item, so the new one becomes p-th; for example, 3 among 5
    // lands third. Zero, negatives and anything past the end append.
    if (position >= 1 && position <= present.size())
        target->insertAction(present.at(position - 1), item);
    else
        target->addAction(item);
    // The toolbar makes the button widget on insertion, so a drop-down tool can get its split
    // arrow only after this point.
    if (auto *bar = qobject_cast<QToolBar *>(target); bar && item->property(KindProperty).toInt() == ToolDropDownButton)
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(item)))
            button->setPopupMode(QToolButton::MenuButtonPopup);
}

void ToolBarSet::InsertTool(const QString &barId, const QString &toolId, int position)
{
    auto it = m_bars.constFind(barId);
    if (it == m_bars.cend())
        missing(QStringLiteral("Bar"), barId);
    // The reserved separator ID fails here, because Tool never finds it, so separators cannot go
    // on the menu bar.
    if (it->kind == BarMenuBar) {
        QAction *menuTool = Tool(toolId);
        if (!menuTool->menu())
            throw Failure(FailureCode::InvalidCall, QStringLiteral("\"%1\" is not a menu").arg(toolId),
                          QStringLiteral("ToolBarSet"));
        insertInto(m_window->menuBar(), toolId, position);
        return;
    }
    insertInto(it->toolbar, toolId, position);
}

QMenu *ToolBarSet::Menu(const QString &menuToolId) const
{
    // Tool throws for an unknown ID first; a known tool without a menu is a separate failure.
    QMenu *m = Tool(menuToolId)->menu();
    if (!m)
        missing(QStringLiteral("Menu"), menuToolId);
    return m;
}

void ToolBarSet::InsertMenuItem(const QString &menuToolId, const QString &toolId, int position)
{
    insertInto(Menu(menuToolId), toolId, position);
}

void ToolBarSet::ClearMenu(const QString &menuToolId)
{
    QMenu *menu = Menu(menuToolId);
    // The menu's own separators go with it; the tools belong to the window.
    for (QAction *a : menu->actions()) {
        menu->removeAction(a);
        if (a->parent() == menu)
            a->deleteLater();
    }
}

QStringList ToolBarSet::contents(const QWidget *target)
{
    QStringList out;
    for (const QAction *a : target->actions())
        out << (a->isSeparator() ? QString::fromLatin1(SeparatorID) : a->property(IdProperty).toString());
    return out;
}

QStringList ToolBarSet::BarContents(const QString &barId) const
{
    auto it = m_bars.constFind(barId);
    if (it == m_bars.cend())
        missing(QStringLiteral("Bar"), barId);
    // A menu-bar bar lists the window's menu bar.
    if (it->kind == BarMenuBar)
        return contents(m_window->menuBar());
    return contents(it->toolbar);
}

QStringList ToolBarSet::MenuContents(const QString &menuToolId) const { return contents(Menu(menuToolId)); }
