// Where reports break into pages, on made-up documents that break in every
// way a page can: between the lines of a paragraph, of a line-broken memo and
// of a word-wrapped one, between table rows, before a section row, inside a
// row taller than a page, and after a heading. The pages' bands are checked
// against the layout (every line in exactly one band, rows whole, headings
// repeated and never last), and the printed PDF's text holds every line once,
// in order.
#include "reports/ReportsFixture.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include "platform/TextTableGeometry.h"
#include "shared/ReportData.h"
#include "shared/ReportDocument.h"
#include "shared/ReportPaginator.h"
#include "shared/ReportTemplate.h"

namespace {

using Page = ReportPaginator::Page;

// Lines marked T001, T002, … in the order they read; the table heading and
// the section rows say H and S instead.
struct Body
{
    QString html;
    int lines = 0;
};

QString token(int n) { return QStringLiteral("T%1").arg(n, 3, 10, QLatin1Char('0')); }

Body body()
{
    Body b;
    auto next = [&b] { return token(++b.lines); };
    QString h = QStringLiteral("<h2>") + next() + QStringLiteral(" heading</h2><p>");
    // A memo of line breaks, long enough to break twice.
    for (int i = 0; i < 40; ++i)
        h += next() + QStringLiteral(" of the memo<br/>");
    h += QStringLiteral("</p><p>");
    // A paragraph the layout wraps: one token a line at this width.
    for (int i = 0; i < 30; ++i)
        h += next() + QStringLiteral(" xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx ");
    h += QStringLiteral("</p><h2>") + next() + QStringLiteral(" second heading</h2>");
    h += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" style=\"border-collapse: collapse;\">"
                        "<thead><tr><th style=\"background-color:#1f4e3d; color:#ffffff;\">H name</th>"
                        "<th>H value</th><th>H comment</th></tr></thead>");
    for (int r = 0; r < 40; ++r) {
        if (r % 7 == 0)
            h += QStringLiteral("<tr><td colspan=\"3\" style=\"background-color:#e6eee9;\">") + next()
                 + QStringLiteral(" S section</td></tr>");
        QString comment;
        const int commentLines = r == 23 ? 90 : (r % 3 == 0 ? 4 : 1);
        const QString first = next();
        for (int i = 0; i < commentLines; ++i)
            comment += (i ? QStringLiteral("<br/>") : QString()) + next() + QStringLiteral(" comment");
        h += QStringLiteral("<tr><td style=\"border-bottom: 1px solid #d6ddd9;\">") + first
             + QStringLiteral(" row</td><td>1.0</td><td>") + comment + QStringLiteral("</td></tr>");
    }
    h += QStringLiteral("</table><p>") + next() + QStringLiteral(" closing paragraph</p>");
    b.html = QStringLiteral("<html><body style=\"font-size: 9pt;\">") + h + QStringLiteral("</body></html>");
    return b;
}

struct Line
{
    double top, bottom;
    QString text;
};

// Every line of the document where the layout put it.
QList<Line> lines(const QTextDocument &doc)
{
    QList<Line> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextLayout *l = b.layout();
        const double origin = doc.documentLayout()->blockBoundingRect(b).top() - l->boundingRect().top();
        for (int i = 0; i < l->lineCount(); ++i) {
            const QTextLine line = l->lineAt(i);
            out.append({origin + line.y(), origin + line.y() + line.height(),
                        b.text().mid(line.textStart(), line.textLength()).trimmed()});
        }
    }
    return out;
}

TEST(ReportPaginator, BandsHoldEveryLineOnceAndRowsWhole)
{
    const Body b = body();
    for (double pageHeight : {300.0, 420.0, 555.5}) {
        SCOPED_TRACE(pageHeight);
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setHtml(b.html);
        doc.setTextWidth(560);
        const QList<Page> pages = ReportPaginator::Paginate(doc, pageHeight);
        ASSERT_GE(pages.size(), 3);
        auto *table = qobject_cast<QTextTable *>(doc.rootFrame()->childFrames().value(0));
        ASSERT_TRUE(table);
        const QRectF heading = TableCellRect(doc, table, table->cellAt(0, 0));

        QList<ReportPaginator::Band> bodies;
        for (int p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE(p + 1);
            const Page &page = pages[p];
            double used = 0;
            for (const auto &band : page) {
                EXPECT_NEAR(band.pageY, used, 0.01);
                used += band.bottom - band.top;
            }
            EXPECT_LE(used, pageHeight + 0.01);
            // A page with two bands repeats the table's heading row first.
            ASSERT_LE(page.size(), 2);
            if (page.size() == 2) {
                EXPECT_NEAR(page[0].top, heading.top(), 0.01);
                EXPECT_NEAR(page[0].bottom, heading.bottom(), 0.01);
            }
            bodies << page.last();
        }
        // Every line stands whole in exactly one page's body.
        for (const Line &l : lines(doc)) {
            if (l.text.startsWith(QLatin1Char('H')))
                continue;
            int in = 0;
            for (const auto &band : bodies) {
                EXPECT_FALSE(l.top < band.bottom - 0.01 && l.bottom > band.bottom + 0.01)
                    << l.text.toStdString() << " is cut at a page's foot";
                if (l.top >= band.top - 0.01 && l.bottom <= band.bottom + 0.01)
                    ++in;
            }
            EXPECT_EQ(in, 1) << l.text.toStdString();
        }
        // Rows that fit on a page are whole on one; no section row ends a page.
        for (int r = 1; r < table->rows(); ++r) {
            const QRectF row = TableCellRect(doc, table, table->cellAt(r, 0));
            const bool section = table->cellAt(r, 0).columnSpan() == 3;
            for (int p = 0; p + 1 < bodies.size(); ++p) {
                const auto &band = bodies[p];
                if (row.height() < pageHeight - heading.height())
                    EXPECT_FALSE(row.top() < band.bottom - 0.01 && row.bottom() > band.bottom + 0.01)
                        << "row " << r << " is split";
                if (section)
                    EXPECT_GT(std::abs(row.bottom() - band.bottom), 0.01) << "section row " << r << " ends a page";
            }
        }
    }
}

// A block is drawn with the line above its visible part, so a page that
// starts inside one would print that line twice in the PDF's text: pages
// start on a block of their own, and the PDF holds each line once, in order.
TEST(ReportPaginator, PdfTextHoldsEveryLineOnceInOrder)
{
    const Body b = body();
    const ReportTemplate tmpl = ReportTemplate::Parse(
        QStringLiteral("made-up"),
        b.html + QStringLiteral("{% footer %}<p>Foot of page {{ page }} / {{ pages }}</p>{% endfooter %}"));
    const ReportDocument report(tmpl, ReportData());
    QTemporaryDir dir;
    for (QPageSize::PageSizeId size : {QPageSize::A6, QPageSize::A5, QPageSize::Letter}) {
        SCOPED_TRACE(QPageSize::name(size).toStdString());
        const QPageLayout layout(QPageSize(size), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                 QPageLayout::Millimeter);
        const QString pdf = dir.filePath(QStringLiteral("made-up.pdf"));
        report.ExportPdf(pdf, layout);
        const QString text = rpttest::pdfText(pdf);
        QStringList found;
        static const QRegularExpression tokenRe(QStringLiteral("\\bT\\d{3}\\b"));
        for (auto it = tokenRe.globalMatch(text); it.hasNext();)
            found << it.next().captured();
        QStringList expected;
        for (int n = 1; n <= b.lines; ++n)
            expected << token(n);
        EXPECT_EQ(found.join(' ').toStdString(), expected.join(' ').toStdString());
        const int pages = int(text.count(QChar::FormFeed));
        EXPECT_EQ(report.PageCount(layout), pages);
        EXPECT_EQ(text.count(QStringLiteral("Foot of page")), pages);
    }
}

} // namespace

// Pages lower than a line, or a table heading that fills most of a page, still
// come to an end, with everything on them.
TEST(ReportPaginator, PagesTooSmallForTheirContentStillEnd)
{
    const QString html = QStringLiteral("<p>one<br/>two<br/>three</p><table><thead><tr><th>H1<br/>H2<br/>H3<br/>H4</th>"
                                        "</tr></thead><tr><td>x</td></tr><tr><td>y</td></tr><tr><td>z</td></tr></table>");
    for (double pageHeight : {0.0, 5.0, 40.0, 90.0}) {
        SCOPED_TRACE(pageHeight);
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setHtml(html);
        doc.setTextWidth(300);
        const QList<Page> pages = ReportPaginator::Paginate(doc, pageHeight);
        ASSERT_FALSE(pages.isEmpty());
        EXPECT_NEAR(pages.last().last().bottom, doc.size().height(), 0.01);
        for (int p = 1; p < pages.size(); ++p)
            EXPECT_GE(pages[p].last().top, pages[p - 1].last().bottom - 0.01);
    }
}
