#include "shared/mdlReportDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include "foundation/ErrorTrap.h"
#include "foundation/clsDataProvider.h"
#include "foundation/clsGlobal.h"
#include "platform/Failure.h"
#include "platform/WholeFileWriter.h"
#include "shared/ReportTexts.h"

namespace {

constexpr qint32 kFileNotFound = 53;
constexpr qint32 kPathAccess = 75;

} // namespace

namespace mdlReportDatabase {

QString ShippedPath() { return clsGlobal().RptPath() + QStringLiteral("Report.mdb"); }

int Version(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.isFile())
        return 0;
    const QString name = QStringLiteral("ruvanta_rptversion_") + QUuid::createUuid().toString(QUuid::Id128);
    int version = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            // A file that is no database fails on its first read.
            if (q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && q.exec(QStringLiteral("PRAGMA user_version"))
                && q.next())
                version = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return version;
}

QString Ensure()
{
    const QString shipped = ShippedPath();
    const QString target = clsGlobal::RptDatabasePathAndName();
    const int shippedVersion = Version(shipped);
    if (shippedVersion <= 0)
        throw Failure(kFileNotFound, ReportTexts::Get(ReportTexts::DatabaseMissing).arg(shipped));
    if (QFileInfo::exists(target) && Version(target) >= shippedVersion)
        return target;

    // Written whole beside the target and renamed over it, so a failed copy
    // leaves the previous file as it was.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile source(shipped);
    if (!source.open(QIODevice::ReadOnly))
        throw Failure(kFileNotFound, ReportTexts::Get(ReportTexts::DatabaseNotRead).arg(shipped));
    const QByteArray bytes = source.readAll();
    if (WholeFileWriter(target).Write(bytes) != WholeFileWriter::Result::Written)
        throw Failure(kPathAccess, ReportTexts::Get(ReportTexts::DatabaseNotWritten).arg(target));
    return target;
}

bool ConnectUserCopy(clsDataProvider &db, ErrorTrap &trap)
{
    QString path;
    if (!trap.step([&] { path = Ensure(); }) || path.isEmpty())
        return false;
    return trap.step([&] { db.setDatabasePathAndName(path); }) && trap.step([&] { db.Connect(); });
}

bool FillInTransaction(clsDataProvider &db, const std::function<void()> &fill)
{
    if (db.TransBegin() <= 0)
        return false;  // the connection reported it
    try {
        fill();
    } catch (...) {
        db.TransRollback();
        throw;
    }
    db.TransCommit();
    const bool committed = db.Committed();
    // Undoes a transaction whose commit failed (reported by the connection);
    // after a commit it only clears the connection's state.
    db.TransRollback();
    return committed;
}

} // namespace mdlReportDatabase
