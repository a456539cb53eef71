/*
 * Implements the catalogue lookups and the two-decimal rounding behind the as-fed figures the
 * library shows. Dry-matter values and the feed's dry matter are taken to two decimals by the feed
 * tables' rule before the as-fed rule scales them, so each as-fed figure agrees with the figures
 * printed beside it.
 */
#include "feeds/FeedNutrient.h"

#include "feeds/mdlFeedRounding.h"

// Fails the build if any table row is out of enum order, since feedNutrientInfo indexes the table
// by the enum's value.
static_assert([] {
    for (int i = 0; i < FeedNutrientCount; ++i)
        if (int(FeedNutrientTable[size_t(i)].id) != i)
            return false;
    return true;
}(), "the nutrient table follows the enum order");

// A linear search with exact case; an unknown name gives nullopt.
std::optional<FeedNutrient> feedNutrientByMember(QStringView member)
{
    for (const FeedNutrientInfo &n : FeedNutrientTable)
        if (member == QLatin1StringView(n.member))
            return n.id;
    return std::nullopt;
}

std::optional<FeedNutrient> feedNutrientByColumn(QStringView column)
{
    for (const FeedNutrientInfo &n : FeedNutrientTable)
        if (column == QLatin1StringView(n.column))
            return n.id;
    return std::nullopt;
}

double feedDMPercShown(double dmPerc)
{
    return mdlFeedRounding::RoundTwoAwayFromZero(dmPerc);
}

namespace {

OptDouble twoDecimals(const OptDouble &v)
{
    return v ? OptDouble(mdlFeedRounding::RoundTwoAwayFromZero(*v)) : v;
}

} // namespace

OptDouble feedNutrientAsRead(const OptDouble &stored)
{
    return twoDecimals(stored);
}

OptDouble feedAsFedShown(const OptDouble &dmShown, double asFedPerc)
{
    const OptDouble dm = twoDecimals(dmShown);
    // Example: a DM figure of 10.125 becomes 10.13 (half away from zero), and with a dry matter of
    // 40 the as-fed figure is 10.13 × 40 / 100 = 4.052.
    return dm ? OptDouble(*dm * feedDMPercShown(asFedPerc) / 100.0) : dm;
}

OptDouble feedNutrientAsFedShown(FeedNutrient n, const OptDouble &dmShown, double dmPerc)
{
    // The as-fed rule, applied to the figures as they are shown.
    return feedNutrientAsFed(n, twoDecimals(dmShown), feedDMPercShown(dmPerc));
}
