#pragma once

#include <QString>

// Two-decimal rounding of feed values, done on the value's 15-digit decimal
// form as the user sees it, so 2.345 (stored in binary as 2.34499...) is
// treated as the half it was typed as.
namespace mdlFeedRounding {

// Two decimals, halves away from zero: the rule of the feed tables.
double RoundTwoAwayFromZero(double v);

// Two decimals, an exact half to the even neighbour: the rule of the change
// snapshot.
double RoundTwoHalfEven(double v);

// Plain decimal text: no exponent, no trailing zeros, '.' as separator,
// "0" for zero (also for -0).
QString PlainText(double v);

} // namespace mdlFeedRounding
