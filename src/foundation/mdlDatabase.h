#pragma once

#include <QString>
#include <QtGlobal>

// The choice or creation of the feed database file at start-up. A new file is
// a copy of the master database (AppPath + "DB/Sheep.mdb"). A file becomes the
// stored feed database (clsGlobal::DatabasePathAndName) only once it has been
// found to be a feed database and has connected.
namespace mdlDatabase {

// Result codes.
inline constexpr qint16 Chosen = 1;          // a file was chosen (or created) and exists
inline constexpr qint16 ToCreate = 2;        // the chosen name does not exist yet
inline constexpr qint16 NotCreated = 0;      // nothing new was put in use: the previous file stays
inline constexpr qint16 Cancelled = 32755;   // the dialog was cancelled

// The whole choice: dialog, creation if needed, checks, setting stored.
// Returns Chosen, NotCreated or Cancelled.
qint16 SelectDatabase();

// Shows the file dialog; 'path' receives the chosen file. Returns Chosen,
// ToCreate or Cancelled. A read-only file, a missing or write-protected
// folder, or a "no" to the create question shows the dialog again.
qint16 ShowDatabaseDialog(QString &path);

// Copies the master database to 'path' and stamps every feed row's creation
// date. Returns Chosen, or NotCreated after telling the user why (nothing is
// left behind at 'path' then).
qint16 CreateNewDatabase(const QString &path);

// True when the drive that is to hold 'targetPath' has more free bytes than
// the size of 'sourceFile'.
bool IsEnoughDiskSpace(const QString &sourceFile, const QString &targetPath);

// True when 'path' is an SQLite file that opens, holds the feed and
// requirement tables and passes SQLite's integrity check. Shows nothing:
// the caller tells the user.
bool IsFeedDatabase(const QString &path);

// The master database every new feed database is copied from.
QString MasterDatabasePath();

QString ResGet(qint16 id);

} // namespace mdlDatabase
