// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QByteArray>
#include <QStringList>

class QIODevice;

namespace search {

/**
 * The `qelvo lookup` command: prints the rows that the search screen shows for each query.
 *
 * `arguments` are the words after `lookup`: the options `--98` (98 version instead of 86),
 * `--phrase` (phrase mode instead of single-character mode), `--code` (each query is a Wubi
 * code: the rows are the words of that code, then the words whose code begins with it, in
 * frequency order; a query that is no code has no rows), `--json`, `-h`/`--help`, and `--`,
 * which ends the options; options may stand anywhere before `--`, and a lone `-` is text. Every
 * other argument is a query, looked up on its own and in order. With no query argument, each
 * line of `input` is a query (without its "\n" or "\r\n"; a UTF-8 byte-order mark opening the
 * input is skipped; a NUL byte is a character of its line), and the answers to the lines read
 * so far are written before the command waits for more input.
 *
 * Text output: one line per row, the word, a tab, then the codes upper-cased and separated by
 * single spaces. A backslash, tab, line feed or carriage return in a word or code is written
 * as `\\`, `\t`, `\n` or `\r`, every other control character (C0, DEL, C1) as `\u` and four
 * hex digits, so every row stays one line and nothing reaches a terminal as a control
 * sequence. An empty query prints nothing.
 *
 * JSON output (`--json`): one line per query, a JSON array of {"word": ..., "codes": [...]}
 * objects with the codes as the dataset stores them; an empty query prints `[]`.
 *
 * Output is UTF-8 in both formats; a lone surrogate in a query is written as U+FFFD.
 *
 * The command loads the dataset of kit::Bundle itself, the search map of its version alone.
 *
 * Returns 0 on success (also after `--help`, whose text goes to `output`); 1, with a message on
 * `error`, when the dataset could not be loaded, `input` failed (a read
 * error, as opposed to its end) or `output` refused to be written; 2 after an unknown option
 * or `--code` with `--phrase` (with the usage line on `error`).
 */
int runLookupCommand(
    const QStringList &arguments, QIODevice *input, QIODevice *output, QIODevice *error);

/** The command's synopsis, "qelvo lookup ..." with every option, without a line end. */
QByteArray lookupUsageSynopsis();

} // namespace search
