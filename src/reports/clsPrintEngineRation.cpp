// The ration report's tables: Rpt_RationHeader (the animal, the intake, the
// ration's supply of every nutrient and the animal's requirement levels) and
// Rpt_RationDetail (one line per feed). Numbers go in unrounded, in the units
// chosen in the options, with the language and unit settings in the header
// row for the template's labels. Text columns follow the user's locale (the
// default locale, which is the system's); a date under the bare C locale
// takes the form of the interface language.
#include <QDateTime>
#include <QLocale>
#include <QVariant>

#include "feeds/clsFeedSheep.h"
#include "formulation/clsNRCSheep.h"
#include "formulation/clsRationSheep.h"
#include "foundation/RowSet.h"
#include "platform/DateLocale.h"
#include "platform/Failure.h"
#include "platform/VbFormat.h"
#include "reports/clsPrintEngine.h"

namespace {

const QString kMetric = QStringLiteral("Metric");
const QString kUS = QStringLiteral("US");

// How a nutrient column follows the nutrient unit setting.
enum class Group
{
    Same,   // Mcal/d, IU/d, ratios, per cent: the same in both systems
    Gram,   // g/d, ounces per day under US
    Milli,  // mg/d, ounces per day under US
};

struct SupplyColumn
{
    const char *column;
    OptDouble (clsRationSheep::*sum)() const;
    Group group;
};

// In the order written.
const SupplyColumn kSupplyColumns[] = {
    {"SumDE", &clsRationSheep::SumQtyDE, Group::Same},
    {"SumEM", &clsRationSheep::SumQtyEM, Group::Same},
    {"SumVitA", &clsRationSheep::SumQtyVitA, Group::Same},
    {"SumVitD", &clsRationSheep::SumQtyVitD, Group::Same},
    {"SumVitE", &clsRationSheep::SumQtyVitE, Group::Same},
    {"SumCaP", &clsRationSheep::SumCaP, Group::Same},
    {"SumStarch", &clsRationSheep::SumConcStarch, Group::Same},
    {"SumTDN", &clsRationSheep::SumQtyTDN, Group::Gram},
    {"SumADF", &clsRationSheep::SumQtyADF, Group::Gram},
    {"SumNDF", &clsRationSheep::SumQtyNDF, Group::Gram},
    {"SumLi", &clsRationSheep::SumQtyLi, Group::Gram},
    {"SumFat", &clsRationSheep::SumQtyFat, Group::Gram},
    {"SumCP", &clsRationSheep::SumQtyCP, Group::Gram},
    {"SumDP", &clsRationSheep::SumQtyDP, Group::Gram},
    {"SumCa", &clsRationSheep::SumQtyCa, Group::Gram},
    {"SumP", &clsRationSheep::SumQtyP, Group::Gram},
    {"SumMg", &clsRationSheep::SumQtyMg, Group::Gram},
    {"SumK", &clsRationSheep::SumQtyK, Group::Gram},
    {"SumS", &clsRationSheep::SumQtyS, Group::Gram},
    {"SumCl", &clsRationSheep::SumQtyCl, Group::Gram},
    {"SumNa", &clsRationSheep::SumQtyNa, Group::Gram},
    {"SumAsh", &clsRationSheep::SumQtyAsh, Group::Gram},
    {"SumCo", &clsRationSheep::SumQtyCo, Group::Milli},
    {"SumCu", &clsRationSheep::SumQtyCu, Group::Milli},
    {"SumMo", &clsRationSheep::SumQtyMo, Group::Milli},
    {"SumSe", &clsRationSheep::SumQtySe, Group::Milli},
    {"SumI", &clsRationSheep::SumQtyI, Group::Milli},
    {"SumF", &clsRationSheep::SumQtyF, Group::Milli},
    {"SumFe", &clsRationSheep::SumQtyFe, Group::Milli},
    {"SumMn", &clsRationSheep::SumQtyMn, Group::Milli},
    {"SumZn", &clsRationSheep::SumQtyZn, Group::Milli},
};

// A requirement column: a nutrient's level (0 minimum, 1 requirement,
// 2 maximum, 3 toxic), or one of the energy and protein requirements.
struct ReqColumn
{
    const char *column;
    const char *nutrient;  // a level getter's name, or DE, EAdj, PAdj
    qint16 level;
    Group group;
};

// In the order written. Only the levels a nutrient has get a column.
const ReqColumn kReqColumns[] = {
    {"ReqDE", "DE", 1, Group::Same},
    {"ReqEM", "EAdj", 1, Group::Same},
    {"ReqVitDMin", "VitD", 0, Group::Same},
    {"ReqVitA", "VitA", 1, Group::Same},
    {"ReqVitD", "VitD", 1, Group::Same},
    {"ReqVitE", "VitE", 1, Group::Same},
    {"ReqVitDMax", "VitD", 2, Group::Same},
    {"ReqCP", "PAdj", 1, Group::Gram},
    {"ReqCaMin", "Ca", 0, Group::Gram},
    {"ReqPMin", "P", 0, Group::Gram},
    {"ReqMgMin", "Mg", 0, Group::Gram},
    {"ReqKMin", "K", 0, Group::Gram},
    {"ReqSMin", "S", 0, Group::Gram},
    {"ReqNaMin", "Na", 0, Group::Gram},
    {"ReqCa", "Ca", 1, Group::Gram},
    {"ReqP", "P", 1, Group::Gram},
    {"ReqMg", "Mg", 1, Group::Gram},
    {"ReqK", "K", 1, Group::Gram},
    {"ReqS", "S", 1, Group::Gram},
    {"ReqNa", "Na", 1, Group::Gram},
    {"ReqCaMax", "Ca", 2, Group::Gram},
    {"ReqPMax", "P", 2, Group::Gram},
    {"ReqMgMax", "Mg", 2, Group::Gram},
    {"ReqKMax", "K", 2, Group::Gram},
    {"ReqSMax", "S", 2, Group::Gram},
    {"ReqNaMax", "Na", 2, Group::Gram},
    {"ReqCaTox", "Ca", 3, Group::Gram},
    {"ReqMgTox", "Mg", 3, Group::Gram},
    {"ReqKTox", "K", 3, Group::Gram},
    {"ReqSTox", "S", 3, Group::Gram},
    {"ReqCoMin", "Co", 0, Group::Milli},
    {"ReqCuMin", "Cu", 0, Group::Milli},
    {"ReqSeMin", "Se", 0, Group::Milli},
    {"ReqIMin", "I", 0, Group::Milli},
    {"ReqFeMin", "Fe", 0, Group::Milli},
    {"ReqMnMin", "Mn", 0, Group::Milli},
    {"ReqZnMin", "Zn", 0, Group::Milli},
    {"ReqCo", "Co", 1, Group::Milli},
    {"ReqCu", "Cu", 1, Group::Milli},
    {"ReqSe", "Se", 1, Group::Milli},
    {"ReqI", "I", 1, Group::Milli},
    {"ReqFe", "Fe", 1, Group::Milli},
    {"ReqMn", "Mn", 1, Group::Milli},
    {"ReqZn", "Zn", 1, Group::Milli},
    {"ReqCoMax", "Co", 2, Group::Milli},
    {"ReqCuMax", "Cu", 2, Group::Milli},
    {"ReqSeMax", "Se", 2, Group::Milli},
    {"ReqIMax", "I", 2, Group::Milli},
    {"ReqMnMax", "Mn", 2, Group::Milli},
    {"ReqZnMax", "Zn", 2, Group::Milli},
    {"ReqCoTox", "Co", 3, Group::Milli},
    {"ReqCuTox", "Cu", 3, Group::Milli},
    {"ReqMoTox", "Mo", 3, Group::Milli},
    {"ReqSeTox", "Se", 3, Group::Milli},
    {"ReqITox", "I", 3, Group::Milli},
    {"ReqFTox", "F", 3, Group::Milli},
    {"ReqFeTox", "Fe", 3, Group::Milli},
    {"ReqMnTox", "Mn", 3, Group::Milli},
    {"ReqZnTox", "Zn", 3, Group::Milli},
};

// The energy and protein requirements, which are no level getters: DE as the
// requirement table gives it, EM and CP adjusted.
struct WholeRequirement
{
    const char *name;
    OptDouble (clsNRCSheep::*get)() const;
};
const WholeRequirement kWholeRequirements[] = {
    {"DE", &clsNRCSheep::DE},
    {"EAdj", &clsNRCSheep::EAdj},
    {"PAdj", &clsNRCSheep::PAdj},
};

OptDouble requirement(const clsNRCSheep &animal, const ReqColumn &c)
{
    for (const WholeRequirement &w : kWholeRequirements)
        if (qstrcmp(w.name, c.nutrient) == 0)
            return (animal.*w.get)();
    return animal.Level(QString::fromLatin1(c.nutrient), c.level);
}

QVariant value(const OptDouble &v) { return v ? QVariant(*v) : QVariant(); }

// The as-fed quantity of a feed, absent when it has no dry matter (the
// quantity cannot be worked out, and no division is attempted).
OptDouble asFed(const clsFeedSheep &feed)
{
    if (feed.DMPerc() == 0)
        return std::nullopt;
    return feed.QtyTQS();
}

// The ration's as-fed total, absent when any feed has no dry matter.
OptDouble asFedTotal(const clsRationSheep &ration)
{
    for (const auto *dict : {&ration.FixFeeds(), &ration.FltFeeds()})
        for (const auto &kv : **dict)
            if (kv.second && kv.second->DMPerc() == 0)
                return std::nullopt;
    return ration.SumQtyTQS();
}

} // namespace

void clsPrintEngine::LoadReportRationHeader()
{
    const clsRationSheep &r = ration();
    const auto animalPtr = r.Animal();
    if (!animalPtr)
        throw Failure(FailureCode::InvalidCall, QStringLiteral("The ration has no animal."));
    const clsNRCSheep &animal = *animalPtr;

    m_db.QryExecuteOrThrow(QStringLiteral("DELETE Rpt_RationHeader.* FROM Rpt_RationHeader;"));
    RowSet rs = m_db.GetRecordsetOrThrow(QStringLiteral("SELECT Rpt_RationHeader.* FROM Rpt_RationHeader;"), false);
    rs.AddNew();

    const QString unitWeight = m_global.UnitAnimalWeight();
    const QString unitFeed = m_global.UnitFeedQty();
    rs.SetText(QStringLiteral("Language"), m_global.Language());
    rs.SetText(QStringLiteral("UnitAnimalWeight"), unitWeight);
    rs.SetText(QStringLiteral("UnitFeedQty"), unitFeed);
    rs.SetText(QStringLiteral("UnitNutrientQty"), m_global.UnitNutrientQty());
    rs.SetText(QStringLiteral("RationName"), r.RationNameWithoutExtension());
    rs.SetText(QStringLiteral("Animal"), animal.AnimalLabel(animal.AnimalID()));
    rs.SetText(QStringLiteral("Stage"), animal.StageLabel(animal.StageID()));
    // No weight gives no share of it (rather than a division by zero).
    rs.SetValue(QStringLiteral("PercBodyWeight"),
                animal.Weight() != 0 ? QVariant(VbFormat::Format(r.Intake() / animal.Weight() * 100, QStringLiteral("0.0"), QLocale()))
                                     : QVariant());
    rs.SetValue(QStringLiteral("AdjusterDMI"), int(m_global.Adjuster(QStringLiteral("DMI"), animal.AnimalID(), animal.StageID())));
    rs.SetValue(QStringLiteral("AdjusterE"), int(m_global.Adjuster(QStringLiteral("E"), animal.AnimalID(), animal.StageID())));
    rs.SetValue(QStringLiteral("AdjusterP"), int(m_global.Adjuster(QStringLiteral("P"), animal.AnimalID(), animal.StageID())));

    const OptDouble adg = VbFormat::TryParse(animal.ADG());
    auto text = [](const OptDouble &v, const char *pattern) {
        return v ? QVariant(VbFormat::Format(*v, QString::fromLatin1(pattern), QLocale())) : QVariant();
    };
    if (unitWeight == kMetric) {
        rs.SetValue(QStringLiteral("Weight"), text(animal.Weight(), "0"));
        rs.SetValue(QStringLiteral("ADG"), text(adg, "0.0"));
    } else if (unitWeight == kUS) {
        rs.SetValue(QStringLiteral("Weight"), text(m_units.cvKgToLb(animal.Weight()), "0"));
        rs.SetValue(QStringLiteral("ADG"), text(m_units.cvGramToOnce(adg), "0.0"));
    }

    const OptDouble intake = r.Intake();
    const OptDouble intakeTQS = asFedTotal(r);
    const OptDouble dmi = animal.DMIAdj();
    if (unitFeed == kMetric) {
        rs.SetValue(QStringLiteral("Intake"), value(intake));
        rs.SetValue(QStringLiteral("IntakeTQS"), value(intakeTQS));
        rs.SetValue(QStringLiteral("DMI"), value(dmi));
    } else if (unitFeed == kUS) {
        rs.SetValue(QStringLiteral("Intake"), value(m_units.cvKgToLb(intake)));
        rs.SetValue(QStringLiteral("IntakeTQS"), value(m_units.cvKgToLb(intakeTQS)));
        rs.SetValue(QStringLiteral("DMI"), value(m_units.cvKgToLb(dmi)));
    }

    LoadReportRationHeaderSupply(rs);
    LoadReportRationHeaderReq(rs);
    rs.UpdateBatch();
    if (rs.IsOpen())
        rs.Close();
}

namespace {

// The value of a nutrient column in the unit system chosen; false when the
// system is neither Metric nor US (the column then stays null).
bool converted(const clsUnits &units, const QString &system, Group group, const OptDouble &v, QVariant *out)
{
    if (group == Group::Same) {
        *out = value(v);
        return true;
    }
    if (system == kMetric) {
        *out = value(v);
        return true;
    }
    if (system == kUS) {
        *out = value(group == Group::Gram ? units.cvGramToOnce(v) : units.cvMgToOnce(v));
        return true;
    }
    return false;
}

} // namespace

void clsPrintEngine::LoadReportRationHeaderSupply(RowSet &rs)
{
    const clsRationSheep &r = ration();
    const QString system = m_global.UnitNutrientQty();
    for (const SupplyColumn &c : kSupplyColumns) {
        QVariant v;
        if (converted(m_units, system, c.group, (r.*c.sum)(), &v))
            rs.SetValue(QString::fromLatin1(c.column), v);
    }
}

void clsPrintEngine::LoadReportRationHeaderReq(RowSet &rs)
{
    const clsNRCSheep &animal = *ration().Animal();
    const QString system = m_global.UnitNutrientQty();
    for (const ReqColumn &c : kReqColumns) {
        QVariant v;
        if (converted(m_units, system, c.group, requirement(animal, c), &v))
            rs.SetValue(QString::fromLatin1(c.column), v);
    }
}

void clsPrintEngine::LoadReportRationDetail()
{
    const clsRationSheep &r = ration();
    m_db.QryExecuteOrThrow(QStringLiteral("DELETE Rpt_RationDetail.* FROM Rpt_RationDetail;"));
    RowSet rs = m_db.GetRecordsetOrThrow(QStringLiteral("SELECT Rpt_RationDetail.* FROM Rpt_RationDetail;"), false);
    // The settings every line is written in, read once.
    const QString language = m_global.Language();
    const QString system = m_global.UnitFeedQty();
    // Fixed feeds first, then floating feeds, each in its dictionary's order.
    for (const auto *dict : {&r.FixFeeds(), &r.FltFeeds()})
        for (const auto &kv : **dict)
            if (kv.second)
                LoadDetail(rs, *kv.second, language, system);
    if (rs.IsOpen())
        rs.Close();
}

void clsPrintEngine::LoadDetail(RowSet &rs, const clsFeedSheep &feed, const QString &language, const QString &system)
{
    rs.AddNew();
    rs.SetText(QStringLiteral("Desc"), feed.Descs(language));
    rs.SetValue(QStringLiteral("PropIntake"), feed.PropIntake());
    rs.SetValue(QStringLiteral("DMPerc"), feed.DMPerc());
    rs.SetValue(QStringLiteral("FeedType"), feed.FeedType());
    const QDate created = feed.DateCreated().date();
    rs.SetValue(QStringLiteral("DateCreated"),
                created.isValid() ? QVariant(DateLocale::For(QLocale(), language).toString(created, QLocale::ShortFormat))
                                  : QVariant());

    const OptDouble tqs = asFed(feed);
    const OptDouble cost = tqs ? OptDouble(*tqs * feed.Cost().toDouble()) : std::nullopt;
    const OptDouble refusal = tqs ? OptDouble(*tqs * (feed.Refusal() / 100.0)) : std::nullopt;
    const OptDouble refusalAdj = tqs ? OptDouble(*tqs + *tqs * (feed.Refusal() / 100.0)) : std::nullopt;
    rs.SetValue(QStringLiteral("Cost"), value(cost));

    if (system == kMetric) {
        rs.SetValue(QStringLiteral("QtyDM"), feed.QtyDM());
        rs.SetValue(QStringLiteral("Refusal"), value(refusal));
        rs.SetValue(QStringLiteral("RefusalAdj"), value(refusalAdj));
    } else if (system == kUS) {
        rs.SetValue(QStringLiteral("QtyDM"), value(m_units.cvKgToLb(feed.QtyDM())));
        rs.SetValue(QStringLiteral("Refusal"), value(m_units.cvKgToLb(refusal)));
        rs.SetValue(QStringLiteral("RefusalAdj"), value(m_units.cvKgToLb(refusalAdj)));
    }
    rs.UpdateBatch();
}
