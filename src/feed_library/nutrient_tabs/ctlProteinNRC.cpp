#include "feed_library/nutrient_tabs/ctlProteinNRC.h"

namespace {

constexpr NutrientUnitText kPercDM = {UnitSetting::None, {"%DM", "%MS"}, {}};
// Digestible protein is held as a share of the feed's crude protein (the ration
// sums read it so), as lignin is held as a share of NDF.
constexpr NutrientUnitText kPercCP = {UnitSetting::None, {"%CP", "%PB"}, {}};

const NutrientRowDef kRows[] = {
    {FeedNutrient::CP, {"Crude protein", "Protéine brute"}, {"CP", "PB"}, kPercDM, false, {0.01, 0, 200, 200},
     NutrientNeed::RequiredUnlessMineral},
    {FeedNutrient::DP, {"Digestible protein", "Protéine digestible"}, {"DP", "PD"}, kPercCP, false,
     {-5, -5, 200, 200}, NutrientNeed::Optional},
};

const NutrientTabDef kTab = {"ctlProteinNRC", NutrientTabTexts, kRows};

} // namespace

ctlProteinNRC::ctlProteinNRC(QWidget *parent) : ctlNutrientTab(kTab, parent) {}
