#pragma once

#include <QPointer>
#include <QWidget>

#include <array>

#include "foundation/clsGlobal.h"

class NumericSpin;
class QCheckBox;
class QLabel;
class QPushButton;

// The ration boundaries dialog: minimum and maximum of the energy and protein
// supplies (per cent of the adjusted requirement) and of the Ca:P ratio, each
// row with its switch, and one switch that turns every boundary off. OK and
// Apply store the ten values and call the caller's HandleApplyBoundaries.
// Modeless, one window at a time (Instance); closing it releases it.
class frmBoundaries : public QWidget
{
    Q_OBJECT
public:
    enum Action { RestoreDefaultsButton = 0, OkButton = 1, CancelButton = 2, ApplyButton = 3, HelpButton = 4 };

    // The one window, created when none exists.
    static frmBoundaries *Instance();
    // The open window, or nullptr.
    static frmBoundaries *Current();

    ~frmBoundaries() override;

    // The object told after OK and Apply (its HandleApplyBoundaries, by name).
    void setCallerForm(QObject *caller);
    QObject *CallerForm() const { return m_caller; }
    // Loads the window unless it is loaded, shows it and brings it forward.
    void Display();

    void DisplayBoundaries();
    void RestoreDefaults();
    void SaveBoundaries();
    bool ValidData();
    static QString ResGet(int id, const QString &language);
    QString ResGet(int id) const;
    void GetLabels();
    void SaveSettings();

    void cmdAction_Click(int index);
    void chkApply_Click(int index);
    void chkDeactivateBoundaries_Click();

    // Controls, rows 0 energy, 1 protein, 2 Ca:P.
    NumericSpin *spnMin(int i) const { return m_spnMin[size_t(i)]; }
    NumericSpin *spnMax(int i) const { return m_spnMax[size_t(i)]; }
    QCheckBox *chkApply(int i) const { return m_chkApply[size_t(i)]; }
    QCheckBox *chkDeactivateBoundaries() const { return m_chkDeactivate; }
    QPushButton *cmdAction(int i) const { return m_cmdAction[size_t(i)]; }
    QLabel *lblNutrient(int i) const { return m_lblNutrient[size_t(i)]; }
    QLabel *lblMin() const { return m_lblMin; }
    QLabel *lblMax() const { return m_lblMax; }
    bool IsLoaded() const { return m_loaded; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    frmBoundaries();
    void Form_Load();
    void applyDeactivate();
    void enableApply() ;
    void notifyCaller();

    clsGlobal m_global;
    QPointer<QObject> m_caller;
    bool m_loaded = false;
    // The window was the active one when a modal box blocked it.
    bool m_activeWhenBlocked = false;

    QLabel *m_lblMin = nullptr;
    QLabel *m_lblMax = nullptr;
    std::array<QLabel *, 3> m_lblNutrient{};
    std::array<NumericSpin *, 3> m_spnMin{};
    std::array<NumericSpin *, 3> m_spnMax{};
    std::array<QLabel *, 3> m_lblUnitMin{};
    std::array<QLabel *, 3> m_lblUnitMax{};
    std::array<QCheckBox *, 3> m_chkApply{};
    QCheckBox *m_chkDeactivate = nullptr;
    std::array<QPushButton *, 5> m_cmdAction{};
};
