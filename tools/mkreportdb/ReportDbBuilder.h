#pragma once

#include <QString>
#include <QStringList>

// Builds the report database: runs the schema (which sets PRAGMA
// user_version, the version the program compares with a user's copy), then
// loads each static table from its CSV file, named after the table
// (Static_Expert_Brivo.csv fills Static_Expert_Brivo). A CSV header names
// columns of its table; an empty cell is NULL; a cell of a numeric column
// must be a number. A grouped source, <Table>.grouped.csv, holds rows for
// groups of animals and stages ("*" for any) and is expanded over the animal
// and stage pairs of the requirement table (GroupedTable). Throws BuildError
// naming the file and line at fault; the target is only replaced by a
// complete database.
class ReportDbBuilder
{
public:
    static void build(const QString &schema, const QStringList &csvFiles, const QString &target,
                      const QStringList &groupedFiles = {}, const QString &pairsFile = {});
};
