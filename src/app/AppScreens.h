// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "services/ScreenNavigator.h"

/**
 * The one place that knows every screen: what a screen gets when it asks the navigator for a
 * screen of another folder.
 */
class AppScreens final : public ScreenNavigator
{
public:
    /** Installs the program's screens as the navigator, once; later calls do nothing. */
    static void install();

    kit::ViewController *wordScreen(const WordRecord &record, bool is86) override;
    kit::ViewController *listWordScreen(const WordRecord &record, bool is86) override;
    kit::ViewController *favoritesScreen() override;
    kit::ViewController *furtherReadingScreen(const QString &title) override;
    kit::ViewController *practiceScreen(bool is86, const QString &deckId) override;
    kit::ViewController *versionDifferencesScreen() override;
    void openSearch(kit::ViewController *from, bool is86) override;
};
