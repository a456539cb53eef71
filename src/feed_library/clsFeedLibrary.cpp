/*
 * Keeps a caller's choices and forwards them to the program's single feed library window. Display
 * is the only method that gets the window through Instance. Every other method uses Current and,
 * when no window or no loaded window exists, either returns early or gives a neutral value such as
 * an empty key or true.
 */
#include "feed_library/clsFeedLibrary.h"

#include "feed_library/frmFeedLibrary.h"
#include "foundation/ErrorTrap.h"
#include "foundation/mdlPointer.h"

namespace {
const QString kModule = QStringLiteral("clsFeedLibrary");
}

clsFeedLibrary::~clsFeedLibrary() = default;

void clsFeedLibrary::setRationName(const QString &sName)
{
    // The name is stored first, so Display sends it again even when no window exists yet.
    m_rationName = sName;
    if (frmFeedLibrary *w = frmFeedLibrary::Current())
        w->setRationName(sName);
}

void clsFeedLibrary::Display()
{
    ErrorTrap trap(kModule, QStringLiteral("Display"));
    // Every called value is handed over before Display, so the window shows itself with the values
    // of this opening.
    trap.step([&] {
        frmFeedLibrary *w = frmFeedLibrary::Instance();
        w->setCalledSelectedFeedKey(m_calledSelectedFeedKey);
        w->setCalledFeedType(m_calledFeedType);
        w->setCalledExplicitly(m_calledExplicitly);
        w->setRationIsOpen(m_rationIsOpen);
        w->setRationName(m_rationName);
        w->setCaller(m_caller);
        w->Display();
    });
}

QString clsFeedLibrary::SelectedFeedKey()
{
    frmFeedLibrary *w = frmFeedLibrary::Current();
    // Also requires a loaded window, whereas LoadedFeedType answers from any window that exists.
    return w && w->IsLoaded() ? w->SelectedFeedKey() : QString();
}

bool clsFeedLibrary::IsLoaded() const
{
    const frmFeedLibrary *w = frmFeedLibrary::Current();
    return w && w->IsLoaded();
}

QString clsFeedLibrary::LoadedFeedType() const
{
    const frmFeedLibrary *w = frmFeedLibrary::Current();
    return w ? w->LoadedFeedType() : QString();
}

void clsFeedLibrary::RefreshFeedList()
{
    ErrorTrap trap(kModule, QStringLiteral("RefreshFeedList"));
    frmFeedLibrary *w = frmFeedLibrary::Current();
    // With no loaded window this does nothing, and the stored values wait for the next Display.
    if (!w || !w->IsLoaded())
        return;
    trap.step([&] {
        // The ration state is sent again before the reload, so the list reflects the ration as it
        // is now.
        w->setRationIsOpen(m_rationIsOpen);
        w->setRationName(m_rationName);
        w->RefreshFeedList();
    });
}

void clsFeedLibrary::RefreshOptions()
{
    ErrorTrap trap(kModule, QStringLiteral("RefreshOptions"));
    frmFeedLibrary *w = frmFeedLibrary::Current();
    if (!w || !w->IsLoaded() || !w->isVisible())
        return;
    // The busy pointer covers only the refresh; it is put back after the trapped step.
    mdlPointer::Hourglass();
    trap.step([&] { w->RefreshOptions(); });
    mdlPointer::Default();
}

bool clsFeedLibrary::ConfirmPendingChanges(bool onlyRationFeed)
{
    frmFeedLibrary *w = frmFeedLibrary::Current();
    // With no loaded window nothing can be pending, so the answer is true.
    if (!w || !w->IsLoaded())
        return true;
    return w->ConfirmPendingChanges(onlyRationFeed);
}
