#include "foundation/mdlDatabase.h"

#include "platform/TextTable.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStorageInfo>
#include <atomic>
#include <filesystem>
#include <system_error>
#include <iterator>

#include "foundation/ErrorTrap.h"
#include "foundation/HelpContexts.h"
#include "foundation/clsDataProvider.h"
#include "foundation/clsGlobal.h"
#include "foundation/mdlPointer.h"
#include "platform/DialogService.h"

namespace mdlDatabase {

namespace {

using Text = TextEntry;

constexpr Text kTexts[] = {
    {2, "Impossible to open ", "Impossible d'ouvrir "},
    {3, " with Ruvanta software.", " à l'aide du logiciel Ruvanta"},
    {4, "The file you are trying to open is not a Ruvanta database.",
     "Le fichier que vous tentez d'ouvrir n'est pas une base de données Ruvanta."},
    {5, "Ruvanta database selection and creation", "Sélection et création de bases de données Ruvanta"},
    {6, "Impossible to create", "Impossible de créer"},
    {7, "For technical support, please contact Tarnholm's support service.",
     "Pour obtenir de l'aide technique, veuillez communiquer avec le service de soutien de Tarnholm."},
    {8, "Critical Error", "Erreur Critique"},
    {9, "This file does not exist.\nDo you want to create it?", "Ce fichier n'existe pas.\nVoulez-vous le créer?"},
    {10, "This folder does not exist.", "Ce dossier n'existe pas."},
    {11, "This file is read-only or in a write-protected folder.",
     "Ce fichier est en lecture seule ou dans un dossier protégé en écriture."},
    {12, "Not enough free space on the target drive.", "Espace disque insuffisant sur le disque de destination."},
    {13, "The master database cannot be found: ", "La base de données maîtresse est introuvable: "},
    {14, "Copying the master database failed: ", "La copie de la base de données maîtresse a échoué: "},
    {15, "The current database stays in use.", "La base de données actuelle reste en usage."},
    {16, "This file is the program's master database.\nIt is only ever copied, never opened.\n"
         "Choose or create your own feed database.",
     "Ce fichier est la base de données maîtresse du logiciel.\nElle est seulement copiée, jamais ouverte.\n"
     "Choisissez ou créez votre propre base de données des aliments."},
};

// The tables every feed database holds.
const char *const kFeedTables[] = {"tbFeedNRC", "tbFeedDescNRC", "Static_NRC_Req"};

QString nativePath(const QString &path) { return QDir::toNativeSeparators(path); }

// The messages of the choice offer the same help as the dialog.
void tell(const QString &text, int style)
{
    DialogService::instance().MsgBoxHelp(text, style, clsGlobal::AppName(), HelpContext::DatabaseChoice);
}

// Why a new file could not be made, and that the current database stays.
void tellNotCreated(const QString &path, const QString &reason)
{
    tell(ResGet(6) + QLatin1Char(' ') + nativePath(path) + QStringLiteral("\n\n") + reason
             + QStringLiteral("\n\n") + ResGet(15),
         vb::vbOKOnly + vb::vbCritical);
}

// Why the chosen path is refused: the path, then the reason (a text id).
void tellRefused(const QString &path, qint16 reason)
{
    tell(nativePath(path) + QStringLiteral("\n") + ResGet(reason), vb::vbOKOnly + vb::vbExclamation);
}

void tellNotFeedDatabase(const QString &path)
{
    tell(ResGet(2) + nativePath(path) + ResGet(3) + QStringLiteral("\n\n") + ResGet(4),
         vb::vbOKOnly + vb::vbExclamation);
}

bool isSqliteFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    static const QByteArray magic("SQLite format 3\0", 16);
    return f.read(16) == magic;
}

bool hasFeedTables(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN (?, ?, ?)")))
        return false;
    for (const char *table : kFeedTables)
        q.addBindValue(QString::fromLatin1(table));
    return q.exec() && q.next() && q.value(0).toInt() == int(std::size(kFeedTables));
}

// SQLite's own check of every page and index: damage anywhere in the file
// shows now, not later as failing feed lists. It takes a few milliseconds
// on a feed database.
bool isSound(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next())
        return false;
    return q.value(0).toString() == QLatin1String("ok") && !q.next();
}

// The choice is the user's work: the pointer is the arrow while it lasts (the
// hourglass of start-up would otherwise show over the dialogs) and comes back after.
struct ArrowWhileChoosing
{
    const bool busy = mdlPointer::IsHourglass();
    ArrowWhileChoosing() { mdlPointer::Default(); }
    ~ArrowWhileChoosing()
    {
        if (busy)
            mdlPointer::Hourglass();
    }
};

bool folderIsWritable(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

// Whether a file is the master database, however its path is spelt or linked.
bool isMasterDatabase(const QFileInfo &file)
{
    std::error_code failed;
    return std::filesystem::equivalent(file.filesystemAbsoluteFilePath(),
                                       QFileInfo(MasterDatabasePath()).filesystemAbsoluteFilePath(), failed);
}

} // namespace

QString ResGet(qint16 id)
{
    QString result;
    ErrorTrap trap("mdlDatabase", "ResGet");
    trap.step([&] { result = TextTableGet(kTexts, id, clsGlobal().Language()); });
    return result;
}

QString MasterDatabasePath() { return clsGlobal().AppPath() + QStringLiteral("DB/Sheep.mdb"); }

bool IsFeedDatabase(const QString &path)
{
    // The header test comes first: the SQLite driver opens any file without
    // complaint and fails only at the first query.
    if (!QFileInfo(path).isFile() || !isSqliteFile(path))
        return false;
    // A connection of its own that reports to no one: a file that is damaged
    // or no feed database is an expected case, which the caller answers with
    // one plain message.
    static std::atomic<int> counter{0};
    const QString name = QStringLiteral("mdlDatabase_check_%1").arg(++counter);
    bool usable = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (db.open()) {
            usable = hasFeedTables(db) && isSound(db);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return usable;
}

bool IsEnoughDiskSpace(const QString &sourceFile, const QString &targetPath)
{
    bool enough = false;
    ErrorTrap trap("mdlDatabase", "IsEnoughDiskSpace");
    trap.step([&] {
        // The drive measured is the one that receives the copy.
        const QStorageInfo drive(QFileInfo(targetPath).absolutePath());
        if (!drive.isValid() || !drive.isReady())
            return;
        enough = QFileInfo(sourceFile).size() < drive.bytesAvailable();
    });
    return enough;
}

qint16 ShowDatabaseDialog(QString &path)
{
    path.clear();
    clsGlobal global;
    FileDialogOptions options;
    options.title = ResGet(5);
    options.fileName = global.DatabasePathAndName();
    options.initialFolder = QFileInfo(options.fileName).absolutePath();
    options.filter = global.DatabaseFilterPrompt();
    options.defaultSuffix = QStringLiteral("rvd");
    options.fileMustExist = false;   // a new name is offered for creation
    options.overwritePrompt = false; // an existing file is opened, not replaced
    options.helpContext = HelpContext::DatabaseChoice;

    for (;;) {
        const FileDialogResult answer = DialogService::instance().ShowOpen(options);
        if (!answer.accepted || answer.FileName.isEmpty())
            return Cancelled;
        QString chosen = QFileInfo(answer.FileName).absoluteFilePath();
        if (QFileInfo(chosen).suffix().isEmpty() && !QFileInfo(chosen).exists())
            chosen += QStringLiteral(".rvd");
        const QFileInfo info(chosen);
        options.fileName = chosen;
        options.initialFolder = info.absolutePath();

        if (info.exists()) {
            // The master is only ever copied: working in it would change every future new database.
            if (isMasterDatabase(info)) {
                tellRefused(chosen, 16);
                continue;
            }
            if (!info.isFile() || !info.isWritable() || !folderIsWritable(info.absolutePath())) {
                tellRefused(chosen, 11);
                continue;
            }
            path = chosen;
            return Chosen;
        }
        if (!info.absoluteDir().exists()) {
            tellRefused(info.absolutePath(), 10);
            continue;
        }
        if (!folderIsWritable(info.absolutePath())) {
            tellRefused(chosen, 11);
            continue;
        }
        const int create = DialogService::instance().MsgBoxHelp(nativePath(chosen) + QStringLiteral("\n") + ResGet(9),
                                                                vb::vbYesNo + vb::vbExclamation, ResGet(5),
                                                                HelpContext::DatabaseChoice);
        if (create != vb::vbYes)
            continue;
        path = chosen;
        return ToCreate;
    }
}

qint16 CreateNewDatabase(const QString &path)
{
    qint16 result = NotCreated;
    ErrorTrap trap("mdlDatabase", "CreateNewDatabase");
    const QString source = MasterDatabasePath();
    bool copied = false;

    if (!trap.step([&] {
            if (!QFileInfo(source).isFile()) {
                tellNotCreated(path, ResGet(13) + nativePath(source));
                return;
            }
            if (!IsEnoughDiskSpace(source, path)) {
                tellNotCreated(path, ResGet(12));
                return;
            }
            if (QFileInfo::exists(path)) {
                // Never replace a file the user already has.
                tellNotCreated(path, ResGet(11));
                return;
            }
            QFile master(source);
            if (!master.copy(path)) {
                const QString reason = master.errorString();
                QFile::remove(path); // no half-written file left behind
                tellNotCreated(path, ResGet(14) + reason);
                return;
            }
            copied = true;
            // The master may be read-only where it is installed; the copy is the user's.
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                            | QFileDevice::WriteUser | QFileDevice::ReadGroup
                                            | QFileDevice::ReadOther);
        }))
        return result;
    if (!copied)
        return result;

    // A copy of a damaged master is refused like any damaged file.
    if (!IsFeedDatabase(path)) {
        QFile::remove(path);
        tellNotCreated(path, ResGet(4));
        return result;
    }
    clsDataProvider dp;
    bool stamped = false;
    trap.step([&] {
        dp.setDatabasePathAndName(path);
        if (!dp.Connect())
            return;
        // Every row, the library feeds among them, bears the creation moment of this database.
        dp.QryExecute(QStringLiteral("UPDATE tbFeedNRC SET DateCreated = ?"), {QDateTime::currentDateTime()});
        stamped = true;
    });
    dp.DiscardCNX();
    if (stamped) {
        result = Chosen;
    } else {
        QFile::remove(path);
        tellNotCreated(path, ResGet(4));
    }
    return result;
}

qint16 SelectDatabase()
{
    const ArrowWhileChoosing arrow;
    for (;;) {
        QString path;
        qint16 code = ShowDatabaseDialog(path);
        if (code == Cancelled)
            return code;
        if (code == ToCreate)
            code = CreateNewDatabase(path);

        if (code == Chosen) {
            // The check connects to the file as the program will: a file
            // that passes it is stored, any other is refused in plain words.
            if (IsFeedDatabase(path)) {
                ErrorTrap trap("mdlDatabase", "SelectDatabase");
                trap.step([&] { clsGlobal().setDatabasePathAndName(path); });
                return Chosen;
            }
            tellNotFeedDatabase(path);
            code = NotCreated;
        }
        // Nothing new was put in use: go on with the stored database when it
        // is one; otherwise there is nothing to go on with, so ask again.
        if (IsFeedDatabase(clsGlobal().DatabasePathAndName()))
            return code;
    }
}

} // namespace mdlDatabase
