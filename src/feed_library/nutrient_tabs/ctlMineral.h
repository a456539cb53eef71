#pragma once

#include "feed_library/nutrient_tabs/ctlNutrientTab.h"

// The macro mineral tab: calcium, phosphorus, magnesium, chlorine,
// potassium, sodium, sulfur and ash, in per cent of dry matter.
class ctlMineral : public ctlNutrientTab
{
    Q_OBJECT
public:
    explicit ctlMineral(QWidget *parent = nullptr);
};
