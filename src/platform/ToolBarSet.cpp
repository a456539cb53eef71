#include "platform/ToolBarSet.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "foundation/Failure.h"

namespace {

constexpr const char *IdProperty = "ToolID";
constexpr const char *CategoryProperty = "ToolCategory";
constexpr const char *GroupProperty = "ToolGroup";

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
    if (m_tools.contains(id) || id == QLatin1String(SeparatorID))
        throw Failure(FailureCode::KeyExists, QStringLiteral("Tool \"%1\" exists already").arg(id),
                      QStringLiteral("ToolBarSet"));
    auto *a = new QAction(id, m_window);
    a->setObjectName(id);
    a->setProperty(IdProperty, id);
    a->setProperty(CategoryProperty, QString());
    a->setIconVisibleInMenu(true);
    if (kind == ToolMenu) {
        auto *menu = new QMenu(m_window);
        menu->setObjectName(id + QStringLiteral("Menu"));
        a->setMenu(menu);
    } else if (kind == ToolSeparator) {
        a->setSeparator(true);
    }
    connect(a, &QAction::triggered, this, [this, a] { emit ToolClick(a); });
    m_tools.insert(id, a);
    m_order << id;
    return a;
}

QAction *ToolBarSet::Tool(const QString &id) const
{
    QAction *a = m_tools.value(id);
    if (!a)
        missing(QStringLiteral("Tool"), id);
    return a;
}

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
    QIcon icon;
    for (const QSize &s : picture.availableSizes())
        icon.addPixmap(picture.pixmap(s), QIcon::Normal);
    const QIcon &grey = disabledPicture.isNull() ? picture : disabledPicture;
    for (const QSize &s : grey.availableSizes())
        icon.addPixmap(grey.pixmap(s, disabledPicture.isNull() ? QIcon::Disabled : QIcon::Normal),
                       QIcon::Disabled);
    Tool(id)->setIcon(icon);
}

void ToolBarSet::setVisible(const QString &id, bool visible) { Tool(id)->setVisible(visible); }
void ToolBarSet::setEnabled(const QString &id, bool enabled) { Tool(id)->setEnabled(enabled); }
bool ToolBarSet::isEnabled(const QString &id) const { return Tool(id)->isEnabled(); }
void ToolBarSet::setCaption(const QString &id, const QString &caption) { Tool(id)->setText(caption); }
void ToolBarSet::setToolTip(const QString &id, const QString &tip) { Tool(id)->setToolTip(withoutAccessKey(tip)); }
void ToolBarSet::setGroup(const QString &id, const QString &group) { Tool(id)->setProperty(GroupProperty, group); }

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
        info.toolbar->setIconSize(QSize(16, 16));
        info.toolbar->setMovable(false);
        info.toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    m_bars.insert(id, info);
    m_barOrder << id;
    arrangeBars();
}

void ToolBarSet::PlaceBar(const QString &id, int row, int position)
{
    auto it = m_bars.find(id);
    if (it == m_bars.end())
        missing(QStringLiteral("Bar"), id);
    it->row = row;
    it->position = position;
    arrangeBars();
}

QToolBar *ToolBarSet::Bar(const QString &id) const
{
    auto it = m_bars.constFind(id);
    if (it == m_bars.cend())
        missing(QStringLiteral("Bar"), id);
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
    std::vector<QString> bars;
    for (const QString &id : m_barOrder)
        if (m_bars.value(id).toolbar)
            bars.push_back(id);
    std::stable_sort(bars.begin(), bars.end(), [this](const QString &a, const QString &b) {
        const BarInfo &x = m_bars[a], &y = m_bars[b];
        return std::pair(x.row, x.position) < std::pair(y.row, y.position);
    });
    for (const QString &id : bars)
        m_window->removeToolBar(m_bars[id].toolbar);
    int lastRow = -1;
    for (const QString &id : bars) {
        const BarInfo &info = m_bars[id];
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
    if (toolId == QLatin1String(SeparatorID)) {
        item = new QAction(target);
        item->setSeparator(true);
        item->setProperty(IdProperty, QString::fromLatin1(SeparatorID));
    } else {
        item = Tool(toolId);
    }
    const QList<QAction *> present = target->actions();
    if (position >= 1 && position <= present.size())
        target->insertAction(present.at(position - 1), item);
    else
        target->addAction(item);
}

void ToolBarSet::InsertTool(const QString &barId, const QString &toolId, int position)
{
    auto it = m_bars.constFind(barId);
    if (it == m_bars.cend())
        missing(QStringLiteral("Bar"), barId);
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
    QMenu *m = Tool(menuToolId)->menu();
    if (!m)
        missing(QStringLiteral("Menu"), menuToolId);
    return m;
}

void ToolBarSet::InsertMenuItem(const QString &menuToolId, const QString &toolId, int position)
{
    insertInto(Menu(menuToolId), toolId, position);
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
    if (it->kind == BarMenuBar)
        return contents(m_window->menuBar());
    return contents(it->toolbar);
}

QStringList ToolBarSet::MenuContents(const QString &menuToolId) const { return contents(Menu(menuToolId)); }
