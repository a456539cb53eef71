#pragma once

#include <QDateTime>
#include <QString>

// Builds the master feed database: runs the schema, then loads the published
// requirement rows and feeds from their CSV tables, checking every row.
// Throws BuildError naming the file and line at fault; the target is only
// replaced by a complete database.
class MasterDbBuilder
{
public:
    struct Inputs
    {
        QString schema;        // SQL file
        QString requirements;  // requirements CSV
        QString feeds;         // feeds CSV
    };

    // The published feeds are stamped with createdAt.
    static void build(const Inputs &in, const QString &target, const QDateTime &createdAt);
};
