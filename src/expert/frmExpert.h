#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "foundation/HelpContexts.h"
#include "foundation/clsGlobal.h"

class ImageCombo;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class ReportView;
class clsRationSheep;

// The expert window: one modeless window showing the last expert
// evaluation, the report made from the expert tables, or, on request, the
// adviser's introduction; a red warning that energy and protein are judged
// against the NRC requirements, not the adjusted ones; and the adviser list,
// which has the same ration evaluated again by the adviser picked. A new
// evaluation reuses the open window; closing it keeps its place and makes
// the adviser last shown the one the main window's Expert tool uses.
//
// An evaluation shows its result through ShowEvaluation, which sets the
// adviser and the ration, shows the window (loading it the first time),
// titles it with the ration's file name, then calls Display and Resize.
class frmExpert : public QWidget
{
    Q_OBJECT

public:
    static constexpr int DefaultWidth = 13395;  // twips
    static constexpr int DefaultHeight = 8775;
    static constexpr int HelpContextID = HelpContext::Expert;

    // The one window, created (not shown) when none exists.
    static frmExpert *Instance();
    // The open window, or nullptr.
    static frmExpert *Current();
    // Shows an evaluation whose tables are filled.
    static void ShowEvaluation(const QString &adviser, std::shared_ptr<clsRationSheep> ration);

    ~frmExpert() override;

    // The adviser key ("Brivo" or "Caldex") of the evaluation shown.
    void setExpert(const QString &sExpert);
    QString Expert() const { return m_expert; }
    // The evaluated ration (only its name is read).
    void setRation(std::shared_ptr<clsRationSheep> ration);
    std::shared_ptr<clsRationSheep> Ration() const { return m_ration; }

    // Selects the adviser in the list, puts the adviser's introduction in the
    // text view, and shows the report anew from the template.
    void Display();
    // Places the controls for the window's size (nothing while minimised).
    void Resize();

    // What the user's actions run.
    void cboExpert_Click();
    void cmdAction_Click(int index);  // 0 switches the view, 2 closes

    // Texts: 1 to 3 the buttons, 4 and 5 the advisers, 12 the warning.
    static QString ResGet(int id, const QString &language);

    // The introductions, one per adviser and language.
    static QString LoadBrivoFR();
    static QString LoadBrivoEN();
    static QString LoadCaldexFR();
    static QString LoadCaldexEN();

    // Controls.
    ReportView *crExpert() const { return m_crExpert; }
    QPlainTextEdit *txtWord() const { return m_txtWord; }
    QLabel *lblWarning() const { return m_lblWarning; }
    ImageCombo *cboExpert() const { return m_cboExpert; }
    QPushButton *cmdAction(int index) const;
    // Whether the report (not the introduction) is in view.
    bool ReportShown() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    frmExpert();
    void BuildControls();
    void Form_Load();
    void Form_Unload();
    void GetLabels();
    void cboExpertLoad();
    void InitExpert();
    void PrintPreview();
    QString ResGet(int id) const;

    clsGlobal m_global;
    QString m_expert;
    std::shared_ptr<clsRationSheep> m_ration;
    bool m_loaded = false;
    bool m_unloaded = false;

    ReportView *m_crExpert = nullptr;
    QPlainTextEdit *m_txtWord = nullptr;
    QLabel *m_lblWarning = nullptr;
    ImageCombo *m_cboExpert = nullptr;
    QPushButton *m_cmdAction0 = nullptr;
    QPushButton *m_cmdAction2 = nullptr;
};
