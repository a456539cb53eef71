#pragma once

#include "feed_library/nutrient_tabs/ctlNutrientTab.h"

// The protein tab: crude protein (required but for mineral feeds) and
// digestible protein, which may be negative.
class ctlProteinNRC : public ctlNutrientTab
{
    Q_OBJECT
public:
    explicit ctlProteinNRC(QWidget *parent = nullptr);
};
