#include "platform/ContextHelp.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace ContextHelp {

namespace {
Handler &handler()
{
    static Handler h;
    return h;
}

// F1 pressed anywhere in a window. A real key first comes as a shortcut
// override, which travels from the control with the focus up to the window
// even when that control would take the key press itself (the file name box
// of a file dialog takes every key); a key press that reaches the window
// without one (sent by code) is answered too, once.
class F1Filter : public QObject
{
public:
    F1Filter(QWidget *window, int context) : QObject(window), m_window(window), m_context(context)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched != m_window
            || (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease))
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (type == QEvent::KeyRelease) {
            m_answered = false;
            return false;
        }
        if (type == QEvent::KeyPress && m_answered) {
            m_answered = false;
            return true;
        }
        m_answered = type == QEvent::ShortcutOverride;
        // Taken here: no shortcut of the window answers F1 a second time.
        event->accept();
        Request(m_window, m_context);
        return true;
    }

private:
    QWidget *m_window;
    int m_context;
    bool m_answered = false;
};
} // namespace

void SetHandler(Handler h) { handler() = std::move(h); }

bool Available() { return bool(handler()); }

void Request(QWidget *from, int context)
{
    if (context < 1 || !handler())
        return;
    handler()(from, context);
}

void AddF1(QWidget *window, int context)
{
    if (window)
        new F1Filter(window, context);
}

} // namespace ContextHelp
