#include "expert/mdlExpert.h"

#include <QVariant>

#include "formulation/clsNRCSheep.h"
#include "foundation/RowSet.h"
#include "foundation/clsDataProvider.h"
#include "foundation/clsUnits.h"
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

struct KeyPresentation
{
    const char *key;
    Presentation presentation;
};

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

// The keys whose levels the requirement record gives.
const char *const kLevelKeys[] = {"Ca", "P",  "Mg", "K",  "S",  "Na", "Co", "Cu",   "Mo",
                                  "Mn", "Fe", "F",  "I",  "Se", "Zn", "VitA", "VitD", "VitE"};

std::optional<Presentation> presentationOf(const QString &key)
{
    for (const KeyPresentation &k : kPresentations)
        if (key == QLatin1String(k.key))
            return k.presentation;
    return std::nullopt;
}

const QString kMetric = QStringLiteral("Metric");

// The unit written after a figure, with its leading blank.
QString suffix(Presentation p, const ExpertSettings &s)
{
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
    return p == Presentation::Vitamin ? QStringLiteral("0.0") : QStringLiteral("0.0#");
}

// A figure in the unit it is shown in: grams become ounces under any
// nutrient unit but metric.
double shown(Presentation p, double value, const ExpertSettings &s)
{
    if (p == Presentation::Gram && s.UnitNutrientQty != kMetric)
        return *clsUnits().cvGramToOnce(value);
    return value;
}

} // namespace

QString Percent(double value, const QLocale &locale)
{
    return VbFormat::Format(value, QStringLiteral("0.00%"), locale);
}

ExpertDetail &AddExpertDetail(const QString &key, const QString &heading, ExpertDetails &rows, const OptDouble &supply,
                              const ReqLevels *levels, const ExpertSettings &settings)
{
    rows.push_back(ExpertDetail{});
    ExpertDetail &row = rows.back();
    row.Item = key;
    row.Nutrient = heading;
    const std::optional<Presentation> p = presentationOf(key);
    if (!p)
        return row;
    if (*p == Presentation::Share) {
        if (supply)
            row.Supply = Percent(*supply, settings.Locale);
        return row;
    }
    const QString unit = suffix(*p, settings);
    auto figure = [&](double v) { return VbFormat::Format(shown(*p, v, settings), pattern(*p), settings.Locale) + unit; };
    if (supply)
        row.Supply = figure(*supply);
    if (!levels)
        return row;
    const OptDouble req = (*levels)[1];
    if (req)
        row.Req = figure(*req);
    // No share of a requirement that is missing or zero.
    if (req && *req != 0 && supply)
        row.Perc = Percent(*supply / *req, settings.Locale);
    return row;
}

void GetReqLevels(const clsNRCSheep &animal, const QString &key, ReqLevels &levels)
{
    bool known = false;
    for (const char *k : kLevelKeys)
        known = known || key == QLatin1String(k);
    if (!known)
        return;
    for (qint16 level = 0; level < 4; ++level) {
        const OptDouble v = animal.Level(key, level);
        if (v)
            levels[size_t(level)] = v;
    }
}

void WriteExpertDetails(clsDataProvider &db, const ExpertDetails &rows)
{
    db.QryExecuteOrThrow(QStringLiteral("DELETE Rpt_ExpertDetail.* FROM Rpt_ExpertDetail;"));
    RowSet rs = db.GetRecordsetOrThrow(QStringLiteral("SELECT Rpt_ExpertDetail.* FROM Rpt_ExpertDetail;"), false);
    for (const ExpertDetail &row : rows) {
        rs.AddNew();
        const std::pair<const char *, const QString *> cells[] = {
            {"Item", &row.Item},         {"Nutrient", &row.Nutrient}, {"Supply", &row.Supply}, {"Req", &row.Req},
            {"Perc", &row.Perc},         {"Eval", &row.Eval},     {"Comment", &row.Comment},
        };
        for (const auto &cell : cells)
            if (!cell.second->isNull())
                rs.SetValue(QString::fromLatin1(cell.first), *cell.second);
        if (row.Rating)
            rs.SetValue(QStringLiteral("Severity"), int(*row.Rating));
        rs.UpdateBatch();
    }
    if (rs.IsOpen())
        rs.Close();
}

} // namespace mdlExpert
