// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QStringList>

class QTextStream;

/**
 * The `qelvo card [--98] WORD -o FILE.png` command: writes the share picture that the word's
 * detail screen makes (its header, one row per code and the QR footer) to FILE.png, drawn
 * offscreen. `arguments` are the words after `card`; a QApplication must exist.
 *
 * Returns 0 when the picture is written; 1, with a message on `error`, when the dataset could
 * not be loaded, WORD has no codes in the version, or the file cannot be written; 2 with the
 * usage line for a missing or unknown argument.
 */
int runCardCommand(const QStringList &arguments, QTextStream &output, QTextStream &error);
