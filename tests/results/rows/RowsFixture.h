/*
 * Test helpers for the results row writers. tabGrid lays out a grid like one results tab; feed,
 * animal and ration build a sheep ration over the temporary feed database; and RowsTest::writeRow
 * runs one row writer into a fresh grid row. num and txt read a cell by column key, and the
 * EXPECT_CELL and EXPECT_EMPTY macros turn them into checks. SetUp resets the settings, points
 * clsGlobal at the test database and sets metric units; units changes them mid-test. animal
 * replaces its stage's requirement row before loading, so each test sees only the values it wrote.
 */
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "feeds/clsFeedSheep.h"
#include "formulation/clsNRCSheep.h"
#include "formulation/clsRationSheep.h"
#include "foundation/clsGlobal.h"
#include "platform/FlexGridModel.h"
#include "results/ResultsColumnCatalog.h"
#include "results/rows/RationBlockRows.h"
#include "support/FeedDbSuite.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFeedDb.h"
#include "support/TestEnv.h"

namespace rowstest {

// A grid laid out as the results panel lays a tab out by default: two heading
// rows, "Tree" and "Desc", then the tab's columns with their formats; the
// columns named in 'removed' are left out, as the column chooser does.
inline std::unique_ptr<FlexGridModel> tabGrid(int tab, const QStringList &removed = {})
{
    auto g = std::make_unique<FlexGridModel>();
    const ResultsColumnCatalog::Tab *t = ResultsColumnCatalog::TabOfGrid(tab);
    std::vector<const ResultsColumnCatalog::Column *> cols;
    // Catalog columns with a negative index are not placed on the grid, and neither are the
    // removed keys.
    for (const auto &c : t->columns)
        if (c.index >= 0 && !removed.contains(QString::fromLatin1(c.key)))
            cols.push_back(&c);
    // Orders by index; stable_sort keeps catalog order among equal indexes.
    std::stable_sort(cols.begin(), cols.end(), [](auto *a, auto *b) { return a->index < b->index; });
    g->setCols(int(cols.size()));
    g->setRows(2);
    // Two fixed heading rows and two fixed leading columns; writeRow adds its data rows below
    // them.
    g->setFixedRows(2);
    g->setFixedCols(2);
    for (int i = 0; i < int(cols.size()); ++i) {
        g->setColKey(i, QString::fromLatin1(cols[size_t(i)]->key));
        g->setColFormat(i, QString::fromLatin1(cols[size_t(i)]->format));
    }
    return g;
}

// A missing column reads as "<no column>", so EXPECT_EMPTY fails on a key the grid lacks instead
// of passing.
inline QString txt(const FlexGridModel &g, int row, const char *key)
{
    const int c = g.colIndex(QString::fromLatin1(key));
    return c < 0 ? QStringLiteral("<no column>") : g.text(row, c);
}

// Gives nullopt for a missing column, which EXPECT_CELL reports with the cell text. Otherwise
// EXPECT_CELL allows max(1e-12, |expected| × 1e-13), so an expected 1050 may be off by 1.05e-10.
inline std::optional<double> num(const FlexGridModel &g, int row, const char *key)
{
    const int c = g.colIndex(QString::fromLatin1(key));
    return c < 0 ? std::nullopt : g.value(row, c);
}

// Relative comparison for values written at full precision.
#define EXPECT_CELL(grid, row, key, expected)                                                     \
    do {                                                                                          \
        const auto v_ = rowstest::num(grid, row, key);                                            \
        ASSERT_TRUE(v_.has_value()) << key << " row " << (row) << " text '"                       \
                                    << rowstest::txt(grid, row, key).toStdString() << "'";        \
        EXPECT_NEAR(*v_, (expected), std::max(1e-12, std::abs(double(expected)) * 1e-13)) << key; \
    } while (0)

// Compares the text itself, so a cell showing 0 does not pass; the tests rely on this to tell a
// written zero from a missing value.
#define EXPECT_EMPTY(grid, row, key) EXPECT_EQ(rowstest::txt(grid, row, key), QString()) << key

// By default a feed is fully in the diet and 100 % dry matter, so qtyDM is also its as-fed
// quantity. It gets an English and a French description.
inline std::shared_ptr<clsFeedSheep> feed(qint32 id, const QString &type, double qtyDM, double propIntake = 1,
                                          double dmPerc = 100, const QString &filter = QStringLiteral("User"))
{
    auto f = std::make_shared<clsFeedSheep>();
    f->setFeedID(id);
    f->setFeedType(type);
    f->setFilter(filter);
    f->setDMPerc(dmPerc);
    f->setQtyDM(qtyDM);
    f->setPropIntake(propIntake);
    f->setDescs(QStringLiteral("English"), QStringLiteral("Feed %1").arg(id));
    f->setDescs(QStringLiteral("French"), QStringLiteral("Aliment %1").arg(id));
    return f;
}

// A requirement row of its own in the temporary feed database, loaded.
struct AnimalRow
{
    // The default stage and intake. Each OptDouble left empty becomes NULL in the inserted
    // requirement row.
    QString stage = QStringLiteral("Rows");
    double dmi = 1.5;
    OptDouble de = 4, em = 3, cp = 200, ca = 3, p = 2.4, vitA = 2350, vitE = 15;
};

inline std::shared_ptr<clsNRCSheep> animal(const ruvtest::TempFeedDb &db, const AnimalRow &r)
{
    auto v = [](const OptDouble &x) { return x ? QVariant(*x) : QVariant(); };
    // Deleting first lets several tests insert the same stage into the shared database without
    // leaving two rows for it.
    db.exec("DELETE FROM Static_NRC_Req WHERE AnimalID='RowsTest' AND StageID=?", {r.stage});
    // ADG and the weight class are fixed. Load then reads the row back for RowsTest, the stage and
    // W50.
    db.exec("INSERT INTO Static_NRC_Req (AnimalID, StageID, WeightID, DMI, ADG, DE, EM, CP, Ca, P, VitA, VitE)"
            " VALUES ('RowsTest', ?, 'W50', ?, 100, ?, ?, ?, ?, ?, ?, ?)",
            {r.stage, r.dmi, v(r.de), v(r.em), v(r.cp), v(r.ca), v(r.p), v(r.vitA), v(r.vitE)});
    auto a = std::make_shared<clsNRCSheep>();
    a->setAnimalID("RowsTest");
    a->setStageID(r.stage);
    a->setWeightID("W50");
    a->Load();
    return a;
}

inline std::shared_ptr<clsRationSheep> ration(std::shared_ptr<clsNRCSheep> a,
                                              std::initializer_list<std::shared_ptr<clsFeedSheep>> fix,
                                              std::initializer_list<std::shared_ptr<clsFeedSheep>> flt,
                                              const QString &name = {})
{
    auto r = std::make_shared<clsRationSheep>();
    r->setAnimal(std::move(a));
    auto fixD = std::make_shared<clsRationSheep::FeedDict>();
    // Each dictionary keys its feeds by type, so the tests give the feeds of one list different
    // types.
    for (const auto &f : fix)
        fixD->Add(f->FeedType(), f);
    auto fltD = std::make_shared<clsRationSheep::FeedDict>();
    for (const auto &f : flt)
        fltD->Add(f->FeedType(), f);
    r->setFixFeeds(fixD);
    r->setFltFeeds(fltD);
    r->setRationName(name);
    return r;
}

// Fresh settings, English, metric units, and no error box allowed: an
// unscripted box fails the test.
class RowsTest : public ruvtest::FeedDbSuite
{
protected:
    void SetUp() override
    {
        // A database that failed to open skips each test instead of failing it.
        if (!s_db->isValid())
            GTEST_SKIP() << s_db->error().toStdString();
        ruvtest::TestEnv::clearSettings();
        // The settings outlive this local clsGlobal, which units() relies on when a test calls it
        // between rows.
        clsGlobal g;
        g.setDatabasePathAndName(s_db->path());
        g.setLanguage("English");
        units("Metric", "Metric");
    }
    static void units(const QString &feedQty, const QString &nutrientQty)
    {
        clsGlobal g;
        g.setUnitFeedQty(feedQty);
        g.setUnitNutrientQty(nutrientQty);
    }
    std::shared_ptr<clsNRCSheep> makeAnimal(const AnimalRow &r = {}) { return animal(*s_db, r); }

    // Runs one row kind of a tab on a fresh row of the grid: the row the
    // block would add, with its writer.
    static int writeRow(FlexGridModel &g, int tab, ResultsRowTables::RowKind kind, const clsRationSheep &r,
                        const clsFeedSheep *f = nullptr)
    {
        // The grid lookup returns this grid for every tab number, so the writer always lands in g.
        RationBlockRows rows([&g](qint16) { return &g; });
        // The row is added before the writer runs, and its index is returned; each call adds
        // exactly one row.
        const int row = g.addRow();
        rows.RunTabWriter(qint16(tab), kind, r, f);
        return row;
    }

    // Holds the scripted box answers. The zero-divisor test reads its messages to prove that no
    // box appeared.
    ruvtest::ScriptedDialogs dialogs;
};

} // namespace rowstest
