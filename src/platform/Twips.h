#pragma once

#include <QtGlobal>

class QFont;
class QWidget;
class QScreen;

// Twips <-> pixels: 1440 twips per logical inch, at the logical resolution of
// the given screen (primary screen when none; 96 dpi without one). Every
// stored window position and every geometry given in twips goes through here.
//
// The windows were laid out in twips for a narrow 8-point design font. Once
// the program names the font it writes with (SetLayoutFont), a twip grows by
// how much wider and taller that font writes than the design font, so every
// label, column and window keeps room for its text. Stored sizes stay twips
// of the same scale, so they read back to the same pixels.
namespace Twips {

inline constexpr int PerInch = 1440;

// The design font at 96 dpi: average width of a letter and height of a line, pixels.
inline constexpr double DesignCharWidth = 5.5;
inline constexpr double DesignLineHeight = 13.0;

double TwipsPerPixelX(const QScreen *screen = nullptr);
double TwipsPerPixelY(const QScreen *screen = nullptr);

int ToPixelsX(qint32 twips, const QScreen *screen = nullptr);
int ToPixelsY(qint32 twips, const QScreen *screen = nullptr);
qint32 FromPixelsX(int pixels, const QScreen *screen = nullptr);
qint32 FromPixelsY(int pixels, const QScreen *screen = nullptr);

// Places on the screen (window positions) follow the screen alone, whatever the font.
int ScreenToPixelsX(qint32 twips, const QScreen *screen = nullptr);
int ScreenToPixelsY(qint32 twips, const QScreen *screen = nullptr);
qint32 ScreenFromPixelsX(int pixels, const QScreen *screen = nullptr);
qint32 ScreenFromPixelsY(int pixels, const QScreen *screen = nullptr);

// The screen a widget is on (its own, or the primary one).
const QScreen *ScreenOf(const QWidget *w);

// How much wider (X) and taller (Y) a font writes than the design font; never
// below 1, so a narrow font keeps the design sizes.
double FontScaleX(const QFont &font);
double FontScaleY(const QFont &font);

// From now on twips follow this font (the program's own, at start-up). Until
// it is called, twips are those of the design font.
void SetLayoutFont(const QFont &font);
// The scales in use (1 and 1 until a layout font is set).
double ScaleX();
double ScaleY();

} // namespace Twips
