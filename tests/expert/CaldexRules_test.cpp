// The second adviser: the dry-matter gate and its line, each item's bands at
// their boundaries (the cap before the low bands, Ca:P by stage,
// molybdenum on its concentration), the lines a ration gets, comments found
// by key whatever the order of the table's rows, and the comment table
// complete for every animal and stage.
#include "ExpertFixture.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <set>

#include "expert/ExpertScale.h"
#include "expert/mdlCaldex.h"
#include "foundation/RowSet.h"

using namespace experttest;

namespace {

const mdlCaldex::Item &item(int id)
{
    for (const mdlCaldex::Item &i : mdlCaldex::Items())
        if (i.itemID == id)
            return i;
    throw std::runtime_error("no item");
}

// An animal with only its ids and weight set (no requirement row read).
std::shared_ptr<clsNRCSheep> bare(const QString &id, const QString &stage, const QString &weight)
{
    auto a = std::make_shared<clsNRCSheep>();
    a->setAnimalID(id);
    a->setStageID(stage);
    a->setWeightID(weight);
    return a;
}

// Comments whose texts name their item and band, so a line shows which
// row it was read from.
mdlCaldex::Comments namedComments()
{
    mdlCaldex::Comments c;
    for (int item = 1; item <= 12; ++item)
        c.insert(item, {QStringLiteral("%1 VeryLow").arg(item), QStringLiteral("%1 Low").arg(item),
                        QStringLiteral("%1 Good").arg(item), QStringLiteral("%1 VeryHigh").arg(item)});
    return c;
}

QString shipped() { return ruvtest::TestEnv::appDir() + QStringLiteral("/Rpts/Report.mdb"); }

} // namespace

// The gate: more dry matter than the animal can eat leaves one line; the
// maximum itself passes; pounds under US feed units, the same share.
TEST_F(ExpertTest, CaldexDryMatterGate)
{
    struct Case
    {
        const char *animal, *stage, *weight;
        double dm;
        const char *units;
        bool passes;
        const char *supply, *req, *perc;
    };
    const Case cases[] = {
        {"Ewe", "Maint", "W45", 2.4, "Metric", false, "2.4kg", "Absolute maximum DMI\r\nfor current animal is 2.25kg",
         "106.67%"},
        {"Ewe", "Maint", "W45", 2.25, "Metric", true, "", "", ""},
        {"Ewe", "Maint", "W45", 2.251, "Metric", false, "2.251kg", "Absolute maximum DMI\r\nfor current animal is 2.25kg",
         "100.04%"},
        {"Ewe", "Maint", "W45", 2.4, "US", false, "5.291lb", "Absolute maximum DMI\r\nfor current animal is 4.96lb",
         "106.67%"},
        {"EweLamb", "LactTwin", "W40", 3.0, "Metric", true, "", "", ""},           // 0.075 x 40 = 3
        {"EweLamb", "LactTwin", "W40", 3.001, "Metric", false, "3.001kg", "", ""},
        {"Lamb", "ReplRam", "W40", 2.6, "Metric", true, "", "", ""},               // 0.065 x 40 = 2.6
        {"Lamb", "ReplRam", "W40", 2.61, "Metric", false, "2.61kg", "", ""},
        // No maximum known: the gate is skipped, not failed.
        {"Ram", "Maint", "W45", 9.0, "Metric", true, "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.animal << " " << c.stage << " " << c.dm << " " << c.units);
        auto r = ration(bare(c.animal, c.stage, c.weight), {feed("Forage", c.dm)});
        ExpertSettings s = settings("English");
        s.UnitFeedQty = QString::fromLatin1(c.units);
        ExpertDetails rows;
        EXPECT_EQ(mdlCaldex::CheckMaxDMI(*r, namedComments(), s, rows), c.passes);
        if (c.passes) {
            EXPECT_TRUE(rows.empty());
            continue;
        }
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].Nutrient, "Dry Matter");
        EXPECT_EQ(rows[0].Supply, QString::fromLatin1(c.supply));
        if (*c.req)
            EXPECT_EQ(rows[0].Req, QString::fromLatin1(c.req));
        if (*c.perc)
            EXPECT_EQ(rows[0].Perc, QString::fromLatin1(c.perc));
        EXPECT_EQ(rows[0].Eval, "REALLY HIGH");
        EXPECT_EQ(rows[0].Comment, "12 VeryHigh");
        // A failed gate leaves no other line.
        EXPECT_EQ(mdlCaldex::Evaluate(*r, namedComments(), s).size(), 1u);
    }
    ExpertDetails french;
    mdlCaldex::CheckMaxDMI(*ration(bare("Ewe", "Maint", "W45"), {feed("Forage", 2.4)}), {},
                           settings("French", "Metric", QLocale(QLocale::French)), french);
    ASSERT_EQ(french.size(), 1u);
    EXPECT_EQ(french[0].Req, QString::fromUtf8("La CVMS maximum absolue\r\npour l'animal courant est 2,25kg"));
    EXPECT_EQ(french[0].Eval, QString::fromUtf8("TRES ÉLEVÉ"));
}

// Every animal and stage of the requirement table has a maximum.
TEST_F(ExpertTest, CaldexMaxIntakeForEveryAnimalAndStage)
{
    const QList<QVariantList> pairs = s_db->rows("SELECT DISTINCT AnimalID, StageID FROM Static_NRC_Req");
    EXPECT_EQ(pairs.size(), 19);
    for (const QVariantList &p : pairs)
        EXPECT_GT(mdlCaldex::MaxDMIFraction(*bare(p[0].toString(), p[1].toString(), "W50")), 0)
            << p[0].toString().toStdString() << " " << p[1].toString().toStdString();
}

// Each item's bands at their boundaries.
TEST(CaldexScales, BandsAtTheirBoundaries)
{
    using mdlCaldex::Good;
    using mdlCaldex::Low;
    using mdlCaldex::VeryHigh;
    using mdlCaldex::VeryLow;
    struct Case
    {
        const char *what;
        ExpertScale::Scale scale;
        double supply;
        OptDouble conc;
        ReqLevels levels;
        OptDouble cap;
        int band;
    };
    const ReqLevels r2{0.0, 2.0, 0.0, 0.0};
    const ReqLevels p{5.0, 8.0, 30.0, std::nullopt};  // minimum 5 g, requirement 8 g
    const ExpertScale::Scale energy = item(1).scale;
    const ExpertScale::Scale mineral = item(4).scale;
    const ExpertScale::Scale mo = item(10).scale;
    const ExpertScale::Scale caP = mdlCaldex::CaPScale("Maint");
    const ExpertScale::Scale caPFlush = mdlCaldex::CaPScale("Flush");
    const Case cases[] = {
        {"energy 0.9 R", energy, 1.8, {}, r2, {}, VeryLow},
        {"energy 0.95 R", energy, 1.9, {}, r2, {}, Low},
        {"energy 1.25 R", energy, 2.5, {}, r2, {}, Good},
        {"energy above 1.25 R", energy, 2.51, {}, r2, {}, VeryHigh},
        {"energy none", energy, 0, {}, r2, {}, VeryLow},
        {"P between minimum and requirement", mineral, 6, 0.003, p, 0.005, Good},
        {"P at the minimum", mineral, 5, 0.003, p, 0.005, Good},
        {"P a little below the minimum", mineral, 4.5, 0.003, p, 0.005, Low},
        {"P at minimum less a fifth", mineral, 5 - 0.2 * 5, 0.003, p, 0.005, VeryLow},
        {"P a little above it", mineral, 4.01, 0.003, p, 0.005, Low},
        {"P concentration at the cap", mineral, 9, 0.005, p, 0.005, VeryHigh},
        {"cap first, whatever the supply", mineral, 1, 0.006, p, 0.005, VeryHigh},
        {"Ca:P 0.9", caP, 0.9, {}, {}, {}, VeryLow},
        {"Ca:P 1.3", caP, 1.3, {}, {}, {}, Low},
        {"Ca:P 1.3 flushing", caPFlush, 1.3, {}, {}, {}, Low},
        {"Ca:P 1.5", caP, 1.5, {}, {}, {}, Good},
        {"Ca:P 1.5 flushing", caPFlush, 1.5, {}, {}, {}, Low},
        {"Ca:P 5", caP, 5, {}, {}, {}, Good},
        {"Ca:P above 5", caPFlush, 5.01, {}, {}, {}, VeryHigh},
        {"Mo 0.79", mo, 1, 0.79, {}, {}, VeryLow},
        {"Mo 0.8", mo, 1, 0.8, {}, {}, Low},
        {"Mo 1", mo, 1, 1.0, {}, {}, Good},
        {"Mo 5", mo, 1, 5.0, {}, {}, VeryHigh},
    };
    for (const Case &c : cases) {
        ExpertScale::Measures m;
        m.supply = c.supply;
        m.conc = c.conc;
        m.levels = c.levels;
        m.cap = c.cap;
        const std::optional<int> band = ExpertScale::Judge(c.scale, m);
        ASSERT_TRUE(band.has_value()) << c.what;
        EXPECT_EQ(c.scale.bands[size_t(*band)].verdict, c.band) << c.what;
    }
    // No dry matter (no concentration) or no minimum: no band.
    ExpertScale::Measures m;
    m.supply = 6;
    m.levels = p;
    m.cap = 0.005;
    EXPECT_FALSE(ExpertScale::Judge(mineral, m).has_value());
    m.conc = 0.003;
    m.levels[0] = std::nullopt;
    EXPECT_FALSE(ExpertScale::Judge(mineral, m).has_value());
    ExpertScale::Measures none;
    none.levels = {0.0, std::nullopt, 0.0, 0.0};
    EXPECT_FALSE(ExpertScale::Judge(energy, none).has_value());
}

// A ewe at maintenance: the lines in item order, the ones without supply
// left out, comments found by item even when one is missing; Ca:P that
// cannot be worked out; molybdenum with its verdict alone.
TEST_F(ExpertTest, CaldexLinesOfARation)
{
    // 70 kg ewe at maintenance: 1.2 kg DM/d, EM 2.4 Mcal, CP 113 g; at most
    // 3.5 kg DM.
    auto hay = feed("Forage", 1.0, {{FeedNutrient::EM, 2.0}, {FeedNutrient::CP, 10}, {FeedNutrient::Ca, 0.5},
                                    {FeedNutrient::P, 0.25}, {FeedNutrient::K, 2.0}, {FeedNutrient::Mo, 1.2}});
    auto grain = feed("Energy", 0.2, {{FeedNutrient::EM, 3.0}, {FeedNutrient::CP, 12}, {FeedNutrient::P, 0.4},
                                      {FeedNutrient::Cu, 8}, {FeedNutrient::S, 0.2}});
    auto r = ration(animal("Ewe", "Maint", "W70"), {hay, grain});
    const ExpertDetails rows = mdlCaldex::Evaluate(*r, namedComments(), settings("English"));
    QStringList headings;
    for (const ExpertDetail &d : rows)
        headings << d.Nutrient;
    // No magnesium or selenium value in any feed: no line for them.
    EXPECT_EQ(headings, QStringList({"Energy", "Protein", "Calcium", "Phosphorus", "Ca:P Ratio", "Potassium", "Copper",
                                     "Molybdenum", "Sulfur"}));
    // EM: 2.0 + 0.6 = 2.6 Mcal against 2.4: 108 %, Good.
    EXPECT_EQ(rows[0].Supply, "2.6 Mcal");
    EXPECT_EQ(rows[0].Req, "2.4 Mcal");
    EXPECT_EQ(rows[0].Perc, "108.33%");
    EXPECT_EQ(rows[0].Eval, "GOOD");
    EXPECT_EQ(rows[0].Comment, "1 Good");
    // Ca:P = 5 / 3.3.
    EXPECT_EQ(line(rows, "Ca:P Ratio")->Supply, "1.52 : 1");
    EXPECT_EQ(line(rows, "Ca:P Ratio")->Comment, "5 Good");
    EXPECT_TRUE(line(rows, "Ca:P Ratio")->Req.isNull());
    // Copper 1.6 mg: 1.33 mg/kg DM, below the minimum of 8.4 mg (7 x 1.2).
    EXPECT_EQ(line(rows, "Copper")->Comment, "9 VeryLow");
    // Molybdenum 1.2 mg over 1.2 kg DM: 1 mg/kg, Good, no figures.
    const ExpertDetail *mo = line(rows, "Molybdenum");
    ASSERT_NE(mo, nullptr);
    EXPECT_TRUE(mo->Supply.isNull());
    EXPECT_TRUE(mo->Req.isNull());
    EXPECT_TRUE(mo->Perc.isNull());
    EXPECT_EQ(mo->Eval, "GOOD");
    EXPECT_EQ(mo->Comment, "10 Good");
    // Sulfur 0.4 g over 1.2 kg DM: 0.00033 g/g, under the cap; the minimum
    // 1.8 g: well below.
    EXPECT_EQ(line(rows, "Sulfur")->Eval, "VERY LOW");

    // A comment missing from the table: the others are still found.
    mdlCaldex::Comments partial = namedComments();
    partial.remove(9);
    const ExpertDetails withGap = mdlCaldex::Evaluate(*r, partial, settings("English"));
    EXPECT_TRUE(line(withGap, "Copper")->Comment.isEmpty());
    EXPECT_EQ(line(withGap, "Copper")->Eval, "VERY LOW");
    EXPECT_EQ(line(withGap, "Molybdenum")->Comment, "10 Good");
    EXPECT_EQ(line(withGap, "Sulfur")->Comment, "11 VeryLow");

    // Ca:P with no phosphorus, and with no calcium.
    struct RatioCase
    {
        double caHay, pHay, pGrain;
        const char *supply;
    };
    for (const RatioCase &c : {RatioCase{0.5, 0, 0, ""}, RatioCase{0, 0.25, 0.4, "0"}}) {
        hay->setNutrient(FeedNutrient::Ca, c.caHay);
        hay->setNutrient(FeedNutrient::P, c.pHay);
        grain->setNutrient(FeedNutrient::P, c.pGrain);
        const ExpertDetails d = mdlCaldex::Evaluate(*r, namedComments(), settings("French", "Metric", QLocale(QLocale::French)));
        const ExpertDetail *ratio = line(d, "Ratio Ca:P");
        ASSERT_NE(ratio, nullptr);
        EXPECT_EQ(ratio->Supply, QString::fromLatin1(c.supply));
        EXPECT_EQ(ratio->Comment, "ND");
        EXPECT_TRUE(ratio->Eval.isNull());
    }
    // Another language: empty words.
    const ExpertDetails other = mdlCaldex::Evaluate(*r, namedComments(), settings("German"));
    EXPECT_EQ(other[0].Nutrient, "");
    EXPECT_EQ(other[0].Eval, "");
}

// No dry matter at all, or no requirement: the concentration items and
// the items without a requirement get their lines without a band; the
// evaluation goes on.
TEST_F(ExpertTest, CaldexWithoutDryMatterOrRequirement)
{
    auto hay = feed("Forage", 0.0, {{FeedNutrient::Ca, 0.5}, {FeedNutrient::Mo, 1.0}, {FeedNutrient::EM, 2.0}});
    auto r = ration(animal("Lamb", "Finishing", "W30"), {hay});
    ExpertDetails rows;
    ASSERT_NO_THROW(rows = mdlCaldex::Evaluate(*r, namedComments(), settings("English")));
    ASSERT_EQ(rows.size(), 4u);  // energy, protein, calcium, molybdenum
    EXPECT_EQ(rows[0].Eval, "VERY LOW");  // no supply at all against 3.4 Mcal
    for (const char *heading : {"Calcium", "Molybdenum"}) {
        EXPECT_TRUE(line(rows, heading)->Eval.isNull()) << heading;
        EXPECT_TRUE(line(rows, heading)->Comment.isNull()) << heading;
    }

    auto unknown = animal("Lamb", "Finishing", "W999");
    ASSERT_FALSE(unknown->RowFound());
    hay->setQtyDM(1.0);
    const ExpertDetails noReq = mdlCaldex::Evaluate(*ration(unknown, {hay}), namedComments(), settings("English"));
    ASSERT_FALSE(noReq.empty());
    EXPECT_EQ(noReq[0].Nutrient, "Energy");
    EXPECT_TRUE(noReq[0].Req.isNull());
    EXPECT_TRUE(noReq[0].Perc.isNull());
    EXPECT_TRUE(noReq[0].Eval.isNull());
}

// The comments are looked up by language, animal, stage and item, whatever
// order the table returns its rows in.
TEST_F(ExpertTest, CaldexCommentsByKeyNotRowOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Report.mdb");
    ASSERT_TRUE(QFile::copy(shipped(), path));
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // The same rows, stored in reverse order of item.
        ASSERT_TRUE(q.exec("CREATE TABLE Reversed AS SELECT * FROM Static_Expert_Caldex ORDER BY ItemID DESC, rowid DESC"));
        ASSERT_TRUE(q.exec("DELETE FROM Static_Expert_Caldex"));
        ASSERT_TRUE(q.exec("INSERT INTO Static_Expert_Caldex SELECT * FROM Reversed"));
        ASSERT_TRUE(q.exec("DROP TABLE Reversed"));
    }
    QSqlDatabase::removeDatabase(name);
    clsDataProvider reversed;
    reversed.setDatabasePathAndName(path);
    ASSERT_TRUE(reversed.Connect());
    clsDataProvider original;
    original.setDatabasePathAndName(shipped());
    ASSERT_TRUE(original.Connect());
    const mdlCaldex::Comments a = mdlCaldex::OpenComments(reversed, "English", "Lamb", "Finishing");
    const mdlCaldex::Comments b = mdlCaldex::OpenComments(original, "English", "Lamb", "Finishing");
    EXPECT_EQ(a.size(), 12);
    EXPECT_EQ(a, b);
    reversed.DiscardCNX();
    original.DiscardCNX();
}

// The shipped table: one row per language, animal and stage of the
// requirement table and item 1 to 12, every text a rule can read filled;
// the advice follows the animal where it differs.
TEST_F(ExpertTest, CaldexCommentTableComplete)
{
    const QList<QVariantList> pairs = s_db->rows("SELECT DISTINCT AnimalID, StageID FROM Static_NRC_Req");
    ASSERT_EQ(pairs.size(), 19);
    clsDataProvider db;
    db.setDatabasePathAndName(shipped());
    ASSERT_TRUE(db.Connect());
    for (const char *language : {"French", "English"}) {
        for (const QVariantList &p : pairs) {
            SCOPED_TRACE(testing::Message() << language << " " << p[0].toString().toStdString() << " "
                                            << p[1].toString().toStdString());
            const mdlCaldex::Comments c = mdlCaldex::OpenComments(db, language, p[0].toString(), p[1].toString());
            ASSERT_EQ(c.size(), 12);
            for (int item = 1; item <= 11; ++item)
                for (int band = 0; band < 4; ++band)
                    EXPECT_FALSE(c.value(item)[size_t(band)].trimmed().isEmpty()) << item << " " << band;
            EXPECT_FALSE(c.value(mdlCaldex::DryMatterItem)[mdlCaldex::VeryHigh].trimmed().isEmpty());
        }
    }
    RowSet all = db.GetRecordsetOrThrow("SELECT count(*) AS n FROM Static_Expert_Caldex", true);
    EXPECT_EQ(all.Integer("n"), 2 * 19 * 12);
    // Stage and class make a difference where the advice does.
    const auto ewe = mdlCaldex::OpenComments(db, "English", "Ewe", "LateGest180");
    const auto lamb = mdlCaldex::OpenComments(db, "English", "Lamb", "Finishing");
    EXPECT_TRUE(ewe.value(1)[mdlCaldex::VeryLow].contains("pregnancy toxemia"));
    EXPECT_TRUE(lamb.value(5)[mdlCaldex::VeryLow].contains("urinary calculi"));
    EXPECT_FALSE(lamb.value(5)[mdlCaldex::VeryHigh].contains("risk of urinary calculi"));
    db.DiscardCNX();
}

// Labels: the band words, the headings, and the spellings mended.
TEST(CaldexLabels, BothLanguages)
{
    EXPECT_EQ(mdlCaldex::GetLabel(18, "English"), "Molybdenum");
    EXPECT_EQ(mdlCaldex::GetLabel(22, "French"), "pour l'animal courant est ");
    EXPECT_EQ(mdlCaldex::GetLabel(4, "English"), "NA");
    EXPECT_EQ(mdlCaldex::GetLabel(8, "French"), QString::fromUtf8("TRES ÉLEVÉ"));
    EXPECT_EQ(mdlCaldex::GetLabel(3, "English"), "");
    EXPECT_EQ(mdlCaldex::GetLabel(23, "English"), "");
    EXPECT_EQ(mdlCaldex::GetLabel(9, "German"), "");
    std::set<int> ids;
    for (const mdlCaldex::Item &i : mdlCaldex::Items()) {
        ids.insert(i.itemID);
        EXPECT_FALSE(mdlCaldex::GetLabel(i.heading, "French").isEmpty());
        EXPECT_FALSE(mdlCaldex::GetLabel(i.heading, "English").isEmpty());
    }
    EXPECT_EQ(ids, std::set<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}
