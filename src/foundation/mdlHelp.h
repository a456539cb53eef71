#pragma once

#include <QString>

class QWidget;

// The application's help file (one per process, set at start-up and by each
// window as it loads, so it follows the language) and the opening of a help
// context, as F1 and the Help buttons do.
namespace mdlHelp {

void SetHelpFile(const QString &path);
QString HelpFile();

// The page of a help context: the help file's pages live in a folder named
// after it without its extension ("Help/Ruvantaen.chm" -> "Help/Ruvantaen/"),
// one "<context>.html" per context id.
QString ContextPage(const QString &helpFile, int contextId);

// Opens the context's page of the application's help file in the help
// viewer; does nothing when the page is missing.
void ShowHelpContext(QWidget *parent, int contextId);

} // namespace mdlHelp
