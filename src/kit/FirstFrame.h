// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QObject>

#include <functional>

namespace kit {

/**
 * The program's first painted frame.
 *
 * At launch the launch picture covers the whole window, so work whose result the first frame
 * cannot show (the word lists' rows, the menu bar) waits until that frame is painted, and the
 * frame comes sooner. The program calls watch() once before it shows its window; without that
 * call nothing waits, which is how the tests and the tools see it.
 */
class FirstFrame
{
public:
    /** Starts waiting for the first paint of any widget; call once, before the window shows. */
    static void watch();
    /** True from watch() until the event loop turn after the first paint. */
    static bool isPending();
    /**
     * Runs `work` in the event loop turn after the first frame is painted, or at once when no
     * first frame is awaited. Nothing runs when `context` is destroyed before then.
     */
    static void whenPainted(QObject *context, std::function<void()> work);
};

} // namespace kit
