// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

/** Whether any pixel of `widget`, as drawn now, is within `tolerance` of `color`. */
inline bool drawsColor(QWidget *widget, const QColor &color, int tolerance = 24)
{
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (qAbs(pixel.red() - color.red()) <= tolerance
                && qAbs(pixel.green() - color.green()) <= tolerance
                && qAbs(pixel.blue() - color.blue()) <= tolerance)
                return true;
        }
    }
    return false;
}

/** The colour `widget` draws at `point`. */
inline QColor colorAt(QWidget *widget, QPoint point)
{
    return widget->grab().toImage().pixelColor(point);
}
