/*
 * Builds the limit cases for a content size, and runs a step under a FileSizeLimit, turning its
 * result or thrown Failure into a string a test can compare.
 */
#include "support/PartialWrite.h"

#include <QDir>

#include "platform/Failure.h"
#include "support/FileSizeLimit.h"

namespace ruvtest {

std::vector<PartialWrite::Case> PartialWrite::Cases(qint64 size)
{
    // For a size of 10 the limits are 10, 0, 5 and 9; only the first lets every byte through.
    return {
        {"room for every byte", size, true},
        {"no byte fits", 0, false},
        {"stops halfway", size / 2, false},
        {"the last byte does not fit", size - 1, false},
    };
}

QString PartialWrite::Outcome(qint64 limit, const std::function<void()> &step)
{
    FileSizeLimit scope(limit);
    if (!scope.isValid())
        return QStringLiteral("the file size limit could not be set");
    try {
        step();
    } catch (const Failure &f) {
        return QStringLiteral("%1 %2").arg(f.number).arg(f.description);
    }
    return QStringLiteral("written");
}

QStringList PartialWrite::Entries(const QString &folder)
{
    // Hidden and system entries are listed too, so a writer's leftover temporary file shows up.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace ruvtest
