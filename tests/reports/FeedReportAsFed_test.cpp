// The feed report's as-fed column against the feed library's nutrient tabs:
// for the same feed, every as-fed figure the report prints is the text the
// tab shows, in both languages and unit systems. The feed library window is
// opened and printed as the user does it, and the report is read through its
// template as the preview renders it.
#include "ReportsFixture.h"

#include <QApplication>
#include <QLocale>
#include <QRegularExpression>
#include <utility>

#include "feed_library/clsFeedLibrary.h"
#include "feed_library/frmFeedLibrary.h"
#include "feed_library/nutrient_tabs/ctlNutrientTab.h"
#include "platform/FlexGrid.h"
#include "platform/ToolBarSet.h"
#include "shared/IMainWindow.h"
#include "shared/ReportData.h"
#include "shared/ReportDocument.h"
#include "shared/ReportTemplate.h"
#include "support/LocaleScope.h"

using namespace rpttest;

namespace {

// The window that opens the feed library; it has no ration and ignores the
// library's notifications.
class LibraryCaller : public QWidget, public IMainWindow
{
public:
    bool RationIsOpen() const override { return false; }
    QString OpenRationName() const override { return {}; }
    void HandleRefreshFeed(const QString &, const QString &, const QString &, const QString &) override {}
    void HandleRefreshOptions(const QString &) override {}
};

// A forage of the user's written straight into the feed tables, so its
// values are exactly those given (the feed model would round them).
qint32 storeForage(ruvtest::TempFeedDb &db, const QString &name, double dmPerc, double de, double adf, double fat,
                   double vitE)
{
    db.exec(QStringLiteral("INSERT INTO tbFeedNRC (FeedType, IsActive, Filter, DMPerc, DE, EM, CP, ADF, Fat, VitE)"
                           " VALUES ('Forage', 1, 'User', ?, ?, 2.1, 12, ?, ?, ?)"),
            {dmPerc, de, adf, fat, vitE});
    const qint32 id = db.scalar(QStringLiteral("SELECT max(FeedID) FROM tbFeedNRC")).toInt();
    for (const char *language : {"English", "French"})
        db.exec(QStringLiteral("INSERT INTO tbFeedDescNRC (FeedID, LanguageID, \"Desc\") VALUES (?, ?, ?)"),
                {id, QString::fromLatin1(language), name});
    return id;
}

// The texts the feed report prints on the nutrient row of that name, dry
// matter and as fed: its template rendered from the report table in the
// program's locale, as the preview renders it. Empty when there is no such row.
std::pair<QString, QString> reportRowTexts(const QString &name)
{
    const ReportTemplate tmpl =
        ReportTemplate::Load(ReportDocument::TemplatePath(clsGlobal().RptPath(), QStringLiteral("Feed.rpt")));
    const QString body =
        tmpl.Render(ReportData::Read(clsGlobal::RptDatabasePathAndName(), tmpl.Tables()), QLocale()).body;
    const QRegularExpression row(QStringLiteral("<tr><td>%1</td><td class=\"abbr\">[^<]*</td>"
                                                "<td class=\"num\">([^<]*)</td><td class=\"num\">([^<]*)</td>")
                                     .arg(QRegularExpression::escape(name)));
    const QRegularExpressionMatch m = row.match(body);
    return m.hasMatch() ? std::pair{m.captured(1), m.captured(2)} : std::pair<QString, QString>{};
}

class FeedReportAsFed : public ReportsTest
{
protected:
    void TearDown() override
    {
        closeLibrary();
        closePreview();
    }
    static void closeLibrary()
    {
        delete frmFeedLibrary::Current();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Each as-fed figure is worked out from the two-decimal figures shown beside
// it (the dry-matter value, per lb where the tab shows it per lb, and the dry
// matter of the window's field), not from the stored values. The published
// feeds where the two ways parted, and two made-up feeds: one whose stored
// values round the other way than their shown figures in both unit systems
// (its dry matter, 31.275, is itself a half), one whose figures land on a
// half (1.025 is 1.0249999... in binary, 0.125 exact): the tab and the report
// round them alike, half away from zero.
TEST_F(FeedReportAsFed, AsFedFiguresAreTheFeedLibraryTabsOwn)
{
    const qint32 roundsApart = storeForage(*s_db, QStringLiteral("Rounds apart"), 31.275, 2.636, 2.186, 3, 100);
    const qint32 onAHalf = storeForage(*s_db, QStringLiteral("On a half"), 50, 2.6, 2.05, 0.25, 4.52);
    struct Case
    {
        const char *feed;     // English name of a published feed ...
        qint32 madeUp;        // ... or a made-up feed
        const char *tab;
        int row;
        const char *language, *units;
        const char *dm, *asFed;   // the row's two figures, on the tab and in the report
    };
    const Case cases[] = {
        // The stored values gave ADF 10.65, fat 1.31, iron 863.08 as fed.
        {"Oat silage, immature", 0, "mctlEnergy", 5, "English", "Metric", "31.66", "10.66"},
        {"Oat silage, immature", 0, "mctlEnergy", 5, "French", "US", "31,66", "10,66"},
        {"Oat silage, mid-maturity", 0, "mctlEnergy", 8, "French", "Metric", "3,64", "1,30"},
        {"Alfalfa meal", 0, "mctlOligo", 5, "English", "US", "951.07", "863.10"},
        {"Alfalfa meal", 0, "mctlOligo", 5, "French", "Metric", "951,07", "863,10"},
        // Digestible energy: 2.636 Mcal/kg gave 0.82, and 0.37 per lb.
        {nullptr, roundsApart, "mctlEnergy", 2, "English", "Metric", "2.64", "0.83"},
        {nullptr, roundsApart, "mctlEnergy", 2, "French", "US", "1,20", "0,38"},
        // ADF: 2.186 at 31.275 % gave 0.68, and so did 2.19 at 31.27 %, the
        // dry matter the field once took (its own rounding of the half).
        {nullptr, roundsApart, "mctlEnergy", 5, "English", "Metric", "2.19", "0.69"},
        // ADF, fat, vitamin E (per lb under US units).
        {nullptr, onAHalf, "mctlEnergy", 5, "English", "Metric", "2.05", "1.03"},
        {nullptr, onAHalf, "mctlEnergy", 8, "French", "US", "0,25", "0,13"},
        {nullptr, onAHalf, "mctlVitamin", 3, "English", "Metric", "4.52", "2.26"},
        {nullptr, onAHalf, "mctlVitamin", 3, "English", "US", "2.05", "1.03"},
    };
    LibraryCaller caller;
    clsFeedLibrary launcher;
    for (const Case &c : cases) {
        const qint32 id = c.feed ? s_db->feedIdByName(QString::fromLatin1(c.feed)) : c.madeUp;
        SCOPED_TRACE(QStringLiteral("feed %1 (%2), %3 row %4, %5 %6")
                         .arg(id)
                         .arg(QString::fromLatin1(c.feed ? c.feed : "made up"), QString::fromLatin1(c.tab))
                         .arg(c.row)
                         .arg(QString::fromLatin1(c.language), QString::fromLatin1(c.units))
                         .toStdString());
        clsGlobal().setLanguage(QString::fromLatin1(c.language));
        units(QStringLiteral("Metric"), QString::fromLatin1(c.units), QString::fromLatin1(c.units));
        ruvtest::LocaleScope locale(QLatin1String(c.language) == QLatin1String("French")
                                        ? QLocale(QLocale::French, QLocale::France)
                                        : QLocale(QLocale::English, QLocale::UnitedStates));

        launcher.setCalledFeedType(QStringLiteral("Forage"));
        launcher.setCalledSelectedFeedKey(QStringLiteral("%1|Forage").arg(id));
        launcher.setCalledExplicitly(true);
        launcher.setCaller(&caller);
        launcher.Display();
        frmFeedLibrary *w = frmFeedLibrary::Current();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->CurrentFeed());
        ASSERT_EQ(w->CurrentFeed()->FeedID(), id);
        w->SelectTab(QString::fromLatin1(c.tab));
        const FlexGrid *grid = w->NutrientTab(QString::fromLatin1(c.tab))->Grid();
        const QString name = grid->TextMatrix(c.row, 0);
        const std::string asFed = grid->TextMatrix(c.row, 3).toStdString();
        EXPECT_EQ(grid->TextMatrix(c.row, 2).toStdString(), c.dm);
        EXPECT_EQ(asFed, c.asFed);

        w->Toolbar()->Tool("PrintPreview")->trigger();
        ASSERT_NE(frmPrintPreview::Current(), nullptr);
        const auto printed = reportRowTexts(name);
        EXPECT_EQ(printed.first.toStdString(), c.dm) << name.toStdString();
        EXPECT_EQ(printed.second.toStdString(), asFed) << name.toStdString();

        closePreview();
        closeLibrary();
    }
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("\n").toStdString();
}

} // namespace
