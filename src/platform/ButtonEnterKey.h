#pragma once

#include <QObject>

// Enter and the keypad's Enter press the push button that has the focus, as
// Space does, in every window. Qt gives Enter only to a dialog's default
// button and to "auto default" buttons of dialogs, so a focused button of a
// plain window, or one that leaves the dialog's Enter alone, ignored it.
// Enter anywhere else (a text, a cell, a list, a combo box, a spin field,
// or a dialog's default button with the focus elsewhere) keeps its meaning.
class ButtonEnterKey : public QObject
{
public:
    // Watches the application's keys from now on; once is enough (later
    // calls do nothing). Needs the application object.
    static void Install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
