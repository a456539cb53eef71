/*
 * Splits a schema file into statements. Each line loses any '--' comment and its surrounding
 * blanks, blank lines are dropped, and the remaining lines accumulate, joined by newlines, until
 * one ends with ';'. In a CREATE TRIGGER or CREATE TEMP TRIGGER statement, only a line that is
 * exactly END; (any case) closes it, so the ';' of the body's statements do not.
 */
#include "SqlScript.h"

#include "BuildError.h"

#include <QFile>

QStringList SqlScript::statements(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw BuildError(path, 0, QStringLiteral("cannot be read: %1").arg(f.errorString()));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    QStringList out;
    QString cur;
    for (QString line : lines) {
        // Everything from the first '--' on the line onward is dropped.
        const int dash = line.indexOf(QStringLiteral("--"));
        if (dash >= 0)
            line.truncate(dash);
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        cur += (cur.isEmpty() ? QString() : QStringLiteral("\n")) + line;
        // This is decided on the whole text so far, with spaces collapsed and letters upper-cased,
        // so a "create trigger" split over two lines is still recognised.
        const bool trigger = cur.simplified().toUpper().startsWith(QStringLiteral("CREATE TRIGGER"))
            || cur.simplified().toUpper().startsWith(QStringLiteral("CREATE TEMP TRIGGER"));
        if (!line.endsWith(u';'))
            continue;
        // For example, "INSERT INTO log VALUES (1);" inside a trigger continues it, and "end;"
        // closes it.
        if (trigger && line.toUpper() != QStringLiteral("END;"))
            continue;
        out << cur;
        cur.clear();
    }
    // Text left over after the last line is a statement with no closing ';'.
    if (!cur.isEmpty())
        throw BuildError(path, 0, QStringLiteral("the last statement has no closing ';'"));
    if (out.isEmpty())
        throw BuildError(path, 0, QStringLiteral("holds no statement"));
    return out;
}
