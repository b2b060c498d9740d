// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QByteArray>

// The usage of `qelvo strokes`, on Qt Core alone: the executable prints it for `qelvo --help`
// and `qelvo strokes --help` without loading the GUI part that draws the strokes.

namespace strokes {

/** The command's synopsis, "qelvo strokes ...", without a line end. */
QByteArray usageSynopsis();
/** "usage: " and the synopsis, as one line. */
QByteArray usageLine();
/** The whole help: the usage line, what the command does, its options and exit status. */
QByteArray helpText();

} // namespace strokes
