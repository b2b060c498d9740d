// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "strokes/StrokeGlyph.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;
class QPalette;

namespace strokes {

/** The colours of a frame. */
struct FrameColors
{
    QColor background; ///< behind the character; none leaves what is there
    QColor grid; ///< the dashed guide lines of the writing square
    QColor ink; ///< finished strokes
    QColor radical; ///< finished strokes of the radical
    QColor outline; ///< strokes still to come

    /** The colours for `palette`, light or dark, with the radical in the theme colour. */
    static FrameColors forPalette(const QPalette &palette);
};

/**
 * A glyph ready to be drawn: its outlines and medians as painter paths in the stroke data's
 * box, with y turned to point down (screen y = 900 - y).
 */
class StrokeDrawing
{
public:
    explicit StrokeDrawing(const StrokeGlyph &glyph);

    int strokeCount() const { return int(m_outlines.size()); }
    bool isRadical(int stroke) const { return m_radical.value(stroke); }

    /**
     * Draws finished stroke i in `colors[i]` in place of the radical's colour and the ink: the
     * strokes of each root of a split in that root's colour. A stroke without a valid colour
     * is ink; an empty list goes back to the radical.
     */
    void setStrokeColors(const QList<QColor> &colors) { m_strokeColors = colors; }
    const QList<QColor> &strokeColors() const { return m_strokeColors; }

    /**
     * Paints the character into the square `box`: strokes before `done` finished, stroke
     * `done` revealed along its median up to `progress` (0 to 1) as a brush would, the rest as
     * a light outline.
     */
    void paint(QPainter &painter, const QRectF &box, int done, double progress,
        const FrameColors &colors) const;
    /** Fills stroke `stroke` alone in `color`, over what `box` holds; nothing for no such stroke.
     */
    void paintStroke(QPainter &painter, const QRectF &box, int stroke, const QColor &color) const;
    /**
     * Fills the strokes `strokes` alone in `color`, scaled together to fit `target` and centred
     * in it: a part of the character drawn on its own. False when none of them is a stroke.
     */
    bool paintStrokesFitted(QPainter &painter, const QRectF &target, const QList<int> &strokes,
        const QColor &color) const;

private:
    QList<QPainterPath> m_outlines;
    QList<QPolygonF> m_medians;
    QList<double> m_medianLengths;
    QList<bool> m_radical;
    QList<QColor> m_strokeColors;

    QColor finishedColor(int stroke, const FrameColors &colors) const;
};

} // namespace strokes
