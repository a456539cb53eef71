// A PDF export over a file where the disk fills partway fails whole: the
// previous PDF stays byte for byte and no temporary file is left beside it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "shared/ReportData.h"
#include "shared/ReportDocument.h"
#include "shared/ReportTemplate.h"
#include "shared/ReportTexts.h"
#include "support/PartialWrite.h"

TEST(ReportDocument, AnExportThatStopsPartwayKeepsTheOldPdf)
{
    QString html = QStringLiteral("<html><head><title>Ration</title></head><body><h1>Ration</h1>");
    for (int i = 1; i <= 200; ++i)
        html += QStringLiteral("<p>Line %1 of a report that takes a few pages.</p>").arg(i);
    html += QStringLiteral("</body></html>");
    const ReportDocument document(ReportTemplate::Parse(QStringLiteral("made-up"), html), ReportData());
    const QPageLayout layout = ReportDocument::DefaultPageLayout(QLocale(QLocale::English, QLocale::Canada));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath("report.pdf");
    const auto read = [&] {
        QFile f(target);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // A PDF to be replaced, and the size of the next one.
    document.ExportPdf(target, layout);
    const qint64 size = read().size();
    ASSERT_TRUE(read().startsWith("%PDF"));
    for (const auto &c : ruvtest::PartialWrite::Cases(size)) {
        SCOPED_TRACE(c.what);
        const QByteArray old = read();
        const QString outcome = ruvtest::PartialWrite::Outcome(c.limit, [&] { document.ExportPdf(target, layout); });
        const QString expected = c.written
            ? QStringLiteral("written")
            : QStringLiteral("75 ") + ReportTexts::Get(ReportTexts::FileNotWritten).arg(target);
        EXPECT_EQ(outcome.toStdString(), expected.toStdString());
        const QByteArray now = read();
        if (c.written)
            EXPECT_TRUE(now.startsWith("%PDF") && now.size() == size);
        else
            EXPECT_TRUE(now == old) << "the old PDF, byte for byte";
        EXPECT_EQ(ruvtest::PartialWrite::Entries(dir.path()), QStringList{"report.pdf"});
    }
}
