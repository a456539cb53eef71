#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <initializer_list>
#include <memory>
#include <utility>

#include "expert/ExpertTypes.h"
#include "expert/mdlBrivo.h"
#include "feeds/FeedNutrient.h"
#include "feeds/clsFeedSheep.h"
#include "formulation/clsNRCSheep.h"
#include "formulation/clsRationSheep.h"
#include "foundation/clsDataProvider.h"
#include "foundation/clsGlobal.h"
#include "support/FeedDbSuite.h"
#include "support/TempFeedDb.h"
#include "support/TestEnv.h"

namespace experttest {

using Values = std::initializer_list<std::pair<FeedNutrient, double>>;

// A feed of a ration: its type, its dry matter per day and its nutrient
// values (dry-matter basis); the others absent.
inline std::shared_ptr<clsFeedSheep> feed(const QString &type, double qtyDM, Values values = {})
{
    auto f = std::make_shared<clsFeedSheep>();
    f->setFeedType(type);
    f->setDMPerc(90);
    f->setQtyDM(qtyDM);
    for (const auto &v : values)
        f->setNutrient(v.first, v.second);
    return f;
}

using ruvtest::animal;

// A ration of floating feeds, their shares of the dry matter set from their
// quantities.
inline std::shared_ptr<clsRationSheep> ration(std::shared_ptr<clsNRCSheep> a,
                                              std::initializer_list<std::shared_ptr<clsFeedSheep>> feeds,
                                              const QString &name = {})
{
    auto r = std::make_shared<clsRationSheep>();
    r->setAnimal(std::move(a));
    double total = 0;
    for (const auto &f : feeds)
        total += f->QtyDM();
    for (const auto &f : feeds) {
        f->setPropIntake(total > 0 ? f->QtyDM() / total : 0);
        r->FltFeeds()->Add(f->FeedType(), f);
    }
    r->setIntake(total);
    r->setRationName(name);
    return r;
}

inline ExpertSettings settings(const QString &language, const QString &nutrientUnits = QStringLiteral("Metric"),
                               const QLocale &locale = QLocale::c())
{
    return {language, QStringLiteral("Metric"), QStringLiteral("Metric"), nutrientUnits, locale};
}

// The first adviser's comments of a language, as the shipped report
// database holds them.
inline mdlBrivo::Comments shippedComments(const QString &language)
{
    clsDataProvider db;
    db.setDatabasePathAndName(ruvtest::TestEnv::appDir() + QStringLiteral("/Rpts/Report.mdb"));
    db.Connect();
    mdlBrivo::Comments c = mdlBrivo::OpenComments(db, language);
    db.DiscardCNX();
    return c;
}

// The line of a heading, or null.
inline const ExpertDetail *line(const ExpertDetails &rows, const QString &heading)
{
    for (const ExpertDetail &r : rows)
        if (r.Nutrient == heading)
            return &r;
    return nullptr;
}

// Fresh settings in a fresh home on a copy of the master database: the
// application folder of the build, English, metric units.
class ExpertTest : public ruvtest::FeedDbSuite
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
        g.setUnitAnimalWeight(QStringLiteral("Metric"));
        g.setUnitFeedQty(QStringLiteral("Metric"));
        g.setUnitNutrientQty(QStringLiteral("Metric"));
    }
};

} // namespace experttest
