// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QStringList>

class QIODevice;

namespace search {

/**
 * The `qelvo lookup` command: prints the rows that the search screen shows for each query.
 *
 * `arguments` are the words after `lookup`: the options `--98` (98 version instead of 86),
 * `--phrase` (phrase mode instead of single-character mode), `--json`, `-h`/`--help`, and `--`,
 * which ends the options; options may stand anywhere before `--`. Every other argument is a
 * query, looked up on its own and in order. With no query argument, each line of `input` is a
 * query (without its "\n" or "\r\n"; a UTF-8 byte-order mark opening the input is skipped),
 * read and answered one at a time.
 *
 * Text output: one line per row, the word, a tab, then the codes upper-cased and separated by
 * single spaces. A backslash, tab, line feed or carriage return in a word or code is written
 * as `\\`, `\t`, `\n` or `\r`, so every row stays one line. An empty query prints nothing.
 *
 * JSON output (`--json`): one line per query, a JSON array of {"word": ..., "codes": [...]}
 * objects with the codes as the dataset stores them; an empty query prints `[]`.
 *
 * Output is UTF-8 in both formats; a lone surrogate in a query is written as U+FFFD.
 *
 * Returns 0 on success (also after `--help`, whose text goes to `output`), 2 after an unknown
 * option (with the usage line on `error`), 1 when `output` refuses to be written.
 */
int runLookupCommand(const QStringList &arguments, QIODevice *input, QIODevice *output,
                     QIODevice *error);

} // namespace search
