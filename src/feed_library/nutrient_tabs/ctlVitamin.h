#pragma once

#include "feed_library/nutrient_tabs/ctlNutrientTab.h"

// The vitamin tab: provitamin A (carotene), vitamin D2 and vitamin E in IU
// per kg of dry matter, shown per lb when feed quantities are in US units.
class ctlVitamin : public ctlNutrientTab
{
    Q_OBJECT
public:
    explicit ctlVitamin(QWidget *parent = nullptr);
};
