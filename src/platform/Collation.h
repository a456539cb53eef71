#pragma once

#include <QString>

// Comparison of names as the user's locale sorts them, ignoring case (accented
// letters stand with their base letter). Without a usable locale (the C locale
// of a bare session) the rules of English apply. Every list of names the user
// sees is sorted with this one comparison.
namespace Collation {

// Below 0 when a sorts first, 0 when equal, above 0 otherwise.
int CompareCaseless(const QString &a, const QString &b);

} // namespace Collation
