#pragma once

#include <QLocale>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "platform/Optional.h"

// What the two advisers share: a nutrient's four requirement levels, one
// line of the expert report, and the settings an evaluation reads once.

// A nutrient's requirement levels, indexed 0 minimum, 1 requirement,
// 2 maximum, 3 toxic; a level the nutrient lacks is absent.
using ReqLevels = std::array<OptDouble, 4>;

// How serious a verdict is, for the report's colours.
enum class Severity
{
    Fine = 0,     // as it should be
    Watch = 1,    // a little off
    Correct = 2,  // the ration should change
    Toxic = 3,    // harmful
};

// One line of the expert report (Rpt_ExpertDetail). A null text is a cell
// left unset (stored as NULL); every value is text, numbers already
// formatted with their unit.
struct ExpertDetail
{
    QString Item;  // what the line judges: the nutrient key, "CaP" or "DM"
    QString Nutrient;
    QString Supply;
    QString Req;
    QString Perc;
    QString Eval;
    QString Comment;
    std::optional<Severity> Rating;  // none when no verdict was given
};
using ExpertDetails = std::vector<ExpertDetail>;

// The settings one evaluation is made with, read once at its start so that
// every line of the report agrees.
struct ExpertSettings
{
    QString Language;          // "French" or "English"
    QString UnitAnimalWeight;  // "Metric" or "US"
    QString UnitFeedQty;
    QString UnitNutrientQty;
    QLocale Locale;            // the user's number settings

    // The current settings and the user's locale.
    static ExpertSettings Current();
};
