// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

namespace practice {

/**
 * Ctrl+C during `qelvo drill`: the session ends as at the end of its input, with the summary of
 * the cards answered, and the process then ends by the signal, as the shell expects of a
 * command that was interrupted.
 *
 * install() makes SIGINT replace the descriptor `input` with /dev/null, so that the read that
 * waits for the next answer finds the end at once (the signal handler does nothing else, and
 * that is safe in a handler). A second SIGINT ends the process at once, as if no handler had
 * been installed.
 */
namespace drillInterrupt {

/** Lets SIGINT end the input read from `input`; false when it could not be set up. */
bool install(int input);
/** True once SIGINT has arrived. */
bool happened();
/** Ends the process by SIGINT, as if no handler had been installed. */
[[noreturn]] void endProcess();

} // namespace drillInterrupt

} // namespace practice
