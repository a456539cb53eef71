// A PDF export over a file where the disk fills partway fails whole: the
// previous PDF stays byte for byte and no temporary file is left beside it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "platform/Failure.h"
#include "shared/ReportData.h"
#include "shared/ReportDocument.h"
#include "shared/ReportTemplate.h"
#include "shared/ReportTexts.h"
#include "support/FileSizeLimit.h"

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
    // The new PDF's size, and a file to be replaced.
    document.ExportPdf(target, layout);
    QFile first(target);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray old = first.readAll();
    first.close();
    ASSERT_TRUE(old.startsWith("%PDF"));
    const qint64 size = old.size();

    struct Case
    {
        const char *what;
        qint64 limit;
        bool written;
    };
    const Case cases[] = {
        {"room for every byte", size, true},
        {"no byte fits", 0, false},
        {"stops halfway", size / 2, false},
        {"the last byte does not fit", size - 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString report = QStringLiteral("written");
        {
            ruvtest::FileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.isValid());
            try {
                document.ExportPdf(target, layout);
            } catch (const Failure &f) {
                report = QStringLiteral("%1 %2").arg(f.number).arg(f.description);
            }
        }
        const QString expected = c.written
            ? QStringLiteral("written")
            : QStringLiteral("75 ") + ReportTexts::Get(ReportTexts::FileNotWritten).arg(target);
        EXPECT_EQ(report.toStdString(), expected.toStdString());
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray now = f.readAll();
        if (c.written)
            EXPECT_TRUE(now.startsWith("%PDF") && now.size() == size);
        else
            EXPECT_TRUE(now == old) << "the old PDF, byte for byte";
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"report.pdf"});
    }
}
