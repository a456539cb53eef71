/*
 * Exercises the main window's ration file commands (choosing a ration, Save, Save As, Open, Close,
 * print preview) against a temporary feed database, a temporary ration folder, scripted dialog
 * answers and test panels. The RationFiles fixture points the global settings at those resources,
 * loads a test animal from a requirement row it inserts, and shows the window. Tests then drive
 * the window through its public methods or its toolbar tools, pre-loading the dialog answers each
 * step will consume. They check the files written, the temporary 'Ration' rows in tbFeedNRC and
 * tbFeedDescNRC, the caption, the open name and the change signature.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include <functional>

#include "feed_library/frmFeedLibrary.h"
#include "platform/NumericSpin.h"
#include "feeds/clsFeedSheep.h"
#include "formulation/clsNRCSheep.h"
#include "formulation/clsRationSheep.h"
#include "foundation/clsGlobal.h"
#include "main_window/frmMain.h"
#include "main_window/mdlRationFile.h"
#include "platform/Cp1252.h"
#include "platform/ToolBarSet.h"
#include "shared/IPrintEngine.h"
#include "shared/mdlPanelFactory.h"
#include "support/FileSizeLimit.h"
#include "support/PartialWrite.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFeedDb.h"
#include "support/TestEnv.h"
#include "MainWindowDoubles.h"

using ruvtest::ScriptedDialogs;

// Declaring PrintTo in Qt's namespace lets gtest find it by argument-dependent lookup, so failed
// QString comparisons print readable text instead of raw bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Builds a feed as it would come from the library: the given id, the "Default" filter, an English
// name and a French name with " fr" appended, fixed nutrients, and a two-line memo so saving has a
// line break to encode.
std::shared_ptr<clsFeedSheep> feed(qint32 id, const QString &type, const QString &name, double qtyDM)
{
    auto f = std::make_shared<clsFeedSheep>();
    f->setFeedID(id);
    f->setFilter("Default");
    f->setFeedType(type);
    f->setDescs("English", name);
    f->setDescs("French", name + " fr");
    f->setEM(2.4);
    f->setCP(14);
    f->setDMPerc(90);
    f->setQtyDM(qtyDM);
    f->setMemo(QStringLiteral("line one\nline two"));
    return f;
}

// Fixture shared by every test in this file; each test gets a fresh database, folder, settings and
// window, so no test depends on the state left by another.
class RationFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings are cleared first so that every value set below starts from defaults rather
        // than from an earlier test.
        ruvtest::TestEnv::clearSettings();
        // ASSERT in SetUp aborts the test before the window is built, so a broken database never
        // reaches the code under test.
        ASSERT_TRUE(db.isValid()) << db.error().toStdString();
        ASSERT_TRUE(folder.isValid());
        clsGlobal g;
        g.setDatabasePathAndName(db.path());
        g.setLanguage("English");
        g.setUnitFeedQty("Metric");
        // Both transitions are "None", which keeps balancing and file operations free of animated
        // transitions during the tests.
        g.setTransitionOnBalance("None");
        g.setTransitionOnFileOp("None");
        g.setFilePath(folder.path());
        // The DELETE before the INSERT keeps the requirement row unique for AnimalID 'Test', so
        // animal->Load() below reads exactly these values.
        db.exec("DELETE FROM Static_NRC_Req WHERE AnimalID='Test'");
        db.exec("INSERT INTO Static_NRC_Req (AnimalID, StageID, WeightID, DMI, ADG, DE, EM, CP, Ca, P, VitA, VitE)"
                " VALUES ('Test', 'Maint', 'W50', 1.0, 10, 2.4, 2.0, 95, 2.0, 1.8, 2350, 15)");
        // Settings must be in place before the window is built and displayed, since it reads them
        // as it starts.
        window = std::make_unique<frmMain>();
        window->Display();
        animal = std::make_shared<clsNRCSheep>();
        animal->setAnimalID("Test");
        animal->setStageID("Maint");
        animal->setWeightID("W50");
        animal->Load();
        // The animal panel double holds the loaded animal, so the window's ration commands find an
        // animal without any user step.
        animalPanel()->animal = animal;
        // Clearing the log drops entries from window start-up, so assertions on the log see only
        // what the test itself caused.
        log().clear();
    }

    void TearDown() override
    {
        // Windows already unloaded by the test (as in the feed library test) are not closed again;
        // otherwise the close is tagged "UnloadFromAbort" first.
        if (window && !window->IsUnloaded()) {
            window->setTag("UnloadFromAbort");
            window->close();
        }
        window.reset();
    }

    QStringList &log() { return *doubles.log; }
    // The casts give the tests the doubles' public fields; they yield null if the window holds
    // some other panel type.
    mwtest::AnimalPanel *animalPanel() { return dynamic_cast<mwtest::AnimalPanel *>(window->ctlAnimal()); }
    mwtest::ResultsPanel *resultsPanel() { return dynamic_cast<mwtest::ResultsPanel *>(window->ctlResults()); }
    // Runs a toolbar command by its id, the same path a click on the tool takes.
    void click(const char *id) { window->ToolClick(window->Toolbar()->Tool(id)); }
    QString path(const QString &name) const { return QDir(folder.path()).filePath(name); }

    // One candidate shown in the results: a fixed mineral and a floating hay.
    std::shared_ptr<clsRationSheep> showOneCandidate()
    {
        // The returned ration is the exact object placed in the results, so tests can compare
        // pointers with what the window saves or prints.
        auto r = std::make_shared<clsRationSheep>();
        r->setAnimal(animal);
        r->FixFeeds()->Add("Mineral", feed(11, "Mineral", "Salt", 0.02));
        r->FltFeeds()->Add("Forage", feed(12, "Forage", "Hay", 1.0));
        // The set is keyed "1", the number the user would type when asked to choose a ration.
        auto set = std::make_shared<RationDictionary>();
        set->Add("1", r);
        resultsPanel()->rations = set;
        return r;
    }

    qint64 count(const QString &sql) const { return db.scalar(sql).toLongLong(); }
    // Only rows with Filter 'Ration' count; these are the temporary feed rows the window writes
    // while a ration is shown.
    qint64 rationRows() const { return count("SELECT COUNT(*) FROM tbFeedNRC WHERE Filter = 'Ration'"); }
    // Counts name rows whose feed row is gone; comparing it before and after checks that removing
    // ration feeds also removes their names.
    qint64 orphanNames() const
    {
        return count("SELECT COUNT(*) FROM tbFeedDescNRC WHERE FeedID NOT IN (SELECT FeedID FROM tbFeedNRC)");
    }

    // ASSERT inside this void helper only leaves the helper, so a caller goes on even when the
    // file could not be created.
    void writeFile(const QString &name, const QStringList &lines)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Lines are joined with CRLF plus a final CRLF and encoded as CP1252, matching the form of
        // files the window writes.
        f.write(Cp1252::encode(lines.join("\r\n") + "\r\n"));
    }
    // A good file of the test animal with one floating hay.
    static QStringList goodLines()
    {
        // The separator is 61 asterisks; the reader expects it around the feed block.
        const QString sep(61, QLatin1Char('*'));
        // Layout as the tests rely on it: the version line, the animal, stage and weight ids,
        // three adjusters (the first is read back as DMI = 90, the third as P = 110), the
        // separator, then one feed block starting with its role "Flt" and type "Forage", with the
        // French name at index 10.
        QStringList l = {"File format version = 1", "Test", "Maint", "W50", "90", "100", "110", sep,
                         "Flt", "Forage", "Foin sec", "1", "1", "88*5", "0", "0*1"};
        // Thirty more feed lines, empty except index 2, which is "2*2", and index 6, which is
        // "12", bring the block to its full length.
        for (int i = 0; i < 30; ++i)
            l << (i == 2 ? "2*2" : i == 6 ? "12" : "");
        // The memo "a*b" is read back as "a\r\nb". In total the file has 49 lines: 8 header lines,
        // 8 feed lines, 30 padding lines, the memo, the separator and "EOF".
        l << "a*b" << sep << "EOF";
        return l;
    }

    // Members are destroyed in reverse order, so the window, declared last but one, goes before
    // the dialogs, the doubles, the folder and the database it uses.
    ruvtest::TempFeedDb db;
    QTemporaryDir folder;
    mwtest::InstalledDoubles doubles;
    ScriptedDialogs dialogs;
    std::unique_ptr<frmMain> window;
    std::shared_ptr<clsNRCSheep> animal;
};

} // namespace

// SelectRation returns true only when a ration was picked and writes the pick into the out
// argument; otherwise the argument keeps its prior value.
TEST_F(RationFiles, RationNumberPrompt)
{
    auto set = std::make_shared<RationDictionary>();
    for (const char *name : {"A", "B", "C"}) {
        auto r = std::make_shared<clsRationSheep>();
        r->setRationName(name);
        set->Add(name, r);
    }
    // Each answer is paired with the ration name expected, or null for a refusal. The fractional
    // rows pin the mapping: "2.5" and "1.5" both pick B, while "3.4" and "0.4" pick nothing. A
    // refusal never shows a message.
    const std::pair<const char *, const char *> cases[] = {
        {"3", "C"}, {"1", "A"}, {"0", nullptr}, {"-1", nullptr}, {"4", nullptr}, {"abc", nullptr},
        {"", nullptr}, {"2.5", "B"}, {"1.5", "B"}, {"3.4", nullptr}, {"0.4", nullptr},
    };
    for (const auto &[answer, picked] : cases) {
        dialogs.clear();
        dialogs.answerInput(answer);
        auto keep = std::make_shared<clsRationSheep>();
        // Chosen starts as a fresh unnamed ration, so on a refusal RationName() stays empty, which
        // shows the variable was not overwritten.
        std::shared_ptr<clsRationSheep> chosen = keep;
        const bool ok = window->SelectRation("Which one?", set, chosen);
        EXPECT_EQ(ok, picked != nullptr) << answer;
        EXPECT_EQ(chosen->RationName(), picked ? QString(picked) : QString()) << answer;
        ASSERT_EQ(dialogs.callsOf(ScriptedDialogs::Kind::InputBox).size(), 1u);
        EXPECT_EQ(dialogs.calls()[0].prompt, "Which one?");
        EXPECT_EQ(dialogs.calls()[0].title, "Ruvanta");
        EXPECT_TRUE(dialogs.messages().isEmpty()) << "no message for " << answer;
    }
    // One ration is chosen without a question; none chooses nothing.
    dialogs.clear();
    // With one ration the pick is automatic and no input box shows; with an empty set the result
    // is false, also without any dialog.
    auto one = std::make_shared<RationDictionary>();
    one->Add("x", set->Item("B"));
    std::shared_ptr<clsRationSheep> chosen;
    EXPECT_TRUE(window->SelectRation("?", one, chosen));
    EXPECT_EQ(chosen, set->Item("B"));
    EXPECT_FALSE(window->SelectRation("?", std::make_shared<RationDictionary>(), chosen));
    EXPECT_TRUE(dialogs.calls().empty());
}

// Saving a ration makes its fixed feeds ration feeds. Showing the ration writes them to the
// database as temporary 'Ration' rows. Closing it removes those rows together with their name
// rows.
TEST_F(RationFiles, SaveAsShowAndCloseKeepTheTemporaryRowsInStep)
{
    const auto candidate = showOneCandidate();
    // Both counts are taken before saving, so later counts can show that library rows and name
    // rows return exactly to these values.
    const qint64 defaultRows = count("SELECT COUNT(*) FROM tbFeedNRC");
    const qint64 orphansBefore = orphanNames();
    dialogs.answerSave(path("Flock.rvr"));

    std::shared_ptr<clsRationSheep> saved;
    // The true argument makes RationSave ask for a file name; the scripted answer Flock.rvr in the
    // temporary folder is used.
    ASSERT_TRUE(window->RationSave(saved, true));
    ASSERT_EQ(saved, candidate);
    // The dialog proposed the default name; the file is the ration's 89 lines.
    const auto save = dialogs.callsOf(ScriptedDialogs::Kind::Save);
    ASSERT_EQ(save.size(), 1u);
    EXPECT_EQ(save[0].file.title, "Save As...");
    EXPECT_EQ(save[0].file.fileName, window->GetDefaultRationName(*saved) + ".rvr");
    EXPECT_EQ(save[0].file.filter, "Ruvanta files (*.rvr)|*.rvr");
    EXPECT_EQ(saved->RationName(), "Flock.rvr");
    QFile file(path("Flock.rvr"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The saved file holds 89 CRLF-ended lines for this two-feed ration.
    EXPECT_EQ(file.readAll().count("\r\n"), 89);
    EXPECT_FALSE(window->RationSignature().isEmpty());
    // After saving, each fixed feed has FeedID 0 and Filter "Ration", so it no longer points at
    // the library row it was copied from.
    for (const auto &kv : *saved->FixFeeds()) {
        EXPECT_EQ(kv.second->FeedID(), 0);
        EXPECT_EQ(kv.second->Filter(), "Ration");
    }

    // Showing the saved ration stores its 2 feeds as active 'Ration' rows, gives each a new id
    // above 0, and writes 2 name rows per feed (English and French).
    window->RationDisplay(saved);
    EXPECT_EQ(window->OpenRationName(), "Flock.rvr");
    EXPECT_EQ(window->windowTitle(), " Flock.rvr - Ruvanta");
    ASSERT_EQ(rationRows(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbFeedNRC WHERE Filter = 'Ration' AND IsActive = 1"), 2);
    const qint32 mineralId = saved->FixFeeds()->Item("Mineral")->FeedID();
    EXPECT_GT(mineralId, 0);
    EXPECT_EQ(db.scalar("SELECT Filter FROM tbFeedNRC WHERE FeedID = ?", {mineralId}).toString(), "Ration");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tbFeedDescNRC WHERE FeedID = ?", {mineralId}).toInt(), 2);
    // The library feeds the ration came from keep their own rows.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbFeedNRC"), defaultRows + 2);

    // Shown again (a second save): the rows are replaced, not added to.
    window->RationDisplay(saved);
    // A second display must not double the rows (2, not 4) or leave name rows without a feed.
    EXPECT_EQ(rationRows(), 2);
    EXPECT_EQ(orphanNames(), orphansBefore);

    // Closing empties the ration rows, clears the open name and the signature, resets the caption
    // to "(New ration)" and returns the window to "Select" mode.
    window->RationClose();
    EXPECT_EQ(rationRows(), 0);
    EXPECT_EQ(orphanNames(), orphansBefore) << "name rows go with their feeds";
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbFeedNRC"), defaultRows);
    EXPECT_TRUE(window->OpenRationName().isEmpty());
    EXPECT_TRUE(window->RationSignature().isEmpty());
    EXPECT_EQ(window->windowTitle(), " (New ration) - Ruvanta");
    EXPECT_EQ(window->Mode(), "Select");
}

// RationOpen reads a file written by writeFile, fills the out argument, and applies the file's
// adjusters to the global settings for the file's animal and stage.
TEST_F(RationFiles, OpenReadsTheFileAndItsAdjusters)
{
    writeFile("Good.rvr", goodLines());
    dialogs.answerOpen(path("Good.rvr"));
    std::shared_ptr<clsRationSheep> opened;
    window->RationOpen(opened);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->RationName(), "Good.rvr");
    EXPECT_EQ(opened->Animal()->AnimalID(), "Test");
    ASSERT_EQ(opened->FltFeeds()->Count(), 1);
    const auto &hay = opened->FltFeeds()->Item("Forage");
    EXPECT_EQ(hay->Descs("French"), "Foin sec");
    // The memo's "*" comes back as a CRLF line break.
    EXPECT_EQ(hay->Memo(), QStringLiteral("a\r\nb"));
    EXPECT_EQ(hay->Cost(), Money::fromRaw(1000));
    clsGlobal g;
    EXPECT_EQ(g.Adjuster("DMI", "Test", "Maint"), 90);
    EXPECT_EQ(g.Adjuster("P", "Test", "Maint"), 110);
    // The chosen folder is remembered.
    EXPECT_EQ(QDir(g.FilePath()).absolutePath(), QDir(folder.path()).absolutePath());
    // Cancelling the dialog leaves the variable alone.
    dialogs.answerOpen("");
    // With the dialog cancelled, RationOpen must not touch the out argument, so the pointer keeps
    // its previous object.
    auto before = opened;
    window->RationOpen(opened);
    EXPECT_EQ(opened, before);
}

// Each case damages one line of a good file, or cuts the file short, and checks that the one error
// message names the line and that no setting, row, open ration or mode changed.
TEST_F(RationFiles, RefusedFileChangesNothing)
{
    struct Case
    {
        const char *what;
        int line;
        QString text;
        const char *message;
    };
    const Case cases[] = {
        {"bad version", 0, "File format version = 2", "Line 1:"},
        {"unknown id", 1, "Goat", "Line 2:"},
        {"adjuster 0", 4, "0", "Line 5:"},
        {"bad role", 8, "Fixed", "Line 9:"},
        {"bad number", 12, "1,5", "Line 13:"},
        {"truncated", -1, {}, "Line 49:"},
    };
    clsGlobal g;
    // A known DMI adjuster of 120 is set first, so the check below shows that a refused file's 90
    // was never applied.
    g.setAdjuster("DMI", "Test", "Maint", 120);
    for (const Case &c : cases) {
        QStringList lines = goodLines();
        if (c.line >= 0)
            lines[c.line] = c.text;
        else
            lines = lines.mid(0, 48);
        writeFile("Damaged.rvr", lines);
        dialogs.clear();
        dialogs.answerOpen(path("Damaged.rvr"));
        // One OK answer is queued for the single error box each refused open shows.
        dialogs.answerMsgBox(vb::vbOK);
        click("Open");
        const QStringList messages = dialogs.messages();
        ASSERT_EQ(messages.size(), 1) << c.what;
        // The message starts with resource string 7, then carries the line detail.
        EXPECT_TRUE(messages[0].startsWith(frmMain::ResGet(7))) << c.what;
        EXPECT_TRUE(messages[0].contains(c.message)) << c.what << ": " << messages[0].toStdString();
        EXPECT_EQ(g.Adjuster("DMI", "Test", "Maint"), 120) << c.what;
        EXPECT_EQ(rationRows(), 0) << c.what;
        EXPECT_FALSE(window->RationIsOpen()) << c.what;
        EXPECT_EQ(window->Mode(), "Select") << c.what;
    }
}

// A file with a header and no feed block still opens, and tells the user, in the current language,
// that the ration holds no feed.
TEST_F(RationFiles, RationWithoutFeedOpensAndSaysSo)
{
    const QString sep(61, QLatin1Char('*'));
    writeFile("NoFeed.rvr", {"File format version = 1", "Test", "Maint", "W50", "100", "100", "100", sep, "EOF"});
    struct Case
    {
        const char *language;
        const char *message;
    };
    const Case cases[] = {
        {"English", "The ration \"NoFeed.rvr\" holds no feed."},
        {"French", "La ration « NoFeed.rvr » ne contient aucun aliment."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        // The language setting is changed between cases on the same window, so the message must
        // follow the current setting.
        clsGlobal().setLanguage(c.language);
        dialogs.clear();
        dialogs.answerOpen(path("NoFeed.rvr"));
        dialogs.answerMsgBox(vb::vbOK);
        click("Open");
        EXPECT_EQ(window->OpenRationName(), "NoFeed.rvr");
        const auto shown = dialogs.callsOf(ScriptedDialogs::Kind::MsgBox);
        ASSERT_EQ(shown.size(), 1u) << dialogs.messages().join("\n").toStdString();
        EXPECT_TRUE(shown[0].prompt.startsWith(QString::fromUtf8(c.message))) << shown[0].prompt.toStdString();
        // The box is informational with OK only, titled with the application name, and is not
        // counted as a failure box.
        EXPECT_EQ(shown[0].buttons, vb::vbOKOnly | vb::vbInformation);
        EXPECT_EQ(shown[0].title, clsGlobal::AppName());
        EXPECT_TRUE(dialogs.failureBoxes().isEmpty());
    }
    // A ration with feeds opens without a word.
    writeFile("Good.rvr", goodLines());
    dialogs.clear();
    dialogs.answerOpen(path("Good.rvr"));
    // No message answer is queued here, so any box shown while opening a good file would appear in
    // messages() and fail the check.
    click("Open");
    EXPECT_EQ(window->OpenRationName(), "Good.rvr");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("\n").toStdString();
}

TEST_F(RationFiles, IdsWithSpacesAroundThemOpenAsTheAnimal)
{
    // A file of an ewe whose animal id ends with a space, as kept with the tests.
    QFile f(path("Ewe.rvr"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file comes from a stored fixture, not from writeFile, so its bytes hold the trailing
    // space exactly as kept.
    f.write(ruvtest::TestEnv::fixture("main_window/fixtures/animal_trailing_space.rvr"));
    f.close();
    dialogs.answerOpen(path("Ewe.rvr"));
    std::shared_ptr<clsRationSheep> opened;
    window->RationOpen(opened);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("\n").toStdString();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->Animal()->AnimalID(), "Ewe");
    EXPECT_EQ(opened->FixFeeds()->Count(), 1);
    EXPECT_EQ(opened->FltFeeds()->Count(), 1);
    // The adjuster is stored under the trimmed id "Ewe", which shows the ids were trimmed before
    // use.
    EXPECT_EQ(clsGlobal().Adjuster("P", "Ewe", "Maint"), 110);
}

// A save whose write fails returns false and leaves the out argument empty, the ration's name
// unchanged, the signature empty and the fixed feeds still pointing at their library rows.
TEST_F(RationFiles, FailedWriteIsNoSave)
{
    const auto candidate = showOneCandidate();
    candidate->setRationName("Busy.rvr");
    // A folder where the file should be: the file cannot be written.
    ASSERT_TRUE(QDir(folder.path()).mkdir("Busy.rvr"));
    dialogs.answerMsgBox(vb::vbIgnore);  // the error report: go on
    std::shared_ptr<clsRationSheep> saved;
    // The false argument saves under the ration's current name without asking, so the write goes
    // straight at the directory Busy.rvr.
    EXPECT_FALSE(window->RationSave(saved, false));
    EXPECT_FALSE(saved);
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(candidate->RationName(), "Busy.rvr");
    EXPECT_TRUE(window->RationSignature().isEmpty());
    EXPECT_EQ(candidate->FixFeeds()->Item("Mineral")->FeedID(), 11) << "feeds stay library feeds";
    EXPECT_EQ(candidate->FixFeeds()->Item("Mineral")->Filter(), "Default");

    // A cancelled save dialog writes nothing and keeps the name.
    dialogs.answerSave("");
    // Even with true asking for a name, a cancelled Save dialog returns false and writes nothing.
    EXPECT_FALSE(window->RationSave(saved, true));
    EXPECT_EQ(candidate->RationName(), "Busy.rvr");
}

// A save that cannot write every byte, as on a full disk, is no save: the
// error box of a failed write shows, the old file stays byte for byte with no
// temporary file beside it, and the caption, the open name and the change
// signature stay as they were. The write fails partway because no file may
// grow past a few bytes, which binds every user, root too.
TEST_F(RationFiles, FailedReplaceLeavesTheOldFileWhole)
{
    constexpr qint64 room = 64;  // far less than a ration file
    // The expected old content is encoded the same way writeFile encodes it, so the bytes can be
    // compared exactly after the failed save.
    const QByteArray old = Cp1252::encode(goodLines().join("\r\n") + "\r\n");
    // The failure box must quote the system text for EFBIG, the error that the size limit raises.
    const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
    struct Case
    {
        const char *what;
        const char *command;
        bool overTheOpenRation;
    };
    const Case cases[] = {
        {"Save As over another file", "SaveAs", false},
        {"Save over the open ration, changed since it was opened", "Save", true},
    };
    // Caption, open name, signature and the changed flag are joined into one string, so a single
    // comparison shows that none of them moved.
    const auto state = [this] {
        return QStringList{window->windowTitle(), window->OpenRationName(), window->RationSignature(),
                           window->RationHasChanged() ? "changed" : "unchanged"}
            .join(" | ");
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no ration open, so a ration opened by the previous case does not
        // carry over.
        if (window->RationIsOpen())
            window->RationClose();
        writeFile("Old.rvr", goodLines());
        if (c.overTheOpenRation) {
            dialogs.answerOpen(path("Old.rvr"));
            click("Open");
            ASSERT_EQ(window->OpenRationName(), "Old.rvr");
            // The results now show a ration other than the one opened, under its name.
            showOneCandidate()->setRationName("Old.rvr");
        } else {
            showOneCandidate();
        }
        // The ration must count as changed so that Save really writes.
        ASSERT_TRUE(window->RationHasChanged());
        const QString before = state();

        dialogs.clear();
        if (!c.overTheOpenRation)
            dialogs.answerSave(path("Old.rvr"));
        // Ignore answers the error box of the failed write.
        dialogs.answerMsgBox(vb::vbIgnore);
        {
            // The limit applies only inside this block; leaving the block lifts it before the old
            // file is read back.
            ruvtest::FileSizeLimit limit(room);
            ASSERT_TRUE(limit.isValid());
            click(c.command);
        }
        const QStringList boxes = dialogs.failureBoxes();
        ASSERT_EQ(boxes.size(), 1) << boxes.join("\n").toStdString();
        EXPECT_TRUE(boxes[0].contains("could not be written: " + tooLarge)) << boxes[0].toStdString();
        EXPECT_EQ(state().toStdString(), before.toStdString());
        QFile f(path("Old.rvr"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == old) << "the old file, byte for byte";
        // Only Old.rvr may remain in the folder; any temporary file left beside it would show up
        // here.
        EXPECT_EQ(ruvtest::PartialWrite::Entries(folder.path()), QStringList{"Old.rvr"});
    }
}

// RationHasChanged compares the shown ration with the signature taken by RationBackUpOriginal. A
// ration never backed up counts as changed as long as there is a ration to show.
TEST_F(RationFiles, ChangeQuestionFollowsTheSignature)
{
    // No ration shown: nothing to save, so nothing changed.
    resultsPanel()->rations = std::make_shared<RationDictionary>();
    EXPECT_FALSE(window->RationHasChanged());
    const auto r = showOneCandidate();
    // Never opened or saved: a ration with feeds counts as changed.
    EXPECT_TRUE(window->RationHasChanged());
    window->RationBackUpOriginal(*r);
    EXPECT_FALSE(window->RationHasChanged());
    // A quantity change of 0.00001 is not seen as a change, while 1.0 to 1.2 is.
    r->FltFeeds()->Item("Forage")->setQtyDM(1.00001);
    EXPECT_FALSE(window->RationHasChanged());
    r->FltFeeds()->Item("Forage")->setQtyDM(1.2);
    EXPECT_TRUE(window->RationHasChanged());
}

// The results then show the opened ration's own balancing, never the
// previous candidates under the file's name.
TEST_F(RationFiles, ShownRationReplacesThePreviousResults)
{
    // After RationDisplay the results hold a new set of rations, all named after the shown ration,
    // in place of the previous set.
    const auto previous = showOneCandidate();
    const RationDictionaryPtr previousSet = resultsPanel()->rations;
    auto empty = std::make_shared<clsRationSheep>();
    empty->setAnimal(animal);
    empty->setRationName("Empty.rvr");
    window->RationDisplay(empty);
    EXPECT_EQ(window->OpenRationName(), "Empty.rvr");
    ASSERT_TRUE(resultsPanel()->rations);
    // Comparing the set pointers shows the set was replaced, not updated in place.
    EXPECT_NE(resultsPanel()->rations, previousSet);
    for (const auto &kv : *resultsPanel()->rations)
        EXPECT_EQ(kv.second->RationName(), "Empty.rvr");
    EXPECT_FALSE(window->RationHasChanged());
}

// ShowRationFileDialog returns DialogCancelled on cancel and clears the name; on success it
// returns 0, with the bare file name in the name argument and, when asked, the folder in the
// optional out argument.
TEST_F(RationFiles, FileDialogFolderAndCancel)
{
    clsGlobal g;
    // A missing ration folder is made (one level) before the dialog opens in it.
    const QString missing = path("Rations");
    g.setFilePath(missing);
    dialogs.answerOpen("");
    QString name = "stale";
    // The name holds "stale" before the call so the test can see that cancelling clears it.
    EXPECT_EQ(window->ShowRationFileDialog("ShowOpen", name, QString()), frmMain::DialogCancelled);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(QDir(missing).exists());
    const auto open = dialogs.callsOf(ScriptedDialogs::Kind::Open);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].file.title, "Open");
    EXPECT_EQ(QDir(open[0].file.initialFolder).absolutePath(), QDir(missing).absolutePath());
    EXPECT_EQ(QDir(g.FilePath()).absolutePath(), QDir(missing).absolutePath()) << "cancel keeps the folder";

    // A file chosen in another folder: the name comes back without its
    // folder, which comes back on its own. Choosing alone remembers nothing:
    // the folder is remembered once the file was read or written.
    dialogs.clear();
    ASSERT_TRUE(QDir(folder.path()).mkdir("Other"));
    g.setFilePath(folder.path());
    dialogs.answerSave(path("Other/Mine"));
    QString chosenFolder;
    EXPECT_EQ(window->ShowRationFileDialog("ShowSave", name, "Default", &chosenFolder), 0);
    EXPECT_EQ(name, "Mine");
    EXPECT_EQ(QDir(chosenFolder).absolutePath(), QDir(path("Other")).absolutePath());
    EXPECT_EQ(QDir(g.FilePath()).absolutePath(), QDir(folder.path()).absolutePath());
    // RationPath joins the name with the folder given, or with the remembered folder when none is
    // given.
    EXPECT_EQ(window->RationPath(name, chosenFolder), QDir(path("Other")).filePath("Mine"));
    EXPECT_EQ(window->RationPath(name), path("Mine"));
}

// Save writes the open ration where it was opened, whatever a dialog chose
// in between: a refused file, a cancelled dialog, a Save As that failed. The
// other folder's file of the same name stays as it was.
TEST_F(RationFiles, SaveWritesTheOpenRationWhereItWasOpened)
{
    // Each case runs a failing or cancelled step between opening home/A.rvr and pressing Save,
    // then checks that Save rewrites that file and leaves other/A.rvr alone.
    struct Case
    {
        const char *what;
        std::function<void(const QString &other)> between;
        // The number of messages the step in between should show, not counting "Save changes?"
        // questions.
        int messages;   // what the step in between said
    };
    // "Save changes?" is answered No; the error report of a failed write, Ignore.
    const QString saveQuestion = frmMain::ResGet(258);
    // One handler answers every box: the save question gets No, a box titled "Erreur" gets Ignore,
    // and every other box gets OK.
    dialogs.onMsgBox([&](const ScriptedDialogs::Call &m) {
        if (m.prompt.startsWith(saveQuestion))
            return int(vb::vbNo);
        return m.title == "Erreur" ? int(vb::vbIgnore) : int(vb::vbOK);
    });
    // Gives the messages shown minus the save questions, since whether the question is asked is
    // not under test here.
    const auto said = [&] {
        QStringList out;
        for (const QString &m : dialogs.messages())
            if (!m.startsWith(saveQuestion))
                out << m;
        return out;
    };
    const auto refused = [this](const QString &other, const QStringList &lines) {
        writeFile(other + "/bad.rvr", lines);
        dialogs.answerOpen(path(other + "/bad.rvr"));
        click("Open");
    };
    QStringList damaged = goodLines();
    damaged[0] = "File format version = 2";
    const Case cases[] = {
        {"an empty file refused", [&](const QString &other) { refused(other, {}); }, 1},
        {"a damaged file refused", [&](const QString &other) { refused(other, damaged); }, 1},
        {"a cancelled Open", [&](const QString &) { dialogs.answerOpen(""); click("Open"); }, 0},
        {"a cancelled Save As", [&](const QString &) { dialogs.answerSave(""); click("SaveAs"); }, 0},
        {"a Save As under a file, answered Ignore",
         [&](const QString &other) {
             // A plain file named notafolder makes the chosen path notafolder/A.rvr unwritable, so
             // this Save As fails.
             writeFile(other + "/notafolder", {"x"});
             dialogs.answerSave(path(other + "/notafolder/A.rvr"));
             click("SaveAs");
         },
         1},
    };
    // These bytes cannot be a ration the window wrote, so any write to this file would be seen.
    const QByteArray otherRation = "another ration of the same name\r\n";
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A numbered pair of folders for each case keeps the files of one case away from the
        // others.
        const QString home = QString("home%1").arg(n), other = QString("other%1").arg(n++);
        ASSERT_TRUE(QDir(folder.path()).mkpath(home));
        ASSERT_TRUE(QDir(folder.path()).mkpath(other));
        writeFile(home + "/A.rvr", goodLines());
        {
            QFile f(path(other + "/A.rvr"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(otherRation);
        }
        dialogs.clear();
        dialogs.answerOpen(path(home + "/A.rvr"));
        click("Open");
        ASSERT_EQ(window->OpenRationName(), "A.rvr");

        dialogs.clear();
        c.between(other);
        EXPECT_EQ(said().size(), c.messages) << said().join("\n").toStdString();
        EXPECT_EQ(window->windowTitle(), " A.rvr - Ruvanta");
        // Whatever the step did, the remembered folder must still be the one the ration was opened
        // from.
        EXPECT_EQ(QDir(clsGlobal().FilePath()).absolutePath(), QDir(path(home)).absolutePath());

        // Save asks nothing and writes the open file again.
        {
            // The file is overwritten with "stale" so that content starting with the version line
            // proves Save wrote it again.
            QFile f(path(home + "/A.rvr"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("stale");
        }
        dialogs.clear();
        click("Save");
        EXPECT_TRUE(said().isEmpty()) << said().join("\n").toStdString();
        EXPECT_TRUE(dialogs.callsOf(ScriptedDialogs::Kind::Save).empty());
        QFile written(path(home + "/A.rvr"));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll().startsWith("File format version = 1"));
        QFile untouched(path(other + "/A.rvr"));
        ASSERT_TRUE(untouched.open(QIODevice::ReadOnly));
        EXPECT_EQ(untouched.readAll(), otherRation);
    }
}

// A remembered ration folder that is gone and cannot be made (its parent is
// missing) must not silence the file commands: the dialog opens in the default
// ration folder, or in the home folder when even that cannot be made.
TEST_F(RationFiles, AGoneRationFolderOpensTheDialogInTheDefaultOne)
{
    using Kind = ScriptedDialogs::Kind;
    struct Case
    {
        const char *tool;
        Kind dialog;
    };
    // Save with no ration open asks for a name.
    const Case cases[] = {{"Open", Kind::Open}, {"SaveAs", Kind::Save}, {"Save", Kind::Save}};
    // The parent "gone" does not exist, so a one-level make of "deeper" fails.
    const QString gone = path("gone/deeper");
    clsGlobal g;
    g.setFilePath(gone);
    showOneCandidate();
    // Shows the dialog of one command, cancels it, and checks the folder it opened in, the absence
    // of any message, and that the remembered folder is still gone/deeper.
    const auto opensIn = [&](const Case &c, const QString &where) {
        SCOPED_TRACE(c.tool);
        dialogs.clear();
        if (c.dialog == Kind::Open)
            dialogs.answerOpen("");
        else
            dialogs.answerSave("");
        click(c.tool);
        const auto shown = dialogs.callsOf(c.dialog);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(QDir(shown[0].file.initialFolder).absolutePath(), QDir(where).absolutePath());
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("\n").toStdString();
        // A cancelled dialog remembers nothing.
        EXPECT_EQ(QDir(g.FilePath()).absolutePath(), QDir(gone).absolutePath());
    };
    for (const Case &c : cases)
        opensIn(c, clsGlobal::DefaultFilePath());
    // Opening the dialogs in the default folder did not create the remembered one.
    EXPECT_FALSE(QDir(gone).exists());

    // A ration saved there makes it the remembered folder.
    dialogs.clear();
    // Any Flock.rvr left by an earlier run is removed first, so the exists check proves this save
    // wrote it.
    const QString saved = QDir(clsGlobal::DefaultFilePath()).filePath("Flock.rvr");
    QFile::remove(saved);
    dialogs.answerSave(saved);
    click("Save");
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_EQ(QDir(g.FilePath()).absolutePath(), QDir(clsGlobal::DefaultFilePath()).absolutePath());
    // Set as the default answer, so it covers the question whether or not Close asks it.
    dialogs.defaultMsgBox(vb::vbNo);   // "Save changes?" if asked
    click("Close");
    ASSERT_FALSE(window->RationIsOpen());

    // A file where the default folder should be: the home folder.
    const QString defaultFolder = QDir::cleanPath(clsGlobal::DefaultFilePath());
    // The default folder is removed so a plain file can take its path, which leaves the default
    // folder impossible to make.
    ASSERT_TRUE(QDir(defaultFolder).removeRecursively());
    // The other tests of this program find the default folder again.
    struct RemoveAfter
    {
        QString file;
        ~RemoveAfter() { QFile::remove(file); }
    } blockerGoes{defaultFolder};
    {
        // cleanPath dropped any trailing separator, so this creates a file at the folder's path.
        QFile blocker(defaultFolder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    // Resetting the folder and the candidate sends the three commands through the same gone-folder
    // path as before, now ending in the home folder.
    g.setFilePath(gone);
    showOneCandidate();
    for (const Case &c : cases)
        opensIn(c, QDir::homePath());
}

TEST_F(RationFiles, OpenCommandOverAnOpenRationReplacesItsRows)
{
    showOneCandidate();
    dialogs.answerSave(path("First.rvr"));
    click("Save");  // no file open: Save asks for a name
    ASSERT_EQ(window->OpenRationName(), "First.rvr");
    ASSERT_EQ(rationRows(), 2);

    writeFile("Second.rvr", goodLines());
    dialogs.defaultMsgBox(vb::vbNo);  // "Save changes?" if asked
    dialogs.answerOpen(path("Second.rvr"));
    click("Open");
    EXPECT_EQ(window->OpenRationName(), "Second.rvr");
    // Opening Second.rvr over First.rvr replaces First's 2 ration rows with Second's single hay.
    EXPECT_EQ(rationRows(), 1);
    // The English name row of the only ration feed must hold the "Foin sec" read from the file,
    // which shows the rows came from Second.rvr.
    EXPECT_EQ(db.scalar("SELECT d.[Desc] FROM tbFeedNRC f JOIN tbFeedDescNRC d ON d.FeedID = f.FeedID"
                        " WHERE f.Filter = 'Ration' AND d.LanguageID = 'English'")
                  .toString(),
              "Foin sec");
    // A ration opened with feeds puts the window in "Result" mode.
    EXPECT_EQ(window->Mode(), "Result");

    click("Close");
    EXPECT_EQ(rationRows(), 0);
    EXPECT_FALSE(window->RationIsOpen());
}

namespace {

// What the main window asked of the report builder.
struct PrintLog
{
    // Number of engines the creator made; a step that never got as far as printing leaves it
    // unchanged.
    int made = 0;
    QString reportName;
    std::shared_ptr<clsRationSheep> ration;
    int previews = 0;
};

// Print engine double that records the ration, the report name and the number of previews in the
// shared log instead of building a report.
class RecordingPrintEngine : public IPrintEngine
{
public:
    // The log is shared with the test, so it outlives the engine, which the window may discard
    // after use.
    explicit RecordingPrintEngine(std::shared_ptr<PrintLog> log) : m_log(std::move(log)) {}
    void setRation(std::shared_ptr<clsRationSheep> ration) override { m_log->ration = std::move(ration); }
    void setFeedID(qint32) override {}
    void setRationName(const QString &) override {}
    void setReportName(const QString &name) override { m_log->reportName = name; }
    void Preview() override { ++m_log->previews; }

private:
    std::shared_ptr<PrintLog> m_log;
};

// While alive, engines are made by the given creator; the destructor installs an empty creator, so
// later tests never see this one.
struct PrintEngineOverride
{
    explicit PrintEngineOverride(mdlPanelFactory::PrintEngineCreator c) { mdlPanelFactory::setPrintEngineCreator(std::move(c)); }
    ~PrintEngineOverride() { mdlPanelFactory::setPrintEngineCreator({}); }
};

} // namespace

// Print preview hands the chosen ration to the report builder under the
// ration report's name; with several candidates the number is asked first.
TEST_F(RationFiles, PrintPreviewHandsTheChosenRationToTheReportBuilder)
{
    // The creator counts each engine it makes and hands each one the same log.
    auto printed = std::make_shared<PrintLog>();
    PrintEngineOverride engines([printed] {
        ++printed->made;
        return std::make_unique<RecordingPrintEngine>(printed);
    });
    auto first = showOneCandidate();
    // With a single candidate, no number is asked and that candidate is printed.
    window->RationPreview();
    EXPECT_EQ(printed->reportName, "RationSheepNRC.rpt");
    EXPECT_EQ(printed->ration, first);
    EXPECT_EQ(printed->previews, 1);
    EXPECT_TRUE(dialogs.calls().empty());

    auto second = std::make_shared<clsRationSheep>();
    resultsPanel()->rations->Add("2", second);
    // A cancelled number prompt makes no engine: made stays 1.
    dialogs.answerInput("");
    window->RationPreview();
    EXPECT_EQ(printed->made, 1);
    dialogs.answerInput("2");
    window->RationPreview();
    EXPECT_EQ(printed->ration, second);
    EXPECT_EQ(printed->previews, 2);
    EXPECT_EQ(dialogs.callsOf(ScriptedDialogs::Kind::InputBox).back().prompt,
              "What is the number of the ration that you want to print?");
}

TEST_F(RationFiles, PrintPreviewWithoutAReportBuilderSaysSo)
{
    // The creator gives a null engine, the case where no report builder is available.
    PrintEngineOverride none([] { return std::unique_ptr<IPrintEngine>(); });
    showOneCandidate();
    dialogs.answerMsgBox(vb::vbOK);
    window->RationPreview();
    EXPECT_EQ(dialogs.messages(), QStringList({"Print preview is not available yet."}));
}

// Closing a ration while the feed library shows a changed ration feed asks once to save the feed,
// saves it while its row still exists, then removes it with the ration. Later program exit asks
// nothing and stores no ration feed again.
TEST_F(RationFiles, TheFeedLibraryIsAskedBeforeTheRationFeedsGoAndAYesStoresNoRationFeedAgain)
{
    mdlPanelFactory::setFeedLibraryCreator({});  // the real feed library window
    writeFile("Flock.rvr", goodLines());
    dialogs.answerOpen(path("Flock.rvr"));
    click("Open");
    ASSERT_EQ(rationRows(), 1);
    // Id of the single temporary row of the opened hay, to check below that the library shows that
    // row.
    const qint64 copy = db.scalar("SELECT FeedID FROM tbFeedNRC WHERE Filter = 'Ration'").toLongLong();
    // The ration's hay on show in the feed library, changed.
    clsGlobal().setFeedFilter("Ration");
    click("Forage");
    frmFeedLibrary *library = frmFeedLibrary::Current();
    ASSERT_NE(library, nullptr);
    ASSERT_EQ(library->ShownFilter(), "Ration");
    ASSERT_EQ(library->CurrentFeed()->FeedID(), copy);
    // Changing the DM percent gives the library an unsaved change to ask about.
    library->spnDMPerc()->setValue(50);
    QStringList asked;
    // Every box title is recorded; "Save changes?" gets No and any other box gets Yes, including
    // the library's question.
    dialogs.onMsgBox([&asked](const ScriptedDialogs::Call &c) {
        asked << c.title;
        return c.title == "Save changes?" ? vb::vbNo : vb::vbYes;
    });
    click("Close");
    // Asked once, saved while its row was there, and gone with the ration.
    EXPECT_EQ(asked.count("Feed library"), 1);
    EXPECT_FALSE(window->RationIsOpen());
    EXPECT_EQ(rationRows(), 0);
    // After the ration rows go, the library falls back to the "All" filter and to "Edit" mode.
    EXPECT_EQ(library->ShownFilter(), "All");
    EXPECT_EQ(library->EditMode(), "Edit");
    // The program ends: nothing more to ask, and still no ration feed stored.
    asked.clear();
    // Closing the window now must not ask the library question again nor bring back a ration row.
    window->close();
    EXPECT_TRUE(window->IsUnloaded());
    EXPECT_EQ(asked.count("Feed library"), 0);
    EXPECT_EQ(rationRows(), 0);
}
