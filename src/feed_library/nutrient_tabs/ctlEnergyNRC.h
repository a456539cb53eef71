#pragma once

#include "feed_library/nutrient_tabs/ctlNutrientTab.h"

// The energy and fibre tab: total digestible nutrients, digestible and
// metabolizable energy (per kg or per lb by the feed quantity unit system),
// lignin, acid and neutral detergent fibre, starch and fat.
class ctlEnergyNRC : public ctlNutrientTab
{
    Q_OBJECT
public:
    explicit ctlEnergyNRC(QWidget *parent = nullptr);
};
