#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace Twips {

namespace {
const QScreen *pick(const QScreen *s)
{
    if (s)
        return s;
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
}
double dpiX(const QScreen *s)
{
    s = pick(s);
    const double d = s ? s->logicalDotsPerInchX() : 96.0;
    return d > 0 ? d : 96.0;
}
double dpiY(const QScreen *s)
{
    s = pick(s);
    const double d = s ? s->logicalDotsPerInchY() : 96.0;
    return d > 0 ? d : 96.0;
}
} // namespace

double TwipsPerPixelX(const QScreen *screen) { return PerInch / dpiX(screen); }
double TwipsPerPixelY(const QScreen *screen) { return PerInch / dpiY(screen); }

int ToPixelsX(qint32 twips, const QScreen *screen) { return int(std::lround(twips / TwipsPerPixelX(screen))); }
int ToPixelsY(qint32 twips, const QScreen *screen) { return int(std::lround(twips / TwipsPerPixelY(screen))); }
qint32 FromPixelsX(int pixels, const QScreen *screen) { return qint32(std::lround(pixels * TwipsPerPixelX(screen))); }
qint32 FromPixelsY(int pixels, const QScreen *screen) { return qint32(std::lround(pixels * TwipsPerPixelY(screen))); }

const QScreen *ScreenOf(const QWidget *w)
{
    if (w && w->screen())
        return w->screen();
    return pick(nullptr);
}

} // namespace Twips
