#include "ProgramParts.h"

#include "feed_library/StandInPrintEngine.h"
#include "feed_library/clsFeedLibrary.h"
#include "panels/animal/ctlNRCSheep.h"
#include "panels/feed_selection/ctlFeedSelect.h"
#include "results/ctlNRCGridRation.h"
#include "shared/IExpert.h"
#include "shared/mdlPanelFactory.h"

void RegisterProgramParts()
{
    mdlPanelFactory::setDefaultAnimalPanelCreator([](QWidget *parent) { return new ctlNRCSheep(parent); });
    mdlPanelFactory::setDefaultFeedSelectPanelCreator([](QWidget *parent) { return new ctlFeedSelect(parent); });
    mdlPanelFactory::setDefaultResultsPanelCreator([](QWidget *parent) { return new ctlNRCGridRation(parent); });
    mdlPanelFactory::setDefaultFeedLibraryCreator([] { return std::make_unique<clsFeedLibrary>(); });
    // No expert adviser yet: the main window says so.
    mdlPanelFactory::setDefaultExpertCreator({});
    // No report builder yet: its stand-in says so.
    mdlPanelFactory::setDefaultPrintEngineCreator([] { return std::make_unique<StandInPrintEngine>(); });
}
