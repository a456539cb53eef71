#pragma once

#include <QString>
#include <QStringList>

// An SQL schema file as the build tools run it, one statement at a time.
namespace SqlScript {

// Splits the file into statements: each ends with ';' at the end of a line,
// except inside a trigger, which ends with 'END;'. '--' starts a comment.
// Throws BuildError for an unreadable file, an unclosed last statement or a
// file without statements.
QStringList statements(const QString &path);

} // namespace SqlScript
