// libFuzzer target for the ration file reader: any bytes must either be
// refused with a fault and a line, or read into a content that the writer
// puts back into a file reading the same.
#include <cstdint>
#include <cstdlib>

#include "main_window/mdlRationFile.h"

namespace {

bool knownRequirement(const QString &animal, const QString &, const QString &weight)
{
    // Stands in for the requirement table: refuse some ids so that path runs too.
    return !animal.isEmpty() && weight.startsWith(QLatin1Char('W'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const mdlRationFile::ReadResult result = mdlRationFile::Parse(bytes, knownRequirement);
    if (!result.ok()) {
        if (result.line < 1 || !result.content.feeds.empty() || result.content.animalID.size() != 0)
            std::abort();
        if (mdlRationFile::FaultText(result, QStringLiteral("English")).isEmpty())
            std::abort();
        return 0;
    }
    // Written again, the content reads back; one more round changes no byte.
    const QByteArray written = mdlRationFile::Format(result.content);
    const mdlRationFile::ReadResult again = mdlRationFile::Parse(written, knownRequirement);
    if (!again.ok())
        std::abort();
    if (mdlRationFile::Format(again.content) != written)
        std::abort();
    return 0;
}
