#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>
#include <span>

#include "expert/ExpertScale.h"
#include "expert/ExpertTypes.h"
#include "platform/Optional.h"

class clsDataProvider;
class clsNRCSheep;
class clsRationSheep;

// The first adviser, Brivo: 23 rules, one per nutrient or ratio, each
// rating the ration on a scale of bands and taking its comment from the
// adviser's comment table (Static_Expert_Brivo). The rules are data
// (Rules()); one procedure runs them all. Knows no window: the caller shows
// the result.
namespace mdlBrivo {

// The adviser's comments of one language, by CommentID.
using Comments = QHash<int, QString>;

// How a rule reads the ration.
enum class RuleKind
{
    ForageShare,  // forage share of the feeds' dry matter, single precision, by animal class
    Requirement,  // supply (absent = 0) against the requirement table's value before adjusters
    Level,        // supply against the animal's levels; an absent supply gives no line
    CaPRatio,     // calcium over phosphorus, a line of its own
    FiberShare,   // ADF share of the dry matter, by animal class
};

// The comment of a band: an id, and a second id joined after a line feed;
// 0 for none.
struct BandComment
{
    qint16 id = 0;
    qint16 joined = 0;
};

struct Rule
{
    const char *procedure;  // the rule's name, as failures name it
    RuleKind kind;
    const char *key;        // nutrient key of the line's presentation and levels
    qint16 heading;         // label code of the line's heading
    OptDouble (clsRationSheep::*supply)() const;
    OptDouble (clsNRCSheep::*requirement)() const;  // requirement rules only
    ExpertScale::Scale scale;                       // for every animal, or the ewe class
    std::span<const BandComment> comments;          // one per band of the scale
    ExpertScale::Scale lambScale;                   // lambs, when judged apart
    std::span<const BandComment> lambComments;
    bool molybdenumStep = false;  // copper: judged on doubled levels under molybdenum
};

// The rules in the order they run, so the report's lines come in this order.
std::span<const Rule> Rules();

// Copper is judged against doubled levels when the ration supplies at least
// this much molybdenum (mg/d); its comment then opens with this note and a
// carriage return. The line still shows the undoubled requirement.
inline constexpr double MolybdenumThreshold = 3.0;
inline constexpr double MolybdenumFactor = 2.0;
inline constexpr qint16 MolybdenumNote = 568;

// Verdict words (503 to 512) and headings in the language; empty for
// another language or a code not listed.
QString GetLabel(qint16 code, const QString &language);

// How serious a verdict is; none for N/A.
std::optional<Severity> SeverityOf(int verdict);

// Ewes and ewe lambs, judged apart from lambs on forage and fiber.
bool IsEweClass(const clsNRCSheep &animal);

// The comments of a language (a bound query). Throws on failure.
Comments OpenComments(clsDataProvider &db, const QString &language);

// The report's lines for a ration: every rule in order. A comment missing
// from the table leaves that comment empty; a requirement missing or zero
// leaves the share and the verdict empty; no dry matter leaves the forage
// share empty. Nothing here fails on the ration's figures.
ExpertDetails Evaluate(const clsRationSheep &ration, const Comments &comments, const ExpertSettings &settings);

// The whole evaluation into the report tables, inside the caller's
// transaction: header, comments, every rule's line. Throws on failure.
void EvaluateRation(const clsRationSheep &ration, clsDataProvider &db);

} // namespace mdlBrivo
