#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <Qt>
#include <vector>

class QAction;
class QActionGroup;
class QIcon;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;

// A window's tools, bars and menus: one QAction per tool, shared by every
// bar and menu the tool stands on, so they share its category, pictures and
// enabled state. Tools carry a text ID and a text category; a click on any
// instance is reported once through ToolClick.
//
// State buttons are checkable tools; those of one group can be made
// exclusive. Checking or unchecking a tool from code raises no ToolClick: a
// window that checks a tool by code runs the command itself. A user's click on
// a state button changes its checked state first, then raises ToolClick. A
// drop-down button raises ToolDropDown when its arrow is pressed, just before
// its menu opens, so the window can fill the menu; a click on its button part
// is an ordinary ToolClick. A label shows its caption only and is never clicked.
class ToolBarSet : public QObject
{
    Q_OBJECT

public:
    // Tool kinds and bar kinds, as codes.
    static constexpr int ToolButton = 0;
    static constexpr int ToolStateButton = 1;
    static constexpr int ToolDropDownButton = 2;
    static constexpr int ToolLabel = 3;
    static constexpr int ToolMenu = 7;
    static constexpr int ToolSeparator = 8;
    static constexpr int BarToolbar = 0;
    static constexpr int BarMenuBar = 1;

    // The ID that inserts a separator instead of a tool.
    static constexpr const char *SeparatorID = "separator";

    explicit ToolBarSet(QMainWindow *window);

    // ---- Tools ----
    // Adds a tool (a menu tool owns a menu of its own). An ID that exists is a failure.
    QAction *AddTool(const QString &id, int kind = ToolButton);
    // The tool of an ID; a missing ID is a failure.
    QAction *Tool(const QString &id) const;
    bool HasTool(const QString &id) const { return m_tools.contains(id); }
    // Tool IDs in the order of creation.
    QStringList ToolIDs() const { return m_order; }

    static QString ToolID(const QAction *tool);
    static QString Category(const QAction *tool);
    void setCategory(const QString &id, const QString &category);
    // Picture, and the picture shown while the tool is disabled.
    void setPictures(const QString &id, const QIcon &picture, const QIcon &disabledPicture);
    void setVisible(const QString &id, bool visible);
    void setEnabled(const QString &id, bool enabled);
    bool isEnabled(const QString &id) const;
    // Caption ("&" marks the access key) and tooltip (shown without the marker).
    void setCaption(const QString &id, const QString &caption);
    void setToolTip(const QString &id, const QString &tip);
    void setGroup(const QString &id, const QString &group);
    static QString Group(const QAction *tool);
    // The down picture: shown while a state button is checked.
    void setDownPicture(const QString &id, const QIcon &picture);

    // ---- State buttons and groups ----
    // How the state buttons of a group behave: each on its own, exactly one
    // checked (clicking the checked one keeps it checked), or at most one.
    enum class GroupPolicy { Independent, Exclusive, ExclusiveOptional };
    void setGroupPolicy(const QString &group, GroupPolicy policy);
    GroupPolicy groupPolicy(const QString &group) const;
    // Checks or unchecks a state button; raises no ToolClick. In an exclusive
    // group checking one unchecks the others.
    void setChecked(const QString &id, bool checked);
    bool isChecked(const QString &id) const;
    // The checked tool of a group, or an empty ID.
    QString CheckedTool(const QString &group) const;

    // ---- Drop-down buttons ----
    // The menu a drop-down button opens: the menu of a menu tool.
    void setDropDownMenu(const QString &dropDownId, const QString &menuToolId);

    // ---- Bars ----
    // Adds a bar: the window's menu bar, or a toolbar.
    void AddBar(const QString &id, int kind);
    // Places a bar in a row (1 = first) at a position in that row (1 = first).
    void PlaceBar(const QString &id, int row, int position);
    QToolBar *Bar(const QString &id) const;
    // How the tools of a bar show: picture only, or picture and caption.
    void setBarStyle(const QString &id, Qt::ToolButtonStyle style);
    // Inserts a tool (or a separator) into a bar at a 1-based position; a
    // position beyond the end appends. On the menu bar only menu tools go.
    void InsertTool(const QString &barId, const QString &toolId, int position = -1);

    // ---- Menus ----
    QMenu *Menu(const QString &menuToolId) const;
    // Inserts a tool (or a separator) into a menu tool's menu, 1-based; beyond the end appends.
    void InsertMenuItem(const QString &menuToolId, const QString &toolId, int position = -1);
    // Takes every item out of a menu tool's menu (the tools stay).
    void ClearMenu(const QString &menuToolId);

    // What stands on a bar or in a menu, in order, as tool IDs ("separator" for separators).
    QStringList BarContents(const QString &barId) const;
    QStringList MenuContents(const QString &menuToolId) const;

signals:
    void ToolClick(QAction *tool);
    void ToolDropDown(QAction *tool);

private:
    struct BarInfo
    {
        int kind = BarToolbar;
        int row = 0;
        int position = 0;
        QToolBar *toolbar = nullptr;
    };
    void insertInto(QWidget *target, const QString &toolId, int position);
    QActionGroup *actionGroup(const QString &group);
    static QStringList contents(const QWidget *target);
    void arrangeBars();

    QMainWindow *m_window;
    QHash<QString, QAction *> m_tools;
    QStringList m_order;
    QHash<QString, BarInfo> m_bars;
    QStringList m_barOrder;
    QHash<QString, QActionGroup *> m_groups;
};
