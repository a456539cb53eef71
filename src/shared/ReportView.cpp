/*
 * A report preview widget: a toolbar above a QPrintPreviewWidget that draws a ReportDocument on a
 * high-resolution QPrinter, plus printing and PDF export. The preview asks for its pages through
 * paintRequested, which paintPages answers by drawing the document. previewChanged and every
 * navigation or zoom call end in refreshControls, which matches the page box, the "of N" label,
 * the zoom text and the enabled actions to the preview. setLanguage picks the toolbar's texts from
 * a local two-language table, and setDocument switches between the preview and an empty-report
 * label.
 */
#include "shared/ReportView.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "foundation/ErrorTrap.h"
#include "foundation/clsGlobal.h"
#include "platform/DialogService.h"
#include "platform/Failure.h"
#include "platform/TextTable.h"
#include "shared/ReportDocument.h"
#include "shared/frmGraphic.h"

namespace {

// Texts looked up by ResGet, id 13 being absent; 11 takes the page count in %1, and 12 is a save
// filter whose "|" parts are the description and the pattern.
const TextEntry kTexts[] = {
    {1, "Print", "Imprimer"},
    {2, "Export to PDF", "Exporter en PDF"},
    {3, "First page", "Première page"},
    {4, "Previous page", "Page précédente"},
    {5, "Next page", "Page suivante"},
    {6, "Last page", "Dernière page"},
    {7, "Zoom out", "Zoom arrière"},
    {8, "Zoom in", "Zoom avant"},
    {9, "Fit width", "Pleine largeur"},
    {10, "Whole page", "Page entière"},
    {11, "of %1", "sur %1"},
    {12, "PDF files (*.pdf)|*.pdf", "Fichiers PDF (*.pdf)|*.pdf"},
    {14, "The PDF file could not be written.", "Le fichier PDF n'a pas pu être écrit."},
    {15, "The report could not be printed.", "Le rapport n'a pas pu être imprimé."},
    {16, "No report to show.", "Aucun rapport à afficher."},
    {17, "Page", "Page"},
    {18, "Zoom", "Zoom"},
    {19, "Report", "Rapport"},
};

// Zoom steps of the zoom list and of zooming in and out, in per cent.
constexpr int kZoomSteps[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};

// A picture of the preview's own set (Pictures/Preview/<key>.svg).
QIcon previewIcon(const char *key)
{
    // An empty picture folder gives a null icon instead of a path under the root folder.
    const QString folder = frmGraphic::Instance().PictureFolder();
    if (folder.isEmpty())
        return {};
    // For example, the key Pdf reads <folder>/Preview/Pdf.svg, rendered at 16, 24 and 32 pixels.
    return frmGraphic::RenderSvg(folder + QStringLiteral("/Preview/") + QString::fromLatin1(key) + QStringLiteral(".svg"),
                                 {16, 24, 32});
}

// A navigation picture of the picture library, with its greyed form.
QIcon moveIcon(const char *key)
{
    const frmGraphic::ImageList &others = frmGraphic::Instance().imgListOthers();
    const QString k = QString::fromLatin1(key);
    // A key the library lacks gives a null icon, so Picture is never asked for a missing key.
    if (!others.Keys().contains(k))
        return {};
    QIcon icon = others.Picture(k);
    // The greyed form is stored under the key plus "D", e.g. MoveFirstD; each of its sizes is
    // added as the Disabled pixmap, so a disabled arrow shows it in place of Qt's own greying.
    const QIcon disabled = others.Picture(k + QStringLiteral("D"));
    for (const QSize &s : disabled.availableSizes())
        icon.addPixmap(disabled.pixmap(s), QIcon::Disabled);
    return icon;
}

} // namespace

// The printer is owned here and outlives the preview, which draws on it and keeps it for the print
// dialog.
ReportView::ReportView(QWidget *parent) : QWidget(parent), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("ReportView"));
    // The default layout is set before the preview is made, so the first preview and any print or
    // export that takes the layout from the printer start from it.
    m_printer->setPageLayout(ReportDocument::DefaultPageLayout());

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tbReport"));
    m_toolBar->setIconSize(QSize(20, 20));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    // Actions start with no text, since setLanguage gives every text; WindowShortcut lets the keys
    // work anywhere in the window, not only when the toolbar has focus.
    auto add = [&](QAction *&a, const char *name, const QIcon &icon, const QKeySequence &key, auto slot) {
        a = m_toolBar->addAction(icon, QString());
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        connect(a, &QAction::triggered, this, slot);
    };
    const frmGraphic::ImageList &file = frmGraphic::Instance().imgListFile();
    add(m_actPrint, "actPrint", file.Keys().contains(QStringLiteral("Print")) ? file.Picture(QStringLiteral("Print")) : QIcon(),
        QKeySequence::Print, [this] { PrintReport(); });
    add(m_actPdf, "actPdf", previewIcon("Pdf"), QKeySequence(Qt::CTRL | Qt::Key_E), [this] { ExportPdf(); });
    m_toolBar->addSeparator();
    add(m_actFirst, "actFirst", moveIcon("MoveFirst"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { FirstPage(); });
    add(m_actPrevious, "actPrevious", moveIcon("MovePrevious"), QKeySequence(Qt::Key_PageUp),
        [this] { PreviousPage(); });
    m_page = new QSpinBox(this);
    m_page->setObjectName(QStringLiteral("spnPage"));
    // A placeholder range until refreshControls sets the real page count.
    m_page->setRange(1, 1);
    m_page->setAlignment(Qt::AlignRight);
    // Without keyboard tracking, typing "12" signals only once editing ends, so the view does not
    // jump to page 1 first.
    m_page->setKeyboardTracking(false);
    m_toolBar->addWidget(m_page);
    m_pageOf = new QLabel(this);
    m_pageOf->setObjectName(QStringLiteral("lblPageOf"));
    m_pageOf->setContentsMargins(4, 0, 4, 0);
    m_toolBar->addWidget(m_pageOf);
    add(m_actNext, "actNext", moveIcon("MoveNext"), QKeySequence(Qt::Key_PageDown), [this] { NextPage(); });
    add(m_actLast, "actLast", moveIcon("MoveLast"), QKeySequence(Qt::CTRL | Qt::Key_End), [this] { LastPage(); });
    m_toolBar->addSeparator();
    add(m_actZoomOut, "actZoomOut", previewIcon("ZoomOut"), QKeySequence::ZoomOut, [this] { ZoomOut(); });
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("cboZoom"));
    m_zoom->setEditable(true);
    // Typed zoom values are applied, not added to the list as new items.
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    m_zoom->setMinimumContentsLength(6);
    for (int z : kZoomSteps)
        m_zoom->addItem(QStringLiteral("%1 %").arg(z), z);
    m_toolBar->addWidget(m_zoom);
    add(m_actZoomIn, "actZoomIn", previewIcon("ZoomIn"), QKeySequence::ZoomIn, [this] { ZoomIn(); });
    add(m_actFitWidth, "actFitWidth", previewIcon("FitWidth"), QKeySequence(), [this] { FitWidth(); });
    add(m_actFitPage, "actFitPage", previewIcon("FitPage"), QKeySequence(), [this] { FitPage(); });

    m_preview = new QPrintPreviewWidget(m_printer.get(), this);
    m_preview->setObjectName(QStringLiteral("CRPreview"));
    m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
    m_preview->fitToWidth();
    m_empty = new QLabel(this);
    m_empty->setAlignment(Qt::AlignCenter);
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(m_preview);
    m_stack->addWidget(m_empty);
    // The empty label is shown until setDocument gives a document.
    m_stack->setCurrentWidget(m_empty);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_stack, 1);

    // paintRequested comes from updatePreview; previewChanged follows a new layout or zoom, so the
    // page count and zoom text are refreshed.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &ReportView::paintPages);
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &ReportView::refreshControls);
    // refreshControls sets the spin box's value itself; m_updating keeps that change from
    // navigating again.
    connect(m_page, &QSpinBox::valueChanged, this, [this](int page) {
        if (!m_updating)
            GoToPage(page);
    });
    connect(m_zoom, &QComboBox::activated, this, [this](int index) { setZoomPercent(m_zoom->itemData(index).toInt()); });
    // Typed text such as "150 %" loses its "%", is trimmed and read as 150; "12.6" rounds to 13;
    // text that is not a positive number brings back the current zoom's text.
    connect(m_zoom->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        QString t = m_zoom->currentText();
        t.remove(QLatin1Char('%'));
        bool ok = false;
        const double z = t.trimmed().toDouble(&ok);
        if (ok && z > 0)
            setZoomPercent(int(std::lround(z)));
        else
            applyZoomText();
    });

    // Gives every action its text and then syncs the controls with a preview that has no document
    // yet.
    setLanguage(clsGlobal().Language());
    refreshControls();
}

ReportView::~ReportView() = default;

QString ReportView::ResGet(int id, const QString &language) { return TextTableGet(kTexts, id, language); }

// The language is kept for the texts made later: failure boxes, the proposed file name and the "of
// N" label.
void ReportView::setLanguage(const QString &language)
{
    m_language = language;
    auto text = [&](QAction *a, int id, bool showText) {
        a->setText(ResGet(id, language));
        a->setIconText(ResGet(id, language));
        // A shortcut is shown in the tooltip, e.g. "Print (Ctrl+P)", in the platform's own
        // notation.
        a->setToolTip(a->shortcut().isEmpty() ? ResGet(id, language)
                                              : QStringLiteral("%1 (%2)").arg(ResGet(id, language),
                                                                               a->shortcut().toString(QKeySequence::NativeText)));
        // Navigation and zoom buttons show their icon alone; Print and Export also show their
        // text.
        if (QWidget *w = m_toolBar->widgetForAction(a))
            if (auto *b = qobject_cast<QToolButton *>(w))
                b->setToolButtonStyle(showText ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    };
    text(m_actPrint, 1, true);
    text(m_actPdf, 2, true);
    text(m_actFirst, 3, false);
    text(m_actPrevious, 4, false);
    text(m_actNext, 5, false);
    text(m_actLast, 6, false);
    text(m_actZoomOut, 7, false);
    text(m_actZoomIn, 8, false);
    text(m_actFitWidth, 9, false);
    text(m_actFitPage, 10, false);
    m_page->setToolTip(ResGet(17, language));
    m_zoom->setToolTip(ResGet(18, language));
    m_empty->setText(ResGet(16, language));
    refreshControls();
}

void ReportView::setDocument(std::shared_ptr<ReportDocument> document)
{
    m_document = std::move(document);
    // The cast gives both branches of the conditional one pointer type.
    m_stack->setCurrentWidget(m_document ? static_cast<QWidget *>(m_preview) : m_empty);
    // Only a document is painted; updatePreview makes the preview ask paintPages for pages again.
    if (m_document)
        m_preview->updatePreview();
    refreshControls();
}

void ReportView::ShowReport(const QString &reportName, ErrorTrap &trap)
{
    // clsGlobal gives the reports folder, the report database and the language; QLocale() is the
    // default locale.
    const clsGlobal global;
    std::shared_ptr<ReportDocument> document;
    // A report that fails to build leaves no document: the view shows none.
    trap.step([&] {
        document = ReportDocument::Build(ReportDocument::TemplatePath(global.RptPath(), reportName),
                                         clsGlobal::RptDatabasePathAndName(), QLocale());
    });
    trap.step([&] {
        setLanguage(global.Language());
        setDocument(document);
    });
}

void ReportView::paintPages(QPrinter *printer)
{
    // Without a document nothing is drawn.
    if (!m_document)
        return;
    try {
        // Every page, whatever range the last print asked for.
        m_document->PrintPages(printer, {});
    } catch (const std::exception &) {
        // The preview stays empty; printing and exporting report their own failures.
    }
}

// Returns false when there is no document, the dialog is cancelled or the print fails; true once
// printed or written.
bool ReportView::PrintReport()
{
    if (!m_document)
        return false;
    // The dialog offers the pages the preview shows, laid out on the printer's page.
    if (!DialogService::instance().ShowPrinter(m_printer.get(), PageCount(), this))
        return false;
    // The dialog may have changed the page: whatever comes of the print, the
    // preview shows what prints and what the next export writes.
    const auto showWhatPrints = qScopeGuard([this] { m_preview->updatePreview(); });
    // Printing to a file is an export with the dialog's choices: drawn in
    // memory and written whole, so a full disk never leaves a cut or empty
    // file, nor an older one wiped.
    const QString file = m_printer->outputFileName();
    // Text 15 heads failures of a printed report, text 14 those of a file.
    const int failureText = file.isEmpty() ? 15 : 14;
    try {
        if (file.isEmpty())
            m_document->Print(m_printer.get());
        else
            m_document->ExportPdf(file, m_printer->pageLayout(), ReportDocument::PrintedPages(*m_printer));
    } catch (const Failure &f) {
        // A range of none of the report's pages says so alone: nothing failed.
        showFailure(f.number == ReportDocument::NoPageInRange ? 0 : failureText, f.description);
        return false;
    } catch (const std::exception &e) {
        // Any other exception is shown with its own message, read in the local 8-bit encoding.
        showFailure(failureText, QString::fromLocal8Bit(e.what()));
        return false;
    }
    return true;
}

// Builds a file name from the report title with its whitespace collapsed, and control characters
// and characters that file names forbid turned into "-": "Ration: Cows/Heifers" gives "Ration-
// Cows-Heifers.pdf". An empty title gives "Report.pdf" or "Rapport.pdf".
QString ReportView::proposedFileName() const
{
    QString name = m_document ? m_document->Title().simplified() : QString();
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar &c : name)
        if (forbidden.contains(c) || c.unicode() < 32)
            c = QLatin1Char('-');
    if (name.isEmpty())
        name = ResGet(19, m_language);
    return name + QStringLiteral(".pdf");
}

// Asks for a path in the program's file folder, prompting before overwriting, and writes the PDF
// with the printer's current page layout. A name typed without a suffix gets ".pdf", e.g. "ration"
// gives "ration.pdf". Only a Failure is caught here; other exceptions go on to the caller.
bool ReportView::ExportPdf()
{
    if (!m_document)
        return false;
    FileDialogOptions options;
    options.title = ResGet(2, m_language);
    options.initialFolder = clsGlobal().FilePath();
    options.fileName = proposedFileName();
    options.filter = ResGet(12, m_language);
    options.defaultSuffix = QStringLiteral("pdf");
    options.overwritePrompt = true;
    options.parent = this;
    const FileDialogResult chosen = DialogService::instance().ShowSave(options);
    if (!chosen.accepted || chosen.FileName.isEmpty())
        return false;
    QString path = chosen.FileName;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    try {
        m_document->ExportPdf(path, m_printer->pageLayout());
    } catch (const Failure &f) {
        showFailure(14, f.description);
        return false;
    }
    return true;
}

// Id 0 shows the detail alone; any other id puts its text first, then a blank line, then the
// detail.
void ReportView::showFailure(int textId, const QString &detail)
{
    DialogService::instance().MsgBox(textId ? ResGet(textId, m_language) + QStringLiteral("\n\n") + detail : detail,
                                     vb::vbOKOnly | vb::vbExclamation, clsGlobal::AppName(), this);
}

// Goes to the first step above the current zoom, e.g. 110 % becomes 125 %; at 400 % or above
// nothing changes.
void ReportView::ZoomIn()
{
    const int now = ZoomPercent();
    for (int z : kZoomSteps) {
        if (z > now) {
            setZoomPercent(z);
            return;
        }
    }
}

// Goes to the first step below the current zoom, e.g. 110 % becomes 100 %; at 25 % or below
// nothing changes.
void ReportView::ZoomOut()
{
    const int now = ZoomPercent();
    for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it) {
        if (*it < now) {
            setZoomPercent(*it);
            return;
        }
    }
}

// Fitting leaves the preview in its fit mode; the refresh shows the percent that results.
void ReportView::FitWidth()
{
    m_preview->fitToWidth();
    refreshControls();
}

void ReportView::FitPage()
{
    m_preview->fitInView();
    refreshControls();
}

void ReportView::setZoomPercent(int percent)
{
    m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    // The percent is held between 10 and 800, so a typed 1000 gives a factor of 8.0.
    m_preview->setZoomFactor(qBound(10, percent, 800) / 100.0);
    refreshControls();
}

// The factor is rounded to a whole percent, e.g. 0.8333 reads 83.
int ReportView::ZoomPercent() const { return int(std::lround(m_preview->zoomFactor() * 100)); }

void ReportView::FirstPage() { GoToPage(1); }
// Out-of-range pages are bounded by GoToPage: Previous on page 1 stays on page 1.
void ReportView::PreviousPage() { GoToPage(CurrentPage() - 1); }
void ReportView::NextPage() { GoToPage(CurrentPage() + 1); }
void ReportView::LastPage() { GoToPage(PageCount()); }

void ReportView::GoToPage(int page)
{
    // Without a document, or with no pages, nothing moves.
    if (PageCount() < 1)
        return;
    m_preview->setCurrentPage(qBound(1, page, PageCount()));
    refreshControls();
}

// Without a document both are 0, whatever pages the hidden preview may still hold.
int ReportView::CurrentPage() const { return m_document ? m_preview->currentPage() : 0; }
int ReportView::PageCount() const { return m_document ? m_preview->pageCount() : 0; }

void ReportView::applyZoomText()
{
    m_zoom->setEditText(QStringLiteral("%1 %").arg(ZoomPercent()));
}

// Brings every control in line with the preview; m_updating is set for the whole call so that
// setting the page box does not trigger navigation.
void ReportView::refreshControls()
{
    m_updating = true;
    const int pages = PageCount();
    const int page = CurrentPage();
    const bool has = m_document != nullptr;
    // The range and value are kept at least 1, since a spin box cannot show page 0.
    m_page->setRange(1, qMax(1, pages));
    m_page->setValue(qMax(1, page));
    m_page->setEnabled(pages > 1);
    // Shows the page count, but at least 1 once a document is set; without a document it reads "of
    // 0".
    m_pageOf->setText(ResGet(11, m_language).arg(qMax(pages, has ? 1 : 0)));
    m_actPrint->setEnabled(has);
    m_actPdf->setEnabled(has);
    // The arrows follow the position: on page 1 of 3, First and Previous are disabled while Next
    // and Last are enabled.
    m_actFirst->setEnabled(has && page > 1);
    m_actPrevious->setEnabled(has && page > 1);
    m_actNext->setEnabled(has && page < pages);
    m_actLast->setEnabled(has && page < pages);
    m_actZoomIn->setEnabled(has);
    m_actZoomOut->setEnabled(has);
    m_actFitWidth->setEnabled(has);
    m_actFitPage->setEnabled(has);
    m_zoom->setEnabled(has);
    // Rewritten on each refresh, so a fit mode or a bounded typed value shows the zoom actually in
    // use.
    applyZoomText();
    m_updating = false;
}
