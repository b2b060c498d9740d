// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

namespace kit {
class UserDefaults;
class Window;
} // namespace kit

/**
 * The main window's size, position and selected tab, kept in the preferences from one run to
 * the next.
 */
namespace WindowState {

/** Key of the window's geometry, a string (QWidget::saveGeometry() in base 64). */
const char *const geometryKey = "MainWindowGeometry";
/** Key of the selected tab, a number. */
const char *const selectedTabKey = "MainWindowSelectedTab";

/**
 * Gives `window` (not shown yet) the stored size and position; a missing or malformed value
 * leaves it as made. The stored tab follows once the window shows (selectStoredTab()).
 */
void restoreGeometry(kit::Window *window, const kit::UserDefaults &defaults);

/**
 * Selects the stored tab, when there is one, it is not the first and the window has it. The
 * first tab is where the default version decides: with 98 as the default the 86 home screen
 * itself moves on to the 98 tab, and that choice stands.
 */
void selectStoredTab(kit::Window *window, const kit::UserDefaults &defaults);

/** Stores `window`'s geometry and selected tab, and writes them out. */
void save(const kit::Window *window, kit::UserDefaults &defaults);

} // namespace WindowState
