// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QByteArray>
#include <QStringList>

class QIODevice;

namespace practice {

/**
 * The `qelvo drill` command: a practice session in the terminal, against the same schedule
 * file as the window (ScheduleFile::defaultPath()).
 *
 * `arguments` are the words after `drill`: `--98` (the 98 version instead of 86), `--deck ID`
 * (one of deckIds(); "top500" by default), `--roots` and `--keys` (the root drill's decks,
 * "roots" and "keyroots"; one of the three at most), `--count N` (cards in the session, 1 to
 * 1000; 20 by default), `-h`/`--help`.
 *
 * It prints the deck with its due and new cards, then for each card a prompt with the
 * character and reads one line of `input`: a code (any of the character's codes, either
 * case) or an empty line, which shows the answer; escape sequences (the arrow keys) and other
 * control characters in a line are left out, and a line of nothing else asks again. Each
 * answer gets one line: "对", or
 * "错，应为 XXXX", or "跳过，应为 XXXX", with "，也可以用二级简码 XX" and the like after it when
 * a shorter code exists, and a second line "拆分：氵I 又C，识别码 Y" after a character answered
 * wrong when its split is proven. A root's card prompts with the root and takes its key; a
 * key's card prompts with the key and six numbered roots and takes the numbers of the key's
 * own ("错，应为 2 5（王 五）" when they are not all and only those). The time of an answer runs
 * from its prompt to its line. After the session's cards, at the end of the input, or when
 * drillInterrupt (Ctrl+C) has ended it, it prints the summary (cards, and the answers when a missed
 * card came back; right first answers, accuracy, median time, the slowest and the missed
 * characters); a line cut short by Ctrl+C is no answer. Every answer is written to the schedule
 * file as it is given, so a session cut short keeps what it recorded.
 *
 * Returns 0 after a session (also one of no cards) and after `--help`; 1 when the dataset
 * cannot be loaded, the deck is empty (the other decks are listed), the input fails, the
 * output refuses to be written or the schedule cannot be saved, each with a message on
 * `error`; 2 for an unknown option or deck or a bad count, with the usage line on `error`.
 */
int runDrillCommand(
    const QStringList &arguments, QIODevice *input, QIODevice *output, QIODevice *error);

/** The command's synopsis, "qelvo drill ...", without a line end. */
QByteArray drillUsageSynopsis();

} // namespace practice
