/*
 * Installs the program's real animal, feed selection and results panels, and its feed library,
 * print engine and expert, into the panel factory as creator lambdas. Each lambda builds its
 * object only when called: panels receive their parent widget, the other three are returned as
 * unique pointers.
 */
#include "ProgramParts.h"

#include "expert/clsExpert.h"
#include "feed_library/clsFeedLibrary.h"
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
    mdlPanelFactory::setDefaultFeedLibraryCreator([] { return std::make_unique<clsFeedLibrary>(); });
    mdlPanelFactory::setDefaultPrintEngineCreator([] { return std::make_unique<clsPrintEngine>(); });
    mdlPanelFactory::setDefaultExpertCreator([] { return std::make_unique<clsExpert>(); });
}
