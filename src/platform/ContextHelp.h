#pragma once

#include <functional>

class QWidget;

// The bridge between the standard dialogs of this layer (message boxes, file
// dialogs) and the program's help: a dialog that offers help asks for a help
// context by its number, and whoever knows the help pages answers. Without an
// answerer the dialogs show no Help button.
namespace ContextHelp {

// Opens the help of 'context' for a request made from the window 'from'.
using Handler = std::function<void(QWidget *from, int context)>;

// Installs the answerer (an empty handler removes it).
void SetHandler(Handler handler);

// True when an answerer is installed.
bool Available();

// Asks for the help of 'context'; does nothing without an answerer or for a
// context below 1.
void Request(QWidget *from, int context);

// Gives 'window' the F1 key (anywhere inside it) for the help of 'context'.
void AddF1(QWidget *window, int context);

} // namespace ContextHelp
