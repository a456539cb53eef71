#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "platform/WholeFileWriter.h"
#include "support/FileSizeLimit.h"
#include "support/PartialWrite.h"

namespace {

QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 26);
    return bytes;
}

QString resultName(WholeFileWriter::Result r)
{
    switch (r) {
    case WholeFileWriter::Result::Written: return QStringLiteral("written");
    case WholeFileWriter::Result::NotCreated: return QStringLiteral("not created");
    case WholeFileWriter::Result::NotWritten: return QStringLiteral("not written");
    }
    return QString();
}

std::string entries(const QString &folder) { return ruvtest::PartialWrite::Entries(folder).join(' ').toStdString(); }

} // namespace

// Each write runs while files may grow only so far. A write that cannot put
// every byte in place says so, with the system's reason, leaves the old file
// byte for byte (or no file, where there was none) and leaves no temporary
// file beside it.
TEST(WholeFileWriter, AWriteThatStopsPartwayLeavesTheOldFile)
{
    const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
    const QByteArray old = "the old content, which must survive\n";
    struct Case
    {
        const char *what;
        qsizetype size;     // of the new content
        qint64 limit;       // how far a file may grow
        bool hasOld;
        bool written;
    };
    const Case cases[] = {
        {"room for every byte", 5000, 5000, true, true},
        {"a new file with room for it", 5000, 5000, false, true},
        {"an empty content", 0, 0, true, true},
        {"no byte fits", 5000, 0, true, false},
        {"stops halfway", 5000, 2500, true, false},
        {"the last byte does not fit", 5000, 4999, true, false},
        {"a large file stops partway", 3 * 1024 * 1024, 1024 * 1024 + 7, true, false},
        {"a new file stops partway", 5000, 100, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString target = dir.filePath("target.dat");
        if (c.hasOld) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(old), old.size());
        }
        const QByteArray bytes = pattern(c.size);
        WholeFileWriter writer(target);
        WholeFileWriter::Result result;
        {
            ruvtest::FileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.isValid());
            result = writer.Write(bytes);
        }
        const QString report = resultName(result) + QStringLiteral(": ") + writer.ErrorString();
        EXPECT_EQ(report.toStdString(), c.written ? "written: " : ("not written: " + tooLarge).toStdString());
        QFile f(target);
        if (c.written || c.hasOld) {
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.readAll() == (c.written ? bytes : old)) << "the file holds its old or its new content whole";
        } else {
            EXPECT_FALSE(f.exists());
        }
        EXPECT_EQ(entries(dir.path()), (c.written || c.hasOld) ? "target.dat" : "");
    }
}

// A folder that is missing, or a folder where the file should be: nothing is
// made or replaced, and the reason comes back.
TEST(WholeFileWriter, ATargetThatCannotBeMadeIsNotCreated)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken"));
    for (const QString &target : {dir.filePath("missing/target.dat"), dir.filePath("taken")}) {
        SCOPED_TRACE(target.toStdString());
        WholeFileWriter writer(target);
        EXPECT_EQ(resultName(writer.Write("content")).toStdString(), "not created");
        EXPECT_FALSE(writer.ErrorString().isEmpty());
    }
    EXPECT_EQ(entries(dir.path()), "taken");
    EXPECT_TRUE(QFileInfo(dir.filePath("taken")).isDir());
}
