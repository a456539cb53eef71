#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <vector>

#include "foundation/RowSet.h"

// The shared state behind RowSet handles (filled by clsDataProvider).
struct RowSet::Data
{
    enum class Status { Unchanged, Modified, Added };
    struct Row
    {
        QVector<QVariant> values;
        QVector<QVariant> original;
        QVector<bool> touched;
        Status status = Status::Unchanged;
    };

    QStringList fields;
    QHash<QString, int> index;  // lower-case field name -> column
    std::vector<Row> rows;
    std::vector<int> visible;   // row indices shown (all, or those passing the filter)
    int pos = 0;                // index into 'visible'; -1 BOF, visible.size() EOF
    bool open = false;
    bool detached = true;
    QString connectionName;     // the provider's connection while attached
    QString sql;                // the query, for writing back

    void setFields(const QStringList &names);
    void showAll();
};
