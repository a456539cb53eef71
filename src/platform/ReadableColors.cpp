/*
 * Computes contrast from relative luminance and, where a text colour falls short, mixes it towards
 * black or white by bisection until it reaches the ratio, then applies this to a palette's
 * disabled colours.
 */
#include "platform/ReadableColors.h"

#include <QPalette>
#include <algorithm>
#include <cmath>

namespace ReadableColors {

namespace {
double channel(double c)
{
    // Converts a gamma-encoded channel (0 to 1) to linear light before the weighted sum.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(const QColor &c)
{
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
QColor mix(const QColor &from, const QColor &to, double t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t), float(from.alphaF()));
}
} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // White on black gives 1.05 / 0.05 = 21; a colour on itself gives 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor &text, const QColor &background, double minRatio)
{
    if (ContrastRatio(text, background) >= minRatio)
        return text;
    // A background luminance above 0.18 counts as light, so the text goes darker; otherwise
    // lighter.
    const QColor target = luminance(background) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    // The least move towards the target that reads (bisection on the mix).
    double lo = 0.0, hi = 1.0;
    // hi always holds a mix that reads, or 1, the target itself; 20 halvings bring it within about
    // a millionth of the least one. When even the target falls short, the target is returned.
    for (int i = 0; i < 20; ++i) {
        const double mid = (lo + hi) / 2;
        if (ContrastRatio(mix(text, target, mid), background) >= minRatio)
            hi = mid;
        else
            lo = mid;
    }
    return mix(text, target, hi);
}

void MakeDisabledTextsReadable(QPalette &palette)
{
    struct Pair
    {
        QPalette::ColorRole text;
        QPalette::ColorRole back;
    };
    const Pair pairs[] = {
        {QPalette::WindowText, QPalette::Window},
        {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button},
    };
    for (const Pair &p : pairs) {
        QColor c = palette.color(QPalette::Disabled, p.text);
        // A text of one role may also sit on the window's colour (labels, grid headings).
        c = ReadableOn(c, palette.color(QPalette::Disabled, p.back));
        // Starts from the first result, so a text already readable on both backgrounds is left
        // unchanged.
        c = ReadableOn(c, palette.color(QPalette::Disabled, QPalette::Window));
        palette.setColor(QPalette::Disabled, p.text, c);
    }
}

} // namespace ReadableColors
