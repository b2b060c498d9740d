// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "rows/RVCellPainting.h"

#include "kit/BarPainting.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>

namespace RVCellPainting {

namespace {

// The smallest a shrinking label's font gets, as a fraction of its own size.
constexpr qreal minimumFontScale = 0.5;
// The least size, in pixels, at which a label that may wrap still writes its text.
constexpr int legiblePixels = 16;
// Room kept free on each side of a badge's text.
constexpr qreal labelInset = 4;
// The corner radius of a key on the keyboard pictures, in picture pixels.
constexpr qreal keyCornerRadius = 7;

QFont fontOf(const RVCellLabel &label, const QFont &defaultFont)
{
    return label.font ? *label.font : defaultFont;
}

// The text on as many lines as it needs, at the largest size from the font's own down to the
// legible least that lets every line fit; past that, at the least size, cut at the bottom.
void paintWrapped(
    QPainter &painter, const QRectF &room, const QString &text, QFont font, const QColor &colour)
{
    constexpr int flags = Qt::AlignCenter | Qt::TextWrapAnywhere;
    for (int pixels = std::max(legiblePixels, QFontInfo(font).pixelSize()); pixels >= legiblePixels;
         --pixels) {
        font.setPixelSize(pixels);
        const QRectF needed = QFontMetricsF(font).boundingRect(room, flags, text);
        if (needed.width() <= room.width() + 0.5 && needed.height() <= room.height() + 0.5)
            break;
    }
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(room, flags, text);
}

} // namespace

qreal textWidth(const RVCellLabel &label, const QFont &defaultFont)
{
    return QFontMetricsF(fontOf(label, defaultFont)).horizontalAdvance(label.text);
}

void paintLabel(QPainter &painter, const QRectF &rect, const RVCellLabel &label,
    const QFont &defaultFont, const QColor &defaultColor, Qt::Alignment alignment)
{
    if (label.hidden || rect.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, label.cornerRadius, label.cornerRadius);
    if (label.backgroundColor.isValid())
        painter.fillPath(shape, label.backgroundColor);
    if (label.clipsToBounds)
        painter.setClipPath(shape, Qt::IntersectClip);

    if (!label.text.isEmpty()) {
        QFont font = fontOf(label, defaultFont);
        const qreal inset = label.backgroundColor.isValid() ? labelInset : 0;
        const qreal room = rect.width() - 2 * inset;
        const qreal width = QFontMetricsF(font).horizontalAdvance(label.text);
        if (label.adjustsFontSizeToFitWidth && width > room && width > 0) {
            const qreal scale = qMax(minimumFontScale, room / width);
            const int pixels = QFontInfo(font).pixelSize();
            // Wraps when one line would be too small to read, or cut even at half size.
            if (label.wrapsToFit
                && (pixels * scale < legiblePixels || width * scale > room + 0.5)) {
                paintWrapped(painter, rect.adjusted(inset, inset, -inset, -inset), label.text, font,
                    label.textColor.isValid() ? label.textColor : defaultColor);
                painter.restore();
                return;
            }
            font = kit::scaledFont(font, scale, font.weight());
        }
        const QFontMetricsF metrics(font);
        // Trailing spaces pad a badge's text; the letters themselves sit centred.
        QString shown = label.text;
        while (shown.endsWith(QLatin1Char(' ')))
            shown.chop(1);
        shown = metrics.elidedText(shown, Qt::ElideRight, room);
        const qreal shownWidth = metrics.horizontalAdvance(shown);
        qreal x = rect.left() + inset;
        if (alignment & Qt::AlignHCenter)
            x = rect.center().x() - shownWidth / 2;
        else if (alignment & Qt::AlignRight)
            x = rect.right() - inset - shownWidth;
        const qreal baseline = label.alignsBaselineCentres
            ? rect.center().y() + (metrics.ascent() - metrics.descent()) / 2
            : rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();

        painter.setFont(font);
        painter.setPen(label.textColor.isValid() ? label.textColor : defaultColor);
        painter.drawText(QPointF(x, baseline), shown);
    }
    painter.restore();
}

void paintDisclosureIndicator(QPainter &painter, const QRectF &rect, const QPalette &palette)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor color = palette.color(QPalette::PlaceholderText);
    painter.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c = rect.center();
    QPainterPath chevron;
    chevron.moveTo(c.x() - 3, c.y() - 7);
    chevron.lineTo(c.x() + 4, c.y());
    chevron.lineTo(c.x() - 3, c.y() + 7);
    painter.drawPath(chevron);
    painter.restore();
}

QSizeF keyPictureSize(const QImage &image, qreal height)
{
    if (image.isNull() || image.height() == 0)
        return { height * 109.0 / 117.0, height };
    return { height * image.width() / image.height(), height };
}

} // namespace RVCellPainting

void RVKeyPictureCache::paint(QPainter &painter, const QRectF &rect, const RVCellImage &part)
{
    if (part.hidden || part.image.isNull() || rect.isEmpty())
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels = (rect.size() * ratio).toSize();
    if (pixels.isEmpty())
        return;
    const Key key { part.image.cacheKey(), pixels };
    auto it = m_pixmaps.constFind(key);
    if (it == m_pixmaps.constEnd()) {
        // A width change makes a new size for every picture; old sizes are not worth keeping.
        if (m_pixmaps.size() > 128)
            m_pixmaps.clear();
        QPixmap pixmap(pixels);
        pixmap.fill(Qt::transparent);
        {
            QPainter p(&pixmap);
            p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            const qreal radius
                = RVCellPainting::keyCornerRadius * pixels.width() / part.image.width();
            QPainterPath clip;
            clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(pixels)), radius, radius);
            p.setClipPath(clip);
            p.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels)),
                part.image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
        pixmap.setDevicePixelRatio(ratio);
        it = m_pixmaps.insert(key, pixmap);
    }
    painter.drawPixmap(rect.topLeft(), *it);
}
