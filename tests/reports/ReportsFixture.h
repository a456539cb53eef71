#pragma once

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUuid>
#include <QVariant>
#include <memory>
#include <optional>
#include <stdexcept>

#include "feeds/clsFeedSheep.h"
#include "formulation/clsNRCEngineSheep.h"
#include "formulation/clsNRCSheep.h"
#include "formulation/clsRationSheep.h"
#include "foundation/IProgress.h"
#include "foundation/clsGlobal.h"
#include "reports/frmPrintPreview.h"
#include "shared/mdlReportDatabase.h"
#include "support/FeedDbSuite.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFeedDb.h"
#include "support/TestEnv.h"

namespace rpttest {

// Non-breaking spaces (French thousands and currency) as plain ones, and the
// fi and fl ligatures as their letters, as text extraction may give either.
inline QString spaced(QString s)
{
    s.replace(QChar(0x00A0), QLatin1Char(' '));
    s.replace(QChar(0x202F), QLatin1Char(' '));
    s.replace(QChar(0xFB01), QLatin1String("fi"));
    s.replace(QChar(0xFB02), QLatin1String("fl"));
    return s;
}

// The text of a PDF file as pdftotext lays it out.
inline QString pdfText(const QString &pdf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return QStringLiteral("<pdftotext is not installed (poppler-utils)>");
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return spaced(QString::fromUtf8(p.readAllStandardOutput()));
}

// One line of what pdfinfo says of a PDF file ("Pages", "Page size"), empty
// when it says nothing of that.
inline QString pdfInfo(const QString &pdf, const QString &key)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (tool.isEmpty())
        return QStringLiteral("<pdfinfo is not installed (poppler-utils)>");
    QProcess p;
    p.start(tool, {pdf});
    p.waitForFinished(30000);
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char(':')))
            return line.mid(key.size() + 1).trimmed();
    return QString();
}

// Rows of the user's report database, read on a side connection of its own,
// so a test sees what was committed and nothing else.
inline QList<QVariantMap> reportRows(const QString &table)
{
    const QString name = QStringLiteral("rpttest_") + QUuid::createUuid().toString(QUuid::Id128);
    QList<QVariantMap> out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(clsGlobal::RptDatabasePathAndName());
        if (!db.open())
            throw std::runtime_error("report database cannot be opened");
        QSqlQuery q(db);
        // The table names come from the tests themselves.
        if (!q.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table)))
            throw std::runtime_error(q.lastError().text().toStdString());
        while (q.next()) {
            QVariantMap row;
            const QSqlRecord rec = q.record();
            for (int i = 0; i < rec.count(); ++i)
                row.insert(rec.fieldName(i), q.value(i));
            out << row;
        }
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

// Runs one statement on the user's report database (test set-up only).
inline void reportExec(const QString &sql, const QVariantList &params = {})
{
    const QString name = QStringLiteral("rpttest_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(clsGlobal::RptDatabasePathAndName());
        if (!db.open())
            throw std::runtime_error("report database cannot be opened");
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariant &v : params)
            q.addBindValue(v);
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
    }
    QSqlDatabase::removeDatabase(name);
}

inline std::shared_ptr<clsFeedSheep> feed(qint32 id, const QString &type, double qtyDM, double dmPerc,
                                          double cost, qint16 refusal, double propIntake = 0.5)
{
    auto f = std::make_shared<clsFeedSheep>();
    f->setFeedID(id);
    f->setFeedType(type);
    f->setFilter(QStringLiteral("User"));
    f->setDMPerc(dmPerc);
    f->setQtyDM(qtyDM);
    f->setPropIntake(propIntake);
    f->setCost(OptDouble(cost));
    f->setRefusal(refusal);
    f->setDateCreated(QDateTime(QDate(2014, 11, 18), QTime(9, 30)));
    f->setDescs(QStringLiteral("English"), QStringLiteral("Feed %1").arg(id));
    f->setDescs(QStringLiteral("French"), QStringLiteral("Aliment %1").arg(id));
    return f;
}

// The master database's 50 kg ewe at maintenance (DMI 1.0, DE 2.4, EM 2.0,
// CP 95), with the expected gain the test gives it.
inline std::shared_ptr<clsNRCSheep> ewe(const QString &adg = QStringLiteral("150"))
{
    auto a = std::make_shared<clsNRCSheep>();
    a->setAnimalID(QStringLiteral("Ewe"));
    a->setStageID(QStringLiteral("Maint"));
    a->setWeightID(QStringLiteral("W50"));
    a->Load();
    a->setADG(adg);
    return a;
}

inline std::shared_ptr<clsRationSheep> ration(std::shared_ptr<clsNRCSheep> animal,
                                              std::initializer_list<std::shared_ptr<clsFeedSheep>> fix,
                                              std::initializer_list<std::shared_ptr<clsFeedSheep>> flt,
                                              double intake = 1.5, const QString &name = {})
{
    auto r = std::make_shared<clsRationSheep>();
    r->setAnimal(std::move(animal));
    for (const auto &f : fix)
        r->FixFeeds()->Add(f->FeedType(), f);
    for (const auto &f : flt)
        r->FltFeeds()->Add(f->FeedType(), f);
    r->setIntake(intake);
    r->setRationName(name);
    return r;
}

// Fresh settings in a fresh home: English, metric units, the application
// folder of the build (report templates and the shipped report database),
// the master database's copy as feed database. An unscripted box fails.
class ReportsTest : public ruvtest::FeedDbSuite
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(s_db->isValid()) << s_db->error().toStdString();
        ruvtest::TestEnv::clearSettings();
        clsGlobal g;
        g.setAppPath(ruvtest::TestEnv::appDir());
        g.setDatabasePathAndName(s_db->path());
        g.setLanguage(QStringLiteral("English"));
        units(QStringLiteral("Metric"), QStringLiteral("Metric"), QStringLiteral("Metric"));
        // The user's copy of the report database, so a test can prepare it.
        mdlReportDatabase::Ensure();
    }
    // Closes the report preview a test left open, and lets it go.
    static void closePreview()
    {
        if (frmPrintPreview *w = frmPrintPreview::Current()) {
            w->close();
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    static void units(const QString &weight, const QString &feedQty, const QString &nutrientQty)
    {
        clsGlobal g;
        g.setUnitAnimalWeight(weight);
        g.setUnitFeedQty(feedQty);
        g.setUnitNutrientQty(nutrientQty);
    }

    // A feed of the master database by its English name, with that dry
    // matter a day and, when given, that cost.
    static std::shared_ptr<clsFeedSheep> masterFeed(const char *english, double qtyDM = 0,
                                                    std::optional<double> cost = std::nullopt)
    {
        auto f = std::make_shared<clsFeedSheep>();
        f->setFeedID(s_db->feedIdByName(QString::fromLatin1(english)));
        // A feed the test names must be in the master database.
        EXPECT_GT(f->FeedID(), 0) << english;
        f->Load();
        f->setQtyDM(qtyDM);
        if (cost)
            f->setCost(OptDouble(*cost));
        return f;
    }

    // What the engine balances for the animal from one floating forage,
    // energy and protein feed and the fixed feeds (by feed type): the
    // candidate with the most feeds, or null when it finds none.
    static std::shared_ptr<clsRationSheep> mostFeeds(std::shared_ptr<clsNRCSheep> animal,
                                                     const std::shared_ptr<clsFeedSheep> &forage,
                                                     const std::shared_ptr<clsFeedSheep> &energy,
                                                     const std::shared_ptr<clsFeedSheep> &protein,
                                                     std::initializer_list<std::shared_ptr<clsFeedSheep>> fixed)
    {
        EXPECT_TRUE(animal && animal->RowFound());
        auto candidates = [](const std::shared_ptr<clsFeedSheep> &f) {
            auto d = std::make_shared<clsNRCEngineSheep::CandidateDict>();
            d->Add(f->FeedID(), f);
            return d;
        };
        auto fix = std::make_shared<clsNRCEngineSheep::FixDict>();
        for (const auto &f : fixed)
            fix->Add(f->FeedType(), f);
        clsNRCEngineSheep engine;
        engine.setProgressFactory([] { return std::make_unique<NullProgress>(); });
        engine.setAnimal(std::move(animal));
        engine.setForageFlt(candidates(forage));
        engine.setEnergyFlt(candidates(energy));
        engine.setProteinFlt(candidates(protein));
        engine.setFeedFix(fix);
        const auto rations = engine.Balance();
        std::shared_ptr<clsRationSheep> best;
        if (rations)
            for (const auto &kv : *rations)
                if (!best || kv.second->FeedCount() > best->FeedCount())
                    best = kv.second;
        return best;
    }

    // A ration balanced by the engine from master-database feeds: grass hay,
    // barley, soybean meal and a fixed limestone.
    static std::shared_ptr<clsRationSheep> balancedRation()
    {
        // A 70 kg ewe nursing twins: the hay alone does not feed her.
        return mostFeeds(ruvtest::animal(QStringLiteral("Ewe"), QStringLiteral("EarlyLactTwin"), QStringLiteral("W70")),
                         masterFeed("Cool season grass hay, mid-maturity", 0, 0.18),
                         masterFeed("Barley grain, dry, ground", 0, 0.26),
                         masterFeed("Soybean meal, solvent 48CP", 0, 0.55), {masterFeed("Limestone", 0.01, 0.12)});
    }

    ruvtest::ScriptedDialogs dialogs;
};

} // namespace rpttest
