// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "strokes/StrokeGlyph.h"

#include <cmath>

namespace strokes {

// Turns the text of an SVG path into a list of drawing commands and gives up the whole path at the
// first fault. parseSvgPath takes one letter at a time, asks pointCount how many coordinate pairs
// must follow, and reads them with local lambdas that share one read position. The same point
// counts decide how commands are compared and how a glyph is packed, so a new command letter needs
// its count here first.
int PathCommand::pointCount(char op)
{
    switch (op) {
    case 'M':
    case 'L':
        return 1;
    case 'Q':
        return 2;
    case 'C':
        return 3;
    case 'Z':
        return 0;
    default:
        return -1;
    }
}

namespace {

bool isSeparator(QChar c)
{
    return c == u' ' || c == u',' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool fail(QString *error, const QString &what)
{
    if (error)
        *error = what;
    return false;
}

} // namespace

std::optional<StrokePath> parseSvgPath(QStringView text, QString *error)
{
    StrokePath path;
    qsizetype at = 0;
    const qsizetype size = text.size();
    auto skip = [&] {
        while (at < size && isSeparator(text[at]))
            ++at;
    };
    // A number: anything up to the next separator or letter other than an exponent's e.
    auto number = [&](double *value) {
        skip();
        const qsizetype start = at;
        while (at < size && !isSeparator(text[at])
            && (!text[at].isLetter() || text[at] == u'e' || text[at] == u'E'))
            ++at;
        if (at == start)
            return false;
        bool ok = false;
        *value = text.mid(start, at - start).toDouble(&ok);
        return ok && std::isfinite(*value);
    };

    skip();
    while (at < size) {
        const QChar letter = text[at];
        // A letter beyond ASCII becomes '?', for which pointCount gives -1, so narrowing it to a
        // char cannot turn it into a valid command.
        const char op = letter.unicode() < 0x80 ? char(letter.unicode()) : '?';
        const int count = PathCommand::pointCount(op);
        if (count < 0) {
            fail(error, QStringLiteral("unknown path command \"%1\"").arg(letter));
            return std::nullopt;
        }
        if (path.isEmpty() && op != 'M') {
            fail(error, QStringLiteral("a path must start with M"));
            return std::nullopt;
        }
        ++at;
        PathCommand command;
        command.op = op;
        for (int i = 0; i < count; ++i) {
            double x = 0;
            double y = 0;
            if (!number(&x) || !number(&y)) {
                fail(error, QStringLiteral("command %1 lacks a number").arg(letter));
                return std::nullopt;
            }
            command.points[size_t(i)] = QPointF(x, y);
        }
        path.append(command);
        skip();
        // A number where the next command should start: SVG's implicit repetition, which the
        // stroke data never uses.
        if (at < size && !text[at].isLetter()) {
            fail(error, QStringLiteral("too many numbers after %1").arg(letter));
            return std::nullopt;
        }
    }
    if (path.isEmpty()) {
        fail(error, QStringLiteral("empty path"));
        return std::nullopt;
    }
    return path;
}

} // namespace strokes
