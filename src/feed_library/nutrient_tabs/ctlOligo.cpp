/*
 * Defines the trace mineral tab's rows as constant data for ctlNutrientTab. Each row is optional
 * and bounded from 0 to 999999 under both unit systems and for every feed type.
 */
#include "feed_library/nutrient_tabs/ctlOligo.h"

namespace {

// The unit text follows the nutrient quantity setting, but perLbInUS is false on every row. Only
// the text changes between mg/kg and ppm, and the figures are never converted.
constexpr NutrientUnitText kMgPerKg = {UnitSetting::NutrientQty, {"mg/kg", "mg/kg"}, {"ppm", "ppm"}};
constexpr NutrientBounds kBounds = {0, 0, 999999, 999999};

const NutrientRowDef kRows[] = {
    {FeedNutrient::Co, {"Cobalt", "Cobalt"}, {"Co", "Co"}, kMgPerKg, false, kBounds, NutrientNeed::Optional},
    {FeedNutrient::Cu, {"Copper", "Cuivre"}, {"Cu", "Cu"}, kMgPerKg, false, kBounds, NutrientNeed::Optional},
    {FeedNutrient::F, {"Fluorine", "Fluor"}, {"F", "F"}, kMgPerKg, false, kBounds, NutrientNeed::Optional},
    {FeedNutrient::I, {"Iodine", "Iode"}, {"I", "I"}, kMgPerKg, false, kBounds, NutrientNeed::Optional},
    {FeedNutrient::Fe, {"Iron", "Fer"}, {"Fe", "Fe"}, kMgPerKg, false, kBounds, NutrientNeed::Optional},
    {FeedNutrient::Mn, {"Manganese", "Manganèse"}, {"Mn", "Mn"}, kMgPerKg, false, kBounds, NutrientNeed::Optional},
    {FeedNutrient::Mo, {"Molybdenum", "Molybdène"}, {"Mo", "Mo"}, kMgPerKg, false, kBounds, NutrientNeed::Optional},
    {FeedNutrient::Se, {"Selenium", "Sélénium"}, {"Se", "Se"}, kMgPerKg, false, kBounds, NutrientNeed::Optional},
    {FeedNutrient::Zn, {"Zinc", "Zinc"}, {"Zn", "Zn"}, kMgPerKg, false, kBounds, NutrientNeed::Optional},
};

// The tab shares the headings and invalid-value message parts of the energy and mineral tabs.
const NutrientTabDef kTab = {"ctlOligo", NutrientTabTexts, kRows};

} // namespace

ctlOligo::ctlOligo(QWidget *parent) : ctlNutrientTab(kTab, parent) {}
