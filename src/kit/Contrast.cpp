// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/Contrast.h"

#include <algorithm>
#include <cmath>

namespace kit {

double contrastRatio(const QColor &first, const QColor &second)
{
    // Relative luminance of an sRGB colour, as the web's accessibility guidelines define it.
    const auto luminance = [](const QColor &colour) {
        const auto linear = [](float component) {
            return component <= 0.04045f ? component / 12.92
                                         : std::pow((component + 0.055) / 1.055, 2.4);
        };
        const QColor rgb = colour.toRgb();
        return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF())
            + 0.0722 * linear(rgb.blueF());
    };
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor readableOn(const QColor &ink, const QColor &background, double ratio)
{
    if (contrastRatio(ink, background) >= ratio)
        return ink;
    // Towards black on a light surface, towards white on a dark one, in small steps of the same
    // hue, until the text reads.
    const bool lightSurface
        = contrastRatio(background, Qt::black) >= contrastRatio(background, Qt::white);
    const QColor end = lightSurface ? QColor(Qt::black) : QColor(Qt::white);
    const QColor from = ink.toRgb();
    QColor mixed = from;
    for (int step = 1; step <= 20; ++step) {
        const double t = step / 20.0;
        mixed = QColor::fromRgbF(float(from.redF() + (end.redF() - from.redF()) * t),
            float(from.greenF() + (end.greenF() - from.greenF()) * t),
            float(from.blueF() + (end.blueF() - from.blueF()) * t));
        if (contrastRatio(mixed, background) >= ratio)
            break;
    }
    return mixed;
}

} // namespace kit
