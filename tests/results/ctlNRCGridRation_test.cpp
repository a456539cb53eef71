#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "formulation/FormulationFixture.h"
#include "formulation/clsRationSheep.h"
#include "foundation/clsGlobal.h"
#include "foundation/mdlRegistry.h"
#include "feed_library/frmFeedLibrary.h"
#include "shared/IFeedLibrary.h"
#include "shared/IMainWindow.h"
#include "main_window/frmMain.h"
#include "shared/mdlPanelFactory.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "platform/ToolBarSet.h"
#include "results/ResultsColumnChooser.h"
#include "results/ctlNRCGridRation.h"
#include "support/FeedDbSuite.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

namespace {

// A progress display that can cancel from a given poll on and run a step of
// the test at a given poll (what a click during the display would do).
struct ProgressScript
{
    QString type;
    qint64 max = -1;
    int polls = 0;
    int cancelFromPoll = -1;
    int hookAtPoll = -1;
    std::function<void()> hook;
};

class ScriptedProgress : public IProgress
{
public:
    explicit ScriptedProgress(std::shared_ptr<ProgressScript> s) : m_s(std::move(s)) {}
    void setProgressType(const QString &t) override { m_s->type = t; }
    void setMax(qint64 v) override { m_s->max = v; }
    void Refresh(qint64) override {}
    void Wait() override {}
    void ProcessEvents() override
    {
        ++m_s->polls;
        if (m_s->hook && m_s->polls == m_s->hookAtPoll) {
            auto hook = std::move(m_s->hook);
            m_s->hook = nullptr;
            hook();
        }
    }
    bool Cancel() const override { return m_s->cancelFromPoll > 0 && m_s->polls >= m_s->cancelFromPoll; }

private:
    std::shared_ptr<ProgressScript> m_s;
};

struct LibraryLog
{
    int displays = 0;
    QString feedType, feedKey, rationName;
    bool explicitly = false, rationOpen = true;
};

class RecordingFeedLibrary : public IFeedLibrary
{
public:
    explicit RecordingFeedLibrary(std::shared_ptr<LibraryLog> log) : m_log(std::move(log)) {}
    void setCalledFeedType(const QString &s) override { m_log->feedType = s; }
    void setCalledSelectedFeedKey(const QString &s) override { m_log->feedKey = s; }
    void setCalledExplicitly(bool e) override { m_log->explicitly = e; }
    void setRationIsOpen(bool o) override { m_log->rationOpen = o; }
    void setRationName(const QString &s) override { m_log->rationName = s; }
    void setCaller(IMainWindow *) override {}
    void Display() override { ++m_log->displays; }
    QString SelectedFeedKey() override { return {}; }
    bool IsLoaded() const override { return false; }
    void RefreshFeedList() override {}
    void RefreshOptions() override {}

private:
    std::shared_ptr<LibraryLog> m_log;
};

// Stands in for the main window that holds the panel, with a ration file open.
class HostWindow : public QWidget, public IMainWindow
{
public:
    bool RationIsOpen() const override { return true; }
    QString OpenRationName() const override { return "Spring.rvr"; }
    void HandleRefreshFeed(const QString &, const QString &, const QString &, const QString &) override {}
    void HandleRefreshOptions(const QString &) override {}
};

// Qt's own file dialogs, into which a name is typed as a user types it and
// Enter pressed; a replace question is answered Yes and kept. Every other
// dialog stays scripted.
class TypingFileDialogs : public ruvtest::ScriptedDialogs
{
public:
    QString typed;
    QStringList questions;

    FileDialogResult ShowOpen(const FileDialogOptions &o) override { return typeInto(o, false); }
    FileDialogResult ShowSave(const FileDialogOptions &o) override { return typeInto(o, true); }

private:
    FileDialogResult typeInto(const FileDialogOptions &o, bool save)
    {
        bool typedIn = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal); box && box->isVisible()) {
                questions << box->text();
                box->button(QMessageBox::Yes)->click();
                return;
            }
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            if (typedIn || !dialog || !dialog->isVisible())
                return;
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!edit)
                return;
            typedIn = true;
            edit->selectAll();
            QTest::keyClicks(edit, typed);
            // Pressed from an event of its own: a question the dialog asks
            // then must leave this poll free to answer it.
            QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
        });
        poll.start();
        QtDialogService qt;
        return save ? qt.ShowSave(o) : qt.ShowOpen(o);
    }
};

using namespace formtest;

class ResultsPanel : public ruvtest::FeedDbSuite
{
protected:

    void SetUp() override
    {
        if (!s_db->isValid())
            GTEST_SKIP() << s_db->error().toStdString();
        // A fresh store, still pointing at the temporary feed database.
        ruvtest::TestEnv::clearSettings();
        clsGlobal g;
        g.setDatabasePathAndName(s_db->path());
        g.setLanguage("English");
        g.setUnitFeedQty("Metric");
        g.setUnitNutrientQty("Metric");
        g.setUnitAnimalWeight("Metric");
        panel = std::make_unique<ctlNRCGridRation>();
        script = std::make_shared<ProgressScript>();
        auto s = script;
        panel->setProgressFactory([s] { return std::make_unique<ScriptedProgress>(s); });
    }
    void TearDown() override
    {
        panel.reset();
        mdlPanelFactory::setFeedLibraryCreator({});
    }

    // The candidates of a real balancing: three forages, two energy feeds and
    // a protein feed give 15 rations of one to three feeds.
    RationDictionaryPtr balanced(int count = 15)
    {
        clsNRCEngineSheep e;
        e.setAnimal(formtest::animal(*s_db, "S1", 2, 4, 240));
        e.setForageFlt(candidates({feed(1, "Forage", 1.8, 10), feed(2, "Forage", 1.9, 11), feed(6, "Forage", 2.0, 14)}));
        e.setEnergyFlt(candidates({feed(3, "Energy", 3.0, 9), feed(4, "Energy", 3.1, 10)}));
        e.setProteinFlt(candidates({feed(5, "Protein", 2.8, 45)}));
        e.setPossibleCombo(clsNRCEngineSheep::PossibleCombinations(3, 2, 1));
        e.setProgressFactory([] { return std::make_unique<NullProgress>(); });
        auto all = e.Balance();
        auto out = std::make_shared<RationDictionary>();
        for (const auto &kv : *all)
            if (out->Count() < count)
                out->Add(kv.first, kv.second);
        return out;
    }

    // What the main window does after a balancing.
    void handOver(const RationDictionaryPtr &rations, qint16 nbSelected = 3)
    {
        panel->setRations(rations);
        panel->setFilterNbOfSelectedFeed(nbSelected);
        panel->FilterRationsBackup();
        panel->FilterRations();
        panel->DisplayRations();
    }

    static void noBoundaries()
    {
        clsGlobal().setDeactivateBoundaries(1);
    }

    // The ration heading rows of a grid (its outline nodes).
    static std::vector<int> headings(const FlexGrid &g)
    {
        std::vector<int> rows;
        for (int r = 2; r < g.Rows(); ++r)
            if (g.IsSubtotal(r))
                rows.push_back(r);
        return rows;
    }

    static std::shared_ptr<clsRationSheep> firstOf(const RationDictionary &d) { return d.begin()->second; }
    static std::shared_ptr<clsRationSheep> lastOf(const RationDictionary &d)
    {
        std::shared_ptr<clsRationSheep> last;
        for (const auto &kv : d)
            last = kv.second;
        return last;
    }

    static QString descOf(const FlexGrid &g, int row) { return g.TextMatrix(row, g.ColIndex("Desc")); }

    std::unique_ptr<ctlNRCGridRation> panel;
    std::shared_ptr<ProgressScript> script;
    ruvtest::ScriptedDialogs dialogs;
};

} // namespace

TEST_F(ResultsPanel, ElevenRationsCancelledAtRationK)
{
    auto rations = balanced(11);
    ASSERT_EQ(rations->Count(), 11);
    for (int k : {1, 4, 10}) {
        // Cancel pressed while ration k is written is seen before ration k + 1.
        script->polls = 0;
        script->cancelFromPoll = k + 1;
        panel->setRations(rations);
        panel->DisplayRations();
        EXPECT_EQ(script->type, "Results");
        EXPECT_EQ(script->max, 11);
        for (int g = 1; g <= 6; ++g) {
            const FlexGrid &grid = *panel->gridResult(g);
            const auto heads = headings(grid);
            ASSERT_EQ(int(heads.size()), k) << "grid " << g << " k " << k;
            EXPECT_EQ(descOf(grid, heads.back()), QString("Ration %1").arg(k));
            EXPECT_EQ(descOf(grid, grid.Rows() - 1), "*** CANCELED BY USER ***");
            EXPECT_EQ(grid.Rows(), panel->gridResult(1)->Rows());
            EXPECT_TRUE(grid.Redraw());
        }
        // The rations not shown stay in the set.
        EXPECT_EQ(panel->FilteredRations()->Count(), 11);
    }
    // Cancel pressed during the last ration has no effect.
    script->polls = 0;
    script->cancelFromPoll = 12;
    panel->DisplayRations();
    for (int g = 1; g <= 6; ++g) {
        const FlexGrid &grid = *panel->gridResult(g);
        EXPECT_EQ(headings(grid).size(), 11u);
        EXPECT_NE(descOf(grid, grid.Rows() - 1), "*** CANCELED BY USER ***");
    }
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("\n").toStdString();
}

TEST_F(ResultsPanel, EachRationIsOneBlockOfItsFeedsAndSixRows)
{
    auto rations = balanced(5);
    panel->setRations(rations);
    panel->DisplayRations();
    int expected = 2;
    for (const auto &kv : *rations)
        expected += kv.second->FeedCount() + 6;
    for (int g = 1; g <= 6; ++g) {
        const FlexGrid &grid = *panel->gridResult(g);
        EXPECT_EQ(grid.Rows(), expected) << g;
        EXPECT_EQ(grid.TextMatrix(2, 0), "1");
        EXPECT_EQ(grid.ColKey(0), "Tree");
        EXPECT_EQ(grid.ColKey(1), "Desc");
    }
    // A second display gives the same rows; a one-grid display touches that grid only.
    panel->gridResult(4)->setTextMatrix(3, 1, "kept");
    panel->DisplayRations(2);
    EXPECT_EQ(panel->gridResult(2)->Rows(), expected);
    EXPECT_EQ(panel->gridResult(4)->TextMatrix(3, 1), "kept");
    panel->DisplayRations();
    EXPECT_EQ(panel->gridResult(1)->Rows(), expected);
    EXPECT_NE(panel->gridResult(4)->TextMatrix(3, 1), "kept");
    // An empty set leaves the heading rows only, without a progress window to see.
    panel->setRations(std::make_shared<RationDictionary>());
    panel->DisplayRations();
    for (int g = 1; g <= 6; ++g)
        EXPECT_EQ(panel->gridResult(g)->Rows(), 2);
    EXPECT_EQ(script->max, 1);
}

TEST_F(ResultsPanel, FeedNamesShowWholeInAWideWindowAndTheColumnNeverNarrows)
{
    panel->resize(1600, 600);
    // Long names, as published feeds have them.
    auto rations = balanced(5);
    for (const auto &kv : *rations)
        if (kv.second->FltFeeds())
            for (const auto &f : *kv.second->FltFeeds())
                f.second->setDescs("English",
                                   QStringLiteral("Alfalfa hay, sun-cured, early bloom, second cutting (%1)").arg(f.first));
    panel->setRations(rations);
    panel->DisplayRations();
    const FlexGrid &grid = *panel->gridResult(1);
    const int desc = FlexGrid::twipsToPixels(grid.ColWidth(1));
    int widest = 0;
    for (int r = 2; r < grid.Rows(); ++r)
        widest = std::max(widest, grid.fontMetrics().horizontalAdvance(grid.TextMatrix(r, 1)));
    EXPECT_GT(widest, FlexGrid::twipsToPixels(3000));
    EXPECT_GE(desc, widest);
    EXPECT_LE(desc, 800);
    // A wider column the user chose is kept.
    panel->gridResult(1)->setColWidth(1, FlexGrid::pixelsToTwips(760));
    panel->SaveSettings();
    panel->DisplayRations();
    EXPECT_NEAR(FlexGrid::twipsToPixels(panel->gridResult(1)->ColWidth(1)), 760, 1);
}

// The main window writes the rows while the panel is still hidden, before
// the lower container swaps to it: the names must still get the room the
// panel has once shown, as any later display of the same rations gives them.
TEST_F(ResultsPanel, FirstDisplayInTheMainWindowGivesTheNamesTheirLaterRoom)
{
    panel.reset();
    clsGlobal().setTransitionOnBalance("None");
    noBoundaries();
    clsGlobalResults().setRationFilter("All");
    frmMain w;
    w.Display();
    w.resize(1600, 1000);
    w.show();
    QApplication::processEvents();
    auto *results = dynamic_cast<ctlNRCGridRation *>(w.ctlResults());
    ASSERT_NE(results, nullptr);
    auto s = script;
    results->setProgressFactory([s] { return std::make_unique<ScriptedProgress>(s); });
    auto rations = balanced(5);
    for (const auto &kv : *rations)
        for (const auto &f : *kv.second->FltFeeds())
            f.second->setDescs("English",
                               QStringLiteral("Alfalfa hay, sun-cured, early bloom, second cutting (%1)").arg(f.first));

    const auto nameColumn = [&] {
        const FlexGrid &g = *results->gridResult(1);
        int widest = 0;
        for (int r = 2; r < g.Rows(); ++r)
            widest = std::max(widest, g.fontMetrics().horizontalAdvance(g.TextMatrix(r, g.ColIndex("Desc"))));
        return std::make_pair(FlexGrid::twipsToPixels(g.ColWidth(g.ColIndex("Desc"))), widest);
    };
    w.SetMode("Result");
    w.RefreshResults(rations);
    w.RunTransition(w.transFeed(), "OnBalance", QStringLiteral("Display"));
    QApplication::processEvents();
    ASSERT_TRUE(results->isVisible());
    ASSERT_GT(results->gridResult(1)->width(), 1000);
    ASSERT_EQ(headings(*results->gridResult(1)).size(), 5u);
    const auto first = nameColumn();
    EXPECT_GT(first.second, 300);
    EXPECT_GE(first.first, first.second);

    w.RefreshResults(rations);
    QApplication::processEvents();
    EXPECT_EQ(nameColumn(), first);
}

// A name typed in the save dialog: without an extension it gets ".rvr", so
// Open lists the file; the results heading shows the name without ".rvr".
// A file saved earlier without one still opens by its typed name.
TEST_F(ResultsPanel, TypedRationNamesAreSavedWithTheExtensionAndHeadedWithout)
{
    panel.reset();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    clsGlobal g;
    g.setTransitionOnBalance("None");
    g.setTransitionOnFileOp("None");
    g.setFilePath(folder.path());
    noBoundaries();
    frmMain w;
    w.Display();
    w.resize(1200, 800);
    w.show();
    auto *results = dynamic_cast<ctlNRCGridRation *>(w.ctlResults());
    ASSERT_NE(results, nullptr);
    results->setProgressFactory([] { return std::make_unique<NullProgress>(); });
    auto rations = balanced(1);
    // Saving stores the ration's feeds with their names in both languages.
    for (const auto &f : *firstOf(*rations)->FltFeeds()) {
        f.second->setDescs("English", "Hay " + f.first);
        f.second->setDescs("French", "Foin " + f.first);
    }
    w.SetMode("Result");
    w.RefreshResults(rations);
    w.RunTransition(w.transFeed(), "OnBalance", QStringLiteral("Display"));

    TypingFileDialogs files;
    const auto heading = [&] {
        const FlexGrid &grid = *results->gridResult(1);
        const std::vector<int> rows = headings(grid);
        return rows.empty() ? QString() : descOf(grid, rows.front());
    };
    struct Case
    {
        const char *typed, *file, *heading;
    };
    for (const Case &c : {Case{"ewe70", "ewe70.rvr", "ewe70"}, Case{"ewe70.rvr", "ewe70.rvr", "ewe70"},
                          Case{"Ewe.RVR", "Ewe.RVR", "Ewe"}, Case{"a.b", "a.b", "a.b"}}) {
        SCOPED_TRACE(c.typed);
        files.typed = QString::fromLatin1(c.typed);
        files.questions.clear();
        QFile::remove(QDir(folder.path()).filePath(c.file));
        w.ToolClick(w.Toolbar()->Tool("SaveAs"));
        EXPECT_TRUE(QFileInfo::exists(QDir(folder.path()).filePath(c.file)));
        EXPECT_EQ(w.OpenRationName(), c.file);
        EXPECT_EQ(heading(), c.heading);
        EXPECT_TRUE(files.questions.isEmpty()) << files.questions.join("\n").toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).filePath("ewe70")));

    // The replace question names the file that is written.
    files.typed = QStringLiteral("ewe70");
    w.ToolClick(w.Toolbar()->Tool("SaveAs"));
    ASSERT_EQ(files.questions.size(), 1);
    EXPECT_TRUE(files.questions[0].contains("ewe70.rvr")) << files.questions[0].toStdString();
    EXPECT_EQ(w.OpenRationName(), "ewe70.rvr");

    // A ration file an earlier version saved without the extension.
    ASSERT_TRUE(QFile::copy(QDir(folder.path()).filePath("ewe70.rvr"), QDir(folder.path()).filePath("old")));
    files.typed = QStringLiteral("old");
    w.ToolClick(w.Toolbar()->Tool("Open"));
    EXPECT_EQ(w.OpenRationName(), "old");
    EXPECT_EQ(heading(), "old");
    EXPECT_TRUE(files.failureBoxes().isEmpty()) << files.failureBoxes().join("\n").toStdString();
}

TEST_F(ResultsPanel, CollapseAndScrollAreKeptInStep)
{
    panel->resize(900, 500);
    panel->show();
    panel->setRations(balanced(11));
    panel->DisplayRations();
    const int second = headings(*panel->gridResult(2))[1];
    panel->gridResult(2)->setIsCollapsed(second, true);
    for (int g = 1; g <= 6; ++g)
        EXPECT_TRUE(panel->gridResult(g)->IsCollapsed(second)) << g;
    panel->gridResult(5)->setIsCollapsed(second, false);
    for (int g = 1; g <= 6; ++g)
        EXPECT_FALSE(panel->gridResult(g)->IsCollapsed(second)) << g;

    panel->gridResult(3)->setTopRow(20);
    QApplication::processEvents();
    const int top = panel->gridResult(3)->TopRow();
    ASSERT_GT(top, 2);
    for (int g = 1; g <= 6; ++g)
        EXPECT_EQ(panel->gridResult(g)->TopRow(), top) << g;
    // Sideways scrolling stays with its grid.
    panel->gridResult(1)->setLeftCol(6);
    QApplication::processEvents();
    EXPECT_EQ(panel->gridResult(2)->LeftCol(), panel->gridResult(2)->FixedCols());
}

TEST_F(ResultsPanel, FiltersFromTheHandOver)
{
    noBoundaries();
    auto rations = balanced();
    const auto total = rations->Count();
    // "All": every candidate; the main window's dictionary is left as it was.
    panel->cboFilters()->SelectKey("All");
    handOver(rations);
    EXPECT_EQ(panel->FilteredRations()->Count(), total);
    EXPECT_NE(panel->FilteredRations(), rations);
    // The default filter keeps the rations of three feeds; "All" again brings the others back.
    panel->cboFilters()->SelectKey("AllSelFeed");
    panel->FilterRations();
    for (const auto &kv : *panel->FilteredRations())
        EXPECT_EQ(kv.second->FeedCount(), 3);
    EXPECT_LT(panel->FilteredRations()->Count(), total);
    panel->cboFilters()->SelectKey("All");
    panel->FilterRations();
    EXPECT_EQ(panel->FilteredRations()->Count(), total);
    EXPECT_EQ(rations->Count(), total);
    EXPECT_FALSE(panel->cboFilters()->isHidden());
    EXPECT_FALSE(panel->cmdBoundaries()->isHidden());
}

TEST_F(ResultsPanel, ALoneCandidateIsShownWhateverTheFilter)
{
    auto one = balanced(1);
    ASSERT_EQ(firstOf(*one)->FeedCount(), 1);
    handOver(one, 3);  // "AllSelFeed" would remove a one-feed ration
    EXPECT_EQ(panel->FilteredRations()->Count(), 1);
    EXPECT_TRUE(panel->cboFilters()->isHidden());
    EXPECT_TRUE(panel->cmdBoundaries()->isHidden());
    EXPECT_EQ(headings(*panel->gridResult(1)).size(), 1u);
    // Tab leaves a grid for the tab strip only while the filter list is hidden.
    EXPECT_TRUE(panel->gridResult_KeyDown(1, Qt::Key_Tab));
    handOver(balanced(4));
    EXPECT_FALSE(panel->cboFilters()->isHidden());
    EXPECT_FALSE(panel->gridResult_KeyDown(1, Qt::Key_Tab));
}

TEST_F(ResultsPanel, OpenRationFileKeepsTheLastCandidateThenBoundariesBringTheRestBack)
{
    noBoundaries();
    auto rations = balanced(3);
    auto last = lastOf(*rations);
    panel->setRations(rations);
    panel->KeepOpenRationOnly();
    // No copy is held yet: the main window's own dictionary is reduced.
    EXPECT_EQ(rations->Count(), 1);
    EXPECT_EQ(firstOf(*rations), last);
    EXPECT_TRUE(panel->cboFilters()->isHidden());

    auto fresh = balanced(3);
    panel->setRations(fresh);
    panel->FilterRationsBackup();
    panel->KeepOpenRationOnly();
    panel->DisplayRations();
    EXPECT_EQ(panel->FilteredRations()->Count(), 1);
    panel->cboFilters()->SelectKey("All");
    panel->HandleApplyBoundaries();
    EXPECT_EQ(panel->FilteredRations()->Count(), 3);
    EXPECT_FALSE(panel->cboFilters()->isHidden());
    EXPECT_EQ(headings(*panel->gridResult(6)).size(), 3u);
}

TEST_F(ResultsPanel, FilteringBeforeTheFirstBalancingWorksOnAnEmptySet)
{
    EXPECT_EQ(panel->FilteredRations()->Count(), 0);
    panel->FilterRations();
    EXPECT_EQ(panel->FilteredRations()->Count(), 0);
    EXPECT_FALSE(panel->cboFilters()->isHidden());
    panel->HandleApplyBoundaries();
    EXPECT_EQ(panel->FilteredRations()->Count(), 0);
    EXPECT_EQ(panel->gridResult(1)->Rows(), 2);
    panel->KeepOpenRationOnly();
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("\n").toStdString();
}

TEST_F(ResultsPanel, NothingStartsAnotherDisplayWhileOneRuns)
{
    noBoundaries();
    panel->cboFilters()->SelectKey("All");
    handOver(balanced(11));
    auto fresh = balanced(4);
    bool controlsDisabled = false;
    int columnsBefore = 0;
    script->polls = 0;
    script->hookAtPoll = 3;
    script->hook = [&] {
        controlsDisabled = !panel->cboFilters()->isEnabled() && !panel->cmdBoundaries()->isEnabled();
        // The column chooser refuses while rows are written.
        columnsBefore = panel->gridResult(3)->Cols();
        panel->RemoveColumn("CP", 3);
        EXPECT_EQ(panel->gridResult(3)->Cols(), columnsBefore);
        // A new balancing hands over its rations, the boundaries dialog applies.
        panel->setRations(fresh);
        panel->FilterRationsBackup();
        panel->FilterRations();
        panel->DisplayRations();
        panel->HandleApplyBoundaries();
        EXPECT_TRUE(panel->IsDisplaying());
    };
    panel->DisplayRations();
    EXPECT_TRUE(controlsDisabled);
    EXPECT_FALSE(panel->IsDisplaying());
    EXPECT_TRUE(panel->cboFilters()->isEnabled());
    // The stale display stopped, without a cancel row; the new set is shown.
    for (int g = 1; g <= 6; ++g) {
        const FlexGrid &grid = *panel->gridResult(g);
        EXPECT_EQ(headings(grid).size(), 4u) << g;
        EXPECT_NE(descOf(grid, grid.Rows() - 1), "*** CANCELED BY USER ***");
    }
    EXPECT_EQ(panel->FilteredRations()->Count(), 4);
}

TEST_F(ResultsPanel, RemovingThePanelDuringADisplayIsSafe)
{
    auto *raw = panel.release();
    auto s = script;
    s->hookAtPoll = 2;
    s->hook = [raw] { delete raw; };
    raw->setRations(balanced(5));
    raw->DisplayRations();  // returns without touching the removed panel
    SUCCEED();
}

TEST_F(ResultsPanel, DoubleClickOnAFeedRowOpensTheFeedLibrary)
{
    auto log = std::make_shared<LibraryLog>();
    mdlPanelFactory::setFeedLibraryCreator([log] { return std::make_unique<RecordingFeedLibrary>(log); });
    panel->setRations(balanced(2));
    panel->DisplayRations();
    FlexGrid &grid = *panel->gridResult(3);
    // The heading row does nothing.
    grid.setRow(2);
    panel->gridResult_DblClick(3);
    EXPECT_EQ(log->displays, 0);
    int feedRow = -1;
    for (int r = 2; r < grid.Rows() && feedRow < 0; ++r)
        if (!grid.RowData(r).isEmpty())
            feedRow = r;
    ASSERT_GT(feedRow, 0);
    const QStringList parts = grid.RowData(feedRow).split('|');
    grid.setRow(feedRow);
    panel->gridResult_DblClick(3);
    EXPECT_EQ(log->displays, 1);
    EXPECT_EQ(log->feedType, parts[1]);
    EXPECT_EQ(log->feedKey, parts[0] + "|" + parts[1]);
    EXPECT_TRUE(log->explicitly);
    EXPECT_FALSE(log->rationOpen);  // no main window holds the panel here
    EXPECT_EQ(clsGlobal().FeedType(), parts[1]);
    EXPECT_EQ(clsGlobal().FeedFilter(), parts[2]);
}

TEST_F(ResultsPanel, MovedColumnIsSavedAtOnceAndAnUnshownLayoutSurvivesSaving)
{
    // A tab never laid out keeps its stored layout when the panel saves.
    mdlRegistry::SaveRegValue(clsGlobal::AppName(), "Results\\Vitamin", "Tree", "0|3000||Tree");
    mdlRegistry::SaveRegValue(clsGlobal::AppName(), "Results\\Vitamin", "Desc", "1|3000||Desc");
    mdlRegistry::SaveRegValue(clsGlobal::AppName(), "Results\\Vitamin", "VitE", "2|900|0.00|VitE");
    panel->cboFilters()->SelectKey("LeastCost");
    panel->SaveSettings();
    EXPECT_EQ(mdlRegistry::GetRegValue(clsGlobal::AppName(), "Results\\Vitamin", "VitE"), "2|900|0.00|VitE");
    EXPECT_EQ(mdlRegistry::GetRegValue(clsGlobal::AppName(), "Results", "Filter"), "LeastCost");

    panel->setRations(balanced(1));
    panel->DisplayRations();
    FlexGrid &grid = *panel->gridResult(3);
    const int cp = grid.ColIndex("CP");
    grid.setColPosition(cp, grid.Cols() - 1);
    panel->gridResult_AfterMoveColumn(3);
    EXPECT_TRUE(mdlRegistry::GetRegValue(clsGlobal::AppName(), "Results\\Protein", "CP")
                    .startsWith(QString::number(grid.Cols() - 1) + "|"));
}

TEST_F(ResultsPanel, StoredFilterIsSelectedAndTextsFollowTheLanguage)
{
    panel.reset();
    clsGlobal g;
    mdlRegistry::SaveRegValue(clsGlobal::AppName(), "Results", "Filter", "Balanced");
    g.setLanguage("French");
    panel = std::make_unique<ctlNRCGridRation>();
    EXPECT_EQ(panel->cboFilters()->SelectedKey(), "Balanced");
    EXPECT_EQ(panel->cboFilters()->SelectedText(), "Afficher seulement les rations équilibrées");
    EXPECT_EQ(panel->tabRation()->tabText(0), "&Quantités");
    EXPECT_EQ(panel->cmdBoundaries()->text(), "&Bornes...");
    // The selection survives a refill in the other language.
    panel->cboFilters()->SelectKey("LeastCost");
    g.setLanguage("English");
    panel->DisplayRations();
    EXPECT_EQ(panel->cboFilters()->SelectedKey(), "LeastCost");
    EXPECT_EQ(panel->cboFilters()->SelectedText(), "Show only least cost ration");
    EXPECT_EQ(panel->tabRation()->tabText(4), "T&race minerals");
    // A stored key that names no filter falls back to the default one.
    panel.reset();
    mdlRegistry::SaveRegValue(clsGlobal::AppName(), "Results", "Filter", "Cheapest");
    panel = std::make_unique<ctlNRCGridRation>();
    EXPECT_EQ(panel->cboFilters()->SelectedKey(), "AllSelFeed");

    EXPECT_EQ(ctlNRCGridRation::ResGet(45, "French"), "ANNULÉ PAR L'USAGER");
    EXPECT_EQ(ctlNRCGridRation::ResGet(502, "English"), "Toxic");
    EXPECT_EQ(ctlNRCGridRation::ResGet(45, "German"), "");
    EXPECT_EQ(ctlNRCGridRation::ResGet(9999, "English"), "");
    g.setLanguage("German");
    panel->DisplayRations();
    EXPECT_EQ(panel->tabRation()->tabText(0), "");
    EXPECT_EQ(panel->cboFilters()->ItemText(1), "");
}

TEST_F(ResultsPanel, GrabFocusOnlyWhenTheTabStripCanTakeIt)
{
    for (int g = 1; g <= 6; ++g)
        panel->gridResult(g)->setFocusPolicy(Qt::StrongFocus);
    panel->GrabFocus();  // hidden: nothing changes
    EXPECT_EQ(panel->gridResult(2)->focusPolicy(), Qt::StrongFocus);
    panel->show();
    panel->tabRation()->setCurrentIndex(2);
    panel->GrabFocus();
    EXPECT_EQ(panel->gridResult(3)->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(panel->gridResult(2)->focusPolicy(), Qt::NoFocus);
}

TEST_F(ResultsPanel, DoubleClickTellsTheFeedLibraryAboutTheOpenRationFile)
{
    auto log = std::make_shared<LibraryLog>();
    int created = 0;
    mdlPanelFactory::setFeedLibraryCreator([log, &created] {
        ++created;
        return std::make_unique<RecordingFeedLibrary>(log);
    });
    HostWindow host;
    panel->setParent(&host);
    panel->setRations(balanced(1));
    panel->DisplayRations();
    FlexGrid &grid = *panel->gridResult(1);
    grid.setRow(3);  // the ration's one feed
    ASSERT_FALSE(grid.RowData(3).isEmpty());
    panel->gridResult_DblClick(1);
    EXPECT_EQ(log->displays, 1);
    EXPECT_TRUE(log->rationOpen);
    EXPECT_EQ(log->rationName, "Spring.rvr");
    // The launcher is kept for the next double-click.
    panel->gridResult_DblClick(1);
    EXPECT_EQ(log->displays, 2);
    EXPECT_EQ(created, 1);
    panel.reset();  // before the host that holds it
}

TEST_F(ResultsPanel, DoubleClickReachesTheFeedLibraryWindowOnThatFeed)
{
    HostWindow host;
    panel->setParent(&host);
    panel->setRations(balanced(1));
    panel->DisplayRations();
    FlexGrid &grid = *panel->gridResult(1);
    grid.setRow(3);  // the ration's one feed
    const QStringList parts = grid.RowData(3).split('|');
    ASSERT_EQ(parts.size(), 3);
    panel->gridResult_DblClick(1);
    frmFeedLibrary *library = frmFeedLibrary::Current();
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->isVisible());
    EXPECT_EQ(library->parentWidget(), &host);
    EXPECT_EQ(library->SelectedFeedKey(), parts[0] + "|" + parts[1]);
    // These feeds carry no filter of their own: an unknown view lists all feeds.
    EXPECT_EQ(library->ShownFilter(), parts[2].isEmpty() ? QString("All") : parts[2]);
    delete library;
    panel.reset();  // before the host that holds it
}

TEST_F(ResultsPanel, ClosingTheMainWindowDuringADisplayIsSafe)
{
    panel.reset();
    clsGlobal().setTransitionOnBalance("None");
    frmMain w;
    w.Display();
    auto *results = dynamic_cast<ctlNRCGridRation *>(w.ctlResults());
    ASSERT_NE(results, nullptr) << "the main window does not create the results panel";
    auto s = script;
    results->setProgressFactory([s] { return std::make_unique<ScriptedProgress>(s); });
    s->hookAtPoll = 2;
    s->hook = [&w] { w.close(); };  // the close box, while the rows of ration 2 are due
    dialogs.defaultMsgBox(vb::vbYes);  // "Leave Ruvanta?"
    results->setRations(balanced(5));
    results->DisplayRations();
    EXPECT_EQ(w.ctlResults(), nullptr);
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join("\n").toStdString();
}
