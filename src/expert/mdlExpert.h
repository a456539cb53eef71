#pragma once

#include <QString>

#include "expert/ExpertTypes.h"
#include "platform/Optional.h"

class clsDataProvider;
class clsNRCSheep;
class clsRationSheep;

// What both advisers use to write the expert report: a line for a nutrient
// with its supply, requirement and share in the nutrient's unit, the
// nutrient's four requirement levels, the report's header and the storing of
// the lines.
namespace mdlExpert {

// Adds a line for a nutrient and returns it, so the adviser can add its
// verdict and comment. Writes the heading; then, by the nutrient key:
//   "EM"                                 "0.0#" and " Mcal"
//   "CP", "Ca", "P", "Na", "Mg", "K", "S" "0.0#" and " g"; under US nutrient
//                                        units the grams become ounces
//                                        (" on", the program's own abbreviation)
//   "I", "Fe", "Cu", "Mo", "Co", "Mn",
//   "Zn", "Se", "F"                      "0.0#" and " mg"
//   "VitA", "VitD", "VitE"               "0.0" and " UI" (French) or " IU"
//   "Forage", "ADF"                      the supply as a per cent, nothing else
// Any other key writes the heading only. With levels, the requirement
// (level 1) is written like the supply, and the supply's share of it as a
// per cent; an absent supply writes neither supply nor share, and an absent
// or zero requirement gives no share.
ExpertDetail &AddExpertDetail(const QString &key, const QString &heading, ExpertDetails &rows, const OptDouble &supply,
                              const ReqLevels *levels, const ExpertSettings &settings);

// Adds the Ca:P line when the ration supplies both minerals and returns the
// ratio it is rated on: calcium over phosphorus, written "0.00 : 1". Without
// phosphorus, or without calcium (written "0"), there is no ratio: the line's
// comment is notRated and nothing is returned.
OptDouble AddCaPDetail(const QString &heading, const QString &notRated, ExpertDetails &rows, const OptDouble &ca,
                       const OptDouble &p, const QLocale &locale);

// Fills the levels of a mineral or vitamin key from the animal ("Ca", "P",
// "Mg", "K", "S", "Na", "Co", "Cu", "Mo", "Mn", "Fe", "F", "I", "Se", "Zn",
// "VitA", "VitD", "VitE"); a level the animal lacks leaves its element as it
// was, and any other key leaves the levels untouched.
void GetReqLevels(const clsNRCSheep &animal, const QString &key, ReqLevels &levels);

// A number as a per cent with two decimals: 0.9512 gives 95.12%.
QString Percent(double value, const QLocale &locale);

// The ration's animal; a ration without one is a failure.
const clsNRCSheep &AnimalOf(const clsRationSheep &ration);

// Writes the one header row (Rpt_ExpertHeader) for either adviser: the
// animal, the intake and the settings the report is made in. Throws on
// failure.
void WriteExpertHeader(const clsRationSheep &ration, clsDataProvider &db, const ExpertSettings &settings,
                       const QString &adviser);

// Replaces the report's lines (Rpt_ExpertDetail) with these, in order. Runs
// inside the caller's transaction and throws on failure.
void WriteExpertDetails(clsDataProvider &db, const ExpertDetails &rows);

} // namespace mdlExpert
