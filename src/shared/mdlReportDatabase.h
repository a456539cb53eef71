#pragma once

#include <QString>
#include <functional>

class clsDataProvider;
class ErrorTrap;

// The report database: the scratch tables every report fills and the
// read-only static tables of the advisers' comments. The program ships it as
// Rpts/Report.mdb of the application folder (built from data/reportdb/);
// reports write to the user's copy (clsGlobal::RptDatabasePathAndName), made
// from the shipped file when it is missing and replaced when its version
// (PRAGMA user_version) is lower than the shipped one's, or when it is not a
// readable database. Nothing of the user's lives in it, so replacing it
// loses nothing.
namespace mdlReportDatabase {

// The file shipped with the program: clsGlobal::RptPath() + "Report.mdb".
QString ShippedPath();

// The version of a report database file; 0 when the file is missing or not a
// readable SQLite database.
int Version(const QString &path);

// Makes sure the user's copy exists and is at least as recent as the shipped
// file; returns its path. Throws Failure when the shipped file is missing or
// the copy cannot be written (the previous copy then stays as it was).
QString Ensure();

// Ensure, then point db at the user's copy and connect, each step through
// the caller's trap. When the copy cannot be made there is nothing to
// connect to (and nothing more to report). True when connected.
bool ConnectUserCopy(clsDataProvider &db, ErrorTrap &trap);

// Runs 'fill' in one transaction on db, so the report tables always hold a
// whole report: whatever 'fill' throws rolls the transaction back and goes
// on to the caller. True when the transaction was committed; false when it
// could not begin or its commit failed (the connection reported either).
bool FillInTransaction(clsDataProvider &db, const std::function<void()> &fill);

} // namespace mdlReportDatabase
