#pragma once

#include <QLocale>
#include <QPageLayout>
#include <QPageRanges>
#include <QSizeF>
#include <QString>
#include <memory>

#include "shared/ReportPaginator.h"
#include "shared/ReportTemplate.h"

class QPagedPaintDevice;
class QPrinter;
class QTextDocument;
class ReportData;

// A filled report, ready for the screen, the printer and PDF: the HTML that
// its template gave, laid out on whatever page the device has and broken
// into pages between lines and table rows (ReportPaginator), with the
// template's footer at the foot of every page. Knows no window.
class ReportDocument
{
public:
    // Renders a template over the rows of its tables.
    ReportDocument(const ReportTemplate &tmpl, const ReportData &data, const QLocale &locale = QLocale::system());
    ~ReportDocument();
    ReportDocument(const ReportDocument &) = delete;
    ReportDocument &operator=(const ReportDocument &) = delete;

    // Reads the template file and its tables from a report database and
    // renders them. Throws Failure (template or database at fault).
    static std::shared_ptr<ReportDocument> Build(const QString &templatePath, const QString &databasePath,
                                                 const QLocale &locale = QLocale::system());

    // The template file of a report: RptPath + the report's name without its
    // extension + ".html" ("RationSheepNRC.rpt" -> RationSheepNRC.html).
    static QString TemplatePath(const QString &rptPath, const QString &reportName);

    QString Html() const { return m_body; }
    // The page's <title>, for the PDF and the window.
    QString Title() const;

    // A4, or Letter where the locale measures in US units, portrait, with
    // margins for a printed document.
    static QPageLayout DefaultPageLayout(const QLocale &locale = QLocale::system());

    // Pages the report takes on that page layout.
    int PageCount(const QPageLayout &layout) const;

    // The failure number of a page range that holds none of the report's
    // pages.
    static constexpr qint32 NoPageInRange = 380;

    // Draws the pages on a device that is set up with its page layout; on a
    // printer only the pages of its print range. Throws Failure when the
    // device cannot be painted on or the drawing does not finish (a printer
    // that fails on the way), and NoPageInRange, before the device is begun,
    // when the range holds none of the report's pages.
    void Print(QPagedPaintDevice *device) const;
    // The same, only the given pages (none: every page), whatever range a
    // printer holds: the preview shows the whole report.
    void PrintPages(QPagedPaintDevice *device, const QPageRanges &pages) const;

    // The pages a printer is to print: those of its page range, or none for
    // every page.
    static QPageRanges PrintedPages(const QPrinter &printer);

    // Writes the report as a PDF file, only the given pages (none: every
    // page); the file is replaced only once complete. Throws Failure when it
    // cannot be written.
    void ExportPdf(const QString &path, const QPageLayout &layout, const QPageRanges &pages = {}) const;

    // The footer of one page, as HTML.
    QString FooterHtml(int page, int pages) const;

private:
    bool hasFooter() const;
    // The height the body has on each page of that area, the footer's
    // height and gap set apart.
    double bodyHeight(const QSizeF &area) const;
    // The body laid out for that area and broken into pages.
    struct Laid
    {
        std::unique_ptr<QTextDocument> body;
        QList<ReportPaginator::Page> pages;
    };
    Laid layOut(const QSizeF &area) const;
    std::unique_ptr<QTextDocument> layoutFooter(double width, int page, int pages) const;

    QString m_body;
    QString m_footer;
    QLocale m_locale;
};
