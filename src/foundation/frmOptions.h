#pragma once

#include <QDialog>
#include <QPointer>
#include <array>
#include <memory>

class QCheckBox;
class ImageCombo;
class QLabel;
class QPushButton;
class clsGlobal;

// The options dialog: language, transition effects, unit systems and the
// switches of the feed selection lists. On OK each changed setting is stored
// and reported to the caller window's HandleRefreshOptions, one action per
// change. Opened through clsOptions; one program-wide instance at a time.
class frmOptions : public QDialog
{
    Q_OBJECT

public:
    // The program-wide dialog, created on first use.
    static frmOptions *Instance();
    // The program-wide dialog when one exists, else null (never creates).
    static frmOptions *Current();

    // The window told of each change on OK (see MainWindowHooks.h).
    void setCallerForm(QObject *objCallerForm);

    // Loads the dialog from the stored settings and runs it modally; the
    // dialog is discarded when it closes.
    void ShowModal();

    static QString ResGet(int id);

    // The buttons: 1 OK, 2 Cancel, 3 Help.
    void cmdAction_Click(int index);

private:
    explicit frmOptions(QWidget *parent = nullptr);
    ~frmOptions() override;

    void BuildControls();
    void Form_Load();
    void Form_Unload();
    void GetLabels();
    void CenterForm();
    void cboLanguageLoad();
    void cboTransitionOnBalanceLoad();
    void cboTransitionOnFileOpLoad();
    void cboAnimalWeightUnitLoad();
    void cboFeedQtyUnitLoad();
    void cboNutrientQtyUnitLoad();
    void chkIncludeLoad();
    void SaveSettings();
    void ShowHelp();

    QPointer<QObject> mCallerForm;
    std::unique_ptr<clsGlobal> mGlobal;

    QLabel *lblLanguage = nullptr;
    ImageCombo *cboLanguage = nullptr;
    QLabel *lblTransitionOnBalance = nullptr;
    ImageCombo *cboTransitionOnBalance = nullptr;
    QLabel *lblTransitionOnFileOp = nullptr;
    ImageCombo *cboTransitionOnFileOp = nullptr;
    QLabel *lblUnits = nullptr;
    std::array<QLabel *, 3> lblUnit{};
    std::array<ImageCombo *, 3> cboUnit{};
    QLabel *lblFeedSelectionLists = nullptr;
    std::array<QCheckBox *, 5> chkInclude{};
    std::array<QPushButton *, 4> cmdAction{}; // 1..3 used

    static frmOptions *sInstance;
};
