/*
 * Works out the shares of a two-feed blend and mixes the feeds' values by them. PercentageShares
 * starts from as-fed percentages; TargetShares starts from a Pearson square on the two feeds' ME
 * or CP, giving dry-matter shares that are then turned into as-fed shares. DefaultName,
 * BlendDMPerc and Mix all read the resulting Shares.
 */
#include "feeds/blending/mdlBlend.h"

#include <cmath>

#include "feeds/clsFeedSheep.h"
#include "feeds/mdlFeedRounding.h"
#include "platform/TextTable.h"
#include "platform/VbFormat.h"

namespace mdlBlend {

namespace {

const TextEntry kTexts[] = {
    {1, "Name of new blend:", "Nom du nouveau mélange:"},
};

// Percentages come from two-decimal fields; their sum is 100 up to the last
// bit of a double.
constexpr double kPercentTolerance = 1e-9;

// Completes the shares from the dry-matter shares: each feed's as-fed weight
// per 100 units of the blend's dry matter, and the dry matter of the mix.
Shares fromDryMatterShares(double dm1, double dm2, double dmPerc1, double dmPerc2)
{
    Shares s;
    s.dm1 = dm1;
    s.dm2 = dm2;
    // Each feed's as-fed weight is its dry-matter share times 10000 over its DM%; e.g. dm 0.5 and
    // 0.5 at 90% and 30% give 55.6 and 166.7, normalized to 0.25 and 0.75, with dmFraction 0.45.
    const double asFed1 = dm1 * 100 * 100 / dmPerc1;
    const double asFed2 = dm2 * 100 * 100 / dmPerc2;
    s.asFed1 = asFed1 / (asFed1 + asFed2);
    s.asFed2 = asFed2 / (asFed1 + asFed2);
    s.dmFraction = s.asFed1 * dmPerc1 / 100 + s.asFed2 * dmPerc2 / 100;
    return s;
}

} // namespace

// Each share is the other value's distance from the target; e.g. target 12, values 10 and 16 give
// 4/6 and 2/6, and 10·0.667 + 16·0.333 = 12.
bool Pearson(double target, double value1, double value2, double &share1, double &share2)
{
    const double d1 = std::fabs(value2 - target);
    const double d2 = std::fabs(value1 - target);
    // Fails when either value equals the target or any input is NaN.
    if (!(d1 > 0) || !(d2 > 0))
        return false;
    share1 = d1 / (d1 + d2);
    share2 = d2 / (d1 + d2);
    return true;
}

std::optional<Shares> PercentageShares(double dmPerc1, double dmPerc2, double input1, double input2)
{
    if (!(dmPerc1 > 0) || !(dmPerc2 > 0))
        return std::nullopt;
    // Rejects negative inputs and pairs whose sum is not 100.
    if (!(input1 >= 0 && input2 >= 0) || std::fabs(input1 + input2 - 100) > kPercentTolerance)
        return std::nullopt;
    Shares s;
    s.asFed1 = input1 / 100;
    s.asFed2 = input2 / 100;
    const double dryMatter1 = dmPerc1 * s.asFed1 / 100;
    const double dryMatter2 = dmPerc2 * s.asFed2 / 100;
    s.dmFraction = dryMatter1 + dryMatter2;
    // Dry-matter shares are each feed's part of the mix's dry matter.
    s.dm1 = dryMatter1 / s.dmFraction;
    s.dm2 = dryMatter2 / s.dmFraction;
    return s;
}

std::optional<Shares> TargetShares(double dmPerc1, double dmPerc2, double input1, double input2, double target)
{
    if (!(dmPerc1 > 0) || !(dmPerc2 > 0))
        return std::nullopt;
    // The target must lie strictly between the two values, which also rejects equal values.
    if (!(target > std::min(input1, input2) && target < std::max(input1, input2)))
        return std::nullopt;
    double dm1 = 0, dm2 = 0;
    if (!Pearson(target, input1, input2, dm1, dm2))
        return std::nullopt;
    return fromDryMatterShares(dm1, dm2, dmPerc1, dmPerc2);
}

QString DefaultName(const Shares &s, const QString &name1, const QString &name2)
{
    return VbFormat::Format(s.asFed1 * 100, QStringLiteral("0.0")) + QStringLiteral("% ") + name1
        + QStringLiteral(" + ") + VbFormat::Format(s.asFed2 * 100, QStringLiteral("0.0")) + QStringLiteral("% ")
        + name2;
}

double BlendDMPerc(const Shares &s)
{
    return VbFormat::RoundHalfAway(s.dmFraction * 100, 1);
}

void Mix(clsFeedSheep &blend, const clsFeedSheep &feed1, const clsFeedSheep &feed2, const Shares &s)
{
    blend.setCost(Money::fromDouble(feed1.Cost().toDouble() * s.asFed1 + feed2.Cost().toDouble() * s.asFed2));
    // Refusal is rounded to a whole number.
    blend.setRefusal(qint16(VbFormat::RoundHalfAway(feed1.Refusal() * s.asFed1 + feed2.Refusal() * s.asFed2, 0)));
    for (FeedNutrient n : AllFeedNutrients) {
        const OptDouble v1 = feed1.Nutrient(n);
        const OptDouble v2 = feed2.Nutrient(n);
        // A nutrient missing from either feed stays unset in the blend.
        if (v1 && v2)
            blend.setNutrient(n, mdlFeedRounding::RoundTwoAwayFromZero(*v1 * s.dm1 + *v2 * s.dm2));
    }
}

QString ResGet(int id, const QString &language)
{
    return TextTableGet(kTexts, id, language);
}

} // namespace mdlBlend
