#pragma once

#include <QString>
#include <QWidget>

#include "shared/IAnimalPanel.h"


#include <array>
#include <memory>

class clsGlobal;
class clsUnits;
class clsNRCSheep;
class FlexGrid;
class NumericSpin;
class QComboBox;
class QLabel;

// The animal requirements panel: animal, stage and weight pickers, the three
// adjusters, and the adjusted intake, gain, energy and protein requirements.
// The requirement record is shared with the main window, the balancing engine
// and the candidate rations: the panel never copies it, every pick writes
// into it in place.
class ctlNRCSheep : public QWidget, public IAnimalPanel
{
    Q_OBJECT
public:
    explicit ctlNRCSheep(QWidget *parent = nullptr);
    ~ctlNRCSheep();

    // The held requirement record (the object itself) / hold another one.
    QWidget *widget() override { return this; }

    // The held requirement record (the object itself) / hold another one.
    std::shared_ptr<clsNRCSheep> Animal() const override;
    void setAnimal(std::shared_ptr<clsNRCSheep> animal) override;
    // Rebuilds the pickers from the held record's ids, loads it, refreshes the display.
    void LoadAnimal() override;

    // Option changes, forwarded by the main window once the setting is stored.
    void HandleRefreshNutrientQtyUnitSys() override;
    void HandleRefreshFeedQtyUnitSys() override;
    void HandleRefreshAnimalWeightUnitSys() override;
    void HandleRefreshLanguage() override;

    // Left edge (twips) of the requirement grid's box for a panel of the given
    // inner width: right-aligned on a wide panel, at a fixed place otherwise.
    static int ReqGridBoxLeft(int panelWidthTwips);

    // Design size of the panel, in twips.
    static constexpr int DesignWidthTwips = 11985;
    static constexpr int DesignHeightTwips = 3000;

protected:
    void resizeEvent(QResizeEvent *event) override;
    QSize sizeHint() const override;

private:
    // Pickers.
    void cboLoadAnimal();
    void cboLoadStage();
    void cboLoadWeight();
    void PopulateAnimal();
    void PopulateStage();
    void PopulateWeight();
    void cboAnimal_Click();
    void cboStage_Click();
    void cboWeight_Click();
    // Load the record, show its adjusters, refresh the display; failures are
    // reported under the name of the operation that ran them.
    void FinalSteps(const char *procedure);
    void ReloadSequence(const char *procedure);

    // Requirement display and adjusters.
    void InitControls();
    void InitGridReq();
    void RefreshReq();
    void RefreshGridReq();
    void SetGridReqColors();
    void spnAdjuster_Change(int index);
    void spnAdjuster_Click(int index);
    void gridReq_MouseMove();
    void storeAdjuster(int index);

    // Texts and layout.
    QString ResGet(int id) const;
    void GetLabels();
    void UserControl_Resize();

    void buildControls();
    void fitLabels();
    bool requirementKnown() const;

    std::unique_ptr<clsGlobal> mGlobal;
    std::unique_ptr<clsUnits> mUnits;
    std::shared_ptr<clsNRCSheep> mAnimal;
    int mTipRow = 0;
    int mTipCol = 0;

    QWidget *picAnimal = nullptr;
    QLabel *lblAnimal = nullptr;
    QComboBox *cboAnimal = nullptr;
    QLabel *lblStade = nullptr;
    QComboBox *cboStage = nullptr;
    QLabel *lblWeight = nullptr;
    QComboBox *cboWeight = nullptr;
    QWidget *picReq = nullptr;
    QWidget *picInsideReq = nullptr;
    QLabel *lblHeaderDMI = nullptr;
    QLabel *lblDMI = nullptr;
    QLabel *lblUnitDMI = nullptr;
    QLabel *lblHeaderPercBodyWeight = nullptr;
    QLabel *lblPercBodyWeight = nullptr;
    QLabel *lblHeaderADG = nullptr;
    QLabel *lblADG = nullptr;
    QWidget *picAdjuster = nullptr;
    std::array<QLabel *, 3> lblAdjuster{};
    std::array<NumericSpin *, 3> spnAdjuster{};
    std::array<QLabel *, 3> lblPercent{};
    QWidget *picInsideReqGrid = nullptr;
    FlexGrid *gridReq = nullptr;
};
