/*
 * Declares panels that implement the main window's animal, feed selection and results interfaces,
 * and a feed library launcher; each panel is also a QWidget. Setters store shared pointers and
 * getters return them unchanged, so what the main window hands in comes back out. Loading, saving
 * and the unit-system handlers do nothing. widget() returns the object itself, so the main window
 * can place each panel through its interface alone.
 */
#pragma once

#include <QWidget>

#include "main_window/IAnimalPanel.h"
#include "main_window/IFeedLibrary.h"
#include "main_window/IFeedSelectPanel.h"
#include "main_window/IResultsPanel.h"

class QLabel;

// Stand-ins used until the real panels and the feed library window are
// built: each keeps what it is given and shows plainly that the real one is
// not there yet, so the main window runs end to end around them.

class StandInAnimalPanel : public QWidget, public IAnimalPanel
{
    Q_OBJECT
public:
    explicit StandInAnimalPanel(QWidget *parent = nullptr);
    QWidget *widget() override { return this; }
    std::shared_ptr<clsNRCSheep> Animal() const override { return m_animal; }
    void setAnimal(std::shared_ptr<clsNRCSheep> animal) override { m_animal = std::move(animal); }
    void LoadAnimal() override {}
    void HandleRefreshLanguage() override;
    void HandleRefreshAnimalWeightUnitSys() override {}
    void HandleRefreshFeedQtyUnitSys() override {}
    void HandleRefreshNutrientQtyUnitSys() override {}

private:
    std::shared_ptr<clsNRCSheep> m_animal;
    // Created with the panel as its Qt parent, so the panel deletes it; it is set in the
    // constructor and is never null afterwards.
    QLabel *m_label;
};

class StandInFeedSelectPanel : public QWidget, public IFeedSelectPanel
{
    Q_OBJECT
public:
    explicit StandInFeedSelectPanel(QWidget *parent = nullptr);
    QWidget *widget() override { return this; }
    void InitFeedCbos() override {}
    FeedFltDictionaryPtr ForageFlt() const override { return m_forage; }
    FeedFltDictionaryPtr EnergyFlt() const override { return m_energy; }
    FeedFltDictionaryPtr ProteinFlt() const override { return m_protein; }
    FeedFixDictionaryPtr FeedFix() const override { return m_fix; }
    void setForageFlt(FeedFltDictionaryPtr d) override { m_forage = std::move(d); }
    void setEnergyFlt(FeedFltDictionaryPtr d) override { m_energy = std::move(d); }
    void setProteinFlt(FeedFltDictionaryPtr d) override { m_protein = std::move(d); }
    void setFeedFix(FeedFixDictionaryPtr d) override { m_fix = std::move(d); }
    // Without slots there is nothing to balance: says so and refuses.
    bool ValidFeedSelection() override;
    // Always reports that no feeds were gathered, whatever the dictionaries hold.
    bool GetSelectedFeeds() override { return false; }
    qint16 NbOfSelectedFeed() const override;
    void HandleEdit(const QString &) override {}
    void HandleRename(const QString &, const QString &) override {}
    void HandleAdd(const QString &, const QString &, const QString &) override {}
    void HandleRemove(const QString &) override {}
    void HandleRefresh(const QString &) override {}
    void HandleRefreshFeedQtyUnitSys() override {}
    void HandleRefreshNutrientQtyUnitSys() override {}
    void HandleRefreshLanguage() override;

private:
    // The floating feed dictionaries, one for each role; each may be null, and NbOfSelectedFeed
    // counts each one that is set as a single feed.
    FeedFltDictionaryPtr m_forage, m_energy, m_protein;
    // The fixed feed dictionary; when it is null, NbOfSelectedFeed counts no fixed feeds.
    FeedFixDictionaryPtr m_fix;
    QLabel *m_label;
};

class StandInResultsPanel : public QWidget, public IResultsPanel
{
    Q_OBJECT
public:
    explicit StandInResultsPanel(QWidget *parent = nullptr);
    QWidget *widget() override { return this; }
    // Shares the given dictionary instead of copying it, so KeepOpenRationOnly edits the caller's
    // object until FilterRations replaces the pointer.
    void setRations(RationDictionaryPtr rations) override { m_rations = std::move(rations); }
    // The count is ignored, so FilterRations never drops a ration because of the number of feeds.
    void setFilterNbOfSelectedFeed(qint16) override {}
    void FilterRationsBackup() override;
    void FilterRations() override;
    void KeepOpenRationOnly() override;
    // Shows how many candidate rations it holds.
    void DisplayRations(int tab = 0) override;
    RationDictionaryPtr FilteredRations() const override;
    void GrabFocus() override { setFocus(); }
    void SaveSettings() override {}

private:
    // The set that DisplayRations counts and FilteredRations returns; it is null until setRations
    // or FilterRations runs.
    RationDictionaryPtr m_rations;
    // The copy that FilterRations rebuilds the working set from; it is null until
    // FilterRationsBackup runs.
    RationDictionaryPtr m_backup;
    QLabel *m_label;
};

class StandInFeedLibrary : public IFeedLibrary
{
public:
    // The launcher keeps none of what it is given: every setter discards its argument.
    void setCalledFeedType(const QString &) override {}
    void setCalledSelectedFeedKey(const QString &) override {}
    void setCalledExplicitly(bool) override {}
    void setRationIsOpen(bool) override {}
    void setRationName(const QString &) override {}
    void setCaller(IMainWindow *) override {}
    // Says that the feed library is not available yet.
    void Display() override;
    // No feed is ever chosen, so the key is always empty and IsLoaded is always false.
    QString SelectedFeedKey() override { return {}; }
    bool IsLoaded() const override { return false; }
    void RefreshFeedList() override {}
    void RefreshOptions() override {}
};
