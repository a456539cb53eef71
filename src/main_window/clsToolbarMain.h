#pragma once

#include <QString>

#include "shared/clsGraphic.h"

class ToolBarSet;

// Builds the main window's menu bar and its three toolbars (File, Feed,
// Engine) on the window's toolbar set: every tool with its ID, category and
// pictures, placed on its bars and in its menus, with captions and tooltips in
// the current language. Clicks and enabling belong to the main window.
// Failures are not trapped here: they reach the main window's caller.
class clsToolbarMain
{
public:
    ToolBarSet *Toolbar() const { return m_toolbar; }
    void setToolbar(ToolBarSet *toolbar) { m_toolbar = toolbar; }

    // Builds everything, once per toolbar set.
    void Create();
    // Applies the captions and tooltips in the current language; any number of times.
    void GetLabels();

    // The class's text table (French or English by the language setting;
    // empty for another language or an unknown id).
    static QString ResGet(int id);

private:
    void CreateToolbars();
    void CreateTools();
    void CreateToolsFile();
    void CreateToolsTools();
    void CreateToolsHelp();
    void CreateToolsFeed();
    void CreateToolsEngine();
    void CreateToolsPopup();
    void FillToolbars();
    void FillFileMenuAndBar();
    void FillToolsMenu();
    void FillHelpMenu();
    void FillFeedBar();
    void FillEngineBar();

    // Adds one tool: kind, category, visible, and its pictures (list "File"
    // for the greyed one) when a picture key is given.
    void addTool(const QString &id, int kind, const QString &category, const QString &list = {},
                 const QString &key = {}, const QString &disabledKey = {});

    ToolBarSet *m_toolbar = nullptr;
    clsGraphic m_graphic;
};
