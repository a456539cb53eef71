/*
 * Google Test cases that drive mdlDatabase's choice, creation and checking of feed databases with
 * dialog answers queued in ScriptedDialogs, then check the returned code, the path stored through
 * clsGlobal, the message boxes and open dialogs recorded, and the files left on disk. The
 * DatabaseChoice fixture clears settings, points the application path at the test environment and
 * requires the built master database before each test, and each test works inside its own
 * temporary folder. Files are read, built or damaged through separately named QSQLITE connections
 * that are removed after use. Tests queue every open-dialog answer before the message-box answers
 * while the program alternates between the two, so each kind is answered in order from its own
 * queue.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "foundation/clsGlobal.h"
#include "foundation/mdlDatabase.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

namespace {

using Kind = ruvtest::ScriptedDialogs::Kind;

// Only message-box calls, in the order shown; most tests count them and inspect their prompt,
// title and buttons.
std::vector<ruvtest::ScriptedDialogs::Call> boxes(const ruvtest::ScriptedDialogs &d) { return d.callsOf(Kind::MsgBox); }
// Only open-dialog calls, whose recorded file settings show the title, filter, suffix and starting
// file the program passed.
[[maybe_unused]] std::vector<ruvtest::ScriptedDialogs::Call> opens(const ruvtest::ScriptedDialogs &d)
{
    return d.callsOf(Kind::Open);
}

// Rows of tbFeedNRC and their creation dates, read outside the program's own access layer.
struct FeedRows
{
    // Number of rows read; stays 0 when the file cannot be opened or has no readable tbFeedNRC.
    int count = 0;
    // One entry per row, as the stored text, so tests can compare them or parse them as
    // timestamps.
    QStringList dates;
};

// The connection lives in an inner scope so its handle is destroyed before removeDatabase;
// removing a connection still held by a QSqlDatabase object triggers a Qt warning.
FeedRows readFeedRows(const QString &path)
{
    FeedRows rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "mdlDatabase_test_reader");
        db.setDatabaseName(path);
        // Read-only, so reading cannot change the file whose dates or bytes a test compares before
        // and after.
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (db.open()) {
            QSqlQuery q("SELECT DateCreated FROM tbFeedNRC", db);
            while (q.next()) {
                ++rows.count;
                rows.dates << q.value(0).toString();
            }
        }
        db.close();
    }
    // Removing the name lets the next call add it again instead of clashing with a leftover
    // connection.
    QSqlDatabase::removeDatabase("mdlDatabase_test_reader");
    return rows;
}

class DatabaseChoice : public ::testing::Test
{
protected:
    // Runs before every test, so no stored database, language or settings carry over from one test
    // to the next.
    void SetUp() override
    {
        ruvtest::TestEnv::clearSettings();
        ASSERT_TRUE(dir.isValid());
        // Boxes with no queued answer get OK, so refusals need no scripting unless a test pins
        // their order.
        dialogs.defaultMsgBox(vb::vbOK); // the messages have only an OK button
        clsGlobal().setAppPath(ruvtest::TestEnv::appDir());
        // Everything that copies or recognises the master depends on this file, so a missing build
        // stops the test here.
        ASSERT_TRUE(QFileInfo::exists(mdlDatabase::MasterDatabasePath())) << "the master database is built with the program";
    }

    // A feed database already in use, as after an earlier run.
    QString previousDatabase()
    {
        // Copied only on the first call; later calls return the same file with any damage a test
        // has applied.
        const QString path = dir.filePath("previous.rvd");
        if (!QFileInfo::exists(path))
            QFile::copy(mdlDatabase::MasterDatabasePath(), path);
        // QFile::copy keeps the source's permissions, so the owner write bit is set here; the
        // program refuses files it cannot write.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Stored as the current database, so tests can check that a refused choice leaves it in
        // place.
        clsGlobal().setDatabasePathAndName(path);
        return path;
    }

    // Returns the path even if opening or writing failed; callers rely on the temporary folder
    // being writable.
    QString writeFile(const QString &name, const QByteArray &content)
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return f.fileName();
    }

    // Removed with everything in it when the fixture is destroyed.
    QTemporaryDir dir;
    ruvtest::ScriptedDialogs dialogs;
};

TEST_F(DatabaseChoice, NewNameCreatesACopyOfTheMasterStampedAndStored)
{
    // The expected result is farm.rvd, the dialog's default suffix "rvd" being added to the typed
    // name.
    dialogs.answerOpen(dir.filePath("farm")); // typed without extension
    dialogs.answerMsgBox(vb::vbYes);             // create it?
    // A one-second margin on both sides keeps stamps that fall on a second boundary inside the
    // window.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    EXPECT_EQ(mdlDatabase::SelectDatabase(), mdlDatabase::Chosen);

    const QString created = dir.filePath("farm.rvd");
    ASSERT_TRUE(QFileInfo::exists(created));
    EXPECT_EQ(clsGlobal().DatabasePathAndName(), created);
    ASSERT_EQ(boxes(dialogs).size(), 1u);
    EXPECT_TRUE(boxes(dialogs)[0].prompt.contains("farm.rvd"));
    // Masking with 7 keeps only the button-set bits of the flags and drops icon and default-button
    // bits.
    EXPECT_EQ(boxes(dialogs)[0].buttons & 7, vb::vbYesNo);
    EXPECT_TRUE(dialogs.failureBoxes().isEmpty());

    const FeedRows master = readFeedRows(mdlDatabase::MasterDatabasePath());
    const FeedRows rows = readFeedRows(created);
    ASSERT_GT(rows.count, 0);
    // The copy neither adds nor drops rows; only their creation dates change.
    EXPECT_EQ(rows.count, master.count);
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    for (const QString &text : rows.dates) {
        // Each row must carry an ISO timestamp with milliseconds taken during creation, e.g. not a
        // date left over from the master.
        const QDateTime stamped = QDateTime::fromString(text, Qt::ISODateWithMs);
        ASSERT_TRUE(stamped.isValid()) << text.toStdString();
        EXPECT_TRUE(stamped >= before && stamped <= after) << text.toStdString();
    }
    EXPECT_TRUE(mdlDatabase::IsFeedDatabase(created));
}

TEST_F(DatabaseChoice, ExistingFeedDatabaseIsOnlyConnectedNotCopied)
{
    const QString previous = previousDatabase();
    const QString other = dir.filePath("other.rvd");
    QFile::copy(mdlDatabase::MasterDatabasePath(), other);
    QFile::setPermissions(other, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Snapshot of the dates, used below to show that connecting neither copies nor restamps the
    // file.
    const FeedRows before = readFeedRows(other);

    dialogs.answerOpen(other);
    EXPECT_EQ(mdlDatabase::SelectDatabase(), mdlDatabase::Chosen);
    EXPECT_EQ(clsGlobal().DatabasePathAndName(), other);
    EXPECT_EQ(readFeedRows(other).dates, before.dates); // no copy, no stamp
    // An existing feed database is taken without a create question.
    EXPECT_TRUE(boxes(dialogs).empty());

    // The dialog opens on the stored file; choosing it again keeps it.
    dialogs.answerOpen(other);
    EXPECT_EQ(mdlDatabase::SelectDatabase(), mdlDatabase::Chosen);
    ASSERT_EQ(opens(dialogs).size(), 2u);
    // The second dialog starts on the file stored by the first choice.
    EXPECT_EQ(opens(dialogs)[1].file.fileName, other);
    // Not requiring an existing file is what lets a new name be typed for creation.
    EXPECT_FALSE(opens(dialogs)[1].file.fileMustExist);
    EXPECT_EQ(opens(dialogs)[1].file.defaultSuffix, "rvd");
    EXPECT_NE(previous, other);
}

TEST_F(DatabaseChoice, CancelLeavesTheStoredDatabase)
{
    const QString previous = previousDatabase();
    // An empty answer stands for cancelling the dialog.
    dialogs.answerOpen("");
    EXPECT_EQ(mdlDatabase::SelectDatabase(), mdlDatabase::Cancelled);
    EXPECT_EQ(clsGlobal().DatabasePathAndName(), previous);

    // "No" to the create question shows the dialog again; cancelling it then ends the choice.
    dialogs.answerOpen(dir.filePath("never.rvd"));
    dialogs.answerMsgBox(vb::vbNo);
    dialogs.answerOpen("");
    EXPECT_EQ(mdlDatabase::SelectDatabase(), mdlDatabase::Cancelled);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("never.rvd")));
    EXPECT_EQ(clsGlobal().DatabasePathAndName(), previous);
}

TEST_F(DatabaseChoice, FirstRunProposesAFileInTheUsersDataFolder)
{
    // After clearSettings nothing is stored, so the dialog proposes a default file.
    dialogs.answerOpen("");
    mdlDatabase::SelectDatabase();
    ASSERT_EQ(opens(dialogs).size(), 1u);
    EXPECT_EQ(opens(dialogs)[0].file.fileName, clsGlobal::DataPath() + "Ruvanta.rvd");
    // DataPath resolves under the test root, so the test never touches the real user's folder.
    EXPECT_TRUE(opens(dialogs)[0].file.fileName.startsWith(ruvtest::TestEnv::root()));
}

TEST_F(DatabaseChoice, DialogTitleAndFilterFollowTheLanguage)
{
    struct Case { const char *language, *title, *filter; };
    const Case cases[] = {
        {"English", "Ruvanta database selection and creation", "Ruvanta databases (*.rvd)|*.rvd"},
        {"French", "Sélection et création de bases de données Ruvanta", "Bases de données Ruvanta (*.rvd)|*.rvd"},
    };
    for (const Case &c : cases) {
        clsGlobal().setLanguage(c.language);
        dialogs.answerOpen("");
        QString path;
        // Called directly: a cancelled dialog returns Cancelled and leaves the path empty.
        EXPECT_EQ(mdlDatabase::ShowDatabaseDialog(path), mdlDatabase::Cancelled);
        EXPECT_TRUE(path.isEmpty());
        EXPECT_EQ(opens(dialogs).back().file.title, QString::fromUtf8(c.title));
        // The filter pairs a description and a pattern separated by "|".
        EXPECT_EQ(opens(dialogs).back().file.filter, QString::fromUtf8(c.filter));
    }
}

TEST_F(DatabaseChoice, FileThatIsNoFeedDatabaseIsRefusedAndNothingChanges)
{
    const QString previous = previousDatabase();
    // Byte snapshot of the stored database, compared at the end to show no refusal wrote into it.
    const QByteArray previousBytes = [&] { QFile f(previous); f.open(QIODevice::ReadOnly); return f.readAll(); }();

    // Not SQLite at all, an empty file, and an SQLite file without the feed tables.
    const QString text = writeFile("notes.rvd", "These are my notes, not a database.\n");
    const QString empty = writeFile("empty.rvd", "");
    const QString otherDb = dir.filePath("other.sqlite");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "mdlDatabase_test_other");
        db.setDatabaseName(otherDb);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec("CREATE TABLE tbSomething (id INTEGER)");
        db.close();
    }
    QSqlDatabase::removeDatabase("mdlDatabase_test_other");

    // Each case refuses a different kind of non-feed file through the same check.
    for (const QString &bad : {text, empty, otherDb}) {
        SCOPED_TRACE(bad.toStdString());
        clsGlobal().setLanguage("English");
        // Clearing per case makes the box count and the first box belong to this file alone.
        dialogs.clear();
        dialogs.answerOpen(bad);
        // A refused file ends the choice with NotCreated while a usable database is stored.
        EXPECT_EQ(mdlDatabase::SelectDatabase(), mdlDatabase::NotCreated);
        EXPECT_EQ(clsGlobal().DatabasePathAndName(), previous);
        EXPECT_TRUE(dialogs.failureBoxes().isEmpty());
        ASSERT_EQ(boxes(dialogs).size(), 1u);
        EXPECT_TRUE(boxes(dialogs)[0].prompt.contains("The file you are trying to open is not a Ruvanta database."));
        // The path in the message uses native separators, so the expectation converts it the same
        // way.
        EXPECT_TRUE(boxes(dialogs)[0].prompt.contains("Impossible to open " + QDir::toNativeSeparators(bad)));
        EXPECT_EQ(boxes(dialogs)[0].title, "Ruvanta");
    }
    QFile f(text);
    f.open(QIODevice::ReadOnly);
    // The refused text file is byte for byte unchanged, so opening it to test it wrote nothing.
    EXPECT_EQ(f.readAll(), QByteArray("These are my notes, not a database.\n"));
    QFile p(previous);
    p.open(QIODevice::ReadOnly);
    EXPECT_EQ(p.readAll(), previousBytes);
}

// Copies of the master damaged as a disk or another program damages them.
struct Damage
{
    // Label passed to SCOPED_TRACE so a failure names the damage.
    const char *what;
    // Changes the file at the given path in place.
    std::function<void(const QString &path)> apply;
};

// Returns an empty array when the file cannot be opened.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A failing ASSERT here returns only from this helper, not from the calling test, so damage may
// silently not apply.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Opens read-write, unlike readFeedRows, because dropping a table changes the file.
void dropTable(const QString &path, const QString &table)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "mdlDatabase_test_damage");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec("DROP TABLE " + table));
        db.close();
    }
    QSqlDatabase::removeDatabase("mdlDatabase_test_damage");
}

const Damage kDamages[] = {
    {"truncated to half its size",
     [](const QString &path) {
         const QByteArray bytes = readAll(path);
         // Keeps the first half, e.g. a 200000-byte copy keeps 100000 bytes.
         writeAll(path, bytes.left(bytes.size() / 2));
     }},
    {"16 KiB of random bytes in the middle",
     [](const QString &path) {
         QByteArray bytes = readAll(path);
         // The overwrite spans offsets 63488 to 79871, so the copy needs more than 79872 bytes.
         ASSERT_GT(bytes.size(), 63488 + 16384) << "the master is smaller than the damage";
         // A fixed seed writes the same bytes on every run, so a failure can be repeated.
         QRandomGenerator rng(16);
         for (int i = 0; i < 16384; ++i)
             bytes[63488 + i] = char(rng.bounded(256));
         writeAll(path, bytes);
     }},
    {"the feed table dropped", [](const QString &path) { dropTable(path, "tbFeedNRC"); }},
    {"the feed names table dropped", [](const QString &path) { dropTable(path, "tbFeedDescNRC"); }},
};

TEST_F(DatabaseChoice, DamagedFeedDatabaseIsRefusedWithOnePlainMessage)
{
    const QString previous = previousDatabase();
    clsGlobal().setLanguage("English");
    for (const Damage &d : kDamages) {
        SCOPED_TRACE(d.what);
        // An earlier case may have left another value stored, so each case starts from the
        // previous database.
        clsGlobal().setDatabasePathAndName(previous);
        const QString damaged = dir.filePath("damaged.rvd");
        // QFile::copy does not overwrite an existing file, so the last case's damaged copy is
        // removed first.
        QFile::remove(damaged);
        ASSERT_TRUE(QFile::copy(mdlDatabase::MasterDatabasePath(), damaged));
        QFile::setPermissions(damaged, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        d.apply(damaged);

        // The damage must already be caught by the check itself, before any dialog is involved.
        EXPECT_FALSE(mdlDatabase::IsFeedDatabase(damaged));
        dialogs.clear();
        dialogs.answerOpen(damaged);
        EXPECT_EQ(mdlDatabase::SelectDatabase(), mdlDatabase::NotCreated);
        EXPECT_TRUE(dialogs.failureBoxes().isEmpty()) << dialogs.failureBoxes().join("\n").toStdString();
        const auto shown = boxes(dialogs);
        EXPECT_EQ(shown.size(), 1u);
        if (!shown.empty()) {
            EXPECT_TRUE(shown.back().prompt.contains("Impossible to open " + QDir::toNativeSeparators(damaged)));
            EXPECT_TRUE(shown.back().prompt.contains("The file you are trying to open is not a Ruvanta database."));
            // A refusal offers only an OK button.
            EXPECT_EQ(shown.back().buttons & 7, vb::vbOKOnly);
        }
        // Nothing stored: the previous database stays in use.
        EXPECT_EQ(clsGlobal().DatabasePathAndName().toStdString(), previous.toStdString());
        // Scans every setting so the damaged path is stored under no key at all, not only the
        // database one.
        QSettings settings;
        for (const QString &key : settings.allKeys())
            EXPECT_FALSE(settings.value(key).toString().contains("damaged.rvd")) << key.toStdString();
        // Checking the damaged copy left the previous database valid.
        EXPECT_TRUE(mdlDatabase::IsFeedDatabase(previous));
    }
}

TEST_F(DatabaseChoice, DamagedStoredDatabaseIsNotGoneOnWith)
{
    // The stored database was damaged since the last run: choosing it again
    // is refused, and as nothing usable is stored the dialog comes back.
    const QString stored = previousDatabase();
    // The stored database itself gets the random-bytes damage.
    kDamages[1].apply(stored);
    clsGlobal().setLanguage("French");
    dialogs.answerOpen(stored);
    dialogs.answerOpen(dir.filePath("fresh"));
    dialogs.answerMsgBox(vb::vbOK);  // the refusal
    dialogs.answerMsgBox(vb::vbYes); // create "fresh.rvd"
    EXPECT_EQ(mdlDatabase::SelectDatabase(), mdlDatabase::Chosen);
    EXPECT_TRUE(dialogs.failureBoxes().isEmpty()) << dialogs.failureBoxes().join("\n").toStdString();
    // Two boxes: the refusal first, then the question about creating fresh.rvd.
    ASSERT_EQ(boxes(dialogs).size(), 2u);
    EXPECT_TRUE(boxes(dialogs)[0].prompt.contains(
        QString::fromUtf8("Le fichier que vous tentez d'ouvrir n'est pas une base de données Ruvanta.")));
    // The refusal shows the dialog again, giving two open calls before fresh.rvd is created.
    EXPECT_EQ(opens(dialogs).size(), 2u);
    EXPECT_EQ(clsGlobal().DatabasePathAndName(), dir.filePath("fresh.rvd"));
}

TEST_F(DatabaseChoice, RefusedFileOnFirstRunAsksAgain)
{
    // Nothing usable is stored yet, so there is nothing to go on with.
    const QString bad = writeFile("notes.rvd", "not a database");
    dialogs.answerOpen(bad);
    dialogs.answerOpen(dir.filePath("good"));
    dialogs.answerMsgBox(vb::vbOK);  // the refusal
    dialogs.answerMsgBox(vb::vbYes); // create "good.rvd"
    EXPECT_EQ(mdlDatabase::SelectDatabase(), mdlDatabase::Chosen);
    // With nothing usable stored, the refusal brings the dialog back instead of ending with
    // NotCreated.
    EXPECT_EQ(opens(dialogs).size(), 2u);
    EXPECT_EQ(clsGlobal().DatabasePathAndName(), dir.filePath("good.rvd"));
}

TEST_F(DatabaseChoice, FreeSpaceIsMeasuredOnTheTargetDrive)
{
    const QString master = mdlDatabase::MasterDatabasePath();
    // Space is measured where the copy would go, so the temporary folder has room for the master.
    EXPECT_TRUE(mdlDatabase::IsEnoughDiskSpace(master, dir.filePath("new.rvd")));
    // /proc has no free space at all, whatever the application's drive has.
    EXPECT_FALSE(mdlDatabase::IsEnoughDiskSpace(master, "/proc/new.rvd"));
}

TEST_F(DatabaseChoice, CreationThatCannotBeDoneSaysWhyAndKeepsThePreviousDatabase)
{
    const QString previous = previousDatabase();
    clsGlobal().setLanguage("English");
    // 300 characters exceed the file-name length limit, so the space check passes but the copy
    // fails.
    const QString longName = dir.filePath(QString(300, QLatin1Char('x')) + ".rvd"); // the copy cannot open it

    struct Case { QString target; const char *reason; };
    const Case cases[] = {
        {"/proc/ruvanta-new.rvd", "Not enough free space on the target drive."},
        {longName, "Copying the master database failed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        dialogs.clear();
        // Called directly, so each reason reaches its message without a dialog.
        EXPECT_EQ(mdlDatabase::CreateNewDatabase(c.target), mdlDatabase::NotCreated);
        // A failed creation leaves no partial file behind.
        EXPECT_FALSE(QFileInfo::exists(c.target));
        ASSERT_EQ(boxes(dialogs).size(), 1u);
        EXPECT_TRUE(boxes(dialogs)[0].prompt.startsWith("Impossible to create"));
        EXPECT_TRUE(boxes(dialogs)[0].prompt.contains(c.reason)) << boxes(dialogs)[0].prompt.toStdString();
        EXPECT_TRUE(boxes(dialogs)[0].prompt.contains("The current database stays in use."));
        EXPECT_EQ(clsGlobal().DatabasePathAndName(), previous);
    }

    // A missing master.
    QTemporaryDir emptyApp;
    // An empty application folder makes the master path point at nothing.
    clsGlobal().setAppPath(emptyApp.path());
    dialogs.clear();
    EXPECT_EQ(mdlDatabase::CreateNewDatabase(dir.filePath("new.rvd")), mdlDatabase::NotCreated);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("new.rvd")));
    ASSERT_EQ(boxes(dialogs).size(), 1u);
    EXPECT_TRUE(boxes(dialogs)[0].prompt.contains("The master database cannot be found"));

    // Through the whole choice: the previous database stays stored.
    dialogs.clear();
    dialogs.answerOpen(dir.filePath("new.rvd"));
    dialogs.answerMsgBox(vb::vbYes);
    // A failed creation after Yes ends the choice with NotCreated and keeps the stored database.
    EXPECT_EQ(mdlDatabase::SelectDatabase(), mdlDatabase::NotCreated);
    EXPECT_EQ(clsGlobal().DatabasePathAndName(), previous);
}

// The master database, under any spelling of its path, is refused with its
// own message, in each language; a file that cannot be written keeps the
// read-only message. The dialog comes back after each. (The master had been
// refused with the read-only message, which is false: it is neither.)
TEST_F(DatabaseChoice, DialogRefusesAMissingFolderTheMasterAndFilesItCannotWrite)
{
    const QString master = mdlDatabase::MasterDatabasePath();
    const QString masterFolder = QFileInfo(master).absolutePath();
    const QString linked = dir.filePath("linked.rvd");
    // A symbolic link gives the master a path of its own that must still be recognised.
    ASSERT_TRUE(QFile::link(master, linked));
    const QString folderNamedLikeAFile = dir.filePath("folder.rvd");
    // A folder whose name looks like a database file.
    ASSERT_TRUE(QDir().mkpath(folderNamedLikeAFile));
    const char *masterFr = "Ce fichier est la base de données maîtresse du logiciel.\n"
                           "Elle est seulement copiée, jamais ouverte.\n"
                           "Choisissez ou créez votre propre base de données des aliments.";
    const char *masterEn = "This file is the program's master database.\nIt is only ever copied, never opened.\n"
                           "Choose or create your own feed database.";
    const char *readOnlyFr = "Ce fichier est en lecture seule ou dans un dossier protégé en écriture.";
    const char *readOnlyEn = "This file is read-only or in a write-protected folder.";
    struct Case { const char *name; QString chosen; const char *language; const char *message; };
    // Several cases spell the same master file differently; the refusal must resolve all of them
    // to it.
    const Case cases[] = {
        {"missing folder", dir.filePath("no/such/folder/feeds.rvd"), "French", "Ce dossier n'existe pas."},
        {"master", master, "French", masterFr},
        {"master, in English", master, "English", masterEn},
        {"master through its folder's parent", masterFolder + "/../" + QFileInfo(masterFolder).fileName() + "/Sheep.mdb",
         "French", masterFr},
        {"master with a doubled separator", masterFolder + "//Sheep.mdb", "English", masterEn},
        {"master through a link", linked, "French", masterFr},
        // A file no user may write, root included (permission bits do not stop root).
        {"read-only file", "/proc/sys/kernel/ostype", "French", readOnlyFr},
        {"read-only file, in English", "/proc/sys/kernel/ostype", "English", readOnlyEn},
        {"a folder, no file", folderNamedLikeAFile, "French", readOnlyFr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clsGlobal().setLanguage(c.language);
        dialogs.clear();
        dialogs.answerOpen(c.chosen);
        // After each refusal the dialog appears again; cancelling it ends the call with Cancelled.
        dialogs.answerOpen(""); // shown again, then cancelled
        QString path;
        EXPECT_EQ(mdlDatabase::ShowDatabaseDialog(path), mdlDatabase::Cancelled);
        ASSERT_EQ(boxes(dialogs).size(), 1u);
        const QString prompt = boxes(dialogs)[0].prompt;
        // The specific reason closes the prompt, on its own line after a newline.
        EXPECT_TRUE(prompt.endsWith("\n" + QString::fromUtf8(c.message))) << prompt.toStdString();
        EXPECT_EQ(opens(dialogs).size(), 2u);
    }
}

} // namespace
