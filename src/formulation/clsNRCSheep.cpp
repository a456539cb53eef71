/*
 * Looks up one animal's daily requirements and derives nutrient levels from them. Load reads the
 * single row of Static_NRC_Req matching the animal, stage and weight ids. It keeps the intake,
 * energies, protein, Ca, P and vitamin A/E values, and the loaded flag gates every later read. The
 * scaled getters multiply a stored value by a percentage adjuster that clsGlobal returns at each
 * call. Mineral and vitamin levels come from one macro table, RUV_LEVEL_ROWS, which generates both
 * the named accessors and the numbered lookup behind Level and LevelAt. The labels come from fixed
 * English and French tables.
 */
#include "formulation/clsNRCSheep.h"

#include "foundation/ErrorTrap.h"
#include "foundation/clsDataProvider.h"
#include "foundation/clsGlobal.h"
#include "platform/Failure.h"

#include <array>
#include <cstring>

namespace {

// Module name given to every ErrorTrap and Failure raised in this file.
constexpr const char *kModule = "clsNRCSheep";

// Reading a null column as a number.
Failure nullFailure(const QString &what)
{
    // Used wherever a value that must be present is absent: DMI, DMIAdj and the ADG column in
    // Load.
    return Failure(94, QStringLiteral("Invalid use of Null: %1").arg(what), kModule);
}

// One label row: the id is matched exactly; the other two fields are the text returned for each
// language.
struct Label
{
    const char *id;
    const char *english;
    const char *french;
};

constexpr std::array<Label, 3> kAnimalLabels = {{
    {"Ewe", "Ewe", "Brebis"},
    {"EweLamb", "Ewe Lamb", "Agnelle"},
    {"Lamb", "Lamb", "Agneau"},
}};

// "LateGest130" is looked up under "LateGest130|EweLamb" for ewe lambs.
constexpr std::array<Label, 18> kStageLabels = {{
    {"Maint", "Maintenance", "A l'entretien"},
    {"Flush", "Flushing (2 weeks prebreeding and first 3 weeks of breeding)",
     "Flushing (2 sem. avant l'accouplement et 2 sem. après)"},
    {"EarlyGest", "First 15 weeks gestation", "Premières 15 semaines de gestation"},
    {"LateGest130", "Last 4 weeks gestation (130-150% lambing rate expected)",
     "Dernières 4 semaines de gestation (taux de prolificité prévu 130-150%)"},
    {"LateGest130|EweLamb", "Last 4 weeks gestation (130-175% lambing rate expected)",
     "Dernières 4 semaines de gestation (taux de prolificité prévu 130-175%)"},
    {"LateGest180", "Last 4 weeks gestation (180-225% lambing rate expected)",
     "Dernières 4 semaines de gestation (taux de prolificité prévu 180-225%)"},
    {"EarlyLactSingle", "First 6-8 weeks lactation suckling singles",
     "Premières 6-8 semaines de lactation nourrissant des simples"},
    {"EarlyLactTwin", "First 6-8 weeks lactation suckling twins",
     "Premières 6-8 semaines de lactation nourrissant des jumeaux"},
    {"LateLactSingle", "Last 4-6 weeks lactation suckling singles",
     "Dernières 4-6 semaines de lactation nourrissant des agneaux simples"},
    {"LateLactTwin", "Last 4-6 weeks lactation suckling twins",
     "Dernières 4-6 semaines de lactation nourrissant des jumeaux"},
    {"LateGest100", "Last 4 weeks gestation (100-120% lambing rate expected)",
     "Dernières 4 semaines de gestation (taux de prolificité prévu 100-120%)"},
    {"LactSingle", "First 6-8 weeks lactation suckling singles (wean by 8 weeks)",
     "Premières 6-8 semaines de lactation nourrissant des simples (sev.à 8 sem.)"},
    {"LactTwin", "First 6-8 weeks lactation suckling twins (wean by 8 weeks)",
     "Premières 6-8 semaines de lactation nourrissant des jumeaux (sev.à 8 sem.)"},
    {"ModerateGrowth", "Early weaned - moderate growth potential",
     "Fraîchement sevré à potentiel de croissance modéré"},
    {"RapidGrowth", "Early weaned - rapid growth potential", "Fraîchement sevré à potentiel de croissance élevé"},
    {"Finishing", "Finishing (4 to 7 months)", "A l'engraissement (4 à 7 mois)"},
    {"ReplEweLamb", "Replacement ewe lamb", "Agnelle de remplacement"},
    {"ReplRam", "Replacement ram lamb", "Bélier de remplacement"},
}};

// Returns empty for any language other than exactly "English" or "French", and for an id not in
// the table. The id is compared byte for byte on its UTF-8 form, so the match is case-sensitive;
// the first matching row wins.
template <size_t N>
QString findLabel(const std::array<Label, N> &table, const QString &id, const QString &language)
{
    const bool french = language == QLatin1String("French");
    if (!french && language != QLatin1String("English"))
        return QString();
    const QByteArray key = id.toUtf8();
    for (const Label &l : table)
        if (key == l.id)
            return QString::fromUtf8(french ? l.french : l.english);
    return QString();
}

} // namespace

// How one mineral or vitamin turns a level into a daily amount.
struct clsNRCSheep::LevelRow
{
    // How levelOf turns kind[i] and c[i] into a value; None gives no level at that index.
    enum Kind : char { None, PercentDM, MgPerKgDM, Stored, Fixed };
    const char *name;      // accessor name
    const char *operation; // name reported on a failure
    bool traps;            // Na and Co let their failures reach the caller
    bool looksAtLevel;     // Mo, F, VitA and VitE give one value at every level
    Kind kind[4];          // minimum, requirement, maximum, toxic
    // Per-level constants, indexed like kind: a percent of DM for PercentDM, an amount per kg DM
    // for MgPerKgDM, the value itself for Fixed; ignored for None and Stored.
    double c[4];
    // Member read for a Stored level; nullptr in rows that have no Stored level.
    OptDouble clsNRCSheep::*stored; // the table value a Stored level gives
};

namespace {

using R = clsNRCSheep::LevelRow;
// Short aliases so each row of the macro table fits on one line.
constexpr R::Kind kNo = R::None, kPc = R::PercentDM, kMg = R::MgPerKgDM, kSt = R::Stored, kFx = R::Fixed;

} // namespace

OptDouble clsNRCSheep::levelOf(const LevelRow &row, qint16 level) const
{
    int idx = level;
    if (!row.looksAtLevel)
        idx = 0;
    else if (level < 0 || level > 3)
        return std::nullopt;
    switch (row.kind[idx]) {
    case R::None:
        return std::nullopt;
    case R::PercentDM:
        return row.c[idx] / 100 * adjustedIntake() * 1000;
    case R::MgPerKgDM:
        return adjustedIntake() * row.c[idx];
    case R::Stored:
        return m_loaded ? this->*(row.stored) : std::nullopt;
    case R::Fixed:
        return row.c[idx];
    }
    // Reached only for a kind value outside the enum.
    return std::nullopt;
}

// One X entry per nutrient: name, operation name, traps, looksAtLevel, the four kinds, the four
// constants and the stored member. The entry order fixes the nutrient numbers used by LevelAt, and
// the static_assert below checks only the count.
#define RUV_LEVEL_ROWS(X)                                                                                  \
    X(Ca, "Ca[PropertyGet]", true, true, (kPc, kSt, kPc, kPc), (0.2, 0, 1, 2), &clsNRCSheep::m_ca)            \
    X(P, "P[PropertyGet]", true, true, (kPc, kSt, kPc, kNo), (0.16, 0, 0.7, 0), &clsNRCSheep::m_p)             \
    X(Mg, "Mg[PropertyGet]", true, true, (kPc, kPc, kPc, kPc), (0.1, 0.2, 0.25, 0.4), nullptr)                \
    X(K, "K[PropertyGet]", true, true, (kPc, kPc, kPc, kPc), (0.3, 0.5, 0.8, 3), nullptr)                     \
    X(S, "S[PropertyGet]", true, true, (kPc, kPc, kPc, kPc), (0.15, 0.2, 0.26, 0.4), nullptr)                 \
    X(Na, "Na", false, true, (kPc, kPc, kPc, kNo), (0.09, 0.15, 0.2, 0), nullptr)                              \
    X(Co, "Co", false, true, (kMg, kMg, kMg, kMg), (0.07, 0.1, 0.2, 10), nullptr)                             \
    X(Cu, "Cu[PropertyGet]", true, true, (kMg, kMg, kMg, kMg), (7, 10, 11, 25), nullptr)                      \
    X(Mo, "Mo[PropertyGet]", true, false, (kMg, kMg, kMg, kMg), (5, 5, 5, 5), nullptr)                        \
    X(Se, "Se[PropertyGet]", true, true, (kMg, kMg, kMg, kMg), (0.1, 0.3, 0.6, 2), nullptr)                   \
    X(I, "I[PropertyGet]", true, true, (kMg, kMg, kMg, kMg), (0.15, 0.5, 0.8, 50), nullptr)                   \
    X(Fe, "Fe[PropertyGet]", true, true, (kMg, kMg, kNo, kMg), (30, 50, 0, 500), nullptr)                      \
    X(F, "F[PropertyGet]", true, false, (kMg, kMg, kMg, kMg), (150, 150, 150, 150), nullptr)                  \
    X(Mn, "Mn[PropertyGet]", true, true, (kMg, kMg, kMg, kMg), (20, 40, 150, 1000), nullptr)                  \
    X(Zn, "Zn[PropertyGet]", true, true, (kMg, kMg, kMg, kMg), (20, 35, 250, 750), nullptr)                   \
    X(VitA, "VitA[PropertyGet]", true, false, (kSt, kSt, kSt, kSt), (0, 0, 0, 0), &clsNRCSheep::m_vitA)      \
    X(VitD, "VitD[PropertyGet]", true, true, (kFx, kFx, kFx, kNo), (275, 555, 666, 0), nullptr)               \
    X(VitE, "VitE[PropertyGet]", true, false, (kSt, kSt, kSt, kSt), (0, 0, 0, 0), &clsNRCSheep::m_vitE)

// Turns a parenthesised group into a brace list: RUV_UNPACK4 (kPc, kSt, kPc, kPc) becomes {kPc,
// kSt, kPc, kPc}.
#define RUV_UNPACK4(a, b, c, d) {a, b, c, d}
// Each accessor builds its row once, as a function-local static. Na and Co call levelOf directly,
// so their failures leave the accessor. Every other accessor runs levelOf in a trap step, and its
// result stays absent if that step fails.
#define RUV_LEVEL_ACCESSOR(NAME, OP, TRAPS, LOOKS, KINDS, CONSTS, STORED)                                 \
    OptDouble clsNRCSheep::NAME(qint16 iReqValue) const                                                   \
    {                                                                                                     \
        static const LevelRow row{#NAME, OP, TRAPS, LOOKS, RUV_UNPACK4 KINDS, RUV_UNPACK4 CONSTS, STORED}; \
        if (!row.traps)                                                                                   \
            return levelOf(row, iReqValue);                                                               \
        OptDouble result;                                                                                 \
        ErrorTrap trap(kModule, row.operation);                                                           \
        trap.step([&] { result = levelOf(row, iReqValue); });                                             \
        return result;                                                                                    \
    }

// Expands to the eighteen accessor definitions declared in the header.
RUV_LEVEL_ROWS(RUV_LEVEL_ACCESSOR)

namespace {

struct LevelEntry
{
    const char *name;
    OptDouble (clsNRCSheep::*get)(qint16) const;
};
#define RUV_LEVEL_ENTRY(NAME, ...) {#NAME, &clsNRCSheep::NAME},
// Built from the same macro, so entry i is the i-th row: Ca is 0, Zn 14, VitE 17.
const LevelEntry kLevelEntries[] = {RUV_LEVEL_ROWS(RUV_LEVEL_ENTRY)};
#undef RUV_LEVEL_ENTRY
static_assert(std::size(kLevelEntries) == size_t(clsNRCSheep::LevelNutrientCount));

} // namespace

// The name is converted to Latin-1 and compared exactly with each accessor name: "Zn" gives 14,
// while "zn" or "" gives -1.
int clsNRCSheep::LevelNutrient(const QString &sNutrient)
{
    const QByteArray key = sNutrient.toLatin1();
    for (size_t i = 0; i < std::size(kLevelEntries); ++i)
        if (key == kLevelEntries[i].name)
            return int(i);
    return -1;
}

// Calls the accessor through its member pointer, so trapping behaves exactly as a direct call
// would.
OptDouble clsNRCSheep::LevelAt(int nutrient, qint16 iReqValue) const
{
    if (nutrient < 0 || nutrient >= LevelNutrientCount)
        return std::nullopt;
    return (this->*(kLevelEntries[size_t(nutrient)].get))(iReqValue);
}

// An unknown name becomes -1 in LevelNutrient, which LevelAt reports as absent.
OptDouble clsNRCSheep::Level(const QString &sNutrient, qint16 iReqValue) const
{
    return LevelAt(LevelNutrient(sNutrient), iReqValue);
}

// ---------------------------------------------------------------------------

clsNRCSheep::clsNRCSheep() = default;
clsNRCSheep::~clsNRCSheep() = default;

clsGlobal &clsNRCSheep::global() const
{
    // Made on first use: a requirement record that is only replaced (as the
    // engine does with each new ration's) never pays for one.
    if (!m_global)
        m_global = std::make_unique<clsGlobal>();
    return *m_global;
}

// The language is read from the settings at each call, so a language change shows on the next
// call.
QString clsNRCSheep::AnimalLabel(const QString &sAnimalID) const
{
    QString result;
    ErrorTrap trap(kModule, "AnimalLabel[Property Get]");
    trap.step([&] { result = findLabel(kAnimalLabels, sAnimalID, global().Language()); });
    return result;
}

// The ewe-lamb variant depends on the stored animal id, not on an id passed to AnimalLabel.
QString clsNRCSheep::StageLabel(const QString &sStageID) const
{
    QString result;
    ErrorTrap trap(kModule, "StageLabel[Property Get]");
    trap.step([&] {
        QString id = sStageID;
        if (id == QLatin1String("LateGest130") && m_animalID == QLatin1String("EweLamb"))
            id = QStringLiteral("LateGest130|EweLamb");
        result = findLabel(kStageLabels, id, global().Language());
    });
    return result;
}

QString clsNRCSheep::AnimalID() const { return m_animalID; }
void clsNRCSheep::setAnimalID(const QString &sNewValue) { m_animalID = sNewValue; }
QString clsNRCSheep::StageID() const { return m_stageID; }
void clsNRCSheep::setStageID(const QString &sNewValue) { m_stageID = sNewValue; }
QString clsNRCSheep::ADG() const { return m_adg; }
void clsNRCSheep::setADG(const QString &sNewValue) { m_adg = sNewValue; }
QString clsNRCSheep::WeightID() const { return m_weightID; }
void clsNRCSheep::setWeightID(const QString &sNewValue) { m_weightID = sNewValue; }

// Drops the first character whatever it is and parses the rest: "W45" gives 45. An empty id or
// unparsable text raises a type mismatch, and the result stays 0 if the trap does not rethrow.
double clsNRCSheep::Weight() const
{
    double result = 0;
    ErrorTrap trap(kModule, "Weight[Property Get]");
    trap.step([&] {
        bool ok = false;
        const double w = m_weightID.mid(1).trimmed().toDouble(&ok);
        if (m_weightID.isEmpty() || !ok)
            throw Failure::TypeMismatch(QStringLiteral("weight id \"%1\"").arg(m_weightID));
        result = w;
    });
    return result;
}

// Before a Load finds a row this returns 0 without a failure; after one, an absent DMI raises the
// null failure.
double clsNRCSheep::DMI() const
{
    double result = 0;
    ErrorTrap trap(kModule, "DMI[Property Get]");
    trap.step([&] {
        if (!m_loaded)
            return;
        if (!m_dmi)
            throw nullFailure("DMI");
        result = *m_dmi;
    });
    return result;
}

double clsNRCSheep::adjustedIntake() const { return DMIAdj(); }

// The adjuster is a percentage, fetched before the loaded check. Example: DMI 1.8 with adjuster
// 110 gives 1.8 * 1.10 = 1.98. The result is 0 before a row is read.
double clsNRCSheep::DMIAdj() const
{
    double result = 0;
    ErrorTrap trap(kModule, "DMIAdj[Property Get]");
    trap.step([&] {
        const double a = global().Adjuster("DMI", m_animalID, m_stageID) / 100.0;
        if (!m_loaded)
            return;
        if (!m_dmi)
            throw nullFailure("DMI");
        result = *m_dmi * a;
    });
    return result;
}

// Unlike DE, EM and CP, this gives 0 rather than absent before a row is read. After a row is read,
// an absent value stays absent. Example: EM 2.5 with adjuster 90 gives 2.25.
OptDouble clsNRCSheep::adjusted(const OptDouble &value, const char *adjusterType) const
{
    const double a = global().Adjuster(adjusterType, m_animalID, m_stageID) / 100.0;
    if (!m_loaded)
        return 0.0;
    if (!value)
        return std::nullopt;
    return *value * a;
}

OptDouble clsNRCSheep::EAdj() const
{
    OptDouble result;
    ErrorTrap trap(kModule, "EAdj[Property Get]");
    trap.step([&] { result = adjusted(m_em, "E"); });
    return result;
}

OptDouble clsNRCSheep::PAdj() const
{
    OptDouble result;
    ErrorTrap trap(kModule, "PAdj[Property Get]");
    trap.step([&] { result = adjusted(m_cp, "P"); });
    return result;
}

// The raw values read absent until a Load finds a row.
OptDouble clsNRCSheep::DE() const { return m_loaded ? m_de : std::nullopt; }
OptDouble clsNRCSheep::EM() const { return m_loaded ? m_em : std::nullopt; }
OptDouble clsNRCSheep::CP() const { return m_loaded ? m_cp : std::nullopt; }

void clsNRCSheep::Load()
{
    ErrorTrap trap(kModule, "Load");
    // The ids are bound, never joined into the text: an id from a damaged
    // ration file cannot change the query.
    static const QString sql = QStringLiteral(
        "SELECT Static_NRC_Req.* FROM Static_NRC_Req"
        " WHERE Static_NRC_Req.AnimalID=? AND Static_NRC_Req.StageID=? AND Static_NRC_Req.WeightID=?");
    clsDataProvider provider;
    RowSet rs;
    // A failed query step ends Load with the previous values untouched.
    if (!trap.step([&] { rs = provider.GetRecordset(sql, 0, true, {m_animalID, m_stageID, m_weightID}); }))
        return;
    int count = 0;
    if (!trap.step([&] {
            // A null row set is turned into a failure so the trap reports it.
            if (rs.isNull())
                throw Failure(3704, QStringLiteral("The requirement table could not be read."), kModule);
            count = rs.RecordCount();
        }))
        return;
    if (rs.isNull())
        return;  // the failure was ignored: nothing was read, so nothing changes
    // The ids are kept, so a later Load with other ids can find a row again.
    if (count == 0) {
        // Another animal's values must not pass for this one's.
        m_loaded = false;
        m_rowFound = false;
        m_dmi = m_de = m_em = m_cp = m_ca = m_p = m_vitA = m_vitE = std::nullopt;
        m_adg.clear();
    } else {
        // The first copy below marks the record as read; each copy is a step
        // of its own, so an ignored failure keeps that one value only.
        bool ok = true;
        // The && chain skips every copy after the first failed step, so the later columns keep the
        // values of the previous row.
        ok = ok && trap.step([&] { m_dmi = rs.Number("DMI"); m_loaded = true; m_rowFound = true; });
        ok = ok && trap.step([&] {
            if (rs.IsNull("ADG"))
                throw nullFailure("ADG");
            m_adg = rs.Value("ADG").toString();
        });
        ok = ok && trap.step([&] { m_de = rs.Number("DE"); });
        ok = ok && trap.step([&] { m_em = rs.Number("EM"); });
        ok = ok && trap.step([&] { m_cp = rs.Number("CP"); });
        ok = ok && trap.step([&] { m_ca = rs.Number("Ca"); });
        ok = ok && trap.step([&] { m_p = rs.Number("P"); });
        ok = ok && trap.step([&] { m_vitA = rs.Number("VitA"); });
        ok = ok && trap.step([&] { m_vitE = rs.Number("VitE"); });
        // Returns before the close and discard steps below.
        if (!ok)
            return;
    }
    // Reached after an empty result or after all the copies succeed.
    trap.step([&] { rs.Close(); });
    trap.step([&] { provider.DiscardCNX(); });
}
