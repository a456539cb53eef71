#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "foundation/clsGlobal.h"

class ReportView;

// The report preview window: one modeless window that every report uses. A
// report request sets the report's name and calls PrintPreview, which
// renders the report's template from the report database and shows it, with
// printing, PDF export, paging and zoom. A new request reuses the open window
// (bringing it back when minimised); closing the window releases it and
// keeps its place for the next one.
class frmPrintPreview : public QWidget
{
    Q_OBJECT

public:
    static constexpr int DefaultWidth = 12960;   // twips
    static constexpr int DefaultHeight = 9465;

    // The one window, created when none exists.
    static frmPrintPreview *Instance();
    // The open window, or nullptr.
    static frmPrintPreview *Current();

    ~frmPrintPreview() override;

    // The report: its template is the report folder's file of that name
    // with the extension .html.
    void setReportName(const QString &sReportName);
    QString ReportName() const { return m_reportName; }

    // Renders the report, shows the window (restored when minimised) and
    // brings it forward. A report that cannot be rendered is reported, and
    // the window shows no report.
    void PrintPreview();

    // The report viewer filling the window.
    ReportView *CRPreview() const { return m_view; }

    void GetLabels();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    frmPrintPreview();
    void Form_Load();
    void Form_Unload();

    clsGlobal m_global;
    QString m_reportName;
    ReportView *m_view = nullptr;
    bool m_loaded = false;
    bool m_unloaded = false;
};
