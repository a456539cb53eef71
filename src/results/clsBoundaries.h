#pragma once

class QObject;

// Opens the boundaries dialog: set CallerForm (the object whose
// HandleApplyBoundaries is called after OK or Apply), then Show. It holds
// nothing of its own; the dialog stays open after it is released.
class clsBoundaries
{
public:
    // Shows the dialog, modeless; an open one comes forward as it is.
    void Show();
    void setCallerForm(QObject *caller);
};
