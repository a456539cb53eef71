// The failures on the road of a report, met in French: the box the user
// sees says what went wrong in French and holds no English word of the
// report texts, whatever the system's language.
#include "ReportsFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <functional>

#include "reports/clsPrintEngine.h"
#include "reports/frmPrintPreview.h"
#include "shared/ReportDocument.h"
#include "shared/ReportTexts.h"
#include "shared/ReportView.h"

using namespace rpttest;

namespace {

QStringList words(const QString &text)
{
    static const QRegularExpression letters(QStringLiteral("\\p{L}+"));
    QStringList out;
    for (auto it = letters.globalMatch(text); it.hasNext();)
        out << it.next().captured().toLower();
    return out;
}

// The words of the English report texts (failures, and the preview's own
// failure lines) that their French texts do not share.
QSet<QString> englishOnlyWords()
{
    QStringList english, french;
    for (const TextEntry &t : ReportTexts::Table()) {
        english << words(QString::fromUtf8(t.english));
        french << words(QString::fromUtf8(t.french));
    }
    for (int id : {14, 15}) {
        english << words(ReportView::ResGet(id, QStringLiteral("English")));
        french << words(ReportView::ResGet(id, QStringLiteral("French")));
    }
    QSet<QString> out(english.cbegin(), english.cend());
    for (const QString &w : french)
        out.remove(w);
    return out;
}

class ReportFailures : public ReportsTest
{
protected:
    void TearDown() override
    {
        closePreview();
    }

    static void previewFeed(qint32 id)
    {
        clsPrintEngine engine;
        engine.setReportName(QStringLiteral("Feed.rpt"));
        engine.setFeedID(id);
        engine.Preview();
    }

    // A feed stored and then deleted, as another window may do before its report.
    static qint32 deletedFeed()
    {
        s_db->exec(QStringLiteral("INSERT INTO tbFeedNRC (FeedType, Filter, IsActive, DMPerc) VALUES (?, ?, ?, ?)"),
                   {QStringLiteral("Forage"), QStringLiteral("User"), 1, 90.0});
        const qint32 id = s_db->scalar(QStringLiteral("SELECT max(FeedID) FROM tbFeedNRC")).toInt();
        s_db->exec(QStringLiteral("DELETE FROM tbFeedNRC WHERE FeedID = ?"), {id});
        return id;
    }

    // The feed report of a published feed, shown in the preview window.
    static ReportView *shownFeedReport()
    {
        previewFeed(s_db->feedIdByName(QStringLiteral("Alfalfa meal")));
        frmPrintPreview *w = frmPrintPreview::Current();
        return w && w->CRPreview()->document() ? w->CRPreview() : nullptr;
    }
};

TEST_F(ReportFailures, BoxesInFrench)
{
    QTemporaryDir dir;
    // A regular file standing where a folder should be: nothing is written
    // under it, even by root.
    const QString plain = dir.filePath(QStringLiteral("simple.txt"));
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    const QString emptyApp = dir.filePath(QStringLiteral("vide"));
    ASSERT_TRUE(QDir().mkpath(emptyApp));
    const QSet<QString> english = englishOnlyWords();
    ASSERT_TRUE(english.contains(QStringLiteral("cannot")));

    struct Case
    {
        const char *what;
        ReportTexts::Id text;
        // Meets the failure as the user does; gives what the text names (%1).
        std::function<QString()> act;
    };
    const Case cases[] = {
        {"PDF under a file", ReportTexts::FileNotWritten,
         [&] {
             ReportView *view = shownFeedReport();
             const QString target = plain + QStringLiteral("/rapport.pdf");
             dialogs.answerSave(target);
             EXPECT_TRUE(view && !view->ExportPdf());
             return target;
         }},
        {"printing to a file under a file", ReportTexts::FileNotWritten,
         [&] {
             ReportView *view = shownFeedReport();
             const QString target = plain + QStringLiteral("/imprime.pdf");
             dialogs.answerPrinter(target);
             EXPECT_TRUE(view && !view->PrintReport());
             return target;
         }},
        {"feed deleted before its report", ReportTexts::FeedMissing,
         [&] {
             const qint32 id = deletedFeed();
             previewFeed(id);
             return QString::number(id);
         }},
        {"template missing", ReportTexts::TemplateNotRead,
         [&] {
             clsPrintEngine engine;
             engine.setReportName(QStringLiteral("Absent.rpt"));
             engine.Preview();
             return ReportDocument::TemplatePath(clsGlobal().RptPath(), QStringLiteral("Absent.rpt"));
         }},
        {"report database gone when the report is shown", ReportTexts::DatabaseNotFound,
         [&] {
             const QString copy = clsGlobal::RptDatabasePathAndName();
             EXPECT_TRUE(QFile::remove(copy));
             frmPrintPreview *w = frmPrintPreview::Instance();
             w->setReportName(QStringLiteral("Feed.rpt"));
             w->PrintPreview();
             return copy;
         }},
        {"report database missing", ReportTexts::DatabaseMissing,
         [&] {
             clsGlobal().setAppPath(emptyApp);
             const QString shipped = mdlReportDatabase::ShippedPath();
             previewFeed(s_db->feedIdByName(QStringLiteral("Alfalfa meal")));
             clsGlobal().setAppPath(ruvtest::TestEnv::appDir());
             return shipped;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clsGlobal().setLanguage(QStringLiteral("French"));
        dialogs.clear();
        dialogs.defaultMsgBox(vb::vbIgnore);
        const QString named = c.act();
        const QStringList boxes = dialogs.messages();
        ASSERT_EQ(boxes.size(), 1) << boxes.join("\n").toStdString();
        QString box = boxes[0];
        const QString french = ReportTexts::Get(c.text, QStringLiteral("French"));
        EXPECT_TRUE(box.contains(named.isEmpty() ? french : french.arg(named))) << box.toStdString();
        // What the text names (a path, a key) is no wording of ours.
        if (!named.isEmpty())
            box.remove(named);
        QStringList found;
        for (const QString &w : words(box))
            if (english.contains(w))
                found << w;
        EXPECT_TRUE(found.isEmpty()) << found.join(' ').toStdString() << " in " << boxes[0].toStdString();
    }
}

} // namespace
