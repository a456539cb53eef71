#pragma once

#include <QtGlobal>

class QWidget;
class QScreen;

// Twips <-> pixels: 1440 twips per logical inch, at the logical resolution of
// the given screen (primary screen when none; 96 dpi without one). Every
// stored window position and every geometry given in twips goes through here.
namespace Twips {

inline constexpr int PerInch = 1440;

double TwipsPerPixelX(const QScreen *screen = nullptr);
double TwipsPerPixelY(const QScreen *screen = nullptr);

int ToPixelsX(qint32 twips, const QScreen *screen = nullptr);
int ToPixelsY(qint32 twips, const QScreen *screen = nullptr);
qint32 FromPixelsX(int pixels, const QScreen *screen = nullptr);
qint32 FromPixelsY(int pixels, const QScreen *screen = nullptr);

// The screen a widget is on (its own, or the primary one).
const QScreen *ScreenOf(const QWidget *w);

} // namespace Twips
