#pragma once

#include "platform/NumericSpin.h"

#include <optional>

// The quantity field of a fixed feed slot. It keeps the value it is given
// unrounded (a quantity converted back from kilograms of dry matter must
// convert forth to the same kilograms) while it shows at most two decimals,
// and it can show no number at all when a quantity cannot be worked out.
class FixQtySpin : public NumericSpin
{
    Q_OBJECT
public:
    explicit FixQtySpin(QWidget *parent = nullptr);

    // The number the field holds; none when its text is empty or no number.
    std::optional<double> Number() const;
    // Shows an empty field: it holds no number until the user types one.
    void ShowEmpty();

protected:
    QString textFromValue(double value) const override;
};
