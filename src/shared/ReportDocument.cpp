#include "shared/ReportDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextDocument>

#include "platform/Failure.h"
#include "platform/WholeFileWriter.h"
#include "shared/ReportData.h"
#include "shared/ReportTexts.h"

namespace {

// Reports are laid out at a fixed resolution and scaled to the device, so the
// pages break alike on the screen, on paper and in PDF.
constexpr double kLayoutDpi = 96.0;
// Space between the text and the footer, in layout pixels.
constexpr double kFooterGap = 8.0;

constexpr qint32 kPrinterError = 482;
constexpr qint32 kPathAccess = 75;

QPaintDevice *layoutDevice()
{
    static QImage device = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(qRound(kLayoutDpi / 0.0254));
        i.setDotsPerMeterY(qRound(kLayoutDpi / 0.0254));
        return i;
    }();
    return &device;
}

std::unique_ptr<QTextDocument> makeDocument(const QString &html, double width)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(layoutDevice());
    doc->setDocumentMargin(0);
    doc->setHtml(html);
    doc->setTextWidth(width);
    return doc;
}

// One band of the body at its place on the page. The painter's clip cuts
// backgrounds and rules at the band's edges; the paint context's clip keeps
// the layout from drawing the blocks outside the band, so that no line's
// text is on two pages, hidden or not. (The layout draws the line above the
// clip of a block that the clip starts inside: a page never starts inside a
// block, ReportPaginator sees to it.)
void drawBand(QPainter &p, const QTextDocument &body, const ReportPaginator::Band &band, double width)
{
    constexpr double inside = 0.1;
    const double height = band.bottom - band.top;
    if (height <= 0)
        return;
    p.save();
    p.translate(0, band.pageY - band.top);
    p.setClipRect(QRectF(-width, band.top, 3 * width, height), Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = QRectF(-width, band.top + inside, 3 * width, height - 2 * inside);
    ctx.palette.setColor(QPalette::Text, Qt::black);
    body.documentLayout()->draw(&p, ctx);
    p.restore();
}

QString withPages(QString html, int page, int pages)
{
    html.replace(ReportTemplate::PageMarker, QString::number(page));
    html.replace(ReportTemplate::PagesMarker, QString::number(pages));
    return html;
}

} // namespace

ReportDocument::ReportDocument(const ReportTemplate &tmpl, const ReportData &data, const QLocale &locale)
    : m_locale(locale)
{
    const ReportTemplate::Output out = tmpl.Render(data, locale);
    m_body = out.body;
    m_footer = out.footer;
}

ReportDocument::~ReportDocument() = default;

std::shared_ptr<ReportDocument> ReportDocument::Build(const QString &templatePath, const QString &databasePath,
                                                      const QLocale &locale)
{
    const ReportTemplate tmpl = ReportTemplate::Load(templatePath);
    const ReportData data = ReportData::Read(databasePath, tmpl.Tables());
    return std::make_shared<ReportDocument>(tmpl, data, locale);
}

QString ReportDocument::TemplatePath(const QString &rptPath, const QString &reportName)
{
    // Only a file of the report folder: a name never leads elsewhere.
    const QString base = QFileInfo(reportName).completeBaseName();
    return rptPath + base + QStringLiteral(".html");
}

QString ReportDocument::Title() const
{
    const auto doc = makeDocument(m_body, 100);
    return doc->metaInformation(QTextDocument::DocumentTitle);
}

QPageLayout ReportDocument::DefaultPageLayout(const QLocale &locale)
{
    const QPageSize size(locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                  : QPageSize::A4);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(15, 12, 15, 10), QPageLayout::Millimeter);
}

std::unique_ptr<QTextDocument> ReportDocument::layoutFooter(double width, int page, int pages) const
{
    return makeDocument(withPages(m_footer, page, pages), width);
}

ReportDocument::Laid ReportDocument::layOut(const QSizeF &area) const
{
    Laid laid;
    // One long page: where the pages break is the paginator's to say, not
    // the text layout's, which lets lines and rows run across a page's foot.
    laid.body = makeDocument(m_body, area.width());
    laid.pages = ReportPaginator::Paginate(*laid.body, bodyHeight(area));
    return laid;
}

QString ReportDocument::FooterHtml(int page, int pages) const { return withPages(m_footer, page, pages); }

bool ReportDocument::hasFooter() const { return !m_footer.trimmed().isEmpty(); }

double ReportDocument::bodyHeight(const QSizeF &area) const
{
    return area.height() - (hasFooter() ? layoutFooter(area.width(), 1, 1)->size().height() + kFooterGap : 0);
}

int ReportDocument::PageCount(const QPageLayout &layout) const
{
    const QSizeF area = layout.paintRectPixels(int(kLayoutDpi)).size();
    return int(layOut(area).pages.size());
}

QPageRanges ReportDocument::PrintedPages(const QPrinter &printer)
{
    return printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
}

void ReportDocument::Print(QPagedPaintDevice *device) const
{
    const auto *printer = dynamic_cast<const QPrinter *>(device);
    PrintPages(device, printer ? PrintedPages(*printer) : QPageRanges());
}

void ReportDocument::PrintPages(QPagedPaintDevice *device, const QPageRanges &pages) const
{
    const auto notDrawn = [] {
        return Failure(kPrinterError, ReportTexts::Get(ReportTexts::PrinterNotDrawn), QStringLiteral("Ruvanta"));
    };
    if (!device)
        throw notDrawn();
    const double sx = device->logicalDpiX() / kLayoutDpi;
    const double sy = device->logicalDpiY() / kLayoutDpi;
    const QSizeF area(device->width() / sx, device->height() / sy);
    const Laid laid = layOut(area);
    const int count = int(laid.pages.size());
    // A range of none of the report's pages would give a blank sheet, or a
    // blank PDF page: nothing starts.
    if (!pages.isEmpty() && pages.firstPage() > count)
        throw Failure(NoPageInRange, ReportTexts::Get(ReportTexts::NoPageInRange).arg(count),
                      QStringLiteral("Ruvanta"));
    QPainter p;
    if (!p.begin(device))
        throw notDrawn();

    bool first = true;
    for (int page = 1; page <= count; ++page) {
        if (!pages.isEmpty() && !pages.contains(page))
            continue;
        if (!first && !device->newPage()) {
            p.end();
            throw notDrawn();
        }
        first = false;
        p.save();
        p.scale(sx, sy);
        for (const ReportPaginator::Band &band : laid.pages[page - 1])
            drawBand(p, *laid.body, band, area.width());
        if (hasFooter()) {
            const auto footer = layoutFooter(area.width(), page, count);
            p.translate(0, area.height() - footer->size().height());
            QAbstractTextDocumentLayout::PaintContext fctx;
            fctx.palette.setColor(QPalette::Text, Qt::black);
            footer->documentLayout()->draw(&p, fctx);
        }
        p.restore();
    }
    // A printer says only here, or through its state, that the job failed
    // on the way: the report is not printed then.
    const bool ended = p.end();
    const auto *printer = dynamic_cast<const QPrinter *>(device);
    if (!ended || (printer && printer->printerState() == QPrinter::Error))
        throw notDrawn();
}

void ReportDocument::ExportPdf(const QString &path, const QPageLayout &layout, const QPageRanges &pages) const
{
    // Drawn in memory first, so the file is written whole or not at all.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setPageLayout(layout);
        writer.setResolution(600);
        writer.setTitle(Title());
        writer.setCreator(QStringLiteral("Ruvanta"));
        PrintPages(&writer, pages);
    }
    if (WholeFileWriter(path).Write(pdf.data()) != WholeFileWriter::Result::Written)
        throw Failure(kPathAccess, ReportTexts::Get(ReportTexts::FileNotWritten).arg(path), QStringLiteral("Ruvanta"));
}
