/*
 * Snapshots the language, unit options and default QLocale into ExpertSettings.
 */
#include "expert/ExpertTypes.h"

#include "foundation/clsGlobal.h"

ExpertSettings ExpertSettings::Current()
{
    clsGlobal g;
    return {g.Language(), g.UnitAnimalWeight(), g.UnitFeedQty(), g.UnitNutrientQty(), QLocale()};
}
