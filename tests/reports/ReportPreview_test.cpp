// The report preview window (offscreen) and the report it shows: caption,
// size and place, reuse, paging and zoom, printing and PDF export, whose text
// is read back with pdftotext in both languages. Set RUVANTA_REPORT_SHOTS to
// a folder to keep the PDFs of both languages and unit systems and pictures
// of the window.
#include "ReportsFixture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>

#include "platform/Twips.h"
#include "platform/VbFormat.h"
#include "reports/clsPrintEngine.h"
#include "reports/frmPrintPreview.h"
#include "shared/IPrintEngine.h"
#include "shared/ReportDocument.h"
#include "shared/ReportView.h"
#include "shared/mdlPanelFactory.h"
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
