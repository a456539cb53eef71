#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <bitset>
#include <functional>
#include <vector>

#include "formulation/clsNRCSheep.h"
#include "platform/Optional.h"

class clsFeedSheep;
class clsRationSheep;

// What each row of a ration block writes on each of the six results tabs, as
// data: per tab and row kind, groups of cells in writing order. A group
// either depends on no unit setting, or follows one of the two unit settings,
// which is read once for the group; with a setting other than exactly
// "Metric" or "US" the whole group is left unwritten.
//
// Tabs: 1 "Main", 2 "Energy", 3 "Protein", 4 "Mineral", 5 "Oligo", 6 "Vitamin".
namespace ResultsRowTables {

enum class RowKind { Feed, Total, Req, Minimum, Maximum, Toxic };

enum class Unit {
    None,         // the same value in both unit systems
    FeedQty,      // clsGlobal::UnitFeedQty: kg or lb, per kg or per lb
    NutrientQty,  // clsGlobal::UnitNutrientQty: g/mg or ounces
};

// The figures of a ration's animal that the rows read, each asked of the
// requirement record once and then kept: the adjusted intake, energy and
// protein, the table's DE, and the levels. One object serves a row, or, in
// a display, every row of the rations of one animal (the settings behind
// the adjusters cannot change while a display writes its rows).
class AnimalFigures
{
public:
    explicit AnimalFigures(const clsNRCSheep *animal) : m_animal(animal), m_resolved(true) {}
    // The ration's animal, asked of the ration only when a figure is read.
    explicit AnimalFigures(const clsRationSheep *ration) : m_ration(ration) {}
    OptDouble DMIAdj();
    OptDouble EAdj();
    OptDouble PAdj();
    OptDouble DE();
    OptDouble Level(int nutrient, qint16 level);

private:
    static constexpr int kSlots = 4 + clsNRCSheep::LevelNutrientCount * 4;
    template <typename Read>
    OptDouble kept(int slot, Read read);

    const clsNRCSheep *m_animal = nullptr;
    const clsRationSheep *m_ration = nullptr;
    bool m_resolved = false;
    std::array<OptDouble, kSlots> m_values{};
    std::bitset<kSlots> m_known;
};

// What a rule reads.
struct Source
{
    const clsFeedSheep *feed = nullptr;      // feed rows only
    const clsRationSheep *ration = nullptr;
    AnimalFigures *animal = nullptr;         // the ration's animal
    bool us = false;                         // the group's setting is "US"
};

// A rule's answer: leave the cell as it is, or write the value (absent = empty text).
struct Cell
{
    bool write = true;
    OptDouble value;
};
inline Cell Leave() { return {false, std::nullopt}; }
inline Cell Value(OptDouble v) { return {true, v}; }

struct Rule
{
    QString key;                                    // column key
    std::function<Cell(const Source &)> value;
    QString format;                                 // column number format set first (empty: none)
};

struct Group
{
    Unit unit = Unit::None;
    std::vector<Rule> rules;
};

struct RowTable
{
    QString procedure;          // the writer's name, reported with its failures
    std::vector<Group> groups;
    // Columns of the tab this row has no value for: the block marks them "_".
    QStringList underscores;
};

// The writer of a tab and row kind; nullptr when that row has none on that tab.
const RowTable *Find(qint16 tab, RowKind kind);

} // namespace ResultsRowTables
