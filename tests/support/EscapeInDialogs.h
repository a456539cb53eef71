#pragma once

#include <QString>
#include <QTimer>
#include <vector>

#include "platform/DialogService.h"

namespace ruvtest {

// Escape as a user presses it in dialogs: installs Qt's own message and
// input boxes for its lifetime (restoring the previous service after), so
// that keys reach them as they reach any window, and as soon as a modal
// dialog shows (the program's own dialogs too) presses Escape in it through
// the window system, which closes it on the press. It records the boxes
// shown and their answers. The release of each Escape is the test's to
// give, afterwards, once the dialog has gone, to the window that then has
// the keys (QTest::keyRelease on its window handle reaches its control with
// the focus, as the platform's release does). A dialog that Escape leaves
// open fails the test and is closed.
class EscapeInDialogs : public QtDialogService
{
public:
    EscapeInDialogs();
    ~EscapeInDialogs() override;
    EscapeInDialogs(const EscapeInDialogs &) = delete;
    EscapeInDialogs &operator=(const EscapeInDialogs &) = delete;

    int MsgBox(const QString &prompt, int buttons, const QString &title, QWidget *parent) override;
    int MsgBoxHelp(const QString &prompt, int buttons, const QString &title, int helpContext,
                   QWidget *parent) override;
    QString InputBox(const QString &prompt, const QString &title, const QString &defaultText, QWidget *parent) override;

    int questions = 0;        // message boxes shown
    std::vector<int> answers; // their answers, in order
    int inputs = 0;           // input boxes shown
    int closed = 0;           // dialogs that Escape closed

private:
    void pressInDialog();

    DialogService *m_previous = nullptr;
    QTimer m_timer;
};

} // namespace ruvtest
