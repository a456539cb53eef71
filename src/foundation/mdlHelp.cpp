/*
 * Keeps the process's help file path and a single help window in function-local statics, and opens
 * help pages in that window. A context id maps to an HTML page in a folder named after the help
 * file. SetHelpFile must run first, since with no help file there is no page and ShowHelpContext
 * returns at once. InstallContextHelp tags a window with its context as a dynamic property and
 * registers F1. SetHelpFile routes ContextHelp's handler back into ShowHelpContext.
 */
#include "foundation/mdlHelp.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include "foundation/clsGlobal.h"
#include "platform/ContextHelp.h"
#include "platform/HelpBrowser.h"
#include "platform/TextTable.h"

namespace mdlHelp {

namespace {

// Captions by id, read with the current clsGlobal language through TextTableGet on every
// ShowHelpContext call.
const TextEntry kTexts[] = {
    {1, "Back", "Précédent"},
    {2, "Forward", "Suivant"},
    {3, "Contents", "Sommaire"},
    {4, "Ruvanta Help", "Aide Ruvanta"},
};

// InstallContextHelp writes this property and ContextOf reads it, so both must use this one name.
const char *const ContextProperty = "HelpContextID";

QString &helpFile()
{
    static QString path;
    return path;
}

QPointer<HelpBrowser> &window()
{
    // A QPointer, so a deleted help window reads as null and the next ShowHelpContext builds a new
    // one.
    static QPointer<HelpBrowser> w;
    return w;
}

// Pages are read as given; the few rules of the page style are the help's own.
const char *const PageStyle = "h1 { font-size: x-large; margin-bottom: 8px; }"
                              "h2 { font-size: large; margin-top: 14px; }"
                              "h3 { font-size: medium; margin-top: 10px; }"
                              "td, th { padding: 3px 6px; }";

} // namespace

void SetHelpFile(const QString &path)
{
    helpFile() = path;
    // The handler only forwards, so it always opens pages from whatever help file is current.
    ContextHelp::SetHandler([](QWidget *from, int context) { ShowHelpContext(from, context); });
}

QString HelpFile() { return helpFile(); }

QString ContextPage(const QString &file, int contextId)
{
    if (file.isEmpty())
        return {};
    const QFileInfo info(file);
    // Example: "Help/Ruvantaen.chm" and 12 give "Help/Ruvantaen/12.html". completeBaseName drops
    // only the last suffix, so "a.b.chm" gives the folder "a.b".
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('/')
           + QString::number(contextId) + QStringLiteral(".html");
}

QString ContentsPage(const QString &file)
{
    if (file.isEmpty())
        return {};
    const QFileInfo info(file);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("/index.html");
}

void ShowHelpContext(QWidget *parent, int contextId)
{
    const QString contents = ContentsPage(helpFile());
    QString page = ContextPage(helpFile(), contextId);
    if (page.isEmpty())
        return;
    // A context with no page of its own falls back to the contents page. If that is missing too,
    // nothing opens.
    if (!QFileInfo::exists(page))
        page = contents;
    if (!QFileInfo::exists(page))
        return;
    if (!window()) {
        window() = new HelpBrowser;
        window()->setObjectName(QStringLiteral("HelpViewer"));
        // The style sheet is set only when the window is built, before any page loads.
        window()->browser()->document()->setDefaultStyleSheet(QString::fromLatin1(PageStyle));
    }
    const QString language = clsGlobal().Language();
    HelpBrowser *w = window();
    // The captions are applied again on each call, so a change of language shows the next time
    // help opens.
    w->setCaptions(TextTableGet(kTexts, 1, language), TextTableGet(kTexts, 2, language),
                   TextTableGet(kTexts, 3, language));
    // A title that is already set is kept.
    if (w->windowTitle().isEmpty())
        w->setWindowTitle(TextTableGet(kTexts, 4, language));
    // If there is no index page, an empty URL is passed.
    w->setContentsPage(QFileInfo::exists(contents) ? QUrl::fromLocalFile(contents) : QUrl());
    w->showPage(QUrl::fromLocalFile(page), parent);
}

void InstallContextHelp(QWidget *window, int contextId)
{
    if (!window)
        return;
    window->setProperty(ContextProperty, contextId);
    ContextHelp::AddF1(window, contextId);
}

int ContextOf(const QWidget *w)
{
    // Null, or a window without the property, gives 0, because an invalid QVariant converts to 0.
    return w ? w->property(ContextProperty).toInt() : 0;
}

HelpBrowser *HelpWindow() { return window(); }

} // namespace mdlHelp
