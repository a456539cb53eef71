#pragma once

#include <QString>
#include <functional>
#include <memory>

class QWidget;
class IAnimalPanel;
class IFeedSelectPanel;
class IResultsPanel;
class IFeedLibrary;
class IExpert;
class IPrintEngine;

// Creates the main window's panels and the launchers of other subsystems by
// class id, so the main window and the panels never name a concrete class of
// another subsystem. The program registers the real classes once at start-up
// (RegisterProgramParts); tests install recording doubles with the setters
// (an empty function restores the registered default).
namespace mdlPanelFactory {

inline constexpr const char *AnimalPanelClass = "Ruvanta.ctlNRCSheep";
inline constexpr const char *FeedSelectPanelClass = "Ruvanta.ctlFeedSelect";
inline constexpr const char *ResultsPanelClass = "Ruvanta.ctlNRCGridRation";

using AnimalPanelCreator = std::function<IAnimalPanel *(QWidget *parent)>;
using FeedSelectPanelCreator = std::function<IFeedSelectPanel *(QWidget *parent)>;
using ResultsPanelCreator = std::function<IResultsPanel *(QWidget *parent)>;
using FeedLibraryCreator = std::function<std::unique_ptr<IFeedLibrary>()>;
using ExpertCreator = std::function<std::unique_ptr<IExpert>()>;
using PrintEngineCreator = std::function<std::unique_ptr<IPrintEngine>()>;

// The panels are widgets parented to parent; the returned interface is the
// widget itself (widget() gives it back).
IAnimalPanel *CreateAnimalPanel(QWidget *parent);
IFeedSelectPanel *CreateFeedSelectPanel(QWidget *parent);
IResultsPanel *CreateResultsPanel(QWidget *parent);

// The feed library launcher.
std::unique_ptr<IFeedLibrary> CreateFeedLibrary();
// The expert evaluation, or nullptr when none is registered.
std::unique_ptr<IExpert> CreateExpert();
// The report builder, or nullptr when none is registered.
std::unique_ptr<IPrintEngine> CreatePrintEngine();

// The defaults, registered once by the program's composition root.
void setDefaultAnimalPanelCreator(AnimalPanelCreator creator);
void setDefaultFeedSelectPanelCreator(FeedSelectPanelCreator creator);
void setDefaultResultsPanelCreator(ResultsPanelCreator creator);
void setDefaultFeedLibraryCreator(FeedLibraryCreator creator);
void setDefaultExpertCreator(ExpertCreator creator);
void setDefaultPrintEngineCreator(PrintEngineCreator creator);

// Overrides for tests.
void setAnimalPanelCreator(AnimalPanelCreator creator);
void setFeedSelectPanelCreator(FeedSelectPanelCreator creator);
void setResultsPanelCreator(ResultsPanelCreator creator);
void setFeedLibraryCreator(FeedLibraryCreator creator);
void setExpertCreator(ExpertCreator creator);
void setPrintEngineCreator(PrintEngineCreator creator);

} // namespace mdlPanelFactory
