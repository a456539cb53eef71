/*
 * Provides the fixture and row layout that blend tests use to write feeds directly into a
 * temporary feed database. Each test starts from a table with every feed row deleted, English as
 * the language and metric units. FeedFixture holds the columns a blend test sets, and insertFeed
 * turns it into one feed row plus its English and French name rows. The read helpers query those
 * tables straight back. pct builds the percentage text that a default name is expected to hold,
 * using the system's decimal point.
 */
#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "foundation/clsGlobal.h"
#include "support/TempFeedDb.h"
#include "support/TestEnv.h"

// A stored feed as the blend tests write it beside the code under test.
struct FeedFixture
{
    const char *feedType;
    double dmPerc;
    // An empty optional is written as a SQL null, not as 0.
    std::optional<double> em;
    std::optional<double> cp;
    std::optional<double> p;
    std::optional<double> ca;
    int refusal;
    // For example, 12345 means 1.2345 per kilogram as fed.
    qint64 costRaw;  // ten-thousandths per kg as fed
    const char *english;
    const char *french;
    // New fixtures default to an active feed with the User filter.
    const char *filter = "User";
    int isActive = 1;
};

// A temporary feed database that holds only the feeds a test writes.
class BlendDbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ruvtest::TestEnv::clearSettings();
        db = std::make_unique<ruvtest::TempFeedDb>();
        ASSERT_TRUE(db->isValid()) << db->error().toStdString();
        // Every feed row is removed so a test sees only the feeds it writes; name rows are not
        // deleted here.
        db->exec("DELETE FROM tbFeedNRC");
        clsGlobal g;
        g.setLanguage("English");
        g.setUnitFeedQty("Metric");
    }
    void TearDown() override
    {
        // The database is dropped before the settings are cleared again, so no later test starts
        // with this test's settings.
        db.reset();
        ruvtest::TestEnv::clearSettings();
    }

    // A default-built QVariant is bound as SQL null.
    static QVariant opt(const std::optional<double> &v) { return v ? QVariant(*v) : QVariant(); }

    qint32 insertFeed(const FeedFixture &f)
    {
        db->exec("INSERT INTO tbFeedNRC (FeedType, IsActive, Filter, DMPerc, DateCreated, Refusal, Cost, EM, CP, P, Ca)"
                 " VALUES (?, ?, ?, ?, '2020-01-02T03:04:05.000', ?, ?, ?, ?, ?, ?)",
                 {f.feedType, f.isActive, f.filter, f.dmPerc, f.refusal, f.costRaw, opt(f.em), opt(f.cp), opt(f.p),
                  opt(f.ca)});
        // The new row's number is taken as the largest one, which holds because feeds are inserted
        // one at a time.
        const qint32 id = db->scalar("SELECT MAX(FeedID) FROM tbFeedNRC").toInt();
        db->exec("INSERT INTO tbFeedDescNRC (FeedID, LanguageID, \"Desc\") VALUES (?, 'English', ?)",
                 {id, QString::fromUtf8(f.english)});
        db->exec("INSERT INTO tbFeedDescNRC (FeedID, LanguageID, \"Desc\") VALUES (?, 'French', ?)",
                 {id, QString::fromUtf8(f.french)});
        return id;
    }

    int feedRows() const { return db->scalar("SELECT COUNT(*) FROM tbFeedNRC").toInt(); }
    int nameRows() const { return db->scalar("SELECT COUNT(*) FROM tbFeedDescNRC").toInt(); }
    QString storedName(qint32 id, const char *language) const
    {
        return db->scalar("SELECT \"Desc\" FROM tbFeedDescNRC WHERE FeedID = ? AND LanguageID = ?",
                          {id, QString::fromLatin1(language)})
            .toString();
    }
    QList<QVariantList> feedRow(qint32 id) const
    {
        // Returns the whole row, or an empty list when no feed has that number.
        return db->rows("SELECT * FROM tbFeedNRC WHERE FeedID = ?", {id});
    }

    // A percentage as the default name writes it, in the user's number format.
    static QString pct(const char *text)
    {
        // For example, "12.5" becomes "12,5" where the system decimal point is a comma.
        return QString::fromLatin1(text).replace(QLatin1Char('.'), QLocale::system().decimalPoint());
    }

    std::unique_ptr<ruvtest::TempFeedDb> db;
};
