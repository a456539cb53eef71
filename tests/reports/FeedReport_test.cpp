// The feed report: its one row of Rpt_Feed copied from the feed as stored,
// per-kilogram values per pound under US feed quantities, the ration's name
// for a feed of the open ration, a feed that cannot be read changing nothing,
// the road the feed library window takes to the preview, and the PDF of a
// published feed and of a user feed with a memo in both languages and unit
// systems, read back with pdftotext. Set RUVANTA_REPORT_SHOTS to a folder to
// keep the PDFs and pictures of the preview window.
#include "ReportsFixture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <optional>

#include "platform/VbFormat.h"
#include "reports/clsPrintEngine.h"
#include "reports/frmPrintPreview.h"
#include "shared/IPrintEngine.h"
#include "shared/ReportDocument.h"
#include "shared/ReportView.h"
#include "shared/mdlPanelFactory.h"
#include "support/DateCases.h"
#include "support/LocaleScope.h"

using namespace rpttest;

namespace {

constexpr double kLb = 2.20462262184878;

bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }

// A feed row written straight into the feed tables, so its values are
// exactly those given (the feed model would round them to two decimals).
// An empty name gets no name row.
qint32 storeFeed(ruvtest::TempFeedDb &db, const QString &filter, const QString &type, const QString &english,
                 const QString &french, QVariantMap values)
{
    values.insert(QStringLiteral("FeedType"), type);
    values.insert(QStringLiteral("Filter"), filter);
    values.insert(QStringLiteral("IsActive"), 1);
    if (!values.contains(QStringLiteral("DMPerc")))
        values.insert(QStringLiteral("DMPerc"), 90.0);
    QStringList marks;
    QVariantList params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        marks << QStringLiteral("?");
        params << it.value();
    }
    // Column names come from the tests themselves.
    db.exec(QStringLiteral("INSERT INTO tbFeedNRC (%1) VALUES (%2)")
                .arg(values.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            params);
    const qint32 id = db.scalar(QStringLiteral("SELECT max(FeedID) FROM tbFeedNRC")).toInt();
    for (const auto &name : {std::pair{QStringLiteral("English"), english}, std::pair{QStringLiteral("French"), french}})
        if (!name.second.isEmpty())
            db.exec(QStringLiteral("INSERT INTO tbFeedDescNRC (FeedID, LanguageID, \"Desc\") VALUES (?, ?, ?)"),
                    {id, name.first, name.second});
    return id;
}

// Fills the feed report's table as the feed library window asks for it.
clsPrintEngine::FillResult fillFeed(std::optional<qint32> feedID, const QString &rationName = {})
{
    clsPrintEngine engine;
    engine.setReportName(QStringLiteral("Feed.rpt"));
    if (feedID)
        engine.setFeedID(*feedID);
    engine.setRationName(rationName);
    const auto result = engine.FillReportTables();
    EXPECT_FALSE(engine.Connection().InTransaction());
    return result;
}

QVariantMap feedRow()
{
    const auto rows = reportRows(QStringLiteral("Rpt_Feed"));
    EXPECT_EQ(rows.size(), 1);
    return rows.isEmpty() ? QVariantMap() : rows[0];
}

// A user's grass silage with a memo, cost and refusal, and no vitamin D.
QVariantMap silage()
{
    return {
        {"DMPerc", 35.0},   {"Cost", 1235},     {"Refusal", 8},   {"IFN", "3-02-222"},
        {"DateCreated", "2023-06-14T08:05:00.000"},             {"TDN", 62.0},
        {"DE", 2.6},        {"EM", 2.2},        {"CP", 14.2},     {"DP", 65.0},
        {"ADF", 30.0},      {"NDF", 50.0},      {"Lignin", 9.0},  {"Ca", 0.6},
        {"P", 0.3},         {"Cu", 9.5},        {"Fe", 250.0},    {"Zn", 28.0},
        {"VitA", 25000.0},  {"VitE", 40.0},
        {"Memo", "Second cut from the north field.\nStored in silo 2 & covered <well>."},
    };
}

class FeedReport : public ReportsTest
{
protected:
    void TearDown() override
    {
        closePreview();
        QLocale::setDefault(QLocale::system());
    }
};

// Only cost and the per-kilogram values follow the feed quantity unit:
// divided by the pound factor whenever it is not metric; every other value,
// and absent ones, stay as stored. The nutrient unit changes nothing.
TEST_F(FeedReport, WorkedValuesByFeedUnit)
{
    const qint32 id = storeFeed(*s_db, "User", "Energy", "Worked", "Travaillé",
                                {{"Cost", 5000}, {"DE", 2.20462262184878}, {"EM", 1.8}, {"VitA", 4000.0},
                                 {"VitD", 500.0}, {"DMPerc", 88.0}, {"Refusal", 5}, {"CP", 12.5}, {"DP", 60.0},
                                 {"Lignin", 12.0}, {"Ca", 0.45}, {"Zn", 30.0}, {"TDN", 70.0}});
    struct Case
    {
        const char *unit, *column;
        std::optional<double> expected;  // absent: null
    };
    const Case cases[] = {
        {"Metric", "Cost", 0.5},
        {"US", "Cost", 0.22679618499999957},
        {"Metric", "DE", 2.20462262184878},
        {"US", "DE", 1.0},
        {"Imperial", "DE", 1.0},
        {"US", "EM", 1.8 / kLb},
        {"US", "VitA", 4000.0 / kLb},
        {"Metric", "VitD", 500.0},
        {"US", "VitD", 500.0 / kLb},
        {"Metric", "VitE", std::nullopt},
        {"US", "VitE", std::nullopt},
        {"US", "CP", 12.5},
        {"US", "DP", 60.0},
        {"US", "Lignin", 12.0},
        {"US", "Ca", 0.45},
        {"US", "Zn", 30.0},
        {"US", "TDN", 70.0},
        {"US", "DMPerc", 88.0},
        {"US", "Refusal", 5.0},
        {"US", "Mg", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + c.column);
        units("Metric", QString::fromLatin1(c.unit), QString::fromLatin1(c.unit));
        ASSERT_EQ(fillFeed(id), clsPrintEngine::FillResult::Filled);
        const QVariantMap row = feedRow();
        const QVariant v = row.value(QString::fromLatin1(c.column));
        if (c.expected)
            EXPECT_EQ(v.toDouble(), *c.expected);
        else
            EXPECT_TRUE(isNull(v));
        EXPECT_EQ(row["UnitFeedQty"].toString(), c.unit);
        EXPECT_EQ(row["UnitNutrientQty"].toString(), c.unit);
    }
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("\n").toStdString();
}

// The as-fed column (<column>TQS) follows the feed model's as-fed rule, the
// nutrient tabs' own: at every dry matter, digestible protein and lignin,
// shares of another nutrient, keep their dry-matter value; amounts of the feed
// (CP, NDF, Zn, and DE per kg or per lb) follow the dry matter; an absent
// value stays absent.
TEST_F(FeedReport, AsFedValuesFollowTheFeedModelsRule)
{
    for (double dmPerc : {100.0, 90.75, 40.0}) {
        const qint32 id = storeFeed(*s_db, "User", "Forage", QStringLiteral("At %1").arg(dmPerc),
                                    QStringLiteral("À %1").arg(dmPerc),
                                    {{"DMPerc", dmPerc}, {"DP", 65.5}, {"Lignin", 17.62}, {"CP", 20.0},
                                     {"NDF", 40.0}, {"Zn", 30.0}, {"DE", 2.6}});
        struct Case
        {
            const char *unit, *column;
            std::optional<double> expected;  // absent: null
        };
        const Case cases[] = {
            {"Metric", "DPTQS", 65.5},
            {"Metric", "LigninTQS", 17.62},
            {"US", "DPTQS", 65.5},
            {"US", "LigninTQS", 17.62},
            {"Metric", "CPTQS", 20.0 * dmPerc / 100.0},
            {"Metric", "NDFTQS", 40.0 * dmPerc / 100.0},
            {"US", "ZnTQS", 30.0 * dmPerc / 100.0},
            {"Metric", "DETQS", 2.6 * dmPerc / 100.0},
            // From the figure the tab shows per lb: 2.6 / 2.2046 = 1.18.
            {"US", "DETQS", 1.18 * dmPerc / 100.0},
            {"Metric", "MgTQS", std::nullopt},
            {"US", "VitATQS", std::nullopt},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2 at %3 % DM").arg(c.unit, c.column).arg(dmPerc).toStdString());
            units("Metric", QString::fromLatin1(c.unit), QString::fromLatin1(c.unit));
            ASSERT_EQ(fillFeed(id), clsPrintEngine::FillResult::Filled);
            const QVariant v = feedRow().value(QString::fromLatin1(c.column));
            if (c.expected)
                EXPECT_DOUBLE_EQ(v.toDouble(), *c.expected);
            else
                EXPECT_TRUE(isNull(v));
        }
        // The dry-matter values stay as stored.
        const QVariantMap row = feedRow();
        EXPECT_EQ(row["DP"].toDouble(), 65.5);
        EXPECT_EQ(row["Lignin"].toDouble(), 17.62);
        EXPECT_EQ(row["CP"].toDouble(), 20.0);
    }
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("\n").toStdString();
}

// A published feed as stored, named in the interface language, with the
// settings the template labels it with.
TEST_F(FeedReport, PublishedFeedAsStored)
{
    const qint32 id = s_db->feedIdByName(QStringLiteral("Alfalfa meal"));
    const QStringList copied = {"DateCreated", "IFN", "FeedType", "Filter", "Refusal", "DMPerc", "TDN", "CP",
                                "DP", "ADF", "NDF", "Lignin", "Starch", "Fat", "Ash", "Ca", "P", "Mg", "Cl",
                                "K", "Na", "S", "Co", "Cu", "Mo", "I", "F", "Fe", "Mn", "Se", "Zn", "Cost",
                                "DE", "EM", "VitA", "VitD", "VitE", "Memo"};
    const QVariantList stored = s_db->rows(QStringLiteral("SELECT %1 FROM tbFeedNRC WHERE FeedID = ?")
                                               .arg(copied.join(QLatin1Char(','))),
                                           {id})
                                    .value(0);
    ASSERT_EQ(stored.size(), copied.size());
    const std::pair<const char *, const char *> languages[] = {{"English", "Alfalfa meal"},
                                                               {"French", "Farine de luzerne"}};
    for (const auto &l : languages) {
        SCOPED_TRACE(l.first);
        clsGlobal().setLanguage(QString::fromLatin1(l.first));
        ASSERT_EQ(fillFeed(id, QStringLiteral("Ewe winter.rvr")), clsPrintEngine::FillResult::Filled);
        const QVariantMap row = feedRow();
        EXPECT_EQ(row["Desc"].toString(), QString::fromUtf8(l.second));
        EXPECT_EQ(row["LanguageID"].toString(), l.first);
        EXPECT_EQ(row["Filter"].toString(), "Default");
        EXPECT_EQ(row["FeedType"].toString(), "Forage");
        EXPECT_EQ(row["DatabaseName"].toString(), s_db->path());
        EXPECT_EQ(row["UnitFeedQty"].toString(), "Metric");
        EXPECT_FALSE(row["DateCreated"].toString().isEmpty());
        for (int i = 0; i < copied.size(); ++i) {
            const QVariant mine = row.value(copied[i]);
            EXPECT_EQ(isNull(mine), isNull(stored[i])) << copied[i].toStdString();
            if (!isNull(stored[i]) && copied[i] != QLatin1String("Cost"))
                EXPECT_EQ(mine.toString(), stored[i].toString()) << copied[i].toStdString();
        }
    }
}

// Library and user feeds show their origin; a feed of the open ration shows
// the ration's name. Each report replaces the row of the one before, and
// leaves the ration report's tables alone.
TEST_F(FeedReport, FilterShowsWhereTheFeedComesFrom)
{
    reportExec("DELETE FROM Rpt_RationDetail");
    reportExec("INSERT INTO Rpt_RationDetail (\"Desc\") VALUES ('kept')");
    struct Case
    {
        const char *filter, *rationName, *expected;
    };
    const Case cases[] = {
        {"Default", "Ewe winter.rvr", "Default"},
        {"User", "Ewe winter.rvr", "User"},
        {"Ration", "Ewe winter.rvr", "Ewe winter.rvr"},
        {"Ration", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter);
        const qint32 id = storeFeed(*s_db, QString::fromLatin1(c.filter), "Protein", QStringLiteral("From %1").arg(c.filter),
                                    QStringLiteral("De %1").arg(c.filter), {});
        ASSERT_EQ(fillFeed(id, QString::fromLatin1(c.rationName)), clsPrintEngine::FillResult::Filled);
        const QVariantMap row = feedRow();
        EXPECT_EQ(row["Filter"].toString(), c.expected);
        EXPECT_EQ(row["Desc"].toString(), QStringLiteral("From %1").arg(c.filter));
    }
    const auto detail = reportRows("Rpt_RationDetail");
    ASSERT_EQ(detail.size(), 1);
    EXPECT_EQ(detail[0]["Desc"].toString(), "kept");
    EXPECT_TRUE(dialogs.calls().empty());
}

// A feed that cannot be read (no such row, no name in the interface
// language, no feed given, a feed database that does not open) or a row the
// report table refuses: one box, and the previous report's row stays whole;
// the ration's name never lands in its Filter.
TEST_F(FeedReport, FeedThatCannotBeReadChangesNothing)
{
    const qint32 kept = storeFeed(*s_db, "User", "Forage", "Kept", "Gardé", {{"CP", 9.0}});
    const qint32 englishOnly = storeFeed(*s_db, "Ration", "Forage", "English only", "", {});
    const QString missingDb = QDir(QDir::tempPath()).filePath(QStringLiteral("no-such-folder/none.rvd"));
    struct Case
    {
        const char *what;
        std::optional<qint32> feed;
        const char *procedure;  // named in the one box
        std::function<void()> before, after;
    };
    const Case cases[] = {
        {"no such feed", 999999, "TableCreateFeedReport", [] {}, [] {}},
        {"no French name", englishOnly, "TableCreateFeedReport",
         [] { clsGlobal().setLanguage(QStringLiteral("French")); }, [] {}},
        {"no feed given", std::nullopt, "TableCreateFeedReport", [] {}, [] {}},
        {"feed database missing", kept, "Connect", [&] { clsGlobal().setDatabasePathAndName(missingDb); },
         [] { clsGlobal().setDatabasePathAndName(s_db->path()); }},
        {"row refused", kept, "TableCreateFeedReport",
         [] {
             reportExec("CREATE TRIGGER trRefuse BEFORE INSERT ON Rpt_Feed BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
         },
         [] { reportExec("DROP TRIGGER trRefuse"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clsGlobal().setLanguage(QStringLiteral("English"));
        ASSERT_EQ(fillFeed(kept), clsPrintEngine::FillResult::Filled);
        dialogs.clear();
        dialogs.defaultMsgBox(vb::vbIgnore);
        c.before();
        const auto result = fillFeed(c.feed, QStringLiteral("Ewe winter.rvr"));
        c.after();
        EXPECT_EQ(result, clsPrintEngine::FillResult::Failed);
        ASSERT_EQ(dialogs.failureBoxes().size(), 1) << dialogs.failureBoxes().join("\n").toStdString();
        EXPECT_TRUE(dialogs.failureBoxes()[0].contains(QString::fromLatin1(c.procedure)))
            << dialogs.failureBoxes()[0].toStdString();
        const QVariantMap row = feedRow();
        EXPECT_EQ(row["Desc"].toString(), "Kept");
        EXPECT_EQ(row["Filter"].toString(), "User");
        EXPECT_EQ(row["CP"].toDouble(), 9.0);
    }
}

// The feed library window's road: the builder from the panel factory, the
// feed report's name, the feed and the ration's name, Preview; the report
// shows on one page in the one preview window, which a ration report then
// reuses.
TEST_F(FeedReport, PreviewAsTheFeedLibraryAsksForIt)
{
    const qint32 id = storeFeed(*s_db, "User", "Forage", "Grass silage", "Ensilage d'herbe", silage());
    {
        std::unique_ptr<IPrintEngine> engine = mdlPanelFactory::CreatePrintEngine();
        ASSERT_TRUE(engine);
        engine->setReportName(QStringLiteral("Feed.rpt"));
        engine->setFeedID(id);
        engine->setRationName(QString());
        engine->Preview();
    }
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("\n").toStdString();
    frmPrintPreview *w = frmPrintPreview::Current();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->ReportName(), "Feed.rpt");
    EXPECT_EQ(w->CRPreview()->PageCount(), 1);
    EXPECT_EQ(feedRow()["Desc"].toString(), "Grass silage");

    {
        clsPrintEngine engine;
        engine.setReportName(QStringLiteral("RationSheepNRC.rpt"));
        engine.setRation(ration(ewe(), {}, {feed(1, "Forage", 1, 90, 0.2, 0)}));
        engine.Preview();
    }
    EXPECT_EQ(frmPrintPreview::Current(), w);
    EXPECT_EQ(w->ReportName(), "RationSheepNRC.rpt");
    EXPECT_EQ(feedRow()["Desc"].toString(), "Grass silage");
}

// The creation date on the feed report, as the preview shows it, under each
// system locale and language: a system without regional settings writes it
// as the report's language does, so a French report names no English month.
TEST_F(FeedReport, CreationDateUnderEachSystemLocaleAndLanguage)
{
    QVariantMap values = silage();
    values.insert(QStringLiteral("DateCreated"), ruvtest::kCreated.toString(Qt::ISODateWithMs));
    const qint32 id = storeFeed(*s_db, "User", "Forage", "Grass silage", "Ensilage d'herbe", values);
    const QRegularExpression created(QStringLiteral(">(?:Created on|Créé le)</td><td class=\"value\">([^<]*)</td>"));
    for (const ruvtest::DateCase &c : ruvtest::kDateCases) {
        SCOPED_TRACE(ruvtest::describe(c));
        ruvtest::LocaleScope locale{QLocale(QString::fromLatin1(c.system))};
        clsGlobal().setLanguage(QString::fromLatin1(c.language));
        {
            clsPrintEngine engine;
            engine.setReportName(QStringLiteral("Feed.rpt"));
            engine.setFeedID(id);
            engine.Preview();
        }
        ASSERT_NE(frmPrintPreview::Current(), nullptr);
        const auto document = frmPrintPreview::Current()->CRPreview()->document();
        ASSERT_TRUE(document);
        const QRegularExpressionMatch m = created.match(document->Html());
        ASSERT_TRUE(m.hasMatch()) << document->Html().toStdString();
        EXPECT_EQ(m.captured(1), QLatin1String(c.date));
        if (QLatin1String(c.language) == QLatin1String("French"))
            EXPECT_FALSE(ruvtest::namesAnEnglishMonth(m.captured(0)));
    }
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("\n").toStdString();
}

// A published feed and a user feed with a memo, as PDF in both languages
// and both unit systems: names, labels, values on both bases in their units,
// cost, date, memo and database; nothing of the other language; one page.
TEST_F(FeedReport, PdfOfPublishedAndUserFeeds)
{
    const qint32 alfalfa = s_db->feedIdByName(QStringLiteral("Alfalfa meal"));
    const qint32 user = storeFeed(*s_db, "User", "Forage", "Grass silage, June cut", "Ensilage d'herbe, coupe de juin",
                                  silage());
    QTemporaryDir dir;
    const QString shots = qEnvironmentVariable("RUVANTA_REPORT_SHOTS");
    struct Language
    {
        const char *language, *units;
        QLocale locale;
        const char *title, *otherLanguage;
    };
    const Language languages[] = {
        {"English", "Metric", QLocale(QLocale::English, QLocale::Canada), "Feed report", "Matière sèche"},
        {"French", "Metric", QLocale(QLocale::French, QLocale::Canada), "Fiche d'aliment", "Dry matter"},
        {"English", "US", QLocale(QLocale::English, QLocale::UnitedStates), "Feed report", "Matière sèche"},
        {"French", "US", QLocale(QLocale::French, QLocale::France), "Fiche d'aliment", "Dry matter"},
    };
    struct Feed
    {
        const char *key;
        qint32 id;
        const char *english, *french, *sourceEnglish, *sourceFrench;
        double dm, cp, de, vitA;
    };
    const Feed feeds[] = {
        {"published", alfalfa, "Alfalfa meal", "Farine de luzerne", "NRC Feed Library", "Banque d'aliments NRC",
         90.749, 19.513, 2.499, 0},
        {"user", user, "Grass silage, June cut", "Ensilage d'herbe, coupe de juin", "My Feed", "Mes aliments", 35,
         14.2, 2.6, 25000},
    };
    for (const Feed &f : feeds) {
        for (const Language &l : languages) {
            SCOPED_TRACE(std::string(f.key) + " " + l.language + " " + l.units);
            const bool english = QLatin1String(l.language) == QLatin1String("English");
            const bool us = QLatin1String(l.units) == QLatin1String("US");
            clsGlobal().setLanguage(QString::fromLatin1(l.language));
            units(QString::fromLatin1(l.units), QString::fromLatin1(l.units), QString::fromLatin1(l.units));
            QLocale::setDefault(l.locale);
            {
                clsPrintEngine engine;
                engine.setReportName(QStringLiteral("Feed.rpt"));
                engine.setFeedID(f.id);
                engine.Preview();
            }
            ASSERT_NE(frmPrintPreview::Current(), nullptr);
            ReportView *view = frmPrintPreview::Current()->CRPreview();
            ASSERT_TRUE(view->document());
            EXPECT_EQ(view->PageCount(), 1);
            const QString name = QStringLiteral("feed-%1-%2-%3.pdf")
                                     .arg(QString::fromLatin1(f.key), QString::fromLatin1(l.language).toLower(),
                                          QString::fromLatin1(l.units).toLower());
            const QString pdf = shots.isEmpty() ? dir.filePath(name) : QDir(shots).filePath(name);
            dialogs.answerSave(pdf);
            ASSERT_TRUE(view->ExportPdf());

            if (!shots.isEmpty()) {
                frmPrintPreview *w = frmPrintPreview::Current();
                w->resize(1000, 760);
                view->FitWidth();
                QApplication::processEvents();
                w->grab().save(QDir(shots).filePath(name + QStringLiteral(".window.png")));
            }

            const QString text = pdfText(pdf);
            auto has = [&](const QString &s) {
                EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
            };
            auto number = [&](double v, const char *pattern) {
                return spaced(VbFormat::Format(v, QString::fromLatin1(pattern), l.locale));
            };
            has(QString::fromUtf8(l.title));
            has(QString::fromUtf8(english ? f.english : f.french));
            has(QString::fromUtf8(english ? f.sourceEnglish : f.sourceFrench));
            EXPECT_FALSE(text.contains(QString::fromUtf8(l.otherLanguage)));
            has(english ? QStringLiteral("Crude protein") : QStringLiteral("Protéine brute"));
            has(english ? QStringLiteral("Trace Minerals") : QStringLiteral("Oligo-éléments"));
            has(QStringLiteral("%NDF"));
            has(english ? QStringLiteral("%CP") : QStringLiteral("%PB"));
            // Crude protein on both bases; energy per kg or per lb of DM.
            has(number(f.cp, "0.00"));
            has(number(f.cp * f.dm / 100, "0.00"));
            has(number(us ? f.de / kLb : f.de, "0.00"));
            has(us ? QStringLiteral("Mcal/lb") : QStringLiteral("Mcal/kg"));
            has(us ? QStringLiteral("ppm") : QStringLiteral("mg/kg"));
            has(number(f.dm, "0.00") + QStringLiteral(" %"));
            has(QFileInfo(s_db->path()).fileName());
            if (f.vitA > 0)
                has(number(us ? f.vitA / kLb : f.vitA, "#,##0.00"));
            if (f.id == user) {
                const QString perUnit = us ? QStringLiteral("/lb") : QStringLiteral("/kg");
                has(spaced(VbFormat::FormatCurrency(us ? 0.1235 / kLb : 0.1235, l.locale)) + perUnit);
                has(spaced(l.locale.toString(QDate(2023, 6, 14), QLocale::ShortFormat)));
                has(QStringLiteral("3-02-222"));
                EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b8 ?%"))));
                has(QStringLiteral("Second cut from the north field."));
                // Lignin and digestible protein, shares of another nutrient,
                // read the same as fed (9 and 65 at 35 % dry matter).
                auto twice = [&](double v, const QString &unit) {
                    const QString n = QRegularExpression::escape(number(v, "0.00"));
                    const QRegularExpression row(n + QStringLiteral("\\s+") + n + QStringLiteral("\\s+") +
                                                 QRegularExpression::escape(unit));
                    EXPECT_TRUE(text.contains(row)) << row.pattern().toStdString() << "\n" << text.toStdString();
                };
                twice(9.0, QStringLiteral("%NDF"));
                twice(65.0, english ? QStringLiteral("%CP") : QStringLiteral("%PB"));
                has(QStringLiteral("Stored in silo 2 & covered <well>."));
            } else {
                // As in the feed library: no cost, refusal or creation date of its own.
                for (const char *label : {"Memo", "Mémo", "Cost", "Coût", "Refusal", "Refus", "Created on", "Créé le"})
                    EXPECT_FALSE(text.contains(QString::fromUtf8(label))) << label;
            }
        }
    }
    EXPECT_TRUE(dialogs.failureBoxes().isEmpty()) << dialogs.failureBoxes().join("\n").toStdString();
}

} // namespace
