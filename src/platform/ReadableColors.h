#pragma once

#include <QColor>

class QPalette;

// Greyed (disabled) texts must still be read: these keep a text colour at a
// readable contrast with the background it is drawn on.
namespace ReadableColors {

// Enough for a greyed text to be read, yet visibly lighter than a normal one.
inline constexpr double MinRatio = 4.5;

// Contrast ratio of two colours (1 to 21), from their relative luminance.
double ContrastRatio(const QColor &a, const QColor &b);

// The text colour itself when it already reads at minRatio on the background;
// otherwise the same colour moved towards black (or white on a dark
// background) just far enough.
QColor ReadableOn(const QColor &text, const QColor &background, double minRatio = MinRatio);

// Greyed texts of a palette made readable on its own greyed backgrounds.
void MakeDisabledTextsReadable(QPalette &palette);

} // namespace ReadableColors
