// Page breaks in the three printed reports, read back from their PDF as a
// user's PDF reader finds the text (pdftotext): every line of the body once
// and in the order of the same report on one endless page; above the footer;
// no row cut at a page's foot, no section heading left alone there; nothing
// but the repeated table heading at the top of a continued table; and the
// preview counting the pages the PDF has. Set RUVANTA_REPORT_SHOTS to a
// folder to keep the PDFs and pictures of their pages.
#include "ReportsFixture.h"

#include <QDir>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "expert/frmExpert.h"
#include "reports/clsPrintEngine.h"
#include "reports/frmPrintPreview.h"
#include "shared/IExpert.h"
#include "shared/ReportDocument.h"
#include "shared/ReportView.h"
#include "shared/mdlPanelFactory.h"

using namespace rpttest;

namespace {

QString runTool(const QString &name, const QStringList &args)
{
    const QString tool = QStandardPaths::findExecutable(name);
    if (tool.isEmpty())
        return {};
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The PDF's text page by page, as pdftotext -layout lays it out: its lines
// with their spaces folded, empty ones left out.
QList<QStringList> pdfPages(const QString &pdf)
{
    const QString text = spaced(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                                       QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}));
    QList<QStringList> pages;
    for (const QString &page : text.split(QChar::FormFeed)) {
        QStringList lines;
        for (const QString &line : page.split(QLatin1Char('\n'))) {
            const QString s = line.simplified();
            if (!s.isEmpty())
                lines << s;
        }
        pages << lines;
    }
    while (!pages.isEmpty() && pages.last().isEmpty())
        pages.removeLast();
    return pages;
}

// The words of each page with their boxes (points, from the page's top).
struct Word
{
    double xMin, yMin, xMax, yMax;
    QString text;
};
QList<QList<Word>> pdfWords(const QString &pdf)
{
    const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QList<QList<Word>> pages;
    static const QRegularExpression pageRe(QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                                          "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = pageRe.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            pages.append(QList<Word>());
            continue;
        }
        if (!pages.isEmpty())
            pages.last().append({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                                 m.captured(4).toDouble(), m.captured(5)});
    }
    return pages;
}

// The same page, as tall as 40 ordinary ones: the report without breaks.
QPageLayout endless(const QPageLayout &layout)
{
    const QSizeF size = layout.fullRect(QPageLayout::Millimeter).size();
    return QPageLayout(QPageSize(QSizeF(size.width(), size.height() * 40), QPageSize::Millimeter),
                       QPageLayout::Portrait, layout.margins(QPageLayout::Millimeter), QPageLayout::Millimeter);
}

// What a report's pages must show, and of which report.
struct Expectation
{
    QString name;                // of the PDF kept with RUVANTA_REPORT_SHOTS
    QList<QStringList> headings; // each table's heading lines, repeated on a continued page
    QStringList sections;        // heading texts that never end a page
    int minPages = 2;
};

// Checks a report's pages against the same report on one endless page.
void checkPages(const ReportView &view, const QString &folder, const Expectation &e)
{
    SCOPED_TRACE(e.name.toStdString());
    ASSERT_TRUE(view.document());
    const QString pdf = QDir(folder).filePath(e.name + QStringLiteral(".pdf"));
    const QString whole = QDir(folder).filePath(e.name + QStringLiteral("-endless.pdf"));
    view.document()->ExportPdf(pdf, view.printer()->pageLayout());
    view.document()->ExportPdf(whole, endless(view.printer()->pageLayout()));
    const QList<QStringList> pages = pdfPages(pdf);
    const QList<QStringList> reference = pdfPages(whole);
    ASSERT_EQ(reference.size(), 1);
    ASSERT_GE(pages.size(), e.minPages) << "the case no longer runs over a page";
    // The preview shows the pages that print.
    EXPECT_EQ(view.PageCount(), pages.size());

    static const QRegularExpression footerRe(QStringLiteral("^Ruvanta - .* Page (\\d+) / (\\d+)$"));
    QStringList expected = reference[0];
    ASSERT_TRUE(footerRe.match(expected.last()).hasMatch()) << expected.last().toStdString();
    expected.removeLast();

    QStringList body;
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        QStringList lines = pages[p];
        ASSERT_FALSE(lines.isEmpty());
        // The footer is the page's last line, and the only one of its band.
        const auto footer = footerRe.match(lines.last());
        ASSERT_TRUE(footer.hasMatch()) << lines.last().toStdString();
        EXPECT_EQ(footer.captured(1).toInt(), p + 1);
        EXPECT_EQ(footer.captured(2).toInt(), pages.size());
        lines.removeLast();
        // A continued table shows its heading first, and nothing above it.
        if (p > 0) {
            for (const QStringList &heading : e.headings) {
                if (lines.mid(0, heading.size()) == heading) {
                    lines = lines.mid(heading.size());
                    break;
                }
            }
        }
        ASSERT_FALSE(lines.isEmpty());
        // No section heading stands alone at a page's foot.
        if (p + 1 < pages.size())
            for (const QString &s : e.sections)
                EXPECT_NE(lines.last().toStdString(), s.toStdString()) << "a heading ends the page";
        body += lines;
    }
    // Every line once, in order.
    EXPECT_EQ(body.join('\n').toStdString(), expected.join('\n').toStdString());

    const QList<QList<Word>> words = pdfWords(pdf);
    ASSERT_EQ(words.size(), pages.size());
    for (int p = 0; p < words.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const QList<Word> &w = words[p];
        ASSERT_FALSE(w.isEmpty());
        // The footer's band holds the footer's words only.
        double footerTop = 0;
        for (const Word &x : w)
            footerTop = std::max(footerTop, x.yMin);
        const double footerLine = footerTop - 1;
        double bodyBottom = 0;
        double left = 1e9;
        for (const Word &x : w) {
            if (x.yMin < footerLine)
                bodyBottom = std::max(bodyBottom, x.yMax);
            left = std::min(left, x.xMin);
        }
        EXPECT_LT(bodyBottom, footerTop - 2) << "the body runs into the footer";
        // A continued page starts at the left edge: with a row's first
        // line, not with the rest of a cell of a row cut at the foot of the
        // page before.
        if (p > 0) {
            double firstTop = 1e9;
            for (const Word &x : w)
                firstTop = std::min(firstTop, x.yMin);
            double firstLeft = 1e9;
            for (const Word &x : w)
                if (x.yMin < firstTop + 2)
                    firstLeft = std::min(firstLeft, x.xMin);
            EXPECT_LT(firstLeft, left + 20) << "the page starts inside a cell";
        }
    }
    if (!qEnvironmentVariableIsEmpty("RUVANTA_REPORT_SHOTS"))
        runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("70"), QStringLiteral("-png"), pdf,
                                             QDir(folder).filePath(e.name)});
}

// A report's language and locale (its page: A4, or Letter in the United
// States), the name its PDF is kept under, the heading of its table and the
// headings that never end a page.
struct Case
{
    const char *language;
    QLocale locale;
    const char *name;
    QStringList heading;
    QStringList sections;
};

class ReportPageBreaks : public ReportsTest
{
protected:
    void TearDown() override
    {
        closePreview();
        if (frmExpert *w = frmExpert::Current()) {
            w->close();
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QLocale::setDefault(QLocale::system());
    }

    QString folder() const
    {
        const QString shots = qEnvironmentVariable("RUVANTA_REPORT_SHOTS");
        return shots.isEmpty() ? m_dir.path() : shots;
    }

    // Settings and locale of a case; the preview is made anew, so its page
    // follows the locale (A4, or Letter in the United States).
    void use(const char *language, const QLocale &locale)
    {
        closePreview();
        clsGlobal().setLanguage(QString::fromLatin1(language));
        QLocale::setDefault(locale);
    }

    // An ewe in early lactation with twins on four fixed feeds and three
    // floating ones, as the engine balances it. The fixed feeds have long
    // names, which take two lines of the feed table.
    static std::shared_ptr<clsRationSheep> sevenFeeds()
    {
        auto best = mostFeeds(ruvtest::animal(QStringLiteral("Ewe"), QStringLiteral("EarlyLactTwin"), QStringLiteral("W70")),
                              masterFeed("Cool season grass hay, mid-maturity"), masterFeed("Barley grain, dry, ground"),
                              masterFeed("Soybean meal, solvent 48CP"),
                              {masterFeed("Grass-legume mixture, grass hay, mid-maturity", 0.4),
                               masterFeed("Corn ear with husk and stalk, high fibre", 0.2),
                               masterFeed("Distillers dried grains with solubles, high protein", 0.1),
                               masterFeed("Dolomite limestone (magnesium)", 0.01)});
        EXPECT_TRUE(best && best->FeedCount() == 7);
        if (best)
            best->setRationName(QStringLiteral("Twins spring.rvr"));
        return best;
    }

    QTemporaryDir m_dir;
};

// The ration report of seven feeds runs over a page in both languages, on
// A4 and on Letter.
TEST_F(ReportPageBreaks, RationReport)
{
    const auto r = sevenFeeds();
    ASSERT_TRUE(r);
    const QStringList french = {"Énergie", "Protéine", "Fibres et autres constituants", "Macro-minéraux",
                                "Oligo-éléments", "Vitamines", "Ration quotidienne", "Bilan nutritif"};
    const QStringList english = {"Energy", "Protein", "Fibre and other constituents", "Macro minerals",
                                 "Trace minerals", "Vitamins", "Daily ration", "Nutrient balance"};
    const Case cases[] = {
        {"French", QLocale(QLocale::French, QLocale::France), "ration-french-a4",
         {"Élément nutritif Unité Apport Minimum Besoin / idéal Maximum Toxique"}, french},
        {"English", QLocale(QLocale::English, QLocale::UnitedStates), "ration-english-letter",
         {"Nutrient Unit Supply Minimum Requirement / ideal Maximum Toxic"}, english},
        {"French", QLocale(QLocale::French, QLocale::Canada), "ration-french-letter",
         {"Élément nutritif Unité Apport Minimum Besoin / idéal Maximum Toxique"}, french},
        {"English", QLocale(QLocale::English, QLocale::UnitedKingdom), "ration-english-a4",
         {"Nutrient Unit Supply Minimum Requirement / ideal Maximum Toxic"}, english},
    };
    for (const Case &c : cases) {
        use(c.language, c.locale);
        clsPrintEngine engine;
        engine.setReportName(QStringLiteral("RationSheepNRC.rpt"));
        engine.setRation(r);
        engine.Preview();
        ASSERT_NE(frmPrintPreview::Current(), nullptr);
        checkPages(*frmPrintPreview::Current()->CRPreview(), folder(),
                   {QString::fromLatin1(c.name), {c.heading}, c.sections});
    }
    EXPECT_TRUE(dialogs.failureBoxes().isEmpty()) << dialogs.failureBoxes().join("\n").toStdString();
}

// The expert report's comments run over a page's foot in both languages.
TEST_F(ReportPageBreaks, ExpertReport)
{
    const auto r = balancedRation();
    ASSERT_TRUE(r);
    r->setRationName(QStringLiteral("Ewes winter.rvr"));
    const Case cases[] = {
        {"French", QLocale(QLocale::French, QLocale::France), "expert-french",
         {"Élément Apport Besoin % du besoin Verdict Commentaire"}, {"Verdicts de l'expert-conseil"}},
        {"English", QLocale(QLocale::English, QLocale::UnitedStates), "expert-english",
         {"Item Supply Requirement % of req. Verdict Comment"}, {"Verdicts of the adviser"}},
    };
    for (const Case &c : cases) {
        use(c.language, c.locale);
        clsGlobal().setExpert(QStringLiteral("Brivo"));
        std::unique_ptr<IExpert> expert = mdlPanelFactory::CreateExpert();
        ASSERT_TRUE(expert);
        expert->setRation(r);
        expert->CallExpertBrivo();
        ASSERT_NE(frmExpert::Current(), nullptr);
        checkPages(*frmExpert::Current()->crExpert(), folder(), {QString::fromLatin1(c.name), {c.heading}, c.sections});
    }
}

// A user feed whose memo makes its report run over a page: just its last
// paragraph, or the middle of the memo.
TEST_F(ReportPageBreaks, FeedReportWithALongMemo)
{
    const Case cases[] = {
        {"English", QLocale(QLocale::English, QLocale::UnitedStates), "feed-english",
         {"Nutrient Abbrev. 100% DM As fed Unit"},
         {"Memo", "Nutritive value", "Energy and fiber", "Protein", "Minerals", "Trace Minerals", "Vitamins"}},
        {"French", QLocale(QLocale::French, QLocale::France), "feed-french",
         {"Élément nutritif Abrév. 100% MS TQS Unité"},
         {"Mémo", "Valeur nutritive", "Énergie et fibre", "Protéine", "Minéraux", "Oligo-éléments", "Vitamines"}},
    };
    // The report of a user's hay with a memo of that many lines.
    auto report = [this](int lines) -> const ReportView * {
        QStringList memo;
        for (int i = 1; i <= lines; ++i)
            memo << QStringLiteral("Line %1 of the memo: second cut, stored in silo %1.").arg(i);
        auto f = masterFeed("Cool season grass hay, mid-maturity");
        f->setFeedID(0);
        f->setFilter(QStringLiteral("User"));
        f->setDescs(QStringLiteral("English"), QStringLiteral("Hay with a memo"));
        f->setDescs(QStringLiteral("French"), QStringLiteral("Foin avec un mémo"));
        f->setMemo(memo.join('\n'));
        const qint32 id = f->Save();
        EXPECT_GT(id, 0);
        closePreview();
        clsPrintEngine engine;
        engine.setReportName(QStringLiteral("Feed.rpt"));
        engine.setFeedID(id);
        engine.Preview();
        return frmPrintPreview::Current() ? frmPrintPreview::Current()->CRPreview() : nullptr;
    };
    for (const Case &c : cases) {
        use(c.language, c.locale);
        // The fewest memo lines that run the report over a page: its last
        // paragraph goes over; with a dozen more the page ends in the memo.
        int overflow = 0;
        for (int lines = 1; lines <= 80 && !overflow; ++lines) {
            const ReportView *view = report(lines);
            ASSERT_TRUE(view);
            if (view->PageCount() >= 2)
                overflow = lines;
        }
        ASSERT_GT(overflow, 0) << "no memo ran the report over a page";
        const QString name = QString::fromLatin1(c.name);
        checkPages(*report(overflow), folder(), {name + "-last-paragraph", {c.heading}, c.sections});
        checkPages(*report(overflow + 12), folder(), {name + "-inside-the-memo", {c.heading}, c.sections});
    }
}

} // namespace
