// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QString>

#include <array>
#include <optional>

namespace strokes {

/**
 * One drawing command of a stroke's outline, in the stroke data's 1024-unit box (y up).
 * `op` is 'M' (move), 'L' (line), 'Q' (quadratic curve), 'C' (cubic curve) or 'Z' (close);
 * the first pointCount(op) entries of `points` are used, the end point last.
 */
struct PathCommand
{
    char op = 'Z';
    std::array<QPointF, 3> points {};

    /** How many points `op` takes: 1, 1, 2, 3 and 0; -1 for a command that is not one of them. */
    static int pointCount(char op);

    friend bool operator==(const PathCommand &a, const PathCommand &b)
    {
        const int count = pointCount(a.op);
        if (a.op != b.op)
            return false;
        for (int i = 0; i < count; ++i) {
            if (a.points[size_t(i)] != b.points[size_t(i)])
                return false;
        }
        return true;
    }
};

using StrokePath = QList<PathCommand>;

/** A character written stroke by stroke: its strokes in writing order. */
struct StrokeGlyph
{
    /** Each stroke's outline. */
    QList<StrokePath> strokes;
    /** Each stroke's middle line, in the direction of writing; as many as strokes. */
    QList<QPolygonF> medians;
    /** The indexes of the strokes that make the character's radical, ascending. */
    QList<int> radicalStrokes;

    int strokeCount() const { return int(strokes.size()); }
};

/**
 * Reads an SVG path of the stroke data: absolute `M`, `L`, `Q`, `C` and `Z` commands, each
 * followed by its coordinates, separated by spaces or commas. Any other command (relative
 * ones, arcs, `H`, `V`, `S`, `T`), a missing or extra number, a number that is not finite, or a
 * path that does not start with `M` gives nothing and, in `error`, what was wrong.
 */
std::optional<StrokePath> parseSvgPath(QStringView text, QString *error = nullptr);

} // namespace strokes
