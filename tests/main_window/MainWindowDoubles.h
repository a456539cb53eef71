/*
 * Test doubles for the main window's panels, feed library and expert, installed through the panel
 * factory. Each double appends one entry per call to a log shared by all of them, so a test reads
 * the calls of every panel in the order they were made. Public fields let a test set the answers
 * the doubles give and read what was passed in. InstalledDoubles registers the creators when it is
 * constructed and clears them when it is destroyed, so its lifetime bounds the tests that use it.
 */
#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>

#include "shared/IAnimalPanel.h"
#include "shared/IExpert.h"
#include "shared/IFeedLibrary.h"
#include "shared/IFeedSelectPanel.h"
#include "shared/IResultsPanel.h"
#include "shared/mdlPanelFactory.h"

namespace mwtest {

// One log shared by every double, so a test sees the calls of all panels in
// the order the main window made them ("ctlFeed.HandleAdd(12|Forage,User,Hay)").
using Log = std::shared_ptr<QStringList>;

// Animal panel that keeps the animal it is given and logs setAnimal, LoadAnimal and every refresh.
class AnimalPanel : public QWidget, public IAnimalPanel
{
public:
    AnimalPanel(QWidget *parent, Log log) : QWidget(parent), m_log(std::move(log)) {}
    QWidget *widget() override { return this; }
    std::shared_ptr<clsNRCSheep> Animal() const override { return animal; }
    void setAnimal(std::shared_ptr<clsNRCSheep> a) override
    {
        animal = std::move(a);
        m_log->append("ctlAnimal.Animal");
    }
    void LoadAnimal() override { m_log->append("ctlAnimal.LoadAnimal"); }
    void HandleRefreshLanguage() override { m_log->append("ctlAnimal.HandleRefreshLanguage"); }
    void HandleRefreshAnimalWeightUnitSys() override { m_log->append("ctlAnimal.HandleRefreshAnimalWeightUnitSys"); }
    void HandleRefreshFeedQtyUnitSys() override { m_log->append("ctlAnimal.HandleRefreshFeedQtyUnitSys"); }
    void HandleRefreshNutrientQtyUnitSys() override { m_log->append("ctlAnimal.HandleRefreshNutrientQtyUnitSys"); }

    // Public so a test can read the animal the main window passed in.
    std::shared_ptr<clsNRCSheep> animal;

private:
    Log m_log;
};

// Feed panel that stores the four feed dictionaries without logging them. It logs the selection
// checks and each feed edit with its arguments, and answers from valid, loaded and nbSelected.
class FeedPanel : public QWidget, public IFeedSelectPanel
{
public:
    FeedPanel(QWidget *parent, Log log) : QWidget(parent), m_log(std::move(log)) {}
    QWidget *widget() override { return this; }
    void InitFeedCbos() override { m_log->append("ctlFeed.InitFeedCbos"); }
    FeedFltDictionaryPtr ForageFlt() const override { return forage; }
    FeedFltDictionaryPtr EnergyFlt() const override { return energy; }
    FeedFltDictionaryPtr ProteinFlt() const override { return protein; }
    FeedFixDictionaryPtr FeedFix() const override { return fix; }
    void setForageFlt(FeedFltDictionaryPtr d) override { forage = std::move(d); }
    void setEnergyFlt(FeedFltDictionaryPtr d) override { energy = std::move(d); }
    void setProteinFlt(FeedFltDictionaryPtr d) override { protein = std::move(d); }
    void setFeedFix(FeedFixDictionaryPtr d) override { fix = std::move(d); }
    // The result comes from valid, so a test can make the main window see an invalid selection.
    bool ValidFeedSelection() override
    {
        m_log->append("ctlFeed.ValidFeedSelection");
        return valid;
    }
    bool GetSelectedFeeds() override
    {
        m_log->append("ctlFeed.GetSelectedFeeds");
        return loaded;
    }
    qint16 NbOfSelectedFeed() const override { return nbSelected; }
    // Arguments are joined into the entry as passed, so a test matches the whole text, for example
    // ctlFeed.HandleEdit(12|Forage).
    void HandleEdit(const QString &k) override { m_log->append("ctlFeed.HandleEdit(" + k + ")"); }
    void HandleRename(const QString &k, const QString &d) override
    {
        m_log->append("ctlFeed.HandleRename(" + k + "," + d + ")");
    }
    void HandleAdd(const QString &k, const QString &f, const QString &d) override
    {
        m_log->append("ctlFeed.HandleAdd(" + k + "," + f + "," + d + ")");
    }
    void HandleRemove(const QString &k) override { m_log->append("ctlFeed.HandleRemove(" + k + ")"); }
    void HandleRefresh(const QString &k) override { m_log->append("ctlFeed.HandleRefresh(" + k + ")"); }
    void HandleRefreshFeedQtyUnitSys() override { m_log->append("ctlFeed.HandleRefreshFeedQtyUnitSys"); }
    void HandleRefreshNutrientQtyUnitSys() override { m_log->append("ctlFeed.HandleRefreshNutrientQtyUnitSys"); }
    void HandleRefreshLanguage() override { m_log->append("ctlFeed.HandleRefreshLanguage"); }

    // Defaults are a valid selection, loaded feeds and one selected feed.
    bool valid = true;
    bool loaded = true;
    qint16 nbSelected = 1;
    FeedFltDictionaryPtr forage, energy, protein;
    FeedFixDictionaryPtr fix;

private:
    Log m_log;
};

// Results panel that logs each call; DisplayRations logs without its argument.
class ResultsPanel : public QWidget, public IResultsPanel
{
public:
    ResultsPanel(QWidget *parent, Log log) : QWidget(parent), m_log(std::move(log))
    {
        // Strong focus lets GrabFocus's setFocus actually move the focus to this widget.
        setFocusPolicy(Qt::StrongFocus);
    }
    QWidget *widget() override { return this; }
    void setRations(RationDictionaryPtr r) override
    {
        rations = std::move(r);
        m_log->append("ctlResults.Rations");
    }
    void setFilterNbOfSelectedFeed(qint16 nb) override
    {
        m_log->append(QStringLiteral("ctlResults.FilterNbOfSelectedFeed(%1)").arg(nb));
    }
    void FilterRationsBackup() override { m_log->append("ctlResults.FilterRationsBackup"); }
    void FilterRations() override { m_log->append("ctlResults.FilterRations"); }
    void KeepOpenRationOnly() override { m_log->append("ctlResults.KeepOpenRationOnly"); }
    void DisplayRations(int) override { m_log->append("ctlResults.DisplayRations"); }
    // Returns the rations last set, or a new empty dictionary when none were, so callers always
    // get a non-null dictionary.
    RationDictionaryPtr FilteredRations() const override
    {
        return rations ? rations : std::make_shared<RationDictionary>();
    }
    void GrabFocus() override
    {
        m_log->append("ctlResults.GrabFocus");
        setFocus();
    }
    void SaveSettings() override { m_log->append("ctlResults.SaveSettings"); }

    RationDictionaryPtr rations;

private:
    Log m_log;
};

// Feed library double that logs each setter with its value, always answers the same selected key,
// and counts as loaded only once Display has run.
class FeedLibrary : public IFeedLibrary
{
public:
    explicit FeedLibrary(Log log) : m_log(std::move(log)) {}
    void setCalledFeedType(const QString &t) override { m_log->append("lib.CalledFeedType(" + t + ")"); }
    void setCalledSelectedFeedKey(const QString &k) override { m_log->append("lib.CalledSelectedFeedKey(" + k + ")"); }
    void setCalledExplicitly(bool e) override { m_log->append(QStringLiteral("lib.CalledExplicitly(%1)").arg(e)); }
    void setRationIsOpen(bool o) override { m_log->append(QStringLiteral("lib.RationIsOpen(%1)").arg(o)); }
    void setRationName(const QString &n) override { m_log->append("lib.RationName(" + n + ")"); }
    void setCaller(IMainWindow *c) override
    {
        caller = c;
        m_log->append("lib.Caller");
    }
    // Showing the window loads it.
    void Display() override
    {
        loaded = true;
        m_log->append("lib.Display");
    }
    QString SelectedFeedKey() override { return QStringLiteral("7|Forage"); }
    bool IsLoaded() const override { return loaded; }
    void RefreshFeedList() override { m_log->append("lib.RefreshFeedList"); }
    void RefreshOptions() override { m_log->append("lib.RefreshOptions"); }
    bool ConfirmPendingChanges(bool onlyRationFeed) override
    {
        m_log->append(QStringLiteral("lib.ConfirmPendingChanges(%1)").arg(onlyRationFeed));
        // Setting confirm to false lets a test refuse the pending changes.
        return confirm;
    }

    bool loaded = false;
    bool confirm = true;
    // The main window handed in through setCaller.
    IMainWindow *caller = nullptr;

private:
    Log m_log;
};

// Expert double that logs each call and does not keep the ration it is given.
class Expert : public IExpert
{
public:
    explicit Expert(Log log) : m_log(std::move(log)) {}
    void setRation(std::shared_ptr<clsRationSheep>) override { m_log->append("expert.Ration"); }
    void CallExpertBrivo() override { m_log->append("expert.Brivo"); }
    void CallExpertCaldex() override { m_log->append("expert.Caldex"); }

private:
    Log m_log;
};

// Installs the doubles in the panel factory for its lifetime; the panels it
// made are reachable through the main window's own members.
struct InstalledDoubles
{
    // One log, shared with every double made while this object lives.
    Log log = std::make_shared<QStringList>();
    int librariesMade = 0;
    // Points at the last library made; the main window owns that library through the returned
    // unique_ptr, so this pointer is valid only while that library lives.
    FeedLibrary *library = nullptr;
    // Off by default; the expert creator then returns null, and expertsMade stays 0.
    bool withExpert = false;
    int expertsMade = 0;

    InstalledDoubles()
    {
        // The creators capture this, so the object must outlive every creation; the destructor
        // clears them.
        mdlPanelFactory::setAnimalPanelCreator([this](QWidget *p) { return new AnimalPanel(p, log); });
        mdlPanelFactory::setFeedSelectPanelCreator([this](QWidget *p) { return new FeedPanel(p, log); });
        mdlPanelFactory::setResultsPanelCreator([this](QWidget *p) { return new ResultsPanel(p, log); });
        mdlPanelFactory::setFeedLibraryCreator([this] {
            ++librariesMade;
            auto lib = std::make_unique<FeedLibrary>(log);
            library = lib.get();
            return std::unique_ptr<IFeedLibrary>(std::move(lib));
        });
        mdlPanelFactory::setExpertCreator([this]() -> std::unique_ptr<IExpert> {
            if (!withExpert)
                return nullptr;
            ++expertsMade;
            return std::make_unique<Expert>(log);
        });
    }
    ~InstalledDoubles()
    {
        // Empty functions clear each creator, so no later creation reaches this destroyed object.
        mdlPanelFactory::setAnimalPanelCreator({});
        mdlPanelFactory::setFeedSelectPanelCreator({});
        mdlPanelFactory::setResultsPanelCreator({});
        mdlPanelFactory::setFeedLibraryCreator({});
        mdlPanelFactory::setExpertCreator({});
    }
};

} // namespace mwtest
