#pragma once

#include <QPointer>
#include <QStackedWidget>
#include <any>
#include <functional>

class QLabel;

// A container whose content changes through a transition: Run hands the tag
// to the prepare handler, which swaps the content, before anything animates,
// so the new content is in place when Run returns. A duration of 0 changes
// the content at once; otherwise the old content is drawn over the new one
// and moves or fades away.
class TransitionContainer : public QStackedWidget
{
    Q_OBJECT

public:
    explicit TransitionContainer(QWidget *parent = nullptr);

    using PrepareHandler = std::function<void(const std::any &tag)>;
    void setPrepareHandler(PrepareHandler handler) { m_prepare = std::move(handler); }

    // Runs a transition: effect number, duration (0 = instant) and tag.
    void Run(int effect, int duration, const std::any &tag);

    // Takes a widget in as the shown content; returns the widget.
    QWidget *TakeIn(QWidget *w);
    // Lets a widget go: it leaves the container, parented to the container's
    // parent and hidden. Returns the widget.
    QWidget *LetGo(QWidget *w);

    // Whether a transition is still animating (never after a duration of 0).
    bool isAnimating() const { return m_overlay != nullptr; }

    // The last effect and duration run (for the window's tests).
    int lastEffect() const { return m_lastEffect; }
    int lastDuration() const { return m_lastDuration; }

private:
    PrepareHandler m_prepare;
    QPointer<QWidget> m_overlay;
    int m_lastEffect = -1;
    int m_lastDuration = -1;
};
