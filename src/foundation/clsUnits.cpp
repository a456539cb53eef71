/*
 * Each conversion returns nullopt for an absent input and otherwise applies its formula to the
 * held number, using the two class factors LbPerKg and OzPerGram.
 */
#include "foundation/clsUnits.h"

namespace {
constexpr double LB = clsUnits::LbPerKg;
constexpr double OZ = clsUnits::OzPerGram;
}

// Example: 500 g is 0.5 kg, times 2.20462262184878 gives about 1.10 lb.
OptDouble clsUnits::cvGramToLb(OptDouble v) const { return v ? OptDouble(*v / 1000 * LB) : std::nullopt; }
OptDouble clsUnits::cvLbToGram(OptDouble v) const { return v ? OptDouble(*v / LB * 1000) : std::nullopt; }
OptDouble clsUnits::cvLbToKg(OptDouble v) const { return v ? OptDouble(*v / LB) : std::nullopt; }
OptDouble clsUnits::cvPerKgToPerLb(OptDouble v) const { return v ? OptDouble(*v / LB) : std::nullopt; }
OptDouble clsUnits::cvPerLbToPerKg(OptDouble v) const { return v ? OptDouble(*v * LB) : std::nullopt; }
// Converts grams to ounces first, then divides by pounds per kilogram: 1 g/kg is
// 0.0352739907229404 oz, divided by 2.20462262184878 gives about 0.016 oz/lb.
OptDouble clsUnits::cvGramPerKgToOncePerLb(OptDouble v) const
{
    const OptDouble oz = cvGramToOnce(v);
    return oz ? OptDouble(*oz / LB) : std::nullopt;
}
// The reverse path, ounces to grams and then times pounds per kilogram, so about 0.016 oz/lb comes
// back as about 1 g/kg.
OptDouble clsUnits::cvOncePerLbToGramPerKg(OptDouble v) const
{
    const OptDouble g = cvOnceToGram(v);
    return g ? OptDouble(*g * LB) : std::nullopt;
}
OptDouble clsUnits::cvKgToGram(OptDouble v) const { return v ? OptDouble(*v * 1000) : std::nullopt; }
// Example: 1 kg gives 1000 * 0.0352739907229404, about 35.27 oz.
OptDouble clsUnits::cvKgToOnce(OptDouble v) const { return v ? OptDouble(*v * 1000 * OZ) : std::nullopt; }
OptDouble clsUnits::cvGramToKg(OptDouble v) const { return v ? OptDouble(*v / 1000) : std::nullopt; }
OptDouble clsUnits::cvOnceToGram(OptDouble v) const { return v ? OptDouble(*v / OZ) : std::nullopt; }
OptDouble clsUnits::cvOnceToKg(OptDouble v) const { return v ? OptDouble(*v / OZ / 1000) : std::nullopt; }
OptDouble clsUnits::cvGramToOnce(OptDouble v) const { return v ? OptDouble(*v * OZ) : std::nullopt; }
OptDouble clsUnits::cvMgToOnce(OptDouble v) const { return v ? OptDouble(*v / 1000 * OZ) : std::nullopt; }
OptDouble clsUnits::cvKgToLb(OptDouble v) const { return v ? OptDouble(*v * LB) : std::nullopt; }
