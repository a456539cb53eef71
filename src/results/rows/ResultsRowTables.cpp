/*
 * Builds a fixed set of row tables that say how each kind of row on each results tab fills its
 * cells, and looks them up by tab and row kind. Each table holds groups of rules; each group
 * follows one unit setting. Each rule is a closure that reads a Source (the feed, the ration, the
 * cached animal figures and the US flag) and returns a Cell that either leaves the cell alone or
 * writes a value. AnimalFigures resolves the ration's animal only when a figure is first read, and
 * keeps every figure it reads, so the many rules of one row ask the requirement record only once.
 * makeTables fills the tables once, and Find turns them into a two-level array on its first call.
 */
#include "results/rows/ResultsRowTables.h"

#include "feeds/clsFeedSheep.h"
#include "formulation/clsNRCSheep.h"
#include "formulation/clsRationSheep.h"
#include "foundation/clsUnits.h"

#include <array>
#include <map>

namespace ResultsRowTables {

// Returns a slot's kept value and reads it only on the first request. The animal is resolved on
// the first miss of any slot, from the ration when one was given. With no ration, or no animal,
// every slot keeps an empty value and read is never called. An empty result is also kept, because
// m_known marks the slot as read, not the value as present. The slot is used as an index without a
// check, so callers must pass one below kSlots.
template <typename Read>
OptDouble AnimalFigures::kept(int slot, Read read)
{
    if (!m_known[size_t(slot)]) {
        if (!m_resolved) {
            m_animal = m_ration ? m_ration->Animal().get() : nullptr;
            m_resolved = true;
        }
        m_values[size_t(slot)] = m_animal ? read(*m_animal) : std::nullopt;
        m_known[size_t(slot)] = true;
    }
    return m_values[size_t(slot)];
}

OptDouble AnimalFigures::DMIAdj()
{
    // Slots 0 to 3 hold the four single figures, and the level slots start at 4. DMIAdj is wrapped
    // in OptDouble here, while the other three readers return their figure as it is.
    return kept(0, [](const clsNRCSheep &a) { return OptDouble(a.DMIAdj()); });
}
OptDouble AnimalFigures::EAdj()
{
    return kept(1, [](const clsNRCSheep &a) { return a.EAdj(); });
}
OptDouble AnimalFigures::PAdj()
{
    return kept(2, [](const clsNRCSheep &a) { return a.PAdj(); });
}
OptDouble AnimalFigures::DE()
{
    return kept(3, [](const clsNRCSheep &a) { return a.DE(); });
}

// Each nutrient owns four consecutive slots, one per level 0..3. For example, nutrient 2 at level
// 3 reads slot 4 + 8 + 3 = 15. The last slot, 3 + LevelNutrientCount × 4, is kSlots − 1. An index
// out of range returns empty without touching the slot array.
OptDouble AnimalFigures::Level(int nutrient, qint16 level)
{
    if (nutrient < 0 || nutrient >= clsNRCSheep::LevelNutrientCount || level < 0 || level > 3)
        return std::nullopt;
    return kept(4 + nutrient * 4 + level, [nutrient, level](const clsNRCSheep &a) { return a.LevelAt(nutrient, level); });
}

namespace {

using Fn = std::function<Cell(const Source &)>;

// One shared converter for every rule; it is used only through its const conversion calls.
const clsUnits kUnits;

// A quotient that has no value when either side is absent or the divisor is
// 0: an empty cell rather than an infinity or a failure box per cell.
OptDouble quot(const OptDouble &a, const OptDouble &b)
{
    // For example, 6 over 2 gives 3, but 6 over 0 or over an absent value gives an empty cell.
    if (!a || !b || *b == 0)
        return std::nullopt;
    return *a / *b;
}

// Dereferences s.feed, so it may only be used by rules of feed rows.
OptDouble feedValue(const Source &s, FeedNutrient n) { return s.feed->Nutrient(n); }

// As-fed kilograms of the row's feed; none when its dry matter is 0.
OptDouble qtyTQS(const clsFeedSheep &f)
{
    if (f.DMPerc() == 0)
        return std::nullopt;
    return f.QtyTQS();
}

OptDouble dmiAdj(const Source &s) { return s.animal->DMIAdj(); }

OptDouble level(const Source &s, int nutrient, qint16 lvl) { return s.animal->Level(nutrient, lvl); }

// Kilograms of a feed's daily amount to grams or ounces.
OptDouble kgToNutrientUnit(const Source &s, const OptDouble &kg)
{
    return s.us ? kUnits.cvKgToOnce(kg) : kUnits.cvKgToGram(kg);
}
// In each of these converters, metric values pass through unchanged and only the US setting
// converts them.
OptDouble gramToNutrientUnit(const Source &s, const OptDouble &g) { return s.us ? kUnits.cvGramToOnce(g) : g; }
OptDouble mgToNutrientUnit(const Source &s, const OptDouble &mg) { return s.us ? kUnits.cvMgToOnce(mg) : mg; }
OptDouble kgToFeedUnit(const Source &s, const OptDouble &kg) { return s.us ? kUnits.cvKgToLb(kg) : kg; }
OptDouble perKgToFeedUnit(const Source &s, const OptDouble &v) { return s.us ? kUnits.cvPerKgToPerLb(v) : v; }

using SumFn = OptDouble (clsRationSheep::*)() const;

// An empty format means no number format is set on the column before the value is written.
Rule rule(const char *key, Fn fn, const char *format = "")
{
    return Rule{QString::fromLatin1(key), std::move(fn), QString::fromLatin1(format)};
}

// A feed's own value, unconverted (empty when absent).
Rule feedOwn(const char *key, FeedNutrient n)
{
    // The cell is written even when the feed has no value, so it becomes empty text rather than
    // keeping what it held.
    return rule(key, [n](const Source &s) { return Value(feedValue(s, n)); });
}

// A ration sum, unconverted.
Rule sum(const char *key, SumFn f)
{
    // Calls the given ration member function on s.ration, so the Source must always carry a
    // ration.
    return rule(key, [f](const Source &s) { return Value((s.ration->*f)()); });
}

// --- Tab 1 "Main" ---------------------------------------------------------

RowTable mainFeed()
{
    // Refused as-fed kilograms are the as-fed quantity times the refusal percentage. For example,
    // 2 kg at 10 gives 0.2 kg. The result is empty when the dry matter percentage is 0.
    auto refusedKg = [](const clsFeedSheep &f) -> OptDouble {
        const OptDouble tqs = qtyTQS(f);
        return tqs ? OptDouble(*tqs * (f.Refusal() / 100.0)) : std::nullopt;
    };
    return RowTable{
        "GridAddFeedMain",
        {
            {Unit::None,
             {
                 rule("DMProp",
                      [](const Source &s) {
                          // The feed's share of the ration's dry matter, in per cent. For example,
                          // 1.5 kg of a 6 kg ration gives 25. It is empty when the ration sum is 0
                          // or absent.
                          const OptDouble q = quot(s.feed->QtyDM(), s.ration->SumQtyDM());
                          return Value(q ? OptDouble(100 * *q) : std::nullopt);
                      }),
                 rule("DM%", [](const Source &s) { return Value(s.feed->DMPerc()); }),
                 rule("TQSProp",
                      [](const Source &s) {
                          // The same share on an as-fed basis. A feed whose DM% is 0 has no as-fed
                          // quantity, so its share is empty.
                          const OptDouble q = quot(qtyTQS(*s.feed), s.ration->SumQtyTQS());
                          return Value(q ? OptDouble(100 * *q) : std::nullopt);
                      }),
                 rule("Cost",
                      [](const Source &s) {
                          const OptDouble tqs = qtyTQS(*s.feed);
                          return Value(tqs ? OptDouble(*tqs * s.feed->Cost().toDouble()) : std::nullopt);
                      }),
                 rule("RefFeed", [](const Source &s) { return Value(double(s.feed->Refusal())); }, "0"),
             }},
            {Unit::FeedQty,
             {
                 rule("DM", [](const Source &s) { return Value(kgToFeedUnit(s, s.feed->QtyDM())); }),
                 rule("TQS", [](const Source &s) { return Value(kgToFeedUnit(s, qtyTQS(*s.feed))); }),
                 rule("CostFeed",
                      [](const Source &s) { return Value(perKgToFeedUnit(s, s.feed->Cost().toDouble())); }),
                 rule("Ref", [refusedKg](const Source &s) { return Value(kgToFeedUnit(s, refusedKg(*s.feed))); },
                      "0.000"),
                 rule("RefAdj",
                      [refusedKg](const Source &s) {
                          // The amount offered is as-fed plus refused. For example, 2 kg with 0.2
                          // kg refused gives 2.2 kg. The cell is written empty if either part is
                          // absent.
                          const OptDouble tqs = qtyTQS(*s.feed);
                          const OptDouble ref = refusedKg(*s.feed);
                          return Value(kgToFeedUnit(s, tqs && ref ? OptDouble(*tqs + *ref) : std::nullopt));
                      },
                      "0.000"),
             }},
        },
        {}};
}

RowTable mainTotal()
{
    // Turns a ration sum held as a fraction into a percentage. For example, 0.25 becomes 25, and
    // an empty sum stays empty.
    auto percent = [](SumFn f) {
        return [f](const Source &s) {
            const OptDouble v = (s.ration->*f)();
            return Value(v ? OptDouble(100 * *v) : std::nullopt);
        };
    };
    // Writes a ration sum of kilograms in the feed-quantity unit: kilograms when metric, pounds
    // when US.
    auto kg = [](SumFn f) { return [f](const Source &s) { return Value(kgToFeedUnit(s, (s.ration->*f)())); }; };
    return RowTable{"GridAddTotalMain",
                    {
                        {Unit::None,
                         {
                             sum("DM%", &clsRationSheep::SumDMPerc),
                             rule("DMProp", percent(&clsRationSheep::SumDMProp)),
                             rule("TQSProp", percent(&clsRationSheep::SumTQSProp)),
                             sum("Cost", &clsRationSheep::SumQtyCost),
                             sum("RefFeed", &clsRationSheep::SumConcRefusal),
                         }},
                        {Unit::FeedQty,
                         {
                             rule("DM", kg(&clsRationSheep::SumQtyDM)),
                             rule("TQS", kg(&clsRationSheep::SumQtyTQS)),
                             rule("CostFeed",
                                  [](const Source &s) {
                                      // The ration's cost per kilogram, written per pound under
                                      // the US setting.
                                      return Value(perKgToFeedUnit(s, s.ration->SumConcCost()));
                                  }),
                             rule("Ref", kg(&clsRationSheep::SumQtyRefusal)),
                             rule("RefAdj", kg(&clsRationSheep::SumRefusalAdj)),
                         }},
                    },
                    {}};
}

RowTable mainReq()
{
    // The requirement row of this tab writes a single cell: the adjusted dry matter intake, in the
    // feed-quantity unit.
    return RowTable{"GridAddReqMain",
                    {{Unit::FeedQty, {rule("DM", [](const Source &s) { return Value(kgToFeedUnit(s, dmiAdj(s))); })}}},
                    {}};
}

// --- Tab 2 "Energy" -------------------------------------------------------

RowTable energyFeed()
{
    // Q x value when the feed has the value; the cell is left alone otherwise.
    auto dailyMcal = [](FeedNutrient n) {
        // Multiplies the dry matter quantity by the per-kilogram value. For example, 1.5 kg at 2.8
        // gives 4.2. When the feed has no value, Leave keeps the cell's earlier content instead of
        // blanking it.
        return [n](const Source &s) {
            const OptDouble v = feedValue(s, n);
            return v ? Value(s.feed->QtyDM() * *v) : Leave();
        };
    };
    auto amount = [](FeedNutrient n) {
        // Turns a percentage of dry matter into a daily amount. For example, 2 kg DM at 30 gives
        // 0.6 kg, written as 600 g, or in ounces under US.
        return [n](const Source &s) {
            const OptDouble v = feedValue(s, n);
            return v ? Value(kgToNutrientUnit(s, s.feed->QtyDM() * (*v / 100))) : Leave();
        };
    };
    auto perKg = [](FeedNutrient n) {
        // Unlike the daily rules, this writes an empty cell when the feed lacks the value.
        return [n](const Source &s) { return Value(perKgToFeedUnit(s, feedValue(s, n))); };
    };
    return RowTable{
        "GridAddFeedEnergy",
        {
            {Unit::None,
             {
                 rule("DE", dailyMcal(FeedNutrient::DE)),
                 rule("EM", dailyMcal(FeedNutrient::EM)),
                 feedOwn("TDNFeed", FeedNutrient::TDN),
                 feedOwn("ADFFeed", FeedNutrient::ADF),
                 feedOwn("NDFFeed", FeedNutrient::NDF),
                 feedOwn("LiFeed", FeedNutrient::Li),
                 feedOwn("FatFeed", FeedNutrient::Fat),
                 feedOwn("StarchFeed", FeedNutrient::Starch),
             }},
            {Unit::FeedQty, {rule("DEFeed", perKg(FeedNutrient::DE)), rule("EMFeed", perKg(FeedNutrient::EM))}},
            {Unit::NutrientQty,
             {
                 rule("TDN", amount(FeedNutrient::TDN)),
                 rule("ADF", amount(FeedNutrient::ADF)),
                 rule("NDF", amount(FeedNutrient::NDF)),
                 // Lignin is a share of the NDF; a feed without NDF has none.
                 rule("Li",
                      [](const Source &s) {
                          // For example, 2 kg DM, NDF 40 and Li 10 give 2 × (40 × 0.1) / 100 =
                          // 0.08 kg, written as 80 g. A missing NDF counts as 0, so the cell shows
                          // 0 rather than being left alone.
                          const OptDouble li = s.feed->Li();
                          if (!li)
                              return Leave();
                          const double ndf = s.feed->NDF().value_or(0);
                          return Value(kgToNutrientUnit(s, s.feed->QtyDM() * ((ndf * (*li / 100)) / 100)));
                      }),
                 rule("Fat", amount(FeedNutrient::Fat)),
             }},
        },
        {}};
}

RowTable energyTotal()
{
    // The ration's amount sums are taken as grams here, while the feed rows convert from
    // kilograms. Both helpers pass metric values through unchanged.
    auto perKg = [](SumFn f) { return [f](const Source &s) { return Value(perKgToFeedUnit(s, (s.ration->*f)())); }; };
    auto grams = [](SumFn f) {
        return [f](const Source &s) { return Value(gramToNutrientUnit(s, (s.ration->*f)())); };
    };
    return RowTable{"GridAddTotalEnergy",
                    {
                        {Unit::None,
                         {
                             sum("DE", &clsRationSheep::SumQtyDE),
                             sum("EM", &clsRationSheep::SumQtyEM),
                             sum("TDNFeed", &clsRationSheep::SumConcTDN),
                             sum("ADFFeed", &clsRationSheep::SumConcADF),
                             sum("NDFFeed", &clsRationSheep::SumConcNDF),
                             sum("LiFeed", &clsRationSheep::SumConcLi),
                             sum("FatFeed", &clsRationSheep::SumConcFat),
                             sum("StarchFeed", &clsRationSheep::SumConcStarch),
                         }},
                        {Unit::FeedQty,
                         {rule("DEFeed", perKg(&clsRationSheep::SumConcDE)),
                          rule("EMFeed", perKg(&clsRationSheep::SumConcEM))}},
                        {Unit::NutrientQty,
                         {
                             rule("TDN", grams(&clsRationSheep::SumQtyTDN)),
                             rule("ADF", grams(&clsRationSheep::SumQtyADF)),
                             rule("NDF", grams(&clsRationSheep::SumQtyNDF)),
                             rule("Li", grams(&clsRationSheep::SumQtyLi)),
                             rule("Fat", grams(&clsRationSheep::SumQtyFat)),
                         }},
                    },
                    {}};
}

RowTable energyReq()
{
    // The table's DE is not scaled by the energy adjuster; the ME is.
    auto de = [](const Source &s) { return s.animal->DE(); };
    auto em = [](const Source &s) { return s.animal->EAdj(); };
    // The per-kilogram requirement is the daily requirement divided by the adjusted intake. For
    // example, 4 over 1.6 kg gives 2.5 per kg. It is empty when the intake is absent or 0.
    return RowTable{
        "GridAddReqEnergy",
        {
            {Unit::None,
             {rule("DE", [de](const Source &s) { return Value(de(s)); }),
              rule("EM", [em](const Source &s) { return Value(em(s)); })}},
            {Unit::FeedQty,
             {rule("DEFeed", [de](const Source &s) { return Value(perKgToFeedUnit(s, quot(de(s), dmiAdj(s)))); }),
              rule("EMFeed", [em](const Source &s) { return Value(perKgToFeedUnit(s, quot(em(s), dmiAdj(s)))); })}},
        },
        {}};
}

// --- Tab 3 "Protein" ------------------------------------------------------

RowTable proteinFeed()
{
    return RowTable{
        "GridAddFeedProtein",
        {
            {Unit::None, {feedOwn("CPFeed", FeedNutrient::CP), feedOwn("DPFeed", FeedNutrient::DP)}},
            {Unit::NutrientQty,
             {
                 rule("CP",
                      [](const Source &s) {
                          // A feed without CP keeps its previous cell; with CP, 2 kg DM at 16
                          // gives 0.32 kg, written as 320 g.
                          const OptDouble cp = s.feed->CP();
                          return cp ? Value(kgToNutrientUnit(s, s.feed->QtyDM() * (*cp / 100))) : Leave();
                      }),
                 // The digestible share of the crude protein; no CP counts as 0.
                 rule("DP",
                      [](const Source &s) {
                          const OptDouble dp = s.feed->DP();
                          if (!dp)
                              return Leave();
                          const double cp = s.feed->CP().value_or(0);
                          // For example, 2 kg DM, CP 16 and DP 70 give 2 × (16 × 0.7) / 100 =
                          // 0.224 kg, written as 224 g.
                          return Value(kgToNutrientUnit(s, s.feed->QtyDM() * ((cp * (*dp / 100)) / 100)));
                      }),
             }},
        },
        {}};
}

RowTable proteinTotal()
{
    auto grams = [](SumFn f) {
        // The ration's protein sums are read as grams and written in ounces only under the US
        // setting.
        return [f](const Source &s) { return Value(gramToNutrientUnit(s, (s.ration->*f)())); };
    };
    return RowTable{"GridAddTotalProtein",
                    {
                        {Unit::None,
                         {sum("CPFeed", &clsRationSheep::SumConcCP), sum("DPFeed", &clsRationSheep::SumConcDP)}},
                        {Unit::NutrientQty,
                         {rule("CP", grams(&clsRationSheep::SumQtyCP)), rule("DP", grams(&clsRationSheep::SumQtyDP))}},
                    },
                    {}};
}

RowTable proteinReq()
{
    auto pAdj = [](const Source &s) { return s.animal->PAdj(); };
    return RowTable{
        "GridAddReqProtein",
        {
            {Unit::None,
             {rule("CPFeed",
                   [pAdj](const Source &s) {
                       // The intake is converted to grams so that it matches the grams of protein.
                       // For example, 160 g over 1600 g gives 0.1, written as 10 per cent. An
                       // intake of 0 leaves the cell empty.
                       const OptDouble q = quot(pAdj(s), kUnits.cvKgToGram(dmiAdj(s)));
                       return Value(q ? OptDouble(100 * *q) : std::nullopt);
                   })}},
            {Unit::NutrientQty, {rule("CP", [pAdj](const Source &s) { return Value(gramToNutrientUnit(s, pAdj(s))); })}},
        },
        {}};
}

// --- Feed and supply rows of the mineral, trace mineral and vitamin tabs ---

struct Element
{
    // The element's column key. Its concentration column adds "Feed" to it.
    const char *key;
    // The nutrient looked up on a feed for this element's feed-row cells.
    FeedNutrient nutrient;
    // The ration member that totals the element's daily amount, read by total rows.
    SumFn qty;
    // The ration member that gives the element's concentration in the ration, read by total rows.
    SumFn conc;
};

// The order of each array sets the order in which the columns are written.
const std::array<Element, 8> kMinerals = {{
    {"Ca", FeedNutrient::Ca, &clsRationSheep::SumQtyCa, &clsRationSheep::SumConcCa},
    {"P", FeedNutrient::P, &clsRationSheep::SumQtyP, &clsRationSheep::SumConcP},
    {"Mg", FeedNutrient::Mg, &clsRationSheep::SumQtyMg, &clsRationSheep::SumConcMg},
    {"Cl", FeedNutrient::Cl, &clsRationSheep::SumQtyCl, &clsRationSheep::SumConcCl},
    {"K", FeedNutrient::K, &clsRationSheep::SumQtyK, &clsRationSheep::SumConcK},
    {"S", FeedNutrient::S, &clsRationSheep::SumQtyS, &clsRationSheep::SumConcS},
    {"Na", FeedNutrient::Na, &clsRationSheep::SumQtyNa, &clsRationSheep::SumConcNa},
    {"Ash", FeedNutrient::Ash, &clsRationSheep::SumQtyAsh, &clsRationSheep::SumConcAsh},
}};

const std::array<Element, 9> kTraces = {{
    {"Co", FeedNutrient::Co, &clsRationSheep::SumQtyCo, &clsRationSheep::SumConcCo},
    {"Cu", FeedNutrient::Cu, &clsRationSheep::SumQtyCu, &clsRationSheep::SumConcCu},
    {"Mo", FeedNutrient::Mo, &clsRationSheep::SumQtyMo, &clsRationSheep::SumConcMo},
    {"Se", FeedNutrient::Se, &clsRationSheep::SumQtySe, &clsRationSheep::SumConcSe},
    {"I", FeedNutrient::I, &clsRationSheep::SumQtyI, &clsRationSheep::SumConcI},
    {"F", FeedNutrient::F, &clsRationSheep::SumQtyF, &clsRationSheep::SumConcF},
    {"Fe", FeedNutrient::Fe, &clsRationSheep::SumQtyFe, &clsRationSheep::SumConcFe},
    {"Mn", FeedNutrient::Mn, &clsRationSheep::SumQtyMn, &clsRationSheep::SumConcMn},
    {"Zn", FeedNutrient::Zn, &clsRationSheep::SumQtyZn, &clsRationSheep::SumConcZn},
}};

const std::array<Element, 3> kVitamins = {{
    {"VitA", FeedNutrient::VitA, &clsRationSheep::SumQtyVitA, &clsRationSheep::SumConcVitA},
    {"VitD", FeedNutrient::VitD, &clsRationSheep::SumQtyVitD, &clsRationSheep::SumConcVitD},
    {"VitE", FeedNutrient::VitE, &clsRationSheep::SumQtyVitE, &clsRationSheep::SumConcVitE},
}};

// For example, "Ca" becomes "CaFeed".
QString feedKey(const char *key) { return QString::fromLatin1(key) + QStringLiteral("Feed"); }

// Takes a key that is already a QString and sets no number format.
Rule ruleQ(const QString &key, Fn fn) { return Rule{key, std::move(fn), QString()}; }

RowTable mineralFeed()
{
    // Group 0 (None) holds the contents and group 1 (NutrientQty) holds the daily amounts; rules
    // are pushed by these fixed indices.
    RowTable t{"GridAddFeedMineral", {{Unit::None, {}}, {Unit::NutrientQty, {}}}, {}};
    for (const Element &e : kMinerals) {
        const FeedNutrient n = e.nutrient;
        t.groups[0].rules.push_back(ruleQ(feedKey(e.key), [n](const Source &s) { return Value(feedValue(s, n)); }));
        // The calcium to phosphorus ratio goes right after P, so the columns read Ca, P, CaP, Mg
        // and so on.
        if (n == FeedNutrient::P)
            t.groups[0].rules.push_back(rule("CaP", [](const Source &s) { return Value(s.feed->CaP()); }));
        t.groups[1].rules.push_back(ruleQ(QString::fromLatin1(e.key), [n](const Source &s) {
            const OptDouble v = feedValue(s, n);
            // Mineral contents are percentages of dry matter. For example, 2 kg at 0.5 gives 0.01
            // kg, written as 10 g.
            return v ? Value(kgToNutrientUnit(s, s.feed->QtyDM() * (*v / 100))) : Leave();
        }));
    }
    return t;
}

RowTable mineralTotal()
{
    RowTable t{"GridAddTotalMineral", {{Unit::None, {}}, {Unit::NutrientQty, {}}}, {}};
    for (const Element &e : kMinerals) {
        const SumFn conc = e.conc, qty = e.qty;
        t.groups[0].rules.push_back(ruleQ(feedKey(e.key), [conc](const Source &s) { return Value((s.ration->*conc)()); }));
        if (e.nutrient == FeedNutrient::P)
            t.groups[0].rules.push_back(sum("CaP", &clsRationSheep::SumCaP));
        t.groups[1].rules.push_back(ruleQ(QString::fromLatin1(e.key), [qty](const Source &s) {
            return Value(gramToNutrientUnit(s, (s.ration->*qty)()));
        }));
    }
    return t;
}

RowTable traceFeed()
{
    RowTable t{"GridAddFeedOligo", {{Unit::None, {}}, {Unit::NutrientQty, {}}}, {}};
    for (const Element &e : kTraces) {
        const FeedNutrient n = e.nutrient;
        t.groups[0].rules.push_back(ruleQ(feedKey(e.key), [n](const Source &s) { return Value(feedValue(s, n)); }));
        t.groups[1].rules.push_back(ruleQ(QString::fromLatin1(e.key), [n](const Source &s) {
            const OptDouble v = feedValue(s, n);
            // A trace content times kilograms of dry matter is treated as milligrams. For example,
            // 2 kg at 10 gives 20 mg, which becomes ounces under US.
            return v ? Value(mgToNutrientUnit(s, s.feed->QtyDM() * *v)) : Leave();
        }));
    }
    return t;
}

RowTable traceTotal()
{
    RowTable t{"GridAddTotalOligo", {{Unit::None, {}}, {Unit::NutrientQty, {}}}, {}};
    for (const Element &e : kTraces) {
        const SumFn conc = e.conc, qty = e.qty;
        t.groups[0].rules.push_back(ruleQ(feedKey(e.key), [conc](const Source &s) { return Value((s.ration->*conc)()); }));
        t.groups[1].rules.push_back(ruleQ(QString::fromLatin1(e.key), [qty](const Source &s) {
            // The ration's trace sums are already milligrams and are converted only under US.
            return Value(mgToNutrientUnit(s, (s.ration->*qty)()));
        }));
    }
    return t;
}

// Vitamin amounts are IU per day in both systems; only the per-kilogram
// contents follow the feed-quantity setting.
RowTable vitaminFeed()
{
    // Group 0 (None) holds the daily amounts and group 1 (FeedQty) the per-kilogram contents.
    RowTable t{"GridAddFeedVitamin", {{Unit::None, {}}, {Unit::FeedQty, {}}}, {}};
    for (const Element &e : kVitamins) {
        const FeedNutrient n = e.nutrient;
        t.groups[0].rules.push_back(ruleQ(QString::fromLatin1(e.key), [n](const Source &s) {
            const OptDouble v = feedValue(s, n);
            // For example, 2 kg DM at 3000 per kg gives 6000, with no unit conversion.
            return v ? Value(s.feed->QtyDM() * *v) : Leave();
        }));
        t.groups[1].rules.push_back(
            ruleQ(feedKey(e.key), [n](const Source &s) { return Value(perKgToFeedUnit(s, feedValue(s, n))); }));
    }
    return t;
}

RowTable vitaminTotal()
{
    RowTable t{"GridAddTotalVitamin", {{Unit::None, {}}, {Unit::FeedQty, {}}}, {}};
    for (const Element &e : kVitamins) {
        const SumFn conc = e.conc, qty = e.qty;
        // The ration's vitamin amounts are written unconverted, and only the concentrations follow
        // the setting.
        t.groups[0].rules.push_back(ruleQ(QString::fromLatin1(e.key), [qty](const Source &s) { return Value((s.ration->*qty)()); }));
        t.groups[1].rules.push_back(ruleQ(feedKey(e.key), [conc](const Source &s) {
            return Value(perKgToFeedUnit(s, (s.ration->*conc)()));
        }));
    }
    return t;
}

// --- Requirement-level rows -------------------------------------------------

// One level row: for each element, the concentration columns first (whatever
// the unit setting), then the amounts by the nutrient setting.
//   concentration = level amount / intake x scale, intake in kg x intakeFactor
struct LevelSpec
{
    // The table's name, reported with the writer's failures.
    const char *procedure;
    // Passed to AnimalFigures::Level, which accepts only 0 to 3.
    qint16 level;
    // Element names in writing order. Each is turned into a nutrient index by
    // clsNRCSheep::LevelNutrient.
    std::vector<const char *> elements;
    double intakeFactor;   // 1000 for minerals (intake in g), 1 otherwise
    double scale;          // 100 for minerals (per cent), 1 otherwise
    // Converts the level amounts for the amount group.
    OptDouble (*toUnit)(const Source &, const OptDouble &);
    Unit unit;             // the setting the amounts follow
    // Columns marked "_" on this row.
    QStringList underscores;
};

RowTable levelRow(const LevelSpec &def)
{
    // Group 0 holds the concentrations whatever the setting; group 1 holds the amounts and follows
    // def.unit.
    RowTable t{QString::fromLatin1(def.procedure), {{Unit::None, {}}, {def.unit, {}}}, def.underscores};
    for (const char *el : def.elements) {
        const QString name = QString::fromLatin1(el);
        // Any index outside 0 to LevelNutrientCount − 1 gives empty cells through Level's range
        // check.
        const int nutrient = clsNRCSheep::LevelNutrient(name);
        const qint16 lvl = def.level;
        const double factor = def.intakeFactor, scale = def.scale;
        auto toUnit = def.toUnit;
        // Everything is captured by value, because the closures outlive this loop and the
        // LevelSpec.
        t.groups[0].rules.push_back(ruleQ(name + QStringLiteral("Feed"), [=](const Source &s) {
            // Minerals: grams over grams of intake, then per cent.
            OptDouble intake = dmiAdj(s);
            // Only whether the factor differs from 1 matters here; the conversion itself is always
            // kilograms to grams. For example, Ca at 8 g over 1.6 kg, that is 1600 g, gives 0.005,
            // which is scaled to 0.5 per cent.
            if (factor != 1)
                intake = kUnits.cvKgToGram(intake);
            OptDouble q = quot(level(s, nutrient, lvl), intake);
            // The scale is applied only when the quotient exists, so an empty result stays empty.
            if (q && scale != 1)
                q = *q * scale;
            return Value(q);
        }));
        // Amounts go through the spec's converter, so the group's setting decides grams,
        // milligrams, ounces or per pound.
        t.groups[1].rules.push_back(ruleQ(name, [=](const Source &s) { return Value(toUnit(s, level(s, nutrient, lvl))); }));
    }
    return t;
}

// Named functions with the exact signature that LevelSpec::toUnit stores, so their addresses can
// go into the spec.
OptDouble gramsOrOunces(const Source &s, const OptDouble &v) { return gramToNutrientUnit(s, v); }
OptDouble mgOrOunces(const Source &s, const OptDouble &v) { return mgToNutrientUnit(s, v); }
OptDouble perKgOrPerLb(const Source &s, const OptDouble &v) { return perKgToFeedUnit(s, v); }

// Columns that these tabs' level rows mark "_" unless a level spec replaces or extends the list.
const QStringList kMineralMarks = {"CaP", "Cl", "ClFeed", "Ash", "AshFeed"};
const QStringList kTraceMarks = {"Mo", "MoFeed", "F", "FFeed"};
const QStringList kVitaminMarks = {"VitA", "VitAFeed", "VitE", "VitEFeed"};

LevelSpec mineralLevel(const char *proc, qint16 lvl)
{
    // The toxic row drops P and Na, and its own list of marks replaces the default one, covering
    // those columns as well.
    const bool toxic = lvl == clsNRCSheep::LevelToxic;
    LevelSpec s{proc, lvl, {}, 1000, 100, &gramsOrOunces, Unit::NutrientQty, kMineralMarks};
    // Phosphorus and sodium have no toxic level.
    s.elements = toxic ? std::vector<const char *>{"Ca", "Mg", "K", "S"}
                       : std::vector<const char *>{"Ca", "P", "Mg", "K", "S", "Na"};
    if (toxic)
        s.underscores = QStringList{"P", "PFeed", "CaP", "Cl", "ClFeed", "Na", "NaFeed", "Ash", "AshFeed"};
    return s;
}

LevelSpec traceLevel(const char *proc, qint16 lvl)
{
    LevelSpec s{proc, lvl, {}, 1, 1, &mgOrOunces, Unit::NutrientQty, kTraceMarks};
    // The maximum row adds the iron columns to the default marks. The toxic row has all nine
    // elements and no marks. Other levels keep the molybdenum and fluorine marks.
    switch (lvl) {
    case clsNRCSheep::LevelMax:   // iron has no maximum
        s.elements = {"Cu", "Se", "I", "Co", "Mn", "Zn"};
        s.underscores << "Fe" << "FeFeed";
        break;
    case clsNRCSheep::LevelToxic: // molybdenum and fluorine show here only
        s.elements = {"Cu", "Mo", "Se", "I", "F", "Fe", "Co", "Mn", "Zn"};
        s.underscores.clear();
        break;
    default:
        s.elements = {"Cu", "Se", "I", "Fe", "Co", "Mn", "Zn"};
    }
    return s;
}

LevelSpec vitaminLevel(const char *proc, qint16 lvl)
{
    // Vitamins A and E have one value at every level: shown on the ideal row only.
    const bool req = lvl == clsNRCSheep::LevelReq;
    // Only the requirement row writes A and E, so it marks nothing; the other rows write D alone
    // and mark the A and E columns.
    LevelSpec s{proc, lvl, {}, 1, 1, &perKgOrPerLb, Unit::FeedQty, req ? QStringList() : kVitaminMarks};
    s.elements = req ? std::vector<const char *>{"VitA", "VitD", "VitE"} : std::vector<const char *>{"VitD"};
    return s;
}

// Vitamin level amounts are IU per day in both systems and come first; the
// per-kilogram levels follow the feed-quantity setting.
RowTable vitaminLevelRow(const LevelSpec &def)
{
    // Group 0 (None) holds the daily amounts, unconverted; group 1 (FeedQty) holds the level
    // divided by intake.
    RowTable t{QString::fromLatin1(def.procedure), {{Unit::None, {}}, {Unit::FeedQty, {}}}, def.underscores};
    for (const char *el : def.elements) {
        const QString name = QString::fromLatin1(el);
        const int nutrient = clsNRCSheep::LevelNutrient(name);
        const qint16 lvl = def.level;
        t.groups[0].rules.push_back(ruleQ(name, [=](const Source &s) { return Value(level(s, nutrient, lvl)); }));
        t.groups[1].rules.push_back(ruleQ(name + QStringLiteral("Feed"), [=](const Source &s) {
            // For example, 1500 over 1.5 kg gives 1000 per kg, and the value is converted per
            // pound under US. It is empty when the intake is 0.
            return Value(perKgToFeedUnit(s, quot(level(s, nutrient, lvl), dmiAdj(s))));
        }));
    }
    return t;
}

struct Key
{
    qint16 tab;
    RowKind kind;
    // Orders keys by tab first, then by row kind, as std::map needs.
    bool operator<(const Key &o) const { return tab != o.tab ? tab < o.tab : int(kind) < int(o.kind); }
};

std::map<Key, RowTable> makeTables()
{
    using K = RowKind;
    // Tabs 1 to 3 have no minimum, maximum or toxic row, and tab 6 has no toxic row; those pairs
    // stay out of the map, so Find returns nullptr for them.
    std::map<Key, RowTable> m;
    m[{1, K::Feed}] = mainFeed();
    m[{1, K::Total}] = mainTotal();
    m[{1, K::Req}] = mainReq();
    m[{2, K::Feed}] = energyFeed();
    m[{2, K::Total}] = energyTotal();
    m[{2, K::Req}] = energyReq();
    m[{3, K::Feed}] = proteinFeed();
    m[{3, K::Total}] = proteinTotal();
    m[{3, K::Req}] = proteinReq();
    m[{4, K::Feed}] = mineralFeed();
    m[{4, K::Total}] = mineralTotal();
    m[{4, K::Minimum}] = levelRow(mineralLevel("GridAddMinimumMineral", clsNRCSheep::LevelMin));
    m[{4, K::Req}] = levelRow(mineralLevel("GridAddReqMineral", clsNRCSheep::LevelReq));
    m[{4, K::Maximum}] = levelRow(mineralLevel("GridAddMaximumMineral", clsNRCSheep::LevelMax));
    m[{4, K::Toxic}] = levelRow(mineralLevel("GridAddToxicMineral", clsNRCSheep::LevelToxic));
    m[{5, K::Feed}] = traceFeed();
    m[{5, K::Total}] = traceTotal();
    m[{5, K::Minimum}] = levelRow(traceLevel("GridAddMinimumOligo", clsNRCSheep::LevelMin));
    m[{5, K::Req}] = levelRow(traceLevel("GridAddReqOligo", clsNRCSheep::LevelReq));
    m[{5, K::Maximum}] = levelRow(traceLevel("GridAddMaximumOligo", clsNRCSheep::LevelMax));
    m[{5, K::Toxic}] = levelRow(traceLevel("GridAddToxicOligo", clsNRCSheep::LevelToxic));
    m[{6, K::Feed}] = vitaminFeed();
    m[{6, K::Total}] = vitaminTotal();
    m[{6, K::Minimum}] = vitaminLevelRow(vitaminLevel("GridAddMinimumVitamin", clsNRCSheep::LevelMin));
    m[{6, K::Req}] = vitaminLevelRow(vitaminLevel("GridAddReqVitamin", clsNRCSheep::LevelReq));
    m[{6, K::Maximum}] = vitaminLevelRow(vitaminLevel("GridAddMaximumVitamin", clsNRCSheep::LevelMax));
    return m;
}

} // namespace

const RowTable *Find(qint16 tab, RowKind kind)
{
    // Built on the first call only. The map is never changed afterwards, so pointers into it stay
    // valid.
    static const std::map<Key, RowTable> tables = makeTables();
    // Looked up for every row: a table by tab and kind.
    static const auto byTab = [] {
        // Indexed by tab, then row kind; tab index 0 is unused. The array starts zeroed, so a pair
        // with no table reads as nullptr.
        std::array<std::array<const RowTable *, 6>, 7> t{};
        for (const auto &entry : tables)
            t[size_t(entry.first.tab)][size_t(entry.first.kind)] = &entry.second;
        return t;
    }();
    // The bounds are checked before indexing: tabs 1 to 6 and the six row kinds.
    if (tab < 1 || tab > 6 || int(kind) < 0 || int(kind) > 5)
        return nullptr;
    return byTab[size_t(tab)][size_t(kind)];
}

} // namespace ResultsRowTables
