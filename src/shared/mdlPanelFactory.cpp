/*
 * Holds two sets of creator functions, the program's defaults and the test overrides, each in a
 * function-local static. Every Create function calls the override when it is non-empty and the
 * default otherwise. When both are empty, the Create function returns nullptr instead of calling
 * an empty std::function. Setting an override back to an empty function restores the default,
 * because pick only tests whether the override holds a target.
 */
#include "shared/mdlPanelFactory.h"

#include "shared/IAnimalPanel.h"
#include "shared/IExpert.h"
#include "shared/IFeedLibrary.h"
#include "shared/IFeedSelectPanel.h"
#include "shared/IPrintEngine.h"
#include "shared/IResultsPanel.h"

namespace mdlPanelFactory {

namespace {

struct Creators
{
    AnimalPanelCreator animal;
    FeedSelectPanelCreator feedSelect;
    ResultsPanelCreator results;
    FeedLibraryCreator feedLibrary;
    ExpertCreator expert;
    PrintEngineCreator printEngine;
};

// What the program registered, and what a test put in its place.
Creators &defaults()
{
    // A function-local static is built on its first use, so a setter called during start-up never
    // meets an unconstructed set.
    static Creators c;
    return c;
}

Creators &overrides()
{
    static Creators c;
    return c;
}

template <typename Creator>
const Creator &pick(const Creator &over, const Creator &def)
{
    // Returns a reference into one of the static sets, so it stays valid after the call.
    return over ? over : def;
}

} // namespace

IAnimalPanel *CreateAnimalPanel(QWidget *parent)
{
    const auto &c = pick(overrides().animal, defaults().animal);
    // Example: with only a default registered, pick returns it and it builds the panel under this
    // parent. With neither registered, the result is nullptr.
    return c ? c(parent) : nullptr;
}

IFeedSelectPanel *CreateFeedSelectPanel(QWidget *parent)
{
    const auto &c = pick(overrides().feedSelect, defaults().feedSelect);
    return c ? c(parent) : nullptr;
}

IResultsPanel *CreateResultsPanel(QWidget *parent)
{
    const auto &c = pick(overrides().results, defaults().results);
    return c ? c(parent) : nullptr;
}

std::unique_ptr<IFeedLibrary> CreateFeedLibrary()
{
    const auto &c = pick(overrides().feedLibrary, defaults().feedLibrary);
    return c ? c() : nullptr;
}

std::unique_ptr<IExpert> CreateExpert()
{
    const auto &c = pick(overrides().expert, defaults().expert);
    return c ? c() : nullptr;
}

std::unique_ptr<IPrintEngine> CreatePrintEngine()
{
    const auto &c = pick(overrides().printEngine, defaults().printEngine);
    return c ? c() : nullptr;
}

void setDefaultAnimalPanelCreator(AnimalPanelCreator c) { defaults().animal = std::move(c); }
void setDefaultFeedSelectPanelCreator(FeedSelectPanelCreator c) { defaults().feedSelect = std::move(c); }
void setDefaultResultsPanelCreator(ResultsPanelCreator c) { defaults().results = std::move(c); }
void setDefaultFeedLibraryCreator(FeedLibraryCreator c) { defaults().feedLibrary = std::move(c); }
void setDefaultExpertCreator(ExpertCreator c) { defaults().expert = std::move(c); }
void setDefaultPrintEngineCreator(PrintEngineCreator c) { defaults().printEngine = std::move(c); }

// Overrides take precedence over defaults in every Create call until they are reset to an empty
// function.
void setAnimalPanelCreator(AnimalPanelCreator c) { overrides().animal = std::move(c); }
void setFeedSelectPanelCreator(FeedSelectPanelCreator c) { overrides().feedSelect = std::move(c); }
void setResultsPanelCreator(ResultsPanelCreator c) { overrides().results = std::move(c); }
void setFeedLibraryCreator(FeedLibraryCreator c) { overrides().feedLibrary = std::move(c); }
void setExpertCreator(ExpertCreator c) { overrides().expert = std::move(c); }
void setPrintEngineCreator(PrintEngineCreator c) { overrides().printEngine = std::move(c); }

} // namespace mdlPanelFactory
