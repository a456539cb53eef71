/*
 * Lists the five nutrient tabs in the order the window shows them, and builds each one through a
 * shared factory template that the window reaches through each entry's create pointer.
 */
#include "feed_library/nutrient_tabs/NutrientTabCatalog.h"

#include "feed_library/nutrient_tabs/ctlEnergyNRC.h"
#include "feed_library/nutrient_tabs/ctlMineral.h"
#include "feed_library/nutrient_tabs/ctlOligo.h"
#include "feed_library/nutrient_tabs/ctlProteinNRC.h"
#include "feed_library/nutrient_tabs/ctlVitamin.h"

namespace {

// Each tab type gets its own instantiation, which gives a plain function pointer for the create
// field.
template <typename Tab>
ctlNutrientTab *make(QWidget *parent)
{
    return new Tab(parent);
}

const NutrientTabEntry kTabs[] = {
    {"mctlEnergy", "ctlEnergy", &make<ctlEnergyNRC>},
    {"mctlProtein", "ctlProtein", &make<ctlProteinNRC>},
    {"mctlMineral", "ctlMineral", &make<ctlMineral>},
    {"mctlOligo", "ctlOligo", &make<ctlOligo>},
    {"mctlVitamin", "ctlVitamin", &make<ctlVitamin>},
};

} // namespace

std::span<const NutrientTabEntry> NutrientTabCatalog()
{
    return kTabs;
}
