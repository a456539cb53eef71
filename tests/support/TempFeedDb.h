#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>

namespace ruvtest {

// A fresh copy of the built master database (DB/Sheep.mdb of the application
// folder) in a temporary folder, set as the user's feed database
// (clsGlobal::DatabasePathAndName) for as long as the object lives; the
// previous setting comes back afterwards.
//
// exec() and scalar() work on a side connection of their own, opened for each
// call, so a test can prepare rows and look at what the program wrote without
// going through the code under test.
class TempFeedDb
{
public:
    TempFeedDb();
    ~TempFeedDb();
    TempFeedDb(const TempFeedDb &) = delete;
    TempFeedDb &operator=(const TempFeedDb &) = delete;

    // False when the master database could not be copied (see error()).
    bool isValid() const { return m_valid; }
    QString error() const { return m_error; }
    QString path() const { return m_path; }

    // Runs one statement with bound values; throws std::runtime_error on failure.
    void exec(const QString &sql, const QVariantList &params = {}) const;
    // The first column of the first row (invalid QVariant when no row or null).
    QVariant scalar(const QString &sql, const QVariantList &params = {}) const;
    // Every row of a query, each as its columns' values.
    QList<QVariantList> rows(const QString &sql, const QVariantList &params = {}) const;

    // The FeedID of the feed with this English name. Throws std::runtime_error
    // (failing the test) when the database has no such feed: a test that
    // names a feed must never run on without it.
    qint32 feedIdByName(const QString &englishName) const;

    // The master database this copies.
    static QString masterPath();

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_previous;
    bool m_valid = false;
    QString m_error;
};

} // namespace ruvtest
