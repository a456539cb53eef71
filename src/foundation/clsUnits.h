#pragma once

#include "platform/Optional.h"

// Metric/US conversions on optional numbers: an absent value stays absent.
// Each formula is evaluated left to right exactly as written (the order fixes
// the last bits of the result). No state; create one wherever needed.
class clsUnits
{
public:
    static constexpr double LbPerKg = 2.20462262184878;
    static constexpr double OzPerGram = 0.0352739907229404;

    OptDouble cvGramToLb(OptDouble v) const;              // v / 1000 * LB
    OptDouble cvLbToGram(OptDouble v) const;              // v / LB * 1000
    OptDouble cvLbToKg(OptDouble v) const;                // v / LB
    OptDouble cvPerKgToPerLb(OptDouble v) const;          // v / LB
    OptDouble cvPerLbToPerKg(OptDouble v) const;          // v * LB
    OptDouble cvGramPerKgToOncePerLb(OptDouble v) const;  // cvGramToOnce(v) / LB
    OptDouble cvOncePerLbToGramPerKg(OptDouble v) const;  // cvOnceToGram(v) * LB
    OptDouble cvKgToGram(OptDouble v) const;              // v * 1000
    OptDouble cvKgToOnce(OptDouble v) const;              // v * 1000 * OZ
    OptDouble cvGramToKg(OptDouble v) const;              // v / 1000
    OptDouble cvOnceToGram(OptDouble v) const;            // v / OZ
    OptDouble cvOnceToKg(OptDouble v) const;              // v / OZ / 1000
    OptDouble cvGramToOnce(OptDouble v) const;            // v * OZ
    OptDouble cvMgToOnce(OptDouble v) const;              // v / 1000 * OZ
    OptDouble cvKgToLb(OptDouble v) const;                // v * LB
};
