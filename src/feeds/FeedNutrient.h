#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

#include "platform/Optional.h"

// The thirty nutrient values of a feed, in the feed record's declaration
// order. Storage, the nutrient tabs and the ration sums loop over this
// catalogue instead of naming each nutrient.
enum class FeedNutrient : int {
    TDN, DE, EM, CP, DP, ADF, NDF, Li,
    Ca, P, Mg, Cl, K, Na, S,
    Co, Cu, Mo, I, F, Fe, Mn, Se, Zn,
    VitA, VitD, VitE,
    Starch, Fat, Ash,
};

inline constexpr int FeedNutrientCount = 30;

// What a stored value (always on a dry-matter basis, metric) is measured in.
enum class FeedNutrientUnit {
    PercDM,        // % of dry matter
    McalPerKgDM,   // energy
    PercOfCP,      // digestible protein: % of the feed's crude protein
    PercOfNDF,     // lignin: % of the feed's NDF
    MgPerKgDM,     // trace elements (ppm)
    IUPerKgDM,     // vitamins
};

struct FeedNutrientInfo
{
    FeedNutrient id;
    const char *member;     // member name of the feed record
    const char *column;     // column of tbFeedNRC
    FeedNutrientUnit unit;
    bool perKg;             // shown per pound when feed quantities are in US units
};

inline constexpr std::array<FeedNutrientInfo, FeedNutrientCount> FeedNutrientTable = {{
    {FeedNutrient::TDN, "TDN", "TDN", FeedNutrientUnit::PercDM, false},
    {FeedNutrient::DE, "DE", "DE", FeedNutrientUnit::McalPerKgDM, true},
    {FeedNutrient::EM, "EM", "EM", FeedNutrientUnit::McalPerKgDM, true},
    {FeedNutrient::CP, "CP", "CP", FeedNutrientUnit::PercDM, false},
    {FeedNutrient::DP, "DP", "DP", FeedNutrientUnit::PercOfCP, false},
    {FeedNutrient::ADF, "ADF", "ADF", FeedNutrientUnit::PercDM, false},
    {FeedNutrient::NDF, "NDF", "NDF", FeedNutrientUnit::PercDM, false},
    {FeedNutrient::Li, "Li", "Lignin", FeedNutrientUnit::PercOfNDF, false},
    {FeedNutrient::Ca, "Ca", "Ca", FeedNutrientUnit::PercDM, false},
    {FeedNutrient::P, "P", "P", FeedNutrientUnit::PercDM, false},
    {FeedNutrient::Mg, "Mg", "Mg", FeedNutrientUnit::PercDM, false},
    {FeedNutrient::Cl, "Cl", "Cl", FeedNutrientUnit::PercDM, false},
    {FeedNutrient::K, "K", "K", FeedNutrientUnit::PercDM, false},
    {FeedNutrient::Na, "Na", "Na", FeedNutrientUnit::PercDM, false},
    {FeedNutrient::S, "S", "S", FeedNutrientUnit::PercDM, false},
    {FeedNutrient::Co, "Co", "Co", FeedNutrientUnit::MgPerKgDM, false},
    {FeedNutrient::Cu, "Cu", "Cu", FeedNutrientUnit::MgPerKgDM, false},
    {FeedNutrient::Mo, "Mo", "Mo", FeedNutrientUnit::MgPerKgDM, false},
    {FeedNutrient::I, "I", "I", FeedNutrientUnit::MgPerKgDM, false},
    {FeedNutrient::F, "F", "F", FeedNutrientUnit::MgPerKgDM, false},
    {FeedNutrient::Fe, "Fe", "Fe", FeedNutrientUnit::MgPerKgDM, false},
    {FeedNutrient::Mn, "Mn", "Mn", FeedNutrientUnit::MgPerKgDM, false},
    {FeedNutrient::Se, "Se", "Se", FeedNutrientUnit::MgPerKgDM, false},
    {FeedNutrient::Zn, "Zn", "Zn", FeedNutrientUnit::MgPerKgDM, false},
    {FeedNutrient::VitA, "VitA", "VitA", FeedNutrientUnit::IUPerKgDM, true},
    {FeedNutrient::VitD, "VitD", "VitD", FeedNutrientUnit::IUPerKgDM, true},
    {FeedNutrient::VitE, "VitE", "VitE", FeedNutrientUnit::IUPerKgDM, true},
    {FeedNutrient::Starch, "Starch", "Starch", FeedNutrientUnit::PercDM, false},
    {FeedNutrient::Fat, "Fat", "Fat", FeedNutrientUnit::PercDM, false},
    {FeedNutrient::Ash, "Ash", "Ash", FeedNutrientUnit::PercDM, false},
}};

constexpr const FeedNutrientInfo &feedNutrientInfo(FeedNutrient n)
{
    return FeedNutrientTable[size_t(n)];
}

// Whether a stored value is a share of another nutrient of the feed (digestible
// protein of its crude protein, lignin of its NDF) rather than an amount per
// weight of dry matter. Water changes no such share.
constexpr bool feedNutrientIsShareOfNutrient(FeedNutrient n)
{
    const FeedNutrientUnit u = feedNutrientInfo(n).unit;
    return u == FeedNutrientUnit::PercOfCP || u == FeedNutrientUnit::PercOfNDF;
}

// The as-fed rule, the one the nutrient tabs and the feed report follow: the
// per cent of its dry-matter value that a nutrient shows as fed. An amount per
// weight of dry matter is diluted by the feed's water: the feed's dry matter
// (% as fed). A share of another nutrient is not: 100, the dry-matter value.
constexpr double feedNutrientAsFedPerc(FeedNutrient n, double dmPerc)
{
    return feedNutrientIsShareOfNutrient(n) ? 100.0 : dmPerc;
}

// A nutrient's value as fed from its value on a dry-matter basis (in any unit
// system: the rule only scales); absent stays absent.
constexpr OptDouble feedNutrientAsFed(FeedNutrient n, const OptDouble &dmValue, double dmPerc)
{
    if (!dmValue || feedNutrientIsShareOfNutrient(n))
        return dmValue;
    return *dmValue * dmPerc / 100.0;
}

// A stored nutrient value as the feed record reads it from the feed tables:
// two decimals, by the tables' rule; absent stays absent.
OptDouble feedNutrientAsRead(const OptDouble &stored);

// The feed's dry matter (% as fed) as the feed library shows it in its field
// and works its as-fed figures out with: two decimals, by the feed tables'
// rule (a decimal half away from zero, as "0.00" shows it).
double feedDMPercShown(double dmPerc);

// A value as fed as the feed library shows it beside its dry-matter value:
// the dry-matter figure (in the unit it is shown in) and the per cent of it
// shown as fed, each taken to the two decimals they are shown with.
OptDouble feedAsFedShown(const OptDouble &dmShown, double asFedPerc);

// A nutrient's as-fed figure, the one computation behind the nutrient tabs'
// as-fed column and the feed report's: from the nutrient's dry-matter figure
// as shown (per kg or per lb, two decimals) and the feed's dry matter as
// shown, by the as-fed rule above. Working from the shown figures rather
// than the stored ones keeps the as-fed figure in step with the dry-matter
// figure printed beside it.
OptDouble feedNutrientAsFedShown(FeedNutrient n, const OptDouble &dmShown, double dmPerc);

// Every nutrient, in declaration order, for range-for loops.
inline constexpr std::array<FeedNutrient, FeedNutrientCount> AllFeedNutrients = [] {
    std::array<FeedNutrient, FeedNutrientCount> a{};
    for (int i = 0; i < FeedNutrientCount; ++i)
        a[size_t(i)] = FeedNutrient(i);
    return a;
}();

// Lookups by member name ("Li") or by column name ("Lignin"); exact case.
std::optional<FeedNutrient> feedNutrientByMember(QStringView member);
std::optional<FeedNutrient> feedNutrientByColumn(QStringView column);
