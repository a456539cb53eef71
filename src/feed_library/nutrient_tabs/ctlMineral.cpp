/*
 * Defines the macro mineral tab's rows as constant data for ctlNutrientTab. Every row is optional
 * and in per cent of dry matter, between 0 and 100 whatever the unit system or feed type.
 */
#include "feed_library/nutrient_tabs/ctlMineral.h"

namespace {

constexpr NutrientUnitText kPercDM = {UnitSetting::None, {"%DM", "%MS"}, {}};
constexpr NutrientBounds kPercent = {0, 0, 100, 100};

// Ash has an empty abbreviation, so its abbreviation cell stays blank. The order of the entries is
// the order of the grid rows.
const NutrientRowDef kRows[] = {
    {FeedNutrient::Ca, {"Calcium", "Calcium"}, {"Ca", "Ca"}, kPercDM, false, kPercent, NutrientNeed::Optional},
    {FeedNutrient::P, {"Phosphorus", "Phosphore"}, {"P", "P"}, kPercDM, false, kPercent, NutrientNeed::Optional},
    {FeedNutrient::Mg, {"Magnesium", "Magnésium"}, {"Mg", "Mg"}, kPercDM, false, kPercent, NutrientNeed::Optional},
    {FeedNutrient::Cl, {"Chlorine", "Chlore"}, {"Cl", "Cl"}, kPercDM, false, kPercent, NutrientNeed::Optional},
    {FeedNutrient::K, {"Potassium", "Potassium"}, {"K", "K"}, kPercDM, false, kPercent, NutrientNeed::Optional},
    {FeedNutrient::Na, {"Sodium", "Sodium"}, {"Na", "Na"}, kPercDM, false, kPercent, NutrientNeed::Optional},
    {FeedNutrient::S, {"Sulfur", "Soufre"}, {"S", "S"}, kPercDM, false, kPercent, NutrientNeed::Optional},
    {FeedNutrient::Ash, {"Ash", "Cendre"}, {"", ""}, kPercDM, false, kPercent, NutrientNeed::Optional},
};

const NutrientTabDef kTab = {"ctlMineral", NutrientTabTexts, kRows};

} // namespace

ctlMineral::ctlMineral(QWidget *parent) : ctlNutrientTab(kTab, parent) {}
