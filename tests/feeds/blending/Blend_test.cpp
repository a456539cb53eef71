/*
 * Tests the two-feed blend: first mdlBlend::Pearson's share rule alone, then clsFeedSheep::Blend
 * end to end against the feed database that the BlendDbTest fixture provides. Each Blend case
 * inserts its source feeds with insertFeed and scripts the one name prompt through a
 * ScriptedDialogs object made before the call. It then checks both the returned record and the row
 * read back from tbFeedNRC, with its English and French names. Nutrients and dry matter follow the
 * dry-matter shares, while refusal and cost follow the as-fed shares. Every refused call must
 * return 0 and leave the feed and name row counts unchanged.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>

#include "BlendFixture.h"
#include "feeds/blending/mdlBlend.h"
#include "feeds/clsFeedSheep.h"
#include "support/ScriptedDialogs.h"

namespace {

using Kind = ruvtest::ScriptedDialogs::Kind;

// Dry matter 90 and 30, as in the worked examples; feed 1 has no Ca and a P
// of 0, feed 2 is of another type.
const FeedFixture kHay{"Forage", 90, 3.0, 10, 0, std::nullopt, 10, 2000, "Hay", "Foin"};
const FeedFixture kBarley{"Energy", 30, 2.0, 20, 5, 0.5, 20, 1000, "Barley", "Orge"};

// Adds nothing to BlendDbTest; it only gives the TEST_F cases below their suite name.
class Blend : public BlendDbTest
{
};

} // namespace

// Share 1 is value 2's distance from the target over the sum of both distances: for target 12
// between 10 and 20, |20-12| / (8 + 2) = 0.8, and share 2 takes the rest, 0.2.
TEST(Pearson, EachShareIsTheOtherValuesDistanceFromTheTarget)
{
    struct Case
    {
        double target, value1, value2;
        bool set;
        double share1, share2;
    };
    // A target outside the two values still returns true with shares, as in the first case. Only a
    // target equal to a value, including two equal values, returns false and leaves s1 and s2 as
    // passed in, here -1.
    const Case cases[] = {
        {4, 2, 3, true, 1.0 / 3, 2.0 / 3},      // outside the values: shares all the same
        {2.4, 3.0, 2.0, true, 0.4, 0.6},
        {12, 10, 20, true, 0.8, 0.2},
        {2, 2, 3, false, -1, -1},               // the target equals a value
        {3, 2, 3, false, -1, -1},
        {5, 5, 5, false, -1, -1},
    };
    for (const Case &c : cases) {
        double s1 = -1, s2 = -1;
        EXPECT_EQ(mdlBlend::Pearson(c.target, c.value1, c.value2, s1, s2), c.set) << c.target;
        EXPECT_NEAR(s1, c.share1, 1e-12) << c.target;
        EXPECT_NEAR(s2, c.share2, 1e-12) << c.target;
        if (c.set)
            EXPECT_NEAR(s1 + s2, 1, 1e-12);
    }
    // Mixing 2 and 3 with the shares found for target 4 gives 2/3 + 2 = 2.67, not 4, so shares
    // from a target outside the values never reach it.
    double s1 = 0, s2 = 0;
    mdlBlend::Pearson(4, 2, 3, s1, s2);
    EXPECT_EQ(std::round((2 * s1 + 3 * s2) * 100) / 100, 2.67);
}

// The worked examples: the dry matter of every blend is that of the as-fed
// mix, so a target blend of dry matter 90 and 30 holds 40.9 %, not 54.
TEST_F(Blend, WorkedExamplesMixOnDryMatterAndAsFedShares)
{
    struct Case
    {
        const char *name;
        double dm1, dm2;
        qint16 type;
        double input1, input2, target;
        double dmPerc, em, cp, p;
        int refusal;
        qint64 costRaw;
        const char *pct1, *pct2;
    };
    // Refusal and cost use the as-fed shares. For percentages, 0.25*10 + 0.75*20 = 17.5 is stored
    // as 18 and 0.25*2000 + 0.75*1000 = 1250. For target ME, 0.1818/0.8182 give 18.18 → 18 and
    // 1181.8 → 1182, while CP 0.4*10 + 0.6*20 = 16 and P 0.6*5 = 3 use the dry-matter shares.
    const Case cases[] = {
        // 25/75 as fed: dry matter 0.225 + 0.225, so half each of the dry matter.
        {"percentages", 90, 30, mdlBlend::BlendByPercentages, 25, 75, 0, 45.0, 2.50, 15.00, 2.50, 18, 1250, "25.0",
         "75.0"},
        // Dry-matter shares 0.4/0.6, as-fed about 0.1818/0.8182.
        {"target ME", 90, 30, mdlBlend::BlendByTargetME, 3.0, 2.0, 2.4, 40.9, 2.40, 16.00, 3.00, 18, 1182, "18.2",
         "81.8"},
        // Same dry matter: as-fed shares equal dry-matter shares 0.8/0.2.
        {"target CP, equal dry matter", 87.6, 87.6, mdlBlend::BlendByTargetCP, 10, 20, 12, 87.6, 2.80, 12.00, 1.00,
         12, 1800, "80.0", "20.0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FeedFixture f1 = kHay;
        FeedFixture f2 = kBarley;
        // Dry matter is set per case so the third case can give both feeds 87.6, where as-fed and
        // dry-matter shares coincide.
        f1.dmPerc = c.dm1;
        f2.dmPerc = c.dm2;
        const qint32 id1 = insertFeed(f1);
        const qint32 id2 = insertFeed(f2);
        const auto source1 = feedRow(id1);
        const auto source2 = feedRow(id2);
        // The proposal puts each as-fed percentage, to one decimal, before the feed's English
        // name; the stored French name repeats it with the French feed names.
        const QString proposed = pct(c.pct1) + "% Hay + " + pct(c.pct2) + "% Barley";

        // The answer must be queued before Blend runs, since Blend asks for the name during the
        // call; answering with the proposed text keeps it.
        ruvtest::ScriptedDialogs dialogs;
        dialogs.answerInput(proposed);
        clsFeedSheep blend;
        const qint32 id = blend.Blend(id1, id2, c.input1, c.input2, c.target, c.type);
        // The blend is inserted after both sources, so its FeedID is larger than either.
        ASSERT_GT(id, id2);
        // Exactly one dialog, the name prompt, and no error box.
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_EQ(dialogs.calls()[0].defaultText, proposed);

        EXPECT_EQ(blend.FeedID(), id);
        EXPECT_EQ(blend.FeedType(), "Forage");  // feed 1's type, whatever feed 2's
        EXPECT_EQ(blend.Filter(), "User");
        EXPECT_EQ(blend.IsActive(), 1);
        EXPECT_DOUBLE_EQ(blend.DMPerc(), c.dmPerc);
        EXPECT_EQ(blend.EM(), OptDouble(c.em));
        EXPECT_EQ(blend.CP(), OptDouble(c.cp));
        EXPECT_EQ(blend.P(), OptDouble(c.p));   // 0 and 5 are mixed
        EXPECT_FALSE(blend.Ca().has_value());   // feed 1 has none
        EXPECT_FALSE(blend.DE().has_value());   // neither has any
        EXPECT_EQ(blend.Refusal(), c.refusal);
        EXPECT_EQ(blend.Cost().raw(), c.costRaw);
        // Blend stores the record itself, so the returned object holds no unsaved changes.
        EXPECT_FALSE(blend.DataHasChanged());

        // As stored.
        const auto stored = db->rows("SELECT FeedType, Filter, IsActive, DMPerc, EM, CP, P, Ca, Refusal, Cost"
                                     " FROM tbFeedNRC WHERE FeedID = ?",
                                     {id});
        ASSERT_EQ(stored.size(), 1);
        const QVariantList &r = stored[0];
        EXPECT_EQ(r[0].toString(), "Forage");
        EXPECT_EQ(r[1].toString(), "User");
        EXPECT_EQ(r[2].toInt(), 1);
        EXPECT_DOUBLE_EQ(r[3].toDouble(), c.dmPerc);
        EXPECT_DOUBLE_EQ(r[4].toDouble(), c.em);
        EXPECT_DOUBLE_EQ(r[5].toDouble(), c.cp);
        EXPECT_DOUBLE_EQ(r[6].toDouble(), c.p);
        // Ca, absent from feed 1, is stored as NULL rather than 0.
        EXPECT_TRUE(r[7].isNull());
        EXPECT_EQ(r[8].toInt(), c.refusal);
        EXPECT_EQ(r[9].toLongLong(), c.costRaw);
        EXPECT_EQ(storedName(id, "English"), proposed);
        EXPECT_EQ(storedName(id, "French"), pct(c.pct1) + "% Foin + " + pct(c.pct2) + "% Orge");

        // The two sources are untouched.
        EXPECT_EQ(feedRow(id1), source1);
        EXPECT_EQ(feedRow(id2), source2);
    }
}

// What the name prompt's answer leaves: nothing for a declined name, the
// proposed name built in each language, or the typed text in both.
TEST_F(Blend, TheNamePromptDecidesWhatIsStored)
{
    struct Case
    {
        const char *name;
        const char *language;
        QString answer;  // "<default>" stands for the proposed name
        bool stored;
        QString english, french;
    };
    // The prompt shows the proposal in the current language, yet keeping it stores each language's
    // own version.
    const QString en = pct("25.0") + "% Hay + " + pct("75.0") + "% Barley";
    const QString fr = pct("25.0") + "% Foin + " + pct("75.0") + "% Orge";
    const Case cases[] = {
        {"cancelled", "English", "", false, "", ""},
        {"emptied to spaces", "English", "   ", false, "", ""},
        {"proposed name kept, English", "English", "<default>", true, en, fr},
        {"proposed name kept, French", "French", "<default>", true, en, fr},
        {"one letter changed", "English", pct("25.0") + "% hay + " + pct("75.0") + "% Barley", true,
         pct("25.0") + "% hay + " + pct("75.0") + "% Barley", pct("25.0") + "% hay + " + pct("75.0") + "% Barley"},
        {"own text with a quote", "French", "Mélange d'été", true, "Mélange d'été", "Mélange d'été"},
    };
    // The sources are inserted once and shared by every case; stored blends add rows, so the
    // counts are taken per case.
    const qint32 id1 = insertFeed(kHay);
    const qint32 id2 = insertFeed(kBarley);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The language is set through a temporary clsGlobal and still governs the prompt text and
        // the proposed name in the Blend call below.
        clsGlobal().setLanguage(c.language);
        const bool french = QLatin1String(c.language) == QLatin1String("French");
        const QString proposed = french ? fr : en;
        const int feedsBefore = feedRows();
        const int namesBefore = nameRows();

        ruvtest::ScriptedDialogs dialogs;
        // "<default>" becomes the proposal in the current language, so the French case answers
        // with the French text.
        dialogs.answerInput(c.answer == "<default>" ? proposed : c.answer);
        clsFeedSheep blend;
        const qint32 id = blend.Blend(id1, id2, 25, 75, 0, mdlBlend::BlendByPercentages);

        ASSERT_EQ(dialogs.calls().size(), 1u);
        const auto &prompt = dialogs.calls()[0];
        EXPECT_EQ(prompt.kind, Kind::InputBox);
        EXPECT_EQ(prompt.prompt, french ? QString("Nom du nouveau mélange:") : QString("Name of new blend:"));
        EXPECT_EQ(prompt.title, "Ruvanta");
        EXPECT_EQ(prompt.defaultText, proposed);
        if (!c.stored) {
            // A blank or whitespace-only answer counts as declined. Blend returns 0, writes no row
            // and leaves the object as freshly constructed.
            EXPECT_EQ(id, 0);
            EXPECT_EQ(feedRows(), feedsBefore);
            EXPECT_EQ(nameRows(), namesBefore);
            // The receiving record is still fresh.
            EXPECT_EQ(blend.FeedID(), 0);
            EXPECT_TRUE(blend.FeedType().isEmpty());
            EXPECT_EQ(blend.DMPerc(), 0);
            EXPECT_EQ(blend.Descs("English"), "");
            EXPECT_FALSE(blend.EM().has_value());
            continue;
        }
        ASSERT_GT(id, 0);
        EXPECT_EQ(feedRows(), feedsBefore + 1);
        // Each blend gets two name rows, English and French; typed text goes into both unchanged,
        // quote included.
        EXPECT_EQ(nameRows(), namesBefore + 2);
        EXPECT_EQ(storedName(id, "English"), c.english);
        EXPECT_EQ(storedName(id, "French"), c.french);
        EXPECT_EQ(blend.Descs("English"), c.english);
        EXPECT_EQ(blend.Descs("French"), c.french);
    }
}

// A call the blend cannot serve stores nothing, asks nothing and shows no
// error box.
TEST_F(Blend, ACallOutsideItsConditionsStoresNothingAndSaysNothing)
{
    // Each variant lacks one thing a blend needs: ME, CP or dry matter, where 0 counts as none.
    FeedFixture noEM = kBarley;
    noEM.em.reset();
    FeedFixture noCP = kBarley;
    noCP.cp.reset();
    FeedFixture noDryMatter = kBarley;
    noDryMatter.dmPerc = 0;
    const qint32 hay = insertFeed(kHay);
    const qint32 barley = insertFeed(kBarley);
    const qint32 withoutEM = insertFeed(noEM);
    const qint32 withoutCP = insertFeed(noCP);
    const qint32 dryMatter0 = insertFeed(noDryMatter);
    // This id is 1000 past the last inserted feed, so no row holds it.
    const qint32 missing = barley + 1000;

    struct Case
    {
        const char *name;
        qint32 feed1, feed2;
        double input1, input2, target;
        qint16 type;
    };
    // Equal values and a target equal to a value are refused by Pearson. A target outside the
    // values is refused by Blend although Pearson sets shares for it. Percentages summing to 90,
    // or holding a negative value, are refused as well.
    const Case cases[] = {
        {"target equal to a value", hay, barley, 3.0, 2.0, 3.0, mdlBlend::BlendByTargetME},
        {"target outside the values", hay, barley, 3.0, 2.0, 3.5, mdlBlend::BlendByTargetME},
        {"equal values", hay, barley, 10, 10, 10, mdlBlend::BlendByTargetCP},
        {"a feed without ME", hay, withoutEM, 3.0, 2.0, 2.4, mdlBlend::BlendByTargetME},
        {"a feed without CP", withoutCP, hay, 20, 10, 12, mdlBlend::BlendByTargetCP},
        {"a feed without dry matter, percentages", hay, dryMatter0, 50, 50, 0, mdlBlend::BlendByPercentages},
        {"a feed without dry matter, target", dryMatter0, hay, 2.0, 3.0, 2.4, mdlBlend::BlendByTargetME},
        {"percentages short of 100", hay, barley, 30, 60, 0, mdlBlend::BlendByPercentages},
        {"a negative percentage", hay, barley, -10, 110, 0, mdlBlend::BlendByPercentages},
        {"a feed that is not stored", hay, missing, 50, 50, 0, mdlBlend::BlendByPercentages},
        {"an unknown blend type", hay, barley, 3.0, 2.0, 2.4, 3},
    };
    // The counts are taken once, since no case may add a row.
    const int feedsBefore = feedRows();
    const int namesBefore = nameRows();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ruvtest::ScriptedDialogs dialogs;
        clsFeedSheep blend;
        EXPECT_EQ(blend.Blend(c.feed1, c.feed2, c.input1, c.input2, c.target, c.type), 0);
        // No dialog at all, neither the name prompt nor an error box, so each refusal happens
        // before the prompt and stays silent.
        EXPECT_TRUE(dialogs.calls().empty());
        EXPECT_EQ(blend.FeedID(), 0);
        EXPECT_EQ(feedRows(), feedsBefore);
        EXPECT_EQ(nameRows(), namesBefore);
    }
}
