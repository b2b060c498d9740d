// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

namespace kit {
class Window;
}

namespace MainInterface {

/**
 * Builds the main window: a tab bar whose tabs hold, each inside its own navigation controller,
 * the 86 home screen, the 98 home screen, the learning list and the me screen, in that order.
 */
kit::Window *makeWindow();

} // namespace MainInterface
