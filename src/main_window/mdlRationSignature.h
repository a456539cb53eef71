#pragma once

#include <QString>

class clsRationSheep;

// The text that tells whether a ration differs from the one last opened or
// saved: for each fixed, then each floating feed, its filter, type, name,
// share of intake, analysis, memo, quantity, cost and energy and vitamin
// values, rounded so that balancing the same feeds again gives the same text.
// Ids, the animal, the adjusters and the ration's name are left out.
namespace mdlRationSignature {

// Built with the current language and feed quantity unit settings.
QString Build(const clsRationSheep &ration);

} // namespace mdlRationSignature
