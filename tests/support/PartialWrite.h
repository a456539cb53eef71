#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace ruvtest {

// The ways a write that replaces a file can end, for the tests of the
// program's writers of whole files: the new content fits, or the disk fills
// before its first byte, halfway, or before its last byte.
class PartialWrite
{
public:
    struct Case
    {
        const char *what;
        qint64 limit;  // how far a file may grow meanwhile
        bool written;  // whether the new content fits
    };
    // The cases for new content of that many bytes.
    static std::vector<Case> Cases(qint64 size);

    // Runs the step while no file may grow past the limit (FileSizeLimit):
    // "written", or the failure the step threw as its number and description.
    static QString Outcome(qint64 limit, const std::function<void()> &step);

    // Everything in a folder, hidden files and a writer's temporary files included.
    static QStringList Entries(const QString &folder);
};

} // namespace ruvtest
