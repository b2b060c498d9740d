// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QByteArray>
#include <QStringList>

class QIODevice;

namespace split {

class SplitFile;

/**
 * The `qelvo split` command: prints, for each character of its text arguments, the character's
 * roots in order with their keys.
 *
 * `arguments` are the words after `split`: the options `--98` (98 version instead of 86),
 * `--json`, `-h`/`--help`, `--` (ends the options), and one or more texts. Every character of
 * the texts but white space gives one line.
 *
 * Text output: the character, a tab, its full code upper-cased, a tab, then the roots each with
 * its key upper-cased ("氵I 又C"), and a tab and the identification letter upper-cased when the
 * code ends in one; a character without a proven split shows `-` for its roots, and one that
 * the dataset lacks `-` for its code as well. Control characters are written as `\u` and four
 * hex digits.
 *
 * JSON output (`--json`): one object a line, {"char", "version", "code", "roots": [{"root",
 * "key", "strokes"}], "tail"}: `strokes` the indices, from 0, of the character's strokes that
 * the root covers, in the stroke data's order; `roots` null and no `tail` without a split,
 * `code` null for a character that the dataset lacks.
 *
 * Returns 0 when every character has a split (also after `--help`); 1 when some character has
 * none, the dataset could not be loaded or `output` refused to be written; 2 after an unknown
 * option or without a text (with the usage line on `error`).
 */
int runSplitCommand(
    const QStringList &arguments, QIODevice *input, QIODevice *output, QIODevice *error);

/** The command's synopsis, as the usage line and the program's overview give it. */
QByteArray usageSynopsis();

/** The same with the splits `splits` in place of the program's own file. */
int runSplitCommand(
    const QStringList &arguments, const SplitFile &splits, QIODevice *output, QIODevice *error);

} // namespace split
