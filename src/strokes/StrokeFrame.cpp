// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "strokes/StrokeFrame.h"

#include "store/KZORConstants.h"
#include "store/KZORInterfaceStyle.h"

#include <QLineF>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace strokes {

namespace {

// The stroke data's box: 1024 units wide, its baseline 900 units below the top.
constexpr double boxSize = 1024;
constexpr double baseline = 900;
// Wide enough for the brush to cover the broadest stroke from its median.
constexpr double brushWidth = 150;

// Data y 900 becomes 0 and y -124 becomes 1024, so the 1024-unit box fills the range 0 to 1024 on
// screen. Distances stay the same, which lets lengths be measured after the turn.
QPointF flipped(QPointF point)
{
    return { point.x(), baseline - point.y() };
}

// Trusts each command to carry the points its letter needs; nothing is checked here. Any letter
// other than the four curve and line commands closes the subpath.
QPainterPath outlinePath(const StrokePath &path)
{
    QPainterPath outline;
    for (const PathCommand &command : path) {
        const auto &p = command.points;
        switch (command.op) {
        case 'M':
            outline.moveTo(flipped(p[0]));
            break;
        case 'L':
            outline.lineTo(flipped(p[0]));
            break;
        case 'Q':
            outline.quadTo(flipped(p[0]), flipped(p[1]));
            break;
        case 'C':
            outline.cubicTo(flipped(p[0]), flipped(p[1]), flipped(p[2]));
            break;
        default:
            outline.closeSubpath();
            break;
        }
    }
    return outline;
}

// The stretch of `median` from its start, `length` units long.
QPolygonF medianPart(const QPolygonF &median, double length)
{
    QPolygonF part;
    if (median.isEmpty())
        return part;
    part.append(median.first());
    // For the points (0,0), (100,0), (100,100) and length 150, the first segment takes 100 and is
    // kept whole; the 50 left reach the middle of the second, so the part ends at (100,50).
    for (qsizetype i = 1; i < median.size() && length > 0; ++i) {
        const QLineF segment(median[i - 1], median[i]);
        // A segment between two equal points has length 0 and takes this branch, so the division
        // below does not meet a zero length.
        if (segment.length() <= length) {
            part.append(median[i]);
            length -= segment.length();
        } else {
            part.append(segment.pointAt(length / segment.length()));
            length = 0;
        }
    }
    return part;
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

// Grid and outline are the text colour made faint, so they stand out from the base in both looks;
// a dark palette gets the stronger alpha.
FrameColors FrameColors::forPalette(const QPalette &palette)
{
    const bool dark = KZORInterfaceStyle::isDark(palette);
    const QColor text = palette.color(QPalette::Text);
    FrameColors colors;
    colors.background = palette.color(QPalette::Base);
    colors.grid = withAlpha(text, dark ? 0.22 : 0.16);
    colors.ink = text;
    colors.radical = themeColor();
    colors.outline = withAlpha(text, dark ? 0.2 : 0.12);
    return colors;
}

StrokeDrawing::StrokeDrawing(const StrokeGlyph &glyph)
{
    for (qsizetype i = 0; i < glyph.strokes.size(); ++i) {
        m_outlines.append(outlinePath(glyph.strokes[i]));
        QPolygonF median;
        double length = 0;
        // value() gives an empty polygon when a stroke has no median, which keeps the lists the
        // same length. Such a stroke stays a light outline until it is finished.
        const QPolygonF source = glyph.medians.value(i);
        for (qsizetype p = 0; p < source.size(); ++p) {
            median.append(flipped(source[p]));
            if (p > 0)
                length += QLineF(median[p - 1], median[p]).length();
        }
        m_medians.append(median);
        m_medianLengths.append(length);
        m_radical.append(glyph.radicalStrokes.contains(int(i)));
    }
}

void StrokeDrawing::paint(QPainter &painter, const QRectF &box, int done, double progress,
    const FrameColors &colors) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (colors.background.isValid())
        painter.fillRect(box, colors.background);

    // The writing square's guides: a dashed cross through the middle.
    QPen guide(colors.grid, 1, Qt::DashLine);
    // A cosmetic pen keeps its width of one pixel even when the caller's painter is scaled.
    guide.setCosmetic(true);
    painter.setPen(guide);
    painter.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
    painter.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));

    const double scale = box.width() / boxSize;
    // Moved first and scaled second, so that the corner is in the caller's units. In a box 240
    // wide, the scale is about 0.234 and the brush of 150 units is about 35 pixels wide.
    painter.translate(box.topLeft());
    painter.scale(scale, box.height() / boxSize);
    painter.setPen(Qt::NoPen);

    for (int i = 0; i < strokeCount(); ++i) {
        const QPainterPath &outline = m_outlines[i];
        // With done 2 and progress 1, strokes 0 to 2 are solid: a stroke fully revealed looks
        // finished before the caller raises `done`.
        if (i < done || (i == done && progress >= 1)) {
            painter.setBrush(finishedColor(i, colors));
            painter.drawPath(outline);
            continue;
        }
        painter.setBrush(colors.outline);
        painter.drawPath(outline);
        if (i == done && progress > 0) {
            // The brush follows the median; only what lies inside the stroke shows.
            const QPolygonF part
                = medianPart(m_medians[i], m_medianLengths[i] * std::min(progress, 1.0));
            // The inner save and restore keep this stroke's clip and pen from the strokes that
            // follow. Intersecting also respects a clip the caller has set.
            painter.save();
            painter.setClipPath(outline, Qt::IntersectClip);
            QPen brush(
                finishedColor(i, colors), brushWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            painter.setPen(brush);
            painter.setBrush(Qt::NoBrush);
            // A median of length 0 leaves a single point, which has no line to draw; the round cap
            // makes it a dot.
            if (part.size() == 1)
                painter.drawPoint(part.first());
            else
                painter.drawPolyline(part);
            painter.restore();
        }
    }
    painter.restore();
}

QColor StrokeDrawing::finishedColor(int stroke, const FrameColors &colors) const
{
    // Once colours are set, the radical no longer counts: with one colour in the list, stroke 1 is
    // ink even when it belongs to the radical.
    if (!m_strokeColors.isEmpty()) {
        const QColor own = m_strokeColors.value(stroke);
        return own.isValid() ? own : colors.ink;
    }
    return m_radical[stroke] ? colors.radical : colors.ink;
}

void StrokeDrawing::paintStroke(
    QPainter &painter, const QRectF &box, int stroke, const QColor &color) const
{
    if (stroke < 0 || stroke >= strokeCount())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(box.width() / boxSize, box.height() / boxSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(m_outlines[stroke]);
    painter.restore();
}

bool StrokeDrawing::paintStrokesFitted(
    QPainter &painter, const QRectF &target, const QList<int> &strokes, const QColor &color) const
{
    QRectF bounds;
    for (const int stroke : strokes) {
        if (stroke >= 0 && stroke < strokeCount())
            bounds = bounds.united(m_outlines[stroke].boundingRect());
    }
    // Covers a list without a valid index, and keeps the divisions below from a zero width or
    // height.
    if (bounds.isEmpty() || target.isEmpty())
        return false;
    // Strokes spanning 400 by 200 around (300,300), in a target of 100 by 100 at the origin, get
    // scale 0.25. The square then starts at (-25,-25), so they run from 0 to 100 across and from
    // 25 to 75 down.
    const double scale
        = std::min(target.width() / bounds.width(), target.height() / bounds.height());
    // The whole writing square at that scale, placed so that the strokes' middle is the target's.
    const QRectF box(target.center() - bounds.center() * scale, QSizeF(boxSize, boxSize) * scale);
    // Indexes out of range are passed on too, as paintStroke() skips them.
    for (const int stroke : strokes)
        paintStroke(painter, box, stroke, color);
    return true;
}

} // namespace strokes
