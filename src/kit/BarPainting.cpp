// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/BarPainting.h"

#include <QPainter>

namespace kit {

// Derives bar fonts and tinted icon pictures as new values, leaving the caller's font and icon
// unchanged.
QFont scaledFont(QFont font, qreal factor, QFont::Weight weight)
{
    // A font sized in pixels reports a point size of -1, so its pixel size is scaled and rounded
    // instead.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else
        font.setPixelSize(qRound(font.pixelSize() * factor));
    font.setWeight(weight);
    return font;
}

QPixmap tintedIcon(const QIcon &icon, const QSize &size, const QColor &tint, qreal ratio, bool on)
{
    QPixmap picture = icon.pixmap(size, ratio, QIcon::Normal, on ? QIcon::On : QIcon::Off);
    if (picture.isNull())
        return picture;
    QPainter painter(&picture);
    // SourceIn keeps the picture's alpha and replaces its colours with the tint.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(picture.rect(), tint);
    return picture;
}

} // namespace kit
