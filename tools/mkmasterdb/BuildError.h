#pragma once

#include <QString>
#include <exception>

// Why a database could not be built: the file and line at fault,
// printed by the tool so the build log points at the bad input.
struct BuildError : std::exception
{
    BuildError(QString file, int line, QString message)
        : file(std::move(file)), line(line), message(std::move(message)) {}

    const char *what() const noexcept override { return "database build failed"; }

    // "file:line: message", or "file: message" when no line applies.
    QString text() const
    {
        if (line > 0)
            return QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message);
        return QStringLiteral("%1: %2").arg(file, message);
    }

    QString file;
    int line = 0;
    QString message;
};
