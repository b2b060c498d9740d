// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QFont>
#include <QIcon>
#include <QPixmap>

namespace kit {

// Shared drawing of the bars: bar fonts are the widget font scaled, so a larger system font
// gives larger bars; icons are drawn as templates in the bar's tint.
QFont scaledFont(QFont font, qreal factor, QFont::Weight weight = QFont::Normal);
QPixmap tintedIcon(
    const QIcon &icon, const QSize &size, const QColor &tint, qreal ratio, bool on = false);

} // namespace kit
