/*
 * Tests the ctlNRCSheep animal panel against a small SQLite fixture of Static_NRC_Req rows. The
 * panel's animal, stage and weight pickers cascade into one another and fill a clsNRCSheep record.
 * The record drives the intake and gain labels and the requirement grid. Three adjuster spin
 * fields are stored in clsGlobal per animal and stage. The fixture is built once per suite, and
 * SetUp resets the settings and points the global database path at it before each test. Helpers
 * find child widgets by object name and act as a user would, by picking list items, sending mouse
 * and key events and calling the panel's refresh handlers.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QKeyEvent>

#include "formulation/clsNRCSheep.h"
#include "foundation/clsGlobal.h"
#include "panels/animal/ctlNRCSheep.h"
#include "platform/FlexGrid.h"
#include "platform/NumericSpin.h"
#include "platform/Twips.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFeedDb.h"
#include "support/TestEnv.h"

namespace {

// ------------------------------------------------------------------ fixture database

struct Combo {
    // One animal and stage pair with the weights, in kilograms, that its weight list must offer;
    // keys are formed as "W" followed by the weight.
    QString animal, stage;
    QList<int> weights;
};

// The order of this list matters: the fixture and the 88-combination test both number each weight
// in this order, so fixtureDmi(idx) lines up on both sides. The counts are 9 ewe stages × 5 = 45,
// lamb 5+6+3+5+4 = 23 and ewe lamb 5 × 4 = 20, for 88.
const QList<Combo> &allCombos()
{
    static const QList<Combo> combos = {
        {"Ewe", "Maint", {50, 60, 70, 80, 90}},           {"Ewe", "Flush", {50, 60, 70, 80, 90}},
        {"Ewe", "EarlyGest", {50, 60, 70, 80, 90}},       {"Ewe", "LateGest130", {50, 60, 70, 80, 90}},
        {"Ewe", "LateGest180", {50, 60, 70, 80, 90}},     {"Ewe", "EarlyLactSingle", {50, 60, 70, 80, 90}},
        {"Ewe", "EarlyLactTwin", {50, 60, 70, 80, 90}},   {"Ewe", "LateLactSingle", {50, 60, 70, 80, 90}},
        {"Ewe", "LateLactTwin", {50, 60, 70, 80, 90}},    {"Lamb", "ModerateGrowth", {10, 20, 30, 40, 50}},
        {"Lamb", "RapidGrowth", {10, 20, 30, 40, 50, 60}}, {"Lamb", "Finishing", {30, 40, 50}},
        {"Lamb", "ReplEweLamb", {30, 40, 50, 60, 70}},    {"Lamb", "ReplRam", {40, 60, 80, 100}},
        {"EweLamb", "EarlyGest", {40, 50, 60, 70}},       {"EweLamb", "LateGest100", {40, 50, 60, 70}},
        {"EweLamb", "LateGest130", {40, 50, 60, 70}},     {"EweLamb", "LactSingle", {40, 50, 60, 70}},
        {"EweLamb", "LactTwin", {40, 50, 60, 70}},
    };
    return combos;
}

// The one combination the fixture leaves without a row.
const char *const kMissing[3] = {"EweLamb", "LactTwin", "W70"};

// A distinct intake per combination (k counts the combinations in order);
// the ewe at maintenance, 50 kg, carries the worked example's numbers.
double fixtureDmi(int k) { return 0.5 + 0.01 * k; }

// Writes one requirement row per listed weight except kMissing and returns the file path; the
// panel reads this file through the path set in SetUp.
QString createFixtureDatabase()
{
    const QString path = ruvtest::TestEnv::root() + "/animal_fixture.rvd";
    // Removing any earlier file first keeps rows from a previous run from leaking in.
    QFile::remove(path);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "animal_fixture");
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec("CREATE TABLE Static_NRC_Req (AnimalID TEXT, StageID TEXT, WeightID TEXT, DMI REAL,"
                           " ADG TEXT, TDN REAL, DE REAL, EM REAL, CP REAL, Ca REAL, P REAL, VitA REAL, VitE REAL)"))
            << q.lastError().text().toStdString();
        // All inserts go into one transaction, so SQLite writes the file once rather than once per
        // row.
        db.transaction();
        int k = 0;
        for (const Combo &c : allCombos()) {
            for (int w : c.weights) {
                const QString wid = QString("W%1").arg(w);
                // The index is taken before the skip, so the missing row still uses up its number
                // and every later combination keeps the same DMI as in the test.
                const int idx = k++;
                if (c.animal == kMissing[0] && c.stage == kMissing[1] && wid == kMissing[2])
                    continue;
                // Every other value is derived from the intake, so each row is distinct; k = 1
                // (ewe, maintenance, 60 kg) gives DMI 0.51, EM 0.918, CP 45.9 and DE 1.1016.
                double dmi = fixtureDmi(idx), em = dmi * 1.8, cp = dmi * 90;
                QString adg = "30";
                // The worked example: DMI 1.5, EM 2.4, CP 125 and ADG 150 lead to the displayed
                // 3.0 % of 50 kg, 2.4 / 1.5 = 1.6 Mcal/kg and 125 g / 1500 g = 8.33 %.
                if (c.animal == "Ewe" && c.stage == "Maint" && w == 50) {
                    dmi = 1.5;
                    em = 2.4;
                    cp = 125;
                    adg = "150";
                } else if (c.animal == "Ewe" && c.stage == "Maint" && w == 60) {
                    // A gain of "0" lets PredictedGainTexts check the text written without a
                    // decimal.
                    adg = "0";
                }
                q.prepare("INSERT INTO Static_NRC_Req (AnimalID, StageID, WeightID, DMI, ADG, DE, EM, CP, Ca, P, VitA,"
                          " VitE) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
                // The values follow the column list of the prepared INSERT; DE is taken as 1.2 ×
                // EM.
                for (const QVariant &v : QVariantList{c.animal, c.stage, wid, dmi, adg, em * 1.2, em, cp, 3.0, 2.5,
                                                      2000.0, 20.0})
                    q.addBindValue(v);
                EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
            }
        }
        db.commit();
        db.close();
    }
    // Called only after the block above has closed, when no handle to the connection is left.
    QSqlDatabase::removeDatabase("animal_fixture");
    return path;
}

QString dec(QString s)
{
    // Expected texts are written with '.'; the panel uses the locale's separator.
    return s.replace('.', QLocale::system().decimalPoint());
}

// ------------------------------------------------------------------ panel access

class AnimalPanelTest : public ::testing::Test
{
protected:
    // The fixture is built once for the whole suite; s_db keeps its path for each SetUp.
    static void SetUpTestSuite() { s_db = createFixtureDatabase(); }

    // Every test starts from cleared settings, English and metric units for weight, feed and
    // nutrients, which is the state that most expected texts assume.
    void SetUp() override
    {
        ruvtest::TestEnv::clearSettings();
        clsGlobal g;
        g.setDatabasePathAndName(s_db);
        g.setLanguage("English");
        g.setUnitAnimalWeight("Metric");
        g.setUnitFeedQty("Metric");
        g.setUnitNutrientQty("Metric");
    }

    // The panel is given its design size, converted from twips to pixels, so the layout and the
    // grid cells sit where the design places them.
    std::unique_ptr<ctlNRCSheep> makePanel()
    {
        auto p = std::make_unique<ctlNRCSheep>();
        p->resize(Twips::ToPixelsX(ctlNRCSheep::DesignWidthTwips), Twips::ToPixelsY(ctlNRCSheep::DesignHeightTwips));
        return p;
    }

    // These look children up by object name; findChild returns nullptr when no child has that
    // name.
    static QComboBox *combo(ctlNRCSheep &p, const char *name) { return p.findChild<QComboBox *>(name); }
    static QLabel *label(ctlNRCSheep &p, const char *name) { return p.findChild<QLabel *>(name); }
    static FlexGrid *grid(ctlNRCSheep &p) { return p.findChild<FlexGrid *>("gridReq"); }
    static NumericSpin *spin(ctlNRCSheep &p, int i)
    {
        return p.findChild<NumericSpin *>(QString("spnAdjuster%1").arg(i));
    }

    // Item data holds the key, such as "W50", while the item text is what the user reads.
    static QStringList keys(QComboBox *c)
    {
        QStringList k;
        for (int i = 0; i < c->count(); ++i)
            k << c->itemData(i).toString();
        return k;
    }
    static QStringList texts(QComboBox *c)
    {
        QStringList t;
        for (int i = 0; i < c->count(); ++i)
            t << c->itemText(i);
        return t;
    }

    // The user chooses the item of that key, as a click in the list would.
    static void pick(ctlNRCSheep &p, const char *picker, const QString &key)
    {
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to run
        // the panel's reaction to a user pick. A failed ASSERT returns from pick only, not from
        // the test.
        QComboBox *c = combo(p, picker);
        const int i = c->findData(key);
        ASSERT_GE(i, 0) << picker << " has no " << key.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    // The order is animal, then stage, then weight, because each pick refills the lists after it.
    static void pickAll(ctlNRCSheep &p, const QString &a, const QString &s, const QString &w)
    {
        pick(p, "cboAnimal", a);
        pick(p, "cboStage", s);
        pick(p, "cboWeight", w);
    }

    static QStringList shown(ctlNRCSheep &p)
    {
        return {combo(p, "cboAnimal")->currentData().toString(), combo(p, "cboStage")->currentData().toString(),
                combo(p, "cboWeight")->currentData().toString()};
    }
    static QStringList ids(const clsNRCSheep &r) { return {r.AnimalID(), r.StageID(), r.WeightID()}; }

    // The label's text colour, which the panel sets to red or black.
    static QColor fore(QWidget *w) { return w->palette().color(QPalette::WindowText); }

    // Every text the display shows, by name, for comparing before and after.
    static QMap<QString, QString> snapshot(ctlNRCSheep &p)
    {
        // Captions, list texts and every grid cell are collected under their names, with cells
        // named "cell(r,c)".
        QMap<QString, QString> m;
        for (const char *n : {"lblAnimal", "lblStade", "lblWeight", "lblHeaderDMI", "lblDMI", "lblUnitDMI",
                              "lblHeaderPercBodyWeight", "lblPercBodyWeight", "lblHeaderADG", "lblADG",
                              "lblAdjuster0", "lblAdjuster1", "lblAdjuster2"})
            m[n] = label(p, n)->text();
        for (const char *n : {"cboAnimal", "cboStage", "cboWeight"})
            m[n] = texts(combo(p, n)).join('|');
        FlexGrid *g = grid(p);
        for (int r = 0; r < g->Rows(); ++r)
            for (int c = 0; c < g->Cols(); ++c)
                m[QString("cell(%1,%2)").arg(r).arg(c)] = g->TextMatrix(r, c);
        return m;
    }
    static QStringList changedNames(const QMap<QString, QString> &a, const QMap<QString, QString> &b)
    {
        // Only keys of the first map are compared; sorting lets the expected lists be written in
        // alphabetical order.
        QStringList out;
        for (auto it = a.begin(); it != a.end(); ++it)
            if (b.value(it.key()) != it.value())
                out << it.key();
        out.sort();
        return out;
    }

    // Set once in SetUpTestSuite and read by every SetUp.
    static QString s_db;
    // Any error report during a test would be an unscripted message box: it fails the test.
    ruvtest::ScriptedDialogs m_dialogs;
};

QString AnimalPanelTest::s_db;

// Red marks a value that an adjuster has moved away from 100 %; black marks one at its table
// value.
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

// ------------------------------------------------------------------ pickers

TEST_F(AnimalPanelTest, StartsOnEweAtMaintenanceAndFiftyKilograms)
{
    struct Case {
        const char *language, *weightUnit, *animalText, *stageText, *weightText;
    };
    // 50 kg is shown as 110 in US units; the keys and the loaded record are the same in every
    // case.
    const Case cases[] = {
        {"English", "Metric", "Ewe", "Maintenance", "50"},
        {"French", "Metric", "Brebis", "A l'entretien", "50"},
        {"English", "US", "Ewe", "Maintenance", "110"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.weightUnit);
        clsGlobal g;
        g.setLanguage(c.language);
        g.setUnitAnimalWeight(c.weightUnit);
        auto p = makePanel();
        EXPECT_EQ(shown(*p), (QStringList{"Ewe", "Maint", "W50"}));
        EXPECT_EQ(ids(*p->Animal()), (QStringList{"Ewe", "Maint", "W50"}));
        EXPECT_EQ(combo(*p, "cboAnimal")->currentText(), QString::fromUtf8(c.animalText));
        EXPECT_EQ(combo(*p, "cboStage")->currentText(), QString::fromUtf8(c.stageText));
        EXPECT_EQ(combo(*p, "cboWeight")->currentText(), c.weightText);
        EXPECT_TRUE(p->Animal()->RowFound());
        EXPECT_DOUBLE_EQ(p->Animal()->DMI(), 1.5);
        // Every adjuster field starts at 100 when no setting is stored.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(spin(*p, i)->Text(), "100");
    }
}

TEST_F(AnimalPanelTest, ListsInBothLanguagesAndEveryOneOfThe88CombinationsLoadsItsRow)
{
    auto p = makePanel();
    EXPECT_EQ(keys(combo(*p, "cboAnimal")), (QStringList{"Ewe", "Lamb", "EweLamb"}));
    EXPECT_EQ(texts(combo(*p, "cboAnimal")), (QStringList{"Ewe", "Lamb", "Ewe Lamb"}));

    // k counts every weight in allCombos order, just as createFixtureDatabase does, so
    // fixtureDmi(idx) is the DMI written for that row.
    int k = 0, combinations = 0;
    for (const Combo &c : allCombos()) {
        pick(*p, "cboAnimal", c.animal);
        pick(*p, "cboStage", c.stage);
        QStringList expectedKeys;
        for (int w : c.weights)
            expectedKeys << QString("W%1").arg(w);
        EXPECT_EQ(keys(combo(*p, "cboWeight")), expectedKeys) << c.stage.toStdString();
        for (const QString &w : expectedKeys) {
            const int idx = k++;
            ++combinations;
            pick(*p, "cboWeight", w);
            EXPECT_EQ(ids(*p->Animal()), (QStringList{c.animal, c.stage, w}));
            const bool missing = c.animal == kMissing[0] && c.stage == kMissing[1] && w == kMissing[2];
            EXPECT_EQ(p->Animal()->RowFound(), !missing) << (c.stage + w).toStdString();
            // The missing row has no DMI to compare, and the ewe at maintenance, 50 kg, holds the
            // overridden 1.5.
            if (!missing && !(c.animal == "Ewe" && c.stage == "Maint" && w == "W50"))
                EXPECT_NEAR(p->Animal()->DMI(), fixtureDmi(idx), 1e-12) << (c.stage + w).toStdString();
        }
    }
    EXPECT_EQ(combinations, 88);

    // The stage texts of each animal, in both languages (LateGest130 follows the animal).
    pick(*p, "cboAnimal", "EweLamb");
    EXPECT_EQ(texts(combo(*p, "cboStage")),
              (QStringList{"First 15 weeks gestation", "Last 4 weeks gestation (100-120% lambing rate expected)",
                           "Last 4 weeks gestation (130-175% lambing rate expected)",
                           "First 6-8 weeks lactation suckling singles (wean by 8 weeks)",
                           "First 6-8 weeks lactation suckling twins (wean by 8 weeks)"}));
    // The panel is told of the language change through HandleRefreshLanguage; the lists are then
    // checked in French.
    clsGlobal().setLanguage("French");
    p->HandleRefreshLanguage();
    EXPECT_EQ(texts(combo(*p, "cboAnimal")), (QStringList{"Brebis", "Agneau", "Agnelle"}));
    pick(*p, "cboAnimal", "Lamb");
    EXPECT_EQ(texts(combo(*p, "cboStage")),
              (QStringList{QString::fromUtf8("Fraîchement sevré à potentiel de croissance modéré"),
                           QString::fromUtf8("Fraîchement sevré à potentiel de croissance élevé"),
                           QString::fromUtf8("A l'engraissement (4 à 7 mois)"), "Agnelle de remplacement",
                           QString::fromUtf8("Bélier de remplacement")}));
}

// Every combination the panel lists must find its row, kMissing included, although the fixture
// lacks that row; the loop walks the lists the panel offers rather than allCombos, and grid row 3
// holds the requirement values.
TEST_F(AnimalPanelTest, EveryListedCombinationHasItsRowInTheMasterDatabase)
{
    ruvtest::TempFeedDb master;
    ASSERT_TRUE(master.isValid()) << master.error().toStdString();
    auto p = makePanel();
    int combinations = 0;
    QComboBox *animals = combo(*p, "cboAnimal");
    for (int a = 0; a < animals->count(); ++a) {
        pick(*p, "cboAnimal", animals->itemData(a).toString());
        QComboBox *stages = combo(*p, "cboStage");
        for (int s = 0; s < stages->count(); ++s) {
            pick(*p, "cboStage", stages->itemData(s).toString());
            QComboBox *weights = combo(*p, "cboWeight");
            for (int w = 0; w < weights->count(); ++w) {
                pick(*p, "cboWeight", weights->itemData(w).toString());
                ++combinations;
                SCOPED_TRACE(ids(*p->Animal()).join('/').toStdString());
                EXPECT_TRUE(p->Animal()->RowFound());
                EXPECT_GT(p->Animal()->DMI(), 0);
                EXPECT_FALSE(label(*p, "lblDMI")->text().isEmpty());
                EXPECT_FALSE(grid(*p)->TextMatrix(3, 0).isEmpty());
                EXPECT_FALSE(grid(*p)->TextMatrix(3, 1).isEmpty());
            }
        }
    }
    EXPECT_EQ(combinations, 88);
    // The table holds exactly one row per listed combination.
    EXPECT_EQ(master.scalar("SELECT COUNT(*) FROM Static_NRC_Req").toInt(), 88);
}

TEST_F(AnimalPanelTest, PicksCascadeFromAnimalToStageToWeight)
{
    struct Case {
        const char *name;
        QStringList start;
        const char *picker;
        const char *key;
        QStringList expected;
    };
    // A pick keeps the next picker's key when the new list has it and otherwise falls back to the
    // first item: the ewe lamb has no Maint, so EarlyGest, and then W40 in place of W90.
    const Case cases[] = {
        {"LateGest130 is shared", {"Ewe", "LateGest130", "W50"}, "cboAnimal", "EweLamb",
         {"EweLamb", "LateGest130", "W50"}},
        {"ewe lamb has no Maint nor W90", {"Ewe", "Maint", "W90"}, "cboAnimal", "EweLamb",
         {"EweLamb", "EarlyGest", "W40"}},
        {"ModerateGrowth has no W100", {"Lamb", "ReplRam", "W100"}, "cboStage", "ModerateGrowth",
         {"Lamb", "ModerateGrowth", "W10"}},
        {"ReplEweLamb keeps W60", {"Lamb", "RapidGrowth", "W60"}, "cboStage", "ReplEweLamb",
         {"Lamb", "ReplEweLamb", "W60"}},
        {"Finishing has no W60", {"Lamb", "ReplEweLamb", "W60"}, "cboStage", "Finishing",
         {"Lamb", "Finishing", "W30"}},
        {"a ewe keeps its weight across stages", {"Ewe", "Maint", "W80"}, "cboStage", "LateLactTwin",
         {"Ewe", "LateLactTwin", "W80"}},
    };
    // One panel serves every case, so each case first sets its own start with pickAll.
    auto p = makePanel();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pickAll(*p, c.start[0], c.start[1], c.start[2]);
        ASSERT_EQ(shown(*p), c.start);
        pick(*p, c.picker, c.key);
        EXPECT_EQ(shown(*p), c.expected);
        EXPECT_EQ(ids(*p->Animal()), c.expected);
        EXPECT_TRUE(p->Animal()->RowFound());
    }

    // LateGest130 keeps its key and takes the ewe lamb's text.
    pickAll(*p, "Ewe", "LateGest130", "W50");
    // Here the stage key stays LateGest130 while its text changes with the animal.
    EXPECT_EQ(combo(*p, "cboStage")->currentText(), "Last 4 weeks gestation (130-150% lambing rate expected)");
    pick(*p, "cboAnimal", "EweLamb");
    EXPECT_EQ(combo(*p, "cboStage")->currentText(), "Last 4 weeks gestation (130-175% lambing rate expected)");
}

TEST_F(AnimalPanelTest, AHandedInRecordIsHeldItselfAndIdsOutsideTheListsFallBack)
{
    auto p = makePanel();
    auto before = p->Animal();
    // Animal() returns the same shared pointer each time.
    EXPECT_EQ(before, p->Animal()) << "the record is handed out, not copied";

    struct Case {
        QStringList given, expected;
    };
    // Ids outside the lists fall back as the picks do: "ewe" matches no key, so the first animal,
    // Ewe; LateGest100 is no ewe stage, so Maint; W70 is kept. For the ewe lamb, W90 is unlisted,
    // so W40.
    const Case cases[] = {
        {{"Lamb", "ReplRam", "W100"}, {"Lamb", "ReplRam", "W100"}},
        {{"ewe", "LateGest100", "W70"}, {"Ewe", "Maint", "W70"}},          // lower-case animal, another's stage
        {{"EweLamb", "LateGest100", "W90"}, {"EweLamb", "LateGest100", "W40"}},
    };
    for (const Case &c : cases) {
        auto record = std::make_shared<clsNRCSheep>();
        record->setAnimalID(c.given[0]);
        record->setStageID(c.given[1]);
        record->setWeightID(c.given[2]);
        const QStringList shownBefore = shown(*p);
        p->setAnimal(record);
        // setAnimal only stores the record; LoadAnimal is needed to bring the pickers in line with
        // it and to load its row.
        EXPECT_EQ(shown(*p), shownBefore) << "the hand-over alone refills nothing";
        EXPECT_EQ(ids(*record), c.given);
        p->LoadAnimal();
        EXPECT_EQ(p->Animal(), record);
        EXPECT_EQ(ids(*record), c.expected);
        EXPECT_EQ(shown(*p), c.expected);
        EXPECT_TRUE(record->RowFound());
    }

    // Later picks change the handed-in record in place.
    auto held = p->Animal();
    pick(*p, "cboAnimal", "Ewe");
    // The panel writes later picks into the record it holds, so a caller holding the same pointer
    // sees them.
    EXPECT_EQ(held->AnimalID(), "Ewe");

    // Handing in no record leaves the panel with the one it holds.
    p->setAnimal(nullptr);
    // A null record is ignored, and the panel keeps the one it holds.
    EXPECT_EQ(p->Animal(), held);
    p->LoadAnimal();
    // Picking Ewe brought back its first stage, Maint, and W50 is kept, so reloading gives these
    // ids.
    EXPECT_EQ(ids(*held), (QStringList{"Ewe", "Maint", "W50"}));
}

TEST_F(AnimalPanelTest, WeightUnitSwitchRelabelsTheWeightsAndKeepsThePick)
{
    auto p = makePanel();
    pickAll(*p, "Lamb", "RapidGrowth", "W40");
    EXPECT_EQ(texts(combo(*p, "cboWeight")), (QStringList{"10", "20", "30", "40", "50", "60"}));
    clsGlobal().setUnitAnimalWeight("US");
    p->HandleRefreshAnimalWeightUnitSys();
    // The texts become pounds, with 10 kg shown as 22 and 60 kg as 132, while the keys stay in
    // kilograms, so the W40 pick survives the switch.
    EXPECT_EQ(texts(combo(*p, "cboWeight")), (QStringList{"22", "44", "66", "88", "110", "132"}));
    EXPECT_EQ(shown(*p), (QStringList{"Lamb", "RapidGrowth", "W40"}));
    pick(*p, "cboStage", "ReplRam");
    EXPECT_EQ(texts(combo(*p, "cboWeight")), (QStringList{"88", "132", "176", "220"}));
    pickAll(*p, "Ewe", "Maint", "W50");
    EXPECT_EQ(texts(combo(*p, "cboWeight")), (QStringList{"110", "132", "154", "176", "198"}));
}

TEST_F(AnimalPanelTest, AnotherLanguageLeavesTextsEmptyButPicksWorkByKey)
{
    clsGlobal().setLanguage("German");
    auto p = makePanel();
    // In a language that has no texts, every caption and list text is empty, and only the unit
    // suffix of the weight caption is left.
    EXPECT_EQ(texts(combo(*p, "cboAnimal")), (QStringList{"", "", ""}));
    EXPECT_EQ(label(*p, "lblStade")->text(), "");
    EXPECT_EQ(label(*p, "lblWeight")->text(), " (kg)");
    EXPECT_EQ(grid(*p)->TextMatrix(0, 0), "");
    pick(*p, "cboAnimal", "Lamb");
    // The Lamb pick falls back to its first stage, ModerateGrowth, and keeps W50, which that stage
    // lists.
    EXPECT_EQ(ids(*p->Animal()), (QStringList{"Lamb", "ModerateGrowth", "W50"}));
}

// ------------------------------------------------------------------ requirement display

TEST_F(AnimalPanelTest, MissingRequirementRowShowsEmptyValuesNotThePreviousAnimals)
{
    auto p = makePanel();
    // W60 is loaded first, so values left over from it would show if the missing row did not clear
    // them.
    pickAll(*p, "EweLamb", "LactTwin", "W60");
    ASSERT_FALSE(label(*p, "lblDMI")->text().isEmpty());
    pick(*p, "cboWeight", kMissing[2]);
    EXPECT_FALSE(p->Animal()->RowFound());
    EXPECT_EQ(ids(*p->Animal()), (QStringList{kMissing[0], kMissing[1], kMissing[2]}));
    for (const char *n : {"lblDMI", "lblPercBodyWeight", "lblADG"})
        EXPECT_EQ(label(*p, n)->text(), "") << n;
    FlexGrid *g = grid(*p);
    // Rows 3 and 6 hold values and are emptied; the heading rows 0, 2 and 5 keep their texts.
    for (auto [r, c] : {std::pair{3, 0}, {3, 1}, {6, 0}, {6, 1}})
        EXPECT_EQ(g->TextMatrix(r, c), "") << r << "," << c;
    EXPECT_EQ(g->TextMatrix(0, 0), "ME");
    EXPECT_EQ(g->TextMatrix(2, 1), "(g)");
    EXPECT_EQ(g->TextMatrix(5, 0), "(Mcal/kg)");

    // Unit changes keep them empty too.
    clsGlobal().setUnitAnimalWeight("US");
    // Redrawing for new units must not bring back values from the previous row.
    p->HandleRefreshAnimalWeightUnitSys();
    EXPECT_EQ(label(*p, "lblADG")->text(), "");

    pick(*p, "cboWeight", "W60");
    EXPECT_TRUE(p->Animal()->RowFound());
    EXPECT_FALSE(label(*p, "lblDMI")->text().isEmpty());
    EXPECT_FALSE(g->TextMatrix(3, 0).isEmpty());
}

TEST_F(AnimalPanelTest, AnUnreadableDatabaseIsReportedAndShowsNothingKnown)
{
    // The folder does not exist, so the database cannot be opened.
    clsGlobal().setDatabasePathAndName(ruvtest::TestEnv::root() + "/no_such_folder/none.rvd");
    m_dialogs.defaultMsgBox(5);   // Ignore every report
    auto p = makePanel();
    // The failure is reported, yet the pickers still show the default keys with nothing loaded.
    EXPECT_FALSE(m_dialogs.messages().isEmpty());
    EXPECT_EQ(shown(*p), (QStringList{"Ewe", "Maint", "W50"}));
    EXPECT_FALSE(p->Animal()->RowFound());
    EXPECT_EQ(label(*p, "lblDMI")->text(), "");
    EXPECT_EQ(grid(*p)->TextMatrix(3, 0), "");
    EXPECT_EQ(grid(*p)->TextMatrix(0, 0), "ME");
}

TEST_F(AnimalPanelTest, DisplayNumbersAndTooltipsInMetricAndUsUnits)
{
    // text is what the cell stores, drawn is what it paints, and tooltip is the full value shown
    // on hover, left empty where the drawn text is the whole value.
    struct Cell {
        int row, col;
        const char *text;    // what the cell holds (empty: not checked)
        const char *drawn;
        const char *tooltip;
    };
    struct Case {
        const char *units;
        const char *dmi, *unitDmi, *perc, *adg;
        QList<Cell> cells;
        const char *unitCells[2];
    };
    // In US units, 1.5 kg is 3.31 lb, 1.6 Mcal/kg is 0.725748 Mcal/lb, 125 g is 4.409249 of the
    // "on" unit and 150 g is 5.29; the percentage stays 8.33 in both systems.
    const Case cases[] = {
        {"Metric", "1.5", "kg", "3.0 %", "150.0 g",
         {{3, 0, "2.4", "2.4", ""},
          {6, 0, "1.6", "1.6", ""},
          {3, 1, "125", "125.0", ""},
          {6, 1, "8.33333333333333", "8.33", "8.333333"}},
         {"(g)", "(Mcal/kg)"}},
        {"US", "3.31", "lb", "3.0 %", "5.29 on",
         {{3, 0, "2.4", "2.4", ""}, {6, 0, "", "0.73", "0.725748"}, {3, 1, "", "4.41", "4.409249"}, {6, 1, "", "8.33", "8.333333"}},
         {"(on)", "(Mcal/lb)"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.units);
        clsGlobal g;
        g.setUnitAnimalWeight(c.units);
        g.setUnitFeedQty(c.units);
        g.setUnitNutrientQty(c.units);
        auto p = makePanel();
        // The panel must be shown so that the cells have a valid rectangle on screen and mouse
        // events reach the viewport.
        p->show();
        EXPECT_EQ(label(*p, "lblDMI")->text(), dec(c.dmi));
        EXPECT_EQ(label(*p, "lblUnitDMI")->text(), c.unitDmi);
        EXPECT_EQ(label(*p, "lblPercBodyWeight")->text(), dec(c.perc));
        EXPECT_EQ(label(*p, "lblADG")->text(), dec(c.adg));
        FlexGrid *gr = grid(*p);
        EXPECT_EQ(gr->TextMatrix(2, 0), "(Mcal)");
        EXPECT_EQ(gr->TextMatrix(2, 1), c.unitCells[0]);
        EXPECT_EQ(gr->TextMatrix(5, 0), c.unitCells[1]);
        EXPECT_EQ(gr->TextMatrix(5, 1), "(%)");
        for (const Cell &cell : c.cells) {
            SCOPED_TRACE(QString("cell %1,%2").arg(cell.row).arg(cell.col).toStdString());
            if (*cell.text)
                EXPECT_EQ(gr->TextMatrix(cell.row, cell.col), dec(cell.text));
            EXPECT_EQ(gr->DisplayText(cell.row, cell.col), dec(cell.drawn));
            // Rest the pointer on the cell.
            const QRect r = gr->visualRect(gr->model()->index(cell.row, cell.col));
            ASSERT_TRUE(r.isValid());
            const QPointF at = r.center();
            // The move goes straight to the viewport, where the grid follows the pointer, with
            // local and global positions for the same point.
            QMouseEvent move(QEvent::MouseMove, at, gr->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(gr->viewport(), &move);
            EXPECT_EQ(gr->ToolTipText(), dec(cell.tooltip));
        }
    }
}

TEST_F(AnimalPanelTest, TooltipIsLeftAloneWithinOneCellAndClearedOnAHeading)
{
    auto p = makePanel();
    p->show();
    FlexGrid *gr = grid(*p);
    auto moveTo = [&](QPointF at) {
        QMouseEvent move(QEvent::MouseMove, at, gr->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(gr->viewport(), &move);
    };
    // Cell (6,1) is one whose tooltip holds more digits than it draws.
    const QRect cell = gr->visualRect(gr->model()->index(6, 1));
    moveTo(cell.center());
    ASSERT_EQ(gr->ToolTipText(), dec("8.333333"));
    // The marker shows whether the grid rewrites the tooltip when the pointer moves within the
    // cell it is already on.
    gr->setToolTipText("marker");   // a move inside the same cell must not touch it
    moveTo(cell.center() + QPointF(1, 0));
    EXPECT_EQ(gr->ToolTipText(), "marker");
    moveTo(gr->visualRect(gr->model()->index(0, 1)).center());
    // Moving onto heading row 0 clears the tooltip.
    EXPECT_EQ(gr->ToolTipText(), "");
}

TEST_F(AnimalPanelTest, PredictedGainTexts)
{
    struct Case {
        const char *weight, *unit, *expected;
    };
    // A gain of zero is written as "0 g" without a decimal, while 150 keeps one decimal.
    const Case cases[] = {
        {"W60", "Metric", "0 g"},
        {"W50", "Metric", "150.0 g"},
        {"W50", "US", "5.29 on"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.weight) + c.unit);
        clsGlobal().setUnitAnimalWeight(c.unit);
        auto p = makePanel();
        pick(*p, "cboWeight", c.weight);
        EXPECT_EQ(label(*p, "lblADG")->text(), dec(c.expected));
    }
}

// ------------------------------------------------------------------ adjusters

TEST_F(AnimalPanelTest, AdjustersAreStoredPerAnimalAndStageAndComeBack)
{
    auto p = makePanel();
    clsGlobal g;
    // setValue stores the adjuster and updates the record at once (1.5 × 90 % = 1.35), but the
    // labels are redrawn only when the value is settled by a click or a key.
    spin(*p, 0)->setValue(90);    // typed: Change only
    EXPECT_EQ(g.Adjuster("DMI", "Ewe", "Maint"), 90);
    EXPECT_DOUBLE_EQ(p->Animal()->DMIAdj(), 1.35) << "the record reads it at once";
    EXPECT_EQ(label(*p, "lblDMI")->text(), dec("1.5")) << "the display waits for a click";
    EXPECT_EQ(fore(label(*p, "lblDMI")), kBlack);

    pick(*p, "cboAnimal", "Lamb");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(spin(*p, i)->Text(), "100");
    spin(*p, 2)->setValue(120);
    EXPECT_EQ(g.Adjuster("P", "Lamb", "ModerateGrowth"), 120);
    EXPECT_EQ(g.Adjuster("P", "Ewe", "Maint"), 100);

    pickAll(*p, "Ewe", "Flush", "W50");
    // Adjusters are stored per animal and stage, so Flush keeps its own value of 100.
    EXPECT_EQ(spin(*p, 0)->Text(), "100") << "another stage of the same animal";
    pick(*p, "cboStage", "Maint");
    EXPECT_EQ(spin(*p, 0)->Text(), "90");
    // Picking a stage redraws the display, which now shows the stored 90 % in red.
    EXPECT_EQ(label(*p, "lblDMI")->text(), dec("1.35"));
    EXPECT_EQ(fore(label(*p, "lblDMI")), kRed);

    // A new panel (a new run) finds them again.
    auto q = makePanel();
    // The new panel reads the adjusters back from the settings.
    EXPECT_EQ(spin(*q, 0)->Text(), "90");
    pick(*q, "cboAnimal", "Lamb");
    EXPECT_EQ(spin(*q, 2)->Text(), "120");
}

TEST_F(AnimalPanelTest, ClickRedrawsAndMarksChangedValuesInRed)
{
    struct Case {
        int dmi, e, p;
        bool dmiRed, cell30, cell60, cell31, cell61;
    };
    // A changed DMI adjuster marks the DMI label, its own field and the per-kilogram cells (6,0)
    // and (6,1), which divide by intake. The energy adjuster marks (3,0) and (6,0), and the
    // protein adjuster (3,1) and (6,1). Fields 1 and 2 take the colour of (3,0) and (3,1).
    const Case cases[] = {
        {100, 100, 100, false, false, false, false, false},
        {90, 100, 100, true, false, true, false, true},
        {100, 110, 100, false, true, true, false, false},
        {100, 100, 80, false, false, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("%1/%2/%3").arg(c.dmi).arg(c.e).arg(c.p).toStdString());
        // Settings are cleared, with SetUp run again, so adjusters stored by the previous case do
        // not carry over.
        ruvtest::TestEnv::clearSettings();
        SetUp();
        auto p = makePanel();
        const int values[3] = {c.dmi, c.e, c.p};
        for (int i = 0; i < 3; ++i)
            spin(*p, i)->setValue(values[i]);
        // One Click on the first field redraws the whole display for all three values.
        emit spin(*p, 0)->Click();
        FlexGrid *g = grid(*p);
        EXPECT_EQ(fore(label(*p, "lblDMI")), c.dmiRed ? kRed : kBlack);
        EXPECT_EQ(spin(*p, 0)->ForeColor(), c.dmiRed ? kRed : kBlack);
        EXPECT_EQ(spin(*p, 1)->ForeColor(), c.cell30 ? kRed : kBlack);
        EXPECT_EQ(spin(*p, 2)->ForeColor(), c.cell31 ? kRed : kBlack);
        EXPECT_EQ(g->CellForeColor(3, 0), c.cell30 ? kRed : kBlack);
        EXPECT_EQ(g->CellForeColor(6, 0), c.cell60 ? kRed : kBlack);
        EXPECT_EQ(g->CellForeColor(3, 1), c.cell31 ? kRed : kBlack);
        EXPECT_EQ(g->CellForeColor(6, 1), c.cell61 ? kRed : kBlack);
        // The values follow the adjusters.
        EXPECT_EQ(g->TextMatrix(3, 0), dec(QString::number(2.4 * c.e / 100.0, 'g', 15)));
        EXPECT_EQ(label(*p, "lblPercBodyWeight")->palette().color(QPalette::WindowText), kBlack);
    }
}

TEST_F(AnimalPanelTest, TheDisplayFollowsEveryValueSettledByKeyboardOrArrows)
{
    auto p = makePanel();
    p->show();
    p->activateWindow();
    // Processing events lets the window activation and focus take effect before keys are sent.
    QApplication::processEvents();
    // Keys as the keyboard sends them, to the field that has the focus.
    auto press = [](QWidget *w, int key, const QString &text = {}) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &up);
        QApplication::processEvents();
    };
    struct Step
    {
        const char *what;
        int field;
        const char *typed;   // nullptr: a key alone
        Qt::Key key;         // the key that settles the value
        int stored;
        const char *dmi;     // intake shown
        bool dmiRed;
        double energy;       // adjusted energy requirement shown, Mcal
    };
    // Tab and Return settle a typed value. Up adds 1, from 100 to 101, and PageDown then takes 10,
    // giving 91. A DMI of 80 % shows 1.5 × 0.8 = 1.2.
    const Step steps[] = {
        {"type 80, Tab", 0, "80", Qt::Key_Tab, 80, "1.2", true, 2.4},
        {"type 100, Tab", 0, "100", Qt::Key_Tab, 100, "1.5", false, 2.4},
        {"type 90, Enter", 0, "90", Qt::Key_Return, 90, "1.35", true, 2.4},
        {"arrow up on the energy field", 1, nullptr, Qt::Key_Up, 101, "1.35", true, 2.4 * 1.01},
        {"page down on the energy field", 1, nullptr, Qt::Key_PageDown, 91, "1.35", true, 2.4 * 0.91},
    };
    const char *kinds[] = {"DMI", "E", "P"};
    for (const Step &st : steps) {
        SCOPED_TRACE(st.what);
        NumericSpin *field = spin(*p, st.field);
        field->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(field->hasFocus());
        if (st.typed) {
            // The text is selected so the typed digits replace the old value rather than add to
            // it.
            field->selectAll();
            for (const QChar ch : QString::fromLatin1(st.typed))
                press(field, Qt::Key_0 + ch.digitValue(), QString(ch));
        }
        press(field, st.key);
        EXPECT_EQ(clsGlobal().Adjuster(kinds[st.field], "Ewe", "Maint"), st.stored);
        EXPECT_EQ(label(*p, "lblDMI")->text(), dec(st.dmi));
        EXPECT_EQ(fore(label(*p, "lblDMI")), st.dmiRed ? kRed : kBlack);
        EXPECT_EQ(grid(*p)->TextMatrix(3, 0), dec(QString::number(st.energy, 'g', 15)));
    }
}

TEST_F(AnimalPanelTest, AdjusterFieldsStayWithinFiftyAndFiveHundred)
{
    clsGlobal g;
    // Stored values outside the field's range are placed there before the panel is built.
    g.setAdjuster("E", "Ewe", "Maint", 20);
    g.setAdjuster("P", "Ewe", "Maint", 900);
    auto p = makePanel();
    EXPECT_EQ(spin(*p, 1)->Text(), "50");
    EXPECT_EQ(spin(*p, 2)->Text(), "500");
    // The record balances on what the fields show.
    EXPECT_EQ(g.Adjuster("E", "Ewe", "Maint"), 50);
    EXPECT_EQ(g.Adjuster("P", "Ewe", "Maint"), 500);
    spin(*p, 0)->setValue(10);
    EXPECT_EQ(spin(*p, 0)->Text(), "50");
    // A value below 50 is raised to 50 both in the field and in the stored setting.
    EXPECT_EQ(g.Adjuster("DMI", "Ewe", "Maint"), 50);
}

// ------------------------------------------------------------------ option changes

TEST_F(AnimalPanelTest, EachOptionChangeTouchesOnlyWhatItGoverns)
{
    struct Case {
        const char *name;
        std::function<void()> change;
        void (ctlNRCSheep::*handler)();
        QStringList changed;
    };
    // Nutrient units touch only the CP unit and value cells. Feed units touch the per-kilogram
    // energy cells and the intake labels, and weight units the weight list, gain label and weight
    // caption. Language touches every caption and list text, but none of the numbers.
    const Case cases[] = {
        {"nutrient units", [] { clsGlobal().setUnitNutrientQty("US"); }, &ctlNRCSheep::HandleRefreshNutrientQtyUnitSys,
         {"cell(2,1)", "cell(3,1)"}},
        {"feed units", [] { clsGlobal().setUnitFeedQty("US"); }, &ctlNRCSheep::HandleRefreshFeedQtyUnitSys,
         {"cell(5,0)", "cell(6,0)", "lblDMI", "lblUnitDMI"}},
        {"weight units", [] { clsGlobal().setUnitAnimalWeight("US"); }, &ctlNRCSheep::HandleRefreshAnimalWeightUnitSys,
         {"cboWeight", "lblADG", "lblWeight"}},
        {"language", [] { clsGlobal().setLanguage("French"); }, &ctlNRCSheep::HandleRefreshLanguage,
         {"cboAnimal", "cboStage", "cell(0,0)", "cell(0,1)", "lblAdjuster0", "lblAdjuster1", "lblAdjuster2",
          "lblHeaderADG", "lblHeaderDMI", "lblHeaderPercBodyWeight", "lblStade", "lblWeight"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from metric and English settings, so a change from an earlier
        // case is not already in force.
        SetUp();
        auto p = makePanel();
        pickAll(*p, "Ewe", "Maint", "W50");
        const auto before = snapshot(*p);
        c.change();
        ((*p).*c.handler)();
        EXPECT_EQ(changedNames(before, snapshot(*p)), c.changed);
    }
}

// ------------------------------------------------------------------ texts and layout

TEST_F(AnimalPanelTest, CaptionsInBothLanguagesAndUnits)
{
    struct Case {
        const char *language, *weightUnit, *feedUnit;
        QMap<QString, QString> captions;
    };
    const Case cases[] = {
        {"English", "Metric", "Metric",
         {{"lblAnimal", "Animal"}, {"lblStade", "Physiological stage"}, {"lblWeight", "Weight (kg)"},
          {"lblHeaderDMI", "DMI"}, {"lblUnitDMI", "kg"}, {"lblHeaderPercBodyWeight", "% of Live Body Weight:"},
          {"lblHeaderADG", "Predicted ADG:"}, {"lblAdjuster0", "DMI Adjuster"}, {"lblAdjuster1", "ME Adjuster"},
          {"lblAdjuster2", "CP Adjuster"}, {"lblPercent0", "%"}}},
        {"French", "US", "US",
         {{"lblAnimal", "Animal"}, {"lblStade", "Stade physiologique"}, {"lblWeight", "Poids (lb)"},
          {"lblHeaderDMI", "CVMS"}, {"lblUnitDMI", "lb"}, {"lblHeaderPercBodyWeight", "% du poids vif:"},
          {"lblHeaderADG", QString::fromUtf8("GMQ prévu:")}, {"lblAdjuster0", "Ajusteur CVMS"},
          {"lblAdjuster1", "Ajusteur EM"}, {"lblAdjuster2", "Ajusteur PB"}, {"lblPercent2", "%"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        clsGlobal g;
        g.setLanguage(c.language);
        g.setUnitAnimalWeight(c.weightUnit);
        g.setUnitFeedQty(c.feedUnit);
        auto p = makePanel();
        for (auto it = c.captions.begin(); it != c.captions.end(); ++it)
            EXPECT_EQ(label(*p, it.key().toLatin1().constData())->text(), it.value()) << it.key().toStdString();
        const bool english = QString(c.language) == "English";
        EXPECT_EQ(grid(*p)->TextMatrix(0, 0), english ? "ME" : "EM");
        EXPECT_EQ(grid(*p)->TextMatrix(0, 1), english ? "CP" : "PB");
    }
}

TEST_F(AnimalPanelTest, OnlyTheGridBoxMovesOnResize)
{
    struct Case {
        int width, left;
    };
    // Above 10400 twips the box sits at width − 2040, so 11985 gives 9945 and 10401 gives 8361; at
    // 10400 and below it stays at 8370.
    for (const Case &c : {Case{11985, 9945}, Case{10400, 8370}, Case{10401, 8361}, Case{6000, 8370}})
        EXPECT_EQ(ctlNRCSheep::ReqGridBoxLeft(c.width), c.left) << c.width;

    auto p = makePanel();
    p->show();
    QWidget *box = p->findChild<QWidget *>("picInsideReqGrid");
    QWidget *req = p->findChild<QWidget *>("picReq");
    QWidget *animal = p->findChild<QWidget *>("picAnimal");
    const QRect stage = combo(*p, "cboStage")->geometry();
    // At 14000 twips the box is placed by width, so its right edge meets the right edge of the
    // requirement area.
    p->resize(Twips::ToPixelsX(14000), p->height());
    EXPECT_EQ(req->width(), p->width());
    EXPECT_EQ(animal->width(), p->width());
    EXPECT_EQ(box->geometry().right(), req->rect().right()) << "right edges meet on a wide panel";
    // At 9000 twips, which is below 10400, the box stays at 8370 with its width of 2040, and the
    // stage picker keeps its geometry.
    p->resize(Twips::ToPixelsX(9000), p->height());
    EXPECT_EQ(box->x(), Twips::ToPixelsX(8370));
    EXPECT_EQ(box->width(), Twips::ToPixelsX(2040));
    EXPECT_EQ(combo(*p, "cboStage")->geometry(), stage);
}

} // namespace
