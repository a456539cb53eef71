#include "platform/WholeFileWriter.h"

#include <QSaveFile>
#include <utility>

WholeFileWriter::WholeFileWriter(QString path) : m_path(std::move(path)) {}

WholeFileWriter::Result WholeFileWriter::Write(const QByteArray &bytes)
{
    m_error.clear();
    QSaveFile file(m_path);
    // Unbuffered, so every write reaches the file at once and its shortfall
    // is seen here: QSaveFile::commit() misses a failure of the flush of its
    // own buffer and would put a cut file in place of the target.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_error = file.errorString();
        return Result::NotCreated;
    }
    const auto fail = [&] {
        m_error = file.errorString();
        file.cancelWriting();
        file.commit();  // cancelled: removes the temporary file, keeps the target
        return Result::NotWritten;
    };
    // A short write is followed by another, which says why the rest did not go.
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return fail();
        done += n;
    }
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return fail();
    if (!file.commit()) {
        m_error = file.errorString();
        return Result::NotWritten;
    }
    return Result::Written;
}
