#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "BlendFixture.h"
#include "feeds/blending/IBlendReceiver.h"
#include "feeds/blending/frmBlend.h"
#include "foundation/mdlHelp.h"
#include "foundation/mdlRegistry.h"
#include "platform/HelpBrowser.h"
#include "platform/ImageCombo.h"
#include "platform/NumericSpin.h"
#include "shared/clsGraphic.h"
#include "support/ScriptedDialogs.h"

namespace {

using Kind = ruvtest::ScriptedDialogs::Kind;

// Stands in for the feed library window: records what it is told.
class RecordingReceiver : public IBlendReceiver
{
public:
    void HandleNewBlend(const QString &feedKey, const QString &description) override
    {
        calls.emplace_back(feedKey, description);
    }
    std::vector<std::pair<QString, QString>> calls;
};

// Energy feeds of every origin; "Oats" has no ME, "Wheat" an ME of 0,
// "Molasses" no CP, "Zeta mix" a CP of 0; "barley" and "Corn" share an ME.
const FeedFixture kEnergyFeeds[] = {
    {"Energy", 90, 2.0, 12, std::nullopt, std::nullopt, 5, 2000, "barley", "orge", "User", 1},
    {"Energy", 88, 2.0, 9, std::nullopt, std::nullopt, 0, 1500, "Corn", "Maïs", "Default", 0},
    {"Energy", 85, 3.0, 10, std::nullopt, std::nullopt, 0, 1800, "Éclat grain", "Éclats de grain", "Ration", 1},
    {"Energy", 75, 2.9, std::nullopt, std::nullopt, std::nullopt, 0, 900, "Molasses", "Mélasse", "User", 1},
    {"Energy", 89, std::nullopt, 11, std::nullopt, std::nullopt, 0, 1200, "Oats", "Avoine", "User", 0},
    {"Energy", 89, 0.0, 14, std::nullopt, std::nullopt, 0, 1300, "Wheat", "Blé", "User", 1},
    {"Energy", 90, 2.5, 0, std::nullopt, std::nullopt, 0, 1000, "Zeta mix", "Zêta mélange", "User", 1},
    {"Forage", 90, 2.2, 15, std::nullopt, std::nullopt, 10, 800, "Alfalfa hay", "Foin de luzerne", "User", 1},
    {"Mineral", 100, std::nullopt, std::nullopt, 18, 20, 0, 5000, "Dicalcium phosphate", "Phosphate bicalcique",
     "Default", 1},
    {"Mineral", 100, std::nullopt, std::nullopt, std::nullopt, 38, 0, 3000, "Limestone", "Calcaire", "User", 1},
};

QStringList listTexts(const ImageCombo *cbo)
{
    QStringList texts;
    for (int i = 1; i <= cbo->ItemCount(); ++i)
        texts << cbo->ItemText(i);
    return texts;
}

QStringList blendTypeTexts(const frmBlend *d)
{
    QStringList texts;
    for (int i = 0; i < d->cboBlendType()->count(); ++i)
        texts << d->cboBlendType()->itemText(i);
    return texts;
}

// What a user's choice in a list does: select the item, then the click.
void chooseFeed(frmBlend *d, int list, const QString &name)
{
    ImageCombo *cbo = d->cboFeed(list);
    const int index = cbo->findText(name);
    ASSERT_GE(index, 0) << name.toStdString();
    cbo->setCurrentIndex(index);
    emit cbo->activated(index);
}

void chooseBlendType(frmBlend *d, int type)
{
    d->cboBlendType()->setCurrentIndex(type);
    emit d->cboBlendType()->activated(type);
}

void sendKey(QWidget *w, int key, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Types a number into a field, as the user does over its selected text.
void typeInto(NumericSpin *spin, const QString &digits)
{
    spin->selectAll();
    for (QChar ch : digits)
        sendKey(spin, ch == u'.' ? int(Qt::Key_Period) : int(Qt::Key_0) + ch.digitValue(), QString(ch));
}

class BlendDialog : public BlendDbTest
{
protected:
    void SetUp() override
    {
        BlendDbTest::SetUp();
        for (const FeedFixture &f : kEnergyFeeds)
            ids << insertFeed(f);
        clsGlobal().setAppPath(ruvtest::TestEnv::appDir());
        // Only the name prompt may be shown; no error box.
        dialogs.onMsgBox([](const ruvtest::ScriptedDialogs::Call &c) {
            ADD_FAILURE() << "box: " << c.title.toStdString() << ": " << c.prompt.toStdString();
            return vb::vbIgnore;
        });
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("HelpViewer"))
                w->close();
        QApplication::processEvents();
        BlendDbTest::TearDown();
    }

    // Opens the dialog as the feed library window does, runs 'body' while it
    // is shown modally, and returns once it has closed (closing it when the
    // body left it open).
    void run(const QString &feedType, const std::function<void(frmBlend *)> &body)
    {
        bool ran = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            frmBlend *d = frmBlend::Current();
            if (!d || !d->isVisible() || QApplication::activeModalWidget() != d)
                return;
            poll.stop();
            ran = true;
            body(d);
            if (d->isVisible())
                d->reject();
        });
        poll.start();
        {
            frmBlend dlg(&receiver);
            dlg.setFeedType(feedType);
            dlg.Display();
            EXPECT_FALSE(dlg.isVisible());
        }
        EXPECT_TRUE(ran);
        EXPECT_EQ(frmBlend::Current(), nullptr);
    }

    QList<qint32> ids;
    RecordingReceiver receiver;
    ruvtest::ScriptedDialogs dialogs;
};

} // namespace

TEST_F(BlendDialog, CaptionAndLabelsFollowTheLanguageAndFeedType)
{
    struct Case
    {
        const char *language, *feedType, *caption, *blendLabel, *feed1, *feed2, *help, *cancel, *blend;
    };
    const Case cases[] = {
        {"English", "Energy", "Blend Feed - Creation of a new energy supplement", "Blend according to", "Feed 1",
         "Feed 2", "Help", "Cancel", "Blend"},
        {"French", "Forage", "Mélange d'aliments - Création d'un nouveau fourrage", "Mélanger en fonction",
         "Aliment 1", "Aliment 2", "Aide", "Annuler", "Mélanger"},
        {"English", "Protein", "Blend Feed - Creation of a new protein supplement", "Blend according to", "Feed 1",
         "Feed 2", "Help", "Cancel", "Blend"},
        {"French", "Mineral", "Mélange d'aliments - Création d'un nouveau supplément minéral",
         "Mélanger en fonction", "Aliment 1", "Aliment 2", "Aide", "Annuler", "Mélanger"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        clsGlobal().setLanguage(c.language);
        run(c.feedType, [&](frmBlend *d) {
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.caption));
            EXPECT_EQ(d->lblBlend()->text(), QString::fromUtf8(c.blendLabel));
            EXPECT_EQ(d->lblFeed(0)->text(), QString::fromUtf8(c.feed1));
            EXPECT_EQ(d->lblFeed(1)->text(), QString::fromUtf8(c.feed2));
            EXPECT_EQ(d->cmdHelp()->text(), QString::fromUtf8(c.help));
            EXPECT_EQ(d->cmdCancel()->text(), QString::fromUtf8(c.cancel));
            EXPECT_EQ(d->cmdBlend()->text(), QString::fromUtf8(c.blend));
        });
    }
}

// The list offers the types of the feed type; the stored type opens the
// dialog (a type not offered falls back to the percentages), and a choice
// made in the dialog is not stored.
TEST_F(BlendDialog, BlendTypesOfferedAndTheStoredTypeAtOpening)
{
    const QStringList english = {"percentages of selected feed (As Fed)",
                                 "target metabolizable energy concentration (100%DM)",
                                 "target crude protein percentage (100%DM)"};
    struct Case
    {
        const char *feedType;
        const char *stored;  // nullptr: nothing stored
        int count, opensWith;
    };
    const Case cases[] = {
        {"Energy", nullptr, 3, 0}, {"Energy", "2", 3, 2}, {"Forage", "1", 3, 1}, {"Energy", "7", 3, 0},
        {"Energy", "-1", 3, 0},    {"Mineral", "1", 1, 0}, {"Mineral", "2", 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.feedType) + " " + (c.stored ? c.stored : "none"));
        mdlRegistry::DeleteRegValue(clsGlobal::AppName(), "FeedLibrary", "SelectedBlend");
        if (c.stored)
            mdlRegistry::SaveRegValue(clsGlobal::AppName(), "FeedLibrary", "SelectedBlend", QString::fromLatin1(c.stored));
        run(c.feedType, [&](frmBlend *d) {
            EXPECT_EQ(blendTypeTexts(d), english.mid(0, c.count));
            EXPECT_EQ(d->cboBlendType()->currentIndex(), c.opensWith);
            EXPECT_EQ(d->BlendType(), c.opensWith);
            EXPECT_EQ(d->spnTarget()->isVisible(), c.opensWith != 0);
            if (c.count > 1)
                chooseBlendType(d, (c.opensWith + 1) % 3);
        });
        EXPECT_EQ(mdlRegistry::GetRegValue(clsGlobal::AppName(), "FeedLibrary", "SelectedBlend"),
                  c.stored ? QString::fromLatin1(c.stored) : QString("0"));
    }
}

// Both lists hold every feed of the type, whatever its origin or state, in
// the user's name order; target types list only feeds whose value is above
// 0. Each type opens on the first feed in both lists with Blend off.
TEST_F(BlendDialog, FeedListsFollowTheBlendType)
{
    struct Case
    {
        const char *language;
        int type;
        QStringList names;
        const char *nutrient, *target, *unit;
        double input;  // first feed's value, or the percentage
    };
    const Case cases[] = {
        {"English", 0, {"barley", "Corn", "Éclat grain", "Molasses", "Oats", "Wheat", "Zeta mix"}, "", "", "%", 50},
        {"English", 1, {"barley", "Corn", "Éclat grain", "Molasses", "Zeta mix"}, "ME", "Target ME", "Mcal/kg", 2.0},
        {"English", 2, {"barley", "Corn", "Éclat grain", "Oats", "Wheat"}, "CP", "Target CP", "%", 12},
        {"French", 0, {"Avoine", "Blé", "Éclats de grain", "Maïs", "Mélasse", "orge", "Zêta mélange"}, "", "", "%", 50},
        {"French", 1, {"Éclats de grain", "Maïs", "Mélasse", "orge", "Zêta mélange"}, "EM", "EM ciblée", "Mcal/kg",
         3.0},
    };
    const clsGraphic graphic;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.language) + " type " + std::to_string(c.type));
        clsGlobal g;
        g.setLanguage(c.language);
        g.setSelectedBlendNRC(qint16(c.type));
        run("Energy", [&](frmBlend *d) {
            for (int list = 0; list < 2; ++list) {
                const ImageCombo *cbo = d->cboFeed(list);
                EXPECT_EQ(listTexts(cbo), c.names) << list;
                EXPECT_EQ(cbo->currentIndex(), 0) << list;
                EXPECT_DOUBLE_EQ(d->spnInput(list)->value(), c.input) << list;
            }
            EXPECT_EQ(d->lblNutrient()->text(), QString::fromUtf8(c.nutrient));
            EXPECT_EQ(d->lblTarget()->text(), QString::fromUtf8(c.target));
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(d->lblUnit(i)->text(), c.unit) << i;
            EXPECT_EQ(d->picPourcentages()->isEnabled(), c.type == 0);
            EXPECT_EQ(d->spnInput(0)->isReadOnly(), c.type != 0);
            EXPECT_FALSE(d->cmdBlend()->isEnabled());
            // No target for percentages; none between two equal values.
            EXPECT_EQ(d->spnTarget()->isVisible(), c.type != 0);
            EXPECT_EQ(d->lblUnit(2)->isVisible(), c.type != 0);
            if (c.type != 0)
                EXPECT_FALSE(d->spnTarget()->isEnabled());
            // Library, user and ration feeds carry their own pictures.
            const ImageCombo *cbo = d->cboFeed(0);
            const struct
            {
                QString key;
                const char *filter;
            } pictures[] = {{QString("%1|Energy").arg(ids[0]), "User"},
                            {QString("%1|Energy").arg(ids[1]), "Default"},
                            {QString("%1|Energy").arg(ids[2]), "Ration"}};
            for (const auto &p : pictures) {
                const int pos = cbo->FindKey(p.key);
                ASSERT_GT(pos, 0) << p.key.toStdString();
                EXPECT_EQ(cbo->ItemImage(pos), graphic.GetPictureIndex(p.filter, "Energy", "NRC")) << p.filter;
                EXPECT_GT(cbo->ItemImage(pos), 0);
            }
        });
    }
}

// Typing one percentage sets the other to make 100; stepping one steps the
// other back; Blend hands both to the blend, and a declined name leaves the
// dialog open with its values.
TEST_F(BlendDialog, CoupledPercentagesAndTheKeyHandedBack)
{
    run("Energy", [&](frmBlend *d) {
        typeInto(d->spnInput(0), "30");
        EXPECT_DOUBLE_EQ(d->spnInput(0)->value(), 30);
        EXPECT_DOUBLE_EQ(d->spnInput(1)->value(), 70);
        d->spnInput(0)->stepBy(1);
        EXPECT_DOUBLE_EQ(d->spnInput(0)->value(), 30.5);
        EXPECT_DOUBLE_EQ(d->spnInput(1)->value(), 69.5);
        typeInto(d->spnInput(1), "80");
        EXPECT_DOUBLE_EQ(d->spnInput(0)->value(), 20);
        d->spnInput(1)->stepBy(-2);
        EXPECT_DOUBLE_EQ(d->spnInput(0)->value(), 21);
        EXPECT_DOUBLE_EQ(d->spnInput(1)->value(), 79);
        // At the limit the two still make 100.
        typeInto(d->spnInput(0), "99");
        d->spnInput(0)->stepBy(1);
        EXPECT_DOUBLE_EQ(d->spnInput(0)->value(), 99);
        EXPECT_DOUBLE_EQ(d->spnInput(1)->value(), 1);
        typeInto(d->spnInput(0), "30.5");

        // The same feed twice cannot be blended.
        EXPECT_FALSE(d->cmdBlend()->isEnabled());
        chooseFeed(d, 1, "Corn");
        EXPECT_TRUE(d->cmdBlend()->isEnabled());
        chooseFeed(d, 0, "Corn");
        EXPECT_FALSE(d->cmdBlend()->isEnabled());
        chooseFeed(d, 0, "barley");
        EXPECT_TRUE(d->cmdBlend()->isEnabled());

        const int feedsBefore = feedRows();
        dialogs.answerInput("");
        d->cmdBlend()->click();
        ASSERT_EQ(dialogs.callsOf(Kind::InputBox).size(), 1u);
        EXPECT_EQ(dialogs.callsOf(Kind::InputBox)[0].defaultText,
                  pct("30.5") + "% barley + " + pct("69.5") + "% Corn");
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(receiver.calls.empty());
        EXPECT_EQ(feedRows(), feedsBefore);
        EXPECT_DOUBLE_EQ(d->spnInput(0)->value(), 30.5);

        dialogs.answerInput("Barley and corn");
        d->cmdBlend()->click();
        EXPECT_FALSE(d->isVisible());
    });
    const qint32 id = db->scalar("SELECT MAX(FeedID) FROM tbFeedNRC").toInt();
    ASSERT_EQ(receiver.calls.size(), 1u);
    EXPECT_EQ(receiver.calls[0].first, QString("%1|Energy").arg(id));
    EXPECT_EQ(receiver.calls[0].second, "Barley and corn");
    EXPECT_EQ(db->scalar("SELECT FeedType FROM tbFeedNRC WHERE FeedID = ?", {id}).toString(), "Energy");
    EXPECT_EQ(db->scalar("SELECT Filter FROM tbFeedNRC WHERE FeedID = ?", {id}).toString(), "User");
}

// With a target type the inputs show the two feeds' values and the target
// stays strictly between them; equal values leave nothing to aim at.
TEST_F(BlendDialog, TheTargetStaysStrictlyBetweenTheTwoValues)
{
    clsGlobal().setSelectedBlendNRC(1);
    run("Energy", [&](frmBlend *d) {
        chooseFeed(d, 1, "Molasses");
        EXPECT_DOUBLE_EQ(d->spnInput(0)->value(), 2.0);
        EXPECT_DOUBLE_EQ(d->spnInput(1)->value(), 2.9);
        EXPECT_TRUE(d->spnTarget()->isEnabled());
        EXPECT_DOUBLE_EQ(d->spnTarget()->minimum(), 2.01);
        EXPECT_DOUBLE_EQ(d->spnTarget()->maximum(), 2.89);
        EXPECT_DOUBLE_EQ(d->spnTarget()->singleStep(), 0.01);
        EXPECT_TRUE(d->cmdBlend()->isEnabled());
        d->spnTarget()->setValue(1.5);
        EXPECT_DOUBLE_EQ(d->spnTarget()->value(), 2.01);
        d->spnTarget()->setValue(3.5);
        EXPECT_DOUBLE_EQ(d->spnTarget()->value(), 2.89);

        // Two different feeds of equal value: Blend is on but does nothing
        // (an unscripted name prompt would fail the test).
        chooseFeed(d, 1, "Corn");
        EXPECT_FALSE(d->spnTarget()->isEnabled());
        EXPECT_TRUE(d->cmdBlend()->isEnabled());
        const int feedsBefore = feedRows();
        d->cmdBlend()->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(feedRows(), feedsBefore);

        // The second list's feed may hold the larger value or the smaller.
        chooseFeed(d, 0, "Éclat grain");
        EXPECT_TRUE(d->spnTarget()->isEnabled());
        EXPECT_DOUBLE_EQ(d->spnTarget()->minimum(), 2.01);
        EXPECT_DOUBLE_EQ(d->spnTarget()->maximum(), 2.99);
        d->spnTarget()->setValue(2.4);
        // Dry-matter shares 0.4 and 0.6 of feeds of 85 % and 88 % dry matter.
        dialogs.answerInput("Aimed at 2.4");
        d->cmdBlend()->click();
        ASSERT_EQ(dialogs.callsOf(Kind::InputBox).size(), 1u);
        EXPECT_EQ(dialogs.callsOf(Kind::InputBox)[0].defaultText,
                  pct("40.8") + "% Éclat grain + " + pct("59.2") + "% Corn");
    });
    ASSERT_EQ(receiver.calls.size(), 1u);
    const qint32 id = receiver.calls[0].first.section('|', 0, 0).toInt();
    EXPECT_DOUBLE_EQ(db->scalar("SELECT EM FROM tbFeedNRC WHERE FeedID = ?", {id}).toDouble(), 2.4);
}

// In US units the energies are shown and passed per pound; protein never
// changes unit.
TEST_F(BlendDialog, UsUnitsShowTheEnergyPerPound)
{
    clsGlobal g;
    g.setUnitFeedQty("US");
    struct Case
    {
        int type;
        double first;
        const char *unit;
    };
    const Case cases[] = {{1, 0.91, "Mcal/lb"}, {2, 12.0, "%"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        g.setSelectedBlendNRC(qint16(c.type));
        run("Energy", [&](frmBlend *d) {
            EXPECT_DOUBLE_EQ(d->spnInput(0)->value(), c.first);  // barley: 2.0 / 2.2046 or 12 % CP
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(d->lblUnit(i)->text(), c.unit) << i;
            if (c.type != 1)
                return;
            chooseFeed(d, 1, "Éclat grain");
            EXPECT_DOUBLE_EQ(d->spnInput(1)->value(), 1.36);
            EXPECT_DOUBLE_EQ(d->spnTarget()->minimum(), 0.92);
            EXPECT_DOUBLE_EQ(d->spnTarget()->maximum(), 1.35);
        });
    }
}

// Any stored value is shown as it is: urea holds 281 % CP.
TEST_F(BlendDialog, ValuesAbove200AreShownWhole)
{
    insertFeed({"Protein", 99, 1.8, 281, std::nullopt, std::nullopt, 0, 6000, "Urea", "Urée"});
    insertFeed({"Protein", 89, 3.1, 49.9, std::nullopt, std::nullopt, 0, 4000, "Soybean meal", "Tourteau de soja"});
    clsGlobal().setSelectedBlendNRC(2);
    run("Protein", [&](frmBlend *d) {
        chooseFeed(d, 0, "Urea");
        EXPECT_DOUBLE_EQ(d->spnInput(0)->value(), 281);
        EXPECT_DOUBLE_EQ(d->spnInput(1)->value(), 49.9);
        EXPECT_DOUBLE_EQ(d->spnTarget()->minimum(), 49.91);
        EXPECT_DOUBLE_EQ(d->spnTarget()->maximum(), 280.99);
    });
}

TEST_F(BlendDialog, CancelEscapeAndTheCloseBoxStoreNothing)
{
    const std::function<void(frmBlend *)> closers[] = {
        [](frmBlend *d) { d->cmdCancel()->click(); },
        [](frmBlend *d) { sendKey(d->cboFeed(1), Qt::Key_Escape); },
        [](frmBlend *d) { d->close(); },
    };
    const int feedsBefore = feedRows();
    for (const auto &close : closers) {
        bool closed = false;
        run("Energy", [&](frmBlend *d) {
            chooseFeed(d, 1, "Corn");
            close(d);
            closed = !d->isVisible();
        });
        EXPECT_TRUE(closed);
    }
    EXPECT_EQ(feedRows(), feedsBefore);
    EXPECT_TRUE(receiver.calls.empty());
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_TRUE(mdlRegistry::RegValueExists(clsGlobal::AppName(), "FormPositions\\frmBlend", "Width"));
}

// A first opening (no stored place) stands in the middle of the screen, for
// the dialog's own size.
TEST_F(BlendDialog, FirstOpeningIsCentredForItsSize)
{
    run("Energy", [](frmBlend *d) {
        const QRect screen = d->screen()->geometry();
        EXPECT_LE(std::abs(d->geometry().center().x() - screen.center().x()), 2);
        EXPECT_LE(std::abs(d->geometry().center().y() - screen.center().y()), 2);
    });
}

// A feed type with no feed to list leaves nothing to blend.
TEST_F(BlendDialog, EmptyListsLeaveBlendOff)
{
    clsGlobal().setSelectedBlendNRC(1);
    run("Protein", [&](frmBlend *d) {
        EXPECT_EQ(d->cboFeed(0)->ItemCount(), 0);
        EXPECT_FALSE(d->InputHasNumber(0));
        EXPECT_TRUE(d->spnInput(0)->text().isEmpty());
        EXPECT_FALSE(d->spnTarget()->isEnabled());
        EXPECT_FALSE(d->cmdBlend()->isEnabled());
        d->cmdBlend_Click();
        EXPECT_TRUE(d->isVisible());
        chooseBlendType(d, 0);
        EXPECT_FALSE(d->cmdBlend()->isEnabled());
    });
}

// A name wider than its list (less 600 twips) is shown as the list's tooltip.
TEST_F(BlendDialog, ALongNameIsShownAsTheListsTooltip)
{
    const QString longName = QString("Distillers' grains with solubles, dried, high fat, low moisture, "
                                     "from a maize ethanol plant running a long process");
    FeedFixture wide = kEnergyFeeds[0];
    wide.english = "Distillers' grains with solubles, dried, high fat, low moisture, "
                   "from a maize ethanol plant running a long process";
    insertFeed(wide);
    run("Energy", [&](frmBlend *d) {
        EXPECT_TRUE(d->cboFeed(1)->toolTip().isEmpty());  // "barley"
        chooseFeed(d, 1, longName);
        EXPECT_EQ(d->cboFeed(1)->toolTip(), longName);
        chooseFeed(d, 1, "Corn");
        EXPECT_TRUE(d->cboFeed(1)->toolTip().isEmpty());
    });
}

TEST_F(BlendDialog, HelpOpensItsPage)
{
    run("Energy", [&](frmBlend *d) {
        d->cmdHelp()->click();
        HelpBrowser *viewer = mdlHelp::HelpWindow();
        ASSERT_NE(viewer, nullptr);
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_TRUE(viewer->source().toLocalFile().endsWith("Ruvantaen/22.html"));
    });
}

// For a look: RUVANTA_SCREENSHOT_BLEND names a folder that receives the
// dialog in both languages, each blend type and US units.
TEST(BlendDialogShots, ShownForALook)
{
    const QString folder = qEnvironmentVariable("RUVANTA_SCREENSHOT_BLEND");
    if (folder.isEmpty())
        GTEST_SKIP() << "no screenshot folder asked for";
    ruvtest::TestEnv::clearSettings();
    ruvtest::TempFeedDb db;
    ASSERT_TRUE(db.isValid());
    struct Shot
    {
        const char *language, *units, *feedType;
        int type;
    };
    const Shot shots[] = {
        {"English", "Metric", "Energy", 0}, {"French", "Metric", "Energy", 0}, {"English", "Metric", "Energy", 1},
        {"French", "Metric", "Forage", 1},  {"English", "US", "Energy", 1},    {"French", "US", "Protein", 2},
        {"English", "Metric", "Mineral", 0}, {"French", "Metric", "Mineral", 0},
    };
    RecordingReceiver receiver;
    for (const Shot &s : shots) {
        clsGlobal g;
        g.setLanguage(s.language);
        g.setUnitFeedQty(s.units);
        g.setSelectedBlendNRC(qint16(s.type));
        QTimer::singleShot(50, [&] {
            frmBlend *d = frmBlend::Current();
            ASSERT_NE(d, nullptr);
            if (d->cboFeed(1)->ItemCount() > 3) {
                d->cboFeed(1)->setCurrentIndex(3);
                emit d->cboFeed(1)->activated(3);
            }
            const QString name = QString("%1/blend_%2_%3_%4_type%5.png")
                                     .arg(folder, s.language, s.units, s.feedType)
                                     .arg(s.type);
            d->grab().save(name);
            // The open list, with the feeds' pictures.
            static_cast<QComboBox *>(d->cboFeed(0))->showPopup();
            QApplication::processEvents();
            d->cboFeed(0)->view()->window()->grab().save(QString(name).replace(".png", "_list.png"));
            d->cboFeed(0)->hidePopup();
            d->reject();
        });
        frmBlend dlg(&receiver);
        dlg.setFeedType(s.feedType);
        dlg.Display();
    }
}
