#pragma once

#include <QByteArray>
#include <QString>

// Puts a file's whole content in place, or leaves the file as it was.
//
// The bytes go to a temporary file beside the target, which replaces the
// target only once every byte has reached it. A write that stops partway (a
// full disk, a size limit) fails: the target keeps its old content, or stays
// absent, and the temporary file is removed.
class WholeFileWriter
{
public:
    enum class Result
    {
        Written,
        NotCreated,  // the temporary file could not be made (a missing or closed folder)
        NotWritten,  // the content did not all reach the disk, or could not replace the target
    };

    explicit WholeFileWriter(QString path);

    Result Write(const QByteArray &bytes);
    // Why the last write failed, in the system's words; empty after a success.
    QString ErrorString() const { return m_error; }

private:
    QString m_path;
    QString m_error;
};
