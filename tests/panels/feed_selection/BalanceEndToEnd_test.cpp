// From the master database through the panel's hand-over and the real engine
// to the results panel, driven by the main window's Balance command.

#include "FeedSelectFixture.h"

#include "feeds/clsFeedSheep.h"
#include "formulation/clsNRCEngineSheep.h"
#include "formulation/clsNRCSheep.h"
#include "formulation/clsRationSheep.h"
#include "shared/IAnimalPanel.h"
#include "shared/IResultsPanel.h"
#include "main_window/frmMain.h"
#include "shared/mdlPanelFactory.h"
#include "panels/animal/ctlNRCSheep.h"
#include "panels/feed_selection/FixQtySpin.h"
#include "platform/ToolBarSet.h"
#include "results/clsGlobalResults.h"
#include "results/frmBoundaries.h"
#include "foundation/mdlMain.h"

#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

using namespace feedseltest;

namespace {

// The real animal panel behind the main window's interface.
class AnimalHost : public QWidget, public IAnimalPanel
{
public:
    explicit AnimalHost(QWidget *parent) : QWidget(parent), m_panel(new ctlNRCSheep(this))
    {
        auto *l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(m_panel);
    }
    QWidget *widget() override { return this; }
    std::shared_ptr<clsNRCSheep> Animal() const override { return m_panel->Animal(); }
    void setAnimal(std::shared_ptr<clsNRCSheep> animal) override { m_panel->setAnimal(std::move(animal)); }
    void LoadAnimal() override { m_panel->LoadAnimal(); }
    void HandleRefreshLanguage() override { m_panel->HandleRefreshLanguage(); }
    void HandleRefreshAnimalWeightUnitSys() override { m_panel->HandleRefreshAnimalWeightUnitSys(); }
    void HandleRefreshFeedQtyUnitSys() override { m_panel->HandleRefreshFeedQtyUnitSys(); }
    void HandleRefreshNutrientQtyUnitSys() override { m_panel->HandleRefreshNutrientQtyUnitSys(); }

private:
    ctlNRCSheep *m_panel;
};

class BalanceEndToEnd : public FeedSelectTest
{
protected:
    void SetUp() override
    {
        FeedSelectTest::SetUp();
        clsGlobal g;
        g.setAnimalID("Ewe");
        g.setStageID("Maint");
        g.setTransitionOnBalance("None");
        // The results panel then shows every candidate of the engine.
        g.setDeactivateBoundaries(1);
        clsGlobalResults().setRationFilter("All");
        mdlPanelFactory::setAnimalPanelCreator([](QWidget *parent) -> IAnimalPanel * { return new AnimalHost(parent); });
    }
    void TearDown() override
    {
        mdlPanelFactory::setAnimalPanelCreator({});
        FeedSelectTest::TearDown();
    }

    static void PrintRation(const QString &k, const clsRationSheep &r)
    {
        QStringList parts;
        for (const auto &kv : *r.FltFeeds())
            parts << kv.first + "=" + QString::number(kv.second->QtyDM(), 'g', 10);
        std::printf("ration %s intake %.6f: %s\n", qPrintable(k), r.Intake(), qPrintable(parts.join(", ")));
    }

    qint32 idOf(const QString &englishName) const { return db->feedIdByName(englishName); }

    std::shared_ptr<clsFeedSheep> loaded(qint32 id) const
    {
        auto f = std::make_shared<clsFeedSheep>();
        f->setFeedID(id);
        f->Load();
        return f;
    }
};

} // namespace

TEST_F(BalanceEndToEnd, BalanceFromTheMasterDatabaseReachesTheResults)
{
    frmMain w;
    w.Display();
    auto *feed = dynamic_cast<ctlFeedSelect *>(w.ctlFeed());
    ASSERT_NE(feed, nullptr) << "the main window does not create the real feed selection panel";
    panel.reset();   // the main window owns its panel

    const qint32 barley = idOf("Barley grain, dry, ground");
    const qint32 soybean = idOf("Soybean meal, solvent 48CP");
    const qint32 limestone = idOf("Limestone");
    ASSERT_GT(barley, 0);
    ASSERT_GT(soybean, 0);
    ASSERT_GT(limestone, 0);

    // All forages floating, one energy and one protein feed floating, 20 g of limestone.
    auto chooseIn = [&](int slot, const QString &k) {
        ASSERT_TRUE(feed->cboFeed(slot)->SelectKey(k)) << k.toStdString();
        feed->cboFeed_Click(qint16(slot));
    };
    chooseIn(2, "All");
    chooseIn(4, key(barley, "Energy"));
    chooseIn(6, key(soybean, "Protein"));
    chooseIn(7, key(limestone, "Mineral"));
    feed->spnFixQty(7)->setValue(20);

    const QString selectShot = qEnvironmentVariable("RUVANTA_SCREENSHOT_SELECT");
    if (!selectShot.isEmpty()) {
        w.resize(1000, 720);
        QApplication::processEvents();
        w.grab().save(selectShot);
    }

    QAction *balance = w.Toolbar()->Tool("Balance");
    ASSERT_NE(balance, nullptr);
    w.ToolCategoryEngine(balance);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("\n").toStdString();
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(w.Mode(), "Result");

    // The hand-over: twelve forages by name, the two single feeds, the mineral
    // at 20 g as fed = 0.02 kg of dry matter (100 % DM).
    ASSERT_TRUE(feed->ForageFlt());
    EXPECT_EQ(feed->ForageFlt()->Count(), 12);
    EXPECT_EQ(feed->EnergyFlt()->Keys(), std::vector<qint32>{barley});
    EXPECT_EQ(feed->ProteinFlt()->Keys(), std::vector<qint32>{soybean});
    EXPECT_NEAR(feed->FeedFix()->Item("Mineral")->QtyDM(), 0.02, 1e-12);
    EXPECT_EQ(feed->NbOfSelectedFeed(), 4);

    RationDictionaryPtr rations = w.ctlResults()->FilteredRations();
    ASSERT_TRUE(rations);

    // The same balancing done by hand from feeds loaded straight from the
    // database gives the same candidates.
    auto forages = std::make_shared<FeedFltDictionary>();
    for (const auto &kv : *feed->ForageFlt())
        forages->Add(kv.first, loaded(kv.first));
    auto energy = std::make_shared<FeedFltDictionary>();
    energy->Add(barley, loaded(barley));
    auto protein = std::make_shared<FeedFltDictionary>();
    protein->Add(soybean, loaded(soybean));
    auto fix = std::make_shared<FeedFixDictionary>();
    auto lime = loaded(limestone);
    lime->setQtyDM(0.02);
    fix->Add("Mineral", lime);
    // The animal panel's own record, as the main window gives it.
    const auto animal = w.ctlAnimal()->Animal();
    ASSERT_TRUE(animal);
    EXPECT_EQ(animal->AnimalID(), "Ewe");
    EXPECT_EQ(animal->StageID(), "Maint");
    clsNRCEngineSheep engine;
    engine.setProgressFactory([] { return std::make_unique<NullProgress>(); });
    engine.setAnimal(animal);
    engine.setForageFlt(forages);
    engine.setEnergyFlt(energy);
    engine.setProteinFlt(protein);
    engine.setFeedFix(fix);
    const auto expected = engine.Balance();
    ASSERT_GT(expected->Count(), 0);
    EXPECT_EQ(rations->Count(), expected->Count());
    EXPECT_EQ(rations->Keys(), expected->Keys());
    // Twelve forages, each alone or completed by the energy and then the
    // protein feed while it falls short: 20 distinct combinations.
    EXPECT_EQ(rations->Count(), 20);

    // One ration's quantities: the wheat straw ration, and its feeds' dry
    // matter adds up to the intake with the mineral at its fixed 20 g.
    const qint32 straw = idOf("Wheat straw");
    QString strawKey;
    for (const auto &kv : *rations)
        if (kv.first.startsWith(QStringLiteral("Forage-Flt%1|").arg(straw)))
            strawKey = kv.first;
    ASSERT_FALSE(strawKey.isEmpty());
    const auto &strawRation = rations->Item(strawKey);
    const auto &byHand = expected->Item(strawKey);
    double sumDM = 0;
    for (const auto &kv : *strawRation->FltFeeds()) {
        sumDM += kv.second->QtyDM();
        EXPECT_NEAR(kv.second->QtyDM(), byHand->FltFeeds()->Item(kv.first)->QtyDM(), 1e-9) << kv.first.toStdString();
        EXPECT_GT(kv.second->QtyDM(), 0);
    }
    for (const auto &kv : *strawRation->FixFeeds())
        sumDM += kv.second->QtyDM();
    EXPECT_NEAR(sumDM, strawRation->Intake(), 1e-6);
    EXPECT_NEAR(strawRation->Intake(), animal->DMIAdj(), 1e-9);
    EXPECT_NEAR(strawRation->FixFeeds()->Item("Mineral")->QtyDM(), 0.02, 1e-12);
    // Three floating feeds on wheat straw meet the energy and protein
    // requirements (worked out here from the feeds' own values).
    double me = 0, cp = 0;
    for (const auto *d : {strawRation->FltFeeds().get(), strawRation->FixFeeds().get()})
        for (const auto &kv : *d) {
            me += kv.second->QtyDM() * kv.second->EM().value_or(0);
            cp += kv.second->QtyDM() * kv.second->CP().value_or(0) * 10;   // % of kg DM -> g
        }
    ASSERT_TRUE(animal->EAdj() && animal->PAdj());
    EXPECT_NEAR(me / *animal->EAdj(), 1.0, 0.01);
    EXPECT_NEAR(cp / *animal->PAdj(), 1.0, 0.01);
    EXPECT_EQ(strawRation->FltFeeds()->Keys(), (std::vector<QString>{"Forage", "Energy", "Protein"}));
    EXPECT_NEAR(strawRation->FltFeeds()->Item("Forage")->QtyDM(), 0.6400540, 1e-6);
    EXPECT_NEAR(strawRation->FltFeeds()->Item("Energy")->QtyDM(), 0.2761450, 1e-6);
    EXPECT_NEAR(strawRation->FltFeeds()->Item("Protein")->QtyDM(), 0.0638010, 1e-6);
    PrintRation(strawKey, *strawRation);
    std::printf("candidates %d, ME %.4f of %.4f, CP %.2f of %.2f\n", int(rations->Count()), me, *animal->EAdj(), cp,
                *animal->PAdj());

    // The screen after the balance, for a look.
    w.resize(1000, 720);
    QApplication::processEvents();
    const QString shot = qEnvironmentVariable("RUVANTA_SCREENSHOT");
    if (!shot.isEmpty())
        w.grab().save(shot);
}

// Screens to look at, in both languages and unit systems, laid out for the
// application's font as the program does: the main window before and after a
// balance and the boundaries dialog. Set RUVANTA_SCREENSHOT_LOOK to a folder
// (and run under a real X server for the real look).
TEST_F(BalanceEndToEnd, ScreensInBothLanguagesAndUnitSystems)
{
    const QString dir = qEnvironmentVariable("RUVANTA_SCREENSHOT_LOOK");
    if (dir.isEmpty())
        GTEST_SKIP() << "screenshots only on demand";
    mdlMain::UseDesktopLook();
    const qint32 barley = idOf("Barley grain, dry, ground");
    const qint32 soybean = idOf("Soybean meal, solvent 48CP");
    const qint32 limestone = idOf("Limestone");
    struct Look
    {
        const char *language, *units, *name;
    };
    const Look looks[] = {{"French", "Metric", "fr_metric"}, {"English", "Metric", "en_metric"},
                          {"French", "US", "fr_us"},         {"English", "US", "en_us"}};
    for (const Look &look : looks) {
        clsGlobal g;
        g.setLanguage(look.language);
        g.setUnitAnimalWeight(look.units);
        g.setUnitFeedQty(look.units);
        g.setUnitNutrientQty(look.units);
        mdlMain::UseLanguageForQt(look.language);
        frmMain w;
        w.Display();
        auto *feed = dynamic_cast<ctlFeedSelect *>(w.ctlFeed());
        ASSERT_NE(feed, nullptr);
        auto chooseIn = [&](int slot, const QString &k) {
            ASSERT_TRUE(feed->cboFeed(slot)->SelectKey(k)) << k.toStdString();
            feed->cboFeed_Click(qint16(slot));
        };
        chooseIn(2, "All");
        chooseIn(4, key(barley, "Energy"));
        chooseIn(6, key(soybean, "Protein"));
        chooseIn(7, key(limestone, "Mineral"));
        feed->spnFixQty(7)->setValue(20);
        QApplication::processEvents();
        w.grab().save(dir + "/" + look.name + "_select.png");

        w.ToolCategoryEngine(w.Toolbar()->Tool("Balance"));
        QApplication::processEvents();
        w.grab().save(dir + "/" + look.name + "_result.png");

        auto *boundaries = w.findChild<QPushButton *>("cmdBoundaries");
        ASSERT_NE(boundaries, nullptr);
        boundaries->click();
        QApplication::processEvents();
        ASSERT_NE(frmBoundaries::Current(), nullptr);
        frmBoundaries::Current()->grab().save(dir + "/" + look.name + "_boundaries.png");
        frmBoundaries::Current()->close();
        w.setTag("UnloadFromAbort");
        w.close();
        QApplication::processEvents();
    }
    mdlMain::UseLanguageForQt("English");
}
