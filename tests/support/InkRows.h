// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QImage>
#include <QList>
#include <QRect>

/** The rows of a picture that hold ink: the first and the last. */
struct InkRows
{
    int top = -1;
    int bottom = -1;

    bool found() const { return top >= 0; }
    int height() const { return found() ? bottom - top + 1 : 0; }
};

/** Whether row `y` of `image` holds, between the columns of `area`, a pixel that `isInk` takes. */
template <class IsInk> bool rowHasInk(const QImage &image, const QRect &area, int y, IsInk isInk)
{
    for (int x = area.left(); x <= area.right(); ++x) {
        if (isInk(image.pixelColor(x, y)))
            return true;
    }
    return false;
}

/** The first and last rows of `area` in `image` (pixels) that hold ink. */
template <class IsInk> InkRows inkRows(const QImage &image, QRect area, IsInk isInk)
{
    area = area.intersected(image.rect());
    InkRows rows;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        if (rowHasInk(image, area, y, isInk)) {
            rows.top = rows.found() ? rows.top : y;
            rows.bottom = y;
        }
    }
    return rows;
}

/** The heights of the runs of rows of `area` that hold ink, top to bottom: its lines of text. */
template <class IsInk> QList<int> inkBands(const QImage &image, QRect area, IsInk isInk)
{
    area = area.intersected(image.rect());
    QList<int> bands;
    bool inBand = false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const bool ink = rowHasInk(image, area, y, isInk);
        if (ink && !inBand)
            bands.append(0);
        if (ink)
            ++bands.last();
        inBand = ink;
    }
    return bands;
}
