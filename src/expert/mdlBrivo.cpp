/*
 * Rates a sheep ration nutrient by nutrient and builds the lines of the expert report for the
 * Brivo key. Each Rule in kRules names a kind, a line key, a heading label, a supply getter, a
 * Scale of verdict bands in the order tried and one comment entry per band. Evaluate walks kRules
 * in order and hands each rule to the runner for its kind. A runner writes the line through
 * mdlExpert, fills a Measures and calls rate, which asks Judge for a band and then sets the
 * verdict label, its severity and the band's comments. EvaluateRation writes the header, loads the
 * language's comments from Static_Expert_Brivo and stores the lines.
 */
#include "expert/mdlBrivo.h"

#include "expert/mdlExpert.h"
#include "feeds/clsFeedSheep.h"
#include "formulation/clsNRCSheep.h"
#include "formulation/clsRationSheep.h"
#include "foundation/RowSet.h"
#include "foundation/clsDataProvider.h"
#include "platform/TextTable.h"

namespace mdlBrivo {

namespace {

using namespace ExpertScale;

// Headings and verdict words.
const TextEntry kLabels[] = {
    {502, "Fiber (ADF)", "Fibre (ADF)"},
    {503, "N/A", "ND"},
    {505, "REALLY WEAK", "TRES FAIBLE"},
    {506, "WEAK", "FAIBLE"},
    {507, "EXCELLENT", "EXCELLENT"},
    {508, "GOOD", "BON"},
    {509, "HIGH", "ÉLEVÉ"},
    {510, "INSUFFICIENT", "INSUFFISANT"},
    {511, "REALLY HIGH", "TRES ÉLEVÉ"},
    {512, "TOXIC", "TOXIQUE"},
    {519, "Percentage\r\nof forage", "Pourcentage\r\nde fourrage"},
    {528, "Sulfur", "Soufre"},
    {533, "Potassium", "Potassium"},
    {537, "Magnesium", "Magnésium"},
    {543, "Sodium", "Sodium"},
    {546, "Phosphorus", "Phosphore"},
    {550, "Iodine", "Iode"},
    {555, "Iron", "Fer"},
    {560, "Copper", "Cuivre"},
    {569, "Calcium", "Calcium"},
    {576, "Fluorine", "Fluor"},
    {583, "Selenium", "Sélénium"},
    {588, "Zinc", "Zinc"},
    {593, "Manganese", "Manganèse"},
    {598, "Cobalt", "Cobalt"},
    {1903, "Molybdenum", "Molybdène"},
    {1908, "Energy", "Énergie"},
    {1915, "Ca:P Ratio", "Ratio Ca:P"},
    {1923, "Protein", "Protéine"},
    {1931, "Vitamin D", "Vitamine D"},
    {1935, "Vitamin E", "Vitamine E"},
    {1941, "Vitamin A", "Vitamine A"},
};

// Passed to AddCaPDetail together with the Ca:P heading.
constexpr qint16 kNotApplicable = 503;
constexpr qint16 kCaPHeading = 1915;

struct VerdictSeverity
{
    int verdict;
    Severity severity;
};
// Maps verdict labels to report severity. 503 (N/A) has no entry, so SeverityOf gives nothing for
// it and the line gets no rating. For example, 509 HIGH is Watch and 510 INSUFFICIENT is Correct.
const VerdictSeverity kSeverities[] = {
    {505, Severity::Correct}, {506, Severity::Watch}, {507, Severity::Fine},    {508, Severity::Fine},
    {509, Severity::Watch},   {510, Severity::Correct}, {511, Severity::Correct}, {512, Severity::Toxic},
};

// ---- Scales: bands in the order tried ------------------------------------

// Ca, Mg, K, S, Cu, Co, Mn, Zn, Se.
constexpr Band kSixBand[] = {
    {506, {Supply(Cmp::Lt, Ref::Min)}},
    {507, {Supply(Cmp::Ge, Ref::Req, 0.9), Supply(Cmp::Le, Ref::Req, 1.1)}},
    {508, {Supply(Cmp::Ge, Ref::Min), Supply(Cmp::Le, Ref::Max)}},
    {509, {Supply(Cmp::Gt, Ref::Max), Supply(Cmp::Lt, Ref::Mid)}},
    {511, {Supply(Cmp::Ge, Ref::Mid), Supply(Cmp::Lt, Ref::Tox)}},
    {512, {Supply(Cmp::Ge, Ref::Tox)}},
};

// Iodine: GOOD on either side of EXCELLENT.
constexpr Band kIodine[] = {
    {506, {Supply(Cmp::Lt, Ref::Min)}},
    {508, {Supply(Cmp::Ge, Ref::Min), Supply(Cmp::Lt, Ref::Req, 0.9)}},
    {507, {Supply(Cmp::Ge, Ref::Req, 0.9), Supply(Cmp::Le, Ref::Req, 1.1)}},
    {508, {Supply(Cmp::Gt, Ref::Req, 1.1), Supply(Cmp::Le, Ref::Max)}},
    {509, {Supply(Cmp::Gt, Ref::Max), Supply(Cmp::Lt, Ref::Mid)}},
    {511, {Supply(Cmp::Ge, Ref::Mid), Supply(Cmp::Lt, Ref::Tox)}},
    {512, {Supply(Cmp::Ge, Ref::Tox)}},
};

// Iron: no maximum; the upper bands are fractions of the toxic level.
constexpr Band kIron[] = {
    {506, {Supply(Cmp::Lt, Ref::Min)}},
    {507, {Supply(Cmp::Ge, Ref::Req, 0.9), Supply(Cmp::Le, Ref::Req, 1.1)}},
    {508, {Supply(Cmp::Ge, Ref::Min), Supply(Cmp::Lt, Ref::Tox, 0.5)}},
    {509, {Supply(Cmp::Ge, Ref::Tox, 0.5), Supply(Cmp::Lt, Ref::Tox, 0.75)}},
    {511, {Supply(Cmp::Ge, Ref::Tox, 0.75), Supply(Cmp::Lt, Ref::Tox)}},
    {512, {Supply(Cmp::Ge, Ref::Tox)}},
};

// Na, P: the requirement alone.
constexpr Band kRequirement[] = {
    {506, {Supply(Cmp::Lt, Ref::Req, 0.9)}},
    {509, {Supply(Cmp::Gt, Ref::Req, 1.1)}},
    {507, {}},
};

// F, Mo: fractions of the toxic level, no WEAK band.
constexpr Band kToxicFraction[] = {
    {507, {Supply(Cmp::Le, Ref::Tox, 0.25)}},
    {508, {Supply(Cmp::Le, Ref::Tox, 0.5)}},
    {509, {Supply(Cmp::Le, Ref::Tox, 0.75)}},
    {511, {Supply(Cmp::Lt, Ref::Tox)}},
    {512, {Supply(Cmp::Ge, Ref::Tox)}},
};

// No TOXIC band. With a minimum of 5, a requirement of 10 and a maximum of 20: 9.5 is EXCELLENT (9
// to 11), 15 is GOOD, 25 is HIGH and 4 is WEAK.
constexpr Band kVitaminD[] = {
    {506, {Supply(Cmp::Lt, Ref::Min)}},
    {507, {Supply(Cmp::Ge, Ref::Req, 0.9), Supply(Cmp::Le, Ref::Req, 1.1)}},
    {508, {Supply(Cmp::Ge, Ref::Min), Supply(Cmp::Le, Ref::Max)}},
    {509, {Supply(Cmp::Gt, Ref::Max)}},
};

// Requirement alone. With a requirement of 100: 40 is WEAK, 80 GOOD, 100 EXCELLENT, 130 GOOD and
// 160 HIGH; the two GOOD bands take different comment entries.
constexpr Band kVitaminE[] = {
    {506, {Supply(Cmp::Lt, Ref::Req, 0.5)}},
    {508, {Supply(Cmp::Lt, Ref::Req, 0.9)}},
    {507, {Supply(Cmp::Ge, Ref::Req, 0.9), Supply(Cmp::Le, Ref::Req, 1.1)}},
    {508, {Supply(Cmp::Gt, Ref::Req, 1.1), Supply(Cmp::Le, Ref::Req, 1.5)}},
    {509, {Supply(Cmp::Gt, Ref::Req, 1.5)}},
};

// Vitamin A: one GOOD band around EXCELLENT.
constexpr Band kVitaminA[] = {
    {506, {Supply(Cmp::Lt, Ref::Req, 0.5)}},
    {507, {Supply(Cmp::Ge, Ref::Req, 0.9), Supply(Cmp::Le, Ref::Req, 1.1)}},
    {508, {Supply(Cmp::Ge, Ref::Req, 0.5), Supply(Cmp::Le, Ref::Req, 1.5)}},
    {509, {Supply(Cmp::Gt, Ref::Req, 1.5)}},
};

// Energy and protein against the requirement table's value (Req).
constexpr Band kEnergy[] = {
    {505, {Supply(Cmp::Le, Ref::Req, 0.95)}},
    {506, {Supply(Cmp::Gt, Ref::Req, 0.95), Supply(Cmp::Le, Ref::Req, 0.98)}},
    {507, {Supply(Cmp::Gt, Ref::Req, 0.98), Supply(Cmp::Lt, Ref::Req, 1.02)}},
    {508, {Supply(Cmp::Ge, Ref::Req, 1.02), Supply(Cmp::Lt, Ref::Req, 1.05)}},
    {509, {Supply(Cmp::Ge, Ref::Req, 1.05), Supply(Cmp::Le, Ref::Req, 1.1)}},
    {511, {Supply(Cmp::Gt, Ref::Req, 1.1)}},
};

// With a requirement of 10: 9.4 is REALLY WEAK, 9.6 WEAK, 9.9 GOOD, 10.5 EXCELLENT, 12 GOOD, 14
// HIGH and 16 REALLY HIGH. A supply just under the requirement is GOOD, not EXCELLENT.
constexpr Band kProtein[] = {
    {505, {Supply(Cmp::Lt, Ref::Req, 0.95)}},
    {506, {Supply(Cmp::Ge, Ref::Req, 0.95), Supply(Cmp::Lt, Ref::Req, 0.98)}},
    {508, {Supply(Cmp::Ge, Ref::Req, 0.98), Supply(Cmp::Lt, Ref::Req)}},
    {507, {Supply(Cmp::Ge, Ref::Req), Supply(Cmp::Le, Ref::Req, 1.1)}},
    {508, {Supply(Cmp::Gt, Ref::Req, 1.1), Supply(Cmp::Le, Ref::Req, 1.25)}},
    {509, {Supply(Cmp::Gt, Ref::Req, 1.25), Supply(Cmp::Le, Ref::Req, 1.5)}},
    {511, {Supply(Cmp::Gt, Ref::Req, 1.5)}},
};

// Forage share of the dry matter (single precision).
constexpr Band kForageEwe[] = {
    {507, {Supply(Cmp::Ge, Ref::One, 0.8)}},
    {508, {Supply(Cmp::Ge, Ref::One, 0.6), Supply(Cmp::Lt, Ref::One, 0.8)}},
    {506, {Supply(Cmp::Ge, Ref::One, 0.4), Supply(Cmp::Lt, Ref::One, 0.6)}},
    {505, {Supply(Cmp::Lt, Ref::One, 0.4)}},
};
// With 7 of 10 kg of dry matter from forage, the share of 0.7 is HIGH for lambs but GOOD for ewes;
// a share under 0.05 is INSUFFICIENT, rated Correct.
constexpr Band kForageLamb[] = {
    {509, {Supply(Cmp::Ge, Ref::One, 0.25)}},
    {507, {Supply(Cmp::Ge, Ref::One, 0.15), Supply(Cmp::Lt, Ref::One, 0.25)}},
    {506, {Supply(Cmp::Ge, Ref::One, 0.05), Supply(Cmp::Lt, Ref::One, 0.15)}},
    {510, {Supply(Cmp::Lt, Ref::One, 0.05)}},
};

// Ca over P: 0.8 is REALLY WEAK, 1.5 WEAK, 3 EXCELLENT and 6.5 HIGH.
constexpr Band kCaP[] = {
    {505, {Supply(Cmp::Lt, Ref::One, 1.0)}},
    {506, {Supply(Cmp::Ge, Ref::One, 1.0), Supply(Cmp::Lt, Ref::One, 2.0)}},
    {507, {Supply(Cmp::Ge, Ref::One, 2.0), Supply(Cmp::Le, Ref::One, 6.0)}},
    {509, {Supply(Cmp::Gt, Ref::One, 6.0)}},
};

// ADF share of the dry matter; lambs are not rated on it.
constexpr Band kFiberEwe[] = {
    {505, {Supply(Cmp::Le, Ref::One, 0.15)}},
    {506, {Supply(Cmp::Gt, Ref::One, 0.15), Supply(Cmp::Lt, Ref::One, 0.19)}},
    {507, {Supply(Cmp::Ge, Ref::One, 0.19), Supply(Cmp::Le, Ref::One, 0.25)}},
    {508, {Supply(Cmp::Gt, Ref::One, 0.25), Supply(Cmp::Le, Ref::One, 0.37)}},
    {509, {Supply(Cmp::Gt, Ref::One, 0.37)}},
};
// The only band, with no condition; its verdict 503 has no severity.
constexpr Band kFiberLamb[] = {
    {503, {}},
};

// Double precision unless a scale asks otherwise; only the two forage scales use Single.
constexpr Scale scale(std::span<const Band> bands, Precision p = Precision::Double) { return {bands, p}; }

// ---- Comments, band by band ------------------------------------------------

constexpr BandComment kForageEweC[] = {{520}, {521}, {522}, {523}};
// Comment arrays are read by band index, in step with their scale: kForageLambC[0] goes with
// kForageLamb's HIGH band and [3] with INSUFFICIENT.
constexpr BandComment kForageLambC[] = {{524}, {525}, {526}, {527}};
// Six entries for kEnergy's six bands; EXCELLENT (index 2) takes 1911.
constexpr BandComment kEnergyC[] = {{1909}, {1910}, {1911}, {1912}, {1913}, {1914}};
constexpr BandComment kProteinC[] = {{1924}, {1925}, {1926}, {1927}, {1928}, {1929}, {1930}};
constexpr BandComment kCaC[] = {{570}, {571}, {572}, {573}, {574}, {575}};
constexpr BandComment kPC[] = {{547}, {548}, {549}};
constexpr BandComment kCaPC[] = {{1918}, {1919}, {1920}, {1921}};
constexpr BandComment kFiberEweC[] = {{513}, {514}, {515}, {516}, {517}};
constexpr BandComment kFiberLambC[] = {{518}};
// Three entries for kRequirement: WEAK, HIGH, then the last, unconditioned band, whose entry is
// empty.
constexpr BandComment kNaC[] = {{544}, {545}, {}};
constexpr BandComment kMgC[] = {{538}, {}, {539}, {540}, {541}, {542}};
// K's EXCELLENT and GOOD entries are empty; HIGH and REALLY HIGH share 535.
constexpr BandComment kKC[] = {{534}, {}, {}, {535}, {535}, {536}};
constexpr BandComment kSC[] = {{529}, {}, {}, {530}, {531}, {532}};
// Seven entries for kIodine: the GOOD band below EXCELLENT has 552, while EXCELLENT, the GOOD band
// above it and HIGH have empty entries.
constexpr BandComment kIC[] = {{551}, {552}, {}, {}, {}, {553}, {554}};
constexpr BandComment kFeC[] = {{556}, {}, {}, {557}, {558}, {559}};
// Both ids in one entry are shown: HIGH gives 563, a line feed, then 564. EXCELLENT and GOOD share
// 562.
constexpr BandComment kCuC[] = {{561}, {562}, {562}, {563, 564}, {565, 566}, {567}};
constexpr BandComment kMoC[] = {{1904}, {1904}, {1905}, {1906}, {1907}};
constexpr BandComment kCoC[] = {{599}, {1900}, {1900}, {1901}, {1902}, {1902}};
constexpr BandComment kMnC[] = {{594}, {}, {}, {}, {}, {597}};
constexpr BandComment kZnC[] = {{589}, {}, {}, {590}, {591}, {592}};
constexpr BandComment kSeC[] = {{584}, {}, {}, {585}, {586}, {587}};
// Five entries for kToxicFraction; HIGH and REALLY HIGH share 579.
constexpr BandComment kFC[] = {{577}, {578}, {579}, {579}, {581}};
constexpr BandComment kVitAC[] = {{1942}, {1943}, {1944}, {1945}};
constexpr BandComment kVitDC[] = {{1932}, {1933}, {1933}, {1934}};
constexpr BandComment kVitEC[] = {{1936}, {1937}, {1938}, {1939}, {1940}};

// Builds a Level rule. It has no animal-requirement getter, since GetReqLevels supplies the
// levels, and no lamb scale.
Rule levelRule(const char *procedure, const char *key, qint16 heading, OptDouble (clsRationSheep::*supply)() const,
               std::span<const Band> bands, std::span<const BandComment> comments, bool molybdenumStep = false)
{
    return {procedure, RuleKind::Level, key, heading, supply, nullptr, scale(bands), comments, {}, {}, molybdenumStep};
}

// Table order is report order. Only the Cu rule sets the molybdenum step. The Ca:P rule's empty
// key is never read: caPRatio uses only its heading, scale and comments.
const Rule kRules[] = {
    {"EvalForageShare", RuleKind::ForageShare, "Forage", 519, nullptr, nullptr,
     scale(kForageEwe, Precision::Single), kForageEweC, scale(kForageLamb, Precision::Single), kForageLambC},
    {"EvalEM", RuleKind::Requirement, "EM", 1908, &clsRationSheep::SumQtyEM, &clsNRCSheep::EM, scale(kEnergy), kEnergyC, {}, {}},
    {"EvalCP", RuleKind::Requirement, "CP", 1923, &clsRationSheep::SumQtyCP, &clsNRCSheep::CP, scale(kProtein), kProteinC, {}, {}},
    levelRule("EvalCa", "Ca", 569, &clsRationSheep::SumQtyCa, kSixBand, kCaC),
    levelRule("EvalP", "P", 546, &clsRationSheep::SumQtyP, kRequirement, kPC),
    {"EvalCaP", RuleKind::CaPRatio, "", kCaPHeading, nullptr, nullptr, scale(kCaP), kCaPC, {}, {}},
    {"EvalADF", RuleKind::FiberShare, "ADF", 502, &clsRationSheep::SumQtyADF, nullptr, scale(kFiberEwe), kFiberEweC,
     scale(kFiberLamb), kFiberLambC},
    levelRule("EvalNa", "Na", 543, &clsRationSheep::SumQtyNa, kRequirement, kNaC),
    levelRule("EvalMg", "Mg", 537, &clsRationSheep::SumQtyMg, kSixBand, kMgC),
    levelRule("EvalK", "K", 533, &clsRationSheep::SumQtyK, kSixBand, kKC),
    levelRule("EvalS", "S", 528, &clsRationSheep::SumQtyS, kSixBand, kSC),
    levelRule("EvalI", "I", 550, &clsRationSheep::SumQtyI, kIodine, kIC),
    levelRule("EvalFe", "Fe", 555, &clsRationSheep::SumQtyFe, kIron, kFeC),
    levelRule("EvalCu", "Cu", 560, &clsRationSheep::SumQtyCu, kSixBand, kCuC, true),
    levelRule("EvalMo", "Mo", 1903, &clsRationSheep::SumQtyMo, kToxicFraction, kMoC),
    levelRule("EvalCo", "Co", 598, &clsRationSheep::SumQtyCo, kSixBand, kCoC),
    levelRule("EvalMn", "Mn", 593, &clsRationSheep::SumQtyMn, kSixBand, kMnC),
    levelRule("EvalZn", "Zn", 588, &clsRationSheep::SumQtyZn, kSixBand, kZnC),
    levelRule("EvalSe", "Se", 583, &clsRationSheep::SumQtySe, kSixBand, kSeC),
    levelRule("EvalF", "F", 576, &clsRationSheep::SumQtyF, kToxicFraction, kFC),
    levelRule("EvalVitA", "VitA", 1941, &clsRationSheep::SumQtyVitA, kVitaminA, kVitAC),
    levelRule("EvalVitD", "VitD", 1931, &clsRationSheep::SumQtyVitD, kVitaminD, kVitDC),
    levelRule("EvalVitE", "VitE", 1935, &clsRationSheep::SumQtyVitE, kVitaminE, kVitEC),
};

// ---- Running the rules -----------------------------------------------------

struct Run
{
    // References every runner shares for one evaluation; rows is the only one written, and each
    // runner appends to it.
    const clsRationSheep &ration;
    const clsNRCSheep &animal;
    const Comments &comments;
    const ExpertSettings &settings;
    ExpertDetails &rows;
};

QString commentText(const Comments &comments, qint16 id)
{
    // An id that is not positive gives a null string without a lookup.
    return id > 0 ? comments.value(id) : QString();
}

// The band's comment: its text, the joined text after a line feed; a
// comment the table lacks is left out.
QString bandComment(const Comments &comments, const BandComment &c)
{
    // Both ids are tried; a part that is missing or empty is left out, and with neither present
    // the result is an empty string.
    QStringList parts;
    for (qint16 id : {c.id, c.joined}) {
        const QString text = commentText(comments, id);
        if (!text.isEmpty())
            parts << text;
    }
    return parts.join(QLatin1Char('\n'));
}

// Rates the line on the scale and writes its verdict and comment; a line
// that cannot be rated keeps neither. 'note' opens the comment.
void rate(const Run &run, ExpertDetail &row, const Scale &scale, std::span<const BandComment> comments,
          const Measures &m, const QString &note = {})
{
    // The result indexes both scale.bands and the comment array.
    const std::optional<int> band = Judge(scale, m);
    if (!band)
        return;
    const int verdict = scale.bands[size_t(*band)].verdict;
    row.Eval = GetLabel(qint16(verdict), run.settings.Language);
    row.Rating = SeverityOf(verdict);
    // A band past the end of the comment array gets no comment.
    QString text = size_t(*band) < comments.size() ? bandComment(run.comments, comments[size_t(*band)]) : QString();
    if (!note.isEmpty())
        text = text.isEmpty() ? note : note + QLatin1Char('\r') + text;
    row.Comment = text;
}

// A share of the dry matter (forage, ADF): its line, rated on the ewes'
// scale or the lambs' when there is a share.
void shareLine(const Run &run, const Rule &rule, const OptDouble &share)
{
    // The line is added before the share is tested, so a missing share still shows a line,
    // unrated.
    ExpertDetail &row = mdlExpert::AddExpertDetail(QString::fromLatin1(rule.key), GetLabel(rule.heading, run.settings.Language),
                                                   run.rows, share, nullptr, run.settings);
    if (!share)
        return;
    Measures m;
    m.supply = *share;
    // Ewe and EweLamb use the first scale; every other animal uses the lamb scale.
    if (IsEweClass(run.animal))
        rate(run, row, rule.scale, rule.comments, m);
    else
        rate(run, row, rule.lambScale, rule.lambComments, m);
}

void forageShare(const Run &run, const Rule &rule)
{
    // Single-precision totals: each feed's (double) quantity is added and the
    // sum rounded back to single, once per feed. Rounding the quantity first
    // differs in the last bit and can move a share across a band boundary.
    float forage = 0, other = 0;
    // Fixed feeds first, then floating feeds; null entries are skipped.
    for (const auto *feeds : {&run.ration.FixFeeds(), &run.ration.FltFeeds()})
        for (const auto &kv : **feeds) {
            if (!kv.second)
                continue;
            // Only a FeedType of exactly "Forage" counts as forage; any other type goes to the
            // rest.
            float &total = kv.second->FeedType() == QLatin1String("Forage") ? forage : other;
            total = float(double(total) + kv.second->QtyDM());
        }
    // Example: 7 kg of forage and 3 kg of other dry matter give a share of 0.7, GOOD for ewes,
    // with comment 521.
    const float total = forage + other;
    // Feeds without dry matter have no forage share.
    shareLine(run, rule, total != 0 ? OptDouble(double(forage / total)) : std::nullopt);
}

void requirement(const Run &run, const Rule &rule)
{
    // Always written: an absent supply counts as none.
    Measures m;
    // A missing supply becomes 0, so with any positive requirement the line is REALLY WEAK.
    m.supply = (run.ration.*rule.supply)().value_or(0.0);
    // Only the requirement, index 1, comes from the animal.
    m.levels[1] = (run.animal.*rule.requirement)();
    ExpertDetail &row = mdlExpert::AddExpertDetail(QString::fromLatin1(rule.key), GetLabel(rule.heading, run.settings.Language),
                                                   run.rows, m.supply, &m.levels, run.settings);
    // Energy example: with a requirement of 10, a supply of 10.1 is 1.01 of it, inside 0.98 to
    // 1.02, so it is EXCELLENT with comment 1911.
    rate(run, row, rule.scale, rule.comments, m);
}

void level(const Run &run, const Rule &rule)
{
    const OptDouble supply = (run.ration.*rule.supply)();
    // Unlike energy and protein, a nutrient with no supply gets no line at all.
    if (!supply)
        return;
    Measures m;
    m.supply = *supply;
    const QString key = QString::fromLatin1(rule.key);
    // The levels come from the animal by nutrient key, from 0 minimum to 3 toxic.
    mdlExpert::GetReqLevels(run.animal, key, m.levels);
    ExpertDetail &row = mdlExpert::AddExpertDetail(key, GetLabel(rule.heading, run.settings.Language), run.rows, supply,
                                                   &m.levels, run.settings);
    QString note;
    if (rule.molybdenumStep) {
        // Molybdenum binds copper: the bands read doubled levels, the line
        // keeps the requirement it showed.
        const OptDouble mo = run.ration.SumQtyMo();
        // At or above the threshold, every present level, toxic included, is multiplied by the
        // factor, and the note opens the comment.
        if (mo && *mo >= MolybdenumThreshold) {
            for (OptDouble &l : m.levels)
                if (l)
                    *l *= MolybdenumFactor;
            note = commentText(run.comments, MolybdenumNote);
        }
    }
    rate(run, row, rule.scale, rule.comments, m, note);
}

void caPRatio(const Run &run, const Rule &rule)
{
    // AddCaPDetail writes the line itself and returns the ratio to rate; when it returns nothing,
    // no verdict is set.
    const OptDouble ratio = mdlExpert::AddCaPDetail(GetLabel(rule.heading, run.settings.Language),
                                                    GetLabel(kNotApplicable, run.settings.Language), run.rows,
                                                    run.ration.SumQtyCa(), run.ration.SumQtyP(), run.settings.Locale);
    if (!ratio)
        return;
    Measures m;
    m.supply = *ratio;
    // rows.back() is taken to be the line AddCaPDetail just appended. Example: a ratio of 1.5 is
    // WEAK, with comment 1919.
    rate(run, run.rows.back(), rule.scale, rule.comments, m);
}

void fiberShare(const Run &run, const Rule &rule)
{
    // With no ADF supply there is no fiber line.
    if (!(run.ration.*rule.supply)())
        return;
    const OptDouble conc = run.ration.SumConcADF();
    // SumConcADF is a percentage: 22 becomes 0.22, which is EXCELLENT for ewes with comment 515;
    // lambs get N/A with 518.
    shareLine(run, rule, conc ? OptDouble(*conc / 100) : std::nullopt);
}

using RuleRunner = void (*)(const Run &, const Rule &);
struct KindRunner
{
    RuleKind kind;
    RuleRunner run;
};
// One runner per kind; Evaluate calls each runner whose kind matches, so a kind missing here would
// add no line.
const KindRunner kRunners[] = {
    {RuleKind::ForageShare, forageShare}, {RuleKind::Requirement, requirement}, {RuleKind::Level, level},
    {RuleKind::CaPRatio, caPRatio},       {RuleKind::FiberShare, fiberShare},
};

} // namespace

std::span<const Rule> Rules() { return kRules; }

QString GetLabel(qint16 code, const QString &language) { return TextTableGet(kLabels, code, language); }

// A linear search of kSeverities; an unlisted verdict such as 503 gives nothing.
std::optional<Severity> SeverityOf(int verdict)
{
    for (const VerdictSeverity &v : kSeverities)
        if (v.verdict == verdict)
            return v.severity;
    return std::nullopt;
}

// Exact, case-sensitive match on the animal's id.
bool IsEweClass(const clsNRCSheep &animal)
{
    return animal.AnimalID() == QLatin1String("Ewe") || animal.AnimalID() == QLatin1String("EweLamb");
}

// The language is bound as the query's parameter; each row maps a CommentID to its Comment text,
// and the row set is closed before returning.
Comments OpenComments(clsDataProvider &db, const QString &language)
{
    RowSet rs = db.GetRecordsetOrThrow(QStringLiteral("SELECT Static_Expert_Brivo.CommentID, Static_Expert_Brivo.Comment"
                                                      " FROM Static_Expert_Brivo WHERE Static_Expert_Brivo.LanguageID = ?"),
                                       true, {language});
    Comments out;
    for (; !rs.Eof(); rs.MoveNext())
        out.insert(int(rs.Integer(QStringLiteral("CommentID"))), rs.Text(QStringLiteral("Comment")));
    rs.Close();
    return out;
}

// Needs no database: the lines are built from the ration, its animal and the given comments, in
// kRules order.
ExpertDetails Evaluate(const clsRationSheep &ration, const Comments &comments, const ExpertSettings &settings)
{
    ExpertDetails rows;
    const Run run{ration, mdlExpert::AnimalOf(ration), comments, settings, rows};
    for (const Rule &rule : kRules)
        for (const KindRunner &k : kRunners)
            if (k.kind == rule.kind)
                k.run(run, rule);
    return rows;
}

// Settings are read once, so the header and the lines agree. clsExpert runs this inside one
// transaction, so a throw from any step, the comment query included, rolls the header back too.
void EvaluateRation(const clsRationSheep &ration, clsDataProvider &db)
{
    const ExpertSettings settings = ExpertSettings::Current();
    mdlExpert::WriteExpertHeader(ration, db, settings, QStringLiteral("Brivo"));
    const Comments comments = OpenComments(db, settings.Language);
    mdlExpert::WriteExpertDetails(db, Evaluate(ration, comments, settings));
}

} // namespace mdlBrivo
