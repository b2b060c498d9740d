// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QColor>
#include <QFont>

#include <optional>

namespace kit {

/** How a navigation bar draws its title against its background. */
enum class BarStyle {
    Default, ///< title in the palette's text colour
    Black, ///< title in white, for a dark or strongly tinted bar
};

/** The look of navigation bars. An invalid colour means "follow the window palette". */
struct NavigationBarAppearance
{
    QColor tintColor; ///< bar buttons and the back arrow
    QColor barTintColor; ///< the bar's background
    BarStyle barStyle = BarStyle::Default;
};

/** The look of tab-bar items. */
struct TabBarItemAppearance
{
    std::optional<QFont> titleFont; ///< title font in the normal state; unset: the widget font
};

/**
 * The process-wide appearance of bars: the one place the application styles them.
 *
 * Every bar reads it when it is created, so set it once before the first window is built; bars
 * that already exist keep the look they were made with.
 */
class BarAppearance
{
public:
    static NavigationBarAppearance &navigationBar();
    static TabBarItemAppearance &tabBarItem();

    /** Back to the palette look (for tests). */
    static void reset();
};

} // namespace kit
