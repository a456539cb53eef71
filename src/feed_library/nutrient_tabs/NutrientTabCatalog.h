#pragma once

#include <span>

class QWidget;
class ctlNutrientTab;

// The five nutrient tabs in the order the feed library window shows and
// drives them (energy, protein, minerals, trace minerals, vitamins): the key
// of each in the window's tab strip and dictionary, its instance name, and
// how to create it.
struct NutrientTabEntry
{
    const char *key;            // "mctlEnergy", ...
    const char *instanceName;   // "ctlEnergy", ...
    ctlNutrientTab *(*create)(QWidget *parent);
};

std::span<const NutrientTabEntry> NutrientTabCatalog();
