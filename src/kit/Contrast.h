// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QColor>

namespace kit {

/**
 * The contrast of two colours as the web's accessibility guidelines measure it, from 1
 * (the same) to 21 (black on white); 4.5 is the least for text to be read with ease.
 */
double contrastRatio(const QColor &first, const QColor &second);
/**
 * `ink` as it can be read on `background`: itself when it already reaches `ratio`, else
 * the same hue darkened (on a light surface) or lightened (on a dark one) until it does.
 */
QColor readableOn(const QColor &ink, const QColor &background, double ratio = 4.5);

} // namespace kit
