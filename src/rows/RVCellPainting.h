// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "rows/RVCellParts.h"

#include <QHash>
#include <QPixmap>
#include <QRectF>
#include <QSize>

class QPainter;
class QPalette;

/** Drawing of the parts that the painted cells share. */
namespace RVCellPainting {

/**
 * Paints `label` into `rect`: its background, then its text in `defaultFont` and
 * `defaultColor` unless the label has a font or colour of its own. `alignment` places the text
 * horizontally. Hidden labels paint nothing.
 */
void paintLabel(QPainter &painter, const QRectF &rect, const RVCellLabel &label,
    const QFont &defaultFont, const QColor &defaultColor,
    Qt::Alignment alignment = Qt::AlignHCenter);

/** The width `label`'s text needs in `defaultFont` (or its own font), spaces included. */
qreal textWidth(const RVCellLabel &label, const QFont &defaultFont);

/** Paints the disclosure chevron centred in `rect`. */
void paintDisclosureIndicator(QPainter &painter, const QRectF &rect, const QPalette &palette);

/** The size of a key picture scaled to `height` (the key pictures of one version share it). */
QSizeF keyPictureSize(const QImage &image, qreal height);

} // namespace RVCellPainting

/**
 * Key pictures scaled to the size a cell draws them at, with rounded corners, so that painting
 * a row only copies pixels. A delegate keeps one; it holds a few dozen pixmaps at most.
 */
class RVKeyPictureCache
{
public:
    /** Paints `part` into `rect` (nothing when hidden or without a picture). */
    void paint(QPainter &painter, const QRectF &rect, const RVCellImage &part);
    void clear() { m_pixmaps.clear(); }

private:
    struct Key
    {
        qint64 image;
        QSize size;
        friend bool operator==(const Key &a, const Key &b)
        {
            return a.image == b.image && a.size == b.size;
        }
        friend size_t qHash(const Key &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.image, key.size.width(), key.size.height());
        }
    };

    QHash<Key, QPixmap> m_pixmaps;
};
