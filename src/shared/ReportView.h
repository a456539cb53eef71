#pragma once

#include <QString>
#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QSpinBox;
class QStackedWidget;
class QToolBar;
class ErrorTrap;
class ReportDocument;

// A filled report on screen: its pages as they will print, with a toolbar to
// print (printer dialog), export to PDF (file dialog), go from page to page
// and zoom. Any window that shows a report embeds one (the report preview,
// the expert window). Its texts follow the language it is given.
class ReportView : public QWidget
{
    Q_OBJECT

public:
    explicit ReportView(QWidget *parent = nullptr);
    ~ReportView() override;

    // The report shown; none shows an empty page and disables printing.
    void setDocument(std::shared_ptr<ReportDocument> document);
    std::shared_ptr<ReportDocument> document() const { return m_document; }

    // Renders the report of that name (its template in the report folder,
    // its tables in the user's report database) and shows it, the toolbar in
    // the current language. Each step reports through the caller's trap; a
    // report that cannot be rendered leaves the view without a report rather
    // than with the previous one.
    void ShowReport(const QString &reportName, ErrorTrap &trap);

    // "English" or "French": the toolbar's texts.
    void setLanguage(const QString &language);
    static QString ResGet(int id, const QString &language);

    // Prints through the printer dialog; true when the report was printed.
    // Printed to a file, the report is written whole or not at all.
    bool PrintReport();
    // Writes the report as PDF where the save dialog says; true when written.
    bool ExportPdf();

    void ZoomIn();
    void ZoomOut();
    void FitWidth();
    void FitPage();
    // Zoom in per cent of the page's real size.
    void setZoomPercent(int percent);
    int ZoomPercent() const;

    void FirstPage();
    void PreviousPage();
    void NextPage();
    void LastPage();
    void GoToPage(int page);
    int CurrentPage() const;
    int PageCount() const;

    QPrintPreviewWidget *previewWidget() const { return m_preview; }
    QPrinter *printer() const { return m_printer.get(); }
    QToolBar *toolBar() const { return m_toolBar; }

private:
    void paintPages(QPrinter *printer);
    void refreshControls();
    void applyZoomText();
    // The failure's text (none: 0) above what went wrong.
    void showFailure(int textId, const QString &detail);
    QString proposedFileName() const;

    std::shared_ptr<ReportDocument> m_document;
    std::unique_ptr<QPrinter> m_printer;
    QString m_language;
    QToolBar *m_toolBar = nullptr;
    QStackedWidget *m_stack = nullptr;
    QPrintPreviewWidget *m_preview = nullptr;
    QLabel *m_empty = nullptr;
    QAction *m_actPrint = nullptr;
    QAction *m_actPdf = nullptr;
    QAction *m_actFirst = nullptr;
    QAction *m_actPrevious = nullptr;
    QAction *m_actNext = nullptr;
    QAction *m_actLast = nullptr;
    QAction *m_actZoomOut = nullptr;
    QAction *m_actZoomIn = nullptr;
    QAction *m_actFitWidth = nullptr;
    QAction *m_actFitPage = nullptr;
    QSpinBox *m_page = nullptr;
    QLabel *m_pageOf = nullptr;
    QComboBox *m_zoom = nullptr;
    bool m_updating = false;
};
