#pragma once

#include <QString>

class HelpBrowser;
class QWidget;

// The application's help file (one per process, set at start-up and by each
// window as it loads, so it follows the language) and the opening of a help
// context, as F1 and the Help buttons do. The contexts are listed in
// foundation/HelpContexts.h.
namespace mdlHelp {

// Sets the help file; from then on the standard dialogs (message boxes and
// file dialogs with a help context) open their help through it too.
void SetHelpFile(const QString &path);
QString HelpFile();

// The page of a help context: the help file's pages live in a folder named
// after it without its extension ("Help/Ruvantaen.chm" -> "Help/Ruvantaen/"),
// one "<context>.html" per context id.
QString ContextPage(const QString &helpFile, int contextId);
// The contents page of the help file, "index.html" in the same folder.
QString ContentsPage(const QString &helpFile);

// Opens the context's page of the application's help file in the help
// window, in front; a context without a page opens the contents. Does
// nothing without a help file or without pages. There is one help window: a
// second call shows the new page in it. It opens beside 'parent' the first
// time, and stays usable while a modal dialog is up.
void ShowHelpContext(QWidget *parent, int contextId);

// Gives a window its help context: F1 anywhere inside it opens the context's
// page, and the Help Topics command finds the context on it.
void InstallContextHelp(QWidget *window, int contextId);

// The help context a window carries (0 when it has none).
int ContextOf(const QWidget *window);

// The help window, once it has been opened (nullptr before).
HelpBrowser *HelpWindow();

} // namespace mdlHelp
