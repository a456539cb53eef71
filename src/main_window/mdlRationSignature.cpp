/*
 * Builds a comparison text for a ration by appending, for each fixed feed and then each floating
 * feed, a run of "|"-led fields read from the feed record. Numbers are rounded to fixed decimals
 * with nearbyint. The quantity, cost and per-kilogram values are divided into the current feed
 * quantity unit. The text therefore depends on the language and unit settings at the time of the
 * call.
 */
#include "main_window/mdlRationSignature.h"

#include <cmath>

#include "feeds/clsFeedSheep.h"
#include "formulation/clsRationSheep.h"
#include "foundation/clsGlobal.h"
#include "foundation/clsUnits.h"

namespace mdlRationSignature {

namespace {

// Rounded to a number of decimals, a half to the even neighbour; absent counts as 0.
QString rounded(OptDouble v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // The value is rounded through a scale: 0.125 at two decimals gives nearbyint(12.5)=12, then
    // 0.12. Format 'g' with 15 digits drops trailing zeros.
    double r = std::nearbyint(v.value_or(0) * scale) / scale;
    if (r == 0)
        r = 0;  // no "-0"
    return QString::number(r, 'g', 15);
}

// Fields 5 to 31, each to two decimals.
const FeedNutrient kAnalysis[] = {
    FeedNutrient::TDN, FeedNutrient::ADF, FeedNutrient::NDF, FeedNutrient::Li, FeedNutrient::CP,
    FeedNutrient::DP,  FeedNutrient::Ca,  FeedNutrient::P,   FeedNutrient::Mg, FeedNutrient::Cl,
    FeedNutrient::K,   FeedNutrient::Na,  FeedNutrient::S,   FeedNutrient::Co, FeedNutrient::Cu,
    FeedNutrient::Mo,  FeedNutrient::I,   FeedNutrient::F,   FeedNutrient::Fe, FeedNutrient::Mn,
    FeedNutrient::Se,  FeedNutrient::Zn,  FeedNutrient::Starch, FeedNutrient::Fat, FeedNutrient::Ash,
};

// Fields 35 to 39, per kilogram values.
const FeedNutrient kPerKg[] = {FeedNutrient::DE, FeedNutrient::EM, FeedNutrient::VitA, FeedNutrient::VitD,
                               FeedNutrient::VitE};

void appendFeed(QString &s, const clsFeedSheep &f)
{
    const clsGlobal global;  // read for every feed, at the time of the call
    auto field = [&](const QString &v) {
        s += QLatin1Char('|');
        s += v;
    };
    field(f.Filter());
    field(f.FeedType());
    field(f.Descs(global.Language()));
    field(rounded(f.PropIntake(), 4));
    field(rounded(f.DMPerc(), 2));
    field(rounded(double(f.Refusal()), 2));
    for (FeedNutrient n : kAnalysis)
        field(rounded(f.Nutrient(n), 2));
    field(f.Memo().value_or(QString()));

    const QString unit = global.UnitFeedQty();
    double divisor = 0;
    if (unit == QLatin1String("Metric"))
        divisor = 1;
    else if (unit == QLatin1String("US"))
        divisor = clsUnits::LbPerKg;
    // With a unit other than "Metric" or "US", the quantity, cost and per-kilogram fields are left
    // out entirely, so each feed has fewer fields.
    if (divisor == 0)
        return;
    // Absent values stay absent and later print as 0 through rounded; present ones are divided by
    // the unit's factor.
    auto perUnit = [&](OptDouble v) -> OptDouble { return v ? OptDouble(*v / divisor) : v; };
    field(rounded(perUnit(f.QtyDM()), 4));
    field(rounded(perUnit(f.Cost().toDouble()), 2));
    for (FeedNutrient n : kPerKg)
        field(rounded(perUnit(f.Nutrient(n)), 2));
}

} // namespace

QString Build(const clsRationSheep &ration)
{
    QString s;
    // Null entries are skipped. Within each group, feeds come in the container's iteration order,
    // and all fixed feeds come before the floating ones.
    for (const auto &kv : *ration.FixFeeds())
        if (kv.second)
            appendFeed(s, *kv.second);
    for (const auto &kv : *ration.FltFeeds())
        if (kv.second)
            appendFeed(s, *kv.second);
    return s;
}

} // namespace mdlRationSignature
