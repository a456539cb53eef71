#pragma once

#include <QtGlobal>
#include <array>
#include <initializer_list>
#include <optional>
#include <span>

#include "expert/ExpertTypes.h"
#include "platform/Optional.h"

// An adviser's scale as data: bands tried in order, the first whose every
// condition holds giving the verdict. A condition compares one measure of the
// ration (its daily supply, or its concentration in the dry matter) with a
// constant times a reference (a requirement level, a point worked out from
// the levels, a cap, or 1 for plain constants), strictly or not exactly as
// written. A band without conditions holds always.
namespace ExpertScale {

// The two measures a condition can read.
enum class Measure : quint8
{
    Supply,  // the daily supply (or the ratio or share the rule rates)
    Conc,    // the supply per unit of the ration's dry matter
};

enum class Cmp : quint8
{
    Lt,  // measure <  factor x reference
    Le,  // measure <= factor x reference
    Gt,  // measure >  factor x reference
    Ge,  // measure >= factor x reference
};

enum class Ref : quint8
{
    One,          // 1: the factor is the constant itself
    Min,          // level 0
    Req,          // level 1
    Max,          // level 2
    Tox,          // level 3
    Mid,          // Max + (Tox - Max) x 0.5, halfway from the maximum to the toxic level
    MinLessFifth, // Min - 0.2 x Min, a fifth below the minimum
    Cap,          // the rule's concentration cap
};

struct Condition
{
    Measure measure = Measure::Supply;
    Cmp cmp = Cmp::Lt;
    Ref ref = Ref::One;
    double factor = 1.0;  // the double nearest the decimal constant
};

// Conditions read like the tables they come from: Supply(Ge, Req, 0.9) is
// "0.9 x Req <= supply".
constexpr Condition Supply(Cmp cmp, Ref ref, double factor = 1.0) { return {Measure::Supply, cmp, ref, factor}; }
constexpr Condition Conc(Cmp cmp, Ref ref, double factor = 1.0) { return {Measure::Conc, cmp, ref, factor}; }

struct Band
{
    int verdict = 0;  // the adviser's verdict code
    std::array<std::optional<Condition>, 2> conditions{};
};

// Whether the comparisons are made in single precision (the forage share).
enum class Precision : quint8
{
    Double,
    Single,
};

struct Scale
{
    std::span<const Band> bands;
    Precision precision = Precision::Double;
};

// What one rating reads.
struct Measures
{
    double supply = 0;
    OptDouble conc;   // absent when the ration has no dry matter
    ReqLevels levels; // absent levels stay absent
    OptDouble cap;
};

// The value of a reference; absent when a level it needs is absent.
OptDouble RefValue(Ref ref, const Measures &m);

// The index of the first band that holds, or none. No band is chosen when a
// reference the scale reads is absent or not above zero, or when it reads the
// concentration and there is none: the rating cannot be made, and its
// verdict is left empty rather than guessed.
std::optional<int> Judge(const Scale &scale, const Measures &m);

} // namespace ExpertScale
