#pragma once

#include <QDialog>
#include <QHash>
#include <QString>
#include <array>

#include "foundation/clsGlobal.h"
#include "foundation/clsUnits.h"
#include "platform/Optional.h"
#include "shared/clsGraphic.h"

class IBlendReceiver;
class ImageCombo;
class NumericSpin;
class QComboBox;
class QLabel;
class QPushButton;

// The blend dialog: two feeds of one feed type are mixed into a new user feed,
// by their as-fed percentages or by Pearson square on a target ME or CP. On
// Blend the feed record asks for the name and stores the blend; the dialog
// then hands the new feed's key and name to its receiver and closes.
//
// The opener builds one for each opening, sets the feed type and calls
// Display, which returns once the dialog has closed:
//
//   frmBlend dlg(receiver, parentWindow);
//   dlg.setFeedType("Energy");
//   dlg.Display();
class frmBlend : public QDialog
{
    Q_OBJECT
public:
    explicit frmBlend(IBlendReceiver *receiver, QWidget *parent = nullptr);
    ~frmBlend() override;

    // The dialog being shown, or nullptr.
    static frmBlend *Current();

    // The feed type ("Forage", "Energy", "Protein", "Mineral") of both lists.
    void setFeedType(const QString &sFeedType);
    const QString &FeedType() const { return m_feedType; }
    // Titles the dialog, selects the stored blend type, fills the lists and
    // shows the dialog modally; returns when it has closed.
    void Display();
    // The blend type in use (0 percentages, 1 target ME, 2 target CP).
    qint16 BlendType() const { return m_blendType; }

    static QString ResGet(int id, const QString &language);

    // What the user's actions run.
    void cboBlendType_Click();
    void cboFeed_Click(int index);
    void spnInput_Change(int index);
    void cmdBlend_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

    // Whether an input holds a number (an empty feed list leaves it empty).
    bool InputHasNumber(int index) const { return m_inputHasNumber[size_t(index)]; }

    // Controls (index 0 the first feed, 1 the second).
    QLabel *lblBlend() const { return m_lblBlend; }
    QComboBox *cboBlendType() const { return m_cboBlendType; }
    QLabel *lblFeed(int i) const { return m_lblFeed[size_t(i)]; }
    ImageCombo *cboFeed(int i) const { return m_cboFeed[size_t(i)]; }
    QLabel *lblNutrient() const { return m_lblNutrient; }
    QWidget *picPourcentages() const { return m_picPourcentages; }
    NumericSpin *spnInput(int i) const { return m_spnInput[size_t(i)]; }
    QLabel *lblUnit(int i) const { return m_lblUnit[size_t(i)]; }
    QLabel *lblTarget() const { return m_lblTarget; }
    NumericSpin *spnTarget() const { return m_spnTarget; }
    QPushButton *cmdHelp() const { return m_cmdHelp; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }
    QPushButton *cmdBlend() const { return m_cmdBlend; }

private:
    void BuildControls();
    void Form_Load();
    void Form_Unload();
    void GetLabels();
    void InitControls();
    void SaveSettings();
    void cboBlendTypeLoad();
    void cboFeedLoad();
    void SetBlendTypeSpecific();
    void RefreshFeedValue(int index);
    void RefreshToolTip(int index);
    void RefreshTarget();
    void RefreshBlendButton();
    bool TwoFeedsChosen() const;
    QString ResGet(int id) const;
    void place(QWidget *w, int left, int top, int width, int height) const;

    IBlendReceiver *m_receiver = nullptr;
    clsGlobal m_global;
    clsGraphic m_graphic;
    clsUnits m_units;
    QString m_feedType;
    qint16 m_blendType = 0;
    // Keeps the two percentage inputs from echoing each other's changes.
    bool m_inputGuard = false;
    std::array<bool, 2> m_inputHasNumber{};
    // The ME or CP of each listed feed, by feed key (target blend types).
    QHash<QString, double> m_feedValues;

    QLabel *m_lblBlend = nullptr;
    QComboBox *m_cboBlendType = nullptr;
    std::array<QLabel *, 2> m_lblFeed{};
    std::array<ImageCombo *, 2> m_cboFeed{};
    QLabel *m_lblNutrient = nullptr;
    QWidget *m_picPourcentages = nullptr;
    std::array<NumericSpin *, 2> m_spnInput{};
    std::array<QLabel *, 3> m_lblUnit{};
    QLabel *m_lblTarget = nullptr;
    NumericSpin *m_spnTarget = nullptr;
    QPushButton *m_cmdHelp = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    QPushButton *m_cmdBlend = nullptr;
};
