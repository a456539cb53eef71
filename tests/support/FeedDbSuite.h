#pragma once

#include <gtest/gtest.h>
#include <QString>
#include <memory>

#include "formulation/clsNRCSheep.h"
#include "support/TempFeedDb.h"

namespace ruvtest {

// An animal of the feed database's requirement table.
inline std::shared_ptr<clsNRCSheep> animal(const QString &id, const QString &stage, const QString &weight)
{
    auto a = std::make_shared<clsNRCSheep>();
    a->setAnimalID(id);
    a->setStageID(stage);
    a->setWeightID(weight);
    a->Load();
    return a;
}

// A fixture whose tests share one fresh copy of the master database, made
// when the suite starts and removed when it ends (s_db; check isValid() in
// SetUp). While it lives it is the user's feed database.
class FeedDbSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_db = std::make_unique<TempFeedDb>(); }
    static void TearDownTestSuite() { s_db.reset(); }

    static inline std::unique_ptr<TempFeedDb> s_db;
};

} // namespace ruvtest
