#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>
#include <array>
#include <span>

#include "expert/ExpertScale.h"
#include "expert/ExpertTypes.h"
#include "platform/Optional.h"

class clsDataProvider;
class clsNRCSheep;
class clsRationSheep;

// The second adviser, Caldex: a dry-matter gate, then eleven items rated
// into four bands, with comments written per animal and stage
// (Static_Expert_Caldex). Energy and protein are rated against the
// requirement table's values before adjusters; the minerals against a cap on
// their concentration in the dry matter and against the animal's minimum.
// The items are data (Items()); one procedure runs them. Knows no window.
namespace mdlCaldex {

// The four bands, named after the comment columns.
enum CaldexBand : int
{
    VeryLow = 0,
    Low = 1,
    Good = 2,
    VeryHigh = 3,
};

// The comments of the current language, animal and stage, by ItemID: the
// text of each band.
using Comments = QHash<int, std::array<QString, 4>>;

enum class ItemKind
{
    Requirement,  // supply (absent = 0) against the table's requirement
    CappedMineral,// minimum level and a cap on the concentration in the dry matter
    CaPRatio,     // calcium over phosphorus, thresholds by stage
    Molybdenum,   // concentration in the dry matter only
};

struct Item
{
    int itemID;
    const char *procedure;  // the rule's name, as failures name it
    ItemKind kind;
    const char *key;        // nutrient key of the line's presentation and levels
    qint16 heading;         // label code of the line's heading
    OptDouble (clsRationSheep::*supply)() const;
    OptDouble (clsNRCSheep::*requirement)() const;  // requirement items only
    double concDivisor;  // concentration = supply / (this x dry matter): 1000 gives g per g of DM, 1 mg per kg
    double cap;          // the cap on the concentration (capped minerals)
    ExpertScale::Scale scale;
};

// The items in the order they run (ItemIDs 1 to 11), so the report's lines
// come in this order.
std::span<const Item> Items();

// The dry-matter gate's item: its comment row.
inline constexpr int DryMatterItem = 12;

// The Ca:P scale of a stage (flushing ewes have their own).
const ExpertScale::Scale &CaPScale(const QString &stageID);

// Band words (5 to 8), headings and the gate's texts (4 to 22) in the
// language; empty for another language or code.
QString GetLabel(qint16 code, const QString &language);

// The band's label code (5 to 8) and seriousness.
qint16 BandLabel(int band);
Severity SeverityOf(int band);

// The share of body weight an animal at a stage can eat as dry matter in a
// day; 0 for an animal and stage the table lacks.
double MaxDMIFraction(const clsNRCSheep &animal);

// The comments of a language, animal and stage (a bound query), by item.
// Throws on failure.
Comments OpenComments(clsDataProvider &db, const QString &language, const QString &animalID, const QString &stageID);

// The gate: false when the ration holds more dry matter than the animal can
// eat, after adding the dry-matter line. An animal and stage whose maximum
// is unknown pass it.
bool CheckMaxDMI(const clsRationSheep &ration, const Comments &comments, const ExpertSettings &settings,
                 ExpertDetails &rows);

// The report's lines: the gate's line alone, or one line per item with a
// supply. A comment missing from the table leaves that comment empty; no dry
// matter or a missing or zero requirement leaves the share and band empty.
ExpertDetails Evaluate(const clsRationSheep &ration, const Comments &comments, const ExpertSettings &settings);

// The whole evaluation into the report tables, inside the caller's
// transaction: header, comments, the lines. Throws on failure.
void EvaluateRation(const clsRationSheep &ration, clsDataProvider &db);

} // namespace mdlCaldex
