// The blend operation of the feed record: a fresh record becomes a new user
// feed mixed from two stored feeds.
#include "feeds/clsFeedSheep.h"

#include <optional>

#include "feeds/blending/mdlBlend.h"
#include "foundation/ErrorTrap.h"
#include "foundation/clsGlobal.h"
#include "platform/DialogService.h"

namespace {

const QString kModule = QStringLiteral("clsFeedSheep");
const QString kEnglish = QStringLiteral("English");
const QString kFrench = QStringLiteral("French");

// The value each blend type proportions on; none for the as-fed percentages.
struct BlendRule
{
    mdlBlend::BlendType type;
    std::optional<FeedNutrient> basis;
};

const BlendRule kRules[] = {
    {mdlBlend::BlendByPercentages, std::nullopt},
    {mdlBlend::BlendByTargetME, FeedNutrient::EM},
    {mdlBlend::BlendByTargetCP, FeedNutrient::CP},
};

const BlendRule *ruleOf(qint16 type)
{
    for (const BlendRule &r : kRules)
        if (r.type == type)
            return &r;
    return nullptr;
}

// The shares of a blend, or nothing when the call cannot make a sound blend:
// a feed that is not stored, a type that does not exist, a feed without the
// value the type proportions on, or inputs the type cannot use. Such a call
// stores nothing and says nothing.
std::optional<mdlBlend::Shares> sharesOf(const clsFeedSheep &feed1, const clsFeedSheep &feed2, double dInput1,
                                         double dInput2, double dTarget, qint16 iSelectedBlend)
{
    const BlendRule *rule = ruleOf(iSelectedBlend);
    if (!rule || feed1.FeedType().isEmpty() || feed2.FeedType().isEmpty())
        return std::nullopt;
    if (!rule->basis)
        return mdlBlend::PercentageShares(feed1.DMPerc(), feed2.DMPerc(), dInput1, dInput2);
    if (!feed1.Nutrient(*rule->basis) || !feed2.Nutrient(*rule->basis))
        return std::nullopt;
    return mdlBlend::TargetShares(feed1.DMPerc(), feed2.DMPerc(), dInput1, dInput2, dTarget);
}

// Asks for the blend's name and, unless the user declines, fills the
// receiving record and stores it; returns the new FeedID, 0 when nothing was
// stored.
qint32 blendFeed(clsFeedSheep &blend, const clsFeedSheep &feed1, const clsFeedSheep &feed2,
                 const mdlBlend::Shares &s)
{
    ErrorTrap trap(kModule, QStringLiteral("BlendFeed"));
    const clsGlobal global;
    QString language, defaultName, answer;
    if (!trap.step([&] {
            language = global.Language();
            defaultName = mdlBlend::DefaultName(s, feed1.Descs(language), feed2.Descs(language));
        }))
        return 0;
    if (!trap.step([&] {
            answer = DialogService::instance().InputBox(mdlBlend::ResGet(1, language), clsGlobal::AppName(),
                                                         defaultName);
        }))
        return 0;
    // Cancel, or OK on a text emptied (spaces alone name nothing either).
    if (answer.trimmed().isEmpty())
        return 0;

    qint32 id = 0;
    const bool filled = trap.step([&] {
        // The proposed name kept as it stands is built in each language from
        // that language's names; any other text names the blend in both.
        if (answer == defaultName) {
            blend.setDescs(kEnglish, mdlBlend::DefaultName(s, feed1.Descs(kEnglish), feed2.Descs(kEnglish)));
            blend.setDescs(kFrench, mdlBlend::DefaultName(s, feed1.Descs(kFrench), feed2.Descs(kFrench)));
        } else {
            blend.setDescs(kEnglish, answer);
            blend.setDescs(kFrench, answer);
        }
    }) && trap.step([&] {
        blend.setIsActive(1);
        blend.setFeedType(feed1.FeedType());
        blend.setFilter(QStringLiteral("User"));
        blend.setDMPerc(mdlBlend::BlendDMPerc(s));
    }) && trap.step([&] { mdlBlend::Mix(blend, feed1, feed2, s); });
    if (!filled)
        return 0;
    trap.step([&] { id = blend.Save(); });
    return id;
}

} // namespace

qint32 clsFeedSheep::Blend(qint32 lFeed1Key, qint32 lFeed2Key, double dInput1, double dInput2, double dTarget,
                           qint16 iSelectedBlend)
{
    ErrorTrap trap(kModule, QStringLiteral("Blend"));
    // The two sources are records of their own: they are read, never written.
    clsFeedSheep feed1;
    clsFeedSheep feed2;
    if (!trap.step([&] {
            feed1.setFeedID(lFeed1Key);
            feed1.Load();
        }))
        return 0;
    if (!trap.step([&] {
            feed2.setFeedID(lFeed2Key);
            feed2.Load();
        }))
        return 0;
    std::optional<mdlBlend::Shares> shares;
    if (!trap.step([&] { shares = sharesOf(feed1, feed2, dInput1, dInput2, dTarget, iSelectedBlend); }))
        return 0;
    if (!shares)
        return 0;
    qint32 id = 0;
    trap.step([&] { id = blendFeed(*this, feed1, feed2, *shares); });
    return id;
}
