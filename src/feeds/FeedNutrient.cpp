#include "feeds/FeedNutrient.h"

static_assert([] {
    for (int i = 0; i < FeedNutrientCount; ++i)
        if (int(FeedNutrientTable[size_t(i)].id) != i)
            return false;
    return true;
}(), "the nutrient table follows the enum order");

std::optional<FeedNutrient> feedNutrientByMember(QStringView member)
{
    for (const FeedNutrientInfo &n : FeedNutrientTable)
        if (member == QLatin1StringView(n.member))
            return n.id;
    return std::nullopt;
}

std::optional<FeedNutrient> feedNutrientByColumn(QStringView column)
{
    for (const FeedNutrientInfo &n : FeedNutrientTable)
        if (column == QLatin1StringView(n.column))
            return n.id;
    return std::nullopt;
}
