// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "strokes/StrokesUsage.h"

#include <QStringBuilder>

namespace strokes {

QByteArray usageSynopsis()
{
    return QByteArrayLiteral("qelvo strokes [-h] CHARACTER -o FILE.png [--size PIXELS] [--dark]");
}

QByteArray usageLine()
{
    return QByteArrayLiteral("usage: ") + usageSynopsis() + '\n';
}

QByteArray helpText()
{
    return usageLine()
        + QByteArrayLiteral(
            "\n"
            "Writes every step of CHARACTER's stroke order as one strip of frames, left to right:\n"
            "the first frame with one stroke, the last with all of them, and the stroke that each\n"
            "frame adds in blue. Needs no display.\n"
            "\n"
            "  -o FILE.png     where to write the picture; its suffix picks the format (.png,\n"
            "                  .jpg, ...), and - writes a PNG to the standard output\n"
            "  --size PIXELS   the side of each frame, 32 to 1024 (default: 160)\n"
            "  --dark          the dark appearance\n"
            "  -h, --help      print this help\n"
            "\n"
            "Exit status: 0 when the picture is written; 1 when there is no stroke data for the\n"
            "character or the picture cannot be written (with a message); 2 for a usage fault,\n"
            "such as more than one character (with the usage line).\n");
}

} // namespace strokes
