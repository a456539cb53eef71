/*
 * Defines the energy and fibre tab's rows as constant data and passes them, with the shared
 * heading and message texts, to ctlNutrientTab. ctlNutrientTab does all of the showing, checking
 * and collecting.
 */
#include "feed_library/nutrient_tabs/ctlEnergyNRC.h"

namespace {

// The two energies: per kg or per lb; their US maximum (4 Mcal/lb) is its own, not 10 converted.
constexpr NutrientUnitText kMcal = {UnitSetting::FeedQty, {"Mcal/kg", "Mcal/kg"}, {"Mcal/lb", "Mcal/lb"}};
// Per cent units follow no setting, so their US text stays empty and is never used.
constexpr NutrientUnitText kPercDM = {UnitSetting::None, {"%DM", "%MS"}, {}};
// Lignin is held as a share of the feed's NDF.
constexpr NutrientUnitText kPercNDF = {UnitSetting::None, {"%NDF", "%NDF"}, {}};
// Starch is held as a share of NSC, not of dry matter.
constexpr NutrientUnitText kPercNSC = {UnitSetting::None, {"%NSC", "%HCNS"}, {}};
constexpr NutrientBounds kPercent = {0, 0, 100, 100};

// The row order here is the grid order: the first entry shows on grid row 1. ME is the only row
// that may be required. A non-mineral feed needs an ME of 0.01 or more, while a mineral feed may
// leave it empty or give 0.
const NutrientRowDef kRows[] = {
    {FeedNutrient::TDN, {"Total digestible nutrient", "Nutriment digestible total"}, {"TDN", "TDN"}, kPercDM,
     false, kPercent, NutrientNeed::Optional},
    {FeedNutrient::DE, {"Digestible energy", "Énergie digestible"}, {"DE", "ED"}, kMcal, true, {0, 0, 10, 4},
     NutrientNeed::Optional},
    {FeedNutrient::EM, {"Metabolizable energy", "Énergie métabolisable"}, {"ME", "EM"}, kMcal, true,
     {0.01, 0, 10, 4}, NutrientNeed::RequiredUnlessMineral},
    {FeedNutrient::Li, {"Lignin", "Lignine"}, {"Li", "Li"}, kPercNDF, false, kPercent, NutrientNeed::Optional},
    {FeedNutrient::ADF, {"Acid detergent fibre", "Fibre détergent acide"}, {"ADF", "ADF"}, kPercDM, false, kPercent,
     NutrientNeed::Optional},
    {FeedNutrient::NDF, {"Neutral detergent fibre", "Fibre détergent neutre"}, {"NDF", "NDF"}, kPercDM, false,
     kPercent, NutrientNeed::Optional},
    {FeedNutrient::Starch, {"Starch", "Amidon"}, {"", ""}, kPercNSC, false, kPercent, NutrientNeed::Optional},
    {FeedNutrient::Fat, {"Fat", "Gras"}, {"", ""}, kPercDM, false, kPercent, NutrientNeed::Optional},
};

// The headings and message parts are the shared ones, so all four non-vitamin tabs word their
// messages the same way.
const NutrientTabDef kTab = {"ctlEnergyNRC", NutrientTabTexts, kRows};

} // namespace

ctlEnergyNRC::ctlEnergyNRC(QWidget *parent) : ctlNutrientTab(kTab, parent) {}
