// The ration report's tables as the report builder fills them, without any
// window: the feed lines, the header row with its unit groups, the one
// transaction, and what is left when filling fails.
#include "ReportsFixture.h"

#include <QDate>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "platform/VbFormat.h"
#include "reports/clsPrintEngine.h"
#include "reports/frmPrintPreview.h"
#include "support/DateCases.h"
#include "support/LocaleScope.h"

using namespace rpttest;

namespace {

constexpr double kLb = 2.20462262184878;
constexpr double kOz = 0.0352739907229404;

clsPrintEngine::FillResult fill(const std::shared_ptr<clsRationSheep> &r,
                                const QString &name = QStringLiteral("RationSheepNRC.rpt"))
{
    clsPrintEngine engine;
    engine.setReportName(name);
    engine.setRation(r);
    return engine.FillReportTables();
}

bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }

class ReportTables : public ReportsTest
{
};

// One feed line in both unit systems: quantities follow the feed unit, the
// daily cost is never converted, the as-fed quantity itself is not written.
TEST_F(ReportTables, FeedLineWorkedValues)
{
    struct Case
    {
        const char *unit;
        qint16 refusal;
        double qtyDM, refusalQty, refusalAdj;
    };
    const Case cases[] = {
        {"Metric", 10, 1.8, 0.2, 2.2},
        {"US", 10, 3.9683207193278043, 0.44092452436975604, 4.850169768067317},
        {"Metric", 0, 1.8, 0.0, 2.0},
    };
    const QLocale enUS(QLocale::English, QLocale::UnitedStates);
    ruvtest::LocaleScope locale(enUS);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " refusal " + std::to_string(c.refusal));
        units("Metric", QString::fromLatin1(c.unit), "Metric");
        auto a = feed(7, "Forage", 1.8, 90, 0.25, c.refusal, 0.6);
        ASSERT_EQ(fill(ration(ewe(), {}, {a})), clsPrintEngine::FillResult::Filled);
        const auto rows = reportRows("Rpt_RationDetail");
        ASSERT_EQ(rows.size(), 1);
        const QVariantMap &r = rows[0];
        EXPECT_EQ(r["Desc"].toString(), "Feed 7");
        EXPECT_DOUBLE_EQ(r["PropIntake"].toDouble(), 0.6);
        EXPECT_DOUBLE_EQ(r["DMPerc"].toDouble(), 90);
        EXPECT_EQ(r["FeedType"].toString(), "Forage");
        EXPECT_EQ(r["DateCreated"].toString(), enUS.toString(QDate(2014, 11, 18), QLocale::ShortFormat));
        EXPECT_DOUBLE_EQ(r["Cost"].toDouble(), 0.5);
        EXPECT_DOUBLE_EQ(r["QtyDM"].toDouble(), c.qtyDM);
        EXPECT_DOUBLE_EQ(r["Refusal"].toDouble(), c.refusalQty);
        EXPECT_DOUBLE_EQ(r["RefusalAdj"].toDouble(), c.refusalAdj);
        EXPECT_FALSE(r.contains("QtyTQS"));
    }
    EXPECT_TRUE(dialogs.calls().empty());
}

// A feed line's creation date under each system locale and language: a
// system without regional settings writes it as the interface language
// does, so a French report names no English month.
TEST_F(ReportTables, FeedLineDateUnderEachSystemLocaleAndLanguage)
{
    auto a = feed(7, "Forage", 1.8, 90, 0.25, 0);
    a->setDateCreated(ruvtest::kCreated);
    const auto r = ration(ewe(), {}, {a});
    for (const ruvtest::DateCase &c : ruvtest::kDateCases) {
        SCOPED_TRACE(ruvtest::describe(c));
        ruvtest::LocaleScope locale{QLocale(QString::fromLatin1(c.system))};
        clsGlobal().setLanguage(QString::fromLatin1(c.language));
        ASSERT_EQ(fill(r), clsPrintEngine::FillResult::Filled);
        const auto rows = reportRows("Rpt_RationDetail");
        ASSERT_EQ(rows.size(), 1);
        const QString date = rows[0]["DateCreated"].toString();
        EXPECT_EQ(date, QLatin1String(c.date));
        if (QLatin1String(c.language) == QLatin1String("French"))
            EXPECT_FALSE(ruvtest::namesAnEnglishMonth(date));
    }
    EXPECT_TRUE(dialogs.calls().empty());
}

// Fixed feeds first, then floating ones, each in its dictionary's order; the
// names in the interface language.
TEST_F(ReportTables, FeedLinesInOrderAndLanguage)
{
    auto a = feed(1, "Forage", 0.5, 90, 0.2, 0);
    auto b = feed(2, "Energy", 0.6, 88, 0.3, 0);
    auto c = feed(3, "Protein", 0.2, 89, 0.5, 0);
    struct Case
    {
        const char *language;
        std::shared_ptr<clsRationSheep> ration;
        QStringList names;
    };
    const Case cases[] = {
        {"English", ration(ewe(), {a}, {b, c}), {"Feed 1", "Feed 2", "Feed 3"}},
        {"French", ration(ewe(), {a}, {b, c}), {"Aliment 1", "Aliment 2", "Aliment 3"}},
        {"English", ration(ewe(), {}, {c, b}), {"Feed 3", "Feed 2"}},
        {"English", ration(ewe(), {}, {}), {}},
    };
    for (const Case &k : cases) {
        clsGlobal().setLanguage(QString::fromLatin1(k.language));
        ASSERT_EQ(fill(k.ration), clsPrintEngine::FillResult::Filled);
        QStringList names;
        for (const QVariantMap &r : reportRows("Rpt_RationDetail"))
            names << r["Desc"].toString();
        EXPECT_EQ(names, k.names) << k.language;
    }
}

// A feed without dry matter has no as-fed quantity: its as-fed columns and
// the ration's as-fed total stay empty, and nothing is reported.
TEST_F(ReportTables, NoDryMatterLeavesAsFedColumnsEmpty)
{
    auto wet = feed(4, "Forage", 0.8, 0, 0.2, 10);
    auto dry = feed(5, "Energy", 0.5, 88, 0.3, 0);
    ASSERT_EQ(fill(ration(ewe(), {wet}, {dry})), clsPrintEngine::FillResult::Filled);
    const auto rows = reportRows("Rpt_RationDetail");
    ASSERT_EQ(rows.size(), 2);
    for (const char *col : {"Cost", "Refusal", "RefusalAdj"})
        EXPECT_TRUE(isNull(rows[0][col])) << col;
    EXPECT_DOUBLE_EQ(rows[0]["QtyDM"].toDouble(), 0.8);
    EXPECT_FALSE(isNull(rows[1]["Cost"]));
    EXPECT_TRUE(isNull(reportRows("Rpt_RationHeader")[0]["IntakeTQS"]));
    EXPECT_TRUE(dialogs.calls().empty());
}

// The header's identification, intake and animal columns by unit setting,
// each group following its own setting.
TEST_F(ReportTables, HeaderWorkedValues)
{
    struct Case
    {
        const char *weight, *feedQty;
        const char *weightText, *adgText;
        double intake, dmi;  // factor applied to kilograms
    };
    const Case cases[] = {
        {"Metric", "Metric", "50", "150.0", 1, 1},
        {"US", "US", "110", "5.3", kLb, kLb},
        {"US", "Metric", "110", "5.3", 1, 1},
        {"Metric", "US", "50", "150.0", kLb, kLb},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.weight) + "/" + c.feedQty);
        units(QString::fromLatin1(c.weight), QString::fromLatin1(c.feedQty), "Metric");
        auto f = feed(1, "Forage", 1.5, 90, 0.2, 0, 1.0);
        ASSERT_EQ(fill(ration(ewe("150"), {}, {f}, 1.5, "Ewe winter.rvr")), clsPrintEngine::FillResult::Filled);
        const auto rows = reportRows("Rpt_RationHeader");
        ASSERT_EQ(rows.size(), 1);
        const QVariantMap &h = rows[0];
        EXPECT_EQ(h["Language"].toString(), "English");
        EXPECT_EQ(h["UnitAnimalWeight"].toString(), c.weight);
        EXPECT_EQ(h["UnitFeedQty"].toString(), c.feedQty);
        EXPECT_EQ(h["UnitNutrientQty"].toString(), "Metric");
        EXPECT_EQ(h["RationName"].toString(), "Ewe winter");
        EXPECT_EQ(h["Animal"].toString(), "Ewe");
        EXPECT_EQ(h["Stage"].toString(), clsNRCSheep().StageLabel("Maint"));
        EXPECT_EQ(h["PercBodyWeight"].toString(), VbFormat::Format(3.0, "0.0"));
        EXPECT_EQ(h["Weight"].toString(), c.weightText);
        EXPECT_EQ(h["ADG"].toString(), VbFormat::Format(VbFormat::CDbl(c.adgText), "0.0"));
        EXPECT_DOUBLE_EQ(h["Intake"].toDouble(), 1.5 * c.intake);
        EXPECT_DOUBLE_EQ(h["IntakeTQS"].toDouble(), 1.5 / (90 / 100.0) * c.intake);
        EXPECT_DOUBLE_EQ(h["DMI"].toDouble(), 1.0 * c.dmi);
        for (const char *adj : {"AdjusterDMI", "AdjusterE", "AdjusterP"})
            EXPECT_EQ(h[adj].toInt(), 100) << adj;
    }
}

TEST_F(ReportTables, RationNameLosesItsExtension)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Ewe winter.rvr", "Ewe winter"}, {"a.rvr", "a"}, {".rvr", ""}, {"", ""}, {"ab", "ab"},
        {"abcd", "abcd"}, {"abcde.rvr", "abcde"}, {"ewe70", "ewe70"}, {"Ewe.RVR", "Ewe"}, {"a.b", "a.b"},
    };
    for (const auto &c : cases) {
        auto f = feed(1, "Forage", 1.0, 90, 0.2, 0);
        ASSERT_EQ(fill(ration(ewe(), {}, {f}, 1.0, QString::fromLatin1(c.first))), clsPrintEngine::FillResult::Filled);
        EXPECT_EQ(reportRows("Rpt_RationHeader")[0]["RationName"].toString(), c.second) << c.first;
        // The empty text, not a null.
        EXPECT_FALSE(reportRows("Rpt_RationHeader")[0]["RationName"].isNull()) << c.first;
    }
}

// A language without texts gives empty labels and names, stored as the
// empty text rather than null.
TEST_F(ReportTables, LabelsOfAnUnknownLanguageAreEmptyTexts)
{
    clsGlobal().setLanguage("German");
    auto f = feed(1, "Forage", 1.0, 90, 0.2, 0);
    ASSERT_EQ(fill(ration(ewe(), {}, {f}, 1.0, QString())), clsPrintEngine::FillResult::Filled);
    const QVariantMap h = reportRows("Rpt_RationHeader").value(0);
    EXPECT_EQ(h["Language"].toString(), "German");
    for (const char *column : {"RationName", "Animal", "Stage"}) {
        EXPECT_FALSE(h[column].isNull()) << column;
        EXPECT_EQ(h[column].toString(), "") << column;
    }
    const QVariantMap d = reportRows("Rpt_RationDetail").value(0);
    EXPECT_FALSE(d["Desc"].isNull());
    EXPECT_EQ(d["Desc"].toString(), "");
}

// Supplies and requirements: grams and milligrams become ounces under US,
// energy, vitamins, the Ca:P ratio and starch never change; the energy and
// protein adjusters act on ReqEM and ReqCP, never on ReqDE.
TEST_F(ReportTables, NutrientColumnsByUnitSystem)
{
    clsGlobal().setAdjuster("E", "Ewe", "Maint", 110);
    clsGlobal().setAdjuster("P", "Ewe", "Maint", 90);
    auto f = feed(1, "Forage", 1.0, 90, 0.2, 0, 1.0);
    f->setCa(1.0);   // 10 g/d
    f->setP(0.5);    // 5 g/d
    f->setCo(10.0);  // 10 mg/d
    f->setDE(2.5);
    f->setEM(2.1);
    f->setVitA(3000);
    f->setStarch(20);
    for (const char *system : {"Metric", "US"}) {
        SCOPED_TRACE(system);
        units("Metric", "Metric", QString::fromLatin1(system));
        auto r = ration(ewe(), {}, {f}, 1.0);
        ASSERT_EQ(fill(r), clsPrintEngine::FillResult::Filled);
        const QVariantMap h = reportRows("Rpt_RationHeader")[0];
        const bool us = QLatin1String(system) == QLatin1String("US");
        const double g = us ? kOz : 1;
        const double mg = us ? 1.0 / 1000 * kOz : 1;
        EXPECT_DOUBLE_EQ(h["SumCa"].toDouble(), us ? 10 * kOz : 10.0);
        EXPECT_DOUBLE_EQ(h["SumCo"].toDouble(), us ? 10.0 / 1000 * kOz : 10.0);
        EXPECT_DOUBLE_EQ(h["SumP"].toDouble(), 5 * g);
        EXPECT_DOUBLE_EQ(h["SumDE"].toDouble(), 2.5);
        EXPECT_DOUBLE_EQ(h["SumEM"].toDouble(), 2.1);
        EXPECT_DOUBLE_EQ(h["SumVitA"].toDouble(), 3000);
        EXPECT_DOUBLE_EQ(h["SumCaP"].toDouble(), 2.0);
        EXPECT_DOUBLE_EQ(h["SumStarch"].toDouble(), 20);
        // The ewe's table values: DE 2.4, EM 2.0, CP 95, Ca 2.0; intake 1.0.
        EXPECT_DOUBLE_EQ(h["ReqDE"].toDouble(), 2.4);
        EXPECT_DOUBLE_EQ(h["ReqEM"].toDouble(), 2.0 * 110 / 100);
        EXPECT_DOUBLE_EQ(h["ReqCP"].toDouble(), *r->Animal()->PAdj() * g);
        EXPECT_DOUBLE_EQ(h["ReqCa"].toDouble(), *r->Animal()->Ca(1) * g);
        EXPECT_DOUBLE_EQ(h["ReqCaTox"].toDouble(), *r->Animal()->Ca(3) * g);
        EXPECT_DOUBLE_EQ(h["ReqCoTox"].toDouble(), *r->Animal()->Co(3) * mg);
        EXPECT_DOUBLE_EQ(h["ReqMoTox"].toDouble(), *r->Animal()->Mo(3) * mg);
        EXPECT_DOUBLE_EQ(h["ReqVitA"].toDouble(), 2350);
        EXPECT_DOUBLE_EQ(h["ReqVitDMin"].toDouble(), 275);
        EXPECT_DOUBLE_EQ(h["ReqVitDMax"].toDouble(), 666);
        EXPECT_EQ(h["AdjusterE"].toInt(), 110);
        EXPECT_EQ(h["AdjusterP"].toInt(), 90);
        // No feed gives these: absent, not 0.
        for (const char *col : {"SumMg", "SumZn", "SumVitE", "SumDP", "SumTDN"})
            EXPECT_TRUE(isNull(h[col])) << col;
    }
}

// A unit setting that is neither Metric nor US leaves its group empty.
TEST_F(ReportTables, UnknownUnitSystemLeavesItsGroupEmpty)
{
    units("Imperial", "Imperial", "Imperial");
    auto f = feed(1, "Forage", 1.0, 90, 0.2, 10, 1.0);
    f->setCa(1.0);
    f->setDE(2.5);
    ASSERT_EQ(fill(ration(ewe(), {}, {f})), clsPrintEngine::FillResult::Filled);
    const QVariantMap h = reportRows("Rpt_RationHeader")[0];
    for (const char *col : {"Weight", "ADG", "Intake", "IntakeTQS", "DMI", "SumCa", "ReqCa", "ReqCoTox", "ReqCP"})
        EXPECT_TRUE(isNull(h[col])) << col;
    EXPECT_DOUBLE_EQ(h["SumDE"].toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(h["ReqDE"].toDouble(), 2.4);
    const QVariantMap d = reportRows("Rpt_RationDetail")[0];
    for (const char *col : {"QtyDM", "Refusal", "RefusalAdj"})
        EXPECT_TRUE(isNull(d[col])) << col;
    EXPECT_DOUBLE_EQ(d["Cost"].toDouble(), 1.0 / 0.9 * 0.2);
}

// The header holds exactly the columns a report writes, in their order: no
// column for a level a nutrient lacks.
TEST_F(ReportTables, HeaderColumns)
{
    auto f = feed(1, "Forage", 1.0, 90, 0.2, 0);
    ASSERT_EQ(fill(ration(ewe(), {}, {f})), clsPrintEngine::FillResult::Filled);
    const QStringList cols = reportRows("Rpt_RationHeader")[0].keys();
    EXPECT_EQ(cols.size(), 16 + 31 + 59);
    for (const char *absent : {"ReqPTox", "ReqNaTox", "ReqFeMax", "ReqVitDTox", "ReqCl", "ReqMo", "ReqF", "ReqMoMin"})
        EXPECT_FALSE(cols.contains(QString::fromLatin1(absent))) << absent;
}

// Each ration report replaces the ration tables and leaves the feed
// report's table alone; another name (letter case counts) touches nothing.
TEST_F(ReportTables, ReportsReplaceOnlyTheirOwnTables)
{
    ASSERT_EQ(fill(ration(ewe(), {}, {feed(1, "Forage", 1, 90, 0.2, 0)})), clsPrintEngine::FillResult::Filled);
    reportExec("DELETE FROM Rpt_Feed");
    reportExec("INSERT INTO Rpt_Feed (\"Desc\") VALUES ('kept')");
    ASSERT_EQ(fill(ration(ewe(), {}, {feed(2, "Forage", 1, 90, 0.2, 0), feed(3, "Energy", 1, 90, 0.2, 0)})),
              clsPrintEngine::FillResult::Filled);
    EXPECT_EQ(reportRows("Rpt_RationHeader").size(), 1);
    EXPECT_EQ(reportRows("Rpt_RationDetail").size(), 2);
    EXPECT_EQ(reportRows("Rpt_Feed").size(), 1);

    for (const char *other : {"rationsheepnrc.rpt", "RationSheepNRC", "Other.rpt", ""}) {
        EXPECT_EQ(fill(ration(ewe(), {}, {}), QString::fromLatin1(other)), clsPrintEngine::FillResult::NoTables)
            << other;
        EXPECT_EQ(reportRows("Rpt_RationDetail").size(), 2) << other;
    }
    EXPECT_EQ(reportRows("Rpt_Feed")[0]["Desc"].toString(), "kept");
}

// A failure in the middle of filling (the database refuses the second feed
// line) rolls the whole report back: one box, the tables as they were.
TEST_F(ReportTables, FailureWhileFillingLeavesTheTablesAsTheyWere)
{
    ASSERT_EQ(fill(ration(ewe(), {}, {feed(1, "Forage", 1, 90, 0.2, 0)}, 1.0, "Before.rvr")),
              clsPrintEngine::FillResult::Filled);
    reportExec("CREATE TRIGGER trFail BEFORE INSERT ON Rpt_RationDetail "
               "WHEN (SELECT count(*) FROM Rpt_RationDetail) >= 1 BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    dialogs.answerMsgBox(vb::vbIgnore);
    auto twoFeeds = ration(ewe(), {}, {feed(2, "Forage", 1, 90, 0.2, 0), feed(3, "Energy", 1, 90, 0.2, 0)}, 1.0,
                           "After.rvr");
    {
        clsPrintEngine engine;
        engine.setReportName("RationSheepNRC.rpt");
        engine.setRation(twoFeeds);
        EXPECT_EQ(engine.FillReportTables(), clsPrintEngine::FillResult::Failed);
        EXPECT_FALSE(engine.Connection().InTransaction());
    }
    reportExec("DROP TRIGGER trFail");
    ASSERT_EQ(dialogs.failureBoxes().size(), 1);
    EXPECT_TRUE(dialogs.failureBoxes()[0].contains("TableCreateRationReport"));
    EXPECT_TRUE(dialogs.failureBoxes()[0].contains("disk is full"));
    const auto header = reportRows("Rpt_RationHeader");
    ASSERT_EQ(header.size(), 1);
    EXPECT_EQ(header[0]["RationName"].toString(), "Before");
    const auto detail = reportRows("Rpt_RationDetail");
    ASSERT_EQ(detail.size(), 1);
    EXPECT_EQ(detail[0]["Desc"].toString(), "Feed 1");
}

// Retry runs the whole report again: once the cause is gone it goes through.
TEST_F(ReportTables, RetryFillsTheWholeReportAgain)
{
    reportExec("CREATE TRIGGER trOnce BEFORE INSERT ON Rpt_RationDetail "
               "WHEN NOT EXISTS (SELECT 1 FROM Rpt_Feed WHERE \"Desc\" = 'go') BEGIN SELECT RAISE(ABORT, 'busy'); END");
    reportExec("DELETE FROM Rpt_Feed");
    dialogs.onMsgBox([](const ruvtest::ScriptedDialogs::Call &) {
        reportExec("INSERT INTO Rpt_Feed (\"Desc\") VALUES ('go')");
        return vb::vbRetry;
    });
    const auto result = fill(ration(ewe(), {}, {feed(2, "Forage", 1, 90, 0.2, 0), feed(3, "Energy", 1, 90, 0.2, 0)}));
    reportExec("DROP TRIGGER trOnce");
    EXPECT_EQ(result, clsPrintEngine::FillResult::Filled);
    EXPECT_EQ(dialogs.failureBoxes().size(), 1);
    EXPECT_EQ(reportRows("Rpt_RationHeader").size(), 1);
    EXPECT_EQ(reportRows("Rpt_RationDetail").size(), 2);
}

// A failure shows no report: the preview window is not opened.
TEST_F(ReportTables, PreviewAfterAFailureShowsNothing)
{
    dialogs.answerMsgBox(vb::vbIgnore);
    {
        clsPrintEngine engine;
        engine.setReportName("RationSheepNRC.rpt");  // no ration set
        engine.Preview();
    }
    EXPECT_EQ(dialogs.failureBoxes().size(), 1);
    EXPECT_EQ(frmPrintPreview::Current(), nullptr);
}

} // namespace
