/*
 * Builds, once, a catalogue of the results grid's tabs: each has its columns (key, position,
 * width, number format and text templates) and the order of its column menu. Tabs can be found by
 * grid number or key, and columns by key within a tab. Expand turns a template into display text:
 * {tN} becomes a text from the caller's lookup, and unit placeholders become unit names for the
 * Metric setting or its alternative. When there is no currency symbol, the bracketed currency is
 * removed first. DefaultSetting packs a column into a pipe-separated setting, and ResGet and
 * UnitToolTipId serve the panel's texts and tooltip ids.
 */
#include "results/ResultsColumnCatalog.h"

#include "platform/TextTable.h"

#include <QHash>
#include <QRegularExpression>

namespace ResultsColumnCatalog {

namespace {

// Every tab starts with the ration number column and the description column.
#define TREE_DESC \
    {"Tree", 0, 3000, "", nullptr, nullptr, nullptr}, \
    {"Desc", 1, 3000, "", "{t82}", "{t82}", nullptr}

// Tabs are pushed in grid order 1 to 6. Mineral and Oligo carry an explicit menu order, and the
// loop at the end fills in the others.
std::vector<Tab> makeTabs()
{
    std::vector<Tab> tabs;

    tabs.push_back({"Main", 1, {
        TREE_DESC,
        {"DM",       2, 1000, "0.00", "{t65}",  "({feed})",        "{t3} ({feed})"},
        {"DMProp",   3, 1000, "0.0",  "{t65}",  "(%)",             "{t3} (%)"},
        // The dry-matter content shares the "DM (%)" entry text with the share column.
        {"DM%",      4, 1000, "0.0",  "{t39}",  "(%{t3})",         "{t3} (%)"},
        {"TQS",      5, 1000, "0.00", "{t39}",  "({feed})",        "{t39} ({feed})"},
        {"TQSProp",  6, 1000, "0.0",  "{t39}",  "(%)",             "{t39} (%)"},
        {"Cost",     7, 1000, "0.00", "{t110}", "({cur})",         "{t110} ({cur})"},
        {"CostFeed", 8, 1000, "0.00", "{t110}", "({cur}/{feed})",  "{t110} ({cur}/{feed})"},
        {"Ref",      9, 1000, "0.00", "{t252}", "({feed})",        "{t252} ({feed})"},
        {"RefFeed", 10, 1000, "0.0",  "{t252}", "(%)",             "{t252} (%)"},
        // The quantity to serve: its entry has the bare unit, without brackets.
        {"RefAdj",  11, 1000, "0.0",  "{t252}", "{t254} ({feed})", "{t254} {feed}"},
    }, {}});

    // StarchFeed is the only feed-share column here whose unit is a share of NSC ({t184}) rather
    // than of dry matter.
    tabs.push_back({"Energy", 2, {
        TREE_DESC,
        {"TDN",         2, 800, "0.0",  "{t285}", "({nut})",    "TDN ({nut})"},
        {"TDNFeed",     3, 800, "0.0",  "{t285}", "(%{t3})",    "TDN (%{t3})"},
        {"DE",          4, 800, "0.00", "{t127}", "(Mcal)",     "DE (Mcal)"},
        {"DEFeed",      5, 800, "0.00", "{t127}", "({mcal})",   "DE ({mcal})"},
        {"EM",          6, 800, "0.00", "{t124}", "(Mcal)",     "ME (Mcal)"},
        {"EMFeed",      7, 800, "0.00", "{t124}", "({mcal})",   "ME ({mcal})"},
        {"ADF",         8, 800, "0.0",  "{t71}",  "({nut})",    "ADF ({nut})"},
        {"ADFFeed",     9, 800, "0.0",  "{t71}",  "(%{t3})",    "ADF (%{t3})"},
        {"NDF",        10, 800, "0.0",  "{t4}",   "({nut})",    "NDF ({nut})"},
        {"NDFFeed",    11, 800, "0.0",  "{t4}",   "(%{t3})",    "NDF (%{t3})"},
        {"Li",         12, 800, "0.0",  "{t174}", "({nut})",    "Lignin ({nut})"},
        // Lignin is a share of the NDF: the entry says so, the heading says dry matter.
        {"LiFeed",     13, 800, "0.0",  "{t174}", "(%{t3})",    "Lignin (%{t4})"},
        {"Fat",        14, 800, "0.00", "{t156}", "({nut})",    "Fat ({nut})"},
        {"FatFeed",    15, 800, "0.0",  "{t156}", "(%{t3})",    "Fat (%{t3})"},
        {"StarchFeed", 16, 800, "0.0",  "{t84}",  "({t184})",   "Starch (%{t34})"},
    }, {}});

    tabs.push_back({"Protein", 3, {
        TREE_DESC,
        {"CP",     2, 800, "0.00", "{t5}", "({nut})", "CP ({nut})"},
        {"CPFeed", 3, 800, "0.00", "{t5}", "(%{t3})", "CP (%{t3})"},
        {"DP",     4, 800, "0.0",  "{t6}", "({nut})", "DP ({nut})"},
        // Digestible protein is a share of the crude protein in the entry.
        {"DPFeed", 5, 800, "0.0",  "{t6}", "(%{t3})", "DP (%{t5})"},
    }, {}});

    tabs.push_back({"Mineral", 4, {
        TREE_DESC,
        {"Ca",      2, 700, "0.000", "Ca",     "({nut})", "Ca ({nut})"},
        {"CaFeed",  3, 700, "0.000", "Ca",     "(%{t3})", "Ca (%{t3})"},
        {"P",       4, 700, "0.000", "P",      "({nut})", "P ({nut})"},
        {"PFeed",   5, 700, "0.000", "P",      "(%{t3})", "P (%{t3})"},
        {"CaP",     6, 700, "0.0",   "Ca:P",   "(:1)",    "Ca:P"},
        {"Mg",      7, 700, "0.00",  "Mg",     "({nut})", "Mg ({nut})"},
        {"MgFeed",  8, 700, "0.000", "Mg",     "(%{t3})", "Mg (%{t3})"},
        {"K",       9, 700, "0.00",  "K",      "({nut})", "K ({nut})"},
        {"KFeed",  10, 700, "0.000", "K",      "(%{t3})", "K (%{t3})"},
        {"S",      11, 700, "0.00",  "S",      "({nut})", "S ({nut})"},
        {"SFeed",  12, 700, "0.000", "S",      "(%{t3})", "S (%{t3})"},
        {"Cl",     13, 700, "0.00",  "Cl",     "({nut})", "Cl ({nut})"},
        {"ClFeed", 14, 700, "0.000", "Cl",     "(%{t3})", "Cl (%{t3})"},
        {"Na",     15, 700, "0.00",  "Na",     "({nut})", "Na ({nut})"},
        {"NaFeed", 16, 700, "0.000", "Na",     "(%{t3})", "Na (%{t3})"},
        // Ash is "Cendre" in the French heading but "Ash" in every entry.
        {"Ash",    17, 700, "0.00",  "{t201}", "({nut})", "Ash ({nut})"},
        {"AshFeed", 18, 700, "0.0",  "{t201}", "(%{t3})", "Ash (%{t3})"},
    }, {
        // Chlorine comes before potassium in the menu, after sulphur on screen.
        "Ca", "CaFeed", "P", "PFeed", "CaP", "Mg", "MgFeed", "Cl", "ClFeed", "K", "KFeed",
        "S", "SFeed", "Na", "NaFeed", "Ash", "AshFeed"}});

    tabs.push_back({"Oligo", 5, {
        TREE_DESC,
        {"Co",      2, 700, "0.00",  "Co", "({mg})",  "Co ({mg})"},
        {"CoFeed",  3, 700, "0.000", "Co", "({ppm})", "Co ({ppm})"},
        {"Cu",      4, 700, "0.00",  "Cu", "({mg})",  "Cu ({mg})"},
        {"CuFeed",  5, 700, "0.000", "Cu", "({ppm})", "Cu ({ppm})"},
        {"Mo",      6, 700, "0.00",  "Mo", "({mg})",  "Mo ({mg})"},
        {"MoFeed",  7, 700, "0.000", "Mo", "({ppm})", "Mo ({ppm})"},
        {"Se",      8, 700, "0.00",  "Se", "({mg})",  "Se ({mg})"},
        {"SeFeed",  9, 700, "0.000", "Se", "({ppm})", "Se ({ppm})"},
        {"I",      10, 700, "0.00",  "I",  "({mg})",  "I ({mg})"},
        {"IFeed",  11, 700, "0.000", "I",  "({ppm})", "I ({ppm})"},
        {"F",      12, 700, "0.00",  "F",  "({mg})",  "F ({mg})"},
        {"FFeed",  13, 700, "0.000", "F",  "({ppm})", "F ({ppm})"},
        {"Fe",     14, 700, "0.00",  "Fe", "({mg})",  "Fe ({mg})"},
        {"FeFeed", 15, 700, "0.000", "Fe", "({ppm})", "Fe ({ppm})"},
        {"Mn",     16, 700, "0.00",  "Mn", "({mg})",  "Mn ({mg})"},
        {"MnFeed", 17, 700, "0.000", "Mn", "({ppm})", "Mn ({ppm})"},
        {"Zn",     18, 700, "0.00",  "Zn", "({mg})",  "Zn ({mg})"},
        {"ZnFeed", 19, 700, "0.000", "Zn", "({ppm})", "Zn ({ppm})"},
    }, {
        // Cobalt comes after iron in the menu, first on screen.
        "Cu", "CuFeed", "Mo", "MoFeed", "Se", "SeFeed", "I", "IFeed", "F", "FFeed", "Fe", "FeFeed",
        "Co", "CoFeed", "Mn", "MnFeed", "Zn", "ZnFeed"}});

    tabs.push_back({"Vitamin", 6, {
        TREE_DESC,
        {"VitA",     2, 1000, "0.00", "{t301}", "({t304})",        "Provit.A ({t304})"},
        {"VitAFeed", 3, 1000, "0.00", "{t301}", "({t304}/{feed})", "Provit.A ({t304}/{feed})"},
        {"VitD",     4, 1000, "0.00", "{t302}", "({t304})",        "Vit.D2 ({t304})"},
        {"VitDFeed", 5, 1000, "0.00", "{t302}", "({t304}/{feed})", "Vit.D2 ({t304}/{feed})"},
        {"VitE",     6, 1000, "0.00", "{t303}", "({t304})",        "Vit.E ({t304})"},
        {"VitEFeed", 7, 1000, "0.00", "{t303}", "({t304}/{feed})", "Vit.E ({t304}/{feed})"},
    }, {}});

    // Tabs without an order of their own list their entries in catalogue order.
    for (Tab &t : tabs) {
        // An explicit order is kept as given.
        if (!t.menuOrder.isEmpty())
            continue;
        // Columns with a null entry stay out of the menu. For Main this gives DM, DMProp, DM%,
        // TQS, TQSProp, Cost, CostFeed, Ref, RefFeed, RefAdj, because Tree and Desc have no entry.
        for (const Column &c : t.columns)
            if (c.entry)
                t.menuOrder << QString::fromLatin1(c.key);
    }
    return tabs;
}

#undef TREE_DESC

using TextRow = TextEntry;

// The texts of the panel's text table that the columns, the chooser and the
// unit tooltips use.
const TextRow kTexts[] = {
    {3, "DM", "MS"},
    {4, "NDF", "NDF"},
    {5, "CP", "PB"},
    {6, "DP", "PD"},
    {34, "NSC", "HCNS"},
    {39, "As Fed", "TQS"},
    {65, "100% DM", "100%MS"},
    {71, "ADF", "ADF"},
    {75, "Add column", "Ajouter colonne"},
    {82, "Feed", "Aliments"},
    {84, "Starch", "Amidon"},
    {110, "Cost", "Coût"},
    {124, "ME", "EM"},
    {127, "DE", "ED"},
    {156, "Fat", "Gras"},
    {174, "Lignin", "Lignine"},
    {184, "%NSC", "%HCNS"},
    {201, "Ash", "Cendre"},
    {252, "Refusal", "Refus"},
    {253, "Restore all columns", "Afficher toutes les colonnes"},
    {254, "Qty to serve", "Qtés à servir"},
    {283, "Hide column", "Cacher la colonne"},
    {285, "TDN", "TDN"},
    {301, "Provit.A", "Provit.A"},
    {302, "Vit.D2", "Vit.D2"},
    {303, "Vit.E", "Vit.E"},
    {304, "IU", "UI"},
    {400, "Proportion of the 100%DM ration", "Proportion de la ration 100%MS"},
    {401, "Proportion of the as fed ration", "Proportion de la ration TQS"},
    {402, "As fed refused quantity", "Quantité TQS refusée"},
    {403, "Refusal percentage (as fed)", "Pourcentage de refus (TQS)"},
    {404, "Quantity adjusted for refusal (as fed)", "Quantité TQS ajustée en fonction du refus (TQS)"},
    {405, "Non structural carbohydrates percentage", "Pourcentage des hydrates de carbone non structurels"},
};

// Pairs a column key with the kTexts id of its unit tooltip.
struct ToolTipRow
{
    const char *key;
    int id;
};

// Only these six columns have a unit tooltip; UnitToolTipId returns 0 for every other key.
const ToolTipRow kUnitToolTips[] = {
    {"DMProp", 400}, {"TQSProp", 401}, {"Ref", 402}, {"RefFeed", 403}, {"RefAdj", 404}, {"StarchFeed", 405},
};

} // namespace

const std::vector<Tab> &Tabs()
{
    // A function-local static is built on the first call and lives for the rest of the program, so
    // the Tab and Column pointers that the lookups below return stay valid.
    static const std::vector<Tab> tabs = makeTabs();
    return tabs;
}

// Linear search over the six tabs; a grid number outside 1 to 6 gives nullptr.
const Tab *TabOfGrid(int grid)
{
    for (const Tab &t : Tabs())
        if (t.grid == grid)
            return &t;
    return nullptr;
}

const Tab *TabOfKey(const QString &key)
{
    for (const Tab &t : Tabs())
        if (key == QLatin1String(t.key))
            return &t;
    return nullptr;
}

// Keys are compared case-sensitively, so "dm" does not find DM; a missing key gives nullptr.
const Column *FindColumn(const Tab &tab, const QString &key)
{
    for (const Column &c : tab.columns)
        if (key == QLatin1String(c.key))
            return &c;
    return nullptr;
}

QString DefaultSetting(const Column &c)
{
    // Index, width, format and key, separated by pipes: Main's DM column gives "2|1000|0.00|DM",
    // and Tree, which has an empty format, gives "0|3000||Tree".
    return QStringLiteral("%1|%2|%3|%4").arg(c.index).arg(c.width).arg(QLatin1String(c.format), QLatin1String(c.key));
}

QString Expand(const char *templ, const Context &ctx)
{
    // A null template, such as a column with no entry, expands to an empty string.
    if (!templ)
        return {};
    QString t = QString::fromUtf8(templ);
    if (ctx.currencySymbol.isEmpty()) {
        // A locale that names no currency would leave "()" or "(/kg)": the
        // brackets around the symbol go, and an empty pair with its space.
        static const QRegularExpression bracketed(QStringLiteral("( ?)\\(([^()]*)\\{cur\\}([^()]*)\\)"));
        QString kept;
        qsizetype from = 0;
        // The text is rebuilt around each match. Example: "{t110} ({cur}/{feed})" keeps the
        // leading space and the inside, which gives "{t110} /{feed}". "{t110} ({cur})" has nothing
        // inside, so its space and brackets go and only "{t110}" is left.
        for (auto it = bracketed.globalMatch(t); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString inner = m.captured(2) + m.captured(3);
            kept += t.mid(from, m.capturedStart() - from);
            if (!inner.isEmpty())
                kept += m.captured(1) + inner;
            from = m.capturedEnd();
        }
        t = kept + t.mid(from);
    }
    // Any unit setting other than exactly "Metric", including an empty one, gets the other unit
    // names.
    const bool feedMetric = ctx.unitFeedQty == QLatin1String("Metric");
    const bool nutMetric = ctx.unitNutrientQty == QLatin1String("Metric");
    QString out;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] != '{') {
            out += t[i];
            continue;
        }
        // The search starts at the opening brace, so "{}" gives an empty name, which matches
        // nothing and drops out.
        const qsizetype close = t.indexOf('}', i);
        if (close < 0) {
            // An unclosed brace is copied as it is, together with the rest of the text.
            out += t.mid(i);
            break;
        }
        const QString name = t.mid(i + 1, close - i - 1);
        i = close;
        if (name.startsWith('t')) {
            // Example: "{t82}" looks up id 82. A non-numeric tail gives id 0, and with no lookup
            // function the placeholder expands to nothing.
            const int id = name.mid(1).toInt();
            out += ctx.text ? ctx.text(id) : QString();
        } else if (name == QLatin1String("feed")) {
            out += feedMetric ? QStringLiteral("kg") : QStringLiteral("lb");
        } else if (name == QLatin1String("nut")) {
            // {nut} and {mg} both become "on" under the non-metric setting; only {ppm} keeps a
            // distinct name there.
            out += nutMetric ? QStringLiteral("g") : QStringLiteral("on");
        } else if (name == QLatin1String("mg")) {
            out += nutMetric ? QStringLiteral("mg") : QStringLiteral("on");
        } else if (name == QLatin1String("ppm")) {
            out += nutMetric ? QStringLiteral("mg/kg") : QStringLiteral("ppm");
        } else if (name == QLatin1String("mcal")) {
            out += feedMetric ? QStringLiteral("Mcal/kg") : QStringLiteral("Mcal/lb");
        } else if (name == QLatin1String("cur")) {
            // With an empty symbol this adds nothing, and a name matching none of these branches
            // is dropped along with its braces.
            out += ctx.currencySymbol;
        }
    }
    return out;
}

int UnitToolTipId(const QString &key)
{
    for (const ToolTipRow &r : kUnitToolTips)
        if (key == QLatin1String(r.key))
            return r.id;
    // 0 is not an id in kTexts, whose ids start at 3, so it cannot be confused with a real
    // tooltip.
    return 0;
}

QString ResGet(int id, const QString &language)
{
    // The ids Expand resolves come from the same table, so the column templates' {tN} values
    // should appear in kTexts.
    return TextTableGet(kTexts, id, language);
}

} // namespace ResultsColumnCatalog
