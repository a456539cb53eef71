/*
 * Builds the main window's panels, feed library and expert through creator functions that can be
 * registered at run time. Each Create call uses the registered creator when one is set and
 * otherwise falls back to a fixed default class; the expert has no default. All creators live in
 * one function-local static, so a setter changes what every later Create call builds, not objects
 * built before it.
 */
#include "main_window/mdlPanelFactory.h"

#include "main_window/IExpert.h"
#include "main_window/StandInFeedLibrary.h"
#include "panels/animal/ctlNRCSheep.h"
#include "panels/feed_selection/ctlFeedSelect.h"
#include "results/ctlNRCGridRation.h"

namespace mdlPanelFactory {

namespace {

// The creators in use. Each subsystem replaces its stand-in here when its
// real class lands.
struct Creators
{
    AnimalPanelCreator animal;
    FeedSelectPanelCreator feedSelect;
    ResultsPanelCreator results;
    FeedLibraryCreator feedLibrary;
    ExpertCreator expert;
};

// A function-local static is built on first use, so a setter called before any Create call still
// finds the creators ready.
Creators &creators()
{
    static Creators c;
    return c;
}

} // namespace

IAnimalPanel *CreateAnimalPanel(QWidget *parent)
{
    if (creators().animal)
        return creators().animal(parent);
    return new ctlNRCSheep(parent);
}

IFeedSelectPanel *CreateFeedSelectPanel(QWidget *parent)
{
    if (creators().feedSelect)
        return creators().feedSelect(parent);
    return new ctlFeedSelect(parent);
}

IResultsPanel *CreateResultsPanel(QWidget *parent)
{
    if (creators().results)
        return creators().results(parent);
    return new ctlNRCGridRation(parent);
}

std::unique_ptr<IFeedLibrary> CreateFeedLibrary()
{
    if (creators().feedLibrary)
        return creators().feedLibrary();
    return std::make_unique<StandInFeedLibrary>();
}

std::unique_ptr<IExpert> CreateExpert()
{
    if (creators().expert)
        return creators().expert();
    // The expert has no default, so callers must be ready for a null result when no creator was
    // registered.
    return nullptr; // the expert advice is not built yet
}

// Passing an empty function brings back the default for that kind, because each Create tests the
// function before calling it.
void setAnimalPanelCreator(AnimalPanelCreator c) { creators().animal = std::move(c); }
void setFeedSelectPanelCreator(FeedSelectPanelCreator c) { creators().feedSelect = std::move(c); }
void setResultsPanelCreator(ResultsPanelCreator c) { creators().results = std::move(c); }
void setFeedLibraryCreator(FeedLibraryCreator c) { creators().feedLibrary = std::move(c); }
void setExpertCreator(ExpertCreator c) { creators().expert = std::move(c); }

} // namespace mdlPanelFactory
