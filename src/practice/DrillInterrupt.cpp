// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "practice/DrillInterrupt.h"

#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace practice::drillInterrupt {

namespace {

volatile std::sig_atomic_t g_happened = 0;
int g_input = -1;
int g_nothing = -1; // /dev/null, opened before the signal can come

void onInterrupt(int signal)
{
    // A second Ctrl+C ends the process at once, should the summary not get out.
    if (g_happened) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_happened = 1;
    ::dup2(g_nothing, g_input);
}

} // namespace

bool install(int input)
{
    // A signal ignored when the program started (a job in the background) stays ignored.
    struct sigaction previous = {};
    if (::sigaction(SIGINT, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
        return true;
    // Never one of the standard streams' numbers, which a closed stream leaves free.
    const int opened = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    g_nothing
        = opened >= 0 && opened <= STDERR_FILENO ? ::fcntl(opened, F_DUPFD_CLOEXEC, 3) : opened;
    if (opened >= 0 && opened != g_nothing)
        ::close(opened);
    if (g_nothing < 0)
        return false;
    g_input = input;
    struct sigaction action = {};
    action.sa_handler = &onInterrupt;
    sigemptyset(&action.sa_mask);
    // Other calls go on where they were (a save of the schedule among them); the read of the
    // input starts again on /dev/null.
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, nullptr) == 0;
}

bool happened()
{
    return g_happened != 0;
}

void endProcess()
{
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
    std::_Exit(128 + SIGINT);
}

} // namespace practice::drillInterrupt
