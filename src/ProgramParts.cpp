#include "ProgramParts.h"

#include "expert/clsExpert.h"
#include "main_window/StandInFeedLibrary.h"
#include "panels/animal/ctlNRCSheep.h"
#include "panels/feed_selection/ctlFeedSelect.h"
#include "reports/clsPrintEngine.h"
#include "results/ctlNRCGridRation.h"
#include "shared/mdlPanelFactory.h"

void RegisterProgramParts()
{
    mdlPanelFactory::setDefaultAnimalPanelCreator([](QWidget *parent) { return new ctlNRCSheep(parent); });
    mdlPanelFactory::setDefaultFeedSelectPanelCreator([](QWidget *parent) { return new ctlFeedSelect(parent); });
    mdlPanelFactory::setDefaultResultsPanelCreator([](QWidget *parent) { return new ctlNRCGridRation(parent); });
    mdlPanelFactory::setDefaultFeedLibraryCreator([] { return std::make_unique<StandInFeedLibrary>(); });
    mdlPanelFactory::setDefaultPrintEngineCreator([] { return std::make_unique<clsPrintEngine>(); });
    mdlPanelFactory::setDefaultExpertCreator([] { return std::make_unique<clsExpert>(); });
}
