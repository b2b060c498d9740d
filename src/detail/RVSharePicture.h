// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QImage>
#include <QRect>

class QAbstractItemView;
class QWidget;

/**
 * Pictures of views for the share pictures: a rectangle of a view, a whole view, the whole
 * content of a table, and the joining of a header, a body and a footer.
 *
 * Every picture is non-opaque and drawn at the device pixel ratio of the view's screen (the
 * primary screen for a view that is not shown); a null image stands for "no picture".
 */
namespace RVSharePicture {

/**
 * The tallest table picture, in device pixels. Widely used image viewers and decoders refuse or
 * shrink pictures above 32,767 pixels on a side; this leaves room for the footer under the
 * body. Rows beyond it are left out and the picture's last strip says how many.
 */
constexpr int maximumTablePixelHeight = 28672;

/** The device pixel ratio a picture of `view` is drawn at. */
qreal pixelRatio(const QWidget *view);

/** The rectangle `rect` (in `view`'s coordinates) of `view`, laid out first. */
QImage screenshotForCroppingRect(QWidget *view, const QRect &rect);

/** The whole of `view`; for a table, tableScreenshot(). */
QImage screenshot(QWidget *view);

/**
 * Every row of `table` in order, including those out of sight, each painted through its
 * delegate with any widget the table set on it, stacked top to bottom as wide as the widest
 * row. The table's scroll position does not move. Rows below `maximumPixelHeight` are left
 * out and a last strip names their number.
 */
QImage tableScreenshot(QAbstractItemView *table, int maximumPixelHeight = maximumTablePixelHeight);

/**
 * The share picture of a table: `header`, the table as tableScreenshot() draws it and `footer`
 * (a widget, drawn as screenshot() would) from top to bottom, as joinShareImages() joins them,
 * drawn straight onto one canvas of the final size. Null when the table has no picture.
 */
QImage tableSharePicture(QAbstractItemView *table, const QImage &header, QWidget *footer,
    int maximumPixelHeight = maximumTablePixelHeight);

/**
 * `header`, `body` and `footer` from top to bottom on a canvas as wide as the body; a wider
 * part is cut at the right, a narrower one leaves the rest of its strip clear, an empty header
 * takes no room. Null when the canvas would be empty.
 */
QImage joinShareImages(const QImage &body, const QImage &header, const QImage &footer);

/** The text of the last strip of a cut table picture. */
QString leftOutRowsText(int count);

} // namespace RVSharePicture
