#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <type_traits>

namespace ruvtest {

// Runs 'open', and 'body' once on the first modal dialog of class T that
// shows meanwhile; the dialog is rejected after the body if it is still open.
// True when the body ran.
template <class T = QWidget>
bool WhileModal(const std::function<void()> &open, const std::function<void(std::type_identity_t<T> *)> &body)
{
    bool ran = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (ran || !dialog || !dialog->isVisible())
            return;
        poll.stop();
        ran = true;
        body(dialog);
        if (auto *d = qobject_cast<QDialog *>(dialog); d && d->isVisible())
            d->reject();
    });
    poll.start();
    open();
    return ran;
}

} // namespace ruvtest
