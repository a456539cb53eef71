/*
 * Shows one widget at a time and changes it through a transition. Run snapshots the current look
 * into an overlay label, lets the prepare handler swap the content beneath it, then animates the
 * overlay away. m_overlay follows the overlay through a QPointer, which clears when the label is
 * deleted at the animation's end, so isAnimating tracks it.
 */
#include "platform/TransitionContainer.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

TransitionContainer::TransitionContainer(QWidget *parent) : QStackedWidget(parent)
{
    setFrameShape(QFrame::NoFrame);
}

void TransitionContainer::Run(int effect, int duration, const std::any &tag)
{
    m_lastEffect = effect;
    m_lastDuration = duration;
    // A new Run ends any running transition at once: deleting the overlay also deletes its
    // animation, which is parented to it.
    delete m_overlay;

    // The old content, drawn over the new one while it animates.
    QLabel *overlay = nullptr;
    // A snapshot is taken only when there is something visible to grab; otherwise the change is
    // instant.
    if (duration > 0 && isVisible() && width() > 0 && height() > 0) {
        overlay = new QLabel(this);
        overlay->setPixmap(grab());
        overlay->setGeometry(rect());
        overlay->show();
        overlay->raise();
    }

    if (m_prepare)
        m_prepare(tag);

    if (!overlay)
        return;
    m_overlay = overlay;
    // The unit of the duration is ours: half a millisecond keeps the
    // conventional 800 brisk.
    const int ms = qMax(1, duration / 2);
    QAbstractAnimation *anim = nullptr;
    if (effect == 7) {
        // Cover down: the new content comes down over the old.
        auto *a = new QPropertyAnimation(overlay, "geometry", overlay);
        a->setStartValue(rect());
        // The overlay shrinks to zero height at the bottom edge.
        a->setEndValue(QRect(0, height(), width(), 0));
        a->setDuration(ms);
        anim = a;
    } else {
        auto *fx = new QGraphicsOpacityEffect(overlay);
        overlay->setGraphicsEffect(fx);
        auto *a = new QPropertyAnimation(fx, "opacity", overlay);
        a->setStartValue(1.0);
        a->setEndValue(0.0);
        a->setDuration(ms);
        anim = a;
    }
    connect(anim, &QAbstractAnimation::finished, overlay, &QObject::deleteLater);
    anim->start();
}

QWidget *TransitionContainer::TakeIn(QWidget *w)
{
    if (!w)
        return w;
    if (indexOf(w) < 0)
        addWidget(w);
    setCurrentWidget(w);
    // Keeps the snapshot above a widget that is shown while it animates.
    if (m_overlay)
        m_overlay->raise();
    return w;
}

QWidget *TransitionContainer::LetGo(QWidget *w)
{
    if (!w || indexOf(w) < 0)
        return w;
    removeWidget(w);
    w->hide();
    w->setParent(parentWidget());
    w->hide();
    return w;
}
