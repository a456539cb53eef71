/*
 * Rates a sheep ration for the Caldex adviser. It first checks the dry-matter intake against the
 * animal's maximum, then runs eleven items: energy, protein, minerals, the Ca:P ratio and
 * molybdenum. Each item is judged on a band scale into VeryLow, Low, Good or VeryHigh, which gives
 * a word, a severity and a comment from Static_Expert_Caldex chosen by language, animal and stage.
 * Items are data in kItems, and Evaluate dispatches each one through kRunners by its kind. The
 * runners share one Run, which holds references to the ration, its animal, the comments, the
 * settings and the rows being built. When intake exceeds the maximum, only the dry-matter line is
 * reported and no item runs.
 */
#include "expert/mdlCaldex.h"

#include "expert/mdlExpert.h"
#include "formulation/clsNRCSheep.h"
#include "formulation/clsRationSheep.h"
#include "foundation/RowSet.h"
#include "foundation/clsDataProvider.h"
#include "foundation/clsUnits.h"
#include "platform/TextTable.h"
#include "platform/VbFormat.h"

namespace mdlCaldex {

namespace {

using namespace ExpertScale;

// Codes 5 to 8 are the band words, 9 to 20 the line headings, and 21 and 22 the two halves of the
// maximum-intake note; each entry gives the English and then the French text.
const TextEntry kLabels[] = {
    {4, "NA", "ND"},
    {5, "VERY LOW", "TRES BAS"},
    {6, "LOW", "BAS"},
    {7, "GOOD", "BON"},
    {8, "REALLY HIGH", "TRES ÉLEVÉ"},
    {9, "Energy", "Énergie"},
    {10, "Protein", "Protéine"},
    {11, "Calcium", "Calcium"},
    {12, "Phosphorus", "Phosphore"},
    {13, "Ca:P Ratio", "Ratio Ca:P"},
    {14, "Magnesium", "Magnésium"},
    {15, "Potassium", "Potassium"},
    {16, "Selenium", "Sélénium"},
    {17, "Copper", "Cuivre"},
    {18, "Molybdenum", "Molybdène"},
    {19, "Sulfur", "Soufre"},
    {20, "Dry Matter", "Matière Sèche"},
    {21, "Absolute maximum DMI", "La CVMS maximum absolue"},
    {22, "for current animal is ", "pour l'animal courant est "},
};

// Passed by caPRatio to AddCaPDetail as the label for a ratio that cannot be computed.
constexpr qint16 kNotComputable = 4;
constexpr qint16 kCaPHeading = 13;
constexpr qint16 kDryMatterHeading = 20;
constexpr qint16 kMaximumFirstLine = 21;
constexpr qint16 kMaximumSecondLine = 22;

// Each band: its comment column, its word and how serious it is.
struct BandInfo
{
    // kBands is indexed by a band's value in BandLabel, in SeverityOf and in OpenComments' array
    // of four texts, so its order decides which column, word and severity each band gets.
    const char *column;
    qint16 label;
    Severity severity;
};
const BandInfo kBands[] = {
    {"VeryLow", 5, Severity::Correct},
    {"Low", 6, Severity::Watch},
    {"Good", 7, Severity::Fine},
    {"VeryHigh", 8, Severity::Correct},
};

// The share of body weight eaten at most as dry matter, by animal and stage.
struct MaxIntake
{
    const char *animal;
    // Null places are skipped when matching; five places fit the largest group, the ewe's
    // maintenance-to-late-gestation stages.
    const char *stages[5];  // the stages of the group; unused places are null
    double fraction;
};
// Both the animal and the stage must match, and the first matching row wins. For example, a Lamb
// at RapidGrowth weighing 40 kg may eat at most 0.07 × 40 = 2.8 kg of dry matter.
const MaxIntake kMaxIntake[] = {
    {"Ewe", {"Maint", "Flush", "EarlyGest", "LateGest130", "LateGest180"}, 0.05},
    {"Ewe", {"EarlyLactSingle"}, 0.07},
    {"Ewe", {"EarlyLactTwin"}, 0.075},
    {"Ewe", {"LateLactSingle", "LateLactTwin"}, 0.06},
    {"EweLamb", {"EarlyGest", "LateGest100", "LateGest130"}, 0.06},
    {"EweLamb", {"LactSingle"}, 0.07},
    {"EweLamb", {"LactTwin"}, 0.075},
    {"Lamb", {"ModerateGrowth"}, 0.065},
    {"Lamb", {"RapidGrowth"}, 0.07},
    {"Lamb", {"Finishing", "ReplEweLamb", "ReplRam"}, 0.065},
};

// ---- Scales ------------------------------------------------------------------

// Energy and protein against the requirement (Req).
constexpr Band kRequirement[] = {
    {VeryLow, {Supply(Cmp::Le, Ref::Req, 0.9)}},
    {Low, {Supply(Cmp::Gt, Ref::Req, 0.9), Supply(Cmp::Le, Ref::Req, 0.95)}},
    {Good, {Supply(Cmp::Gt, Ref::Req, 0.95), Supply(Cmp::Le, Ref::Req, 1.25)}},
    {VeryHigh, {Supply(Cmp::Gt, Ref::Req, 1.25)}},
};

// Minerals: the cap is tried before the low bands, so a concentration at or
// above it is VeryHigh whatever the supply.
constexpr Band kCappedMineral[] = {
    {Good, {Conc(Cmp::Lt, Ref::Cap), Supply(Cmp::Ge, Ref::Min)}},
    {VeryHigh, {Conc(Cmp::Ge, Ref::Cap)}},
    {Low, {Supply(Cmp::Lt, Ref::Min), Supply(Cmp::Gt, Ref::MinLessFifth)}},
    {VeryLow, {}},
};

// Ca:P compares the ratio itself against fixed bounds. For example, a ratio of 1.4 is Good here
// but Low under kCaPFlush, where Good starts only above 1.5.
constexpr Band kCaP[] = {
    {VeryLow, {Supply(Cmp::Le, Ref::One, 0.9)}},
    {Low, {Supply(Cmp::Gt, Ref::One, 0.9), Supply(Cmp::Le, Ref::One, 1.3)}},
    {Good, {Supply(Cmp::Gt, Ref::One, 1.3), Supply(Cmp::Le, Ref::One, 5.0)}},
    {VeryHigh, {Supply(Cmp::Gt, Ref::One, 5.0)}},
};
constexpr Band kCaPFlush[] = {
    {VeryLow, {Supply(Cmp::Le, Ref::One, 0.9)}},
    {Low, {Supply(Cmp::Gt, Ref::One, 0.9), Supply(Cmp::Le, Ref::One, 1.5)}},
    {Good, {Supply(Cmp::Gt, Ref::One, 1.5), Supply(Cmp::Le, Ref::One, 5.0)}},
    {VeryHigh, {Supply(Cmp::Gt, Ref::One, 5.0)}},
};

// Molybdenum, mg per kg of dry matter.
constexpr Band kMolybdenum[] = {
    {VeryLow, {Conc(Cmp::Lt, Ref::One, 0.8)}},
    {Low, {Conc(Cmp::Ge, Ref::One, 0.8), Conc(Cmp::Lt, Ref::One, 1.0)}},
    {Good, {Conc(Cmp::Ge, Ref::One, 1.0), Conc(Cmp::Lt, Ref::One, 5.0)}},
    {VeryHigh, {Conc(Cmp::Ge, Ref::One, 5.0)}},
};

// Lets a stage replace the default Ca:P scale; CaPScale takes the first stage that matches.
struct StageScale
{
    const char *stage;
    Scale scale;
};
const StageScale kCaPByStage[] = {
    {"Flush", {kCaPFlush}},
};
// Item 5 carries this scale, but caPRatio ignores item.scale and asks CaPScale by the animal's
// stage.
const Scale kCaPDefault{kCaP};

// The requirement runner reads neither the divisor nor the cap, so 1.0 and 0.0 here only fill the
// places.
Item requirementItem(int id, const char *procedure, const char *key, qint16 heading,
                     OptDouble (clsRationSheep::*supply)() const, OptDouble (clsNRCSheep::*requirement)() const)
{
    return {id, procedure, ItemKind::Requirement, key, heading, supply, requirement, 1.0, 0.0, {kRequirement}};
}

// The divisor turns the supply into the cap's unit. For example, Ca at 18 g in 1.2 kg of dry
// matter gives 18 / (1000 × 1.2) = 0.015, below the 0.018 cap, so the supply is then judged
// against the levels.
Item mineral(int id, const char *procedure, const char *key, qint16 heading, OptDouble (clsRationSheep::*supply)() const,
             double concDivisor, double cap)
{
    return {id, procedure, ItemKind::CappedMineral, key, heading, supply, nullptr, concDivisor, cap, {kCappedMineral}};
}

// Grams per gram of dry matter for the macro minerals, mg per kg for Se and Cu.
constexpr double kGramPerGram = 1000.0;
// Se and Cu supplies in mg over dry matter in kg already give mg/kg. For example, 12 mg of Cu in
// 1.5 kg gives 8, under the cap of 15.
constexpr double kMgPerKg = 1.0;

// Each ID is the ItemID that selects the item's comments, and the array order is the order in
// which the report's lines are added.
const Item kItems[] = {
    requirementItem(1, "EvalEM", "EM", 9, &clsRationSheep::SumQtyEM, &clsNRCSheep::EM),
    requirementItem(2, "EvalCP", "CP", 10, &clsRationSheep::SumQtyCP, &clsNRCSheep::CP),
    mineral(3, "EvalCa", "Ca", 11, &clsRationSheep::SumQtyCa, kGramPerGram, 0.018),
    mineral(4, "EvalP", "P", 12, &clsRationSheep::SumQtyP, kGramPerGram, 0.005),
    {5, "EvalCaP", ItemKind::CaPRatio, "", kCaPHeading, nullptr, nullptr, 1.0, 0.0, kCaPDefault},
    mineral(6, "EvalMg", "Mg", 14, &clsRationSheep::SumQtyMg, kGramPerGram, 0.005),
    mineral(7, "EvalK", "K", 15, &clsRationSheep::SumQtyK, kGramPerGram, 0.027),
    mineral(8, "EvalSe", "Se", 16, &clsRationSheep::SumQtySe, kMgPerKg, 1.5),
    mineral(9, "EvalCu", "Cu", 17, &clsRationSheep::SumQtyCu, kMgPerKg, 15),
    {10, "EvalMo", ItemKind::Molybdenum, "Mo", 18, &clsRationSheep::SumQtyMo, nullptr, kMgPerKg, 0.0, {kMolybdenum}},
    mineral(11, "EvalS", "S", 19, &clsRationSheep::SumQtyS, kGramPerGram, 0.0035),
};

// ---- Running the items -----------------------------------------------------

struct Run
{
    // Run holds only references, so it is valid only while the Evaluate call that built it lasts.
    // Every runner appends its line to rows.
    const clsRationSheep &ration;
    const clsNRCSheep &animal;
    const Comments &comments;
    const ExpertSettings &settings;
    ExpertDetails &rows;
};

QString label(const Run &run, qint16 code) { return GetLabel(code, run.settings.Language); }

// An ItemID missing from the table gives an empty comment. Otherwise the band picks one of the
// four texts, laid out in kBands order.
QString bandComment(const Comments &comments, int item, int band)
{
    const auto it = comments.constFind(item);
    return it == comments.cend() ? QString() : (*it)[size_t(band)];
}

// The concentration of a supply in the ration's dry matter; none without
// dry matter.
OptDouble concentration(const clsRationSheep &ration, double supply, double divisor)
{
    // Without dry matter, or with zero or less, no concentration is given, which avoids a division
    // by zero.
    const OptDouble dm = ration.SumQtyDM();
    if (!dm || *dm <= 0)
        return std::nullopt;
    return supply / (divisor * *dm);
}

// When no band matches, the row keeps whatever AddExpertDetail put in Eval, Rating and Comment.
void rate(const Run &run, ExpertDetail &row, const Item &item, const Scale &scale, const Measures &m)
{
    const std::optional<int> index = Judge(scale, m);
    if (!index)
        return;
    const int band = scale.bands[size_t(*index)].verdict;
    row.Eval = label(run, BandLabel(band));
    row.Rating = SeverityOf(band);
    row.Comment = bandComment(run.comments, item.itemID, band);
}

void requirement(const Run &run, const Item &item)
{
    // Always written: an absent supply counts as none. The other levels
    // are 0 and read by nothing.
    Measures m;
    m.supply = (run.ration.*item.supply)().value_or(0.0);
    m.levels = {0.0, (run.animal.*item.requirement)(), 0.0, 0.0};
    ExpertDetail &row = mdlExpert::AddExpertDetail(QString::fromLatin1(item.key), label(run, item.heading), run.rows,
                                                   m.supply, &m.levels, run.settings);
    rate(run, row, item, item.scale, m);
}

// An absent supply adds no line at all. The levels come from GetReqLevels by the nutrient key, and
// the cap is compared with the concentration, not with the supply.
void cappedMineral(const Run &run, const Item &item)
{
    const OptDouble supply = (run.ration.*item.supply)();
    if (!supply)
        return;
    Measures m;
    m.supply = *supply;
    const QString key = QString::fromLatin1(item.key);
    mdlExpert::GetReqLevels(run.animal, key, m.levels);
    m.conc = concentration(run.ration, *supply, item.concDivisor);
    m.cap = item.cap;
    ExpertDetail &row = mdlExpert::AddExpertDetail(key, label(run, item.heading), run.rows, supply, &m.levels, run.settings);
    rate(run, row, item, item.scale, m);
}

void caPRatio(const Run &run, const Item &item)
{
    // AddCaPDetail appends the line itself from the Ca and P supplies and returns the ratio. The
    // line is rated only when a ratio comes back, and it is then the row at rows.back().
    const OptDouble ratio = mdlExpert::AddCaPDetail(label(run, item.heading), label(run, kNotComputable), run.rows,
                                                    run.ration.SumQtyCa(), run.ration.SumQtyP(), run.settings.Locale);
    if (!ratio)
        return;
    Measures m;
    m.supply = *ratio;
    rate(run, run.rows.back(), item, CaPScale(run.animal.StageID()), m);
}

// Molybdenum's scale tests the concentration only, so a ration without dry matter gets a line with
// no rating band to go by.
void molybdenum(const Run &run, const Item &item)
{
    const OptDouble supply = (run.ration.*item.supply)();
    if (!supply)
        return;
    // Rated on its concentration alone: no supply, requirement or share shown.
    ExpertDetail &row = mdlExpert::AddExpertDetail(QString::fromLatin1(item.key), label(run, item.heading), run.rows,
                                                   std::nullopt, nullptr, run.settings);
    Measures m;
    m.supply = *supply;
    m.conc = concentration(run.ration, *supply, item.concDivisor);
    rate(run, row, item, item.scale, m);
}

using ItemRunner = void (*)(const Run &, const Item &);
struct KindRunner
{
    ItemKind kind;
    ItemRunner run;
};
// Each kind is listed once, so each item runs exactly once. An item whose kind is missing here
// adds no line.
const KindRunner kRunners[] = {
    {ItemKind::Requirement, requirement},
    {ItemKind::CappedMineral, cappedMineral},
    {ItemKind::CaPRatio, caPRatio},
    {ItemKind::Molybdenum, molybdenum},
};

} // namespace

std::span<const Item> Items() { return kItems; }

// Any stage not listed in kCaPByStage, including an empty one, gets kCaPDefault.
const Scale &CaPScale(const QString &stageID)
{
    for (const StageScale &s : kCaPByStage)
        if (stageID == QLatin1String(s.stage))
            return s.scale;
    return kCaPDefault;
}

QString GetLabel(qint16 code, const QString &language) { return TextTableGet(kLabels, code, language); }

// The band must lie between 0 and 3, since it indexes kBands directly.
qint16 BandLabel(int band) { return kBands[size_t(band)].label; }

Severity SeverityOf(int band) { return kBands[size_t(band)].severity; }

// Returns 0 for an animal and stage pair not in kMaxIntake; CheckMaxDMI reads 0 as no known
// maximum.
double MaxDMIFraction(const clsNRCSheep &animal)
{
    const QString id = animal.AnimalID();
    const QString stage = animal.StageID();
    for (const MaxIntake &m : kMaxIntake) {
        if (id != QLatin1String(m.animal))
            continue;
        for (const char *s : m.stages)
            if (s && stage == QLatin1String(s))
                return m.fraction;
    }
    return 0;
}

// The comments are keyed by ItemID. If an ItemID appears more than once, QHash::insert keeps the
// last row read.
Comments OpenComments(clsDataProvider &db, const QString &language, const QString &animalID, const QString &stageID)
{
    // Looked up by key (language, animal, stage, item), whatever order the
    // rows come in.
    RowSet rs = db.GetRecordsetOrThrow(
        QStringLiteral("SELECT Static_Expert_Caldex.ItemID, Static_Expert_Caldex.VeryLow, Static_Expert_Caldex.Low,"
                       " Static_Expert_Caldex.Good, Static_Expert_Caldex.VeryHigh FROM Static_Expert_Caldex"
                       " WHERE Static_Expert_Caldex.LanguageID = ? AND Static_Expert_Caldex.AnimalID = ?"
                       " AND Static_Expert_Caldex.StageID = ?"),
        true, {language, animalID, stageID});
    Comments out;
    for (; !rs.Eof(); rs.MoveNext()) {
        std::array<QString, 4> texts;
        for (size_t b = 0; b < texts.size(); ++b)
            texts[b] = rs.Text(QString::fromLatin1(kBands[b].column));
        out.insert(int(rs.Integer(QStringLiteral("ItemID"))), texts);
    }
    rs.Close();
    return out;
}

bool CheckMaxDMI(const clsRationSheep &ration, const Comments &comments, const ExpertSettings &settings,
                 ExpertDetails &rows)
{
    const clsNRCSheep &animal = mdlExpert::AnimalOf(ration);
    // An animal and stage without a known maximum are not held back.
    const double fraction = MaxDMIFraction(animal);
    if (fraction <= 0)
        return true;
    const double max = fraction * animal.Weight();
    // An absent dry matter counts as 0 and so never exceeds the maximum.
    const double dm = ration.SumQtyDM().value_or(0.0);
    if (!(dm > max))
        return true;

    // Any unit setting other than exactly "Metric" shows the figures in pounds, converted from kg
    // through clsUnits.
    const bool metric = settings.UnitFeedQty == QLatin1String("Metric");
    const QString unit = metric ? QStringLiteral("kg") : QStringLiteral("lb");
    auto shown = [&](double kg) {
        const double v = metric ? kg : *clsUnits().cvKgToLb(kg);
        return VbFormat::Format(v, QStringLiteral("0.0##"), settings.Locale) + unit;
    };
    ExpertDetail &row = mdlExpert::AddExpertDetail(QStringLiteral("DM"), GetLabel(kDryMatterHeading, settings.Language),
                                                   rows, std::nullopt, nullptr, settings);
    row.Supply = shown(dm);
    row.Req = GetLabel(kMaximumFirstLine, settings.Language) + QStringLiteral("\r\n")
        + GetLabel(kMaximumSecondLine, settings.Language) + shown(max);
    // A weight of 0 gives a maximum of 0: no share of it.
    if (max > 0)
        row.Perc = mdlExpert::Percent(dm / max, settings.Locale);
    row.Eval = GetLabel(BandLabel(VeryHigh), settings.Language);
    row.Rating = SeverityOf(VeryHigh);
    // The comment is looked up by DryMatterItem's ID in the same table as the items' comments.
    row.Comment = bandComment(comments, DryMatterItem, VeryHigh);
    return false;
}

// Every line the item runners add comes after any dry-matter line, and the items run in kItems
// order.
ExpertDetails Evaluate(const clsRationSheep &ration, const Comments &comments, const ExpertSettings &settings)
{
    ExpertDetails rows;
    const Run run{ration, mdlExpert::AnimalOf(ration), comments, settings, rows};
    if (!CheckMaxDMI(ration, comments, settings, rows))
        return rows;
    for (const Item &item : kItems)
        for (const KindRunner &k : kRunners)
            if (k.kind == item.kind)
                k.run(run, item);
    return rows;
}

// The header is written before the comments are read, and the lines are written last. A failed
// comment query throws, so no lines are written after the header.
void EvaluateRation(const clsRationSheep &ration, clsDataProvider &db)
{
    const ExpertSettings settings = ExpertSettings::Current();
    const clsNRCSheep &animal = mdlExpert::AnimalOf(ration);
    mdlExpert::WriteExpertHeader(ration, db, settings, QStringLiteral("Caldex"));
    const Comments comments = OpenComments(db, settings.Language, animal.AnimalID(), animal.StageID());
    mdlExpert::WriteExpertDetails(db, Evaluate(ration, comments, settings));
}

} // namespace mdlCaldex
