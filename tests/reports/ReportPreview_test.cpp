// The report preview window (offscreen) and the report it shows: caption,
// size and place, reuse, paging and zoom, printing and PDF export, whose text
// is read back with pdftotext in both languages. Set RUVANTA_REPORT_SHOTS to
// a folder to keep the PDFs of both languages and unit systems and pictures
// of the window.
#include "ReportsFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QLocale>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>

#include "platform/Twips.h"
#include "platform/VbFormat.h"
#include "reports/clsPrintEngine.h"
#include "reports/frmPrintPreview.h"
#include "shared/IPrintEngine.h"
#include "shared/ReportData.h"
#include "shared/ReportDocument.h"
#include "shared/ReportTemplate.h"
#include "shared/ReportTexts.h"
#include "shared/ReportView.h"
#include "shared/mdlPanelFactory.h"
#include "support/FileSizeLimit.h"
#include "support/PartialWrite.h"
#include "support/ScreenArea.h"

using namespace rpttest;

namespace {

// The daily cost of a ration as the feed lines give it.
double totalCost(const clsRationSheep &r)
{
    double total = 0;
    for (const auto *dict : {&r.FixFeeds(), &r.FltFeeds()})
        for (const auto &kv : **dict)
            total += kv.second->QtyTQS() * kv.second->Cost().toDouble();
    return total;
}

class ReportPreview : public ReportsTest
{
protected:
    void TearDown() override
    {
        closePreview();
        QLocale::setDefault(QLocale::system());
    }

    static void preview(const std::shared_ptr<clsRationSheep> &r)
    {
        clsPrintEngine engine;
        engine.setReportName(QStringLiteral("RationSheepNRC.rpt"));
        engine.setRation(r);
        engine.Preview();
    }

    // The preview of a report of several pages, on A4 portrait: a ration of
    // many feed lines.
    static ReportView *previewOfSeveralPages()
    {
        auto r = ration(ewe(), {}, {});
        for (int i = 1; i <= 90; ++i)
            r->FixFeeds()->Add(QStringLiteral("Mineral%1").arg(i), feed(i, "Mineral", 0.01, 99, 0.1, 0, 0.01));
        preview(r);
        ReportView *view = frmPrintPreview::Current()->CRPreview();
        view->printer()->setPageLayout(ReportDocument::DefaultPageLayout(QLocale(QLocale::French, QLocale::France)));
        return view;
    }

    // An older PDF of other content.
    static QByteArray olderPdf(const QString &path)
    {
        const ReportDocument older(
            ReportTemplate::Parse(QStringLiteral("older"), QStringLiteral("<p>An older report</p>")), ReportData());
        older.ExportPdf(path, ReportDocument::DefaultPageLayout());
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ReportPreview, CaptionFollowsTheLanguage)
{
    const std::pair<const char *, const char *> cases[] = {{"English", "Report"}, {"French", "Rapport"}};
    for (const auto &c : cases) {
        clsGlobal().setLanguage(QString::fromLatin1(c.first));
        preview(ration(ewe(), {}, {feed(1, "Forage", 1, 90, 0.2, 0)}));
        ASSERT_NE(frmPrintPreview::Current(), nullptr);
        EXPECT_EQ(frmPrintPreview::Current()->windowTitle(), c.second);
    }
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("\n").toStdString();
}

// First opening at the default size; a second report reuses the window and
// brings it back from the task bar; closing keeps its place for the next.
TEST_F(ReportPreview, OneWindowSizedPlacedAndReused)
{
    // A screen with room for the default size (the offscreen one is narrower).
    ruvtest::ScreenArea screen({0, 0, 1920, 1080});
    auto r = ration(ewe(), {}, {feed(1, "Forage", 1, 90, 0.2, 0)});
    preview(r);
    frmPrintPreview *w = frmPrintPreview::Current();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    const QScreen *sc = Twips::ScreenOf(w);
    EXPECT_EQ(w->width(), Twips::ToPixelsX(frmPrintPreview::DefaultWidth, sc));
    EXPECT_EQ(w->height(), Twips::ToPixelsY(frmPrintPreview::DefaultHeight, sc));
    EXPECT_EQ(w->objectName(), "frmPrintPreview");

    w->showMinimized();
    preview(r);
    EXPECT_EQ(frmPrintPreview::Current(), w);
    EXPECT_FALSE(w->isMinimized());

    w->resize(700, 500);
    w->move(40, 30);
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmPrintPreview::Current(), nullptr);
    preview(r);
    w = frmPrintPreview::Current();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->size(), QSize(700, 500));

    // Closed while minimised: the place saved before stays.
    w->showMinimized();
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    preview(r);
    EXPECT_EQ(frmPrintPreview::Current()->size(), QSize(700, 500));
}

// A report whose template cannot be read is reported once; the window shows
// no report rather than the previous one.
TEST_F(ReportPreview, MissingTemplateShowsAnEmptyWindow)
{
    preview(ration(ewe(), {}, {feed(1, "Forage", 1, 90, 0.2, 0)}));
    ASSERT_GT(frmPrintPreview::Current()->CRPreview()->PageCount(), 0);
    dialogs.answerMsgBox(vb::vbIgnore);
    {
        clsPrintEngine engine;
        engine.setReportName(QStringLiteral("Missing.rpt"));
        engine.Preview();
    }
    ASSERT_EQ(dialogs.failureBoxes().size(), 1);
    EXPECT_TRUE(dialogs.failureBoxes()[0].contains("PrintPreview"));
    frmPrintPreview *w = frmPrintPreview::Current();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ReportName(), "Missing.rpt");
    EXPECT_EQ(w->CRPreview()->PageCount(), 0);
    EXPECT_TRUE(w->isVisible());
}

// A balanced ration exported to PDF: the animal, a feed, a supply figure and
// the total cost are in its text, in each language and number locale.
TEST_F(ReportPreview, PdfOfABalancedRationInBothLanguages)
{
    auto r = balancedRation();
    ASSERT_TRUE(r);
    ASSERT_GE(r->FeedCount(), 3);
    QTemporaryDir dir;
    const QString shots = qEnvironmentVariable("RUVANTA_REPORT_SHOTS");
    struct Case
    {
        const char *language, *units;
        QLocale locale;
        const char *animal, *feed;
    };
    const Case cases[] = {
        {"English", "Metric", QLocale(QLocale::English, QLocale::Canada), "Ewe", "Barley grain, dry, ground"},
        {"French", "Metric", QLocale(QLocale::French, QLocale::Canada), "Brebis", "Orge, grain sec, moulu"},
        {"English", "US", QLocale(QLocale::English, QLocale::UnitedStates), "Ewe", "Soybean meal, solvent 48CP"},
        {"French", "US", QLocale(QLocale::French, QLocale::France), "Brebis", "Orge, grain sec, moulu"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.units);
        clsGlobal().setLanguage(QString::fromLatin1(c.language));
        units(QString::fromLatin1(c.units), QString::fromLatin1(c.units), QString::fromLatin1(c.units));
        QLocale::setDefault(c.locale);
        preview(r);
        ReportView *view = frmPrintPreview::Current()->CRPreview();
        ASSERT_TRUE(view->document());
        const QString name = QStringLiteral("ration-%1-%2.pdf").arg(QString::fromLatin1(c.language).toLower(),
                                                                    QString::fromLatin1(c.units).toLower());
        const QString pdf = shots.isEmpty() ? dir.filePath(name) : QDir(shots).filePath(name);
        dialogs.answerSave(pdf);
        ASSERT_TRUE(view->ExportPdf());
        const auto saveCalls = dialogs.callsOf(ruvtest::ScriptedDialogs::Kind::Save);
        EXPECT_TRUE(saveCalls.back().file.filter.contains("*.pdf"));

        const QString text = pdfText(pdf);
        const QString feedName = QString::fromUtf8(c.feed);
        const bool us = QLatin1String(c.units) == QLatin1String("US");
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.animal))) << text.toStdString();
        EXPECT_TRUE(text.contains(feedName)) << feedName.toStdString();
        // Metabolizable energy supplied, and the calcium supply in its unit.
        EXPECT_TRUE(text.contains(spaced(VbFormat::Format(*r->SumQtyEM(), "0.00", c.locale))));
        const double ca = us ? *r->SumQtyCa() * 0.0352739907229404 : *r->SumQtyCa();
        EXPECT_TRUE(text.contains(spaced(VbFormat::Format(ca, us ? "0.000" : "0.0", c.locale))));
        const QString cost = spaced(VbFormat::FormatCurrency(totalCost(*r), c.locale));
        EXPECT_TRUE(text.contains(cost)) << cost.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.language) == QLatin1String("English") ? "Total cost per day"
                                                                                         : "Coût total par jour"));
        EXPECT_TRUE(text.contains(us ? "on/" : "g/"));
        // The header's figures written as text follow the same locale.
        EXPECT_TRUE(text.contains(spaced(VbFormat::Format(r->Intake() / r->Animal()->Weight() * 100, "0.0", c.locale))
                                  + " %"));
        if (!shots.isEmpty()) {
            frmPrintPreview *w = frmPrintPreview::Current();
            w->resize(1000, 760);
            view->FitWidth();
            QApplication::processEvents();
            w->grab().save(QDir(shots).filePath(name + QStringLiteral(".window.png")));
        }
    }
    EXPECT_TRUE(dialogs.failureBoxes().isEmpty()) << dialogs.failureBoxes().join("\n").toStdString();
}

// Printing goes through the printer dialog; cancelling it prints nothing.
TEST_F(ReportPreview, PrintThroughThePrinterDialog)
{
    preview(ration(ewe(), {}, {feed(1, "Forage", 1, 90, 0.2, 0)}));
    ReportView *view = frmPrintPreview::Current()->CRPreview();
    QTemporaryDir dir;
    const QString out = dir.filePath("printed.pdf");
    dialogs.answerPrinter(QString());
    EXPECT_FALSE(view->PrintReport());
    EXPECT_FALSE(QFileInfo::exists(out));
    dialogs.answerPrinter(out);
    EXPECT_TRUE(view->PrintReport());
    EXPECT_TRUE(pdfText(out).contains("Feed 1"));
    // A cancelled export writes nothing either.
    dialogs.answerSave(QString());
    EXPECT_FALSE(view->ExportPdf());
}

// Printing to a file writes the pages of the dialog's range, on its paper and
// in its orientation, as the report prints them.
TEST_F(ReportPreview, PrintToAFileTakesTheDialogsChoices)
{
    ReportView *view = previewOfSeveralPages();
    const QPageLayout a4 = view->printer()->pageLayout();
    const int pages = view->document()->PageCount(a4);
    ASSERT_GE(pages, 3);
    const QPageLayout letterLandscape(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(15, 12, 15, 10),
                                      QPageLayout::Millimeter);
    const int landscapePages = view->document()->PageCount(letterLandscape);
    const auto footer = [](int page, int of) { return QStringLiteral("Page %1 / %2").arg(page).arg(of); };
    struct Case
    {
        const char *what;
        ruvtest::ScriptedDialogs::PrinterChoice choose;
        int pagesInFile;
        QStringList footers, notFooters;
        const char *pageSize;  // as pdfinfo gives it
    };
    const Case cases[] = {
        {"every page", {}, pages, {footer(1, pages), footer(pages, pages)}, {}, "595 x 842 pts (A4)"},
        {"pages 2 to 3",
         [](QPrinter &p) {
             p.setPrintRange(QPrinter::PageRange);
             p.setFromTo(2, 3);
         },
         2, {footer(2, pages), footer(3, pages)}, {footer(1, pages)}, "595 x 842 pts (A4)"},
        {"from the last page on",
         [pages](QPrinter &p) {
             p.setPrintRange(QPrinter::PageRange);
             p.setFromTo(pages, pages + 5);
         },
         1, {footer(pages, pages)}, {footer(pages - 1, pages)}, "595 x 842 pts (A4)"},
        {"letter paper, landscape",
         [&](QPrinter &p) { p.setPageLayout(letterLandscape); },
         landscapePages, {footer(landscapePages, landscapePages)}, {}, "792 x 612 pts (letter)"},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString out = dir.filePath(QStringLiteral("printed-%1.pdf").arg(++n));
        dialogs.answerPrinter(out, c.choose);
        ASSERT_TRUE(view->PrintReport());
        EXPECT_EQ(pdfInfo(out, "Pages").toInt(), c.pagesInFile);
        EXPECT_EQ(pdfInfo(out, "Page size").toStdString(), c.pageSize);
        const QString text = pdfText(out);
        for (const QString &f : c.footers)
            EXPECT_TRUE(text.contains(f)) << f.toStdString();
        for (const QString &f : c.notFooters)
            EXPECT_FALSE(text.contains(f)) << f.toStdString();
        // The preview still shows the whole report.
        EXPECT_EQ(view->PageCount(), view->document()->PageCount(view->printer()->pageLayout()));
    }
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("\n").toStdString();
}

// Printing to a file where the disk fills partway, under a new name or over
// an older PDF: one failure box, the older PDF byte for byte or no file at
// all, and nothing left beside it.
TEST_F(ReportPreview, PrintToAFileThatStopsPartwayKeepsTheOlderPdf)
{
    preview(ration(ewe(), {}, {feed(1, "Forage", 1, 90, 0.2, 0)}));
    ReportView *view = frmPrintPreview::Current()->CRPreview();
    // The size of the report's PDF, and an older PDF of other content.
    QTemporaryDir probe;
    const QString printed = probe.filePath("printed.pdf");
    dialogs.answerPrinter(printed);
    ASSERT_TRUE(view->PrintReport());
    const qint64 size = QFileInfo(printed).size();
    const QString olderPdf = probe.filePath("older.pdf");
    const QByteArray olderBytes = ReportPreview::olderPdf(olderPdf);
    ASSERT_TRUE(olderBytes.startsWith("%PDF"));

    for (const bool overOlder : {false, true}) {
        for (const auto &c : ruvtest::PartialWrite::Cases(size)) {
            SCOPED_TRACE(std::string(overOlder ? "over an older PDF, " : "a new name, ") + c.what);
            QTemporaryDir dir;
            const QString target = dir.filePath("p4.pdf");
            if (overOlder)
                ASSERT_TRUE(QFile::copy(olderPdf, target));
            dialogs.clear();
            dialogs.answerPrinter(target);
            if (!c.written)
                dialogs.answerMsgBox(vb::vbOK);
            bool ok = false;
            {
                ruvtest::FileSizeLimit limit(c.limit);
                ASSERT_TRUE(limit.isValid());
                ok = view->PrintReport();
            }
            EXPECT_EQ(ok, c.written);
            QFile f(target);
            const QByteArray now = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            if (c.written) {
                EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("\n").toStdString();
                EXPECT_TRUE(now.startsWith("%PDF") && now.size() == size);
            } else {
                ASSERT_EQ(dialogs.messages().size(), 1);
                const QString box = dialogs.messages()[0];
                EXPECT_TRUE(box.startsWith("The PDF file could not be written.")) << box.toStdString();
                EXPECT_TRUE(box.contains(ReportTexts::Get(ReportTexts::FileNotWritten).arg(target)))
                    << box.toStdString();
                if (overOlder)
                    EXPECT_TRUE(now == olderBytes) << "the older PDF, byte for byte";
                else
                    EXPECT_FALSE(QFileInfo::exists(target));
            }
            EXPECT_EQ(ruvtest::PartialWrite::Entries(dir.path()),
                      (c.written || overOlder) ? QStringList{"p4.pdf"} : QStringList{});
        }
    }
}

// The printer dialog offers the report's own pages. A range that still holds
// none of them (the paper changed in the same dialog, say) prints nothing and
// says why in the screen's language: no file, or the older one byte for byte.
// A range partly past the end prints the pages that exist.
TEST_F(ReportPreview, APageRangeIsHeldToTheReportsPages)
{
    ReportView *view = previewOfSeveralPages();
    const int pages = view->document()->PageCount(view->printer()->pageLayout());
    ASSERT_GE(pages, 3);
    const struct
    {
        const char *what;
        const char *language;
        int from, to;
        bool overOlder;
        int printed;  // pages in the file; 0: nothing printed
    } cases[] = {
        {"past the end, a new name", "English", pages + 1, pages + 1, false, 0},
        {"past the end, over an older PDF", "French", pages + 2, pages + 9, true, 0},
        {"partly past the end", "French", pages - 1, pages + 9, false, 2},
        {"within", "English", 2, 2, false, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString language = QString::fromLatin1(c.language);
        clsGlobal().setLanguage(language);
        view->setLanguage(language);
        QTemporaryDir dir;
        const QString target = dir.filePath("range.pdf");
        const QByteArray older = c.overOlder ? olderPdf(target) : QByteArray();
        dialogs.clear();
        dialogs.answerPrinter(target, [&c](QPrinter &p) {
            p.setPrintRange(QPrinter::PageRange);
            p.setFromTo(c.from, c.to);
        });
        if (!c.printed)
            dialogs.answerMsgBox(vb::vbOK);
        EXPECT_EQ(view->PrintReport(), c.printed > 0);
        const auto printerDialogs = dialogs.callsOf(ruvtest::ScriptedDialogs::Kind::Printer);
        ASSERT_EQ(printerDialogs.size(), 1u);
        EXPECT_EQ(printerDialogs[0].lastPage, pages);
        if (c.printed) {
            EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("\n").toStdString();
            EXPECT_EQ(pdfInfo(target, "Pages").toInt(), c.printed);
            continue;
        }
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages()[0].toStdString(),
                  ReportTexts::Get(ReportTexts::NoPageInRange, language).arg(pages).toStdString());
        QFile f(target);
        if (c.overOlder)
            EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.readAll() == older) << "the older PDF, byte for byte";
        EXPECT_EQ(ruvtest::PartialWrite::Entries(dir.path()), c.overOlder ? QStringList{"range.pdf"} : QStringList{});
    }
}

// Once the printer dialog is accepted, the preview shows the page it set,
// even when the print then fails: the preview and the next export agree.
TEST_F(ReportPreview, AfterAFailedPrintThePreviewShowsWhatPrints)
{
    ReportView *view = previewOfSeveralPages();
    const QPageLayout portrait = view->printer()->pageLayout();
    QPageLayout landscape = portrait;
    landscape.setOrientation(QPageLayout::Landscape);
    ASSERT_NE(view->document()->PageCount(landscape), view->document()->PageCount(portrait));
    QTemporaryDir dir;
    dialogs.answerPrinter(dir.filePath("no-such-folder/p.pdf"), [&](QPrinter &p) { p.setPageLayout(landscape); })
        .answerMsgBox(vb::vbOK);
    EXPECT_FALSE(view->PrintReport());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(view->previewWidget()->orientation(), QPageLayout::Landscape);
    EXPECT_EQ(view->PageCount(), view->document()->PageCount(landscape));
    const QString exported = dir.filePath("exported.pdf");
    dialogs.answerSave(exported);
    ASSERT_TRUE(view->ExportPdf());
    EXPECT_EQ(pdfInfo(exported, "Pages").toInt(), view->PageCount());
    EXPECT_TRUE(pdfInfo(exported, "Page size").startsWith("842 x 595")) << pdfInfo(exported, "Page size").toStdString();
}

// An export that cannot be written says so once and leaves no file.
TEST_F(ReportPreview, PdfThatCannotBeWritten)
{
    preview(ration(ewe(), {}, {feed(1, "Forage", 1, 90, 0.2, 0)}));
    ReportView *view = frmPrintPreview::Current()->CRPreview();
    QTemporaryDir dir;
    const QString target = dir.filePath("no-such-folder/report.pdf");
    dialogs.answerSave(target).answerMsgBox(vb::vbOK);
    EXPECT_FALSE(view->ExportPdf());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith("The PDF file could not be written."));
    EXPECT_FALSE(QFileInfo::exists(target));
}

// Paging and zoom of a report of several pages.
TEST_F(ReportPreview, PagesAndZoom)
{
    auto r = ration(ewe(), {}, {});
    // Enough feed lines to run over a page.
    for (int i = 1; i <= 60; ++i)
        r->FixFeeds()->Add(QStringLiteral("Mineral%1").arg(i), feed(i, "Mineral", 0.01, 99, 0.1, 0, 0.01));
    preview(r);
    ReportView *view = frmPrintPreview::Current()->CRPreview();
    ASSERT_GE(view->PageCount(), 2);
    EXPECT_EQ(view->PageCount(), view->document()->PageCount(view->printer()->pageLayout()));
    EXPECT_EQ(view->CurrentPage(), 1);
    view->NextPage();
    EXPECT_EQ(view->CurrentPage(), 2);
    view->LastPage();
    EXPECT_EQ(view->CurrentPage(), view->PageCount());
    view->NextPage();
    EXPECT_EQ(view->CurrentPage(), view->PageCount());
    view->FirstPage();
    EXPECT_EQ(view->CurrentPage(), 1);

    view->setZoomPercent(100);
    EXPECT_EQ(view->ZoomPercent(), 100);
    view->ZoomIn();
    EXPECT_EQ(view->ZoomPercent(), 125);
    view->ZoomOut();
    view->ZoomOut();
    EXPECT_EQ(view->ZoomPercent(), 75);
    view->FitPage();
    EXPECT_EQ(view->previewWidget()->zoomMode(), QPrintPreviewWidget::FitInView);
    view->FitWidth();
    EXPECT_EQ(view->previewWidget()->zoomMode(), QPrintPreviewWidget::FitToWidth);
}

// The program's composition root makes the report builder the main window
// and the feed library reach.
TEST_F(ReportPreview, TheProgramRegistersTheReportBuilder)
{
    std::unique_ptr<IPrintEngine> engine = mdlPanelFactory::CreatePrintEngine();
    ASSERT_TRUE(engine);
    EXPECT_NE(dynamic_cast<clsPrintEngine *>(engine.get()), nullptr);
}

} // namespace
