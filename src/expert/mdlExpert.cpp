/*
 * Turns an adviser's figures into the expert report's text and stores it. A nutrient key picks a
 * presentation, and the presentation sets the unit suffix, the number pattern and whether grams
 * become ounces; AddExpertDetail builds each line from these. AddCaPDetail and GetReqLevels give
 * the advisers the ratio and the levels they rate. WriteExpertHeader and WriteExpertDetails each
 * delete every row of their report table and then add new rows through a recordset, so a second
 * call replaces the first call's output rather than adding to it.
 */
#include "expert/mdlExpert.h"

#include <QVariant>

#include "expert/ExpertTexts.h"
#include "formulation/clsNRCSheep.h"
#include "formulation/clsRationSheep.h"
#include "foundation/RowSet.h"
#include "foundation/clsDataProvider.h"
#include "foundation/clsGlobal.h"
#include "foundation/clsUnits.h"
#include "platform/Failure.h"
#include "platform/VbFormat.h"

namespace mdlExpert {

namespace {

// How a nutrient's figures are written.
enum class Presentation
{
    Energy,     // Mcal
    Gram,       // g, or ounces under US nutrient units
    Milligram,  // mg
    Vitamin,    // IU
    Share,      // a share of the dry matter, as a per cent; no requirement
};

// Pairs a nutrient key with the way its figures are written.
struct KeyPresentation
{
    const char *key;
    Presentation presentation;
};

// Keys are compared exactly and case-sensitively, so a key such as "em" or "ca" matches nothing
// and gets a heading-only line.
const KeyPresentation kPresentations[] = {
    {"EM", Presentation::Energy},
    {"CP", Presentation::Gram},      {"Ca", Presentation::Gram},      {"P", Presentation::Gram},
    {"Na", Presentation::Gram},      {"Mg", Presentation::Gram},      {"K", Presentation::Gram},
    {"S", Presentation::Gram},
    {"I", Presentation::Milligram},  {"Fe", Presentation::Milligram}, {"Cu", Presentation::Milligram},
    {"Mo", Presentation::Milligram}, {"Co", Presentation::Milligram}, {"Mn", Presentation::Milligram},
    {"Zn", Presentation::Milligram}, {"Se", Presentation::Milligram}, {"F", Presentation::Milligram},
    {"VitA", Presentation::Vitamin}, {"VitD", Presentation::Vitamin}, {"VitE", Presentation::Vitamin},
    {"Forage", Presentation::Share}, {"ADF", Presentation::Share},
};

// A linear scan over the 22 entries that returns the first match; a key not listed gives nullopt,
// which AddExpertDetail turns into a line holding only its key and heading.
std::optional<Presentation> presentationOf(const QString &key)
{
    for (const KeyPresentation &k : kPresentations)
        if (key == QLatin1String(k.key))
            return k.presentation;
    return std::nullopt;
}

// The unit settings are compared exactly against this word, so any value other than "Metric",
// including an empty one, counts as non-metric for grams.
const QString kMetric = QStringLiteral("Metric");

// The unit written after a figure, with its leading blank.
QString suffix(Presentation p, const ExpertSettings &s)
{
    // Vitamins get no unit in a language other than French or English. Shares get none because
    // their figure is already a per cent.
    switch (p) {
    case Presentation::Energy:
        return QStringLiteral(" Mcal");
    case Presentation::Gram:
        if (s.UnitNutrientQty == kMetric)
            return QStringLiteral(" g");
        // The program writes ounces "on" in both languages, as everywhere else.
        return QStringLiteral(" on");
    case Presentation::Milligram:
        return QStringLiteral(" mg");
    case Presentation::Vitamin:
        if (s.Language == QLatin1String("French"))
            return QStringLiteral(" UI");
        if (s.Language == QLatin1String("English"))
            return QStringLiteral(" IU");
        return {};
    case Presentation::Share:
        return {};
    }
    return {};
}

QString pattern(Presentation p)
{
    // Vitamins always show exactly one decimal. Other figures show one decimal and a second one
    // only when it is not zero: 2.5 gives "2.5" and 2.57 gives "2.57".
    return p == Presentation::Vitamin ? QStringLiteral("0.0") : QStringLiteral("0.0#");
}

// A figure in the unit it is shown in: grams become ounces under any
// nutrient unit but metric.
double shown(Presentation p, double value, const ExpertSettings &s)
{
    // Only gram figures are converted; Mcal, mg and IU are written as given whatever the unit
    // setting.
    if (p == Presentation::Gram && s.UnitNutrientQty != kMetric)
        return *clsUnits().cvGramToOnce(value);
    return value;
}

} // namespace

QString Percent(double value, const QLocale &locale)
{
    // The "%" in the pattern multiplies by 100, so callers pass a fraction: a supply of 3 against
    // a requirement of 4 gives 0.75, written "75.00%".
    return VbFormat::Format(value, QStringLiteral("0.00%"), locale);
}

ExpertDetail &AddExpertDetail(const QString &key, const QString &heading, ExpertDetails &rows, const OptDouble &supply,
                              const ReqLevels *levels, const ExpertSettings &settings)
{
    // The row is appended before it is filled, so even an unknown key leaves a line with its key
    // and heading, and the caller can still add a verdict to it.
    rows.push_back(ExpertDetail{});
    ExpertDetail &row = rows.back();
    row.Item = key;
    row.Nutrient = heading;
    const std::optional<Presentation> p = presentationOf(key);
    if (!p)
        return row;
    // Share keys never read the levels. A supply of 0.35 is written "35.00%".
    if (*p == Presentation::Share) {
        if (supply)
            row.Supply = Percent(*supply, settings.Locale);
        return row;
    }
    const QString unit = suffix(*p, settings);
    // Converts the figure, then formats it, then appends the unit. Under metric units 12.5 g is
    // written "12.5 g".
    auto figure = [&](double v) { return VbFormat::Format(shown(*p, v, settings), pattern(*p), settings.Locale) + unit; };
    if (supply)
        row.Supply = figure(*supply);
    if (!levels)
        return row;
    // Only level 1 is shown as the requirement. The share divides the unconverted figures, so the
    // ounce conversion cancels out: 3 g against 4 g gives 75.00% under any unit.
    const OptDouble req = (*levels)[1];
    if (req)
        row.Req = figure(*req);
    // No share of a requirement that is missing or zero.
    if (req && *req != 0 && supply)
        row.Perc = Percent(*supply / *req, settings.Locale);
    return row;
}

OptDouble AddCaPDetail(const QString &heading, const QString &notRated, ExpertDetails &rows, const OptDouble &ca,
                       const OptDouble &p, const QLocale &locale)
{
    // When either mineral is absent, no line is added at all. The zero cases below still add a
    // line, carrying the notRated comment.
    if (!ca || !p)
        return std::nullopt;
    rows.push_back(ExpertDetail{});
    ExpertDetail &row = rows.back();
    row.Item = QStringLiteral("CaP");
    row.Nutrient = heading;
    // Phosphorus is tested first, so when both minerals are zero the line has only the comment and
    // no supply.
    if (*p == 0) {
        row.Comment = notRated;
        return std::nullopt;
    }
    if (*ca == 0) {
        row.Supply = QStringLiteral("0");
        row.Comment = notRated;
        return std::nullopt;
    }
    // Calcium 6 over phosphorus 4 gives 1.5, written "1.50 : 1" and returned for rating.
    const double ratio = *ca / *p;
    row.Supply = VbFormat::Format(ratio, QStringLiteral("0.00"), locale) + QStringLiteral(" : 1");
    return ratio;
}

void GetReqLevels(const clsNRCSheep &animal, const QString &key, ReqLevels &levels)
{
    // The requirement record knows which nutrients have levels; any other
    // key reads as absent and leaves the levels as they were.
    const int nutrient = clsNRCSheep::LevelNutrient(key);
    // Reads levels 0 to 3 into elements 0 to 3. A present value overwrites its element; an absent
    // one keeps whatever the caller already had there.
    for (qint16 level = 0; level < 4; ++level)
        if (const OptDouble v = animal.LevelAt(nutrient, level))
            levels[size_t(level)] = v;
}

void WriteExpertDetails(clsDataProvider &db, const ExpertDetails &rows)
{
    // Empties the table before opening it, so the recordset starts with no rows and the new rows
    // go in the order of rows.
    db.QryExecuteOrThrow(QStringLiteral("DELETE Rpt_ExpertDetail.* FROM Rpt_ExpertDetail;"));
    RowSet rs = db.GetRecordsetOrThrow(QStringLiteral("SELECT Rpt_ExpertDetail.* FROM Rpt_ExpertDetail;"), false);
    for (const ExpertDetail &row : rows) {
        // Each line becomes one new record that is saved on its own by the UpdateBatch call below.
        rs.AddNew();
        // A line always has its heading, and a verdict its word, even where
        // the language gives them no text; other cells only when set.
        const struct
        {
            const char *column;
            const QString *text;
            bool written;
        } cells[] = {
            {"Item", &row.Item, true},
            {"Nutrient", &row.Nutrient, true},
            {"Supply", &row.Supply, false},
            {"Req", &row.Req, false},
            {"Perc", &row.Perc, false},
            {"Eval", &row.Eval, row.Rating.has_value()},
            {"Comment", &row.Comment, false},
        };
        // Cells marked written go through SetText even when their text is empty. Other cells are
        // skipped only when their text is null, so an empty but non-null text is still stored.
        for (const auto &cell : cells)
            if (cell.written)
                rs.SetText(QString::fromLatin1(cell.column), *cell.text);
            else if (!cell.text->isNull())
                rs.SetValue(QString::fromLatin1(cell.column), *cell.text);
        // The severity is stored as the enum's integer and only for a rated line; unrated lines
        // leave the cell unset.
        if (row.Rating)
            rs.SetValue(QStringLiteral("Severity"), int(*row.Rating));
        rs.UpdateBatch();
    }
    // The recordset is closed only when it is still open.
    if (rs.IsOpen())
        rs.Close();
}

const clsNRCSheep &AnimalOf(const clsRationSheep &ration)
{
    const auto animal = ration.Animal();
    // A ration without an animal raises an InvalidCall failure, which stops the report before any
    // table is touched.
    if (!animal)
        throw Failure(FailureCode::InvalidCall, QStringLiteral("The ration has no animal."));
    return *animal;
}

void WriteExpertHeader(const clsRationSheep &ration, clsDataProvider &db, const ExpertSettings &s, const QString &adviser)
{
    const clsNRCSheep &animal = AnimalOf(ration);
    clsGlobal global;
    clsUnits units;
    // The header table is emptied first, so it always ends up holding exactly the one row added
    // below.
    db.QryExecuteOrThrow(QStringLiteral("DELETE Rpt_ExpertHeader.* FROM Rpt_ExpertHeader;"));
    RowSet rs = db.GetRecordsetOrThrow(QStringLiteral("SELECT Rpt_ExpertHeader.* FROM Rpt_ExpertHeader;"), false);
    rs.AddNew();
    // An absent value becomes a null variant, which leaves the cell empty rather than writing a
    // zero.
    auto text = [&](const OptDouble &v, const char *pattern) {
        return v ? QVariant(VbFormat::Format(*v, QString::fromLatin1(pattern), s.Locale)) : QVariant();
    };
    rs.SetText(QStringLiteral("Language"), s.Language);
    rs.SetText(QStringLiteral("UnitAnimalWeight"), s.UnitAnimalWeight);
    // The intake's unit, so the report labels it as it was written.
    rs.SetText(QStringLiteral("UnitFeedQty"), s.UnitFeedQty);
    rs.SetText(QStringLiteral("RationName"), ration.RationNameWithoutExtension());
    rs.SetText(QStringLiteral("Animal"), animal.AnimalLabel(animal.AnimalID()));
    // Next comes intake as a per cent of body weight: an intake of 2 against a weight of 50 gives
    // 4, written "4.0".
    rs.SetText(QStringLiteral("Stage"), animal.StageLabel(animal.StageID()));
    // No body weight gives no share of it, rather than a division by zero.
    rs.SetValue(QStringLiteral("PercBodyWeight"),
                text(animal.Weight() != 0 ? OptDouble(100 * ration.Intake() / animal.Weight()) : std::nullopt, "0.0"));
    const struct
    {
        const char *column;
        const char *type;
    } adjusters[] = {{"AdjusterDMI", "DMI"}, {"AdjusterE", "E"}, {"AdjusterP", "P"}};
    // Each adjuster is looked up by its type code for the animal and stage and written with no
    // decimals; the value is always present, so these cells are never null.
    for (const auto &a : adjusters)
        rs.SetValue(QString::fromLatin1(a.column),
                    text(double(global.Adjuster(QString::fromLatin1(a.type), animal.AnimalID(), animal.StageID())), "0"));
    // ADG is parsed from text; text that cannot be parsed gives no value and therefore an empty
    // cell.
    const OptDouble adg = VbFormat::TryParse(animal.ADG());
    // Weight and ADG are written only under "Metric" or "US" units. Any other setting leaves both
    // cells unset. US units turn kilograms into pounds and grams into ounces.
    if (s.UnitAnimalWeight == QLatin1String("Metric")) {
        rs.SetValue(QStringLiteral("Weight"), text(animal.Weight(), "0"));
        rs.SetValue(QStringLiteral("ADG"), text(adg, "0.0"));
    } else if (s.UnitAnimalWeight == QLatin1String("US")) {
        rs.SetValue(QStringLiteral("Weight"), text(units.cvKgToLb(animal.Weight()), "0"));
        rs.SetValue(QStringLiteral("ADG"), text(units.cvGramToOnce(adg), "0.0"));
    }
    // The adjusted intake follows the feed unit in the same way, with two decimals; any other unit
    // leaves the cell unset.
    if (s.UnitFeedQty == QLatin1String("Metric"))
        rs.SetValue(QStringLiteral("DMI"), text(animal.DMIAdj(), "0.00"));
    else if (s.UnitFeedQty == QLatin1String("US"))
        rs.SetValue(QStringLiteral("DMI"), text(units.cvKgToLb(animal.DMIAdj()), "0.00"));
    // Stores both the adviser's code and its name in the report's language.
    rs.SetText(QStringLiteral("Expert"), adviser);
    rs.SetText(QStringLiteral("ExpertName"), ExpertTexts::AdviserName(adviser, s.Language));
    rs.UpdateBatch();
    rs.Close();
}

} // namespace mdlExpert
