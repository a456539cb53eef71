// Heading templates of the results columns: the currency symbol in its
// brackets, and no empty brackets where the user's locale names no currency.
#include <gtest/gtest.h>

#include "results/ResultsColumnCatalog.h"

namespace {

using namespace ResultsColumnCatalog;

TEST(ResultsColumnCatalog, CostHeadingsWithAndWithoutACurrencySymbol)
{
    const Tab *main = TabOfKey("Main");
    ASSERT_NE(main, nullptr);
    struct Case
    {
        const char *column, *currency, *feedQty;
        const char *unit, *entry;  // row 1 and the "Add column" entry
    };
    const Case cases[] = {
        {"Cost", "$", "Metric", "($)", "Cost ($)"},
        {"CostFeed", "$", "Metric", "($/kg)", "Cost ($/kg)"},
        {"CostFeed", "€", "US", "(€/lb)", "Cost (€/lb)"},
        {"CostFeed", "CHF", "Metric", "(CHF/kg)", "Cost (CHF/kg)"},
        // No currency: no "()" and no "(/kg)".
        {"Cost", "", "Metric", "", "Cost"},
        {"CostFeed", "", "Metric", "/kg", "Cost /kg"},
        {"CostFeed", "", "US", "/lb", "Cost /lb"},
        // Brackets that hold no currency stay.
        {"DM", "", "Metric", "(kg)", "DM (kg)"},
        {"Ref", "", "US", "(lb)", "Refusal (lb)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.column) + " [" + c.currency + "] " + c.feedQty);
        const Column *col = FindColumn(*main, QString::fromLatin1(c.column));
        ASSERT_NE(col, nullptr);
        Context ctx;
        ctx.text = [](int id) { return ResGet(id, QStringLiteral("English")); };
        ctx.unitFeedQty = QString::fromLatin1(c.feedQty);
        ctx.unitNutrientQty = QStringLiteral("Metric");
        ctx.currencySymbol = QString::fromUtf8(c.currency);
        EXPECT_EQ(Expand(col->unit, ctx), QString::fromUtf8(c.unit));
        EXPECT_EQ(Expand(col->entry, ctx), QString::fromUtf8(c.entry));
    }
}

} // namespace
