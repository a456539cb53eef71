#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class clsFeedSheep;

// The arithmetic of blending two feeds into one: the shares of each feed, the
// default name of the blend and the mixing of its values. No storage and no
// window; clsFeedSheep::Blend puts these together.
namespace mdlBlend {

// How the two feeds are proportioned (the index of the blend dialog's list).
enum BlendType : qint16 {
    BlendByPercentages = 0, // the two as-fed percentages, given
    BlendByTargetME = 1,    // Pearson square on a target ME (dry-matter basis)
    BlendByTargetCP = 2,    // Pearson square on a target CP (dry-matter basis)
};
inline constexpr int BlendTypeCount = 3;

// Each feed's share of the blend (index 1 feed 1, 2 feed 2).
struct Shares
{
    double dm1 = 0, dm2 = 0;         // of the blend's dry matter
    double asFed1 = 0, asFed2 = 0;   // of the blend's as-fed weight
    double dmFraction = 0;           // dry matter per unit of the blend as fed (0 to 1)
};

// Pearson square: the share of each value is the distance of the other value
// from the target. False, with the shares left as they were, when the target
// equals one of the values. A target outside the values still gives shares.
bool Pearson(double target, double value1, double value2, double &share1, double &share2);

// Shares from two as-fed percentages that add up to 100; nothing when they do
// not or a dry matter is not above 0.
std::optional<Shares> PercentageShares(double dmPerc1, double dmPerc2, double input1, double input2);

// Shares that bring the blend to a target lying strictly between two
// different values (any unit, the same for all three); nothing otherwise or
// when a dry matter is not above 0.
std::optional<Shares> TargetShares(double dmPerc1, double dmPerc2, double input1, double input2, double target);

// "25.0% Hay + 75.0% Barley": the as-fed percentages with one decimal in the
// user's number format, then each feed's name.
QString DefaultName(const Shares &s, const QString &name1, const QString &name2);

// The blend's dry matter in per cent, one decimal.
double BlendDMPerc(const Shares &s);

// Writes the mixed values of two feeds into the blend: cost (four decimals)
// and refusal (whole) on the as-fed shares, each nutrient that both feeds
// have on the dry-matter shares (two decimals); a nutrient either feed lacks
// is left as it is on the blend.
void Mix(clsFeedSheep &blend, const clsFeedSheep &feed1, const clsFeedSheep &feed2, const Shares &s);

// The text table of the blend operation (the name prompt).
QString ResGet(int id, const QString &language);

} // namespace mdlBlend
