// An expert evaluation end to end: a ration balanced by the engine from
// master-database feeds, evaluated through the main window's entry into the
// report database's expert tables in one transaction, and shown in the
// expert window (offscreen): its report, the introduction, the view switch,
// the adviser list, its place and the adviser kept on closing; a failure in
// the middle leaves the tables as they were and shows nothing. Set
// RUVANTA_EXPERT_SHOTS to a folder to keep PDFs and pictures of the window
// in both languages.
#include "reports/ReportsFixture.h"

#include <QApplication>
#include <algorithm>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QFileInfo>

#include "expert/ExpertTexts.h"
#include "expert/clsExpert.h"
#include "expert/frmExpert.h"
#include "expert/mdlBrivo.h"
#include "expert/mdlCaldex.h"
#include "foundation/ErrorTrap.h"
#include "foundation/mdlHelp.h"
#include "platform/HelpBrowser.h"
#include "foundation/mdlRegistry.h"
#include "platform/ImageCombo.h"
#include "platform/Twips.h"
#include "shared/IExpert.h"
#include "shared/ReportDocument.h"
#include "shared/ReportView.h"
#include "shared/mdlPanelFactory.h"
#include "support/ScreenArea.h"

using namespace rpttest;

namespace {

QStringList column(const QList<QVariantMap> &rows, const QString &name)
{
    QStringList out;
    for (const QVariantMap &r : rows)
        out << r.value(name).toString();
    return out;
}

const char *const kColumns[] = {"Nutrient", "Supply", "Req", "Perc", "Eval", "Comment"};

QStringList cells(const ExpertDetail &d) { return {d.Nutrient, d.Supply, d.Req, d.Perc, d.Eval, d.Comment}; }

QStringList cells(const QVariantMap &row)
{
    QStringList out;
    for (const char *c : kColumns)
        out << row.value(QString::fromLatin1(c)).toString();
    return out;
}

class ExpertWindow : public ReportsTest
{
protected:
    void TearDown() override
    {
        closeWindow();
        QLocale::setDefault(QLocale::system());
    }
    static void closeWindow()
    {
        if (frmExpert *w = frmExpert::Current()) {
            w->close();
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // The main window's way: the registered evaluation, the ration, the
    // adviser of the settings.
    static void evaluate(const std::shared_ptr<clsRationSheep> &r)
    {
        std::unique_ptr<IExpert> expert = mdlPanelFactory::CreateExpert();
        ASSERT_TRUE(expert);
        expert->setRation(r);
        const QString adviser = clsGlobal().Expert();
        if (adviser == QLatin1String("Brivo"))
            expert->CallExpertBrivo();
        else if (adviser == QLatin1String("Caldex"))
            expert->CallExpertCaldex();
    }

    // A ration the engine balances for an animal of the requirement table
    // from grass hay, barley and soybean meal with a fixed limestone; the
    // candidate with the most feeds.
    static std::shared_ptr<clsRationSheep> balanced(const QString &animalID, const QString &stage,
                                                    const QString &weight, const QString &name)
    {
        auto best = mostFeeds(ruvtest::animal(animalID, stage, weight), masterFeed("Cool season grass hay, mid-maturity"),
                              masterFeed("Barley grain, dry, ground"), masterFeed("Soybean meal, solvent 48CP"),
                              {masterFeed("Limestone", 0.01)});
        EXPECT_TRUE(best);
        if (best)
            best->setRationName(name);
        return best;
    }

    static std::shared_ptr<clsRationSheep> named(const QString &name)
    {
        auto r = balancedRation();
        EXPECT_TRUE(r);
        if (r)
            r->setRationName(name);
        return r;
    }
};

// The empty text is stored as such, never as a null: an empty name, and
// the labels of a language without texts. Only a final ".rvr" leaves a name.
TEST_F(ExpertWindow, EmptyNamesAndLabelsAreEmptyTexts)
{
    clsGlobal().setExpert(QStringLiteral("Brivo"));
    const std::pair<const char *, const char *> names[] = {
        {"", ""}, {".rvr", ""}, {"abcd", "abcd"}, {"abcde.rvr", "abcde"}, {"Ewe.RVR", "Ewe"}, {"ewe70", "ewe70"}};
    for (const auto &n : names) {
        evaluate(named(QString::fromLatin1(n.first)));
        const QVariant name = reportRows(QStringLiteral("Rpt_ExpertHeader")).value(0).value("RationName");
        EXPECT_FALSE(name.isNull()) << n.first;
        EXPECT_EQ(name.toString(), n.second) << n.first;
    }

    clsGlobal().setLanguage(QStringLiteral("German"));
    evaluate(named(QStringLiteral("Flock.rvr")));
    const QVariantMap h = reportRows(QStringLiteral("Rpt_ExpertHeader")).value(0);
    for (const char *column : {"Animal", "Stage", "ExpertName"}) {
        EXPECT_FALSE(h.value(column).isNull()) << column;
        EXPECT_EQ(h.value(column).toString(), "") << column;
    }
    const QList<QVariantMap> lines = reportRows(QStringLiteral("Rpt_ExpertDetail"));
    ASSERT_FALSE(lines.isEmpty());
    int rated = 0;
    for (const QVariantMap &line : lines) {
        EXPECT_FALSE(line.value("Nutrient").isNull());
        EXPECT_EQ(line.value("Nutrient").toString(), "");
        // A verdict given has its word, empty in this language.
        if (!line.value("Severity").isNull()) {
            ++rated;
            EXPECT_FALSE(line.value("Eval").isNull());
        }
    }
    EXPECT_GT(rated, 0);
}

// The first adviser on a ewe nursing twins: header and lines in the rules'
// order, as the rules give them; the window shows the report.
TEST_F(ExpertWindow, BrivoEvaluatesABalancedRationEndToEnd)
{
    // A screen with room for the default size (the offscreen one is narrower).
    ruvtest::ScreenArea screen({0, 0, 1920, 1080});
    auto r = named(QStringLiteral("Ewes winter.rvr"));
    ASSERT_TRUE(r);
    clsGlobal().setExpert(QStringLiteral("Brivo"));
    evaluate(r);
    EXPECT_TRUE(dialogs.calls().empty());

    const QList<QVariantMap> header = reportRows(QStringLiteral("Rpt_ExpertHeader"));
    ASSERT_EQ(header.size(), 1);
    const QVariantMap &h = header.first();
    EXPECT_EQ(h.value("Language").toString(), "English");
    EXPECT_EQ(h.value("UnitAnimalWeight").toString(), "Metric");
    EXPECT_EQ(h.value("UnitFeedQty").toString(), "Metric");
    EXPECT_EQ(h.value("RationName").toString(), "Ewes winter");
    EXPECT_EQ(h.value("Animal").toString(), "Ewe");
    EXPECT_EQ(h.value("Stage").toString(), r->Animal()->StageLabel("EarlyLactTwin"));
    EXPECT_EQ(h.value("Weight").toString(), "70");
    EXPECT_EQ(h.value("AdjusterDMI").toString(), "100");
    EXPECT_EQ(h.value("DMI").toString(), QLocale().toString(r->Animal()->DMIAdj(), 'f', 2));
    EXPECT_EQ(h.value("Expert").toString(), "Brivo");
    EXPECT_EQ(h.value("ExpertName").toString(), ExpertTexts::AdviserName("Brivo", "English"));

    // The lines are the rules' lines, in order.
    clsDataProvider db;
    db.setDatabasePathAndName(clsGlobal::RptDatabasePathAndName());
    ASSERT_TRUE(db.Connect());
    const ExpertDetails expected =
        mdlBrivo::Evaluate(*r, mdlBrivo::OpenComments(db, "English"), ExpertSettings::Current());
    db.DiscardCNX();
    const QList<QVariantMap> lines = reportRows(QStringLiteral("Rpt_ExpertDetail"));
    ASSERT_EQ(size_t(lines.size()), expected.size());
    ASSERT_GE(lines.size(), 15);
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(cells(lines[i]), cells(expected[size_t(i)]));
    EXPECT_EQ(column(lines, "Nutrient").mid(0, 7),
              QStringList({"Percentage\r\nof forage", "Energy", "Protein", "Calcium", "Phosphorus", "Ca:P Ratio",
                           "Fiber (ADF)"}));
    // A balanced ration: energy and protein are rated and commented.
    for (int i : {1, 2}) {
        EXPECT_FALSE(lines[i].value("Eval").toString().isEmpty());
        EXPECT_FALSE(lines[i].value("Comment").toString().isEmpty());
    }

    frmExpert *w = frmExpert::Current();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Ewes winter.rvr");
    EXPECT_EQ(w->Expert(), "Brivo");
    EXPECT_EQ(w->property("HelpContextID").toInt(), frmExpert::HelpContextID);
    // F1, as a user presses it, opens the expert window's help page.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w->windowHandle(), Qt::Key_F1);
    ASSERT_NE(mdlHelp::HelpWindow(), nullptr);
    EXPECT_TRUE(mdlHelp::HelpWindow()->isVisible());
    EXPECT_EQ(QFileInfo(mdlHelp::HelpWindow()->source().toLocalFile()).fileName(), "5.html");
    mdlHelp::HelpWindow()->close();
    EXPECT_TRUE(w->ReportShown());
    EXPECT_FALSE(w->txtWord()->isVisible());
    EXPECT_TRUE(w->cboExpert()->isEnabled());
    EXPECT_EQ(w->cboExpert()->SelectedKey(), "Brivo");
    EXPECT_EQ(w->cboExpert()->ItemCount(), 2);
    EXPECT_EQ(w->cmdAction(0)->text(), "A word from the &expert");
    EXPECT_EQ(w->cmdAction(2)->text(), "E&xit");
    EXPECT_EQ(w->lblWarning()->text(), ExpertTexts::Text("12", "English"));
    EXPECT_EQ(w->lblWarning()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    ASSERT_TRUE(w->crExpert()->document());
    const QString html = w->crExpert()->document()->Html();
    for (const char *text : {"Expert evaluation", "Ewes winter", "Calcium", "Percentage<br/>of forage"})
        EXPECT_TRUE(html.contains(QString::fromLatin1(text))) << text;
    // The default size, in twips.
    EXPECT_NEAR(Twips::FromPixelsX(w->width()), frmExpert::DefaultWidth, 30);
    EXPECT_NEAR(Twips::FromPixelsY(w->height()), frmExpert::DefaultHeight, 30);
}

// The view switch, the adviser list re-evaluating the ration shown, and
// closing with Escape, which keeps the place and the adviser.
TEST_F(ExpertWindow, ViewSwitchAdviserListAndClosing)
{
    auto r = named(QStringLiteral("Flock.rvr"));
    ASSERT_TRUE(r);
    evaluate(r);
    frmExpert *w = frmExpert::Current();
    ASSERT_NE(w, nullptr);

    w->cmdAction(0)->click();
    EXPECT_FALSE(w->ReportShown());
    EXPECT_TRUE(w->txtWord()->isVisible());
    EXPECT_FALSE(w->cboExpert()->isEnabled());
    EXPECT_EQ(w->cmdAction(0)->text(), "E&valuation");
    EXPECT_EQ(w->txtWord()->toPlainText(), frmExpert::LoadBrivoEN());
    w->cmdAction(0)->click();
    EXPECT_TRUE(w->ReportShown());
    EXPECT_FALSE(w->txtWord()->isVisible());
    EXPECT_TRUE(w->cboExpert()->isEnabled());
    EXPECT_EQ(w->cmdAction(0)->text(), "A word from the &expert");

    // Picking the adviser shown evaluates the ration again: the tables are
    // written anew.
    reportExec(QStringLiteral("INSERT INTO Rpt_ExpertDetail (Nutrient) VALUES (?)"), {QStringLiteral("stale")});
    w->cboExpert()->SelectKey(QStringLiteral("Brivo"));
    w->cboExpert_Click();
    EXPECT_FALSE(column(reportRows(QStringLiteral("Rpt_ExpertDetail")), "Nutrient").contains("stale"));
    EXPECT_EQ(frmExpert::Current(), w);
    EXPECT_EQ(w->Ration(), r);

    // Escape released anywhere in the window closes it, and the window's
    // place is stored again.
    const QString section = QStringLiteral("FormPositions\\frmExpert");
    mdlRegistry::SaveRegValue(clsGlobal::AppName(), section, QStringLiteral("Width"), QStringLiteral("1"));
    clsGlobal().setExpert(QStringLiteral("Caldex"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w->cmdAction(0), &press);
    QApplication::sendEvent(w->cmdAction(0), &release);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmExpert::Current(), nullptr);
    EXPECT_EQ(clsGlobal().Expert(), "Brivo");
    EXPECT_NE(mdlRegistry::GetRegValue(clsGlobal::AppName(), section, QStringLiteral("Width")), "1");
}

// A failure in the middle of an evaluation (the database refuses a line)
// rolls the whole evaluation back: the tables hold the previous report,
// the failure is reported once and no window shows. Retry runs the whole
// evaluation again.
TEST_F(ExpertWindow, FailureMidEvaluationLeavesTheTablesAsTheyWere)
{
    auto first = named(QStringLiteral("First.rvr"));
    ASSERT_TRUE(first);
    evaluate(first);
    closeWindow();
    const QList<QVariantMap> header = reportRows(QStringLiteral("Rpt_ExpertHeader"));
    const QList<QVariantMap> lines = reportRows(QStringLiteral("Rpt_ExpertDetail"));
    ASSERT_FALSE(lines.isEmpty());

    reportExec(QStringLiteral("CREATE TRIGGER refuse_calcium BEFORE INSERT ON Rpt_ExpertDetail "
                              "WHEN NEW.Nutrient = 'Calcium' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    auto second = named(QStringLiteral("Second.rvr"));
    dialogs.answerMsgBox(ErrorTrap::Ignore);
    evaluate(second);
    EXPECT_EQ(dialogs.failureBoxes().size(), 1);
    EXPECT_EQ(reportRows(QStringLiteral("Rpt_ExpertHeader")), header);
    EXPECT_EQ(reportRows(QStringLiteral("Rpt_ExpertDetail")), lines);
    EXPECT_EQ(frmExpert::Current(), nullptr);

    // Retry after the cause is gone: one box, the new report, the window.
    dialogs.clear();
    dialogs.onMsgBox([](const ruvtest::ScriptedDialogs::Call &) {
        reportExec(QStringLiteral("DROP TRIGGER refuse_calcium"));
        return ErrorTrap::Retry;
    });
    evaluate(second);
    EXPECT_EQ(dialogs.failureBoxes().size(), 1);
    EXPECT_EQ(reportRows(QStringLiteral("Rpt_ExpertHeader")).value(0).value("RationName").toString(), "Second");
    ASSERT_NE(frmExpert::Current(), nullptr);
    EXPECT_EQ(frmExpert::Current()->windowTitle(), "Second.rvr");
}

// A minimised window comes back for a new evaluation; a second evaluation
// reuses the window.
TEST_F(ExpertWindow, ReusedAndRestored)
{
    auto r = named(QStringLiteral("Again.rvr"));
    ASSERT_TRUE(r);
    evaluate(r);
    frmExpert *w = frmExpert::Current();
    ASSERT_NE(w, nullptr);
    w->showMinimized();
    QApplication::processEvents();
    evaluate(r);
    EXPECT_EQ(frmExpert::Current(), w);
    EXPECT_FALSE(w->isMinimized());
    EXPECT_TRUE(w->isVisible());
}

// The layout: the viewer fills the window but a strip at the foot, where
// the warning, the list and the two buttons sit on one line, the exit
// button 100 twips in from the viewer's right edge. A window too small
// for the viewer leaves it where it was.
TEST_F(ExpertWindow, Layout)
{
    auto r = named(QStringLiteral("Layout.rvr"));
    ASSERT_TRUE(r);
    evaluate(r);
    frmExpert *w = frmExpert::Current();
    ASSERT_NE(w, nullptr);
    const QRect viewer = w->crExpert()->geometry();
    EXPECT_NEAR(Twips::FromPixelsY(w->height() - viewer.bottom() - 1), 1080, 30);
    QWidget *list = w->cboExpert();
    QWidget *switchButton = w->cmdAction(0);
    QWidget *exitButton = w->cmdAction(2);
    EXPECT_EQ(list->y(), switchButton->y());
    EXPECT_EQ(list->y(), exitButton->y());
    EXPECT_NEAR(Twips::FromPixelsY(w->height() - list->y()), 500, 30);
    EXPECT_LT(list->geometry().right(), switchButton->x());
    EXPECT_LT(switchButton->geometry().right(), exitButton->x());
    EXPECT_NEAR(Twips::FromPixelsX(viewer.right() - exitButton->geometry().right()), 100, 30);
    EXPECT_GT(w->lblWarning()->y(), viewer.bottom());

    w->resize(Twips::ToPixelsX(2000), Twips::ToPixelsY(900));
    QApplication::processEvents();
    EXPECT_EQ(w->crExpert()->geometry(), viewer);
}

// The second adviser on a ewe at maintenance and on a finishing lamb,
// through the main window's entry: the lines are the items' lines for that
// animal and stage, in order; the header names the adviser.
TEST_F(ExpertWindow, CaldexEvaluatesBalancedRationsEndToEnd)
{
    struct Case
    {
        const char *animal, *stage, *weight;
    };
    const Case cases[] = {{"Ewe", "Maint", "W70"}, {"Lamb", "Finishing", "W30"}};
    clsGlobal().setExpert(QStringLiteral("Caldex"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.animal);
        auto r = balanced(c.animal, c.stage, c.weight, QStringLiteral("%1.rvr").arg(QLatin1String(c.animal)));
        ASSERT_TRUE(r);
        evaluate(r);
        EXPECT_TRUE(dialogs.calls().empty());
        const QList<QVariantMap> header = reportRows(QStringLiteral("Rpt_ExpertHeader"));
        ASSERT_EQ(header.size(), 1);
        EXPECT_EQ(header[0].value("Expert").toString(), "Caldex");
        EXPECT_EQ(header[0].value("ExpertName").toString(), ExpertTexts::AdviserName("Caldex", "English"));

        clsDataProvider db;
        db.setDatabasePathAndName(clsGlobal::RptDatabasePathAndName());
        ASSERT_TRUE(db.Connect());
        const mdlCaldex::Comments comments = mdlCaldex::OpenComments(db, "English", c.animal, c.stage);
        db.DiscardCNX();
        const ExpertDetails expected = mdlCaldex::Evaluate(*r, comments, ExpertSettings::Current());
        const QList<QVariantMap> lines = reportRows(QStringLiteral("Rpt_ExpertDetail"));
        ASSERT_EQ(size_t(lines.size()), expected.size());
        for (int i = 0; i < lines.size(); ++i)
            EXPECT_EQ(cells(lines[i]), cells(expected[size_t(i)]));
        // A balanced ration passes the gate: energy, protein, the minerals
        // the feeds carry, in item order; energy and protein rated with the
        // comment written for this animal and stage.
        const QStringList headings = column(lines, "Nutrient");
        ASSERT_GE(headings.size(), 8);
        EXPECT_EQ(headings.mid(0, 5), QStringList({"Energy", "Protein", "Calcium", "Phosphorus", "Ca:P Ratio"}));
        QStringList inOrder;
        for (const mdlCaldex::Item &item : mdlCaldex::Items()) {
            const QString h = mdlCaldex::GetLabel(item.heading, "English");
            if (headings.contains(h))
                inOrder << h;
        }
        EXPECT_EQ(inOrder, headings);
        for (int i : {0, 1}) {
            EXPECT_FALSE(lines[i].value("Eval").toString().isEmpty());
            EXPECT_TRUE(std::find(comments.value(i + 1).cbegin(), comments.value(i + 1).cend(),
                                  lines[i].value("Comment").toString()) != comments.value(i + 1).cend());
        }
        frmExpert *w = frmExpert::Current();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Expert(), "Caldex");
        EXPECT_EQ(w->cboExpert()->SelectedKey(), "Caldex");
        EXPECT_EQ(w->txtWord()->toPlainText(), frmExpert::LoadCaldexEN());
    }
}

// The adviser list: picking the other adviser evaluates the same ration
// again, with that adviser's report and introduction; closing then makes
// that adviser the one the Expert tool uses.
TEST_F(ExpertWindow, AdviserListSwitchesAdviser)
{
    auto r = named(QStringLiteral("Switch.rvr"));
    ASSERT_TRUE(r);
    clsGlobal().setExpert(QStringLiteral("Brivo"));
    evaluate(r);
    frmExpert *w = frmExpert::Current();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtWord()->toPlainText(), frmExpert::LoadBrivoEN());
    w->cboExpert()->SelectKey(QStringLiteral("Caldex"));
    w->cboExpert_Click();
    EXPECT_EQ(frmExpert::Current(), w);
    EXPECT_EQ(w->Expert(), "Caldex");
    EXPECT_EQ(w->txtWord()->toPlainText(), frmExpert::LoadCaldexEN());
    EXPECT_EQ(reportRows(QStringLiteral("Rpt_ExpertHeader")).value(0).value("Expert").toString(), "Caldex");
    EXPECT_EQ(column(reportRows(QStringLiteral("Rpt_ExpertDetail")), "Nutrient").value(0), "Energy");
    ASSERT_TRUE(w->crExpert()->document());
    EXPECT_TRUE(w->crExpert()->document()->Html().contains(ExpertTexts::AdviserName("Caldex", "English").toHtmlEscaped()));
    w->cmdAction(2)->click();
    QApplication::processEvents();
    EXPECT_EQ(clsGlobal().Expert(), "Caldex");
}

// The window's texts: both languages, the warning spelled right, the
// introductions with their contact blocks, nothing for another language.
TEST(ExpertWindowTexts, BothLanguages)
{
    ASSERT_TRUE(ExpertTexts::Loaded());
    for (const char *language : {"English", "French"}) {
        SCOPED_TRACE(language);
        for (int id : {1, 2, 3, 4, 5, 12})
            EXPECT_FALSE(frmExpert::ResGet(id, language).isEmpty()) << id;
        for (const char *adviser : {"Brivo", "Caldex"})
            EXPECT_TRUE(ExpertTexts::Introduction(adviser, language).contains("@example.org")) << adviser;
        EXPECT_EQ(frmExpert::ResGet(13, language), "");
    }
    EXPECT_EQ(frmExpert::ResGet(12, "German"), "");
    EXPECT_EQ(frmExpert::ResGet(1, "French"), "Un mot de l'&expert");
    EXPECT_TRUE(frmExpert::ResGet(12, "English").contains("extension specialist"));
    EXPECT_FALSE(frmExpert::ResGet(12, "English").contains("extention"));
    EXPECT_TRUE(frmExpert::ResGet(12, "French").startsWith("AVERTISSEMENT"));
    EXPECT_EQ(frmExpert::LoadBrivoFR(), ExpertTexts::Introduction("Brivo", "French"));

    // The second adviser's introduction: heading, three paragraphs, then
    // thirteen sections, each after a line of 25 hyphens and a blank line;
    // the English text ends with a line break, the French one without.
    const QString separator = QStringLiteral("- ").repeated(24) + QStringLiteral("-");
    for (const QString &text : {frmExpert::LoadCaldexEN(), frmExpert::LoadCaldexFR()}) {
        EXPECT_EQ(text.count("\n" + separator + "\n\n"), 13);
        const QString intro = text.left(text.indexOf(separator));
        EXPECT_EQ(intro.trimmed().split("\n\n").size(), 4);  // heading and three paragraphs
    }
    EXPECT_TRUE(frmExpert::LoadCaldexEN().endsWith("\n"));
    EXPECT_FALSE(frmExpert::LoadCaldexFR().endsWith("\n"));
    EXPECT_FALSE(frmExpert::LoadBrivoEN().endsWith("\n"));
}

// Reports of both languages and unit systems, as PDF and as pictures of
// the window, kept when RUVANTA_EXPERT_SHOTS names a folder.
TEST_F(ExpertWindow, ReportsInBothLanguages)
{
    struct Adviser
    {
        const char *key;
        const char *tag;
        std::shared_ptr<clsRationSheep> ration;
    };
    // The second adviser also on a ration with more dry matter than a 50 kg
    // ewe at maintenance can eat (2.5 kg).
    const Adviser advisers[] = {
        {"Brivo", "brivo", named(QStringLiteral("Ewes winter.rvr"))},
        {"Caldex", "caldex", balanced("Lamb", "Finishing", "W30", QStringLiteral("Finishing lambs.rvr"))},
        {"Caldex", "caldex-gate", ration(ewe(), {}, {feed(1, "Forage", 2.8, 88, 0.2, 0)}, 2.8, "Too much hay.rvr")},
    };
    QTemporaryDir dir;
    const QString shots = qEnvironmentVariable("RUVANTA_EXPERT_SHOTS");
    struct Case
    {
        const char *language, *units;
        QLocale locale;
        const char *title;
    };
    const Case cases[] = {
        {"English", "Metric", QLocale(QLocale::English, QLocale::Canada), "Expert evaluation"},
        {"French", "Metric", QLocale(QLocale::French, QLocale::Canada), "Évaluation de l'expert-conseil"},
        {"English", "US", QLocale(QLocale::English, QLocale::UnitedStates), "Expert evaluation"},
        {"French", "US", QLocale(QLocale::French, QLocale::France), "Évaluation de l'expert-conseil"},
    };
    std::vector<std::pair<const Adviser *, const Case *>> runs;
    for (const Adviser &a : advisers)
        for (const Case &c : cases)
            runs.emplace_back(&a, &c);
    for (const auto &run : runs) {
        const Adviser &a = *run.first;
        const Case &c = *run.second;
        SCOPED_TRACE(std::string(a.key) + " " + c.language + " " + c.units);
        ASSERT_TRUE(a.ration);
        clsGlobal().setLanguage(QString::fromLatin1(c.language));
        units(QString::fromLatin1(c.units), QString::fromLatin1(c.units), QString::fromLatin1(c.units));
        QLocale::setDefault(c.locale);
        closeWindow();
        clsGlobal().setExpert(QString::fromLatin1(a.key));
        evaluate(a.ration);
        frmExpert *w = frmExpert::Current();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->crExpert()->document());
        const QString html = w->crExpert()->document()->Html();
        EXPECT_TRUE(html.contains(QString::fromUtf8(c.title).toHtmlEscaped()));
        EXPECT_TRUE(html.contains(ExpertTexts::AdviserName(a.key, c.language).toHtmlEscaped()));
        const QString stem = QStringLiteral("expert-%1-%2-%3")
                                 .arg(QString::fromLatin1(a.tag), QString::fromLatin1(c.language).toLower(),
                                      QString::fromLatin1(c.units).toLower());
        const QString folder = shots.isEmpty() ? dir.path() : shots;
        w->crExpert()->document()->ExportPdf(QDir(folder).filePath(stem + ".pdf"), ReportDocument::DefaultPageLayout(c.locale));
        EXPECT_TRUE(QFileInfo(QDir(folder).filePath(stem + ".pdf")).size() > 1000);
        if (!shots.isEmpty()) {
            w->grab().save(QDir(shots).filePath(stem + "-window.png"));
            w->cmdAction(0)->click();
            w->grab().save(QDir(shots).filePath(stem + "-word.png"));
            w->cmdAction(0)->click();
        }
    }
}

} // namespace
