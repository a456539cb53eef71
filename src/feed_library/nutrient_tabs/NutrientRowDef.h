#pragma once

#include <span>

#include "feeds/FeedNutrient.h"
#include "platform/TextTable.h"

// A text in the program's two languages.
struct LangText
{
    const char *english;
    const char *french;
};

// Which unit setting a row's unit text (and, for per-kg rows, its figures) follows.
enum class UnitSetting {
    None,          // the same unit whatever the settings
    FeedQty,       // feed quantities and per-kg concentrations
    NutrientQty,   // nutrient quantities
};

// A row's unit text under each unit system.
struct NutrientUnitText
{
    UnitSetting follows;
    LangText metric;
    LangText us;       // unused when the row follows no setting
};

// Whether a row may be left empty.
enum class NutrientNeed {
    Optional,
    Required,
    RequiredUnlessMineral,   // a mineral feed may leave it empty
};

// Inclusive bounds of a row's figure as shown. The maximum follows the unit
// system the figures are shown in; a mineral feed has its own minimum.
struct NutrientBounds
{
    double min;
    double minMineral;
    double maxMetric;
    double maxUS;
};

// One nutrient row of a tab: everything the shared tab needs to show, check
// and collect the value.
struct NutrientRowDef
{
    FeedNutrient nutrient;     // the feed record's member (dry-matter basis, metric)
    LangText name;
    LangText abbreviation;
    NutrientUnitText unit;
    bool perLbInUS;            // a per-kg value shown per lb when feed quantities are in US units
    NutrientBounds bounds;
    NutrientNeed need;
};

// One tab: its rows in order, its texts and its name for the error reporter.
// The text table holds the headings (ids 1 and 2) and the parts of the
// invalid-value message (102 "Minimum: ", 103 "Maximum: ", 104 before the
// name, 105 after it).
struct NutrientTabDef
{
    const char *module;
    std::span<const TextEntry> texts;
    std::span<const NutrientRowDef> rows;
};

namespace NutrientTabText {
inline constexpr int HeadingDM = 1;
inline constexpr int HeadingAsFed = 2;
inline constexpr int Minimum = 102;
inline constexpr int Maximum = 103;
inline constexpr int InvalidBefore = 104;
inline constexpr int InvalidAfter = 105;
} // namespace NutrientTabText

// The headings and message parts of the energy, protein, mineral and trace
// mineral tabs (the vitamin tab has headings of its own).
inline constexpr TextEntry NutrientTabTexts[] = {
    {NutrientTabText::HeadingDM, "100% DM", "100% MS"},
    {NutrientTabText::HeadingAsFed, "As fed", "TQS"},
    {NutrientTabText::Minimum, "Minimum: ", "Minimum: "},
    {NutrientTabText::Maximum, "Maximum: ", "Maximum: "},
    {NutrientTabText::InvalidBefore, "Invalid ", ""},
    {NutrientTabText::InvalidAfter, " value", " non-valide"},
};
