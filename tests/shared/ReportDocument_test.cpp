// A PDF export over a file where the disk fills partway fails whole: the
// previous PDF stays byte for byte and no temporary file is left beside it.
// A printer whose job fails on the way is no printed report.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryDir>
#include <memory>

#include "platform/Failure.h"

#include "shared/ReportData.h"
#include "shared/ReportDocument.h"
#include "shared/ReportTemplate.h"
#include "shared/ReportTexts.h"
#include "support/PartialWrite.h"

namespace {

// A report of a few pages.
std::unique_ptr<ReportDocument> fewPages()
{
    // Two hundred paragraphs make the document span several pages; the print tests require at
    // least two.
    QString html = QStringLiteral("<html><head><title>Ration</title></head><body><h1>Ration</h1>");
    for (int i = 1; i <= 200; ++i)
        html += QStringLiteral("<p>Line %1 of a report that takes a few pages.</p>").arg(i);
    html += QStringLiteral("</body></html>");
    // Parses the HTML as a template named "made-up" and pairs it with empty report data.
    return std::make_unique<ReportDocument>(ReportTemplate::Parse(QStringLiteral("made-up"), html), ReportData());
}

} // namespace

TEST(ReportDocument, AnExportThatStopsPartwayKeepsTheOldPdf)
{
    const auto report = fewPages();
    const ReportDocument &document = *report;
    // Every export uses this one layout, so a complete export always has the size measured below.
    const QPageLayout layout = ReportDocument::DefaultPageLayout(QLocale(QLocale::English, QLocale::Canada));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath("report.pdf");
    // A missing or unreadable target reads as empty bytes.
    const auto read = [&] {
        QFile f(target);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // A PDF to be replaced, and the size of the next one.
    document.ExportPdf(target, layout);
    const qint64 size = read().size();
    ASSERT_TRUE(read().startsWith("%PDF"));
    // Each case carries a label, a write limit and whether the export is expected to complete
    // within it.
    for (const auto &c : ruvtest::PartialWrite::Cases(size)) {
        SCOPED_TRACE(c.what);
        const QByteArray old = read();
        // Outcome runs the export under c.limit and gives "written" or the failure's number and
        // text.
        const QString outcome = ruvtest::PartialWrite::Outcome(c.limit, [&] { document.ExportPdf(target, layout); });
        const QString expected = c.written
            ? QStringLiteral("written")
            : QStringLiteral("75 ") + ReportTexts::Get(ReportTexts::FileNotWritten).arg(target);
        EXPECT_EQ(outcome.toStdString(), expected.toStdString());
        const QByteArray now = read();
        // A complete export matches the first one's size; a failed one must leave the earlier
        // bytes untouched.
        if (c.written)
            EXPECT_TRUE(now.startsWith("%PDF") && now.size() == size);
        else
            EXPECT_TRUE(now == old) << "the old PDF, byte for byte";
        // Only report.pdf may remain, whichever way the export ended, so no temporary file was
        // left beside it.
        EXPECT_EQ(ruvtest::PartialWrite::Entries(dir.path()), QStringList{"report.pdf"});
    }
}

namespace {

// A printer that draws nothing and fails its job the way a real one can: a
// page it cannot start, a job that does not end, or an error state at the end.
class FailingPrinter : public QPrinter
{
public:
    enum class Fault { None, NewPage, End, ErrorState };

    // m_print is declared before m_paint, so it already exists when m_paint takes a reference to
    // it. setEngines makes QPrinter drive both engines.
    explicit FailingPrinter(Fault fault) : m_print(fault), m_paint(m_print) { setEngines(&m_print, &m_paint); }
    int pagesStarted() const { return m_print.pages; }
    bool begun() const { return m_print.begun; }

private:
    struct PrintEngine : QPrintEngine
    {
        explicit PrintEngine(Fault f) : fault(f) {}
        void setProperty(PrintEnginePropertyKey key, const QVariant &value) override { props[key] = value; }
        // An unset page layout answers with the French default, so pageLayout() has a real size
        // before anything sets one.
        QVariant property(PrintEnginePropertyKey key) const override
        {
            if (key == PPK_QPageLayout && !props.contains(key))
                return QVariant::fromValue(ReportDocument::DefaultPageLayout(QLocale(QLocale::French, QLocale::France)));
            return props.value(key);
        }
        bool newPage() override
        {
            if (fault == Fault::NewPage)
                return false;
            ++pages;
            return true;
        }
        bool abort() override { return false; }
        // Sizes follow the page layout at 96 pixels per inch. Width and height are the paint
        // rectangle in pixels, and the millimetre sizes are its rounded width and height.
        int metric(QPaintDevice::PaintDeviceMetric m) const override
        {
            const QPageLayout layout = property(PPK_QPageLayout).value<QPageLayout>();
            switch (m) {
            case QPaintDevice::PdmWidth: return layout.paintRectPixels(96).width();
            case QPaintDevice::PdmHeight: return layout.paintRectPixels(96).height();
            case QPaintDevice::PdmWidthMM: return qRound(layout.paintRect(QPageLayout::Millimeter).width());
            case QPaintDevice::PdmHeightMM: return qRound(layout.paintRect(QPageLayout::Millimeter).height());
            case QPaintDevice::PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
            case QPaintDevice::PdmDevicePixelRatio: return 1;
            case QPaintDevice::PdmDepth: return 32;
            case QPaintDevice::PdmNumColors: return 1 << 24;
            default: return 96;  // the resolutions
            }
        }
        // QPrinter reports the state that the paint engine left at end, so ErrorState shows as
        // QPrinter::Error even though end returned true.
        QPrinter::PrinterState printerState() const override { return state; }

        Fault fault;
        QPrinter::PrinterState state = QPrinter::Idle;
        bool begun = false;
        // Starts at 1 because the first page begins with the job; each successful newPage adds one
        // more.
        int pages = 1;
        QHash<PrintEnginePropertyKey, QVariant> props;
    };
    struct PaintEngine : QPaintEngine
    {
        explicit PaintEngine(PrintEngine &job) : QPaintEngine(AllFeatures), job(job) {}
        // Marks the job begun and active; begun() is how the range test sees whether any job
        // started.
        bool begin(QPaintDevice *) override
        {
            job.begun = true;
            job.state = QPrinter::Active;
            return true;
        }
        // ErrorState ends successfully but leaves an Error state. End fails and leaves the printer
        // idle, and the other faults end idle and successful.
        bool end() override
        {
            job.state = job.fault == Fault::ErrorState ? QPrinter::Error : QPrinter::Idle;
            return job.fault != Fault::End;
        }
        // Drawing calls are accepted and dropped; only pages and states matter to these tests.
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF &, const QTextItem &) override {}
        Type type() const override { return User; }

        PrintEngine &job;
    };
    PrintEngine m_print;
    PaintEngine m_paint;
};

} // namespace

TEST(ReportDocument, APrinterThatFailsOnTheWayIsNoPrint)
{
    const auto report = fewPages();
    const ReportDocument &document = *report;
    struct Case
    {
        const char *what;
        FailingPrinter::Fault fault;
    };
    const Case cases[] = {
        {"a printer that prints", FailingPrinter::Fault::None},
        {"a page that cannot start", FailingPrinter::Fault::NewPage},
        {"a job that does not end", FailingPrinter::Fault::End},
        {"a printer in an error state", FailingPrinter::Fault::ErrorState},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FailingPrinter printer(c.fault);
        // The page count for this printer's layout, which a successful print must start in full.
        const int pages = document.PageCount(printer.pageLayout());
        ASSERT_GE(pages, 2);
        QString outcome = QStringLiteral("printed");
        // Print reports failure by throwing Failure, whose number and description form the outcome
        // string.
        try {
            document.Print(&printer);
        } catch (const Failure &f) {
            outcome = QStringLiteral("%1 %2").arg(f.number).arg(f.description);
        }
        // A fault at a new page, at end or in the end state must each give the same failure, 482
        // with the PrinterNotDrawn text.
        const QString failed = QStringLiteral("482 ") + ReportTexts::Get(ReportTexts::PrinterNotDrawn);
        EXPECT_EQ(outcome.toStdString(),
                  (c.fault == FailingPrinter::Fault::None ? QStringLiteral("printed") : failed).toStdString());
        // Only a print that succeeds is checked for starting every page.
        if (c.fault == FailingPrinter::Fault::None)
            EXPECT_EQ(printer.pagesStarted(), pages);
    }
}

// A printer's range is held to the report's pages: a range of none of them
// starts no job (it would give a blank sheet) and says why; one that runs past
// the end prints the pages that exist.
TEST(ReportDocument, APrintRangeIsHeldToTheReportsPages)
{
    const auto report = fewPages();
    // A temporary printer only supplies the page layout to count pages against.
    const int pages = report->PageCount(FailingPrinter(FailingPrinter::Fault::None).pageLayout());
    ASSERT_GE(pages, 2);
    // Pages are numbered from 1. The range pages + 1 to pages + 4 lies wholly past the end, pages
    // to pages + 4 keeps only the last page, and 1 to 2 keeps the first two.
    const struct
    {
        const char *what;
        int from, to;
        int printed;  // pages printed; 0: nothing, no job begun
    } cases[] = {
        {"past the end", pages + 1, pages + 4, 0},
        {"partly past the end", pages, pages + 4, 1},
        {"within", 1, 2, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FailingPrinter printer(FailingPrinter::Fault::None);
        // A page range replaces printing all pages.
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(c.from, c.to);
        QString outcome = QStringLiteral("printed");
        try {
            report->Print(&printer);
        } catch (const Failure &f) {
            outcome = QStringLiteral("%1 %2").arg(f.number).arg(f.description);
        }
        if (c.printed) {
            EXPECT_EQ(outcome.toStdString(), "printed");
            EXPECT_EQ(printer.pagesStarted(), c.printed);
        } else {
            // A range with no page fails with 380 and NoPageInRange filled with the page count,
            // and begun() must show that no job started.
            EXPECT_EQ(outcome.toStdString(),
                      QStringLiteral("380 %1").arg(ReportTexts::Get(ReportTexts::NoPageInRange).arg(pages)).toStdString());
            EXPECT_FALSE(printer.begun());
        }
    }
}
