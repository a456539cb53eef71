/*
 * Defines the vitamin tab purely as data for the shared nutrient tab base. It supplies its own
 * heading and message texts, three optional rows in IU per kg (IU per lb under US feed quantities)
 * sharing one set of bounds, and hands the whole table to ctlNutrientTab, which builds the tab
 * from it.
 */
#include "feed_library/nutrient_tabs/ctlVitamin.h"

namespace {

// The tab's own text table, used in place of the NutrientTabTexts the protein tab uses; the French
// invalid-value message puts nothing before the value's name.
const TextEntry kTexts[] = {
    {NutrientTabText::HeadingDM, "100%DM", "100%MS"},
    {NutrientTabText::HeadingAsFed, "As Fed", "TQS"},
    {NutrientTabText::Minimum, "Minimum: ", "Minimum: "},
    {NutrientTabText::Maximum, "Maximum: ", "Maximum: "},
    {NutrientTabText::InvalidBefore, "Invalid ", ""},
    {NutrientTabText::InvalidAfter, " value", " non-valide"},
};

constexpr NutrientUnitText kIU = {UnitSetting::FeedQty, {"IU/kg", "UI/kg"}, {"IU/lb", "UI/lb"}};
// The bounds apply to the figure shown, per kg or per lb alike.
constexpr NutrientBounds kBounds = {0, 0, 999999, 999999};

const NutrientRowDef kRows[] = {
    {FeedNutrient::VitA, {"Provitamin A (Carotene)", "Provitamine A (Carotène)"}, {"", ""}, kIU, true, kBounds,
     NutrientNeed::Optional},
    {FeedNutrient::VitD, {"Vitamin D2", "Vitamine D2"}, {"", ""}, kIU, true, kBounds, NutrientNeed::Optional},
    {FeedNutrient::VitE, {"Vitamin E", "Vitamine E"}, {"", ""}, kIU, true, kBounds, NutrientNeed::Optional},
};

const NutrientTabDef kTab = {"ctlVitamin", kTexts, kRows};

} // namespace

ctlVitamin::ctlVitamin(QWidget *parent) : ctlNutrientTab(kTab, parent) {}
