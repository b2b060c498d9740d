// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QStringList>

class QIODevice;

namespace strokes {

/**
 * The `qelvo strokes` command: writes a picture of every step of a character's stroke order, a
 * strip of frames from left to right, the first with one stroke, the last with all of them.
 *
 * `arguments` are the words after `strokes`: the character, `-o FILE.png` (required), and the
 * options `--size PIXELS` (each frame's side, 32 to 1024, 160 by default), `--dark` (the dark
 * appearance), `-h`/`--help`.
 *
 * Returns 0 when the picture is written (or after `--help`, whose text goes to `output`); 1,
 * with a message on `error`, when the stroke data has no such character or the picture cannot
 * be written; 2 after a usage fault (with the usage line on `error`). Needs a QGuiApplication.
 */
int runStrokesCommand(const QStringList &arguments, QIODevice *output, QIODevice *error);

class StrokePack;
/** The same with the pack `pack` in place of the program's own. */
int runStrokesCommand(
    const QStringList &arguments, const StrokePack &pack, QIODevice *output, QIODevice *error);

} // namespace strokes
