/*
 * Works out a sheep ration's nutrient sums on every read by walking its fixed feeds and then its
 * floating feeds. Small helpers turn each feed's nutrient value into a term: either weighted by
 * the feed's share of the intake, or scaled by its daily dry matter. Optional terms add up so a
 * sum stays absent until some feed supplies a value, while the floating-only sums count an absent
 * value as 0. The feed dictionaries and the animal record are created on first read and kept, so
 * every sum sees the feeds set most recently. Macro-made wrappers forward each named nutrient to
 * the same helpers.
 */
#include "formulation/clsRationSheep.h"

#include "feeds/clsFeedSheep.h"
#include "formulation/clsNRCSheep.h"
#include "platform/Failure.h"

namespace {

using FN = FeedNutrient;

// Concentration term: the feed's value weighted by its share of the dry-matter intake; for
// example, 12 % CP at PropIntake 0.25 adds 3 to the ration's % CP.
inline OptDouble conc(const clsFeedSheep &f, FN n)
{
    const OptDouble v = f.Nutrient(n);
    if (!v)
        return std::nullopt;
    return *v * f.PropIntake();
}

// Per-cent of dry matter to grams per day.
inline OptDouble qtyPercent(const clsFeedSheep &f, FN n)
{
    const OptDouble v = f.Nutrient(n);
    if (!v)
        return std::nullopt;
    // The value is a per-cent of dry matter and QtyDM is in kg, so 15 % of 2 kg gives 0.15 x 2000
    // = 300 g.
    return (*v / 100) * (f.QtyDM() * 1000);
}

// Per kilogram of dry matter to the daily amount.
inline OptDouble qtyPerKg(const clsFeedSheep &f, FN n)
{
    const OptDouble v = f.Nutrient(n);
    if (!v)
        return std::nullopt;
    // Per-kilogram values scale straight by kg DM: 2.5 Mcal/kg over 1.6 kg gives 4 Mcal.
    return *v * f.QtyDM();
}

// Lets an absent value take part in plain arithmetic as 0.
inline double orZero(const OptDouble &v) { return v ? *v : 0.0; }

Failure divisionByZero()
{
    return Failure(11, QStringLiteral("Division by zero"), QStringLiteral("clsRationSheep"));
}

} // namespace

QString clsRationSheep::NameWithoutExtension(const QString &name)
{
    // The dot is part of the match, so "x.RVR" gives "x" while "xrvr" stays whole.
    const QString extension = QLatin1Char('.') + FileSuffix;
    return name.endsWith(extension, Qt::CaseInsensitive) ? name.chopped(extension.size()) : name;
}

clsRationSheep::clsRationSheep() = default;

clsRationSheep::~clsRationSheep()
{
    m_fixFeeds.reset();
    m_fltFeeds.reset();
    m_animal.reset();
}

clsRationSheep::AnimalPtr clsRationSheep::Animal() const
{
    // A new ration stands for an animal of its own; it is made on first read
    // since the engine replaces it at once.
    if (!m_animalSet) {
        m_animal = std::make_shared<clsNRCSheep>();
        // The flag, not a null pointer, marks the animal as chosen, so a later setAnimal(nullptr)
        // reads back as none instead of creating a new record.
        m_animalSet = true;
    }
    return m_animal;
}

void clsRationSheep::setAnimal(AnimalPtr animal)
{
    m_animal = std::move(animal);
    m_animalSet = true;
}

const clsRationSheep::FeedDictPtr &clsRationSheep::FltFeeds() const
{
    // The member is mutable so this const read can create the empty dictionary and keep it; every
    // later read and every sum then shares that one dictionary.
    if (!m_fltFeeds)
        m_fltFeeds = std::make_shared<FeedDict>();
    return m_fltFeeds;
}

const clsRationSheep::FeedDictPtr &clsRationSheep::FixFeeds() const
{
    if (!m_fixFeeds)
        m_fixFeeds = std::make_shared<FeedDict>();
    return m_fixFeeds;
}

qint16 clsRationSheep::FeedCount() const
{
    // Both counts are added in 64 bits so an overflow is caught before the narrowing cast: 30000 +
    // 3000 = 33000 throws instead of wrapping.
    const qint64 n = FixFeeds()->Count() + FltFeeds()->Count();
    if (n > 32767)
        throw Failure::Overflow(QStringLiteral("FeedCount"));
    return qint16(n);
}

OptDouble clsRationSheep::CaP() const
{
    const OptDouble ca = SumQtyCa();
    const OptDouble p = SumQtyP();
    if (ca && p && *p > 0)
        return *ca / *p;
    return std::nullopt;
}

double clsRationSheep::CPDefficiency(double CPReqAboveFix) const
{
    // IntakeAboveFix must be set before the call; at 0 the ratio below has no value, so the call
    // throws.
    if (m_intakeAboveFix == 0)
        throw divisionByZero();
    // Required protein as a fraction of the dry matter above the fixed feeds. Example: 300 g over
    // 2 kg gives 0.15. With forage at PropIntake 0.5 and 10 % CP (0.05) and energy feed at 0.3 and
    // 12 % CP (0.036), the result is 0.064.
    const double t = CPReqAboveFix / (m_intakeAboveFix * 1000);
    const FeedDict &flt = *FltFeeds();
    // The floating dictionary is expected to hold feeds keyed "Forage" and "Energy"; a feed's
    // absent CP counts as 0.
    const clsFeedSheep &f = *flt.Item(QStringLiteral("Forage"));
    const clsFeedSheep &e = *flt.Item(QStringLiteral("Energy"));
    return t - ((f.PropIntake() * orZero(f.CP())) / 100 + (e.PropIntake() * orZero(e.CP())) / 100);
}

// Fixed feeds first, then floating ones, each in insertion order. A feed whose
// term is absent adds nothing; the sum is absent until a feed adds a term.
template <typename Term>
OptDouble clsRationSheep::walk(Term term) const
{
    OptDouble acc;
    for (const FeedDict *d : {FixFeeds().get(), FltFeeds().get()}) {
        for (const auto &entry : *d) {
            // Example: terms absent, 2, absent, 3 give 5, while all terms absent give an absent
            // sum.
            const OptDouble t = term(*entry.second);
            if (t)
                acc = acc ? *acc + *t : *t;
        }
    }
    return acc;
}

template <typename Term>
double clsRationSheep::walkFlt(Term term) const
{
    // Starts from 0, so with no floating feeds these sums give 0, never absent.
    double acc = 0;
    for (const auto &entry : *FltFeeds())
        acc = acc + term(*entry.second);
    return acc;
}

double clsRationSheep::SumQtyEnergyFlt() const
{
    // EM is Mcal per kg DM and QtyDM is in kg: 2.4 x 1.5 = 3.6 Mcal/day.
    return walkFlt([](const clsFeedSheep &f) { return orZero(f.EM()) * f.QtyDM(); });
}

double clsRationSheep::SumQtyProteinFlt() const
{
    // 14 % CP of 1.5 kg DM is 0.14 x 1500 = 210 g.
    return walkFlt([](const clsFeedSheep &f) { return (orZero(f.CP()) / 100) * (f.QtyDM() * 1000); });
}

double clsRationSheep::SumConcProteinFlt() const
{
    // Weighted by the share of the floating intake rather than the whole intake, so the result is
    // the % CP of the floating part alone.
    return walkFlt([](const clsFeedSheep &f) { return orZero(f.CP()) * f.PropFltIntake(); });
}

OptDouble clsRationSheep::SumConc(FeedNutrient n) const
{
    return walk([n](const clsFeedSheep &f) { return conc(f, n); });
}

OptDouble clsRationSheep::SumQty(FeedNutrient n) const
{
    // The unit chooses the conversion. Per-cent of DM goes through qtyPercent. A PercOfCP unit
    // returns SumQtyDP and a PercOfNDF unit returns SumQtyLi, since these need the parent
    // nutrient. The per-kilogram units leave the switch and reach the per-kg walk below.
    switch (feedNutrientInfo(n).unit) {
    case FeedNutrientUnit::PercDM:
        return walk([n](const clsFeedSheep &f) { return qtyPercent(f, n); });
    case FeedNutrientUnit::PercOfCP:
        return SumQtyDP();
    case FeedNutrientUnit::PercOfNDF:
        return SumQtyLi();
    case FeedNutrientUnit::McalPerKgDM:
    case FeedNutrientUnit::MgPerKgDM:
    case FeedNutrientUnit::IUPerKgDM:
        break;
    }
    return walk([n](const clsFeedSheep &f) { return qtyPerKg(f, n); });
}

// Each expansion defines one named concentration sum that forwards to SumConc with the
// FeedNutrient of the same name.
#define RUV_CONC(NAME) \
    OptDouble clsRationSheep::SumConc##NAME() const { return SumConc(FN::NAME); }
RUV_CONC(TDN)
RUV_CONC(DE)
RUV_CONC(EM)
RUV_CONC(ADF)
RUV_CONC(CP)
RUV_CONC(Ca)
RUV_CONC(P)
RUV_CONC(Mg)
RUV_CONC(K)
RUV_CONC(Cl)
RUV_CONC(Na)
RUV_CONC(S)
RUV_CONC(Co)
RUV_CONC(Cu)
RUV_CONC(Mo)
RUV_CONC(Mn)
RUV_CONC(Se)
RUV_CONC(I)
RUV_CONC(Fe)
RUV_CONC(F)
RUV_CONC(Zn)
RUV_CONC(Ash)
RUV_CONC(DP)
RUV_CONC(NDF)
RUV_CONC(Fat)
RUV_CONC(Starch)
RUV_CONC(Li)
RUV_CONC(VitA)
RUV_CONC(VitE)
RUV_CONC(VitD)
#undef RUV_CONC

#define RUV_QTY_PERCENT(NAME)                                                       \
    OptDouble clsRationSheep::SumQty##NAME() const                                  \
    {                                                                               \
        return walk([](const clsFeedSheep &f) { return qtyPercent(f, FN::NAME); }); \
    }
RUV_QTY_PERCENT(TDN)
RUV_QTY_PERCENT(ADF)
RUV_QTY_PERCENT(NDF)
RUV_QTY_PERCENT(CP)
RUV_QTY_PERCENT(Ca)
RUV_QTY_PERCENT(P)
RUV_QTY_PERCENT(Mg)
RUV_QTY_PERCENT(K)
RUV_QTY_PERCENT(Cl)
RUV_QTY_PERCENT(S)
RUV_QTY_PERCENT(Na)
RUV_QTY_PERCENT(Ash)
RUV_QTY_PERCENT(Fat)
#undef RUV_QTY_PERCENT

#define RUV_QTY_PER_KG(NAME)                                                      \
    OptDouble clsRationSheep::SumQty##NAME() const                                \
    {                                                                             \
        return walk([](const clsFeedSheep &f) { return qtyPerKg(f, FN::NAME); }); \
    }
RUV_QTY_PER_KG(DE)
RUV_QTY_PER_KG(EM)
RUV_QTY_PER_KG(VitA)
RUV_QTY_PER_KG(VitD)
RUV_QTY_PER_KG(VitE)
RUV_QTY_PER_KG(Co)
RUV_QTY_PER_KG(Cu)
RUV_QTY_PER_KG(Mo)
RUV_QTY_PER_KG(Se)
RUV_QTY_PER_KG(I)
RUV_QTY_PER_KG(F)
RUV_QTY_PER_KG(Fe)
RUV_QTY_PER_KG(Mn)
RUV_QTY_PER_KG(Zn)
#undef RUV_QTY_PER_KG

OptDouble clsRationSheep::SumCaP() const
{
    const OptDouble ca = SumQtyCa();
    const OptDouble p = SumQtyP();
    // Example: Ca 12 g and P 6 g give 2.
    if (p && *p > 0)
        return orZero(ca) / *p;
    return std::nullopt;
}

OptDouble clsRationSheep::SumQtyDP() const
{
    return walk([](const clsFeedSheep &f) -> OptDouble {
        const OptDouble dp = f.DP();
        if (!dp)
            return std::nullopt;
        // DP is a per-cent of CP, which is itself a per-cent of DM: 60 % of 15 % of 2 kg is 0.6 x
        // 0.15 x 2000 = 180 g.
        return (*dp / 100) * ((orZero(f.CP()) / 100) * (f.QtyDM() * 1000));
    });
}

OptDouble clsRationSheep::SumQtyLi() const
{
    return walk([](const clsFeedSheep &f) -> OptDouble {
        const OptDouble li = f.Li();
        if (!li)
            return std::nullopt;
        // Li is a per-cent of NDF: 10 % of 40 % of 1 kg is 0.1 x 0.4 x 1000 = 40 g.
        return (*li / 100) * ((orZero(f.NDF()) / 100) * (f.QtyDM() * 1000));
    });
}

OptDouble clsRationSheep::SumQtyCost() const
{
    // Cost is per kg as fed, so it multiplies the as-fed quantity, not dry matter; every feed
    // gives a term, so the sum is absent only when there are no feeds.
    return walk([](const clsFeedSheep &f) -> OptDouble { return f.Cost().toDouble() * f.QtyTQS(); });
}

OptDouble clsRationSheep::SumQtyTQS() const
{
    return walk([](const clsFeedSheep &f) -> OptDouble { return f.QtyTQS(); });
}

OptDouble clsRationSheep::SumQtyRefusal() const
{
    // Refusal is a per-cent of what is offered as fed: 10 % of 3 kg is 0.3 kg.
    return walk([](const clsFeedSheep &f) -> OptDouble { return (f.Refusal() / 100.0) * f.QtyTQS(); });
}

OptDouble clsRationSheep::SumQtyDM() const
{
    return walk([](const clsFeedSheep &f) -> OptDouble { return f.QtyDM(); });
}

OptDouble clsRationSheep::SumDMProp() const
{
    return walk([](const clsFeedSheep &f) -> OptDouble { return f.PropIntake(); });
}

// The as-fed total is computed once per call; each feed's as-fed share is
// its PropTQS of that total (an empty total fails in PropTQS).
OptDouble clsRationSheep::asFedShareSum(double (*term)(const clsFeedSheep &, double share)) const
{
    // With no feeds the walk runs no term, so the 0 that stands for an absent total never reaches
    // PropTQS and the sum stays absent.
    const double total = orZero(SumQtyTQS());
    return walk([&](const clsFeedSheep &f) -> OptDouble { return term(f, f.PropTQS(total)); });
}

OptDouble clsRationSheep::SumDMPerc() const
{
    // A mean of DM per-cents weighted by as-fed share: feeds at 50 % and 90 % DM with shares 0.75
    // and 0.25 give 60 %.
    return asFedShareSum([](const clsFeedSheep &f, double share) { return f.DMPerc() * share; });
}

OptDouble clsRationSheep::SumTQSProp() const
{
    return asFedShareSum([](const clsFeedSheep &, double share) { return share; });
}

OptDouble clsRationSheep::SumConcCost() const
{
    return asFedShareSum([](const clsFeedSheep &f, double share) { return f.Cost().toDouble() * share; });
}

OptDouble clsRationSheep::SumConcRefusal() const
{
    return asFedShareSum([](const clsFeedSheep &f, double share) { return f.Refusal() * share; });
}

OptDouble clsRationSheep::SumRefusalAdj() const
{
    // Both parts count as 0 when absent, so 3 kg as fed plus 0.3 kg refused gives 3.3.
    return orZero(SumQtyTQS()) + orZero(SumQtyRefusal());
}
