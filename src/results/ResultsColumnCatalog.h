#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The columns of the six results tabs as data: key, default place, width and
// number format, heading texts and the text of the chooser's "Add column"
// entry. Texts are small templates expanded at the moment they are shown:
//
//   {tN}    text N of the results panel's text table (current language)
//   {feed}  feed unit: "kg" (UnitFeedQty "Metric") or "lb"
//   {nut}   nutrient amount unit: "g" (UnitNutrientQty "Metric") or "on"
//   {mg}    trace amount unit: "mg" or "on"          (UnitNutrientQty)
//   {ppm}   trace concentration unit: "mg/kg" or "ppm" (UnitNutrientQty)
//   {mcal}  energy concentration unit: "Mcal/kg" or "Mcal/lb" (UnitFeedQty)
//   {cur}   the currency symbol; without one, the brackets around it go
//           ("()" and its space vanish, "({cur}/{feed})" reads "/kg")
//
// Any other text stands as written. Only "Metric" counts as metric: every
// other unit setting gives the US text.
namespace ResultsColumnCatalog {

struct Column
{
    const char *key;
    int index;            // default position
    int width;            // default width, twips
    const char *format;   // default number format
    const char *heading;  // row 0 template (nullptr: not written)
    const char *unit;     // row 1 template (nullptr: not written)
    const char *entry;    // "Add column" entry template (nullptr: never offered)
};

struct Tab
{
    const char *key;                  // ResultsTabKey: "Main", "Energy", ...
    int grid;                         // 1 to 6
    std::vector<Column> columns;      // catalogue order ("Tree", "Desc", then the data columns)
    QStringList menuOrder;            // order of the "Add column" entries
};

// The values a template expansion reads.
struct Context
{
    std::function<QString(int)> text;  // the text table in the current language
    QString unitFeedQty;               // "Metric" or other
    QString unitNutrientQty;           // "Metric" or other
    QString currencySymbol;
};

// The six tabs, grid 1 to 6.
const std::vector<Tab> &Tabs();
// The tab of a grid number (1 to 6) or of a tab key; nullptr for any other.
const Tab *TabOfGrid(int grid);
const Tab *TabOfKey(const QString &key);
// A column of a tab's catalogue; nullptr when the tab has no such key.
const Column *FindColumn(const Tab &tab, const QString &key);

// The stored default of a column: "index|width|format|key".
QString DefaultSetting(const Column &c);

QString Expand(const char *templ, const Context &ctx);

// The unit tooltip of a column key (text id, or 0 for none).
int UnitToolTipId(const QString &key);

// The texts of the results panel's text table that the columns, the chooser
// and the unit tooltips use; "French" or "English", empty text otherwise or
// for an id not held here.
QString ResGet(int id, const QString &language);

} // namespace ResultsColumnCatalog
