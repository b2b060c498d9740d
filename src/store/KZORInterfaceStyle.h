// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "store/KZORUserDefaults.h"

#include <QPalette>

#include <functional>
#include <optional>

/**
 * The look of the three appearances: the Fusion style with a light or a dark palette of our
 * own. Following the system means taking the scheme (light or dark) that the desktop portal
 * states (kit::DesktopColorScheme), else the scheme of the desktop's own palette, and
 * switching with either while the program runs.
 *
 * Screens that draw their own colours read the palette (isDark(widget->palette())) and
 * repaint on QEvent::PaletteChange; nothing else announces a change of appearance.
 */
class KZORInterfaceStyle
{
public:
    /** The complete light palette. */
    static QPalette lightPalette();
    /** The complete dark palette. */
    static QPalette darkPalette();
    /** Whether `palette` is a dark scheme: its text is lighter than its window. */
    static bool isDark(const QPalette &palette);

    /** Styles the whole application for `appearance`. Needs a QApplication. */
    static void apply(KZORAppearance appearance);
    /**
     * Gives the program the look of `appearance` when there is a key window (our light or dark
     * palette; for followSystem the desktop's scheme, followed while it changes), then stores
     * it in `store` (KZORUserDefaults::setAppAppearance()).
     */
    static void applyAppearance(KZORUserDefaults &store, KZORAppearance appearance);
    /** The appearance last given to apply(); nothing before the first call. */
    static std::optional<KZORAppearance> appliedAppearance();

    /** The desktop's own palette, as the platform theme gives it. */
    static QPalette systemPalette();
    /**
     * Replaces the way systemPalette() is read (tests stand in for a desktop that turns
     * dark); an empty function restores the platform's.
     */
    static void setSystemPaletteReader(std::function<QPalette()> reader);
};
