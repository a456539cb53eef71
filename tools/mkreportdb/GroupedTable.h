#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include "../mkmasterdb/CsvTable.h"

// A static table written compactly: rows that hold for a group of animals
// and stages, expanded at build time into one row per animal and stage of
// the requirement table.
//
// The source's key is the table's primary key, which includes AnimalID and
// StageID; in the source either may be "*" (any). For every combination of
// the other key columns' values (each language and item, say) and every
// animal and stage pair, the expansion takes the most specific source row:
// the row naming both, else the row naming the animal with stage "*" or the
// stage with animal "*" (a source holding both for one pair is refused), else
// the row "*,*". Every value cell of a source row must be filled, every id
// must be one of the requirement table's, and every expanded row must find a
// source row. Throws BuildError with the file and line at fault.
class GroupedTable
{
public:
    using Pair = QPair<QString, QString>;  // AnimalID, StageID

    // The animal and stage pairs of a requirement table (its AnimalID and
    // StageID columns), in the order they first appear.
    static QList<Pair> readPairs(const QString &path);

    // The expanded rows, in the source's header order of columns; each row
    // keeps the line of the source row it came from.
    static QVector<CsvTable::Record> expand(const CsvTable &source, const QStringList &keyColumns,
                                            const QList<Pair> &pairs);
};
