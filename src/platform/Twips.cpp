/*
 * Converts between twips and pixels from a screen's logical DPI and a process-wide font scale.
 * Layout conversions divide by DPI times the scale that SetLayoutFont stores; screen conversions
 * use the DPI alone. The scale lives in a function-local static, so sizes converted before
 * SetLayoutFont keep the design scale.
 */
#include "platform/Twips.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace Twips {

namespace {
struct Scale
{
    double x = 1.0;
    double y = 1.0;
};
Scale &scale()
{
    static Scale s;
    return s;
}

const QScreen *pick(const QScreen *s)
{
    if (s)
        return s;
    // Without a QGuiApplication there is no screen, and callers fall back to 96 dpi.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
}
double dpiX(const QScreen *s)
{
    s = pick(s);
    const double d = s ? s->logicalDotsPerInchX() : 96.0;
    // A zero or negative DPI also falls back to 96.
    return d > 0 ? d : 96.0;
}
double dpiY(const QScreen *s)
{
    s = pick(s);
    const double d = s ? s->logicalDotsPerInchY() : 96.0;
    return d > 0 ? d : 96.0;
}

// Pixels of the font at 96 dpi: the metrics come at the primary screen's resolution.
double per96(double pixels)
{
    // Example: 22 pixels at 192 dpi count as 11 at 96 dpi.
    return pixels * 96.0 / dpiY(nullptr);
}
} // namespace

// Example: at 96 dpi with scale 1.2, a pixel is 1440 / 115.2 = 12.5 twips, so 1440 twips give 115
// pixels.
double TwipsPerPixelX(const QScreen *screen) { return PerInch / (dpiX(screen) * scale().x); }
double TwipsPerPixelY(const QScreen *screen) { return PerInch / (dpiY(screen) * scale().y); }

// std::lround rounds halves away from zero.
int ToPixelsX(qint32 twips, const QScreen *screen) { return int(std::lround(twips / TwipsPerPixelX(screen))); }
int ToPixelsY(qint32 twips, const QScreen *screen) { return int(std::lround(twips / TwipsPerPixelY(screen))); }
qint32 FromPixelsX(int pixels, const QScreen *screen) { return qint32(std::lround(pixels * TwipsPerPixelX(screen))); }
qint32 FromPixelsY(int pixels, const QScreen *screen) { return qint32(std::lround(pixels * TwipsPerPixelY(screen))); }

int ScreenToPixelsX(qint32 twips, const QScreen *screen) { return int(std::lround(twips * dpiX(screen) / PerInch)); }
int ScreenToPixelsY(qint32 twips, const QScreen *screen) { return int(std::lround(twips * dpiY(screen) / PerInch)); }
qint32 ScreenFromPixelsX(int pixels, const QScreen *screen)
{
    return qint32(std::lround(pixels * double(PerInch) / dpiX(screen)));
}
qint32 ScreenFromPixelsY(int pixels, const QScreen *screen)
{
    return qint32(std::lround(pixels * double(PerInch) / dpiY(screen)));
}

const QScreen *ScreenOf(const QWidget *w)
{
    if (w && w->screen())
        return w->screen();
    return pick(nullptr);
}

double FontScaleX(const QFont &font)
{
    // The average letter, as dialog units measure it.
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const double average = QFontMetricsF(font).horizontalAdvance(letters) / letters.size();
    // Example: an average letter of 7.7 pixels at 96 dpi gives 1.4; a 5-pixel letter gives 1.
    return std::max(1.0, per96(average) / DesignCharWidth);
}

double FontScaleY(const QFont &font)
{
    return std::max(1.0, per96(QFontMetricsF(font).height()) / DesignLineHeight);
}

void SetLayoutFont(const QFont &font)
{
    // Both scales are replaced together from the one font.
    scale() = {FontScaleX(font), FontScaleY(font)};
}

double ScaleX() { return scale().x; }
double ScaleY() { return scale().y; }

} // namespace Twips
