#pragma once

class QObject;

// How callers open the options dialog: set the caller window, then Show.
class clsOptions
{
public:
    // Shows the options dialog modally; returns when it has closed, after
    // every action of an OK has been handled by the caller.
    void Show();
    // The window told of each change (must offer HandleRefreshOptions).
    void setCallerForm(QObject *objCallerForm);
};
