#pragma once

#include "feed_library/nutrient_tabs/ctlNutrientTab.h"

// The trace mineral tab: cobalt, copper, fluorine, iodine, iron, manganese,
// molybdenum, selenium and zinc in mg per kg of dry matter, labelled "mg/kg"
// or "ppm" by the nutrient quantity unit system (the same figure).
class ctlOligo : public ctlNutrientTab
{
    Q_OBJECT
public:
    explicit ctlOligo(QWidget *parent = nullptr);
};
